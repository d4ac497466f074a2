/*
 * Turns a list of UI items into one array of vertices plus a list of batches, then draws the
 * batches in list order. Draw walks the items once; images and texts append triangles to the
 * shared arrays, and a batch is just a range of those vertices with its program and texture.
 * Atlases are uploaded after that walk and before the first draw call, so a version change made
 * while laying out text reaches the same frame. GL resources are created once at set-up and need
 * the same context current when the pass is destroyed.
 */
#include "engine/render/ui_pass.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/graphics/text_layout.h"
#include "engine/render/texture_cache.h"

namespace dovo {
namespace {

// Positions arrive in pixels with y running down from the top left corner. On an 800 x 600 screen,
// (0, 0) becomes clip (-1, 1) and (800, 600) becomes (1, -1).
const char* kVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    vec2 clip = vec2(aPosition.x / uScreen.x * 2.0 - 1.0, 1.0 - aPosition.y / uScreen.y * 2.0);
    gl_Position = vec4(clip, 0.0, 1.0);
}
)";

// One program per kind of item, so no pixel pays for another kind's work (software GL runs
// every branch of a shader that the pixels of one draw could take).
const char* kColorFragment = R"(#version 300 es
precision mediump float;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

// Text from a distance-field atlas (regular or bold, whichever is bound): 0.5 on the outline.
const char* kTextFragment = R"(#version 300 es
precision highp float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    float d = texture(uTexture, vUv).r;
    float w = max(fwidth(d) * 0.7, 0.01);
    fragColor = vec4(vColor.rgb, vColor.a * smoothstep(0.5 - w, 0.5 + w, d));
}
)";

// Two floats of position, two of uv, four of colour: the array in Vertex and the attribute sizes
// in Init must add up to this.
constexpr int kFloatsPerVertex = 8;
constexpr float kItalicSlant = 0.2f;  // horizontal shift per pixel above the baseline

// Only sets sampling; UploadAtlas gives the texture its storage. Plain linear minification
// matters, as only level 0 is ever filled and a mipmap filter would leave the texture incomplete.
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

// Besides uploading when needed, this marks the pixels as used in the current frame, which keeps
// the cache from freeing them.
GLuint TextureFor(const UiTexture& t, TextureCache& textures) {
    return textures.FromPixels(t.id, t.version, t.width, t.height, t.rgba);
}

}  // namespace

// When Init fails halfway, the destructor releases what was made so far; names still 0 are ignored
// by the GL delete calls.
std::unique_ptr<UiPass> UiPass::Create(std::string& error) {
    auto pass = std::make_unique<UiPass>(Key{});
    if (!pass->Init(error)) return nullptr;
    return pass;
}

// The regular font is required, the bold one is not: without it AddText falls back to regular, and
// the error text is cleared so that it does not outlive a fault that was handled.
bool UiPass::Init(std::string& error) {
    regular_ = Font::Load(kDefaultFontPath, error);
    if (!regular_) return false;
    bold_ = Font::Load(kBoldFontPath, error);
    if (!bold_) {
        LogWarning("RENDER: " + error + "; bold text drawn regular");
        error.clear();
    }
    // Image textures were uploaded bottom row first; the vertices carry v already flipped.
    const char* fragments[kPrograms] = {kColorFragment, gl::kTintedTextureFragment, kTextFragment};
    // The index doubles as a Program value, so the fragment list has to keep the order of that
    // enum.
    for (int i = 0; i < kPrograms; ++i) {
        programs_[i] = gl::BuildProgram(kVertex, fragments[i], error);
        if (!programs_[i]) return false;
    }
    regularAtlas_ = MakeAtlasTexture();
    boldAtlas_ = MakeAtlasTexture();
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &buffer_);
    // The vertex array records the attribute layout together with the buffer bound at each
    // glVertexAttribPointer call, so the buffer has to be bound first. Draw can then refill the
    // same buffer without describing it again.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    constexpr GLsizei stride = kFloatsPerVertex * sizeof(float);
    const int sizes[] = {2, 2, 4};
    // Counted in floats: the attributes start at 0, 2 and 4, which is bytes 0, 8 and 16 of a
    // 32-byte vertex.
    std::size_t offset = 0;
    for (GLuint a = 0; a < 3; ++a) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<std::size_t>(sizes[a]);
    }
    glBindVertexArray(0);
    return gl::CheckErrors("ui pass setup");
}

UiPass::~UiPass() {
    for (GLuint program : programs_) glDeleteProgram(program);
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &buffer_);
    glDeleteTextures(1, &regularAtlas_);
    glDeleteTextures(1, &boldAtlas_);
}

// Makes the last batch one that fits the coming vertices. Only the last is considered: joining an
// earlier one would draw the item beneath things listed before it.
void UiPass::UseBatch(Program program, GLuint texture) {
    const std::size_t at = vertices_.size() / kFloatsPerVertex;
    if (!batches_.empty()) {
        Batch& last = batches_.back();
        if (last.program == program && last.texture == texture) return;
        // A text whose layout gave no quads leaves such a batch. Its start is still right, because
        // no vertex was added since.
        if (last.count == 0) {  // nothing drawn with it: retarget instead of adding
            last.program = program;
            last.texture = texture;
            return;
        }
    }
    batches_.push_back({program, texture, at, 0});
}

// UseBatch must have run before the first vertex. Vertices go to the end of the shared array, so
// each batch stays one unbroken range.
void UiPass::Vertex(Vec2 position, Vec2 uv, const Color& color) {
    const float v[kFloatsPerVertex] = {position.x, position.y, uv.x,    uv.y,
                                       color.r,    color.g,    color.b, color.a};
    vertices_.insert(vertices_.end(), v, v + kFloatsPerVertex);
    ++batches_.back().count;
}

void UiPass::AddImage(const UiDrawList& list, const UiImageDraw& image, GLuint texture,
                      GLuint white) {
    if (image.first + image.count > list.vertices.size()) return;  // a malformed item
    // The cache answers with its white texture for an image without pixels. Sampling it would
    // change nothing, so such triangles use the colour program with texture 0 and can share a
    // batch with their neighbours.
    const bool plain = texture == white;
    UseBatch(plain ? kColorProgram : kImageProgram, plain ? 0 : texture);
    for (std::size_t i = image.first; i < image.first + image.count; ++i) {
        const UiDrawVertex& v = list.vertices[i];
        Vertex(v.position, {v.uv.x, 1.0f - v.uv.y}, image.color);
    }
}

// Corner 0 is the bottom left, 1 the top left and 2 the top right. The layout works in an upright
// box of the same side lengths, and its quads are then mapped along the real sides, so a rotated
// box gets rotated text.
void UiPass::AddText(const UiTextDraw& text) {
    Font& font = text.style.bold && bold_ ? *bold_ : *regular_;
    Vec2 topLeft = text.corners[1];
    const Vec2 across = text.corners[2] - topLeft;
    const Vec2 down = text.corners[0] - topLeft;
    const Vec2 box{glm::length(across), glm::length(down)};
    // Written as a negation so that NaN is turned away as well as zero; the division below needs
    // both lengths positive.
    if (!(box.x > 0) || !(box.y > 0)) return;
    const TextLayout layout = LayoutText(font, text.text, box, text.style);
    const Vec2 ux = across / box.x, uy = down / box.y;
    // An upright box on whole pixels puts the layout's whole-pixel baselines on pixel rows.
    if (std::abs(ux.y) < 1e-4f && std::abs(uy.x) < 1e-4f && ux.x > 0 && uy.y > 0)
        topLeft = glm::round(topLeft);
    UseBatch(kTextProgram, &font == bold_.get() ? boldAtlas_ : regularAtlas_);
    const float slant = text.style.italic ? kItalicSlant : 0.0f;
    for (const TextGlyphQuad& q : layout.quads) {
        // Maps a layout point to the screen. With italics, a point 10 pixels above the baseline
        // moves 2 pixels along the line and one below it moves back, so the baseline itself stays
        // put.
        auto at = [&](float x, float y) {
            return topLeft + ux * (x + (q.baseline - y) * slant) + uy * y;
        };
        const Vec2 bl = at(q.min.x, q.max.y), tl = at(q.min.x, q.min.y), tr = at(q.max.x, q.min.y),
                   br = at(q.max.x, q.max.y);
        // Unlike images, the atlas is uploaded without turning its rows over, so v is used as it
        // comes.
        const Vec2 uvBl{q.uvMin.x, q.uvMax.y}, uvTl = q.uvMin, uvTr{q.uvMax.x, q.uvMin.y},
                                               uvBr = q.uvMax;
        Vertex(bl, uvBl, text.color);
        Vertex(tl, uvTl, text.color);
        Vertex(tr, uvTr, text.color);
        Vertex(bl, uvBl, text.color);
        Vertex(tr, uvTr, text.color);
        Vertex(br, uvBr, text.color);
    }
}

void UiPass::UploadAtlas(Font& font, GLuint texture, std::uint64_t& uploaded) {
    if (uploaded == font.atlasVersion()) return;
    glBindTexture(GL_TEXTURE_2D, texture);
    // Rows are one byte per texel; the default alignment of 4 would expect padding whenever the
    // width is not a multiple of 4.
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
            // Invisible images are dropped before the cache is asked, so being listed with zero
            // alpha does not keep their texture alive.
            if (image->color.a > 0 && image->count > 0)
                AddImage(list, *image, TextureFor(image->texture, textures), textures.white());
        } else if (const auto* text = std::get_if<UiTextDraw>(&item)) {
            if (text->color.a > 0 && !text->text.empty()) AddText(*text);
        }
    }
    if (vertices_.empty()) return;
    UploadAtlas(*regular_, regularAtlas_, regularVersion_);
    if (bold_) UploadAtlas(*bold_, boldAtlas_, boldVersion_);

    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour is blended by source alpha, while the framebuffer keeps the alpha it had.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    // Uniform values belong to a program, so each one needs its own copy. The colour program has
    // no uTexture; GL ignores the resulting location of -1.
    for (GLuint program : programs_) {
        glUseProgram(program);
        glUniform2f(glGetUniformLocation(program, "uScreen"), static_cast<float>(width),
                    static_cast<float>(height));
        glUniform1i(glGetUniformLocation(program, "uTexture"), 0);
    }
    glActiveTexture(GL_TEXTURE0);

    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(float)),
                 vertices_.data(), GL_STREAM_DRAW);
    // Starts at 0, which no built program has, so the first batch selects its program whatever the
    // loop above left in use.
    GLuint bound = 0;
    for (const Batch& b : batches_) {
        // The last batch can still be empty when the list ends in a text without quads.
        if (b.count == 0) continue;
        if (programs_[b.program] != bound) {
            bound = programs_[b.program];
            glUseProgram(bound);
        }
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(b.first), static_cast<GLsizei>(b.count));
        ++drawCalls_;
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    glBindTexture(GL_TEXTURE_2D, 0);
}

}  // namespace dovo
