#pragma once
// The renderer's one way into GL: OpenGL ES 3.0, which desktop Mesa (llvmpipe included) and
// phones both run. Only src/engine/render includes this.
#include <GLES3/gl3.h>

#include <string>

namespace dovo::gl {

/// Compiles and links a program from GLSL ES 3.00 sources; 0 with `error` set on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);
/// Logs the GL errors raised since the last check, naming `where`; true when there were none.
bool CheckErrors(const char* where);

}  // namespace dovo::gl
