/*
 * Checks text layout with a real font: alignment in a box, wrapping, best-fit sizing, line
 * spacing, truncation and malformed input. The fixture loads the font once per test, and
 * LayoutText then turns a string, a box and a style into positioned glyph quads plus line count,
 * width, height and font size. The expectations are mostly relations between two layouts, or
 * bounds with some slack, so they do not depend on the exact metrics of the font. Coordinates grow
 * downwards from the top of the box.
 */
#include "engine/graphics/text_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/graphics/font.h"

namespace dovo {
namespace {

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::Load(kDefaultFontPath, error);
        // A fatal failure in SetUp keeps the test body from running, so the tests can dereference
        // font without checking it.
        ASSERT_NE(font, nullptr) << error;
    }
    // Horizontal extent of the glyph quads.
    static std::pair<float, float> Span(const TextLayout& t) {
        // Without any quads the inverted start values come back unchanged, so this is meaningful
        // only for text that draws something.
        float lo = 1e9f, hi = -1e9f;
        for (const auto& q : t.quads) {
            lo = std::min(lo, q.min.x);
            hi = std::max(hi, q.max.x);
        }
        return {lo, hi};
    }
    // Fields not named here keep the defaults of TextStyle; tests set bestFit, truncate or
    // lineSpacing on the result.
    static TextStyle Style(float size, TextAnchor align, bool wrap) {
        TextStyle s;
        s.fontSize = size;
        s.align = align;
        s.wrap = wrap;
        return s;
    }
    std::unique_ptr<Font> font;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInItsBox) {
    const Vec2 box{400, 200};
    const TextLayout left =
        LayoutText(*font, "Level 1", box, Style(32, TextAnchor::UpperLeft, true));
    const TextLayout centre =
        LayoutText(*font, "Level 1", box, Style(32, TextAnchor::MiddleCenter, true));
    const TextLayout right =
        LayoutText(*font, "Level 1", box, Style(32, TextAnchor::LowerRight, true));
    ASSERT_EQ(left.quads.size(), 6u);  // the space draws nothing
    EXPECT_EQ(left.lineCount, 1);
    EXPECT_GT(left.width, 80);
    EXPECT_LT(left.width, 160);

    EXPECT_LT(Span(left).first, 5);
    const auto [cl, cr] = Span(centre);
    EXPECT_NEAR((cl + cr) / 2, box.x / 2, 4);
    EXPECT_NEAR(Span(right).second, box.x, 5);

    EXPECT_LT(left.quads[0].min.y, 20);  // at the top
    // Only the first glyph is measured, so the tolerance is half the font size of 32.
    EXPECT_NEAR((centre.quads[0].min.y + centre.quads[0].max.y) / 2, box.y / 2, 16);
    EXPECT_GT(right.quads[0].max.y, box.y - 20);  // at the bottom
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewlines) {
    const std::string text = "Collect all the trash before the time runs out";
    const TextLayout wide =
        LayoutText(*font, text, {2000, 100}, Style(20, TextAnchor::UpperLeft, true));
    const TextLayout narrow =
        LayoutText(*font, text, {150, 100}, Style(20, TextAnchor::UpperLeft, true));
    const TextLayout noWrap =
        LayoutText(*font, text, {150, 100}, Style(20, TextAnchor::UpperLeft, false));
    EXPECT_EQ(wide.lineCount, 1);
    EXPECT_GT(narrow.lineCount, 2);
    EXPECT_LE(narrow.width, 150);
    EXPECT_EQ(noWrap.lineCount, 1);
    EXPECT_GT(noWrap.width, 150);
    EXPECT_EQ(narrow.quads.size(), wide.quads.size());  // the same characters, on more lines
    EXPECT_GT(narrow.height, wide.height * 2);

    const TextLayout lines =
        LayoutText(*font, "a\nb\r\n\nc", {500, 100}, Style(20, TextAnchor::UpperLeft, true));
    // The lines are "a", "b", an empty one and "c". The empty line counts although it draws
    // nothing, and the carriage return adds neither a line nor a quad.
    EXPECT_EQ(lines.lineCount, 4);
    ASSERT_EQ(lines.quads.size(), 3u);
    EXPECT_LT(lines.quads[0].max.y, lines.quads[1].min.y);

    const TextLayout huge = LayoutText(*font, "Supercalifragilistic", {50, 100},
                                       Style(20, TextAnchor::UpperLeft, true));
    EXPECT_EQ(huge.lineCount, 1);  // a long word overflows rather than being cut
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestWholeSizeThatFits) {
    struct Case {
        const char* name;
        const char* text;
        Vec2 box;
        bool wrap;
        float expected;  // 0: somewhere strictly between the bounds
    };
    const Case cases[] = {
        {"one word, the width decides", "Pick Up", {150, 200}, false, 0},
        {"wrapped sentence, the height decides",
         "Collect all the trash before the time runs out",
         {260, 120},
         true,
         0},
        {"nothing fits: the smallest", "Collect all the trash", {20, 8}, true, 10},
        {"room to spare: the largest", "OK", {1000, 1000}, true, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The size of 14 should have no effect once bestFit is on: two of the cases expect exactly
        // the bounds, 10 and 60.
        TextStyle style = Style(14, TextAnchor::MiddleCenter, c.wrap);
        style.bestFit = true;
        style.minSize = 10;
        style.maxSize = 60;
        const TextLayout fitted = LayoutText(*font, c.text, c.box, style);
        if (c.expected > 0) {
            EXPECT_EQ(fitted.fontSize, c.expected);
            continue;
        }
        // A whole size strictly below 60 leaves size + 1 within the allowed range, so showing
        // below that size + 1 does not fit proves that the search stopped at the largest choice.
        EXPECT_GT(fitted.fontSize, 10);
        EXPECT_LT(fitted.fontSize, 60);
        EXPECT_EQ(fitted.fontSize, std::round(fitted.fontSize));
        // The same half pixel of slack is used here and for the larger layout, so both are judged
        // by one threshold.
        EXPECT_LE(fitted.width, c.box.x + 0.5f);
        EXPECT_LE(fitted.height, c.box.y + 0.5f);
        // One pixel larger no longer fits.
        const TextLayout larger =
            LayoutText(*font, c.text, c.box, Style(fitted.fontSize + 1, style.align, c.wrap));
        // Overflow in one direction is enough, since width decides in some cases and height in
        // others.
        EXPECT_TRUE(larger.width > c.box.x + 0.5f || larger.height > c.box.y + 0.5f);
    }
}

TEST_F(TextLayoutTest, LineSpacingAndTruncationAtTheBottom) {
    // Reduces the quads to one baseline per drawn line by skipping repeats of the last value. It
    // relies on quads coming line by line, and a line without visible glyphs leaves no entry.
    auto baselines = [](const TextLayout& t) {
        std::vector<float> out;
        for (const auto& q : t.quads)
            if (out.empty() || out.back() != q.baseline) out.push_back(q.baseline);
        return out;
    };
    const char* fiveLines = "one\ntwo\nthree\nfour\nfive";
    TextStyle style = Style(20, TextAnchor::UpperLeft, true);
    const TextLayout single = LayoutText(*font, fiveLines, {300, 400}, style);
    style.lineSpacing = 2;
    const TextLayout doubled = LayoutText(*font, fiveLines, {300, 400}, style);
    const auto a = baselines(single), b = baselines(doubled);
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 5u);
    // Comparing distances removes the position of the first line. If rounding moves each baseline
    // by up to half a pixel, the doubled distance can be off by 1 and the single one by 1, which
    // doubles to 2; the tolerance of 4 covers that total of 3.
    EXPECT_NEAR(b[4] - b[0], (a[4] - a[0]) * 2, 4);
    for (float y : a) EXPECT_EQ(y, std::round(y)) << "baselines on whole pixels";

    // A box with room for two lines and a bit: with truncation only those two show, centred.
    const float twoLines = a[1] - a[0] + 20 * 1.2f;
    // Starting from a fresh style also drops the line spacing of 2, with which two lines would not
    // fit this box.
    style = Style(20, TextAnchor::MiddleLeft, true);
    style.truncate = true;
    const TextLayout cut = LayoutText(*font, fiveLines, {300, twoLines}, style);
    EXPECT_EQ(cut.lineCount, 2);
    EXPECT_LE(cut.height, twoLines + 0.5f);
    const auto c = baselines(cut);
    ASSERT_EQ(c.size(), 2u);
    // The block is centred by its two visible lines. Centring all five in a box this short would
    // start the text above the top edge.
    EXPECT_GT(c[0], 0);
    style.truncate = false;
    // Without truncation the lines that overflow the box are kept.
    EXPECT_EQ(LayoutText(*font, fiveLines, {300, twoLines}, style).lineCount, 5);
    // The first line shows even when the box is too short for it.
    style.truncate = true;
    EXPECT_EQ(LayoutText(*font, fiveLines, {300, 5}, style).lineCount, 1);
}

TEST_F(TextLayoutTest, SizeScalesAndOddInputIsSafe) {
    const TextLayout small =
        LayoutText(*font, "300", {500, 100}, Style(16, TextAnchor::UpperLeft, false));
    const TextLayout big =
        LayoutText(*font, "300", {500, 100}, Style(64, TextAnchor::UpperLeft, false));
    // Width should grow in proportion to size: 64 / 16 = 4, give or take a pixel.
    EXPECT_NEAR(big.width, small.width * 4, 1);

    EXPECT_TRUE(
        LayoutText(*font, "", {100, 100}, Style(20, TextAnchor::UpperLeft, true)).quads.empty());
    EXPECT_TRUE(
        LayoutText(*font, "abc", {100, 100}, Style(0, TextAnchor::UpperLeft, true)).quads.empty());
    // The byte ff cannot occur in UTF-8, and c3 opens a two-byte sequence that the end of the
    // string cuts short. Each gives one replacement character.
    const TextLayout broken =
        LayoutText(*font, "ok\xff\xc3", {100, 100}, Style(20, TextAnchor::UpperLeft, true));
    EXPECT_EQ(broken.quads.size(), 4u);  // o, k and two replacement characters
    // A two-byte and a three-byte sequence: c3 a9 gives (3 << 6) + 0x29 = 0xE9.
    EXPECT_EQ(DecodeUtf8("\xc3\xa9\xe2\x82\xac"), U"\u00e9\u20ac");
    // Decoded naively, these two bytes would give 0x2F, a slash. Both are rejected one by one,
    // hence two replacement characters.
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");  // overlong form

    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error, "");
    // A text file in place of a font must also give null, not just a path that cannot be opened.
    EXPECT_EQ(Font::Load(std::string(DOVO_FIXTURES) + "/../CMakeLists.txt", error), nullptr);
}

}  // namespace
}  // namespace dovo
