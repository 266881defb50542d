/*
 * Gathers flat coloured shapes on the CPU and draws them over the window in one GL call.
 * Rectangles, lines, outlines and text are all broken down into triangles that are appended to one
 * shared vertex list. Flush uploads that list, draws it and empties it, so a frame adds its shapes
 * first and flushes once at the end. Triangles are blended in the order they were added, with no
 * depth test, so later shapes cover earlier ones. Construction, Flush and destruction all need the
 * GL context to be current.
 */
#include "app/WindowQuads.h"

#include <string>

#include <stb_easy_font.h>

#include "app/WindowGl.h"

namespace furrow {

namespace {

// The attribute pointers, AddTriangle and the vertex count in Flush all depend on this layout and
// must change together.
constexpr int kFloatsPerVertex = 6;  // x, y, r, g, b, a
// The bitmap font's line is 12 of its units tall (capitals are 7).
constexpr float kFontLineUnits = 12;
constexpr float kCapitalUnits = 7;

// Maps pixels to clip space: on an 800 pixel wide window x = 0 gives -1, 400 gives 0 and 800 gives
// 1. The y axis is not flipped, which puts the origin at the bottom left.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 pixel;
layout(location = 1) in vec4 color;
uniform vec2 screenSize;
out vec4 tint;
void main() {
    tint = color;
    gl_Position = vec4(pixel / screenSize * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragment = R"(#version 330 core
in vec4 tint;
out vec4 fragment;
void main() { fragment = tint; }
)";

}  // namespace

WindowQuads::WindowQuads() {
    program_ = LinkProgram(kVertex, kFragment, "overlay");
    screenSize_ = glGetUniformLocation(program_, "screenSize");
    glGenVertexArrays(1, &array_);
    // The vertex array must be bound first: it records the attribute layout and, with each pointer
    // call, the buffer bound at that moment.
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                          reinterpret_cast<void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

WindowQuads::~WindowQuads() {
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
    glDeleteProgram(program_);
}

void WindowQuads::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    for (Vector2 p : {a, b, c}) vertices_.insert(vertices_.end(), {p.x, p.y, color.r, color.g, color.b, color.a});
}

void WindowQuads::AddRect(const ScreenRect& rect, Color color) {
    // AddOutline leans on this check: with a height of 4 and a thickness of 2 its side strips have
    // no height left and are dropped here.
    if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y || color.a <= 0) return;
    Vector2 a = rect.min, b{rect.max.x, rect.min.y}, c = rect.max, d{rect.min.x, rect.max.y};
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

void WindowQuads::AddLine(Vector2 from, Vector2 to, float thickness, Color color) {
    Vector2 along = to - from;
    float length = along.Length();
    // Coinciding ends give no direction, and the division below would be by zero.
    if (length <= 0) return;
    // A quarter turn of the line, scaled to half the thickness: along (10, 0) with thickness 4
    // gives (0, 2), so the quad reaches 2 pixels to either side.
    Vector2 side = Vector2{-along.y, along.x} * (thickness * 0.5f / length);
    AddTriangle(from - side, to - side, to + side, color);
    AddTriangle(from - side, to + side, from + side, color);
}

void WindowQuads::AddOutline(const ScreenRect& r, float t, Color color) {
    // Two strips take the full width and the side strips fit between them, so a translucent colour
    // is not blended twice at the corners.
    AddRect({r.min, {r.max.x, r.min.y + t}}, color);
    AddRect({{r.min.x, r.max.y - t}, r.max}, color);
    AddRect({{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, color);
    AddRect({{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, color);
}

Vector2 WindowQuads::TextSize(std::string_view text, float pixelHeight) {
    // A string_view need not end in a zero byte, but the font functions read until they meet one.
    std::string copy(text);
    float scale = pixelHeight / kFontLineUnits;
    return {static_cast<float>(stb_easy_font_width(copy.data())) * scale,
            static_cast<float>(stb_easy_font_height(copy.data())) * scale};
}

void WindowQuads::AddText(std::string_view text, Vector2 center, float pixelHeight, Color color) {
    if (text.empty() || pixelHeight <= 0) return;
    std::string copy(text);
    float scale = pixelHeight / kFontLineUnits;
    Vector2 size = TextSize(text, pixelHeight);
    // The font's own units grow downward from the top left of the text; a
    // line's capitals fill its first seven units, so centre on those.
    float linesBelowFirst = size.y - kFontLineUnits * scale;
    // One line at height 24 has scale 2 and nothing below it, so the top is center.y + 7 and the
    // 14 pixel capitals reach down to center.y - 7.
    Vector2 topLeft{center.x - size.x * 0.5f, center.y + linesBelowFirst * 0.5f + kCapitalUnits * 0.5f * scale};
    // About 270 bytes a character is the font's own advice for its buffer.
    textScratch_.resize(copy.size() * 300 + 300);
    // Only fills the colour slot of the font's vertices; the triangles below take their colour
    // from the parameter.
    unsigned char white[4] = {255, 255, 255, 255};
    int quads = stb_easy_font_print(0, 0, copy.data(), white, textScratch_.data(), static_cast<int>(textScratch_.size()));
    // Must match the 16 bytes stb_easy_font writes for each vertex, four vertices to a quad.
    struct FontVertex {
        float x, y, z;
        unsigned char rgba[4];
    };
    const auto* vertex = reinterpret_cast<const FontVertex*>(textScratch_.data());
    // The font's y grows downward and the window's upward, hence the subtraction.
    auto place = [&](const FontVertex& v) { return Vector2{topLeft.x + v.x * scale, topLeft.y - v.y * scale}; };
    for (int q = 0; q < quads; ++q, vertex += 4) {
        AddTriangle(place(vertex[0]), place(vertex[1]), place(vertex[2]), color);
        AddTriangle(place(vertex[0]), place(vertex[2]), place(vertex[3]), color);
    }
}

void WindowQuads::Flush(Vector2 drawableSize) {
    if (vertices_.empty()) return;
    // With depth testing off, the order of adding alone decides what lies on top.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenSize_, drawableSize.x, drawableSize.y);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    // A single rectangle is 36 floats, which makes 6 vertices.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size() / kFloatsPerVertex));
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Without this the next Flush would draw these shapes again. The vector keeps its capacity for
    // the next frame.
    vertices_.clear();
}

}  // namespace furrow
