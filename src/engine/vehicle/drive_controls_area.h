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
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace dovo {

class DriveControlsArea final : public Behaviour {
    DOVO_COMPONENT(DriveControlsArea)
};

}  // namespace dovo
