/*
 * Parses a window size strictly: a stray character, a missing number or a side out of range fails
 * the whole text.
 */
#include "engine/platform/window_options.h"

#include <charconv>

namespace dovo {
namespace {

bool ParseSide(const std::string& text, int& out) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Requiring `ptr == end` rejects trailing text: "1280x720x2" leaves "720x2" for the height and
    // fails.
    return ec == std::errc() && ptr == end && out >= kMinWindowSide && out <= kMaxWindowSide;
}

}  // namespace

bool ParseWindowSize(const std::string& text, int& width, int& height) {
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    // On failure `width` may already have been overwritten.
    return ParseSide(text.substr(0, x), width) && ParseSide(text.substr(x + 1), height);
}

}  // namespace dovo
