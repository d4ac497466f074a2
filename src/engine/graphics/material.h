#pragma once
// How a surface looks: a colour, an optional texture, and the texture's tiling and offset.
// Every mesh renderer holds its own copy, so changing one renderer's material (the game
// scrolls "_MainTex" on some) never changes another's.
#include <string>
#include <string_view>

#include "engine/core/math.h"

namespace dovo {

template <class S>
class StructBuilder;

struct Material {
    /// Multiplies the texture; alpha below 1 draws the surface blended, after the opaque ones.
    Color color = Color::White();
    /// Empty: plain colour. A builtin name (builtin_texture.h: "checker", "asphalt", ...) or
    /// the name of a PNG under assets/textures/ without its extension.
    std::string texture;
    /// Repeats of the texture across a face, and its shift in texture units.
    Vec2 tiling{1, 1};
    Vec2 offset{0, 0};
    /// Surfaces that ignore the light and fog (signs, glowing markers).
    bool unlit = false;

    /// Sets the offset of the texture property `property`; only "_MainTex" (the texture
    /// above) exists, other names are ignored with a warning.
    void SetTextureOffset(std::string_view property, const Vec2& value);
    /// The offset of `property` ("_MainTex"); zero for any other name.
    Vec2 GetTextureOffset(std::string_view property) const;
    /// Sets the tiling of `property` ("_MainTex"), as above.
    void SetTextureScale(std::string_view property, const Vec2& value);
    bool transparent() const { return color.a < 0.999f; }

    static void Reflect(StructBuilder<Material>& b);
};

}  // namespace dovo
