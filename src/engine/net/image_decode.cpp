#include "engine/net/image_decode.h"

#include <algorithm>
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
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wshadow=local"
#endif
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace dovo::net {

namespace {

// The packaged decoder writes past its Huffman tables when a JPEG table lists more than 256
// codes, so such a file is refused before it sees it. Segments are skipped by their length and
// the coded data between them byte by byte, so every table the decoder would read is checked,
// read the way it reads them (table after table while its length lasts, even past the segment).
bool JpegTablesFit(const stbi_uc* data, std::size_t size) {
    // The start marker may follow any number of fill bytes, as every marker may.
    std::size_t pos = 0;
    while (pos < size && data[pos] == 0xFF) ++pos;
    if (pos == 0 || pos == size || data[pos] != 0xD8) return true;  // not a JPEG
    ++pos;
    while (pos + 1 < size) {
        const stbi_uc marker = data[pos + 1];
        if (data[pos] != 0xFF || marker == 0xFF) {
            ++pos;  // coded data or fill bytes
            continue;
        }
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD9)) {
            pos += 2;  // stuffed byte or a marker without length
            continue;
        }
        if (pos + 3 >= size) return true;
        const long length = (static_cast<long>(data[pos + 2]) << 8) | data[pos + 3];
        if (marker == 0xC4) {
            // Past the end of the data the decoder reads zeros and goes on.
            const auto byte = [&](std::size_t i) -> long { return i < size ? data[i] : 0; };
            std::size_t at = pos + 4;
            for (long left = length - 2; left > 0;) {
                long codes = 0;
                for (std::size_t i = 1; i <= 16; ++i) codes += byte(at + i);
                if (codes > 256) return false;
                at += 17 + static_cast<std::size_t>(codes);
                left -= 17 + codes;
            }
        }
        pos += 2 + static_cast<std::size_t>(length);
    }
    return true;
}

// The packaged decoder copies an empty first PNG data chunk into a buffer it has not made yet
// (a null one); such a file is refused rather than decoded.
bool PngFirstDataChunkFilled(const stbi_uc* data, std::size_t size) {
    static constexpr stbi_uc kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size < 8 || !std::equal(kSignature, kSignature + 8, data)) return true;  // not a PNG
    for (std::size_t pos = 8; pos + 8 <= size;) {
        const std::size_t length = (static_cast<std::size_t>(data[pos]) << 24) |
                                   (static_cast<std::size_t>(data[pos + 1]) << 16) |
                                   (static_cast<std::size_t>(data[pos + 2]) << 8) | data[pos + 3];
        const std::string_view type(reinterpret_cast<const char*>(data + pos + 4), 4);
        if (type == "IDAT") return length > 0;
        if (type == "IEND") return true;
        pos += 12 + length;
    }
    return true;
}

}  // namespace

TextureRef DecodeImage(std::string_view bytes, std::int64_t maxPixels, const std::string& name,
                       std::string& error) {
    if (bytes.empty() || bytes.size() > static_cast<std::size_t>(INT32_MAX)) {
        error = "empty or oversized image data";
        return nullptr;
    }
    const auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
    const int length = static_cast<int>(bytes.size());
    if (!JpegTablesFit(data, bytes.size())) {
        error = "not a PNG or JPEG picture of a size we decode (corrupt JPEG Huffman table)";
        return nullptr;
    }
    if (!PngFirstDataChunkFilled(data, bytes.size())) {
        error = "not a PNG or JPEG picture of a size we decode (empty first PNG data chunk)";
        return nullptr;
    }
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
