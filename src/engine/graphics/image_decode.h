#pragma once
// Pictures from bytes: the one decoder of the engine, for the game's own textures and for
// downloaded pictures alike. PNG and JPEG only; the size is read from the header and checked
// against the caller's caps before any pixel is decoded, and a file that is no such picture, is
// truncated or is corrupt is an error, never a crash.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/graphics/texture.h"
#include "engine/graphics/texture_pixels.h"

namespace dovo {

struct ImageLimits {
    int maxSide = Texture::kMaxSize;                 ///< largest width or height, in pixels
    std::int64_t maxPixels = std::int64_t{1} << 24;  ///< largest width * height
    /// What the error calls the limit: "picture of W x H pixels is over " + limitName (the
    /// text must outlive the decoding).
    std::string_view limitName = "the limit";
};

/// The RGBA8 pixels (top row first) of the PNG or JPEG file in `bytes`; empty with `error` set
/// when the data is no such picture, does not decode, or its header claims a size beyond
/// `limits`.
TexturePixels DecodeImage(std::string_view bytes, const ImageLimits& limits, std::string& error);

/// DecodeImage of the regular file at `path` (ReadRegularFile); a file over 64 MiB is refused
/// unread, and `error` then names the path.
TexturePixels LoadImageFile(const std::string& path, const ImageLimits& limits, std::string& error);

}  // namespace dovo
