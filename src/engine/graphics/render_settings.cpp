/*
 * Registers the ambient and fog fields for scene data and looks up the settings in force. Find may
 * return null, so callers must supply the defaults themselves.
 */
#include "engine/graphics/render_settings.h"

#include "engine/core/reflect.h"
#include "engine/core/world.h"

namespace dovo {

DOVO_REFLECT(RenderSettings, type) {
    type.Base<Component>()
        .Field("ambientLight", &RenderSettings::ambientLight)
        .Field("fog", &RenderSettings::fog)
        .Field("fogColor", &RenderSettings::fogColor)
        .Field("fogDensity", &RenderSettings::fogDensity);
}

const RenderSettings* RenderSettings::Find(const World& world) {
    return world.FindObjectOfType<RenderSettings>(false);
}

}  // namespace dovo
