/*
 * Turns GLSL source into linked GL programs and multiplies the matrices handed to them.
 * LinkProgram compiles the vertex stage, then the fragment stage, then links the two, so compiling
 * and linking need a current GL context. A driver's refusal at either step becomes an exception
 * carrying its log, headed by the caller's name for the shaders.
 */
#include "app/window/gl/Gl.h"

#include <stdexcept>

namespace furrow {

namespace {

GLuint CompileStage(GLenum stage, const char* source, const std::string& what) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    char log[1024] = {};
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    glDeleteShader(shader);
    throw std::runtime_error("the " + what + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") +
                             " shader does not compile: " + log);
}

}  // namespace

ShaderDialect CurrentDialect() {
#ifdef __EMSCRIPTEN__
    return ShaderDialect::Es;
#else
    // Epoxy answers for the current context, so one must be current by now.
    return epoxy_is_desktop_gl() ? ShaderDialect::Desktop : ShaderDialect::Es;
#endif
}

GLuint LinkProgram(const char* vertexSource, const char* fragmentSource, const std::string& what) {
    GLuint vertex = CompileStage(GL_VERTEX_SHADER, vertexSource, what);
    GLuint fragment = CompileStage(GL_FRAGMENT_SHADER, fragmentSource, what);
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // GL keeps an attached shader until its program is deleted, so from here on the program alone
    // owns both stages.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return program;
    char log[1024] = {};
    glGetProgramInfoLog(program, sizeof log, nullptr, log);
    glDeleteProgram(program);
    throw std::runtime_error("the " + what + " shaders do not link: " + log);
}

Matrix4 operator*(const Matrix4& a, const Matrix4& b) {
    Matrix4 out;
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row) {
            float sum = 0;
            // The element at row r, column c is m[c * 4 + r], so a move along x sits in m[12]. The
            // product applies b first, then a.
            for (int k = 0; k < 4; ++k) sum += a.m[k * 4 + row] * b.m[column * 4 + k];
            out.m[column * 4 + row] = sum;
        }
    }
    return out;
}

}  // namespace furrow
