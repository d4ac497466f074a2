#pragma once
// The renderer's one way into GL: OpenGL ES 3.0, which desktop Mesa (llvmpipe included) and
// phones both run. Only src/engine/render includes this.
#include <GLES3/gl3.h>

#include <string>

namespace dovo::gl {

/// Compiles and links a program from GLSL ES 3.00 sources; 0 with `error` set on failure.
GLuint BuildProgram(const char* vertexSource, const char* fragmentSource, std::string& error);

/// A fragment shader drawing its texture (`uTexture` at `vUv`) tinted by `vColor`: the UI's
/// images and the particles.
inline constexpr const char* kTintedTextureFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = texture(uTexture, vUv) * vColor;
}
)";
/// Logs the GL errors raised since the last check, naming `where`; true when there were none.
bool CheckErrors(const char* where);

}  // namespace dovo::gl
