#pragma once

#include <string>

// The browser's WebGL 2 is GL ES 3.0 with its entry points linked in; a
// desktop finds its driver's through epoxy, for desktop GL and GL ES alike.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include "app/window/gl/Shaders.h"

namespace furrow {

// The GLSL the current context takes: GL ES 3.0's or desktop GL 3.3's.
ShaderDialect CurrentDialect();

// A linked GL program from vertex and fragment source; throws
// std::runtime_error with the driver's log when either stage fails.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& what);

// A column-major 4x4 matrix, as GL takes it.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
};

}  // namespace furrow
