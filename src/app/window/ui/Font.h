#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "app/setup/DataDir.h"
#include "app/window/gl/Gl.h"

#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace furrow {

// The font the window's text is set in: DejaVu Sans, shipped in the game's
// data with its licence beside it.
inline const std::filesystem::path kGameFontFile = GameDataDir() / "assets" / "fonts" / "DejaVuSans.ttf";

// A TrueType font rasterised into one-channel GL textures of coverage, one
// per size band, so text stays sharp from small labels to titles. Covers Latin-1; other characters
// show as "?". Needs a current GL context.
class WindowFont {
public:
    // Throws std::runtime_error naming the file when it cannot be read as a font.
    explicit WindowFont(const std::filesystem::path& file);
    ~WindowFont();
    WindowFont(const WindowFont&) = delete;
    WindowFont& operator=(const WindowFont&) = delete;

    // A glyph to draw: where on the screen, where in which texture (0 to 1).
    struct Glyph {
        ScreenRect screen;
        ScreenRect atlas;
        GLuint texture;
    };

    // The size of the text's lines, `pixelHeight` tall each.
    Vector2 Measure(std::string_view text, float pixelHeight);
    // The text's glyphs, lines centred on `center` with their capitals
    // centred on it upright. Screen y grows upward.
    void Lay(std::string_view text, Vector2 center, float pixelHeight, const std::function<void(const Glyph&)>& glyph);

private:
    struct Band;
    Band& BandFor(float pixelHeight);

    std::vector<unsigned char> data_;
    std::map<int, std::unique_ptr<Band>> bands_;
    float capHeight_ = 0;  // a capital's height per pixel of line height
};

}  // namespace furrow
