#pragma once
// The way to the next pickup or dropoff point when it is out of sight: a small arrow pointing
// towards the nearest open point (the same point the autopilot would drive to), with its
// distance in metres beside it. It shows whenever the point is not in plain view: off screen,
// at the screen's edge in the point's direction; on screen but hidden behind something solid
// (a ray from the camera to the point's light column meets a collider first), over the point,
// pointing down at it. A point on screen that comes out from behind a building or goes
// behind one does so for a quarter of a second before the arrow follows, so a lamp post
// passing by does not make it blink; one that comes onto the screen is judged at once. It hides
// when there is no open point, no vehicle or no camera, and while the vehicle is frozen (at a
// point, in a sequence, in a cutscene). It sits on the in-play panel, so it goes with that panel.
// Arrow and distance keep off the on-screen driving controls and the UI in `keepClear`, moving up
// or down beside them.
//
// Scene shape: this component on a UI object whose rectangle is the path the arrow keeps to
// (the whole screen, or less to stay clear of the HUD); `pointer`, a child it moves along that
// rectangle's edge and shows or hides; `arrow`, the image under `pointer` that it turns (drawn
// pointing up); `distanceText`, a text under `pointer` that does not turn and is kept at its
// distance from the arrow on the side towards the screen's centre.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"

namespace dovo {
class DriveControlsArea;
class RectTransform;
class Rigidbody;
class Text;
}  // namespace dovo

namespace game {

class NextPointArrow final : public dovo::Behaviour {
    DOVO_COMPONENT(NextPointArrow)

    dovo::Ref<dovo::RectTransform> pointer;  // moved along the edge; hidden when not needed
    dovo::Ref<dovo::RectTransform> arrow;    // turned to point at the zone
    dovo::Ref<dovo::Text> distanceText;      // "213 m"
    float edgeMargin = 0.08f;  // fraction of the rectangle kept between the arrow and its edge
    std::vector<dovo::Ref<dovo::RectTransform>> keepClear;  // UI the arrow never covers

protected:
    void LateUpdate() override;

private:
    void Hide();
    /// Whether something solid stands between the camera at `eye` and the point on screen at
    /// `aim`: at once when it has just come on screen, then settled over a quarter of a second
    /// of real time.
    bool Hidden(const dovo::Vec3& eye, const dovo::Vec3& aim, const dovo::Rigidbody* vehicle);
    /// `centre` (screen pixels) moved up or down until the arrow and its distance, laid out
    /// around it, cover neither a driving control nor anything in `keepClear`.
    dovo::Vec2 KeptClear(dovo::Vec2 centre, const dovo::Vec2& labelOffset, float scale);

    bool onScreen_ = false;                    // the point was on screen last frame
    bool hidden_ = false;                      // the point is on screen behind something solid
    float settling_ = 0;                       // real seconds the ray has disagreed with hidden_
    dovo::Ref<dovo::DriveControlsArea> area_;  // where the driving controls lie, found once
};

}  // namespace game
