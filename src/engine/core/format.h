#pragma once
// Numbers as the game prints them in queries, messages and scripted play.
#include <string>

namespace dovo {

/// Up to four decimals, no trailing zeros, no "-0": 0.5 -> "0.5", 2 -> "2", 1/3 -> "0.3333".
std::string FormatNumber(double value);

}  // namespace dovo
