/*
 * Checks a picture and passes it to stb_image_write, whose implementation is compiled in here as
 * static functions, so its symbols stay local.
 */
#include "engine/platform/png_file.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-function"
#endif
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dovo {

std::string WritePng(const std::string& path, int width, int height, const std::uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) return "no picture to write";
    // Rows must be packed without padding: 800 pixels take 800 * 4 = 3200 bytes.
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba, width * 4))
        return "cannot write \"" + path + "\"";
    return {};
}

}  // namespace dovo
