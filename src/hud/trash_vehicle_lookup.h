#pragma once
// Where the radar finds the player's vehicle when the scene names no transform for it: entry
// `vehicleIndex` of the gameplay manager's `trashVehicles`.
#include "engine/core/transform.h"

namespace hud {

/// The transform of the gameplay manager's vehicle `vehicleIndex`; null when no manager is
/// present, the index is outside the list or the entry is unset or destroyed. Valid while the
/// vehicle lives (hold it in a Ref).
dovo::Transform* FindTrashVehicle(int vehicleIndex);

}  // namespace hud
