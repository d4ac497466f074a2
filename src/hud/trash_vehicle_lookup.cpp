#include "hud/trash_vehicle_lookup.h"

#include <utility>

namespace hud {
namespace {

TrashVehicleLookup& Lookup() {
    static TrashVehicleLookup lookup;
    return lookup;
}

}  // namespace

void SetTrashVehicleLookup(TrashVehicleLookup lookup) { Lookup() = std::move(lookup); }

dovo::Transform* FindTrashVehicle(int vehicleIndex) {
    const TrashVehicleLookup& lookup = Lookup();
    return lookup ? lookup(vehicleIndex) : nullptr;
}

}  // namespace hud
