#include "gameplay/trash_rickshaw_control.h"

#include "engine/core/reflect.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle.h"

namespace game {

using namespace trash_vehicle;

dovo::Ref<TrashRickshawControl> TrashRickshawControl::Instance;

namespace {

using dovo::WaitForSeconds;
using dovo::WaitForSecondsRealtime;

// The pickup's waits, as PickupTrash takes them: on real time, so that they go on behind stopped
// panels, but for the one before the rickshaw drives on.
constexpr dovo::TimedWait kPickupWaits[] = {
    WaitForSecondsRealtime(2),  // before the holder lifts
    WaitForSecondsRealtime(2),  // the holder lifts the basket
    WaitForSecondsRealtime(2),  // the cap opens
    WaitForSecondsRealtime(2),  // the trash falls in
    WaitForSecondsRealtime(2),  // the cap closes
    WaitForSecondsRealtime(5),  // the holder lowers the basket
};
constexpr dovo::TimedWait kPickupDrivingOn[] = {WaitForSeconds(2)};
constexpr SequenceTiming kPickup{kPickupWaits, kPickupDrivingOn};

// The dropoff's waits, as DropoffTrash takes them, all on real time: the level mode's ends with
// the heap; the open world's goes on until the container is back.
constexpr dovo::TimedWait kDropoffWaits[] = {
    WaitForSecondsRealtime(2),  // the back door opens
    WaitForSecondsRealtime(2),  // the container tips
    WaitForSecondsRealtime(2),  // the heap falls out
};
constexpr dovo::TimedWait kDropoffDrivingOn[] = {
    WaitForSecondsRealtime(3),  // the container returns
};
constexpr SequenceTiming kDropoff{kDropoffWaits, kDropoffDrivingOn};

}  // namespace

void TrashRickshawControl::Start() { Instance = this; }

void TrashRickshawControl::BeforeDropoff() {
    StartAnimator(rickshawBackDoor.Get(), "CloseDoor", false);
}

void TrashRickshawControl::StopPickupAnimators() {
    StopAnimator(trashBasketHolder.Get());
    StopAnimator(Child(trashBasket, "Cap"));
}

const SequenceTiming& TrashRickshawControl::PickupTiming() const { return kPickup; }

const SequenceTiming& TrashRickshawControl::DropoffTiming() const { return kDropoff; }

dovo::Routine TrashRickshawControl::PickupTrash() {
    SequenceClock wait(kPickup);
    co_await wait.Next();
    StartAnimator(trashBasketHolder.Get(), "ReverseHolder", false);  // the holder lifts
    co_await wait.Next();
    StartAnimator(Child(trashBasket, "Cap"), "CloseBasket", false);  // the cap opens
    co_await wait.Next();
    const dovo::Ref<dovo::GameObject> trash =
        CreateCopy(AnyOf(world(), garbageSacksToPick), instantiatePosition);
    PlayTrashFalling();
    co_await wait.Next();
    SetParameter(Child(trashBasket, "Cap"), "CloseBasket", true);
    co_await wait.Next();
    Destroy(trash);
    SetParameter(trashBasketHolder.Get(), "ReverseHolder", true);  // the holder lowers
    co_await wait.Next();

    if (!FinishPickup()) co_return;
    co_await wait.Next();
    ResumeDriving();
}

dovo::Routine TrashRickshawControl::DropoffTrash() {
    SequenceClock wait(kDropoff);
    co_await wait.Next();  // the drop button has opened the back door, if there is one
    StartAnimator(garbageContainer.Get(), "ReverseRotation", false);  // the container tips
    co_await wait.Next();
    const dovo::Ref<dovo::GameObject> heap = CreateCopy(garbageSacksToDrop, garbagePosition);
    PlayTrashFalling();
    co_await wait.Next();
    // In the level mode the dropoff has won the level.
    if (FinishLevelDropoff() || !OpenWorld()) co_return;
    SetParameter(garbageContainer.Get(), "ReverseRotation", true);  // the container returns
    co_await wait.Next();

    if (!OpenWorld()) co_return;
    SetParameter(rickshawBackDoor.Get(), "CloseDoor", true);
    Destroy(heap);
    StopAnimator(garbageContainer.Get());
    StopAnimator(rickshawBackDoor.Get());
    FinishOpenWorldDropoff();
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
