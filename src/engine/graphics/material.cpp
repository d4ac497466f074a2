/*
 * Accesses the texture transform by property name and lists the fields for reflection. The setters
 * go through IsMainTexture, which logs a refused name; the getter compares silently.
 */
#include "engine/graphics/material.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"

namespace dovo {
namespace {

constexpr std::string_view kMainTexture = "_MainTex";

// Warns on each call with an unknown name, so a setter called every frame with one repeats the
// warning.
bool IsMainTexture(std::string_view property) {
    if (property == kMainTexture) return true;
    LogWarning("GRAPHICS: material has no texture property \"" + std::string(property) +
               "\" (only \"_MainTex\")");
    return false;
}

}  // namespace

void Material::SetTextureOffset(std::string_view property, const Vec2& value) {
    if (IsMainTexture(property)) offset = value;
}

// Reading an unknown name gives the zero offset without a warning.
Vec2 Material::GetTextureOffset(std::string_view property) const {
    return property == kMainTexture ? offset : Vec2{0, 0};
}

void Material::SetTextureScale(std::string_view property, const Vec2& value) {
    if (IsMainTexture(property)) tiling = value;
}

void Material::Reflect(StructBuilder<Material>& b) {
    b.Field("color", &Material::color)
        .Field("texture", &Material::texture)
        .Field("tiling", &Material::tiling)
        .Field("offset", &Material::offset)
        .Field("unlit", &Material::unlit);
}

}  // namespace dovo
