#include "engine/render/texture_cache.h"

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/graphics/builtin_texture.h"
#include "engine/graphics/image_decode.h"

namespace dovo {
namespace {

constexpr std::uint64_t kEvictAfterFrames = 300;
// The game's own textures: far below what a GL context may refuse.
constexpr ImageLimits kFileLimits{4096, std::int64_t{4096} * 4096};

bool ValidName(std::string_view name) {
    // Names come from scene data: keep them inside the textures folder.
    return !name.empty() && name.find("..") == std::string_view::npos &&
           name.find('/') == std::string_view::npos && name.find('\\') == std::string_view::npos;
}

// The next mipmap level of an RGBA8 level of width x height texels, into `out`: each texel the
// mean of the (up to) 2x2 texels it covers; width and height become the new level's.
void HalveLevel(const std::vector<std::uint8_t>& level, int& width, int& height,
                std::vector<std::uint8_t>& out) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    out.resize(static_cast<std::size_t>(w) * h * 4);
    auto at = [&](int x, int y, int c) {
        return static_cast<unsigned>(
            level[(static_cast<std::size_t>(std::min(y, height - 1)) * width +
                   std::min(x, width - 1)) *
                      4 +
                  c]);
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            for (int c = 0; c < 4; ++c) {
                const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                     at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                out[(static_cast<std::size_t>(y) * w + x) * 4 + c] =
                    static_cast<std::uint8_t>((sum + 2) / 4);
            }
    width = w;
    height = h;
}

}  // namespace

TextureCache::TextureCache(std::string assetRoot) : assetRoot_(std::move(assetRoot)) {
    const TexturePixels white = MakeBuiltinTexture("white");
    white_ = Upload(white.width, white.height, white.rgba.data(), true);
}

TextureCache::~TextureCache() {
    glDeleteTextures(1, &white_);
    for (auto& [name, texture] : named_) glDeleteTextures(1, &texture);  // cutOut_ among them
    for (auto& [key, entry] : pixels_) glDeleteTextures(1, &entry.texture);
}

GLuint TextureCache::Upload(int width, int height, const std::uint8_t* rgba, bool repeat,
                            GLuint reuse) {
    GLuint texture = reuse;
    if (!texture) glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    // Pictures are stored top row first; GL wants the bottom row first, so texture v runs up.
    const std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> level(row * static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y)
        std::copy_n(rgba + row * static_cast<std::size_t>(y), row,
                    level.begin() + static_cast<std::ptrdiff_t>(row * (height - 1 - y)));
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The smaller levels are made here rather than by glGenerateMipmap: software GL builds
    // the shaders of its blitter for that, which costs more at start-up than all the
    // textures' levels together.
    std::vector<std::uint8_t> next;
    for (GLint mip = 0;; ++mip) {
        glTexImage2D(GL_TEXTURE_2D, mip, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     level.data());
        if (width == 1 && height == 1) break;
        HalveLevel(level, width, height, next);
        level.swap(next);
    }
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    return texture;
}

GLint TextureCache::MinFilter() const {
    return blendMipmaps_ ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST;
}

void TextureCache::SetBlendMipmaps(bool blend) {
    if (blend == blendMipmaps_) return;
    blendMipmaps_ = blend;
    const auto apply = [this](GLuint texture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, MinFilter());
    };
    apply(white_);
    for (const auto& [name, texture] : named_) apply(texture);
    for (const auto& [id, entry] : pixels_) apply(entry.texture);
    glBindTexture(GL_TEXTURE_2D, 0);
}

GLuint TextureCache::Named(const std::string& name) {
    if (name.empty()) return white_;
    if (auto it = named_.find(name); it != named_.end()) return it->second;
    if (missing_.contains(name)) return white_;
    TexturePixels pixels = MakeBuiltinTexture(name);
    std::string error = "no builtin texture of that name and no file";
    if (pixels.empty() && ValidName(name)) {
        const std::string path = assetRoot_ + "/textures/" + name + ".png";
        if (std::filesystem::exists(path)) pixels = LoadImageFile(path, kFileLimits, error);
    }
    if (pixels.empty()) {
        LogWarning("RENDER: [" + name + "] texture not drawn: " + error);
        missing_.insert(name);
        return white_;
    }
    const GLuint texture = Upload(pixels.width, pixels.height, pixels.rgba.data(), true);
    for (std::size_t i = 3; i < pixels.rgba.size(); i += 4)
        if (pixels.rgba[i] < 128) {
            cutOut_.insert(texture);
            break;
        }
    return named_[name] = texture;
}

GLuint TextureCache::FromPixels(std::uint64_t id, std::uint64_t version, int width, int height,
                                const std::uint8_t* rgba) {
    if (id == 0 || width <= 0 || height <= 0 || !rgba) return white_;
    PixelEntry& entry = pixels_[id];
    if (!entry.texture || entry.version != version || entry.width != width ||
        entry.height != height) {
        // Sprites are cut from their texture: clamping keeps one edge from bleeding into the
        // other under filtering.
        entry.texture = Upload(width, height, rgba, false, entry.texture);
        entry.version = version;
        entry.width = width;
        entry.height = height;
    }
    entry.lastFrame = frame_;
    return entry.texture;
}

void TextureCache::EndFrame() {
    ++frame_;
    for (auto it = pixels_.begin(); it != pixels_.end();) {
        if (frame_ - it->second.lastFrame > kEvictAfterFrames) {
            glDeleteTextures(1, &it->second.texture);
            it = pixels_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace dovo
