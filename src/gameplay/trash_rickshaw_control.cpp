#include "gameplay/trash_rickshaw_control.h"

#include "engine/core/reflect.h"
#include "engine/physics/collider.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle.h"
#include "gameplay/trash_vehicle_level_handler.h"

namespace game {

using namespace trash_vehicle;

dovo::Ref<TrashRickshawControl> TrashRickshawControl::Instance;

void TrashRickshawControl::Start() { Instance = this; }

void TrashRickshawControl::OnTriggerEnter(dovo::Collider& other) {
    dovo::GameObject& zone = other.gameObject();
    switch (ZoneOf(zone)) {
        // The rickshaw waits where it entered the point.
        case Zone::PickupPoint:
            EnterPickupPoint(*this, zone, trashPickingCamera, trashBasket);
            return;
        case Zone::DropoffPoint:
            EnterDropoffPoint(*this, zone, trashDroppingCamera);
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

void TrashRickshawControl::OnTriggerExit(dovo::Collider& other) {
    if (ZoneOf(other.gameObject()) == Zone::Gate) SetGateOpen(other.gameObject(), false);
}

void TrashRickshawControl::DisableTruckFullText() { HideTruckFullText(); }

dovo::Routine TrashRickshawControl::PickupTrash() {
    co_await dovo::WaitForSecondsRealtime(2);
    StartAnimator(trashBasketHolder.Get(), "ReverseHolder", false);  // the holder lifts
    co_await dovo::WaitForSecondsRealtime(2);
    StartAnimator(Child(trashBasket, "Cap"), "CloseBasket", false);  // the cap opens
    co_await dovo::WaitForSecondsRealtime(2);
    const dovo::Ref<dovo::GameObject> trash =
        CreateCopy(AnyOf(garbageSacksToPick), instantiatePosition);
    PlayTrashFalling();
    co_await dovo::WaitForSecondsRealtime(2);
    SetParameter(Child(trashBasket, "Cap"), "CloseBasket", true);
    co_await dovo::WaitForSecondsRealtime(2);
    Destroy(trash);
    SetParameter(trashBasketHolder.Get(), "ReverseHolder", true);  // the holder lowers
    co_await dovo::WaitForSecondsRealtime(5);

    TrashVehicleLevelHandler* level = LevelMode();
    if (level) ShowBasketsAgain(*level);
    LeavePickupView(trashBasket, trashPickingCamera);
    // The next pickup starts from rest: a disabled animator is back in its initial state.
    const auto stopAnimators = [this] {
        StopAnimator(trashBasketHolder.Get());
        StopAnimator(Child(trashBasket, "Cap"));
    };
    if (level) {
        level->UpdateTrashPickedStatus();
        // The level is over: the garbage-collection panel takes over a frozen rickshaw.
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

dovo::Routine TrashRickshawControl::DropoffTrash() {
    // The drop button has opened the back door, if there is one.
    co_await dovo::WaitForSecondsRealtime(2);
    StartAnimator(garbageContainer.Get(), "ReverseRotation", false);  // the container tips
    co_await dovo::WaitForSecondsRealtime(2);
    const dovo::Ref<dovo::GameObject> heap = CreateCopy(garbageSacksToDrop, garbagePosition);
    PlayTrashFalling();
    co_await dovo::WaitForSecondsRealtime(2);
    if (LevelMode()) {
        // The level is won; container, heap and frozen rickshaw stay behind the panels.
        if (DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get())
            StartCoroutine(manager->GarbageCollectionStatus());
        co_return;
    }
    if (!OpenWorld()) co_return;
    SetParameter(garbageContainer.Get(), "ReverseRotation", true);  // the container returns
    co_await dovo::WaitForSecondsRealtime(3);

    OpenWorldModeManager* openWorld = OpenWorld();
    if (!openWorld) co_return;
    SetParameter(rickshawBackDoor.Get(), "CloseDoor", true);
    Destroy(heap);
    Release(*this);
    StopAnimator(garbageContainer.Get());
    StopAnimator(rickshawBackDoor.Get());
    EndOpenWorldDropoff(*openWorld, trashDroppingCamera);
}

DOVO_REFLECT(TrashRickshawControl, type) {
    type.Base<dovo::Behaviour>()
        .Static("Instance", &TrashRickshawControl::Instance)
        .Field("garbageSacksToPick", &TrashRickshawControl::garbageSacksToPick)
        .Field("garbageSacksToDrop", &TrashRickshawControl::garbageSacksToDrop)
        .Field("instantiatePosition", &TrashRickshawControl::instantiatePosition)
        .Field("garbagePosition", &TrashRickshawControl::garbagePosition)
        .Field("trashBasket", &TrashRickshawControl::trashBasket)
        .Field("trashBasketHolder", &TrashRickshawControl::trashBasketHolder)
        .Field("garbageContainer", &TrashRickshawControl::garbageContainer)
        .Field("trashPickingCamera", &TrashRickshawControl::trashPickingCamera)
        .Field("trashDroppingCamera", &TrashRickshawControl::trashDroppingCamera)
        .Field("rickshawBackDoor", &TrashRickshawControl::rickshawBackDoor)
        .Method("DisableTruckFullText", &TrashRickshawControl::DisableTruckFullText)
        .Method("PickupTrash", &TrashRickshawControl::PickupTrash)
        .Method("DropoffTrash", &TrashRickshawControl::DropoffTrash);
}

}  // namespace game
