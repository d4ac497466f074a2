/*
 * Moves the vehicle chosen in the preferences to this object's place when it wakes, which needs
 * the gameplay manager's Instance to be set by then, as the vehicle is looked up in its list.
 */
#include "gameplay/trash_vehicle_starting_position.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/store/prefs.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "state/progress_keys.h"

namespace game {

void TrashVehicleStartingPosition::Awake() {
    selectedVehicle = dovo::Prefs::Of(world()).GetInt(keys::SelectedVehicle);
    const DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get();
    if (!manager) {
        // Woken before the manager: the start point lies outside the objects it activates.
        dovo::LogError("TrashVehicleStartingPosition: [" + transform().Path() +
                       "] woke before the gameplay manager; the vehicle stays where it is");
        return;
    }
    const auto& vehicles = manager->trashVehicles;
    // The stored index may not fit the list: with three vehicles only 0 to 2 pass. Negatives must
    // go before the cast below, which would wrap them to huge values.
    if (selectedVehicle < 0 || selectedVehicle >= static_cast<int>(vehicles.size())) return;
    dovo::GameObject* vehicle = vehicles[static_cast<std::size_t>(selectedVehicle)].Get();
    if (!vehicle) return;  // the manager reports a vehicle it cannot show
    dovo::Transform& moved = vehicle->transform();
    const dovo::Vec3 start = transform().position();
    // A start point at (4, 0, 9) and a vehicle at height 1.5 give (4, 1.5, 9).
    moved.SetPositionAndRotation({start.x, moved.position().y, start.z}, transform().rotation());
}

DOVO_REFLECT(TrashVehicleStartingPosition, type) {
    type.Base<dovo::Behaviour>().State("selectedVehicle",
                                       &TrashVehicleStartingPosition::selectedVehicle);
}

}  // namespace game
