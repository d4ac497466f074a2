#include "gameplay/dovov_ozuzu_control.h"

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle.h"
#include "gameplay/trash_vehicle_level_handler.h"

namespace game {

using namespace trash_vehicle;

dovo::Ref<DovovOzuzuControl> DovovOzuzuControl::Instance;

void DovovOzuzuControl::Start() { Instance = this; }

void DovovOzuzuControl::OnTriggerEnter(dovo::Collider& other) {
    dovo::GameObject& zone = other.gameObject();
    switch (ZoneOf(zone)) {
        case Zone::PickupPoint: {
            // The truck stands on the point, turned like it, even when it then turns out full.
            dovo::Transform& at = transform();
            const dovo::Vec3 point = zone.transform().position();
            at.SetPositionAndRotation({point.x, at.position().y, point.z},
                                      zone.transform().rotation());
            EnterPickupPoint(*this, zone, trashPickupCamera, trashBasketPicked);
            return;
        }
        case Zone::DropoffPoint:
            EnterDropoffPoint(*this, zone, trashDropoffCamera);
            return;
        case Zone::Gate:
            SetGateOpen(zone, true);
            return;
        case Zone::Cutscene:
            EnterCutsceneZone(*this, zone);
            return;
        case Zone::None:
            return;
    }
}

void DovovOzuzuControl::OnTriggerExit(dovo::Collider& other) {
    if (ZoneOf(other.gameObject()) == Zone::Gate) SetGateOpen(other.gameObject(), false);
}

void DovovOzuzuControl::DisableTruckFullText() { HideTruckFullText(); }

dovo::Routine DovovOzuzuControl::RotateBasketHolder() {
    // The pickup button has opened the door.
    co_await dovo::WaitForSecondsRealtime(2);
    StartAnimator(trashBasketHolder.Get(), "ReverseHolder", false);  // the holder lifts
    co_await dovo::WaitForSecondsRealtime(3);
    StartAnimator(Child(trashBasketPicked, "Cap"), "CloseBasket", false);  // the cap opens
    co_await dovo::WaitForSecondsRealtime(3);
    const dovo::Ref<dovo::GameObject> trash =
        CreateCopy(AnyOf(garbageSacksToPick), instantiatePosition);
    PlayTrashFalling();
    co_await dovo::WaitForSecondsRealtime(2);
    SetParameter(Child(trashBasketPicked, "Cap"), "CloseBasket", true);
    co_await dovo::WaitForSecondsRealtime(2);
    SetParameter(trashBasketHolder.Get(), "ReverseHolder", true);  // the holder lowers
    co_await dovo::WaitForSecondsRealtime(2);
    SetParameter(door.Get(), "CloseDoor", true);
    co_await dovo::WaitForSecondsRealtime(2.1);
    Destroy(trash);
    co_await dovo::WaitForSecondsRealtime(3);

    TrashVehicleLevelHandler* level = LevelMode();
    if (level) ShowBasketsAgain(*level);
    LeavePickupView(trashBasketPicked, trashPickupCamera);
    // The next pickup starts from rest: a disabled animator is back in its initial state.
    const auto stopAnimators = [this] {
        StopAnimator(door.Get());
        StopAnimator(trashBasketHolder.Get());
        StopAnimator(Child(trashBasketPicked, "Cap"));
    };
    if (level) {
        level->UpdateTrashPickedStatus();
        // The level is over: the garbage-collection panel takes over a frozen truck.
        if (level->trashPicked >= level->trashToPick) co_return;
        stopAnimators();
    } else if (OpenWorldModeManager* openWorld = OpenWorld()) {
        stopAnimators();
        openWorld->UpdateTrashWeight();
    } else {
        co_return;
    }
    co_await dovo::WaitForSeconds(2);
    ResumeDriving(*this);
}

dovo::Routine DovovOzuzuControl::OpenDoor() {
    // The drop button has started the tank's motion.
    co_await dovo::WaitForSeconds(2);
    StartAnimator(door.Get(), "CloseDoor", false);  // the door opens
    co_await dovo::WaitForSecondsRealtime(2);
    const dovo::Ref<dovo::GameObject> heap = CreateCopy(garbageSacksToDrop, garbagePosition);
    PlayTrashFalling();
    co_await dovo::WaitForSecondsRealtime(3);
    if (LevelMode()) {
        // The level is won; door, heap and frozen truck stay behind the panels.
        if (DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get())
            StartCoroutine(manager->GarbageCollectionStatus());
        co_return;
    }
    if (!OpenWorld()) co_return;
    SetParameter(tank.Get(), "ResetTank", true);  // the tank returns
    co_await dovo::WaitForSecondsRealtime(2);
    SetParameter(door.Get(), "CloseDoor", true);
    co_await dovo::WaitForSecondsRealtime(3);

    OpenWorldModeManager* openWorld = OpenWorld();
    if (!openWorld) co_return;
    Destroy(heap);
    Release(*this);
    StopAnimator(tank.Get());
    EndOpenWorldDropoff(*openWorld, trashDropoffCamera);
}

DOVO_REFLECT(DovovOzuzuControl, type) {
    type.Base<dovo::Behaviour>()
        .Static("Instance", &DovovOzuzuControl::Instance)
        .Field("trashBasketHolder", &DovovOzuzuControl::trashBasketHolder)
        .Field("garbageSacksToPick", &DovovOzuzuControl::garbageSacksToPick)
        .Field("garbageSacksToDrop", &DovovOzuzuControl::garbageSacksToDrop)
        .Field("instantiatePosition", &DovovOzuzuControl::instantiatePosition)
        .Field("garbagePosition", &DovovOzuzuControl::garbagePosition)
        .Field("trashBasketPicked", &DovovOzuzuControl::trashBasketPicked)
        .Field("trashPickupCamera", &DovovOzuzuControl::trashPickupCamera)
        .Field("trashDropoffCamera", &DovovOzuzuControl::trashDropoffCamera)
        .Field("tank", &DovovOzuzuControl::tank)
        .Field("door", &DovovOzuzuControl::door)
        .Method("DisableTruckFullText", &DovovOzuzuControl::DisableTruckFullText)
        .Method("RotateBasketHolder", &DovovOzuzuControl::RotateBasketHolder)
        .Method("OpenDoor", &DovovOzuzuControl::OpenDoor);
}

}  // namespace game
