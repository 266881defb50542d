#pragma once

#include <string>

#include <epoxy/gl.h>

namespace furrow {

// A linked GL program from vertex and fragment source; throws
// std::runtime_error with the driver's log when either stage fails.
GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& what);

// A column-major 4x4 matrix, as GL takes it.
struct Matrix4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    friend Matrix4 operator*(const Matrix4& a, const Matrix4& b);
};

}  // namespace furrow
