#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/desktop/WindowPlacement.h"
#include "app/window/gl/Shaders.h"
#include "platform/core/Math.h"

struct SDL_Window;

namespace furrow {

// Which GL the windows of a run ask for (`furrow play --gl`). By default a
// desktop asks for GL 3.3 core and, where it has none, for GL ES 3.0; the
// browser has GL ES 3.0 (WebGL 2) alone.
enum class GlChoice { Default, Desktop, Es };
void ChooseGl(GlChoice choice);

// The game's window: an SDL window with an OpenGL 3.3 core or an OpenGL ES
// 3.0 context made current on this thread. Closing it (destroying this)
// ends SDL's video.
class WindowContext {
public:
    // The window, or null with `whyNot` saying what failed (no display,
    // no video driver, no context of the GL chosen). A place off every
    // display (one since unplugged) is left for a centred window.
    static std::unique_ptr<WindowContext> Open(const std::string& title, const WindowPlacement& placement,
                                               std::string& whyNot);
    static std::unique_ptr<WindowContext> Open(const std::string& title, int width, int height, std::string& whyNot) {
        WindowPlacement placement;
        placement.width = width;
        placement.height = height;
        return Open(title, placement, whyNot);
    }
    ~WindowContext();
    WindowContext(const WindowContext&) = delete;
    WindowContext& operator=(const WindowContext&) = delete;

    // The drawable area in pixels.
    Vector2 DrawableSize() const;
    // The window's size in the units of SDL's mouse coordinates.
    Vector2 WindowSize() const;
    // The dots per inch of the display the window is on; 0 when unknown.
    float DotsPerInch() const;
    void Present();
    // Between a window and the whole screen at the desktop's resolution.
    void ToggleFullScreen();
    // Where the window is now; while full screen, the window it was before.
    WindowPlacement Placement() const;
    // Waits for the display's refresh at each Present while on (where the driver can).
    void SetVerticalSync(bool on);
    // The back buffer's pixels as RGBA rows, top row first.
    std::vector<unsigned char> ReadPixels(int& width, int& height) const;
    // Desktop GL 3.3 or GL ES 3.0.
    ShaderDialect Dialect() const { return dialect_; }

private:
    WindowContext(SDL_Window* window, void* context, ShaderDialect dialect, WindowPlacement windowed)
        : window_(window), context_(context), dialect_(dialect), windowed_(windowed) {}

    SDL_Window* window_;
    void* context_;
    ShaderDialect dialect_;
    WindowPlacement windowed_;  // the window as it was when last not full screen
    int swapInterval_ = -2;  // as last set; none yet
};

// Whether a display could be reached at all: on a Linux desktop an X or
// Wayland display is named, or SDL is asked for a driver that needs none;
// a browser or a phone always has its screen.
bool DisplayNamed();

}  // namespace furrow
