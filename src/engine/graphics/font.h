#pragma once
// A TrueType face (DejaVu Sans by default, read from the system font path) whose glyphs are
// baked on first use as signed-distance fields into one atlas, so one atlas draws sharp text
// at every size. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace dovo {

inline constexpr const char* kDefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
inline constexpr const char* kBoldFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

class Font {
    struct Key {  // only Load makes fonts
        explicit Key() = default;
    };

public:
    static constexpr float kBakeSize = 40;  // em size of the baked glyphs, in atlas texels
    static constexpr int kAtlasSize = 1024;
    static constexpr int kPadding = 6;  // texels of distance field around each glyph

    struct Glyph {
        float advance = 0;  // pen advance, atlas texels
        Vec2 offset{0, 0};  // top-left of the quad from the pen on the baseline (y down)
        Vec2 size{0, 0};    // quad size, atlas texels; zero for blanks
        Vec2 uvMin{0, 0}, uvMax{0, 0};  // atlas coordinates, v from the top row
    };

    /// Loads the face at `path`; null, with `error` set, when it is missing or not a font.
    static std::unique_ptr<Font> Load(const std::string& path, std::string& error);
    explicit Font(Key);  // use Load
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// The glyph of `codepoint`, baked now if new. A character the face lacks draws as '?';
    /// when the atlas is full new glyphs draw as '?' too (logged once). Valid until the next call.
    const Glyph& GetGlyph(char32_t codepoint);
    /// Extra advance between two characters, atlas texels (usually negative or zero).
    float Kerning(char32_t left, char32_t right) const;
    float ascent() const { return ascent_; }    // above the baseline, atlas texels
    float descent() const { return descent_; }  // below the baseline, positive
    float lineGap() const { return lineGap_; }

    /// The atlas: kAtlasSize squared bytes of distance (128 on the outline), rows from the
    /// top. The version changes whenever glyphs are added.
    const std::vector<std::uint8_t>& atlas() const { return atlas_; }
    std::uint64_t atlasVersion() const { return atlasVersion_; }

private:
    struct Face;
    bool Bake(char32_t codepoint, Glyph& out);

    std::unique_ptr<Face> face_;
    float scale_ = 1;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    std::vector<std::uint8_t> atlas_;
    std::uint64_t atlasVersion_ = 1;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool warnedFull_ = false;
};

}  // namespace dovo
