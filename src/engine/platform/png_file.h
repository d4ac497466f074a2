#pragma once
// Pictures written to disk (screenshots).
#include <cstdint>
#include <string>

namespace dovo {

/// Writes `width` x `height` RGBA8 pixels (rows from the top) to `path` as PNG. Returns an
/// empty string, or what went wrong.
std::string WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba);

}  // namespace dovo
