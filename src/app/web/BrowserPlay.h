#pragma once

#include <functional>

namespace furrow {

class Engine;
class WindowContext;

// Plays the game in a browser's page: `frame` runs at each of the display's
// frames until it returns false. Returns at once; the page keeps the game
// going after the program's main has returned. Meanwhile:
// - the save store's folder is kept in the browser's storage (IndexedDB):
//   the page mounts it and reads it back before the game starts (pre.js),
//   and it is written back after each frame in which the store committed;
// - the page hears which scene is shown (Module.furrowSceneShown);
// - the page may ask where a UI object is on its screen, run a line of the
//   scenario language against the game and read how long its frames took
//   (furrow_locate, furrow_run, furrow_frame_times), as its test does;
// - text typed into the page's own box for a phone's on-screen keyboard
//   reaches the focused field (furrow_type).
void PlayInBrowser(Engine& engine, WindowContext& window, std::function<bool()> frame);

}  // namespace furrow
