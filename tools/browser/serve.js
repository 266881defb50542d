// Serves a folder on 127.0.0.1 to the browser, as a static web host would:
// each file with its type (the browser compiles .wasm only when told it is
// one), compressed with gzip when the browser asks for it.
//   node tools/browser/serve.js [FOLDER] [PORT]   (default build/web, 8080;
//   HOST=0.0.0.0 serves the machine's network too, for a phone beside it)
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const zlib = require('zlib');

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.json': 'application/json',
};

// Resolves with the server listening and its address once it is.
function serve(folder, port = 0, host = '127.0.0.1') {
  const root = path.resolve(folder);
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, 'http://127.0.0.1');
    let name = decodeURIComponent(url.pathname);
    if (name.endsWith('/')) name += 'furrow.html';
    const file = path.join(root, path.normalize(name));
    if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404, { 'content-type': 'text/plain' });
      response.end('not found: ' + name + '\n');
      return;
    }
    const headers = {
      'content-type': types[path.extname(file)] || 'application/octet-stream',
      'cache-control': 'no-store',
      // An isolated page gets the finer clock (5 us, not 100 us) that the
      // frame-cost page's figures need; the game needs nothing from elsewhere.
      'cross-origin-opener-policy': 'same-origin',
      'cross-origin-embedder-policy': 'require-corp',
    };
    const body = fs.readFileSync(file);
    if (/\bgzip\b/.test(request.headers['accept-encoding'] || '')) {
      headers['content-encoding'] = 'gzip';
      response.writeHead(200, headers);
      response.end(zlib.gzipSync(body));
    } else {
      response.writeHead(200, headers);
      response.end(body);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve({ server, url: `http://${host}:${server.address().port}/` }));
  });
}

module.exports = { serve };

if (require.main === module) {
  const folder = process.argv[2] || path.join(__dirname, '..', '..', 'build', 'web');
  const port = Number(process.argv[3] || 8080);
  serve(folder, port, process.env.HOST || '127.0.0.1').then(({ url }) => {
    console.log(`Furrow is served at ${url}furrow.html (Ctrl+C stops)`);
  }, (error) => {
    console.error(`serve: ${error.message}`);
    process.exit(1);
  });
}
