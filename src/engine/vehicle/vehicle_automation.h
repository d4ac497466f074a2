#pragma once
// What scripted play does to the player's vehicle: the headless runner calls these for its
// `drive`, `goto`, `place`, `leave`, `print vehicle` and `print control-scheme` commands.
// "The vehicle" is VehicleController::Player(world). The moves are moves by code, so physics
// sees them (and any trigger overlap they cause) at the next fixed step; they also stop the
// vehicle, so a script's outcome does not depend on the speed it had. A frozen (kinematic)
// vehicle stays frozen.
#include <optional>
#include <string>

#include "engine/core/math.h"

namespace dovo {

class World;

namespace vehicle_automation {

/// Holds the player's controls at these values (clamped: throttle and steer -1..1, brake 0..1)
/// until the next Drive.
void Drive(World& world, float throttle, float steer, float brake);

/// Moves the vehicle onto the `n`-th (0-based, hierarchy order) object that is active in the
/// hierarchy, tagged `tag`, and has an enabled trigger collider: its x and z, the vehicle's own
/// height. False, with `error` saying why, when there is no vehicle or no such object.
bool Goto(World& world, const std::string& tag, int n, std::string& error);

/// Moves the vehicle to `position`, turned to heading `yawDegrees` when given (upright), else
/// keeping its rotation. False with `error` when there is no vehicle.
bool Place(World& world, const Vec3& position, std::optional<float> yawDegrees, std::string& error);

/// Moves the vehicle 50 m along its backward direction (level with the ground), out of any
/// zone it stands in. False with `error` when there is no vehicle.
bool Leave(World& world, std::string& error);

/// One line: "(x,y,z) heading=H kinematic=false", numbers with up to four decimals and no
/// trailing zeros; "none" when there is no vehicle.
std::string PrintVehicle(World& world);

/// The mobile control scheme in use in `world`, 0..3.
int ControlSchemeValue(World& world);

}  // namespace vehicle_automation
}  // namespace dovo
