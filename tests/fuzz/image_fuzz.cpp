// The downloaded-picture reader: any bytes as the body of an image download, decoded under the
// network settings' pixel cap. A decode either gives a texture of a size within the caps or
// returns its error; nothing else.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/net/image_decode.h"
#include "engine/net/net_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool once = [] {
        dovo::Log::Get().SetEcho(false);
        return true;
    }();
    static_cast<void>(once);
    const std::int64_t maxPixels = dovo::net::NetSettings{}.maxImagePixels;
    std::string error;
    const dovo::TextureRef texture = dovo::net::DecodeImage(
        std::string_view(reinterpret_cast<const char*>(data), size), maxPixels, "fuzz.img", error);
    if (texture) {
        if (!error.empty()) std::abort();
        const std::int64_t pixels = static_cast<std::int64_t>(texture->width()) * texture->height();
        if (pixels < 1 || pixels > maxPixels) std::abort();
    } else if (error.empty()) {
        std::abort();  // a refusal always says why
    }
    return 0;
}
