// Plays the browser build in Debian's Chromium, headless, as a phone held
// sideways would (touch only, 2340x1080 pixels at 3 device pixels a CSS
// pixel): the consent prompt and the profile answered by taps, the map, the
// first cargo mission started, the walk to the tractor on the joystick, the
// drive on the touch pedals until the trolley is hitched; then the
// autopilot over every mission of both sets in the page, each mission's
// game seconds and frames checked against the native build's; then a
// reload that must find the coins kept. Screenshots of each step go to the
// output folder, the figures to its report.json. tools/web-test runs it.
//   node web-test.js --site DIR --out DIR --native FILE0 FILE1 [--chromium PATH]
'use strict';
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const { chromium } = require('playwright-core');
const { serve } = require('./serve.js');

const options = {};
for (let i = 2; i + 1 < process.argv.length; i += 2) options[process.argv[i].replace(/^--/, '')] = process.argv[i + 1];
const site = options.site;
const out = options.out;
const nativeTables = [options.native0, options.native1];
fs.mkdirSync(out, { recursive: true });
const report = { steps: [] };

function fail(message) {
  throw new Error(message);
}

function step(name, figures = {}) {
  report.steps.push({ name, ...figures });
  console.log(`web-test: ${name}${Object.keys(figures).length ? ' ' + JSON.stringify(figures) : ''}`);
}

// The game in the page: where things are, scenario lines, fingers.
class Game {
  constructor(page, cdp) {
    this.page = page;
    this.cdp = cdp;
    this.fingers = new Map();
  }

  async run(line) {
    return this.page.evaluate((l) => Module.ccall('furrow_run', 'string', ['string'], [l]), line);
  }

  async expect(line) {
    const answer = await this.run(line);
    if (answer !== 'scenario passed') fail(`${line}: ${answer}`);
  }

  // Polls a scenario line between the page's frames until it passes.
  async waitFor(line, seconds, what = line) {
    const until = Date.now() + seconds * 1000;
    let answer = '';
    while (Date.now() < until) {
      answer = await this.run(line);
      if (answer === 'scenario passed') return;
      await this.page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => resolve())));
    }
    fail(`${what}: not so after ${seconds} s of the page's time: ${answer}`);
  }

  async locate(what) {
    const box = JSON.parse(await this.page.evaluate((w) => Module.ccall('furrow_locate', 'string', ['string'], [w]), what));
    if (box.error) fail(`cannot find ${what}: ${box.error}`);
    return { x: box.x + box.width / 2, y: box.y + box.height / 2, box };
  }

  async tap(what) {
    const { x, y } = await this.locate(what);
    await this.page.touchscreen.tap(x, y);
    await this.frames(2);
  }

  async frames(count) {
    await this.page.evaluate((n) => new Promise((resolve) => {
      let left = n;
      const next = () => (--left <= 0 ? resolve() : requestAnimationFrame(next));
      requestAnimationFrame(next);
    }), count);
  }

  // Fingers held down and moved, as a phone's touch screen reports them.
  async touch(id, x, y) {
    const type = this.fingers.has(id) ? 'touchMove' : 'touchStart';
    this.fingers.set(id, { x, y, id });
    await this.cdp.send('Input.dispatchTouchEvent', { type, touchPoints: [...this.fingers.values()] });
  }

  async release(id) {
    this.fingers.delete(id);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [...this.fingers.values()] });
  }

  // At CSS pixels (780x360), small enough for the README.
  async shot(name) {
    await this.page.screenshot({ path: path.join(out, name + '.png'), scale: 'css' });
  }
}

function chromiumArguments() {
  const args = [
    '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--no-first-run', '--disable-quic', '--autoplay-policy=no-user-gesture-required',
  ];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return args;
}

async function openPhone(browser) {
  const context = await browser.newContext({
    viewport: { width: 780, height: 360 }, screen: { width: 780, height: 360 }, deviceScaleFactor: 3,
    isMobile: true, hasTouch: true,
    userAgent: 'Mozilla/5.0 (Linux; Android 14; Phone) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/156.0 Mobile Safari/537.36',
  });
  const page = await context.newPage();
  const lines = [];
  page.on('console', (message) => {
    lines.push({ at: Date.now(), text: message.text() });
    if (message.type() === 'error') console.log(`page: ${message.text()}`);
  });
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  return { context, page, lines };
}

async function waitForScene(page, name, seconds) {
  await page.waitForFunction((n) => document.body.dataset.scene === n, name, { timeout: seconds * 1000 });
}

// The autopilot's table as the native build prints it: mission -> [outcome, seconds, frames].
function ReadTable(text) {
  const table = new Map();
  for (const line of text.split('\n')) {
    const m = line.match(/^(cargo:\d+|cultivation:\d+|tochan)\s+(\S+)\s+([\d.]+)\s+(\d+)\s*$/);
    if (m) table.set(m[1], { outcome: m[2], seconds: m[3], frames: m[4] });
  }
  return table;
}

async function playByTouch(browser, url) {
  const { context, page } = await openPhone(browser);
  const cdp = await context.newCDPSession(page);
  const game = new Game(page, cdp);
  const started = Date.now();
  await page.goto(url + 'furrow.html');
  await waitForScene(page, 'MainMenu', 60);
  const menuMs = await page.evaluate(() => Module.furrowTimes.MainMenu);
  step('the menu shown', { firstMenuFrameMs: Math.round(menuMs), wallMs: Date.now() - started });
  report.firstMenuFrameMs = Math.round(menuMs);
  await game.frames(10);
  await game.shot('01-consent');

  await game.tap('consent:allow');
  await game.expect('expect-int ads:consent 1');
  await game.shot('02-profile');
  // The first tap asks for the whole screen; a headless browser may say no.
  const fullScreen = await page.evaluate(() => document.fullscreenElement !== null);
  step('consent answered by a tap', { fullScreenTaken: fullScreen });

  await game.tap('Canvas/ProfilePanel/NameField');
  await game.frames(2);
  const focused = await page.evaluate(() => document.activeElement && document.activeElement.id);
  if (focused !== 'keyboard') fail(`the name field did not call up the on-screen keyboard (focus on "${focused}")`);
  await page.keyboard.insertText('Farmer Jo');
  await game.tap('Canvas/ProfilePanel/AgeField');
  await page.keyboard.insertText('12');
  await game.frames(2);
  await game.shot('03-profile-filled');
  await game.tap('Canvas/ProfilePanel/SaveProfile');
  await game.expect('expect-string FaceName "Farmer Jo"');
  await game.expect('expect-string Age 12');
  await game.expect('expect-active $MainMenuManager.MenuPanel true');
  const keyboardAfter = await page.evaluate(() => document.activeElement && document.activeElement.id);
  step('profile filled by taps and the on-screen keyboard', { keyboardWhileTyping: focused, focusAfter: keyboardAfter });
  await game.shot('04-menu');

  await game.tap('Canvas/MenuPanel/LevelMapAndGarage/Play');
  await game.expect('expect-active $LevelSelectionManager true');
  await game.frames(5);
  await game.shot('05-level-map');
  step('the level map opened');

  const tapped = Date.now();
  await page.evaluate(() => Module.ccall('furrow_frame_times', 'string', [], []));
  await game.tap('Canvas/LevelMap/Cargo/Cargo 0');
  await waitForScene(page, 'GamePlay', 60);
  // The longest frame of the load is the one that read the scene: the page
  // starts no worker threads, so it is read at the start of a frame.
  const loading = JSON.parse(await page.evaluate(() => Module.ccall('furrow_frame_times', 'string', [], [])));
  report.sceneReadFrameMs = loading.longest;
  step('cargo 1 started from the map', { loadWallMs: Date.now() - tapped, longestFrameMs: loading.longest });
  await game.waitFor('expect-active $ActivityManager.InfoPanel true', 20);
  await game.frames(5);
  await game.shot('06-cargo-briefing');
  await game.tap('$ActivityManager.InfoPanel/Ok');

  // The joystick pushed straight up, held until the driver is at the cab.
  const stick = await game.locate('PlayerCanvas/Joystick');
  await game.touch(0, stick.x, stick.y);
  await game.touch(0, stick.x, stick.y - stick.box.height * 0.45);
  await game.frames(30);
  await game.shot('07-walking');
  await game.waitFor('expect-active $ActivityManager.TractorPnl1 true', 30, 'the driver reached the tractor');
  await game.release(0);
  await game.frames(5);
  await game.shot('08-at-the-tractor');
  step('walked to the tractor on the joystick');
  await game.tap('$ActivityManager.TractorPnl1/Ok');
  await game.expect('expect-active $ActivityManager.VehicleCanvas true');
  step('boarded');

  // Throttle held on the pedal.
  const pedal = await game.locate('VehicleCanvas/DrivingButtons/Pedals/Accelerate');
  await game.touch(1, pedal.x, pedal.y);
  await game.frames(20);
  await game.shot('09-driving');
  await game.waitFor('expect-active $ActivityManager.AttachPnl true', 60, 'the trolley hitched');
  await game.release(1);
  await game.expect('expect-active $Equipments.Trolly true');
  // The house advert that may come up on the way closes by itself in 5 s.
  await game.frames(360);
  await game.shot('10-trolley-hitched');
  step('drove on the touch pedal until the trolley was hitched');
  await context.close();
}

// Cultivation level 1 (the ploughing) played by the autopilot in a window
// of the page: its frames a second, and what a frame costs the page's
// main thread (the engine and the drawing's GL calls).
async function cultivationFrameRate(browser, url) {
  const { context, page } = await openPhone(browser);
  const game = new Game(page, await context.newCDPSession(page));
  await page.goto(url + 'furrow.html');
  await waitForScene(page, 'MainMenu', 60);
  for (const line of ['set-int ads:consent 2', 'set-int LevelMode 1', 'set-int levelsCultivation 1',
    'set-int LevelPassedCultivation 1', 'load GamePlay', 'autopilot on']) {
    await game.expect(line);
  }
  await game.waitFor('expect-active $ActivityManager.VehicleCanvas true', 60, 'the autopilot in the tractor');
  await game.frames(120);
  await page.evaluate(() => Module.ccall('furrow_frame_times', 'string', [], []));
  const seconds = 10;
  const frames = await page.evaluate((s) => new Promise((resolve) => {
    let count = 0;
    const until = performance.now() + s * 1000;
    const next = () => (performance.now() < until ? (++count, requestAnimationFrame(next)) : resolve(count));
    requestAnimationFrame(next);
  }), seconds);
  const times = JSON.parse(await page.evaluate(() => Module.ccall('furrow_frame_times', 'string', [], [])));
  await game.shot('12-cultivation-1');
  const drawable = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  report.cultivation = { framesPerSecond: frames / seconds, frameMs: times, drawable };
  step('cultivation 1 under the autopilot in the page', report.cultivation);
  await context.close();
}

async function runAutopilot(browser, url, levelSet) {
  const { context, page, lines } = await openPhone(browser);
  const started = Date.now();
  await page.goto(`${url}furrow.html?autopilot=all&level-set=${levelSet}`);
  const deadline = Date.now() + 15 * 60 * 1000;
  while (!lines.some((l) => / of 14 missions completed$/.test(l.text))) {
    if (Date.now() > deadline) fail(`level set ${levelSet}: the autopilot did not finish in the page`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  const wallMs = Date.now() - started;
  const text = lines.map((l) => l.text).join('\n');
  const table = ReadTable(text);
  // Each mission's wall time in the page, between its line and the one before.
  const perMission = {};
  let last = started;
  for (const line of lines) {
    const m = line.text.match(/^(cargo:\d+|cultivation:\d+|tochan): \S+, ([\d.]+) s of game time, (\d+) frames$/);
    if (!m) continue;
    perMission[m[1]] = { wallMs: line.at - last, frames: Number(m[3]) };
    last = line.at;
  }
  await context.close();
  return { table, wallMs, perMission };
}

async function reloadKeepsCoins(browser, url) {
  const { context, page } = await openPhone(browser);
  const game = new Game(page, await context.newCDPSession(page));
  await page.goto(url + 'furrow.html');
  await waitForScene(page, 'MainMenu', 60);
  await game.expect('set-int ads:consent 1');
  await game.expect('set-int Coins 4321');
  await game.frames(3);
  await page.waitForFunction(() => (Module.furrowSavesWritten || 0) > 0, null, { timeout: 10000 });
  await page.reload();
  await waitForScene(page, 'MainMenu', 60);
  await game.frames(3);
  await game.expect('expect-int Coins 4321');
  await game.expect('expect-int ads:consent 1');
  await game.shot('11-after-reload');
  step('a reload found the coins and the consent kept');
  await context.close();
}

function downloadSizes() {
  const sizes = {};
  for (const file of ['furrow.html', 'furrow.js', 'furrow.wasm', 'furrow.data']) {
    const body = fs.readFileSync(path.join(site, file));
    sizes[file] = { bytes: body.length, gzip: zlib.gzipSync(body, { level: 9 }).length };
  }
  const total = Object.values(sizes).reduce((sum, s) => sum + s.gzip, 0);
  return { files: sizes, gzipTotal: total };
}

async function main() {
  report.download = downloadSizes();
  step('download size', { gzipMB: (report.download.gzipTotal / 1e6).toFixed(2) });
  const { server, url } = await serve(site);
  const browser = await chromium.launch({
    executablePath: options.chromium, headless: true, args: chromiumArguments(),
  });
  try {
    await playByTouch(browser, url);
    await cultivationFrameRate(browser, url);
    report.autopilot = [];
    for (const levelSet of [0, 1]) {
      const native = ReadTable(fs.readFileSync(nativeTables[levelSet], 'utf8'));
      if (native.size !== 14) fail(`${nativeTables[levelSet]}: ${native.size} missions in the native table, not 14`);
      const page = await runAutopilot(browser, url, levelSet);
      const rows = [];
      for (const [mission, expected] of native) {
        const got = page.table.get(mission);
        rows.push({ levelSet, mission, native: expected, page: got || null, pageWallMs: page.perMission[mission]?.wallMs });
        if (!got || got.outcome !== expected.outcome || got.seconds !== expected.seconds || got.frames !== expected.frames) {
          fail(`level set ${levelSet}, ${mission}: the page played ${JSON.stringify(got)}, the native build ${JSON.stringify(expected)}`);
        }
      }
      report.autopilot.push(...rows);
      step(`level set ${levelSet}: 14 missions played by the autopilot in the page, each as the native build`,
        { wallMs: page.wallMs });
    }
    await reloadKeepsCoins(browser, url);
  } finally {
    fs.writeFileSync(path.join(out, 'report.json'), JSON.stringify(report, null, 2) + '\n');
    await browser.close();
    server.close();
  }
  console.log(`web-test: passed; screenshots and report.json in ${out}`);
}

main().catch((error) => {
  console.error(`web-test: FAILED: ${error.message}`);
  process.exit(1);
});
