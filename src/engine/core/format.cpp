/*
 * Formats a number at fixed precision, then trims the text from the right.
 */
#include "engine/core/format.h"

#include <cmath>
#include <cstdio>

namespace dovo {

std::string FormatNumber(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    // -0.00001 prints as "-0.0000" and trims to "-0".
    if (text == "-0") text = "0";
    return text;
}

}  // namespace dovo
