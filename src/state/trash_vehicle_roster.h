#pragma once
// The gameplay scene's vehicles by vehicle index ("SelectedVehicle"), as the parts of the scene
// that follow the player's vehicle see them (the radar): they find the vehicle through this
// interface, which the gameplay manager implements, without depending on the manager.
namespace dovo {
class Transform;
class World;
}  // namespace dovo

namespace game {

class TrashVehicleRoster {
public:
    virtual ~TrashVehicleRoster() = default;
    /// The transform of vehicle `index`; null when the index is outside the list or its entry
    /// is unset or destroyed. Valid while the vehicle lives (hold it in a Ref).
    virtual dovo::Transform* TrashVehicleTransform(int index) const = 0;
};

/// The live component of `world` that keeps the vehicles (the gameplay manager), or null.
const TrashVehicleRoster* FindTrashVehicleRoster(const dovo::World& world);

}  // namespace game
