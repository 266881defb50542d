#pragma once

#include <string_view>
#include <vector>

#include <epoxy/gl.h>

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
    // Text in the built-in bitmap font, `pixelHeight` tall a line, centred on `center`.
    void AddText(std::string_view text, Vector2 center, float pixelHeight, Color color);
    // The size the text takes at that height.
    static Vector2 TextSize(std::string_view text, float pixelHeight);

    // Draws everything added since the last call, in order, and forgets it.
    void Flush(Vector2 drawableSize);

private:
    void AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color);

    GLuint program_ = 0, array_ = 0, buffer_ = 0;
    GLint screenSize_ = -1;
    std::vector<float> vertices_;
    std::vector<char> textScratch_;
};

}  // namespace furrow
