#pragma once
// Light of the scene: a directional light (the sun) on an object, shining along the object's
// forward. The scene's ambient light and fog are in render_settings.h.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

class World;

enum class LightType { Directional };

class Light final : public Behaviour {
    DOVO_COMPONENT(Light)

    LightType type = LightType::Directional;
    Color color{1, 0.96f, 0.9f, 1};
    float intensity = 1;
    /// Casts shadows (drawn on the highest quality level only).
    bool shadows = true;

    /// The direction the light travels, in the world (the object's forward).
    Vec3 direction() const;
    /// The light that lights the scene: the first enabled directional light on an active
    /// object in hierarchy order; null when none. Valid until the world changes.
    static Light* Main(const World& world);
};

}  // namespace dovo
