/*
 * Measures and cuts UTF-8 text in 16-bit units. Both public functions walk the text from the front
 * through Decode, which tells them how far to advance and how much to count, so a length and a
 * prefix agree on the same text.
 */
#include "engine/ui/utf16_units.h"

#include <cstdint>

namespace dovo {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

// One decoded character: how many bytes it takes and how many 16-bit units it counts.
struct Step {
    // The defaults describe a malformed byte: step over one byte, count one unit. Returning {}
    // from Decode therefore still moves the caller's loop on.
    int bytes = 1;
    int units = 1;
    bool valid = false;
};

Step Decode(std::string_view s, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(s[i]); };
    const std::uint8_t lead = byte(at);
    if (lead < 0x80) return {1, 1, true};
    int length = 0;
    std::uint32_t code = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        code = lead & 0x07;
    } else {
        return {};
    }
    // Checked before the continuation bytes are read, so a sequence cut off by the end of the text
    // is never read past it.
    if (at + static_cast<std::size_t>(length) > s.size()) return {};
    for (int i = 1; i < length; ++i) {
        const std::uint8_t next = byte(at + static_cast<std::size_t>(i));
        if ((next & 0xC0) != 0x80) return {};
        code = (code << 6) | (next & 0x3F);
    }
    // Smallest code allowed for each length, indexed by length. The bytes C0 80 decode to 0, below
    // 0x80, so that overlong form is refused.
    static constexpr std::uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < kMin[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {length, code >= 0x10000 ? 2 : 1, true};
}

}  // namespace

int Utf16Length(std::string_view utf8) {
    int units = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const Step step = Decode(utf8, at);
        units += step.units;
        at += static_cast<std::size_t>(step.bytes);
    }
    return units;
}

std::string Utf16Prefix(std::string_view utf8, int units) {
    std::string out;
    int taken = 0;
    for (std::size_t at = 0; at < utf8.size();) {
        const Step step = Decode(utf8, at);
        if (taken + step.units > units) break;
        taken += step.units;
        if (step.valid)
            out += utf8.substr(at, static_cast<std::size_t>(step.bytes));
        else
            out += kReplacement;
        at += static_cast<std::size_t>(step.bytes);
    }
    return out;
}

}  // namespace dovo
