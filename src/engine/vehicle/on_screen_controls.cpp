/*
 * Keeps the state of the on-screen widgets and reduces it, together with the tilt, to one steering
 * and one throttle value. SetScheme builds the widget list and Place positions it for the current
 * width. TouchDown ties a finger to one widget; TouchMove finds that widget through Held and
 * passes it to Drag, until TouchUp or a scheme change ends the hold. steer() and throttle() store
 * nothing and work from the current state on each call.
 */
#include "engine/vehicle/on_screen_controls.h"

#include <algorithm>
#include <cmath>

namespace dovo {
namespace {

// Places on the 1920 x 1080 design. The steering widgets keep their distance from the left
// edge and the pedals theirs from the right; their bottoms leave a strip along the bottom
// edge for the game's own line of text.
constexpr ScreenRect kSteerLeft{60, 750, 240, 240};
constexpr ScreenRect kSteerRight{340, 750, 240, 240};
constexpr ScreenRect kBrake{1340, 750, 240, 240};
constexpr ScreenRect kAccelerate{1620, 690, 240, 300};
// The bottom edge is at 570 + 420 = 990, as it is for the other widgets, which leaves 90 of the
// 1080 pixels free below.
constexpr ScreenRect kWheel{70, 570, 420, 420};
constexpr ScreenRect kStick{90, 630, 360, 360};
// The narrowest space the two corners share without overlapping: the wheel's right edge and
// the brake's left edge with a gap between them.
constexpr float kMinLayoutWidth = 1200;

bool OnTheRight(ControlWidgetKind kind) {
    return kind == ControlWidgetKind::Accelerate || kind == ControlWidgetKind::Brake;
}

ScreenRect DesignRect(ControlWidgetKind kind) {
    switch (kind) {
        case ControlWidgetKind::SteerLeft:
            return kSteerLeft;
        case ControlWidgetKind::SteerRight:
            return kSteerRight;
        case ControlWidgetKind::Accelerate:
            return kAccelerate;
        case ControlWidgetKind::Brake:
            return kBrake;
        case ControlWidgetKind::SteeringWheel:
            return kWheel;
        case ControlWidgetKind::Joystick:
            return kStick;
    }
    return kAccelerate;
}

// Rescales so output starts at 0 just past the dead zone and still reaches 1.
float DeadZone(float v, float zone) {
    const float a = std::abs(v);
    if (a <= zone) return 0;
    // Rescaling avoids a jump at the edge of the zone: with a zone of 0.1, -0.55 becomes -(0.45 /
    // 0.9) = -0.5.
    return std::copysign(std::min(1.0f, (a - zone) / (1 - zone)), v);
}

float AngleOf(const Vec2& d) { return glm::degrees(std::atan2(d.y, d.x)); }  // y down: clockwise

// Needed where a finger crosses the side on which atan2 flips sign: going from 179 to -179 degrees
// gives -358, which becomes a turn of 2.
float Wrap180(float deg) {
    while (deg > 180) deg -= 360;
    while (deg < -180) deg += 360;
    return deg;
}

}  // namespace

OnScreenControls::OnScreenControls(ControlScheme scheme) : scheme_(scheme) { SetScheme(scheme); }

void OnScreenControls::SetScheme(ControlScheme scheme) {
    scheme_ = scheme;
    // Dropping the widgets drops their touch ids as well, so later moves of fingers still down
    // find nothing in Held and are ignored.
    widgets_.clear();
    auto add = [this](ControlWidgetKind kind) {
        ControlWidget w;
        w.kind = kind;
        widgets_.push_back(w);
    };
    switch (scheme) {
        case ControlScheme::Arrows:
            add(ControlWidgetKind::SteerLeft);
            add(ControlWidgetKind::SteerRight);
            break;
        case ControlScheme::Tilt:
            break;
        case ControlScheme::SteeringWheel:
            add(ControlWidgetKind::SteeringWheel);
            break;
        case ControlScheme::Joystick:
            add(ControlWidgetKind::Joystick);
            break;
    }
    // The pedals come last in every scheme, so they are drawn over the steering widgets and tested
    // for touches before them.
    add(ControlWidgetKind::Brake);
    add(ControlWidgetKind::Accelerate);
    Place();
}

void OnScreenControls::SetLayoutWidth(float width) {
    // NaN or infinity falls back to the design's 1920; finite widths are raised to at least 1200.
    const float w =
        std::isfinite(width) ? std::max(width, kMinLayoutWidth) : kReferenceResolution.x;
    if (w == layoutWidth_) return;
    layoutWidth_ = w;
    Place();
}

void OnScreenControls::Place() {
    for (ControlWidget& w : widgets_) {
        // Starting from the design place each time keeps repeated calls from adding up their
        // shifts. Only the rectangle changes, so holds survive.
        w.rect = DesignRect(w.kind);
        // At the minimum width of 1200 the shift is -720: the brake's left edge goes from 1340 to
        // 620, still clear of the right arrow, which ends at 580.
        if (OnTheRight(w.kind)) w.rect.x += layoutWidth_ - kReferenceResolution.x;
    }
}

const ControlWidget* OnScreenControls::Find(ControlWidgetKind kind) const {
    for (const auto& w : widgets_)
        if (w.kind == kind) return &w;
    return nullptr;
}

// A free widget carries -1, so finger ids must be other values.
ControlWidget* OnScreenControls::Held(int id) {
    for (auto& w : widgets_)
        if (w.touchId == id) return &w;
    return nullptr;
}

void OnScreenControls::TouchDown(int id, const Vec2& pos) {
    if (Held(id)) return;  // a finger that is already down
    // Top-most first: the last drawn.
    for (auto it = widgets_.rbegin(); it != widgets_.rend(); ++it) {
        ControlWidget& w = *it;
        if (!w.rect.Contains(pos)) continue;
        // The touch ends here rather than falling through to a widget underneath.
        if (w.touchId != -1) return;  // held by another finger
        w.touchId = id;
        w.pressed = true;
        // Must be set before Drag, which measures the turn from it; the first touch then turns the
        // wheel by 0.
        if (w.kind == ControlWidgetKind::SteeringWheel) wheelGrip_ = pos;
        Drag(w, pos);
        return;
    }
}

void OnScreenControls::TouchMove(int id, const Vec2& pos) {
    if (ControlWidget* w = Held(id)) Drag(*w, pos);
}

void OnScreenControls::Drag(ControlWidget& w, const Vec2& pos) {
    const Vec2 c = w.rect.center();
    switch (w.kind) {
        case ControlWidgetKind::Joystick: {
            const float radius = w.rect.w / 2;
            // Dividing by the radius makes the rim length 1, and y is flipped to point up. With
            // the centre at (270, 810) and a radius of 180, a finger at (360, 810) gives (0.5, 0).
            Vec2 offset{(pos.x - c.x) / radius, (c.y - pos.y) / radius};
            const float len = glm::length(offset);
            if (len > 1) offset /= len;
            w.stick = offset;
            break;
        }
        case ControlWidgetKind::SteeringWheel: {
            // Near the hub the angle of the finger is noise.
            const float hub = w.rect.w * 0.08f;
            // For the 420-pixel wheel the hub is 33.6 pixels. The grip still follows the finger
            // there while the wheel keeps its angle, so turning resumes without a jump once both
            // points are outside.
            if (glm::length(pos - c) < hub || glm::length(wheelGrip_ - c) < hub) {
                wheelGrip_ = pos;
                break;
            }
            const float turn = Wrap180(AngleOf(pos - c) - AngleOf(wheelGrip_ - c));
            // Small turns are added up, so the wheel is not limited by the range of a single
            // angle. At the stop the grip keeps moving with the finger, so turning back takes
            // effect at once.
            w.wheelAngle = std::clamp(w.wheelAngle + turn, -kWheelMaxAngle, kWheelMaxAngle);
            wheelGrip_ = pos;
            break;
        }
        default:
            // Leaving the button keeps the hold, so sliding back in presses it again.
            w.pressed = w.rect.Contains(pos);
            break;
    }
}

void OnScreenControls::TouchUp(int id) {
    ControlWidget* w = Held(id);
    if (!w) return;
    w->touchId = -1;
    w->pressed = false;
    w->stick = {0, 0};
    w->wheelAngle = 0;  // the wheel springs back to centre
}

void OnScreenControls::ReleaseAll() {
    for (auto& w : widgets_)
        if (w.touchId != -1) TouchUp(w.touchId);
}

void OnScreenControls::SetTilt(float x) {
    // NaN is caught first because clamp would let it through.
    tilt_ = std::isfinite(x) ? std::clamp(x, -1.0f, 1.0f) : 0;
}

float OnScreenControls::steer() const {
    float steer = 0;
    for (const auto& w : widgets_) {
        if (w.kind == ControlWidgetKind::SteerLeft && w.pressed) steer -= 1;
        if (w.kind == ControlWidgetKind::SteerRight && w.pressed) steer += 1;
        if (w.kind == ControlWidgetKind::SteeringWheel) steer += w.wheelAngle / kWheelMaxAngle;
        if (w.kind == ControlWidgetKind::Joystick) steer += DeadZone(w.stick.x, kStickDeadZone);
    }
    if (scheme_ == ControlScheme::Tilt) {
        // The dead zone as a share of full lock, 0.1, to match the scaled tilt: 0.275 g is 0.55 of
        // full lock and steers 0.5.
        const float zone = kTiltDeadZone / kTiltFullLock;
        steer += DeadZone(std::clamp(tilt_ / kTiltFullLock, -1.0f, 1.0f), zone);
    }
    return std::clamp(steer, -1.0f, 1.0f);
}

float OnScreenControls::throttle() const {
    const ControlWidget* brake = Find(ControlWidgetKind::Brake);
    const ControlWidget* gas = Find(ControlWidgetKind::Accelerate);
    if (brake && brake->pressed) return -1;  // both pedals: the brake wins
    return gas && gas->pressed ? 1.0f : 0.0f;
}

}  // namespace dovo
