#include "app/window/Context.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>
#include <epoxy/gl.h>

namespace furrow {

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether a corner at x, y leaves a grip of the window on some display.
bool OnADisplay(int x, int y) {
    constexpr int kGrip = 64;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        if (x + kGrip > bounds.x && x < bounds.x + bounds.w - kGrip && y >= bounds.y && y < bounds.y + bounds.h - kGrip) {
            return true;
        }
    }
    return false;
}

}  // namespace

bool DisplayNamed() { return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER"); }

std::unique_ptr<WindowContext> WindowContext::Open(const std::string& title, const WindowPlacement& placement,
                                                   std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    WindowPlacement windowed = placement;
    if (!windowed.x || !windowed.y || !OnADisplay(*windowed.x, *windowed.y)) windowed.x = windowed.y = std::nullopt;
    windowed.fullscreen = false;
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (placement.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    SDL_Window* window = SDL_CreateWindow(title.c_str(), windowed.x.value_or(SDL_WINDOWPOS_CENTERED),
                                          windowed.y.value_or(SDL_WINDOWPOS_CENTERED), placement.width, placement.height, flags);
    if (!window) {
        whyNot = std::string("cannot open a window: ") + SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        whyNot = std::string("cannot create an OpenGL 3.3 core context: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (epoxy_gl_version() < 33) {
        whyNot = "the OpenGL context is older than 3.3";
        SDL_GL_DeleteContext(context);
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::unique_ptr<WindowContext>(new WindowContext(window, context, windowed));
}

WindowContext::~WindowContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 WindowContext::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

float WindowContext::DotsPerInch() const {
    float diagonal = 0;
    int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal;
}

Vector2 WindowContext::WindowSize() const {
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

void WindowContext::Present() { SDL_GL_SwapWindow(window_); }

void WindowContext::ToggleFullScreen() {
    WindowPlacement now = Placement();
    if (!now.fullscreen) {
        windowed_ = now;
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Back to the window it was, where no window manager puts it back.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    if (windowed_.x && windowed_.y) SDL_SetWindowPosition(window_, *windowed_.x, *windowed_.y);
}

WindowPlacement WindowContext::Placement() const {
    if ((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP) {
        WindowPlacement full = windowed_;
        full.fullscreen = true;
        return full;
    }
    WindowPlacement now;
    SDL_GetWindowSize(window_, &now.width, &now.height);
    int x = 0, y = 0;
    SDL_GetWindowPosition(window_, &x, &y);
    now.x = x;
    now.y = y;
    return now;
}

void WindowContext::SetVerticalSync(bool on) {
    int interval = on ? 1 : 0;
    if (interval == swapInterval_) return;
    SDL_GL_SetSwapInterval(interval);
    swapInterval_ = interval;
}

std::vector<unsigned char> WindowContext::ReadPixels(int& width, int& height) const {
    Vector2 size = DrawableSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row), row,
                    topDown.begin() + static_cast<ptrdiff_t>(y * row));
    }
    return topDown;
}

}  // namespace furrow
