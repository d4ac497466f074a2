/*
 * Builds shader programs and reports GL errors, and needs a current GL context for both.
 * BuildProgram compiles the two stages, links them and returns a program the caller has to delete;
 * on failure it releases what it made, puts the driver's log into `error` and returns 0.
 */
#include "engine/render/gl.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/core/log.h"

namespace dovo::gl {
namespace {

std::string InfoLog(GLuint object, bool program) {
    GLint length = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The reported length includes the terminating zero and is 0 when there is no log; one zeroed
    // char at the least keeps the result a valid, empty string.
    std::vector<char> text(static_cast<std::size_t>(std::max(length, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, length, nullptr, text.data());
    else
        glGetShaderInfoLog(object, length, nullptr, text.data());
    return text.data();
}

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    const GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        error = std::string(kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                " shader: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error) {
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, error);
    if (!vs) return 0;
    const GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // An attached shader is only marked for deletion here and lives until the program goes, so
    // these two calls serve a successful and a failed link alike.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        error = "link: " + InfoLog(program, true);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

bool CheckErrors(const char* where) {
    bool clean = true;
    // glGetError returns one flag per call and clears it, so the loop runs until none is left; a
    // leftover would be blamed on a later `where`. GL_INVALID_OPERATION prints as 0x0502.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        LogError("RENDER: [" + std::string(where) + "] GL error 0x" + [](GLenum v) {
            char buf[16];
            std::snprintf(buf, sizeof buf, "%04x", v);
            return std::string(buf);
        }(e));
        clean = false;
    }
    return clean;
}

}  // namespace dovo::gl
