#pragma once
// The built-in driver of scripted play (`autopilot on|keys|off`), so that a script can finish a
// level or an open-world cycle by itself.
//
// While on, once a frame (frame step 2, before physics):
//   1. if a button of the gameplay flow is up (OK, pick up, drop, Done, Next: buttons bound to
//      those methods of DovovOzuzuGameManager, active and interactable), it presses the first
//      one found, in that order, and does nothing else this frame;
//   2. otherwise it takes the player's vehicle, when free (not frozen at a zone), to an open
//      zone (game::OpenZones: the active objects tagged "TrashPickupPoint" or
//      "TrashDropoffPoint" with an enabled trigger collider; only dropoff points while the
//      open world's meter is full). Physics sees the vehicle in the zone at a fixed step and the
//      vehicle's handler takes over. Which zone, and how it gets there, is the mode's:
//        on:   the nearest, the vehicle moved onto it the way `goto` does (its x and z, the
//              vehicle's own height, from rest); the driving controls held at rest (full brake);
//        keys: driven there through the streets with the player's keys only (KeyDriver),
//              deciding which to hold every 0.1 s of game time. It goes for an open drop-off
//              point when there is one (in a level it wins the level), else for the pickup
//              point that begins the quickest round of them, and keeps to it while it is
//              open. As the keys do not reach under a full-screen ad, it closes one on screen
//              as a player would (the ad's close) and holds no key while the screen is covered.
// Off releases the controls. It keeps no reference to the scene across frames, so it lives
// through scene loads (the keys' count of stuck episodes with it). Main thread only.
#include <string>

#include "engine/core/world.h"
#include "gameplay/key_driver.h"

namespace game {

enum class AutopilotMode { Off, On, Keys };

class Autopilot final : public dovo::Subsystem {
public:
    /// The autopilot of `world`, added (off) on first use; lives as long as the world.
    static Autopilot& Of(dovo::World& world);
    /// The driver of `world`, which it drives through its controls; use Of.
    explicit Autopilot(dovo::World& world);

    /// Changes the mode; every mode starts with the controls and the keys released, and the
    /// keys' count of stuck episodes at 0.
    void SetMode(AutopilotMode mode);
    AutopilotMode mode() const { return mode_; }
    /// Stuck episodes of the keys mode since it was set (KeyDriver).
    int stuckEpisodes() const { return keys_.stuckEpisodes(); }
    /// What `print autopilot` prints: "off", "on", or "keys stuck N".
    std::string Describe() const;

    /// What the last frame did, for tests and diagnostics: "pressed Canvas/.../OkButton",
    /// "moved to Path", "driving to Path", "closed the ad", or "" when nothing.
    const std::string& lastAction() const { return lastAction_; }
    /// The keyboard driver of the keys mode.
    const KeyDriver& keyDriver() const { return keys_; }

    void Poll(dovo::World& world) override;

private:
    bool PressFlowButton(dovo::World& world);
    bool MoveToNearestZone(dovo::World& world);
    void DriveToZone(dovo::World& world);

    dovo::World& world_;
    AutopilotMode mode_ = AutopilotMode::Off;
    std::string lastAction_;
    KeyDriver keys_;
    long long decision_ = -1;  // the last tenth of a second of game time decided in
    double decidedAt_ = 0;     // game time of that decision
    bool hasTarget_ = false;   // the keys mode drives to target_ while it is open
    dovo::Vec2 target_{0, 0};
};

}  // namespace game
