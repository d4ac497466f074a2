#pragma once
// Textures: RGBA8 pixels in memory, shared and alive as long as someone holds them (sprites,
// materials). Pixel rows are stored top row first, as images decode. The renderer uploads each
// texture once by its id and again when its version changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace dovo {

class Texture {
    struct Private {
        explicit Private() = default;
    };

public:
    /// Largest width or height accepted, in pixels.
    static constexpr int kMaxSize = 8192;

    /// A texture of `width` x `height` pixels from RGBA8 data (4 bytes a pixel, top row first).
    /// Returns null and logs "ui: [name] reason" when a size is out of 1..kMaxSize or the data
    /// is not exactly width * height * 4 bytes.
    static std::shared_ptr<Texture> FromPixels(std::string name, int width, int height,
                                               std::vector<std::uint8_t> rgba);

    const std::string& name() const { return name_; }
    int width() const { return width_; }
    int height() const { return height_; }
    /// RGBA8, top row first; width * height * 4 bytes.
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }
    /// RGBA of the pixel in column x of stored row `row` (0 = top); (0,0,0,0) outside.
    std::uint32_t PixelAt(int x, int row) const;

    /// Unique for the life of the process: lets the renderer upload each texture once.
    std::uint64_t id() const { return id_; }
    /// Bumped whenever the pixels change; the renderer uploads again when it differs.
    std::uint64_t version() const { return version_; }
    /// Replaces the pixels (same rules as FromPixels); false (and logged) when refused.
    bool SetPixels(int width, int height, std::vector<std::uint8_t> rgba);

    explicit Texture(Private) {}

private:
    std::string name_;
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_ = 0;
    std::uint64_t version_ = 1;
};
using TextureRef = std::shared_ptr<const Texture>;

}  // namespace dovo
