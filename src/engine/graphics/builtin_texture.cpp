/*
 * Paints small RGBA pictures by formula, one texel at a time. MakeBuiltinTexture asks PainterFor
 * for the function that belongs to a name, calls it at the centre of each texel and packs the
 * returned float colours into bytes. The painters hold no state: they work from the texture
 * coordinates and, for speckle, from an integer hash of the texel or cell, so repeated calls paint
 * the same picture. The name queries read a separate table, which has to agree with the names
 * PainterFor handles.
 */
#include "engine/graphics/builtin_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

namespace dovo {
namespace {

// A name added here also needs a branch in PainterFor; without one IsBuiltinTexture accepts it but
// MakeBuiltinTexture returns empty pixels.
constexpr std::array<std::string_view, 16> kNames = {
    "white",   "checker", "grid",  "asphalt", "road",   "grass",    "bricks", "concrete",
    "windows", "stripes", "arrow", "wheel",   "circle", "particle", "ring",   "chevron"};

// Channels run from 0 to 1, and a colour given with three values is opaque.
struct Rgba {
    float r, g, b, a = 1;
};

// A small integer hash: deterministic speckle without a random generator.
float Hash(int x, int y, int seed) {
    // The sums are unsigned because they overflow by design: unsigned arithmetic wraps, where
    // signed overflow would be undefined.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // The low 16 bits are scaled to 0..1, both ends included.
    return static_cast<float>(h & 0xffffu) / 65535.0f;
}

Rgba Grey(float v, float a = 1) { return {v, v, v, a}; }

// Each painter maps texture coordinates (u right, v up, both 0..1) and the texel to a colour.
using Painter = std::function<Rgba(float u, float v, int x, int y)>;

// Eases from 0 at edge0 to 1 at edge1, flat outside them. The edges must differ, or this divides
// by zero. Smooth(0.72, 0.76, 0.74) has t = 0.5 and gives 0.5.
float Smooth(float edge0, float edge1, float x) {
    const float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// Road uses this too, with the same seed, so its bare surface matches the asphalt texture texel
// for texel.
Rgba Asphalt(int x, int y) { return Grey(0.20f + 0.08f * Hash(x, y, 1)); }

Painter PainterFor(std::string_view name) {
    if (name == "white") return [](float, float, int, int) { return Grey(1); };
    if (name == "checker")
        return [](float u, float v, int, int) {
            // Squares whose column and row add up to an odd number are dark: u = 0.3, v = 0.1 is
            // column 2, row 0, so light.
            const bool odd = (static_cast<int>(u * 8) + static_cast<int>(v * 8)) % 2;
            return Grey(odd ? 0.55f : 1.0f);
        };
    if (name == "grid")
        return [](float u, float v, int, int) {
            const float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
            const bool line = fu < 0.04f || fu > 0.96f || fv < 0.04f || fv > 0.96f;
            return Grey(line ? 0.6f : 1.0f);
        };
    if (name == "asphalt") return [](float, float, int x, int y) { return Asphalt(x, y); };
    if (name == "road")
        return [](float u, float v, int x, int y) {
            const bool edge = (u > 0.04f && u < 0.07f) || (u > 0.93f && u < 0.96f);
            const bool centre = std::abs(u - 0.5f) < 0.015f && std::fmod(v * 4, 1.0f) < 0.5f;
            if (edge) return Grey(0.95f);
            if (centre) return Rgba{0.95f, 0.8f, 0.2f};
            return Asphalt(x, y);
        };
    if (name == "grass")
        return [](float, float, int x, int y) {
            const float n = Hash(x, y, 2);
            return Rgba{0.25f + 0.1f * n, 0.5f + 0.2f * n, 0.18f + 0.05f * n};
        };
    if (name == "bricks")
        return [](float u, float v, int x, int y) {
            const float rows = 8, row = v * rows;
            // Odd courses move by half a brick: 0.125 of the tile, times 4 bricks a tile, is 0.5.
            const float shift = static_cast<int>(row) % 2 ? 0.125f : 0.0f;
            const float fu = std::fmod(u * 4 + shift * 4, 1.0f), fv = std::fmod(row, 1.0f);
            if (fv < 0.08f || fu < 0.04f) return Grey(0.85f);
            return Grey(0.62f +
                        0.12f *
                            Hash(static_cast<int>(u * 4 + shift * 4), static_cast<int>(row), 3) +
                        0.04f * Hash(x, y, 4));
        };
    if (name == "concrete")
        return [](float u, float v, int x, int y) {
            const bool seam = std::fmod(u * 2, 1.0f) < 0.015f || std::fmod(v * 2, 1.0f) < 0.015f;
            return Grey(seam ? 0.6f : 0.78f + 0.1f * Hash(x, y, 5));
        };
    if (name == "windows")
        return [](float u, float v, int, int) {
            const float fu = std::fmod(u * 4, 1.0f), fv = std::fmod(v * 4, 1.0f);
            const bool glass = fu > 0.2f && fu < 0.8f && fv > 0.3f && fv < 0.85f;
            if (!glass) return Grey(0.92f);
            // Hashing the cell and not the texel gives one whole pane a single answer, lit or
            // dark.
            const float lit = Hash(static_cast<int>(u * 4), static_cast<int>(v * 4), 6);
            return lit > 0.75f ? Rgba{0.95f, 0.9f, 0.6f} : Rgba{0.25f, 0.32f, 0.42f};
        };
    if (name == "stripes")
        return [](float u, float v, int, int) {
            return Grey(std::fmod((u + v) * 4, 1.0f) < 0.5f ? 1.0f : 0.25f);
        };
    if (name == "arrow")
        return [](float u, float v, int, int) {
            // Chevrons: bands of v bent upwards at the centre line.
            const float band = std::fmod(v * 2 + std::abs(u - 0.5f), 0.5f);
            // The gaps stay white at alpha 0, so blending neighbouring texels fades the edge
            // without darkening it.
            return band < 0.2f && u > 0.1f && u < 0.9f ? Grey(1) : Grey(1, 0);
        };
    if (name == "wheel")
        return [](float u, float v, int, int) {
            const float dx = u - 0.5f, dy = v - 0.5f;
            const float r = std::sqrt(dx * dx + dy * dy) * 2;
            if (r > 0.62f) return Grey(0.12f);  // tyre
            if (r > 0.55f || r < 0.14f) return Grey(0.8f);
            // Turns the angle into spoke units, -2.5 to 2.5, with a spoke at each whole number.
            // Both ends lie midway between spokes, so the jump in atan2 doesn't show.
            const float a = std::atan2(dy, dx) * 5 / 6.2831853f;
            const float spoke = std::abs(a - std::round(a));
            return spoke < 0.08f ? Grey(0.75f) : Grey(0.3f);
        };
    if (name == "circle")
        return [](float u, float v, int, int) {
            const float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
            return Grey(1, 1 - Smooth(0.96f, 1.0f, r));
        };
    if (name == "particle")
        return [](float u, float v, int, int) {
            const float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
            const float a = 1 - Smooth(0.0f, 1.0f, r);
            return Grey(1, a * a);
        };
    if (name == "ring")
        return [](float u, float v, int, int) {
            const float r = std::hypot(u - 0.5f, v - 0.5f) * 2;
            return Grey(1, Smooth(0.72f, 0.76f, r) * (1 - Smooth(0.96f, 1.0f, r)));
        };
    if (name == "chevron")
        return [](float u, float v, int, int) {
            // One bold chevron a tile, its tip towards +v, with soft edges: laid along a way
            // with the tiling's v, it repeats without seams.
            const float side = std::abs(u - 0.5f) * 2;
            // The front edge falls from v = 0.85 at the centre line to 0.49 at side 0.8, where the
            // shape is cut off. The band behind it is 0.32 deep, so alpha is 0 at the top and
            // bottom of the tile.
            const float front = 0.85f - 0.45f * side;
            const float soft = 0.025f;
            const float a = Smooth(front - 0.32f - soft, front - 0.32f, v) *
                            (1 - Smooth(front - soft, front, v)) *
                            (1 - Smooth(0.8f - soft * 2, 0.8f, side));
            return Grey(1, a);
        };
    // An empty function marks an unknown name; the caller must test it, since calling it would
    // throw.
    return {};
}

}  // namespace

std::span<const std::string_view> BuiltinTextureNames() { return kNames; }

bool IsBuiltinTexture(std::string_view name) {
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

TexturePixels MakeBuiltinTexture(std::string_view name) {
    const Painter paint = PainterFor(name);
    TexturePixels out;
    if (!paint) return out;
    const int size = name == "white" ? 4 : 128;
    out.width = out.height = size;
    out.rgba.resize(static_cast<std::size_t>(size) * size * 4);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Row 0 is the top of the picture, where v = 1.
            const float u = (static_cast<float>(x) + 0.5f) / size;
            // Sampling at centres keeps u and v strictly inside 0..1: with 128 rows, v runs from
            // about 0.996 down to 0.004. The painters' cell numbers rely on this, as v = 1 would
            // start a ninth checker row.
            const float v = 1 - (static_cast<float>(y) + 0.5f) / size;
            const Rgba c = paint(u, v, x, y);
            std::uint8_t* p = &out.rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            const float channels[4] = {c.r, c.g, c.b, c.a};
            for (int i = 0; i < 4; ++i)
                p[i] = static_cast<std::uint8_t>(
                    std::lround(std::clamp(channels[i], 0.0f, 1.0f) * 255));
        }
    return out;
}

}  // namespace dovo
