/*
 * Dispatches a vehicle's trigger contacts by zone, starts the pickup and dropoff sequences, and
 * carries out the steps both vehicles share at the end of a sequence. A button press goes through
 * Begin, which stores the start time, the length and the routine's handle; RunningSequence derives
 * the progress from these three. The sequences then call back into ReportPickup or
 * WinLevelAtDropoff, whose result tells them whether to drive on.
 */
#include "gameplay/trash_handler.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "gameplay/dovov_ozuzu_control.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_rickshaw_control.h"
#include "gameplay/trash_vehicle.h"
#include "gameplay/trash_vehicle_level_handler.h"

namespace game {

using namespace trash_vehicle;

TrashHandler* TrashHandler::Present() {
    // The truck is asked first: a scene that has started both plays the truck.
    if (DovovOzuzuControl* truck = DovovOzuzuControl::Instance.Get()) return truck;
    return TrashRickshawControl::Instance.Get();
}

void TrashHandler::StartPickup(dovo::Behaviour& host) {
    BeforePickup();
    Begin(host, PickupSequence(), PickupLength());
}

void TrashHandler::StartDropoff(dovo::Behaviour& host) {
    BeforeDropoff();
    Begin(host, DropoffSequence(), DropoffLength());
}

void TrashHandler::Begin(dovo::Behaviour& host, dovo::Routine sequence, float length) {
    startedAt_ = world().time().realtimeSinceStartup;
    length_ = length;
    sequence_ = host.StartCoroutine(std::move(sequence));
}

bool TrashHandler::PickupEndsLevel() {
    // The pickup is counted only at the end of its sequence, so the one about to start is added
    // here. With a target of 3 and 2 picked, 2 + 1 >= 3 holds and the rickshaw's length is 15 s
    // instead of 17.
    const TrashVehicleLevelHandler* level = LevelMode();
    return level && level->trashPicked + 1 >= level->trashToPick;
}

bool TrashHandler::RunningSequence(float& done, float& secondsLeft) const {
    // A length of zero or NaN also counts as not running, which keeps the division below valid. On
    // false both outputs are left unwritten.
    if (!sequence_.IsRunning() || !(length_ > 0)) return false;
    // The difference is taken in double and only then narrowed, so precision holds after a long
    // uptime. With a length of 9 s, 6 s after the press gives done 0.67 and 3 s left. A sequence
    // that outlasts its length, as when a slow time scale stretches a game-time wait, stays at 1
    // and 0.
    const auto since = static_cast<float>(world().time().realtimeSinceStartup - startedAt_);
    done = std::clamp(since / length_, 0.0f, 1.0f);
    secondsLeft = std::max(length_ - since, 0.0f);
    return true;
}

void TrashHandler::PlaceAtPickupPoint(dovo::GameObject&) {}

void TrashHandler::OnTriggerEnter(dovo::Collider& other) {
    dovo::GameObject& zone = other.gameObject();
    switch (ZoneOf(zone)) {
        case Zone::PickupPoint:
            // Comes before the fullness test in EnterPickupPoint, so a vehicle that is refused has
            // been placed too.
            PlaceAtPickupPoint(zone);
            EnterPickupPoint(*this, zone, PickupCamera(), PickupBasket());
            return;
        case Zone::DropoffPoint:
            EnterDropoffPoint(*this, zone, DropoffCamera());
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

void TrashHandler::OnTriggerExit(dovo::Collider& other) {
    if (ZoneOf(other.gameObject()) == Zone::Gate) SetGateOpen(other.gameObject(), false);
}

void TrashHandler::DisableTruckFullText() { HideTruckFullText(); }

bool TrashHandler::ReportPickup() {
    TrashVehicleLevelHandler* level = LevelMode();
    if (level) ShowBasketsAgain(*level);
    LeavePickupView(PickupBasket(), PickupCamera());
    if (level) {
        // Raises trashPicked, so it has to run before the comparison below. When the target is met
        // it has also started the garbage-collection routine.
        level->UpdateTrashPickedStatus();
        // The level is over: the garbage-collection panel takes over a frozen vehicle.
        if (level->trashPicked >= level->trashToPick) return false;
        StopPickupAnimators();
        return true;
    }
    if (OpenWorldModeManager* openWorld = OpenWorld()) {
        StopPickupAnimators();
        openWorld->UpdateTrashWeight();
        return true;
    }
    return false;
}

bool TrashHandler::WinLevelAtDropoff() {
    // Level mode alone decides the result; without a manager it is still true, and the calling
    // sequence stops.
    if (!LevelMode()) return false;
    if (DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get())
        StartCoroutine(manager->GarbageCollectionStatus());
    return true;
}

// The qualifier is needed: inside the class the plain name finds this member, which takes no
// argument.
void TrashHandler::ResumeDriving() { trash_vehicle::ResumeDriving(*this); }

void TrashHandler::Release() { trash_vehicle::Release(*this); }

void TrashHandler::EndOpenWorldDropoff() {
    if (OpenWorldModeManager* openWorld = OpenWorld())
        trash_vehicle::EndOpenWorldDropoff(*openWorld, DropoffCamera());
}

}  // namespace game
