#pragma once
// Decoding a downloaded picture: PNG or JPEG only, its size read from the header and checked
// before any pixel is decoded.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/ui/sprite.h"

namespace dovo::net {

/// The texture of a PNG or JPEG file in `bytes`, named `name`; null with `error` set when the
/// data is no such picture, is truncated, or its header claims more than `maxPixels` pixels
/// (or a side beyond Texture::kMaxSize).
TextureRef DecodeImage(std::string_view bytes, std::int64_t maxPixels, const std::string& name,
                       std::string& error);

}  // namespace dovo::net
