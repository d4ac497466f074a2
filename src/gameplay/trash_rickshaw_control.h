#pragma once
// The trash rickshaw's handler, on the rickshaw's root object (with its rigid body): the
// rickshaw's counterpart of DovovOzuzuControl, with a basket on a holder, a garbage container
// that tips to empty and an optional back door. The gameplay manager's pick-up and drop
// buttons start its two sequences, which run on the manager's component.
//
// Unlike the truck, the rickshaw is frozen where it enters a pickup point, without being moved
// or turned; at the dropoff point it is turned to the point's rotation like the truck. Gates and
// cutscene zones are handled as for the truck, by their base TrashHandler.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "gameplay/trash_handler.h"

namespace game {

class TrashRickshawControl : public TrashHandler {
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

    /// The pickup sequence, started by the pickup button on the gameplay manager: the holder
    /// lifts the basket and empties it, then the pickup is reported and, after a last wait in
    /// game time, the rickshaw drives on. The last basket of a level ends it at the report,
    /// still frozen. Its waits are kPickup in the .cpp.
    dovo::Routine PickupTrash();
    /// The dropoff sequence, started by the drop button (which has opened the back door, if
    /// any) on the gameplay manager, all on real time: the container tips and a heap falls
    /// out. In the level mode it ends there, reported as the level's win; in the open world the
    /// container comes back, the rickshaw drives on and the dropoff is reported. Its waits are
    /// kDropoff in the .cpp.
    dovo::Routine DropoffTrash();

protected:
    void Start() override;
    void BeforeDropoff() override;
    dovo::Routine PickupSequence() override { return PickupTrash(); }
    dovo::Routine DropoffSequence() override { return DropoffTrash(); }
    const dovo::Ref<dovo::GameObject>& PickupCamera() const override { return trashPickingCamera; }
    const dovo::Ref<dovo::GameObject>& PickupBasket() const override { return trashBasket; }
    const dovo::Ref<dovo::GameObject>& DropoffCamera() const override {
        return trashDroppingCamera;
    }
    const SequenceTiming& PickupTiming() const override;
    const SequenceTiming& DropoffTiming() const override;
    void StopPickupAnimators() override;
};

}  // namespace game
