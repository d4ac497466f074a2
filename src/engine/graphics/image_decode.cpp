#include "engine/graphics/image_decode.h"

#include <png.h>
#include <turbojpeg.h>

#include <memory>

#include "engine/core/file_read.h"

// libpng and libjpeg-turbo, both long fuzzed upstream. stb_image was the decoder before: its
// JPEG path runs into signed overflows and over-long shifts on hostile files and writes past its
// Huffman tables, and its PNG path copies an empty first data chunk through a null pointer and
// allocates whatever size a chunk's header claims, gigabytes for a file of a hundred bytes.
// libpng inflates row by row into the one buffer of the header's size.

namespace dovo {

namespace {

constexpr std::uintmax_t kMaxFileBytes = std::uintmax_t{64} << 20;
constexpr std::string_view kNotAPicture = "not a PNG or JPEG picture of a size we decode";

bool WithinLimits(std::int64_t w, std::int64_t h, const ImageLimits& limits, std::string& error) {
    if (w > 0 && h > 0 && w <= limits.maxSide && h <= limits.maxSide && w * h <= limits.maxPixels)
        return true;
    error = "picture of " + std::to_string(w) + " x " + std::to_string(h) + " pixels is over " +
            std::string(limits.limitName);
    return false;
}

bool IsPng(std::string_view bytes) {
    static constexpr std::string_view kSignature("\x89PNG\r\n\x1A\n", 8);
    return bytes.substr(0, kSignature.size()) == kSignature;
}

bool IsJpeg(std::string_view bytes) {
    return bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
           static_cast<unsigned char>(bytes[1]) == 0xD8;
}

TexturePixels DecodePng(std::string_view bytes, const ImageLimits& limits, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string(kNotAPicture) + " (" + image.message + ")";
        return {};  // a failed read has freed what it held
    }
    // 16-bit samples without a colour space chunk are taken as sRGB, as 8-bit ones are.
    image.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
    if (!WithinLimits(image.width, image.height, limits, error)) {
        png_image_free(&image);
        return {};
    }
    image.format = PNG_FORMAT_RGBA;
    TexturePixels out;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        error = std::string("picture does not decode (") + image.message + ")";
        return {};
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

TexturePixels DecodeJpeg(std::string_view bytes, const ImageLimits& limits, std::string& error) {
    const std::unique_ptr<void, int (*)(tjhandle)> handle(tjInitDecompress(), tjDestroy);
    if (!handle) {
        error = std::string("picture does not decode (") + tjGetErrorStr2(nullptr) + ")";
        return {};
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto size = static_cast<unsigned long>(bytes.size());
    int w = 0, h = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle.get(), data, size, &w, &h, &subsampling, &colourspace) != 0) {
        error = std::string(kNotAPicture) + " (" + tjGetErrorStr2(handle.get()) + ")";
        return {};
    }
    if (!WithinLimits(w, h, limits, error)) return {};
    // The decoder gives print colours as they are; they become RGB below.
    const bool cmyk = colourspace == TJCS_CMYK || colourspace == TJCS_YCCK;
    TexturePixels out;
    out.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    // A warning is a damaged file (a truncated one among them): refused, as PNG's damage is.
    // Progressive files may not spin the decoder through endless scans.
    if (tjDecompress2(handle.get(), data, size, out.rgba.data(), w, w * 4, h,
                      cmyk ? TJPF_CMYK : TJPF_RGBA,
                      TJFLAG_STOPONWARNING | TJFLAG_LIMITSCANS) != 0) {
        error = std::string("picture does not decode (") + tjGetErrorStr2(handle.get()) + ")";
        return {};
    }
    if (cmyk) {
        // Print programs store CMYK inverted (255 = no ink), so each channel times black is
        // the screen colour, as browsers show such files.
        for (std::size_t i = 0; i < out.rgba.size(); i += 4) {
            std::uint8_t* p = &out.rgba[i];
            const unsigned k = p[3];
            for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * k + 127) / 255);
            p[3] = 255;
        }
    }
    out.width = w;
    out.height = h;
    return out;
}

}  // namespace

TexturePixels DecodeImage(std::string_view bytes, const ImageLimits& limits, std::string& error) {
    if (bytes.empty() || bytes.size() > kMaxFileBytes) {
        error = "empty or oversized image data";
        return {};
    }
    if (IsPng(bytes)) return DecodePng(bytes, limits, error);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, limits, error);
    error = std::string(kNotAPicture) + " (neither PNG nor JPEG)";
    return {};
}

TexturePixels LoadImageFile(const std::string& path, const ImageLimits& limits,
                            std::string& error) {
    std::string bytes;
    if (!ReadRegularFile(path, kMaxFileBytes, bytes, error)) return {};
    return DecodeImage(bytes, limits, error);
}

}  // namespace dovo
