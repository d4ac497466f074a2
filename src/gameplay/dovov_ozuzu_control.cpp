#include "gameplay/dovov_ozuzu_control.h"

#include "engine/core/reflect.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle.h"

namespace game {

using namespace trash_vehicle;

dovo::Ref<DovovOzuzuControl> DovovOzuzuControl::Instance;

void DovovOzuzuControl::Start() { Instance = this; }

void DovovOzuzuControl::PlaceAtPickupPoint(dovo::GameObject& point) {
    // The truck stands on the point, turned like it, even when it then turns out full.
    dovo::Transform& at = transform();
    const dovo::Vec3 position = point.transform().position();
    at.SetPositionAndRotation({position.x, at.position().y, position.z},
                              point.transform().rotation());
}

void DovovOzuzuControl::BeforePickup() { StartAnimator(door.Get(), "CloseDoor", false); }

void DovovOzuzuControl::BeforeDropoff() { StartAnimator(tank.Get(), "ResetTank", false); }

void DovovOzuzuControl::StopPickupAnimators() {
    StopAnimator(door.Get());
    StopAnimator(trashBasketHolder.Get());
    StopAnimator(Child(trashBasketPicked, "Cap"));
}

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

    if (!ReportPickup()) co_return;
    co_await dovo::WaitForSeconds(2);
    ResumeDriving();
}

dovo::Routine DovovOzuzuControl::OpenDoor() {
    // The drop button has started the tank's motion.
    co_await dovo::WaitForSeconds(2);
    StartAnimator(door.Get(), "CloseDoor", false);  // the door opens
    co_await dovo::WaitForSecondsRealtime(2);
    const dovo::Ref<dovo::GameObject> heap = CreateCopy(garbageSacksToDrop, garbagePosition);
    PlayTrashFalling();
    co_await dovo::WaitForSecondsRealtime(3);
    // In the level mode the level is won; door, heap and frozen truck stay behind the panels.
    if (WinLevelAtDropoff() || !OpenWorld()) co_return;
    SetParameter(tank.Get(), "ResetTank", true);  // the tank returns
    co_await dovo::WaitForSecondsRealtime(2);
    SetParameter(door.Get(), "CloseDoor", true);
    co_await dovo::WaitForSecondsRealtime(3);

    if (!OpenWorld()) co_return;
    Destroy(heap);
    Release();
    StopAnimator(tank.Get());
    EndOpenWorldDropoff();
}

// RotateBasketHolder: 19.1 s of real time, then 2 s of game time unless the level ends.
float DovovOzuzuControl::PickupLength() const { return PickupEndsLevel() ? 19.1f : 21.1f; }

// OpenDoor: the level is won at 7 s; the open world drives on at 12 s.
float DovovOzuzuControl::DropoffLength() const { return OpenWorld() ? 12 : 7; }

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
