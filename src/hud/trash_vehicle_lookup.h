#pragma once
// Where the radar finds the player's vehicle when the scene names no transform for it: entry
// `vehicleIndex` of the gameplay manager's `trashVehicles`.
//
// The gameplay manager lives in src/gameplay, which the HUD does not include yet; gameplay code
// installs the lookup once (e.g. from its registration file):
//
//   hud::SetTrashVehicleLookup([](int index) -> dovo::Transform* {
//       DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get();
//       if (!manager || index < 0 || index >= int(manager->trashVehicles.size())) return nullptr;
//       GameObject* vehicle = manager->trashVehicles[std::size_t(index)].Get();
//       return vehicle ? &vehicle->transform() : nullptr;
//   });
//
// Once the manager is in the build, FindTrashVehicle can read it directly and the hook goes.
#include <functional>

#include "engine/core/transform.h"

namespace hud {

/// Returns the transform of vehicle `index`, or null when there is none.
using TrashVehicleLookup = std::function<dovo::Transform*(int index)>;

/// Installs the lookup for the whole process (an empty function removes it).
void SetTrashVehicleLookup(TrashVehicleLookup lookup);

/// The transform of the gameplay manager's vehicle `vehicleIndex`; null when no lookup is
/// installed, no manager is present, the index is outside the list or the entry is unset or
/// destroyed. Valid while the vehicle lives (hold it in a Ref).
dovo::Transform* FindTrashVehicle(int vehicleIndex);

}  // namespace hud
