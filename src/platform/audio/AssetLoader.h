#pragma once

namespace furrow {

class Engine;

// Fills the engine's catalogue at start-up, before any scene is read: the
// sounds made in code, then every WAV file in assets/sounds/ (a file
// replaces a made sound of the same name) and every picture in
// assets/pictures/, each named by its file name without the extension. A
// file that cannot be read is reported and left out.
void LoadAssets(Engine& engine);

}  // namespace furrow
