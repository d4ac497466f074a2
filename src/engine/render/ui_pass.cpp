#include "engine/render/ui_pass.h"

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/log.h"
#include "engine/graphics/text_layout.h"
#include "engine/render/texture_cache.h"

namespace dovo {
namespace {

const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aFill;
layout(location = 5) in float aKind;
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vFill;
flat out float vKind;
void main() {
    vUv = aUv;
    vLocal = aLocal;
    vColor = aColor;
    vFill = aFill;
    vKind = aKind;
    vec2 clip = vec2(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0);
    gl_Position = vec4(clip, 0.0, 1.0);
}
)";

// Fill: x method (0 none, 1 horizontal, 2 vertical, 3 radial), y amount, z origin (0 bottom,
// 1 right, 2 top, 3 left), w clockwise. Local coordinates run 0..1 from the bottom-left.
const char* kFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uImage;
uniform sampler2D uFont;
uniform sampler2D uFontBold;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vFill;
flat in float vKind;
out vec4 fragColor;
const float TAU = 6.28318530718;

bool Filled() {
    float method = vFill.x, amount = vFill.y, origin = vFill.z;
    if (method < 0.5) return true;
    if (amount >= 1.0) return true;
    if (amount <= 0.0) return false;
    if (method < 1.5) return origin > 2.5 ? vLocal.x <= amount : vLocal.x >= 1.0 - amount;
    if (method < 2.5) return origin < 0.5 ? vLocal.y <= amount : vLocal.y >= 1.0 - amount;
    vec2 d = vLocal - 0.5;
    float a = atan(d.y, d.x);
    float start = origin < 0.5   ? -0.25 * TAU
                  : origin < 1.5 ? 0.0
                  : origin < 2.5 ? 0.25 * TAU
                                 : 0.5 * TAU;
    float turn = vFill.w > 0.5 ? start - a : a - start;
    return mod(turn, TAU) <= amount * TAU;
}

void main() {
    if (vKind < 0.5) {
        if (!Filled()) discard;
        fragColor = texture(uImage, vUv) * vColor;
        return;
    }
    float d = vKind < 1.5 ? texture(uFont, vUv).r : texture(uFontBold, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.01);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
}
)";

constexpr int kFloatsPerVertex = 15;

GLuint MakeAtlasTexture() {
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

bool SameClip(const std::optional<DrawRect>& a, bool clipped, const DrawRect& b) {
    if (!a) return !clipped;
    return clipped && a->x == b.x && a->y == b.y && a->width == b.width && a->height == b.height;
}

}  // namespace

std::unique_ptr<UiPass> UiPass::Create(std::string& error) {
    auto pass = std::make_unique<UiPass>(Key{});
    if (!pass->Init(error)) return nullptr;
    return pass;
}

bool UiPass::Init(std::string& error) {
    regular_ = Font::Load(kDefaultFontPath, error);
    if (!regular_) return false;
    bold_ = Font::Load(kBoldFontPath, error);
    if (!bold_) {
        LogWarning("RENDER: " + error + "; bold text drawn regular");
        error.clear();
    }
    program_ = gl::BuildProgram(kVertex, kFragment, error);
    if (!program_) return false;
    regularAtlas_ = MakeAtlasTexture();
    boldAtlas_ = MakeAtlasTexture();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {2, 2, 2, 4, 4, 1};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 6; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    return gl::CheckErrors("ui pass setup");
}

UiPass::~UiPass() {
    glDeleteProgram(program_);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
    glDeleteTextures(1, &regularAtlas_);
    glDeleteTextures(1, &boldAtlas_);
}

void UiPass::StartBatch(GLuint texture, const std::optional<DrawRect>& clip) {
    const std::size_t at = vertices_.size() / kFloatsPerVertex;
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.texture == texture && SameClip(clip, last.clipped, last.clip)) return;
        if (last.count == 0) {  // nothing drawn with it: retarget instead of adding
            last = {texture, clip.has_value(), clip.value_or(DrawRect{}), at, 0};
            return;
        }
    }
    batches_.push_back({texture, clip.has_value(), clip.value_or(DrawRect{}), at, 0});
}

void UiPass::Quad(const Vec2 corners[4], const Vec2 uvs[4], const Color& color, const float fill[4],
                  float kind) {
    static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
    static constexpr Vec2 kLocal[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    for (int i : kOrder) {
        const float v[kFloatsPerVertex] = {corners[i].x, corners[i].y, uvs[i].x, uvs[i].y,
                                           kLocal[i].x,  kLocal[i].y,  color.r,  color.g,
                                           color.b,      color.a,      fill[0],  fill[1],
                                           fill[2],      fill[3],      kind};
        vertices_.insert(vertices_.end(), v, v + kFloatsPerVertex);
    }
    batches_.back().count += 6;
}

void UiPass::AddImage(const UiImageDraw& image, GLuint texture) {
    StartBatch(texture, image.clip);
    const Vec2 uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const float fill[4] = {static_cast<float>(image.fill), image.fillAmount,
                           static_cast<float>(image.fillOrigin), image.fillClockwise ? 1.0f : 0.0f};
    Quad(image.corners.data(), uvs, image.color, fill, 0);
}

void UiPass::AddText(const UiTextDraw& text) {
    Font& font = text.bold && bold_ ? *bold_ : *regular_;
    const Vec2 topLeft = text.corners[1];
    const Vec2 across = text.corners[2] - topLeft;
    const Vec2 down = text.corners[0] - topLeft;
    const Vec2 box{glm::length(across), glm::length(down)};
    if (box.x <= 0 || box.y <= 0) return;
    const TextLayout layout =
        LayoutText(font, text.text, text.fontSize, box, text.align, text.wrap);
    // Text does not use the image texture: keep whatever the batch has bound.
    StartBatch(batches_.empty() ? 0 : batches_.back().texture, text.clip);
    const Vec2 ux = across / box.x, uy = down / box.y;
    const float noFill[4] = {0, 1, 0, 0};
    const float kind = &font == bold_.get() ? 2.0f : 1.0f;
    for (const TextGlyphQuad& q : layout.quads) {
        auto at = [&](float x, float y) { return topLeft + ux * x + uy * y; };
        const Vec2 corners[4] = {at(q.min.x, q.max.y), at(q.min.x, q.min.y), at(q.max.x, q.min.y),
                                 at(q.max.x, q.max.y)};
        const Vec2 uvs[4] = {{q.uvMin.x, q.uvMax.y},
                             {q.uvMin.x, q.uvMin.y},
                             {q.uvMax.x, q.uvMin.y},
                             {q.uvMax.x, q.uvMax.y}};
        Quad(corners, uvs, text.color, noFill, kind);
    }
}

void UiPass::UploadAtlas(Font& font, GLuint texture, std::uint64_t& uploaded) {
    if (uploaded == font.atlasVersion()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, Font::kAtlasSize, Font::kAtlasSize, 0, GL_RED,
                 GL_UNSIGNED_BYTE, font.atlas().data());
    uploaded = font.atlasVersion();
}

void UiPass::Draw(const UiDrawList& list, int width, int height, TextureCache& textures) {
    drawCalls_ = 0;
    if (list.items.empty() || width <= 0 || height <= 0) return;
    vertices_.clear();
    batches_.clear();
    for (const UiDrawItem& item : list.items) {
        if (const auto* image = std::get_if<UiImageDraw>(&item)) {
            if (image->color.a <= 0) continue;
            const GLuint texture =
                image->texture.pixels
                    ? textures.FromPixels(*image->texture.pixels, image->texture.version)
                    : textures.Named(image->texture.name);
            AddImage(*image, texture);
        } else if (const auto* text = std::get_if<UiTextDraw>(&item)) {
            if (text->color.a > 0 && !text->text.empty()) AddText(*text);
        }
    }
    UploadAtlas(*regular_, regularAtlas_, regularVersion_);
    if (bold_) UploadAtlas(*bold_, boldAtlas_, boldVersion_);

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glUseProgram(program_);
    glUniform2f(glGetUniformLocation(program_, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(program_, "uImage"), 0);
    glUniform1i(glGetUniformLocation(program_, "uFont"), 1);
    glUniform1i(glGetUniformLocation(program_, "uFontBold"), 2);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, regularAtlas_);
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, boldAtlas_);
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        if (b.count == 0) continue;
        if (b.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(b.clip.x),
                      static_cast<GLint>(static_cast<float>(height) - b.clip.y - b.clip.height),
                      static_cast<GLsizei>(std::max(b.clip.width, 0.0f)),
                      static_cast<GLsizei>(std::max(b.clip.height, 0.0f)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture ? b.texture : textures.white());
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    for (GLenum unit : {GL_TEXTURE2, GL_TEXTURE1}) {
        glActiveTexture(unit);
        glBindTexture(GL_TEXTURE_2D, 0);
    }
    glActiveTexture(GL_TEXTURE0);
}

}  // namespace dovo
