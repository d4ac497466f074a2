/*
 * Looks the roster up by interface type, afresh on each call.
 */
#include "state/trash_vehicle_roster.h"

#include "engine/core/world.h"

namespace game {

const TrashVehicleRoster* FindTrashVehicleRoster(const dovo::World& world) {
    return world.FindObjectOfType<TrashVehicleRoster>(true);
}

}  // namespace game
