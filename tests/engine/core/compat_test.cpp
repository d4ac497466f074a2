#include "engine/core/compat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace dovo {
namespace {

// The browser's standard library has no float from_chars, so the compat reader stands in
// there; here it is held against the real one, which this standard library has.
TEST(Compat, TheFloatReaderReadsAsFromCharsDoes) {
    const std::string cases[] = {
        "0",     "1",          "-1",    "1.5",    "-0.25",        ".5",
        "5.",    "1e3",        "1E-3",  "2.5e+2", "  1",          "+1",
        "",      "-",          "abc",   "1.5x",   "1.5 ",         "0x1A",
        "0X1p3", "1e",         "1e+",   "inf",    "-inf",         "infinity",
        "nan",   "1e39",       "-1e39", "1e-50",  "3.4028235e38", "1.17549435e-38",
        "1e-40", "00012.5000", "--1",   "1..2",   "1e3.5"};
    for (const std::string& text : cases) {
        SCOPED_TRACE("\"" + text + "\"");
        const char* first = text.data();
        const char* last = first + text.size();
        float expected = 42, actual = 42;
        const auto want = std::from_chars(first, last, expected);
        const auto got = FloatFromCharsPortable(first, last, actual);
        EXPECT_EQ(got.ec, want.ec);
        EXPECT_EQ(got.ptr - first, want.ptr - first);
        if (std::isnan(expected))
            EXPECT_TRUE(std::isnan(actual));
        else
            EXPECT_EQ(actual, expected);
    }
}

}  // namespace
}  // namespace dovo
