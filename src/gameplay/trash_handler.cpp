/*
 * Joins a vehicle's trigger contacts and button presses to its pickup and dropoff work. A trigger
 * contact is sorted by zone and passed to the shared trash_vehicle functions; a press runs the
 * vehicle's own routine on the host through Begin, which keeps its handle, start time and expected
 * length for RunningSequence. The routines close through the Finish methods, which set report_ for
 * TakeReport to collect.
 */
#include "gameplay/trash_handler.h"

#include <algorithm>
#include <utility>

#include "engine/core/world.h"
#include "engine/physics/collider.h"
#include "gameplay/dovov_ozuzu_control.h"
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

// Reading clears: the exchange leaves None behind, so a second reader in the same frame gets
// nothing. There is one slot, so a later report replaces one not yet taken.
TrashHandler::Report TrashHandler::TakeReport() {
    TrashHandler* vehicle = Present();
    return vehicle ? std::exchange(vehicle->report_, Report::None) : Report::None;
}

// The length counts the driving-on wait only if the vehicle will drive on. The rickshaw's common
// waits add up to 15 s, and its last wait makes that 17 s.
void TrashHandler::StartPickup(dovo::Behaviour& host) {
    BeforePickup();
    Begin(host, PickupSequence(), PickupTiming().Length(!PickupEndsLevel()));
}

void TrashHandler::StartDropoff(dovo::Behaviour& host) {
    BeforeDropoff();
    // As the routine tests it: the level mode first, and only the open world drives on.
    Begin(host, DropoffSequence(), DropoffTiming().Length(!LevelMode() && OpenWorld()));
}

void TrashHandler::Begin(dovo::Behaviour& host, dovo::Routine sequence, double length) {
    startedAt_ = world().time().realtimeSinceStartup;
    length_ = static_cast<float>(length);
    sequence_ = host.StartCoroutine(std::move(sequence));
}

bool TrashHandler::PickupEndsLevel() {
    const TrashVehicleLevelHandler* level = LevelMode();
    return level && level->NextPickupEndsLevel();
}

// With a length of 15 s, 6 s after the press gives done 0.4 and 9 s left. A routine that outlasts
// its length stays at 1 and 0. On false both outputs are left untouched, and the length test also
// guards the division.
bool TrashHandler::RunningSequence(float& done, float& secondsLeft) const {
    if (!sequence_.IsRunning() || !(length_ > 0)) return false;
    // Subtracted as doubles and narrowed afterwards, so a long uptime does not coarsen the result.
    const auto since = static_cast<float>(world().time().realtimeSinceStartup - startedAt_);
    done = std::clamp(since / length_, 0.0f, 1.0f);
    secondsLeft = std::max(length_ - since, 0.0f);
    return true;
}

void TrashHandler::PlaceAtPickupPoint(dovo::GameObject&) {}

// At a pickup point the placing comes first, before EnterPickupPoint checks for a full vehicle and
// freezes the body.
void TrashHandler::OnTriggerEnter(dovo::Collider& other) {
    dovo::GameObject& zone = other.gameObject();
    switch (ZoneOf(zone)) {
        case Zone::PickupPoint:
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

bool TrashHandler::FinishPickup() {
    const bool alive = LevelMode() || OpenWorld();
    LeavePickupView(PickupBasket(), PickupCamera());
    if (!alive) return false;
    // Asked before the report is read (later in this frame), while the count is still the one
    // this pickup adds to.
    const bool endsLevel = PickupEndsLevel();
    // Set before the level check, so that the pickup that ends the level is reported too.
    report_ = Report::PickupDone;
    if (endsLevel) return false;
    StopPickupAnimators();
    return true;
}

bool TrashHandler::FinishLevelDropoff() {
    if (!LevelMode()) return false;
    report_ = Report::DropoffDone;
    return true;
}

// Unlike FinishPickup, which leaves the last wait and the release to the routine, this lets the
// vehicle go at once.
void TrashHandler::FinishOpenWorldDropoff() {
    LeaveDropoffView(DropoffCamera());
    trash_vehicle::ResumeDriving(*this);
    report_ = Report::DropoffDone;
}

// The qualified name is needed: inside the class, the member ResumeDriving hides the namespace
// function.
void TrashHandler::ResumeDriving() { trash_vehicle::ResumeDriving(*this); }

}  // namespace game
