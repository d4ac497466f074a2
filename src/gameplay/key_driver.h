#pragma once
// The hands and feet of the keyboard autopilot (`autopilot keys`): it drives the player's
// vehicle through the streets to a goal with nothing but the keys a player has (up, down,
// left, right, space), each held or released, and counts the times it got stuck.
//
// Every decision (the autopilot makes one each 0.1 s of game time) chooses the keys to hold
// until the next one and writes them to the input as the window's keyboard does, so the
// vehicle gets them through the same path, the keyboard's steering ease included:
//   - the route: along the street grid (StreetMap), planned again when the goal changes, when
//     the vehicle was moved or frozen, when it strays from the route, and after getting free;
//   - steering: the curvature that reaches the route a little way ahead (further at speed),
//     as a steer; then, of left, right or neither, the key whose eased steer over the next
//     0.1 s comes closest to it;
//   - speed: up below the route's speed for the stretch just ahead, space well above it, and
//     otherwise neither (the vehicle coasts);
//   - stuck: a drive key held while the vehicle stays under 1 km/h for 2 s in a row counts one
//     episode; then it does what a player would: reverses for a moment, steering the other
//     way, and plans again.
// Main thread only.
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "gameplay/street_route.h"

namespace dovo {
class VehicleController;
class VehicleInput;
class World;
}  // namespace dovo

namespace game {

class KeyDriver {
public:
    /// A driver that presses the keys of `controls` (a world's, which outlive the driver).
    explicit KeyDriver(dovo::VehicleInput& controls) : controls_(controls) {}

    /// One decision for `vehicle` (free to drive, not frozen) heading for `goal` (ground plane:
    /// world x and z); `elapsed` is the game time since the previous decision.
    void Decide(dovo::World& world, dovo::VehicleController& vehicle, const dovo::Vec2& goal,
                float elapsed);
    /// A place to drive to, and the way the vehicle faces when it leaves it (a pickup point
    /// turns the vehicle like itself).
    struct Goal {
        dovo::Vec2 at{0, 0};
        dovo::Vec2 facing{0, 1};
    };
    /// Which of `goals` (not empty) to drive to first: the first of the order that visits them
    /// all soonest (the nearest by its route when there are many); its route is driven from
    /// the next decision.
    std::size_t Choose(dovo::World& world, dovo::VehicleController& vehicle,
                       const std::vector<Goal>& goals);
    /// No decision for now (a frozen vehicle, nowhere to go): keys up, or space held when
    /// `brake`. The route is planned afresh at the next decision.
    void Hold(bool brake);
    /// Every key up and the driver as new, its count of stuck episodes at 0.
    void Reset();

    int stuckEpisodes() const { return stuck_; }
    /// The route being driven (empty before the first decision), for tests.
    const StreetPath& path() const { return path_; }

private:
    struct Keys {
        bool up = false, down = false, left = false, right = false, space = false;
    };
    /// The streets surveyed for `vehicle`, with the rays that look at them.
    struct Survey;
    /// Plans the route to `goal` from where the vehicle stands.
    void Plan(dovo::World& world, dovo::VehicleController& vehicle, const dovo::Vec2& goal);
    void Press(const Keys& keys);

    dovo::VehicleInput& controls_;
    StreetPath path_;
    dovo::Vec2 goal_{0, 0};
    std::size_t at_ = 0;  // the route's point nearest the rear axle
    bool replan_ = true;
    Keys held_;
    float stuckFor_ = 0;   // s with a drive key held and the vehicle standing
    float reversing_ = 0;  // s left of backing away after getting stuck
    bool reverseLeft_ = false;
    int stuck_ = 0;
};

}  // namespace game
