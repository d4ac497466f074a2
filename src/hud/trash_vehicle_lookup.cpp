/*
 * Resolves a vehicle index to a transform, answering a break anywhere on the way with null and no
 * log line.
 */
#include "hud/trash_vehicle_lookup.h"

#include <cstddef>

#include "engine/core/game_object.h"
#include "gameplay/dovov_ozuzu_game_manager.h"

namespace hud {

dovo::Transform* FindTrashVehicle(int vehicleIndex) {
    const DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get();
    // The manager is tested before its list is read, and a negative index is refused before the
    // unsigned cast below could turn it into a huge one.
    if (!manager || vehicleIndex < 0 ||
        vehicleIndex >= static_cast<int>(manager->trashVehicles.size()))
        return nullptr;
    dovo::GameObject* vehicle =
        manager->trashVehicles[static_cast<std::size_t>(vehicleIndex)].Get();
    return vehicle ? &vehicle->transform() : nullptr;
}

}  // namespace hud
