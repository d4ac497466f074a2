/*
 * Turns a UTF-8 string into positioned glyph quads for a box. LayoutText splits the decoded text
 * into paragraphs and measures these once at the font's bake size; later steps multiply those
 * measurements by k, the wanted size over the bake size, so best fit can try many sizes without
 * measuring characters again. The size is settled first, then lines are broken, surplus lines
 * dropped, and the rest aligned and turned into quads. Lines point into the measured paragraphs,
 * which have to stay in place until the quads are made.
 */
#include "engine/graphics/text_layout.h"

#include <algorithm>
#include <cmath>

#include "engine/graphics/font.h"

namespace dovo {
namespace {

// Up to half a pixel over the box still counts as fitting (rounding of authored sizes).
constexpr float kFitSlack = 0.5f;

// Column and Row rely on TextAnchor listing its values row by row, three to a row: MiddleRight is
// 5, so 5 % 3 gives column 2 and 5 / 3 gives row 1. Reordering the enum would misplace text.
int Column(TextAnchor a) { return static_cast<int>(a) % 3; }  // 0 left, 1 centre, 2 right
int Row(TextAnchor a) { return static_cast<int>(a) / 3; }     // 0 upper, 1 middle, 2 lower

// A paragraph measured once at the font's bake size, so that breaking it at any size is
// arithmetic: every width scales with the size.
struct Paragraph {
    std::u32string chars;
    std::vector<float> advance;  // of each character
    std::vector<float> kerning;  // between each character and the next
    // Width of [begin, end) in bake units. Kerning counts only between two characters inside the
    // range, so a line cut at a break leaves out the adjustment towards the character after it.
    float Width(std::size_t begin, std::size_t end) const {
        float w = 0;
        for (std::size_t i = begin; i < end; ++i) {
            w += advance[i];
            if (i + 1 < end) w += kerning[i];
        }
        return w;
    }
};

struct Line {
    const Paragraph* paragraph;
    std::size_t begin, end;
    float width;  // bake units
};

std::vector<Paragraph> Measure(Font& font, std::string_view text) {
    std::vector<Paragraph> out;
    const std::u32string all = DecodeUtf8(text);
    std::size_t start = 0;
    // With <= the pass at start == size still runs: empty text gives one empty paragraph and "a\n"
    // gives two, the second a blank line.
    while (start <= all.size()) {
        std::size_t end = all.find(U'\n', start);
        if (end == std::u32string::npos) end = all.size();
        Paragraph p;
        p.chars = all.substr(start, end - start);
        std::erase(p.chars, U'\r');
        for (std::size_t i = 0; i < p.chars.size(); ++i) {
            p.advance.push_back(font.GetGlyph(p.chars[i]).advance);
            p.kerning.push_back(i + 1 < p.chars.size() ? font.Kerning(p.chars[i], p.chars[i + 1])
                                                       : 0.0f);
        }
        out.push_back(std::move(p));
        start = end + 1;
    }
    return out;
}

// Greedy breaking at spaces: a line takes words while they fit; the space at a break goes.
void Break(const Paragraph& p, float maxWidth, bool wrap, std::vector<Line>& out) {
    const std::size_t n = p.chars.size();
    if (!wrap) {
        out.push_back({&p, 0, n, p.Width(0, n)});
        return;
    }
    std::size_t lineBegin = 0, lineEnd = 0;  // the line so far: [lineBegin, lineEnd)
    bool empty = true;
    std::size_t i = 0;
    while (i <= n) {
        std::size_t wordEnd = p.chars.find(U' ', i);
        if (wordEnd == std::u32string::npos) wordEnd = n;
        const float candidate = p.Width(lineBegin, wordEnd);
        // A line's first word is taken whatever its width, so no empty line is pushed ahead of a
        // long word. With maxWidth 10 and words ending at 4, 9 and 13 from the line's start, the
        // third closes the line after the second and opens the next.
        if (!empty && candidate > maxWidth) {
            out.push_back({&p, lineBegin, lineEnd, p.Width(lineBegin, lineEnd)});
            lineBegin = i;
        }
        lineEnd = wordEnd;
        empty = false;
        i = wordEnd + 1;
    }
    out.push_back({&p, lineBegin, lineEnd, p.Width(lineBegin, lineEnd)});
}

struct Block {
    std::vector<Line> lines;
    float widest = 0;  // pixels
};

Block BreakAll(const std::vector<Paragraph>& paragraphs, float k, float boxWidth, bool wrap) {
    Block b;
    // Dividing the box by k lets Break compare in bake units, so k has to be above 0. A box
    // without width turns wrapping off instead of putting each word on its own line.
    for (const Paragraph& p : paragraphs) Break(p, boxWidth / k, wrap && boxWidth > 0, b.lines);
    for (const Line& l : b.lines) b.widest = std::max(b.widest, l.width * k);
    return b;
}

struct Metrics {
    float ascent, lineHeight, advance;  // pixels at the size
    float Height(std::size_t lines) const {
        // The last line adds its own height, not a full advance: with lineHeight 20 and advance
        // 24, three lines take 20 + 2 * 24 = 68.
        return lines == 0 ? 0 : lineHeight + advance * static_cast<float>(lines - 1);
    }
};

Metrics MetricsAt(const Font& font, float k, float spacing) {
    const float lineHeight = (font.ascent() + font.descent()) * k;
    return {font.ascent() * k, lineHeight, (lineHeight + font.lineGap() * k) * spacing};
}

float BestFitSize(Font& font, const std::vector<Paragraph>& paragraphs, Vec2 box,
                  const TextStyle& style, float spacing) {
    // The limits may come in either order; they are rounded to whole pixels and kept at 1 or more,
    // which keeps k above 0.
    const float lo = std::max(1.0f, std::round(std::min(style.minSize, style.maxSize)));
    const float hi = std::max(lo, std::round(std::max(style.minSize, style.maxSize)));
    auto fits = [&](float size) {
        const float k = size / Font::kBakeSize;
        const Block b = BreakAll(paragraphs, k, box.x, style.wrap);
        return b.widest <= box.x + kFitSlack &&
               MetricsAt(font, k, spacing).Height(b.lines.size()) <= box.y + kFitSlack;
    };
    // Fitting only gets harder as the size grows: search for the last size that fits.
    int low = static_cast<int>(lo), high = static_cast<int>(hi);
    if (!fits(static_cast<float>(low))) return lo;
    while (low < high) {
        // Rounding the midpoint up keeps the loop moving: at low 10 and high 11 it tries 11 and
        // either outcome ends the search, where rounding down would retry 10 forever.
        const int mid = (low + high + 1) / 2;
        if (fits(static_cast<float>(mid)))
            low = mid;
        else
            high = mid - 1;
    }
    return static_cast<float>(low);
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
        // Overlong forms, surrogates and values past U+10FFFF are refused too. Only one byte is
        // skipped, so a good character after a broken start survives: E2 41 gives U+FFFD, then
        // 'A'.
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

TextLayout LayoutText(Font& font, std::string_view text, Vec2 box, const TextStyle& style) {
    TextLayout out;
    const float spacing = std::isfinite(style.lineSpacing) ? std::max(style.lineSpacing, 0.0f) : 1;
    const std::vector<Paragraph> paragraphs = Measure(font, text);
    const float size =
        style.bestFit ? BestFitSize(font, paragraphs, box, style, spacing) : style.fontSize;
    // Written as a negation so that NaN, like zero and negative sizes, returns the empty layout
    // before k is used as a divisor.
    if (!(size > 0)) return out;
    out.fontSize = size;
    const float k = size / Font::kBakeSize;
    Block block = BreakAll(paragraphs, k, box.x, style.wrap);
    const Metrics m = MetricsAt(font, k, spacing);

    std::size_t shown = block.lines.size();
    if (style.truncate)
        while (shown > 1 && m.Height(shown) > box.y + kFitSlack) --shown;
    block.lines.resize(shown);
    out.lineCount = static_cast<int>(shown);
    out.height = m.Height(shown);
    const float top = Row(style.align) == 0   ? 0
                      : Row(style.align) == 1 ? (box.y - out.height) / 2
                                              : box.y - out.height;

    for (std::size_t l = 0; l < shown; ++l) {
        const Line& line = block.lines[l];
        const float width = line.width * k;
        out.width = std::max(out.width, width);
        float x = std::round(Column(style.align) == 0   ? 0
                             : Column(style.align) == 1 ? (box.x - width) / 2
                                                        : box.x - width);
        // Each baseline is computed from the top rather than from the line before, so rounding
        // errors do not add up down the block.
        const float baseline = std::round(top + m.ascent + m.advance * static_cast<float>(l));
        const Paragraph& p = *line.paragraph;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            const Font::Glyph g = font.GetGlyph(p.chars[i]);
            if (g.size.x > 0) {
                TextGlyphQuad q;
                q.min = {x + g.offset.x * k, baseline + g.offset.y * k};
                q.max = q.min + g.size * k;
                q.uvMin = g.uvMin;
                q.uvMax = g.uvMax;
                q.baseline = baseline;
                out.quads.push_back(q);
            }
            x += p.advance[i] * k;
            if (i + 1 < line.end) x += p.kerning[i] * k;
        }
    }
    return out;
}

}  // namespace dovo
