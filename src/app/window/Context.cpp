/*
 * Opens the game's window with a GL context, trying one shader dialect after another until one
 * gives a context of the needed version, and then owns both. ChooseGl sets a file-wide choice that
 * Open reads, so it has to come first to count. While the window is full screen, windowed_ keeps
 * the size and place to return to, which both ToggleFullScreen and Placement use. SDL's video,
 * once started, is released by Open when every dialect fails, otherwise by the destructor.
 */
#include "app/window/Context.h"

#include <algorithm>
#include <cstdlib>

#include <SDL.h>

#include "app/window/gl/Gl.h"

namespace furrow {

namespace {

GlChoice chosenGl = GlChoice::Default;

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value && *value;
}

// Whether a corner at x, y leaves a grip of the window on some display.
bool OnADisplay(int x, int y) {
    // On a 1920x1080 display at 0,0 this accepts x from -63 to 1855 and y from 0 to 1015; y may
    // not be negative, so the window's top edge stays in view.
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

std::vector<ShaderDialect> DialectsToTry() {
#ifdef __EMSCRIPTEN__
    return {ShaderDialect::Es};
#else
    // A forced choice gives a single entry, so Open has nothing to fall back on; the default tries
    // desktop GL first, then ES.
    switch (chosenGl) {
        case GlChoice::Desktop: return {ShaderDialect::Desktop};
        case GlChoice::Es: return {ShaderDialect::Es};
        case GlChoice::Default: break;
    }
    return {ShaderDialect::Desktop, ShaderDialect::Es};
#endif
}

const char* ContextName(ShaderDialect dialect) {
    return dialect == ShaderDialect::Desktop ? "OpenGL 3.3 core" : "OpenGL ES 3.0";
}

bool ContextOfVersion(ShaderDialect dialect) {
#ifdef __EMSCRIPTEN__
    return dialect == ShaderDialect::Es;
#else
    // epoxy gives the version as ten times the major plus the minor, so 33 is 3.3. It asks the
    // current context, so this may run only after one has been created.
    return dialect == ShaderDialect::Desktop ? epoxy_is_desktop_gl() && epoxy_gl_version() >= 33
                                             : !epoxy_is_desktop_gl() && epoxy_gl_version() >= 30;
#endif
}

// A window with a context of `dialect` made current, or null with `whyNot`
// said; the attributes must be set before the window is made, as SDL picks
// the GL library (GLX, EGL) for the window then.
std::pair<SDL_Window*, SDL_GLContext> OpenWith(ShaderDialect dialect, const std::string& title,
                                               const WindowPlacement& windowed, bool fullscreen,
                                               std::string& whyNot) {
    // Each attempt starts from SDL's defaults, with nothing left over from the dialect tried
    // before.
    SDL_GL_ResetAttributes();
    bool desktop = dialect == ShaderDialect::Desktop;
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, desktop ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, desktop ? 3 : 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
#ifdef __EMSCRIPTEN__
    // A phone's page draws at its screen's own pixels, not its CSS pixels.
    flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
    SDL_Window* window = SDL_CreateWindow(title.c_str(), windowed.x.value_or(SDL_WINDOWPOS_CENTERED),
                                          windowed.y.value_or(SDL_WINDOWPOS_CENTERED), windowed.width,
                                          windowed.height, flags);
    if (!window) {
        whyNot = std::string("cannot open a window: ") + SDL_GetError();
        return {};
    }
    SDL_GLContext context = SDL_GL_CreateContext(window);
    if (!context) {
        whyNot = std::string("cannot create an ") + ContextName(dialect) + " context: " + SDL_GetError();
    } else if (!ContextOfVersion(dialect)) {
        whyNot = std::string("the driver's context is older than ") + ContextName(dialect);
        SDL_GL_DeleteContext(context);
        context = nullptr;
    }
    // Both failures end here. The window goes too, because the next dialect's attributes need a
    // new one.
    if (!context) {
        SDL_DestroyWindow(window);
        return {};
    }
    return {window, context};
}

}  // namespace

void ChooseGl(GlChoice choice) { chosenGl = choice; }

bool DisplayNamed() {
#if defined(__linux__) && !defined(__ANDROID__)
    return Named("DISPLAY") || Named("WAYLAND_DISPLAY") || Named("SDL_VIDEODRIVER");
#else
    return true;
#endif
}

std::unique_ptr<WindowContext> WindowContext::Open(const std::string& title, const WindowPlacement& placement,
                                                   std::string& whyNot) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        whyNot = std::string("SDL cannot start its video: ") + SDL_GetError();
        return nullptr;
    }
    WindowPlacement windowed = placement;
    // The position is kept whole or not at all: one missing coordinate, or a corner off every
    // display, centres the window on both axes.
    if (!windowed.x || !windowed.y || !OnADisplay(*windowed.x, *windowed.y)) windowed.x = windowed.y = std::nullopt;
    // This copy becomes windowed_, the state to return to, so full screen is passed to OpenWith
    // separately.
    windowed.fullscreen = false;
    for (ShaderDialect dialect : DialectsToTry()) {
        std::string failure;
        auto [window, context] = OpenWith(dialect, title, windowed, placement.fullscreen, failure);
        if (window) return std::unique_ptr<WindowContext>(new WindowContext(window, context, dialect, windowed));
        // Reasons add up, joined by "; ". One may remain in whyNot when a later dialect succeeds,
        // so the returned pointer is what tells success.
        whyNot += (whyNot.empty() ? "" : "; ") + failure;
    }
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
}

WindowContext::~WindowContext() {
    // The context goes before the window it was made for, and the video subsystem last.
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Vector2 WindowContext::DrawableSize() const {
    int width = 0, height = 0;
    SDL_GL_GetDrawableSize(window_, &width, &height);
    return {static_cast<float>(width), static_cast<float>(height)};
}

// Returns 0 when the display or its density is unknown.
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
        // Taken before the switch, while SDL still reports the windowed size and place.
        windowed_ = now;
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    // Back to the window it was, where no window manager puts it back.
    SDL_SetWindowFullscreen(window_, 0);
    SDL_SetWindowSize(window_, windowed_.width, windowed_.height);
    // There is no position to restore when the window was opened full screen without a usable one.
    if (windowed_.x && windowed_.y) SDL_SetWindowPosition(window_, *windowed_.x, *windowed_.y);
}

WindowPlacement WindowContext::Placement() const {
    // This SDL flag is made of more than one bit, so the whole value is compared rather than
    // tested for non-zero.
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
    // Repeated calls with the same setting cost nothing.
    if (interval == swapInterval_) return;
    SDL_GL_SetSwapInterval(interval);
    swapInterval_ = interval;
}

// Returns RGBA rows, top row first. Call it after drawing and before Present, since the back
// buffer's contents are undefined after a swap.
std::vector<unsigned char> WindowContext::ReadPixels(int& width, int& height) const {
    Vector2 size = DrawableSize();
    width = static_cast<int>(size.x);
    height = static_cast<int>(size.y);
    std::vector<unsigned char> bottomUp(static_cast<size_t>(width) * height * 4);
    // Rows are packed without padding, to match the width * 4 stride below.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<unsigned char> topDown(bottomUp.size());
    size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        // GL's first row is the bottom one: with height 3, row 0 of the result comes from row 2
        // and row 2 from row 0.
        std::copy_n(bottomUp.begin() + static_cast<ptrdiff_t>((height - 1 - y) * row), row,
                    topDown.begin() + static_cast<ptrdiff_t>(y * row));
    }
    return topDown;
}

}  // namespace furrow
