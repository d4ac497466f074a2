/*
 * Loads a TrueType font and bakes its characters on demand as signed distance fields into one
 * shared atlas. Load sets up the face and the line metrics; GetGlyph then looks in the cache and
 * calls Bake on a miss. Bake packs the image into the current shelf and records its place. Nothing
 * is ever evicted, so each character is baked at most once and the atlas only fills up.
 */
#include "engine/graphics/font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#endif
#include <stb_truetype.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dovo {

struct Font::Face {
    // info points into these bytes, so they must stay unchanged and alive for as long as info is
    // used.
    std::vector<unsigned char> data;  // stb_truetype reads the file in place
    stbtt_fontinfo info{};
};

Font::Font(Key) : face_(std::make_unique<Face>()), atlas_(kAtlasSize * kAtlasSize, 0) {}
// Defined here because destroying the unique_ptr needs the complete Face type.
Font::~Font() = default;

std::unique_ptr<Font> Font::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open font \"" + path + "\"";
        return nullptr;
    }
    auto font = std::make_unique<Font>(Key{});
    font->face_->data.assign(std::istreambuf_iterator<char>(file), {});
    const auto& data = font->face_->data;
    // A file of 12 bytes or fewer gets -1 without its header being read, and fails below like any
    // other non-font.
    const int offset = data.size() > 12 ? stbtt_GetFontOffsetForIndex(data.data(), 0) : -1;
    if (offset < 0 || !stbtt_InitFont(&font->face_->info, data.data(), offset)) {
        error = "\"" + path + "\" is not a TrueType font";
        return nullptr;
    }
    font->scale_ = stbtt_ScaleForMappingEmToPixels(&font->face_->info, kBakeSize);
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&font->face_->info, &ascent, &descent, &gap);
    font->ascent_ = static_cast<float>(ascent) * font->scale_;
    // stb_truetype gives descent as negative below the baseline; the sign is flipped to store a
    // positive distance.
    font->descent_ = static_cast<float>(-descent) * font->scale_;
    font->lineGap_ = static_cast<float>(gap) * font->scale_;
    return font;
}

const Font::Glyph& Font::GetGlyph(char32_t codepoint) {
    if (auto it = glyphs_.find(codepoint); it != glyphs_.end()) return it->second;
    const bool known = stbtt_FindGlyphIndex(&face_->info, static_cast<int>(codepoint)) != 0;
    // A character the font lacks shares the glyph of '?', cached under its own code so the lookup
    // is not repeated. '?' itself is exempt, or the call would recurse without end.
    if (!known && codepoint != U'?') return glyphs_[codepoint] = GetGlyph(U'?');
    Glyph glyph;
    if (!Bake(codepoint, glyph)) {
        if (codepoint == U'?') return glyphs_[codepoint] = glyph;  // nothing left to fall back on
        return glyphs_[codepoint] = GetGlyph(U'?');
    }
    return glyphs_[codepoint] = glyph;
}

bool Font::Bake(char32_t codepoint, Glyph& out) {
    const int cp = static_cast<int>(codepoint);
    int advance = 0, lsb = 0;
    stbtt_GetCodepointHMetrics(&face_->info, cp, &advance, &lsb);
    out.advance = static_cast<float>(advance) * scale_;
    int w = 0, h = 0, xoff = 0, yoff = 0;
    // The outline is stored as 128 and the value falls to 0 at kPadding pixels outside it; halfway
    // out it is 64. w and h include the padding.
    unsigned char* sdf = stbtt_GetCodepointSDF(&face_->info, scale_, cp, kPadding, 128,
                                               128.0f / kPadding, &w, &h, &xoff, &yoff);
    if (!sdf) return true;  // a blank such as the space: advance only
    // Shelf packing: glyphs go left to right in rows as tall as the tallest glyph so far.
    if (shelfX_ + w + 1 > kAtlasSize) {
        shelfX_ = 0;
        shelfY_ += shelfHeight_ + 1;
        shelfHeight_ = 0;
    }
    // Checked after the move to a new shelf, since that changes shelfY_. The second test catches a
    // glyph wider than the whole atlas, which no shelf could hold.
    if (shelfY_ + h > kAtlasSize || w > kAtlasSize) {
        stbtt_FreeSDF(sdf, nullptr);
        // Warns once per font, as further characters would fail in the same way.
        if (!warnedFull_) LogWarning("RENDER: font atlas is full; new characters draw as '?'");
        warnedFull_ = true;
        return false;
    }
    // The atlas has one byte per texel, so a step down one row is kAtlasSize bytes.
    for (int row = 0; row < h; ++row)
        std::copy_n(sdf + row * w, w, atlas_.begin() + (shelfY_ + row) * kAtlasSize + shelfX_);
    stbtt_FreeSDF(sdf, nullptr);
    constexpr float texel = 1.0f / kAtlasSize;
    out.offset = {static_cast<float>(xoff), static_cast<float>(yoff)};
    out.size = {static_cast<float>(w), static_cast<float>(h)};
    out.uvMin = {static_cast<float>(shelfX_) * texel, static_cast<float>(shelfY_) * texel};
    out.uvMax = {static_cast<float>(shelfX_ + w) * texel, static_cast<float>(shelfY_ + h) * texel};
    // The spare texel keeps neighbours from bleeding into each other under filtering.
    shelfX_ += w + 1;
    shelfHeight_ = std::max(shelfHeight_, h);
    // Changes with each image written, so a copy of the atlas can be recognised as outdated;
    // blanks leave it alone.
    ++atlasVersion_;
    return true;
}

// The order of the pair matters. The result is in pixels at the bake size, like the advances, and
// negative when the pair moves closer.
float Font::Kerning(char32_t left, char32_t right) const {
    return static_cast<float>(stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left),
                                                            static_cast<int>(right))) *
           scale_;
}

}  // namespace dovo
