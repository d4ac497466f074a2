#pragma once
// Scrolls the main texture of its object's mesh renderer at a constant speed, every frame
// after all updates, on game time. The offset keeps growing while the renderer is disabled
// and is applied once it is enabled again. Only this renderer's own material scrolls.
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace game {

class Animationtexture : public dovo::Behaviour {
    DOVO_COMPONENT(Animationtexture)

    /// Texture offset change per second of game time (scene data).
    dovo::Vec2 Animationspeed{-0.5f, 0};

private:
    dovo::Vec2 uvOffset{0, 0};  // the offset reached so far

protected:
    void LateUpdate() override;
};

}  // namespace game
