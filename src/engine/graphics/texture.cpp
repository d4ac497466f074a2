/*
 * Builds textures from raw RGBA bytes and lets their pixels be replaced or read one at a time.
 * Creation and replacement both pass through one size check before anything is stored, so a
 * refused call leaves no half-made texture and leaves an existing one as it was. After that, the
 * id tells the renderer which texture it has and the version tells it whether its upload is stale.
 */
#include "engine/graphics/texture.h"

#include <atomic>

#include "engine/core/log.h"

namespace dovo {
namespace {

// Texture ids for the renderer's upload cache; textures may be decoded off the main thread.
std::atomic<std::uint64_t> g_nextTextureId{1};

std::string CheckPixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (width < 1 || height < 1 || width > Texture::kMaxSize || height > Texture::kMaxSize)
        return "size " + std::to_string(width) + "x" + std::to_string(height) + " is outside 1.." +
               std::to_string(Texture::kMaxSize);
    // A 2x3 image needs 2 * 3 * 4 = 24 bytes; one byte more or fewer is refused, which is what
    // lets PixelAt index without checking the vector's size.
    const std::size_t expected =
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    if (rgba.size() != expected)
        return "expected " + std::to_string(expected) + " bytes of RGBA, got " +
               std::to_string(rgba.size());
    return {};
}

}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(std::string name, int width, int height,
                                             std::vector<std::uint8_t> rgba) {
    if (std::string error = CheckPixels(width, height, rgba); !error.empty()) {
        LogError("ui: [" + LogValue(name) + "] texture refused: " + error);
        return nullptr;
    }
    auto texture = std::make_shared<Texture>(Private{});
    texture->name_ = std::move(name);
    texture->width_ = width;
    texture->height_ = height;
    texture->pixels_ = std::move(rgba);
    // Taken only after the check, so a refused texture uses up no id. Counting starts at 1, which
    // leaves 0 free for UiTexture's plain white.
    texture->id_ = g_nextTextureId.fetch_add(1);
    return texture;
}

bool Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (std::string error = CheckPixels(width, height, rgba); !error.empty()) {
        LogError("ui: [" + LogValue(name_) + "] new pixels refused: " + error);
        return false;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // The id stays the same, so the version is the only sign that an uploaded copy is out of date.
    ++version_;
    return true;
}

std::uint32_t Texture::PixelAt(int x, int row) const {
    if (x < 0 || row < 0 || x >= width_ || row >= height_) return 0;
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(width_) +
                           static_cast<std::size_t>(x)) *
                          4;
    // Red lands in the top byte and alpha in the lowest: bytes 255, 128, 0, 255 give 0xFF8000FF.
    return static_cast<std::uint32_t>(pixels_[i]) << 24 |
           static_cast<std::uint32_t>(pixels_[i + 1]) << 16 |
           static_cast<std::uint32_t>(pixels_[i + 2]) << 8 |
           static_cast<std::uint32_t>(pixels_[i + 3]);
}

}  // namespace dovo
