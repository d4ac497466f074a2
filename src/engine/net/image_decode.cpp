#include "engine/net/image_decode.h"

#include <vector>

// A private copy of the decoder, limited to the two formats a download may be. The window's
// texture cache has its own (PNG only); each is static to its file.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wshadow=local"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dovo::net {

TextureRef DecodeImage(std::string_view bytes, std::int64_t maxPixels, const std::string& name,
                       std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "empty or oversized image data";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        // The decoder also refuses a header whose picture would need over a gigabyte.
        error = std::string("not a PNG or JPEG picture of a size we decode (") +
                stbi_failure_reason() + ")";
        return nullptr;
    }
    if (w <= 0 || h <= 0 || w > Texture::kMaxSize || h > Texture::kMaxSize ||
        static_cast<std::int64_t>(w) * h > maxPixels) {
        error = "picture of " + std::to_string(w) + " x " + std::to_string(h) +
                " pixels is over the limit";
        return nullptr;
    }
    stbi_uc* pixels = stbi_load_from_memory(data, length, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("picture does not decode (") + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<std::uint8_t> rgba(pixels, pixels + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(pixels);
    auto texture = Texture::FromPixels(name, w, h, std::move(rgba));
    if (!texture) error = "picture refused by the texture";
    return texture;
}

}  // namespace dovo::net
