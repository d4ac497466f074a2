#pragma once
// Places the characters of a text in its box: lines broken at '\n' and, when wrapping, at
// spaces before the box's width; lines aligned left, centred or right and the block aligned
// top, middle or bottom. A word longer than the box overflows it rather than being cut.
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/graphics/ui_draw_list.h"

namespace dovo {

class Font;

struct TextGlyphQuad {
    Vec2 min{0, 0}, max{0, 0};      // box pixels, x right and y down from the top-left
    Vec2 uvMin{0, 0}, uvMax{0, 0};  // font atlas coordinates
};

struct TextLayout {
    std::vector<TextGlyphQuad> quads;
    float width = 0;   // of the widest line, pixels
    float height = 0;  // of all lines
    int lineCount = 0;
};

/// Lays out UTF-8 `text` at `fontSize` pixels (em size) in a box of `box` pixels. Invalid
/// UTF-8 bytes draw as the replacement character. Bakes missing glyphs into the font's atlas.
TextLayout LayoutText(Font& font, std::string_view text, float fontSize, Vec2 box,
                      UiTextAlign align, bool wrap);
/// Decodes UTF-8; each invalid byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace dovo
