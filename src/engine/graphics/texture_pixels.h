#pragma once
// Pixels of a texture as the CPU sees them: 8-bit RGBA, rows from the top.
#include <cstdint>
#include <vector>

namespace dovo {

struct TexturePixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;  // width * height * 4 bytes

    bool empty() const { return width <= 0 || height <= 0; }
};

}  // namespace dovo
