#include "engine/graphics/text_layout.h"

#include <algorithm>

#include "engine/graphics/font.h"

namespace dovo {
namespace {

struct Line {
    std::u32string chars;
    float width = 0;
};

int Column(UiTextAlign a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(UiTextAlign a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

float Measure(Font& font, const std::u32string& chars, float k) {
    float x = 0;
    for (std::size_t i = 0; i < chars.size(); ++i) {
        x += font.GetGlyph(chars[i]).advance * k;
        if (i + 1 < chars.size()) x += font.Kerning(chars[i], chars[i + 1]) * k;
    }
    return x;
}

// Greedy breaking at spaces: a line takes words while they fit; the spaces at a break go.
void BreakParagraph(Font& font, const std::u32string& para, float k, float maxWidth, bool wrap,
                    std::vector<Line>& out) {
    if (!wrap || maxWidth <= 0) {
        out.push_back({para, Measure(font, para, k)});
        return;
    }
    Line line;
    std::size_t i = 0;
    while (i <= para.size()) {
        std::size_t end = para.find(U' ', i);
        if (end == std::u32string::npos) end = para.size();
        const std::u32string word = para.substr(i, end - i);
        const std::u32string candidate = line.chars.empty() ? word : line.chars + U' ' + word;
        const float width = Measure(font, candidate, k);
        if (width > maxWidth && !line.chars.empty()) {
            out.push_back(line);
            line = {word, Measure(font, word, k)};
        } else {
            line = {candidate, width};
        }
        i = end + 1;
    }
    out.push_back(line);
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra == 0 ? c : extra == 1 ? c & 0x1f : extra == 2 ? c & 0x0f : c & 0x07;
        bool ok = extra >= 0 && i + extra < text.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xc0) == 0x80;
            cp = (cp << 6) | (next & 0x3f);
        }
        if (!ok ||
            (extra > 0 && cp < (extra == 1   ? 0x80u
                                : extra == 2 ? 0x800u
                                             : 0x10000u)) ||
            cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(U'\uFFFD');
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

TextLayout LayoutText(Font& font, std::string_view text, float fontSize, Vec2 box,
                      UiTextAlign align, bool wrap) {
    TextLayout out;
    if (fontSize <= 0) return out;
    const float k = fontSize / Font::kBakeSize;
    const std::u32string all = DecodeUtf8(text);

    std::vector<Line> lines;
    std::size_t start = 0;
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        std::u32string para = all.substr(start, end - start);
        std::erase(para, U'\r');
        BreakParagraph(font, para, k, box.x, wrap, lines);
        start = end + 1;
    }

    const float lineHeight = (font.ascent() + font.descent() + font.lineGap()) * k;
    out.lineCount = static_cast<int>(lines.size());
    out.height = lineHeight * static_cast<float>(lines.size()) - font.lineGap() * k;
    const float top = Row(align) == 0   ? 0
                      : Row(align) == 1 ? (box.y - out.height) / 2
                                        : box.y - out.height;

    for (std::size_t l = 0; l < lines.size(); ++l) {
        const Line& line = lines[l];
        out.width = std::max(out.width, line.width);
        float x = Column(align) == 0   ? 0
                  : Column(align) == 1 ? (box.x - line.width) / 2
                                       : box.x - line.width;
        const float baseline = top + font.ascent() * k + lineHeight * static_cast<float>(l);
        for (std::size_t i = 0; i < line.chars.size(); ++i) {
            const Font::Glyph& g = font.GetGlyph(line.chars[i]);
            if (g.size.x > 0) {
                TextGlyphQuad q;
                q.min = {x + g.offset.x * k, baseline + g.offset.y * k};
                q.max = q.min + g.size * k;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                out.quads.push_back(q);
            }
            x += g.advance * k;
            if (i + 1 < line.chars.size()) x += font.Kerning(line.chars[i], line.chars[i + 1]) * k;
        }
    }
    return out;
}

}  // namespace dovo
