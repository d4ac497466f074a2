/*
 * Exposes the light's fields to reflection and picks the main light with a linear search that
 * stops at the first match.
 */
#include "engine/graphics/light.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo {

DOVO_REFLECT(Light, type) {
    RegisterEnum<LightType>({{"Directional", LightType::Directional}});
    type.Base<Behaviour>()
        .Field("type", &Light::type)
        .Field("color", &Light::color)
        .Field("intensity", &Light::intensity)
        .Field("shadows", &Light::shadows);
}

Vec3 Light::direction() const { return transform().forward(); }

Light* Light::Main(const World& world) {
    // Passing false leaves out inactive objects; a light's own enabled flag is separate, so it is
    // tested here.
    for (Light* light : world.FindObjectsOfType<Light>(false))
        if (light->enabled() && light->type == LightType::Directional) return light;
    return nullptr;
}

}  // namespace dovo
