#pragma once

#include <filesystem>
#include <string>

#include "app/window/Controller.h"
#include "app/window/Frame.h"
#include "app/window/Input.h"

namespace furrow {

class Engine;
class WindowContext;

// The game played in a window: each frame takes the window's events into
// the engine's input, runs the engine's frame and draws the scene, the UI
// and the adverts. Needs the window's GL context current.
class WindowGame {
public:
    WindowGame(Engine& engine, WindowContext& window);

    // One frame, shown; false (and no frame run) when the player closed the
    // window. While the window has lost the focus or is hidden the game
    // stands still and only the picture is drawn. F11 or Alt+Return switch
    // to full screen.
    bool Frame();
    bool Paused() const { return paused_; }
    WindowController& Controllers() { return controller_; }
    // Draws the current state into the back buffer without showing it.
    void Draw();
    // Draws the current state and writes it as a PNG; "" on success, else what failed.
    std::string SaveScreenshot(const std::filesystem::path& file);

private:
    Engine& engine_;
    WindowContext& window_;
    // Whether the window's own events (full screen, focus) took the event.
    bool HandleWindowEvent(const union SDL_Event& event);

    WindowInput input_;
    WindowController controller_;
    bool focusLost_ = false, hidden_ = false;
    bool paused_ = false;
    WindowFrame frame_;
};

}  // namespace furrow
