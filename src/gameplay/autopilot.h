#pragma once
// The built-in driver of scripted play (`autopilot on|off`), so that a script can finish a level
// or an open-world cycle by itself.
//
// While on, once a frame (frame step 2, before physics):
//   1. if a button of the gameplay flow is up (OK, pick up, drop, Done, Next: buttons bound to
//      those methods of DovovOzuzuGameManager, active and interactable), it presses the first
//      one found, in that order, and does nothing else this frame;
//   2. otherwise, if the player's vehicle is free (not frozen at a zone), it moves the vehicle
//      onto the nearest open zone, the way `goto` does: the zone's x and z, the vehicle's own
//      height, from rest. Open zones are the active objects tagged "TrashPickupPoint" or
//      "TrashDropoffPoint" with an enabled trigger collider; while the open world's meter is
//      full only dropoff points count, since the pickup points would refuse the vehicle.
//      Physics sees the overlap at the next fixed step and the vehicle's handler takes over.
// It holds the driving controls at rest (full brake) while on; off releases them. It keeps no
// reference across frames, so it lives through scene loads. Main thread only.
#include <string>

#include "engine/core/world.h"

namespace game {

class Autopilot final : public dovo::Subsystem {
public:
    /// The autopilot of `world`, added (off) on first use; lives as long as the world.
    static Autopilot& Of(dovo::World& world);
    /// The driver of `world`, which it drives through its controls; use Of.
    explicit Autopilot(dovo::World& world) : world_(world) {}

    /// Turns the driver on (controls held at rest) or off (controls released).
    void SetOn(bool on);
    bool on() const { return on_; }

    /// What the last frame did, for tests and diagnostics: "pressed Canvas/.../OkButton",
    /// "moved to Path", or "" when nothing.
    const std::string& lastAction() const { return lastAction_; }

    void Poll(dovo::World& world) override;

private:
    bool PressFlowButton(dovo::World& world);
    bool MoveToNearestZone(dovo::World& world);

    dovo::World& world_;
    bool on_ = false;
    std::string lastAction_;
};

}  // namespace game
