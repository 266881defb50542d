/*
 * Gathers shapes, pictures and glyphs as plain triangles in one vertex array, then draws them
 * blended in the order they were added, so later ones cover earlier ones. The array is divided
 * into runs, and a new run starts whenever the texture changes. Flush uploads the whole array
 * once, issues one draw per run and empties both lists for the next round. Shapes sample a white
 * texel as if it were a glyph, which lets shapes and text share a shader path. A GL context must
 * be current from construction to destruction.
 */
#include "app/window/ui/Quads.h"

#include <algorithm>
#include <cmath>

#include "app/window/gl/Gl.h"
#include "app/window/gl/Shaders.h"

namespace furrow {

namespace {

constexpr int kFloatsPerVertex = 8;  // x, y, u, v, r, g, b, a
// Shapes take their colour through the middle of a one-texel white texture.
constexpr Vector2 kWhiteTexel{0.5f, 0.5f};

}  // namespace

// The vertex array object remembers the buffer and layout, so Flush only has to bind it. A vertex
// is 32 bytes: position at 0, texture coordinates at 8 and colour at 16. Attributes 0, 1 and 2
// must agree with the overlay shader's inputs.
WindowQuads::WindowQuads() : font_(kGameFontFile) {
    ShaderProgramSource source = OverlayShaders(CurrentDialect());
    program_ = LinkProgram(source.vertex.c_str(), source.fragment.c_str(), source.name);
    screenSize_ = glGetUniformLocation(program_, "screenSize");
    coverage_ = glGetUniformLocation(program_, "coverage");
    glGenVertexArrays(1, &array_);
    glBindVertexArray(array_);
    glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
    glBindVertexArray(0);

    const unsigned char white = 255;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The font's own textures go after this body, when the member is destroyed, so the context has to
// outlast that too.
WindowQuads::~WindowQuads() {
    glDeleteTextures(1, &white_);
    glDeleteBuffers(1, &buffer_);
    glDeleteVertexArrays(1, &array_);
    glDeleteProgram(program_);
}

// Call it before appending vertices, since the run records the current vertex count as its start:
// with 48 floats stored, the new run begins at vertex 6. Only the texture is compared, so a given
// texture must be added with the same `coverage` each time.
void WindowQuads::UseTexture(GLuint texture, bool coverage) {
    if (runs_.empty() || runs_.back().texture != texture) {
        runs_.push_back({texture, coverage, vertices_.size() / kFloatsPerVertex});
    }
}

// The order of the corners is free, as Flush turns face culling off.
void WindowQuads::AddTriangle(Vector2 a, Vector2 b, Vector2 c, Color color) {
    UseTexture(white_, true);
    for (Vector2 p : {a, b, c}) {
        vertices_.insert(vertices_.end(), {p.x, p.y, kWhiteTexel.x, kWhiteTexel.y, color.r, color.g, color.b, color.a});
    }
}

// Two triangles that share the diagonal from bottom left to top right. `atlas.min` belongs to the
// bottom left corner of the screen rectangle, so a caller whose rows run downwards swaps the v
// values first.
void WindowQuads::AddQuad(const ScreenRect& screen, const ScreenRect& atlas, GLuint texture, bool coverage,
                          Color color) {
    UseTexture(texture, coverage);
    auto corner = [&](float sx, float sy, float ax, float ay) {
        vertices_.insert(vertices_.end(), {sx, sy, ax, ay, color.r, color.g, color.b, color.a});
    };
    const ScreenRect& s = screen;
    const ScreenRect& a = atlas;
    corner(s.min.x, s.min.y, a.min.x, a.min.y);
    corner(s.max.x, s.min.y, a.max.x, a.min.y);
    corner(s.max.x, s.max.y, a.max.x, a.max.y);
    corner(s.min.x, s.min.y, a.min.x, a.min.y);
    corner(s.max.x, s.max.y, a.max.x, a.max.y);
    corner(s.min.x, s.max.y, a.min.x, a.max.y);
}

// Empty or inverted rectangles and clear colours add nothing, so callers may pass a bar with no
// filled part.
void WindowQuads::AddRect(const ScreenRect& rect, Color color) {
    if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y || color.a <= 0) return;
    Vector2 a = rect.min, b{rect.max.x, rect.min.y}, c = rect.max, d{rect.min.x, rect.max.y};
    AddTriangle(a, b, c, color);
    AddTriangle(a, c, d, color);
}

void WindowQuads::AddPicture(const ScreenRect& rect, const ScreenRect& uv, GLuint texture, Color color) {
    if (rect.max.x <= rect.min.x || rect.max.y <= rect.min.y || color.a <= 0) return;
    // The screen's y grows upwards, the picture's rows downwards.
    AddQuad(rect, {{uv.min.x, uv.max.y}, {uv.max.x, uv.min.y}}, texture, false, color);
}

void WindowQuads::AddLine(Vector2 from, Vector2 to, float thickness, Color color) {
    Vector2 along = to - from;
    float length = along.Length();
    if (length <= 0) return;
    // The normal to the line, scaled to half the thickness. From (0,0) to (10,0) with thickness 4
    // it is (0,10) * 0.2 = (0,2), so the strip spans y from -2 to 2. A zero length has returned
    // already, before this division.
    Vector2 side = Vector2{-along.y, along.x} * (thickness * 0.5f / length);
    AddTriangle(from - side, to - side, to + side, color);
    AddTriangle(from - side, to + side, from + side, color);
}

// The side bars stop short of the top and bottom ones, so a translucent frame is not blended twice
// at its corners. On a rectangle 40 high with `t` 2, they run from 2 to 38 above its lower edge.
void WindowQuads::AddOutline(const ScreenRect& r, float t, Color color) {
    AddRect({r.min, {r.max.x, r.min.y + t}}, color);
    AddRect({{r.min.x, r.max.y - t}, r.max}, color);
    AddRect({{r.min.x, r.min.y + t}, {r.min.x + t, r.max.y - t}}, color);
    AddRect({{r.max.x - t, r.min.y + t}, {r.max.x, r.max.y - t}}, color);
}

namespace {

// Enough sides that a circle a few hundred pixels across looks round.
constexpr int kCircleSides = 48;

// Step 0 points right and steps go anticlockwise, 7.5 degrees each. At radius 200 the straight
// sides stray less than half a pixel from the true circle.
Vector2 OnCircle(Vector2 center, float radius, int step) {
    float angle = 2 * 3.14159265f * static_cast<float>(step) / kCircleSides;
    return center + Vector2{std::cos(angle), std::sin(angle)} * radius;
}

}  // namespace

void WindowQuads::AddDisc(Vector2 center, float radius, Color color) {
    if (radius <= 0 || color.a <= 0) return;
    for (int i = 0; i < kCircleSides; ++i) {
        AddTriangle(center, OnCircle(center, radius, i), OnCircle(center, radius, i + 1), color);
    }
}

void WindowQuads::AddRing(Vector2 center, float radius, float thickness, Color color) {
    // A thickness of the radius or more closes the hole and gives a full disc.
    float inner = std::max(0.0f, radius - thickness);
    if (radius <= 0 || color.a <= 0) return;
    for (int i = 0; i < kCircleSides; ++i) {
        Vector2 a = OnCircle(center, inner, i), b = OnCircle(center, radius, i);
        Vector2 c = OnCircle(center, radius, i + 1), d = OnCircle(center, inner, i + 1);
        AddTriangle(a, b, c, color);
        AddTriangle(a, c, d, color);
    }
}

// May rasterise a new size band, so it needs the GL context even though nothing is drawn yet.
void WindowQuads::AddText(std::string_view text, Vector2 center, float pixelHeight, Color color) {
    if (color.a <= 0) return;
    font_.Lay(text, center, pixelHeight,
              [&](const WindowFont::Glyph& glyph) { AddQuad(glyph.screen, glyph.atlas, glyph.texture, true, color); });
}

// Leaves depth testing, culling and blending off, so whatever draws next must enable what it
// needs. With nothing gathered it returns without touching GL state.
void WindowQuads::Flush(Vector2 drawableSize) {
    if (vertices_.empty()) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenSize_, drawableSize.x, drawableSize.y);
    glUniform1i(glGetUniformLocation(program_, "atlas"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(array_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)), vertices_.data(),
                 GL_STREAM_DRAW);
    size_t vertexCount = vertices_.size() / kFloatsPerVertex;
    for (size_t i = 0; i < runs_.size(); ++i) {
        // A run ends where the next begins, and the last at the end of the array. Starts 0, 6 and
        // 24 with 30 vertices in all draw 6, 18 and 6.
        size_t end = i + 1 < runs_.size() ? runs_[i + 1].firstVertex : vertexCount;
        glBindTexture(GL_TEXTURE_2D, runs_[i].texture);
        glUniform1i(coverage_, runs_[i].coverage ? 1 : 0);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(runs_[i].firstVertex),
                     static_cast<GLsizei>(end - runs_[i].firstVertex));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Both lists are emptied together, because the runs' starts index into the vertices.
    vertices_.clear();
    runs_.clear();
}

}  // namespace furrow
