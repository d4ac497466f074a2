// The picture reader: any bytes as the body of an image download, decoded under the network
// settings' caps. A decode either gives pixels of a size within the caps or returns its error;
// nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/graphics/image_decode.h"
#include "engine/net/net_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const dovo::ImageLimits limits{dovo::Texture::kMaxSize,
                                   dovo::net::NetSettings{}.maxImagePixels};
    std::string error;
    const dovo::TexturePixels pixels = dovo::DecodeImage(
        std::string_view(reinterpret_cast<const char*>(data), size), limits, error);
    if (!pixels.empty()) {
        if (!error.empty()) std::abort();
        const std::int64_t count = static_cast<std::int64_t>(pixels.width) * pixels.height;
        if (count > limits.maxPixels || pixels.width > limits.maxSide ||
            pixels.height > limits.maxSide ||
            pixels.rgba.size() != static_cast<std::size_t>(count) * 4)
            std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
