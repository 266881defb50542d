#pragma once

#include <filesystem>
#include <string>

#include "app/window/render/Renderer.h"
#include "app/window/ui/Quads.h"

namespace furrow {

class Engine;
class WindowContext;

// Draws what the game shows at this moment into the back buffer: the 3D
// scene, the canvases' UI and the adverts over them. Reads the engine and
// changes nothing in it. Needs a current GL context.
class WindowFrame {
public:
    // `pointer` is where the player's mouse or finger is, for the adverts'
    // buttons (the game's own input may not have it while they cover it).
    void Draw(Engine& engine, Vector2 drawableSize, Vector2 pointer);
    void Draw(Engine& engine, Vector2 drawableSize);

private:
    WindowRenderer renderer_;
    WindowQuads quads_;
};

// Writes the window's back buffer to `file` as an opaque PNG; "" on
// success, else what failed.
std::string WriteBackBufferPng(const WindowContext& window, const std::filesystem::path& file);

}  // namespace furrow
