#pragma once

#include <string_view>
#include <vector>

#include "app/window/gl/Gl.h"

#include "app/window/ui/Font.h"
#include "platform/core/Math.h"
#include "platform/ui/UiRect.h"

namespace furrow {

// Flat 2D shapes and text over the scene, in screen pixels with the origin
// at the bottom left, gathered during a frame and drawn in one call.
class WindowQuads {
public:
    WindowQuads();
    ~WindowQuads();
    WindowQuads(const WindowQuads&) = delete;
    WindowQuads& operator=(const WindowQuads&) = delete;

    void AddRect(const ScreenRect& rect, Color color);
    void AddLine(Vector2 from, Vector2 to, float thickness, Color color);
    // A frame `thickness` pixels wide just inside the rectangle.
    void AddOutline(const ScreenRect& rect, float thickness, Color color);
    // A filled circle, and a ring `thickness` wide just inside the radius.
    void AddDisc(Vector2 center, float radius, Color color);
    void AddRing(Vector2 center, float radius, float thickness, Color color);
    // A picture's texture over the rectangle, its part `uv` (0..1, top row
    // at v = 0) stretched to fit, tinted by `color`.
    void AddPicture(const ScreenRect& rect, const ScreenRect& uv, GLuint texture, Color color);
    // Text in the game's font, `pixelHeight` tall a line, centred on `center`.
    void AddText(std::string_view text, Vector2 center, float pixelHeight, Color color);
    // The size the text takes at that height.
    Vector2 TextSize(std::string_view text, float pixelHeight) { return font_.Measure(text, pixelHeight); }

    // Draws everything added since the last call, in order, and forgets it.
    void Flush(Vector2 drawableSize);

private:
    // Consecutive vertices drawn from one texture, read as a picture or as
    // coverage (one channel: glyphs and the white texel).
    struct Run {
        GLuint texture;
        bool coverage;
        size_t firstVertex;
    };

    void AddQuad(const ScreenRect& screen, const ScreenRect& atlas, GLuint texture, bool coverage, Color color);
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);
    void UseTexture(GLuint texture, bool coverage);

    WindowFont font_;
    GLuint program_ = 0, array_ = 0, buffer_ = 0, white_ = 0;
    GLint screenSize_ = -1, coverage_ = -1;
    std::vector<float> vertices_;
    std::vector<Run> runs_;
};

}  // namespace furrow
