#pragma once
// The trash rickshaw's handler, on the rickshaw's root object (with its rigid body): the
// rickshaw's counterpart of DovovOzuzuControl, with a basket on a holder, a garbage container
// that tips to empty and an optional back door. The gameplay manager's pick-up and drop
// buttons start its two sequences, which run on the manager's component.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"

class TrashRickshawControl : public dovo::Behaviour {
    DOVO_COMPONENT(TrashRickshawControl)

    /// The rickshaw of the running scene; set when it starts, never cleared.
    static dovo::Ref<TrashRickshawControl> Instance;

    // Scene data.
    std::vector<dovo::TemplateRef> garbageSacksToPick;  // one drawn at random per pickup
    dovo::TemplateRef garbageSacksToDrop;
    dovo::Ref<dovo::Transform> instantiatePosition;
    dovo::Ref<dovo::Transform> garbagePosition;
    dovo::Ref<dovo::GameObject> trashBasket;        // child "Cap", animator "CloseBasket"
    dovo::Ref<dovo::GameObject> trashBasketHolder;  // animator "ReverseHolder"
    dovo::Ref<dovo::GameObject> garbageContainer;   // animator "ReverseRotation"
    dovo::Ref<dovo::GameObject> trashPickingCamera;
    dovo::Ref<dovo::GameObject> trashDroppingCamera;
    dovo::Ref<dovo::GameObject> rickshawBackDoor;  // may be unset; animator "CloseDoor"

    /// The pickup sequence.
    dovo::Routine PickupTrash();
    /// The dropoff sequence (the container tips).
    dovo::Routine DropoffTrash();

protected:
    void Start() override;

private:
    /// Hides the gameplay manager's truckIsFullText; run by a delayed call.
    void DisableTruckFullText();
};
