#pragma once
// Scene-wide look: ambient light and fog. Put one RenderSettings on any object of the scene.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

class World;

/// Ambient light and fog of the scene; the first one on an active object counts.
class RenderSettings final : public Component {
    DOVO_COMPONENT(RenderSettings)

    Color ambientLight{0.42f, 0.45f, 0.5f, 1};
    bool fog = false;
    Color fogColor{0.62f, 0.72f, 0.82f, 1};
    /// Exponential-squared fog: a surface d metres away keeps exp(-(density * d)^2) of its
    /// colour.
    float fogDensity = 0.01f;

    /// The settings in force: the first RenderSettings on an active object, or null (then
    /// the defaults above apply).
    static const RenderSettings* Find(const World& world);
};

}  // namespace dovo
