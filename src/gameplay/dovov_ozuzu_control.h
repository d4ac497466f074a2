#pragma once
// The trash truck's handler, on the truck's root object (with its rigid body): turns the
// truck's contacts with pickup points, the dropoff point, gates and cutscene zones into the
// game's trash work. The gameplay manager's pick-up and drop buttons start its two sequences,
// which run on the manager's component; at their end the truck leaves a report that the level
// handler (level mode) or the open-world manager reads (TrashHandler).
//
// At a pickup point the truck is put on the point and turned like it, then frozen until the
// pickup button; at the dropoff point it is turned to the point's rotation and frozen until
// the drop button. A gate opens while the truck is in its zone; a cutscene zone ends the
// level's driving with its ending cutscene. What the truck shares with the rickshaw lives in
// its base, TrashHandler.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "gameplay/trash_handler.h"

namespace game {

class DovovOzuzuControl : public TrashHandler {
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

    /// The pickup sequence, started by the pickup button (which has opened the door) on the
    /// gameplay manager: the holder lifts the basket and empties it into the truck, then the
    /// pickup is reported and, after a last wait in game time, the truck drives on. The last
    /// basket of a level ends it at the report with the truck still frozen. Its waits are
    /// kPickup in the .cpp.
    dovo::Routine RotateBasketHolder();
    /// The dropoff sequence, started by the drop button (which has started the tank's motion)
    /// on the gameplay manager: a wait in game time, then the door opens and a garbage heap
    /// falls out. In the level mode it ends there, reported as the level's win (the door stays
    /// open); in the open world the tank and the door come back, the truck drives on and the
    /// dropoff is reported. Its waits are kDropoff in the .cpp.
    dovo::Routine OpenDoor();

protected:
    void Start() override;
    void PlaceAtPickupPoint(dovo::GameObject& point) override;
    void BeforePickup() override;
    void BeforeDropoff() override;
    dovo::Routine PickupSequence() override { return RotateBasketHolder(); }
    dovo::Routine DropoffSequence() override { return OpenDoor(); }
    const dovo::Ref<dovo::GameObject>& PickupCamera() const override { return trashPickupCamera; }
    const dovo::Ref<dovo::GameObject>& PickupBasket() const override { return trashBasketPicked; }
    const dovo::Ref<dovo::GameObject>& DropoffCamera() const override { return trashDropoffCamera; }
    const SequenceTiming& PickupTiming() const override;
    const SequenceTiming& DropoffTiming() const override;
    void StopPickupAnimators() override;
};

}  // namespace game
