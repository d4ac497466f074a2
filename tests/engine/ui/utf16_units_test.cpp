#include "engine/ui/utf16_units.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf16Units, LengthsCountSurrogatePairsTwiceAndBadBytesOnce) {
    const struct {
        const char* text;
        int units;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"caf\xC3\xA9", 4},       // é: 2 bytes, 1 unit
        {"\xE2\x82\xAC", 1},      // €: 3 bytes
        {"\xF0\x9F\x9A\x9B", 2},  // 🚛: 4 bytes, a pair
        {"a\xFF\x62", 3},         // a stray byte between "a" and "b"
        {"\xC0\xAF", 2},          // an overlong '/'
        {"\xED\xA0\x80", 3},      // an encoded surrogate
        {"\xF0\x9F\x9A", 3},      // a cut-off character
    };
    for (const auto& c : cases) EXPECT_EQ(dovo::Utf16Length(c.text), c.units) << c.text;
}

TEST(Utf16Units, PrefixesShowWholeCharactersOnly) {
    const std::string lorry = "\xF0\x9F\x9A\x9B";
    const std::string text = "a" + lorry + "b";  // units: a, high, low, b
    const struct {
        int units;
        std::string shown;
    } cases[] = {
        {-1, ""}, {0, ""}, {1, "a"}, {2, "a"}, {3, "a" + lorry}, {4, text}, {99, text},
    };
    for (const auto& c : cases) EXPECT_EQ(dovo::Utf16Prefix(text, c.units), c.shown) << c.units;
    EXPECT_EQ(dovo::Utf16Prefix("x\xFFy", 2), "x\xEF\xBF\xBD") << "a bad byte reads as U+FFFD";
}

}  // namespace
