#pragma once
// Where the vehicle's on-screen controls go in a scene: a UI object with this component. The
// window lays the controls out in its rectangle (drive_controls_view.h: they fill its height,
// each in its corner) and draws them in its turn among the UI, after its own pictures and
// before whatever draws later, so a panel opened over it covers the controls and keeps the
// fingers off them. While the object is not shown (inactive, this component off, scaled to
// nothing) there are no controls; a scene without one has them over the whole window, above
// every canvas.
//
//   {"type": "DriveControlsArea"}       (on an object that fills the play panel)
#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"
#include "engine/vehicle/drive_controls_view.h"

namespace dovo {

class DriveControlsArea final : public Behaviour {
    DOVO_COMPONENT(DriveControlsArea)
};

/// The frame the controls lie in on a screen of `screen` pixels: `area`'s rectangle, or the
/// whole screen when the scene has no area (null); none while the area is not shown.
std::optional<ControlsFrame> ControlsFrameIn(const DriveControlsArea* area, Vec2 screen);

}  // namespace dovo
