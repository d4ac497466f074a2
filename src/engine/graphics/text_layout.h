#pragma once
// Sets the characters of a text in its box, as a TextStyle says: lines broken at '\n' and,
// when wrapping, at spaces before the box's width (a word longer than the box overflows it
// rather than being cut); lines spaced by lineSpacing times the font's line height; with
// truncate, the lines after the first that would reach below the box left out; with bestFit,
// the largest whole pixel size from minSize to maxSize at which every line fits the width and
// the block fits the height (minSize when none does). Then lines are aligned left, centred or
// right and the block top, middle or bottom. Baselines fall on whole pixels, so text that
// sits on whole pixels draws crisp.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/ui_draw_list.h"

namespace dovo {

class Font;

struct TextGlyphQuad {
    Vec2 min{0, 0}, max{0, 0};      // box pixels, x right and y down from the top-left
    Vec2 uvMin{0, 0}, uvMax{0, 0};  // font atlas coordinates
    float baseline = 0;             // y of the glyph's line, box pixels (slanting pivots there)
};

struct TextLayout {
    std::vector<TextGlyphQuad> quads;
    float fontSize = 0;  // the size used, pixels (best fit picks it)
    float width = 0;     // of the widest line shown, pixels
    float height = 0;    // of the lines shown
    int lineCount = 0;   // lines shown
};

/// Lays out UTF-8 `text` in a box of `box` pixels as `style` says. Invalid UTF-8 bytes draw
/// as the replacement character. Bakes missing glyphs into the font's atlas.
TextLayout LayoutText(Font& font, std::string_view text, Vec2 box, const TextStyle& style);
/// Decodes UTF-8; each invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace dovo
