#include "engine/ui/builtin_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace dovo {
namespace {

constexpr int kSide = 64;
constexpr int kSamples = 4;  // per axis and pixel: 16 samples give smooth edges

// Coverage of a shape given as "is this point inside" in pixel units (x right, y down from the
// top-left corner, as the rows are stored).
using Inside = std::function<bool(float x, float y)>;

TextureRef Paint(const std::string& name, int side, const Inside& inside) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(side * side * 4));
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col) {
            int hits = 0;
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                    hits += inside(
                        static_cast<float>(col) + (static_cast<float>(sx) + 0.5f) / kSamples,
                        static_cast<float>(row) + (static_cast<float>(sy) + 0.5f) / kSamples);
            rgba.insert(
                rgba.end(),
                {255, 255, 255, static_cast<std::uint8_t>(hits * 255 / (kSamples * kSamples))});
        }
    return Texture::FromPixels(name, side, side, std::move(rgba));
}

// Alpha from a function of the point rather than from coverage.
TextureRef PaintAlpha(const std::string& name, int side,
                      const std::function<float(float, float)>& alpha) {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(static_cast<std::size_t>(side * side * 4));
    for (int row = 0; row < side; ++row)
        for (int col = 0; col < side; ++col) {
            const float a = std::clamp(
                alpha(static_cast<float>(col) + 0.5f, static_cast<float>(row) + 0.5f), 0.0f, 1.0f);
            rgba.insert(rgba.end(),
                        {255, 255, 255, static_cast<std::uint8_t>(std::lround(a * 255))});
        }
    return Texture::FromPixels(name, side, side, std::move(rgba));
}

float DistanceFromCentre(float x, float y) {
    const float c = kSide / 2.0f;
    return std::hypot(x - c, y - c);
}

bool InRoundedRect(float x, float y, float radius) {
    // Distance to the inner rectangle shrunk by the radius.
    const float dx = std::max({radius - x, x - (kSide - radius), 0.0f});
    const float dy = std::max({radius - y, y - (kSide - radius), 0.0f});
    return dx * dx + dy * dy <= radius * radius;
}

bool InPolygon(const std::vector<Vec2>& poly, float x, float y) {
    bool inside = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Vec2 a = poly[i], b = poly[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

struct Builtins {
    std::vector<std::string> names;
    std::vector<SpriteRef> sprites;

    void Add(const std::string& name, TextureRef texture, float border = 0) {
        names.push_back(name);
        const PixelRect whole{0, 0, static_cast<float>(texture->width()),
                              static_cast<float>(texture->height())};
        sprites.push_back(Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, "builtin:" + name,
                                         {border, border, border, border}));
    }

    Builtins() {
        Add("white", Paint("builtin:white", 4, [](float, float) { return true; }));
        Add("circle", Paint("builtin:circle", kSide, [](float x, float y) {
                return DistanceFromCentre(x, y) <= kSide / 2.0f;
            }));
        Add("ring", Paint("builtin:ring", kSide, [](float x, float y) {
                const float d = DistanceFromCentre(x, y);
                return d <= kSide / 2.0f && d >= kSide / 2.0f - 8;
            }));
        // The border holds the corners, so a Sliced image keeps them round at any size.
        Add("rounded",
            Paint("builtin:rounded", kSide,
                  [](float x, float y) { return InRoundedRect(x, y, 16); }),
            16);
        // The same outline alone, to frame a picture that fills its inner edge (downloaded
        // pictures are square-cornered; the band covers their corners).
        Add("rounded-frame",
            Paint("builtin:rounded-frame", kSide,
                  [](float x, float y) {
                      // Inside the outer corners, outside the inner ones (same centres).
                      const float dx = std::max({16 - x, x - (kSide - 16), 0.0f});
                      const float dy = std::max({16 - y, y - (kSide - 16), 0.0f});
                      constexpr float kInner = 16 - 6;
                      return InRoundedRect(x, y, 16) && dx * dx + dy * dy > kInner * kInner;
                  }),
            16);
        const std::vector<Vec2> arrow{{32, 2}, {58, 60}, {32, 46}, {6, 60}};
        Add("arrow", Paint("builtin:arrow", kSide,
                           [arrow](float x, float y) { return InPolygon(arrow, x, y); }));
        Add("radial", PaintAlpha("builtin:radial", kSide, [](float x, float y) {
                return 1.0f - DistanceFromCentre(x, y) / (kSide / 2.0f);
            }));
    }
};

const Builtins& All() {
    static const Builtins builtins;  // immutable once made
    return builtins;
}

}  // namespace

SpriteRef BuiltinSprite(std::string_view name) {
    const Builtins& all = All();
    for (std::size_t i = 0; i < all.names.size(); ++i)
        if (all.names[i] == name) return all.sprites[i];
    return nullptr;
}

const std::vector<std::string>& BuiltinSpriteNames() { return All().names; }

}  // namespace dovo
