#pragma once
// The trash truck's handler, on the truck's root object (with its rigid body): turns the
// truck's contacts with pickup points, the dropoff point, gates and cutscene zones into the
// game's trash work. The gameplay manager's pick-up and drop buttons start its two sequences,
// which run on the manager's component.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

class DovovOzuzuControl : public dovo::Behaviour {
    DOVO_COMPONENT(DovovOzuzuControl)

    /// The truck of the running scene; set when it starts, never cleared. Absent while the
    /// selected vehicle is not a truck.
    static dovo::Ref<DovovOzuzuControl> Instance;

    // Scene data.
    dovo::Ref<dovo::GameObject> trashBasketHolder;      // animator "ReverseHolder"
    std::vector<dovo::TemplateRef> garbageSacksToPick;  // one drawn at random per pickup
    dovo::TemplateRef garbageSacksToDrop;
    dovo::Ref<dovo::Transform> instantiatePosition;
    dovo::Ref<dovo::Transform> garbagePosition;
    dovo::Ref<dovo::GameObject> trashBasketPicked;  // child "Cap", animator "CloseBasket"
    dovo::Ref<dovo::GameObject> trashPickupCamera;
    dovo::Ref<dovo::GameObject> trashDropoffCamera;
    dovo::Ref<dovo::GameObject> tank;  // animator "ResetTank"
    dovo::Ref<dovo::GameObject> door;  // animator "CloseDoor"

    /// The pickup sequence (the holder lifts a basket and empties it into the truck).
    dovo::Routine RotateBasketHolder();
    /// The dropoff sequence (the door opens and a garbage heap falls out).
    dovo::Routine OpenDoor();

protected:
    void Start() override;

private:
    /// Hides the gameplay manager's truckIsFullText; run by a delayed call.
    void DisableTruckFullText();
};
