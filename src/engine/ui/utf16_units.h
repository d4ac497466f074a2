#pragma once
// Text lengths in 16-bit units. Texts are UTF-8 in the engine, while game data counts lengths
// and prefixes the way 16-bit strings do: one unit per character of the basic plane, two (a
// surrogate pair) for any other character. Bytes that are not valid UTF-8 count one unit each
// and read as U+FFFD.
#include <string>
#include <string_view>

namespace dovo {

/// Number of 16-bit units of the UTF-8 text.
int Utf16Length(std::string_view utf8);

/// The first `units` 16-bit units of the UTF-8 text, as UTF-8. A cut through a surrogate pair
/// leaves that character out (only whole characters are shown); `units` <= 0 gives "".
std::string Utf16Prefix(std::string_view utf8, int units);

}  // namespace dovo
