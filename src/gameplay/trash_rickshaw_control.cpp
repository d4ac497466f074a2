#include "gameplay/trash_rickshaw_control.h"

#include "engine/core/reflect.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle.h"

namespace game {

using namespace trash_vehicle;

dovo::Ref<TrashRickshawControl> TrashRickshawControl::Instance;

void TrashRickshawControl::Start() { Instance = this; }

void TrashRickshawControl::BeforeDropoff() {
    StartAnimator(rickshawBackDoor.Get(), "CloseDoor", false);
}

void TrashRickshawControl::StopPickupAnimators() {
    StopAnimator(trashBasketHolder.Get());
    StopAnimator(Child(trashBasket, "Cap"));
}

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

    if (!ReportPickup()) co_return;
    co_await dovo::WaitForSeconds(2);
    ResumeDriving();
}

dovo::Routine TrashRickshawControl::DropoffTrash() {
    // The drop button has opened the back door, if there is one.
    co_await dovo::WaitForSecondsRealtime(2);
    StartAnimator(garbageContainer.Get(), "ReverseRotation", false);  // the container tips
    co_await dovo::WaitForSecondsRealtime(2);
    const dovo::Ref<dovo::GameObject> heap = CreateCopy(garbageSacksToDrop, garbagePosition);
    PlayTrashFalling();
    co_await dovo::WaitForSecondsRealtime(2);
    // In the level mode the level is won; container, heap and frozen rickshaw stay behind the
    // panels.
    if (WinLevelAtDropoff() || !OpenWorld()) co_return;
    SetParameter(garbageContainer.Get(), "ReverseRotation", true);  // the container returns
    co_await dovo::WaitForSecondsRealtime(3);

    if (!OpenWorld()) co_return;
    SetParameter(rickshawBackDoor.Get(), "CloseDoor", true);
    Destroy(heap);
    Release();
    StopAnimator(garbageContainer.Get());
    StopAnimator(rickshawBackDoor.Get());
    EndOpenWorldDropoff();
}

// PickupTrash: 15 s of real time, then 2 s of game time unless the level ends.
float TrashRickshawControl::PickupLength() const { return PickupEndsLevel() ? 15 : 17; }

// DropoffTrash: the level is won at 6 s; the open world drives on at 9 s.
float TrashRickshawControl::DropoffLength() const { return OpenWorld() ? 9 : 6; }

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
