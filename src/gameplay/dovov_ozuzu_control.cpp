#include "gameplay/dovov_ozuzu_control.h"

#include "engine/core/reflect.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle.h"

namespace game {

using namespace trash_vehicle;

dovo::Ref<DovovOzuzuControl> DovovOzuzuControl::Instance;

namespace {

using dovo::WaitForSeconds;
using dovo::WaitForSecondsRealtime;

// The pickup's waits, as RotateBasketHolder takes them: on real time, so that they go on behind
// stopped panels, but for the one before the truck drives on.
constexpr dovo::TimedWait kPickupWaits[] = {
    WaitForSecondsRealtime(2),    // the door opens
    WaitForSecondsRealtime(3),    // the holder lifts the basket
    WaitForSecondsRealtime(3),    // the cap opens
    WaitForSecondsRealtime(2),    // the trash falls in
    WaitForSecondsRealtime(2),    // the cap closes
    WaitForSecondsRealtime(2),    // the holder lowers the basket
    WaitForSecondsRealtime(2.1),  // the door closes
    WaitForSecondsRealtime(3),    // the trash is gone
};
constexpr dovo::TimedWait kPickupDrivingOn[] = {WaitForSeconds(2)};
constexpr SequenceTiming kPickup{kPickupWaits, kPickupDrivingOn};

// The dropoff's waits, as OpenDoor takes them: the level mode's ends with the heap; the open
// world's goes on until the tank and the door are back. The first holds with the time scale.
constexpr dovo::TimedWait kDropoffWaits[] = {
    WaitForSeconds(2),          // the tank tips
    WaitForSecondsRealtime(2),  // the door opens
    WaitForSecondsRealtime(3),  // the heap falls out
};
constexpr dovo::TimedWait kDropoffDrivingOn[] = {
    WaitForSecondsRealtime(2),  // the tank returns
    WaitForSecondsRealtime(3),  // the door closes
};
constexpr SequenceTiming kDropoff{kDropoffWaits, kDropoffDrivingOn};

}  // namespace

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

const SequenceTiming& DovovOzuzuControl::PickupTiming() const { return kPickup; }

const SequenceTiming& DovovOzuzuControl::DropoffTiming() const { return kDropoff; }

dovo::Routine DovovOzuzuControl::RotateBasketHolder() {
    SequenceClock wait(kPickup);
    co_await wait.Next();  // the pickup button has opened the door
    StartAnimator(trashBasketHolder.Get(), "ReverseHolder", false);  // the holder lifts
    co_await wait.Next();
    StartAnimator(Child(trashBasketPicked, "Cap"), "CloseBasket", false);  // the cap opens
    co_await wait.Next();
    const dovo::Ref<dovo::GameObject> trash =
        CreateCopy(AnyOf(world(), garbageSacksToPick), instantiatePosition);
    PlayTrashFalling();
    co_await wait.Next();
    SetParameter(Child(trashBasketPicked, "Cap"), "CloseBasket", true);
    co_await wait.Next();
    SetParameter(trashBasketHolder.Get(), "ReverseHolder", true);  // the holder lowers
    co_await wait.Next();
    SetParameter(door.Get(), "CloseDoor", true);
    co_await wait.Next();
    Destroy(trash);
    co_await wait.Next();

    if (!FinishPickup()) co_return;
    co_await wait.Next();
    ResumeDriving();
}

dovo::Routine DovovOzuzuControl::OpenDoor() {
    SequenceClock wait(kDropoff);
    co_await wait.Next();                           // the drop button has started the tank's motion
    StartAnimator(door.Get(), "CloseDoor", false);  // the door opens
    co_await wait.Next();
    const dovo::Ref<dovo::GameObject> heap = CreateCopy(garbageSacksToDrop, garbagePosition);
    PlayTrashFalling();
    co_await wait.Next();
    // In the level mode the dropoff has won the level.
    if (FinishLevelDropoff() || !OpenWorld()) co_return;
    SetParameter(tank.Get(), "ResetTank", true);  // the tank returns
    co_await wait.Next();
    SetParameter(door.Get(), "CloseDoor", true);
    co_await wait.Next();

    if (!OpenWorld()) co_return;
    Destroy(heap);
    StopAnimator(tank.Get());
    FinishOpenWorldDropoff();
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
