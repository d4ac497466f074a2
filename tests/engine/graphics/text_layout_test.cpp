#include "engine/graphics/text_layout.h"

#include <gtest/gtest.h>

#include "engine/graphics/font.h"

namespace dovo {
namespace {

class TextLayoutTest : public testing::Test {
protected:
    void SetUp() override {
        std::string error;
        font = Font::Load(kDefaultFontPath, error);
        ASSERT_NE(font, nullptr) << error;
    }
    // Horizontal extent of the glyph quads.
    static std::pair<float, float> Span(const TextLayout& t) {
        float lo = 1e9f, hi = -1e9f;
        for (const auto& q : t.quads) {
            lo = std::min(lo, q.min.x);
            hi = std::max(hi, q.max.x);
        }
        return {lo, hi};
    }
    std::unique_ptr<Font> font;
};

TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInItsBox) {
    const Vec2 box{400, 200};
    const TextLayout left = LayoutText(*font, "Level 1", 32, box, UiTextAlign::UpperLeft, true);
    const TextLayout centre =
        LayoutText(*font, "Level 1", 32, box, UiTextAlign::MiddleCenter, true);
    const TextLayout right = LayoutText(*font, "Level 1", 32, box, UiTextAlign::LowerRight, true);
    ASSERT_EQ(left.quads.size(), 6u);  // the space draws nothing
    EXPECT_EQ(left.lineCount, 1);
    EXPECT_GT(left.width, 80);
    EXPECT_LT(left.width, 160);

    EXPECT_LT(Span(left).first, 5);
    const auto [cl, cr] = Span(centre);
    EXPECT_NEAR((cl + cr) / 2, box.x / 2, 4);
    EXPECT_NEAR(Span(right).second, box.x, 5);

    EXPECT_LT(left.quads[0].min.y, 20);  // at the top
    EXPECT_NEAR((centre.quads[0].min.y + centre.quads[0].max.y) / 2, box.y / 2, 16);
    EXPECT_GT(right.quads[0].max.y, box.y - 20);  // at the bottom
}

TEST_F(TextLayoutTest, WrapsAtSpacesAndBreaksAtNewlines) {
    const std::string text = "Collect all the trash before the time runs out";
    const TextLayout wide = LayoutText(*font, text, 20, {2000, 100}, UiTextAlign::UpperLeft, true);
    const TextLayout narrow = LayoutText(*font, text, 20, {150, 100}, UiTextAlign::UpperLeft, true);
    const TextLayout noWrap =
        LayoutText(*font, text, 20, {150, 100}, UiTextAlign::UpperLeft, false);
    EXPECT_EQ(wide.lineCount, 1);
    EXPECT_GT(narrow.lineCount, 2);
    EXPECT_LE(narrow.width, 150);
    EXPECT_EQ(noWrap.lineCount, 1);
    EXPECT_GT(noWrap.width, 150);
    EXPECT_EQ(narrow.quads.size(), wide.quads.size());  // the same characters, on more lines
    EXPECT_GT(narrow.height, wide.height * 2);

    const TextLayout lines =
        LayoutText(*font, "a\nb\r\n\nc", 20, {500, 100}, UiTextAlign::UpperLeft, true);
    EXPECT_EQ(lines.lineCount, 4);
    ASSERT_EQ(lines.quads.size(), 3u);
    EXPECT_LT(lines.quads[0].max.y, lines.quads[1].min.y);

    const TextLayout huge =
        LayoutText(*font, "Supercalifragilistic", 20, {50, 100}, UiTextAlign::UpperLeft, true);
    EXPECT_EQ(huge.lineCount, 1);  // a long word overflows rather than being cut
}

TEST_F(TextLayoutTest, SizeScalesAndOddInputIsSafe) {
    const TextLayout small =
        LayoutText(*font, "300", 16, {500, 100}, UiTextAlign::UpperLeft, false);
    const TextLayout big = LayoutText(*font, "300", 64, {500, 100}, UiTextAlign::UpperLeft, false);
    EXPECT_NEAR(big.width, small.width * 4, 1);

    EXPECT_TRUE(LayoutText(*font, "", 20, {100, 100}, UiTextAlign::UpperLeft, true).quads.empty());
    EXPECT_TRUE(
        LayoutText(*font, "abc", 0, {100, 100}, UiTextAlign::UpperLeft, true).quads.empty());
    const TextLayout broken =
        LayoutText(*font, "ok\xff\xc3", 20, {100, 100}, UiTextAlign::UpperLeft, true);
    EXPECT_EQ(broken.quads.size(), 4u);  // o, k and two replacement characters
    EXPECT_EQ(DecodeUtf8("\xc3\xa9\xe2\x82\xac"), U"\u00e9\u20ac");
    EXPECT_EQ(DecodeUtf8("\xc0\xaf"), U"\uFFFD\uFFFD");  // overlong form

    std::string error;
    EXPECT_EQ(Font::Load("/nonexistent/font.ttf", error), nullptr);
    EXPECT_NE(error, "");
    EXPECT_EQ(Font::Load(std::string(DOVO_FIXTURES) + "/../CMakeLists.txt", error), nullptr);
}

}  // namespace
}  // namespace dovo
