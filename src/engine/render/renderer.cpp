/*
 * Turns a gathered scene and a UI draw list into the window's picture and can read that picture
 * back. Create builds the texture cache, both passes and the upscale program before handing the
 * renderer out, so the drawing methods use them without checks. Render gathers the world into
 * view_ and passes it to RenderView, which draws the scene either straight into the window or into
 * an offscreen target that is then stretched over it. The passes share GL state and the texture
 * cache, so their order within a frame matters.
 */
#include "engine/render/renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/world.h"
#include "engine/graphics/quality_profile.h"
#include "engine/render/scene_pass.h"
#include "engine/render/texture_cache.h"
#include "engine/render/ui_pass.h"

namespace dovo {
namespace {

// Scales the 3D picture up to the window: one triangle over the whole screen. Cheaper than a
// framebuffer blit on software GL, which copies through the CPU.
const char* kUpscaleVertex = R"(#version 300 es
out vec2 vUv;
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) << 2), float((gl_VertexID & 2) << 1)) - 1.0;
    vUv = p * 0.5 + 0.5;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";
// Alpha is forced to 1, so whatever the scene's blending left in the target's alpha never reaches
// the window.
const char* kUpscaleFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uPicture;
in vec2 vUv;
out vec4 fragColor;
void main() {
    fragColor = vec4(texture(uPicture, vUv).rgb, 1.0);
}
)";

}  // namespace

// Public so that make_unique can call it, yet only Renderer can name the private Key.
Renderer::Renderer(Key) {}

Renderer::~Renderer() {
    scene_.reset();
    ui_.reset();
    textures_.reset();
    // GL ignores the name 0 here, so a renderer that Create gave up on halfway, or one that never
    // needed the offscreen target, is destroyed the same way.
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
    glDeleteProgram(upscale_);
    glDeleteVertexArrays(1, &emptyVao_);
}

std::unique_ptr<Renderer> Renderer::Create(const std::string& assetRoot, std::string& error) {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // glGetString returns null when no context is current, so that is tested before the string is
    // built.
    if (!version || std::string(version).find("OpenGL ES 3") == std::string::npos) {
        error =
            std::string("OpenGL ES 3 is needed, the context is ") + (version ? version : "none");
        return nullptr;
    }
    auto renderer = std::make_unique<Renderer>(Key{});
    renderer->textures_ = std::make_unique<TextureCache>(assetRoot);
    renderer->scene_ = ScenePass::Create(error);
    if (!renderer->scene_) return nullptr;
    renderer->ui_ = UiPass::Create(error);
    if (!renderer->ui_) return nullptr;
    renderer->upscale_ = gl::BuildProgram(kUpscaleVertex, kUpscaleFragment, error);
    if (!renderer->upscale_) return nullptr;
    glGenVertexArrays(1, &renderer->emptyVao_);
    return renderer;
}

// Storage is reallocated only when the size changes; the three GL names are made once and kept. An
// early return binds nothing, so the caller binds the framebuffer itself.
void Renderer::EnsureTarget(int width, int height) {
    if (framebuffer_ && width == targetWidth_ && height == targetHeight_) return;
    if (!framebuffer_) {
        glGenFramebuffers(1, &framebuffer_);
        glGenTextures(1, &color_);
        glGenRenderbuffers(1, &depth_);
    }
    glBindTexture(GL_TEXTURE_2D, color_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // The default minifying filter expects mipmaps, and without them the texture would be
    // incomplete and sample as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    targetWidth_ = width;
    targetHeight_ = height;
}

void Renderer::Render(World& world, const UiDrawList* ui, int width, int height,
                      const QualityProfile& profile) {
    // Also keeps the aspect ratio below from dividing by a zero height.
    if (width <= 0 || height <= 0) return;
    // Meshes out of view matter only for the shadows they cast into it.
    GatherScene(world, static_cast<float>(width) / static_cast<float>(height), view_,
                profile.drawDistance, profile.shadows ? ScenePass::ShadowReach(profile) : 0);
    RenderView(view_, ui, width, height, profile);
}

void Renderer::RenderView(const SceneView& view, const UiDrawList* ui, int width, int height,
                          const QualityProfile& profile) {
    if (width <= 0 || height <= 0) return;
    // At a render scale of 0.75, a 1280x720 window gives a 960x540 scene. The floor of 1 keeps a
    // tiny window or scale from rounding to an empty target.
    const int sw = std::max(1, static_cast<int>(std::lround(width * profile.renderScale)));
    const int sh = std::max(1, static_cast<int>(std::lround(height * profile.renderScale)));
    const bool scaled = sw != width || sh != height;
    if (scaled) {
        EnsureTarget(sw, sh);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    // The scene pass reads the framebuffer bound at this point and returns to it after its shadow
    // map, so the target has to be bound first.
    scene_->Draw(view, profile, sw, sh, *textures_);
    if (scaled) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // The scene pass left the viewport at the smaller size. It also left depth test, culling
        // and blending off, which the triangle relies on.
        glViewport(0, 0, width, height);
        glUseProgram(upscale_);
        glUniform1i(glGetUniformLocation(upscale_, "uPicture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, color_);
        glBindVertexArray(emptyVao_);
        // Vertex ids 0, 1 and 2 become (-1,-1), (3,-1) and (-1,3), which covers the whole clip
        // square without a vertex buffer.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
    }
    if (ui) ui_->Draw(*ui, width, height, *textures_);
    textures_->EndFrame();

    const auto& s = scene_->stats();
    // Filled by position, so the order must match the fields of Stats.
    stats_ = {width,         height,          sw,         sh, s.drawCalls + ui_->drawCalls(),
              s.meshesDrawn, s.shadowCasters, s.particles};
    gl::CheckErrors("frame");
}

std::vector<std::uint8_t> Renderer::ReadPixels(int width, int height) const {
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    std::vector<std::uint8_t> out(bottomUp.size());
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    // GL returns the bottom row first: with a height of 3, output row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::copy_n(bottomUp.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)), row,
                    out.begin() + static_cast<std::ptrdiff_t>(row * y));
    for (std::size_t i = 3; i < out.size(); i += 4) out[i] = 255;
    return out;
}

}  // namespace dovo
