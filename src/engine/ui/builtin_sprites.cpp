#include "engine/ui/builtin_sprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace dovo {
namespace {

constexpr int kSide = 64;    // the shapes' own grid: a corner radius of 16 is 16 canvas units
constexpr int kSamples = 4;  // per axis and pixel: 16 samples give smooth edges
// Round shapes are painted at four times their grid, so that a large window still draws their
// edges sharp; the mipmaps keep them smooth when drawn smaller.
constexpr int kDetail = 4;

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

// A round shape given by its signed distance in grid units (negative inside), painted at
// kDetail pixels a unit with an edge one pixel soft.
TextureRef PaintRound(const std::string& name, const std::function<float(float, float)>& distance) {
    constexpr float kPixel = 1.0f / kDetail;
    return PaintAlpha(name, kSide * kDetail, [&distance](float x, float y) {
        return 0.5f - distance(x * kPixel, y * kPixel) / kPixel;
    });
}

float DistanceFromCentre(float x, float y) {
    const float c = kSide / 2.0f;
    return std::hypot(x - c, y - c);
}

// Distance from the rectangle of the grid shrunk by `radius` on every side (0 inside it).
float FromInnerRect(float x, float y, float radius) {
    const float dx = std::max({radius - x, x - (kSide - radius), 0.0f});
    const float dy = std::max({radius - y, y - (kSide - radius), 0.0f});
    return std::hypot(dx, dy);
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

    // `border` in grid units; a texture finer than the grid has that many pixels a unit.
    void Add(const std::string& name, TextureRef texture, float border = 0) {
        names.push_back(name);
        const float side = static_cast<float>(texture->width());
        const float perUnit = std::max(side / kSide, 1.0f);
        const PixelRect whole{0, 0, side, static_cast<float>(texture->height())};
        border *= perUnit;
        sprites.push_back(Sprite::Create(std::move(texture), whole, {0.5f, 0.5f}, "builtin:" + name,
                                         {border, border, border, border}, perUnit));
    }

    Builtins() {
        Add("white", Paint("builtin:white", 4, [](float, float) { return true; }));
        Add("circle", PaintRound("builtin:circle", [](float x, float y) {
                return DistanceFromCentre(x, y) - kSide / 2.0f;
            }));
        Add("ring", PaintRound("builtin:ring", [](float x, float y) {
                const float d = DistanceFromCentre(x, y);
                return std::max(d - kSide / 2.0f, kSide / 2.0f - 8 - d);
            }));
        // The border holds the corners, so a Sliced image keeps them round at any size.
        Add("rounded",
            PaintRound("builtin:rounded",
                       [](float x, float y) { return FromInnerRect(x, y, 16) - 16; }),
            16);
        // The same outline alone, to frame a picture that fills its inner edge (downloaded
        // pictures are square-cornered; the band covers their corners): inside the outer
        // corners, outside the inner ones of radius 10 (same centres).
        Add("rounded-frame",
            PaintRound("builtin:rounded-frame",
                       [](float x, float y) {
                           const float d = FromInnerRect(x, y, 16);
                           return std::max(d - 16, 10 - d);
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
