#pragma once
// A level's start point: when it wakes (as the gameplay manager activates its level) it puts
// the selected vehicle on its own x and z, keeping the vehicle's height, turned to its own
// rotation.
#include "engine/core/component.h"
#include "engine/core/registry.h"

namespace game {

class TrashVehicleStartingPosition : public dovo::Behaviour {
    DOVO_COMPONENT(TrashVehicleStartingPosition)

protected:
    void Awake() override;

private:
    int selectedVehicle = 0;  // from "SelectedVehicle" when it wakes
};

}  // namespace game
