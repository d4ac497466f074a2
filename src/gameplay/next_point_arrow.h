#pragma once
// The way to the next pickup or dropoff point when it is out of sight: a small arrow at the edge
// of the screen, pointing towards the nearest open point (the same point the autopilot would
// drive to), with its distance in metres beneath it. While that point is on screen its beacon
// shows the way and the arrow hides; it hides too when there is no open point, no vehicle or no
// camera, and while the vehicle is frozen (at a point, in a sequence, in a cutscene). It sits on
// the in-play panel, so it goes with that panel.
//
// Scene shape: this component on a UI object whose rectangle is the path the arrow keeps to
// (the whole screen, or less to stay clear of the HUD); `pointer`, a child it moves along that
// rectangle's edge and shows or hides; `arrow`, the image under `pointer` that it turns (drawn
// pointing up); `distanceText`, a text under `pointer` that does not turn and is kept at its
// distance from the arrow on the side towards the screen's centre.
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {
class RectTransform;
class Text;
}  // namespace dovo

namespace game {

class NextPointArrow final : public dovo::Behaviour {
    DOVO_COMPONENT(NextPointArrow)

    dovo::Ref<dovo::RectTransform> pointer;  // moved along the edge; hidden when not needed
    dovo::Ref<dovo::RectTransform> arrow;    // turned to point at the zone
    dovo::Ref<dovo::Text> distanceText;      // "213 m"
    float edgeMargin = 0.08f;  // fraction of the rectangle kept between the arrow and its edge

protected:
    void LateUpdate() override;

private:
    void Hide();
};

}  // namespace game
