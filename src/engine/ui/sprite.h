#pragma once
// Sprites: a rectangle of a texture (engine/graphics/texture.h) with a pivot. Shared,
// immutable, and alive as long as someone holds them.
//
// Pixel rows are stored top row first, as images decode. A sprite's rectangle is in pixels
// with its origin at the texture's bottom-left corner (x right, y up), as UI code expects;
// uvMin/uvMax translate it to the stored row order for the renderer.
//
// In scene data a sprite field is null, a builtin ("builtin:white", "builtin:circle", ...,
// engine/ui/builtin_sprites.h) or a solid colour ("#RRGGBB" / "#RRGGBBAA"), so scenes need no
// image files; downloaded pictures become sprites in code (Sprite::Create).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/graphics/texture.h"

namespace dovo {

/// Pixels at each edge of a sprite that a Sliced image keeps unstretched (its corners).
struct SpriteBorder {
    float left = 0, bottom = 0, right = 0, top = 0;
    bool any() const { return left > 0 || bottom > 0 || right > 0 || top > 0; }
    friend bool operator==(const SpriteBorder&, const SpriteBorder&) = default;
};

/// A rectangle in pixels: x, y of the bottom-left corner, then width and height.
struct PixelRect {
    float x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Sprite {
    struct Private {
        explicit Private() = default;
    };

public:
    /// A sprite showing `rect` of `texture` (pixels, bottom-left origin), with `pivot` in
    /// fractions of the rectangle (0.5, 0.5 = centre) and `border` pixels at its edges for
    /// sliced drawing (each clamped to 0 .. the rectangle's size), `pixelsPerUnit` of them to a
    /// canvas unit (a sprite painted at four times the detail keeps its corners' size; not a
    /// positive finite number: 1). Returns null and logs when the texture is null or the
    /// rectangle is empty or reaches outside the texture.
    static std::shared_ptr<const Sprite> Create(TextureRef texture, const PixelRect& rect,
                                                Vec2 pivot, std::string name = {},
                                                SpriteBorder border = {}, float pixelsPerUnit = 1);
    /// The whole texture, pivot at the centre (the usual sprite of a downloaded picture).
    static std::shared_ptr<const Sprite> FromTexture(TextureRef texture);

    const TextureRef& texture() const { return texture_; }
    const PixelRect& rect() const { return rect_; }
    Vec2 pivot() const { return pivot_; }
    const SpriteBorder& border() const { return border_; }
    /// Border pixels to one canvas unit of a Sliced image (before its own multiplier).
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    /// The sprite's name (the texture's when none was given); builtins are "builtin:NAME".
    const std::string& name() const { return name_; }
    /// Texture coordinates of the rectangle's top-left (min) and bottom-right (max) corners in
    /// stored row order (v = 0 at the first stored row), ready for an upload of pixels() as is.
    Vec2 uvMin() const;
    Vec2 uvMax() const;

    explicit Sprite(Private) {}

private:
    TextureRef texture_;
    PixelRect rect_;
    Vec2 pivot_{0.5f, 0.5f};
    SpriteBorder border_;
    float pixelsPerUnit_ = 1;
    std::string name_;
};
using SpriteRef = std::shared_ptr<const Sprite>;

/// A 4x4 sprite of one colour (what "#RRGGBB" in a sprite field gives).
SpriteRef SolidColorSprite(const Color& color);

/// Scene-data codec of sprite fields: null, "builtin:NAME" or "#RRGGBB[AA]". Queries read the
/// sprite's name ("" for none).
template <class T, class Enable>
struct Codec;
template <>
struct Codec<SpriteRef, void> {
    static void Load(SpriteRef& out, const Json& j, LoadContext& ctx);
    static FieldValue Get(const SpriteRef& v);
    static std::string Name() { return "sprite"; }
};
/// Textures are run-time state (downloaded pictures); queries read "WIDTHxHEIGHT" or none.
template <>
struct Codec<TextureRef, void> {
    static void Load(TextureRef& out, const Json& j, LoadContext& ctx);
    static std::string Name() { return "texture"; }
    static FieldValue Get(const TextureRef& v);
};

}  // namespace dovo
