// Runs before the game's main, inside the page's Module: the save store's
// folder comes from the browser's storage (IndexedDB) before the store is
// opened, and goes back there whenever the game has committed to it.

// Where SDL_GetPrefPath(NULL, "furrow") puts a program's files in a browser.
var furrowSaveFolder = '/libsdl/furrow';

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdirTree(furrowSaveFolder);
  FS.mount(IDBFS, {}, furrowSaveFolder);
  addRunDependency('furrow-saves');
  FS.syncfs(true, function (error) {
    // A browser that refuses its storage still plays, from defaults.
    if (error) Module.furrowStorageRefused(error);
    removeRunDependency('furrow-saves');
  });
});

// One write-back at a time; a commit made while one is under way is
// written by another straight after.
var furrowWriting = false;
var furrowWriteAgain = false;
Module.furrowWriteSaves = function () {
  if (furrowWriting) {
    furrowWriteAgain = true;
    return;
  }
  furrowWriting = true;
  FS.syncfs(false, function (error) {
    furrowWriting = false;
    if (error) Module.furrowStorageRefused(error);
    Module.furrowSavesWritten = (Module.furrowSavesWritten || 0) + 1;
    if (furrowWriteAgain) {
      furrowWriteAgain = false;
      Module.furrowWriteSaves();
    }
  });
};
