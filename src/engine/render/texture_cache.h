#pragma once
// GL textures: for materials the builtin ones (graphics/builtin_texture.h) and PNG files under
// the asset folder's textures/, by name; for the UI the pixels of its sprites (downloaded
// pictures included), by id. Each is uploaded once and kept; pixel textures nobody drew for a
// while are freed.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/graphics/texture_pixels.h"
#include "engine/render/gl.h"

namespace dovo {

class TextureCache {
public:
    /// `assetRoot` holds textures/NAME.png for names that are not builtin.
    explicit TextureCache(std::string assetRoot);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    /// The texture called `name`; plain white for "" and for unknown names (logged once).
    GLuint Named(const std::string& name);
    /// The texture of pixels known by `id` (RGBA8, width * height * 4 bytes, top row first),
    /// uploaded again when `version` or the size changes; clamped at its edges. Id 0 or no
    /// pixels give plain white.
    GLuint FromPixels(std::uint64_t id, std::uint64_t version, int width, int height,
                      const std::uint8_t* rgba);
    GLuint white() const { return white_; }
    /// Whether the named texture `texture` has texels under half opacity, which an opaque
    /// surface cuts out of its shape (the others draw without the cost of testing alpha).
    bool CutsOut(GLuint texture) const { return cutOut_.contains(texture); }
    /// Frees pixel textures that no frame has drawn for a few seconds.
    void EndFrame();
    /// Whether minified textures blend their two nearest mipmap levels (trilinear) or take the
    /// nearer alone; applies to every texture, those uploaded later included.
    void SetBlendMipmaps(bool blend);

private:
    struct PixelEntry {
        GLuint texture = 0;
        std::uint64_t version = 0;
        int width = 0, height = 0;
        std::uint64_t lastFrame = 0;
    };
    GLuint Upload(int width, int height, const std::uint8_t* rgba, bool repeat, GLuint reuse = 0);
    GLint MinFilter() const;

    std::string assetRoot_;
    GLuint white_ = 0;
    std::map<std::string, GLuint, std::less<>> named_;
    std::set<std::string, std::less<>> missing_;
    std::set<GLuint> cutOut_;
    std::map<std::uint64_t, PixelEntry> pixels_;
    std::uint64_t frame_ = 0;
    bool blendMipmaps_ = true;
};

}  // namespace dovo
