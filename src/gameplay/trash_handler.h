#pragma once
// The base of the vehicles' trash handlers (the truck's DovovOzuzuControl and the rickshaw's
// TrashRickshawControl), on a vehicle's root object with its rigid body. It turns the vehicle's
// contacts with pickup points, dropoff points, gates and cutscene zones into the game's trash
// work, the same for both; each vehicle brings its own objects and its own two sequences. The
// gameplay manager's pick-up and drop buttons reach the vehicle through StartPickup and
// StartDropoff, which run the sequence on the manager's component.
//
// A finished sequence calls nobody: it leaves a report ("pickup done", "dropoff done") that the
// level handler (level mode) or the open-world manager reads in its own LateUpdate, after the
// frame's routine step in which the sequence ended, and acts on. So a press reads in one
// direction: manager, vehicle, report, reader.
//
// Main thread only: trigger callbacks, delayed calls and routine steps.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "gameplay/sequence_timing.h"

namespace dovo {
class Collider;
}

namespace game {

class TrashHandler : public dovo::Behaviour {
public:
    /// What a finished sequence reports.
    enum class Report { None, PickupDone, DropoffDone };

    /// The handler of the running scene's vehicle: the truck's when one is present, otherwise
    /// the rickshaw's; null without either.
    static TrashHandler* Present();

    /// Takes the present vehicle's report of its last finished sequence: read once, by the
    /// level handler or the open-world manager in their LateUpdate. None without a report (or
    /// without a vehicle).
    static Report TakeReport();

    /// The pick-up button: the vehicle's own preparation (the truck opens its door), then its
    /// pickup sequence, run by `host` (the gameplay manager).
    void StartPickup(dovo::Behaviour& host);
    /// The drop button: the vehicle's own preparation (the truck's tank starts to tip, the
    /// rickshaw's back door opens), then its dropoff sequence, run by `host`.
    void StartDropoff(dovo::Behaviour& host);

    /// While the sequence that the last button press started runs: how far it has come by its
    /// time (0..1, the real seconds since the press over its length) and the seconds it has
    /// left. False when none runs (never started, ended, or its host gone).
    bool RunningSequence(float& done, float& secondsLeft) const;

protected:
    void OnTriggerEnter(dovo::Collider& other) override;
    void OnTriggerExit(dovo::Collider& other) override;
    /// Hides the gameplay manager's truckIsFullText; run by a delayed call by name, which each
    /// vehicle registers.
    void DisableTruckFullText();

    /// Where the vehicle stands at a pickup point before anything else happens there (the
    /// truck on the point, turned like it; the rickshaw where it entered).
    virtual void PlaceAtPickupPoint(dovo::GameObject& point);
    virtual void BeforePickup() {}
    virtual void BeforeDropoff() {}
    virtual dovo::Routine PickupSequence() = 0;
    virtual dovo::Routine DropoffSequence() = 0;
    /// The waits of each sequence, which its routine takes through a SequenceClock.
    virtual const SequenceTiming& PickupTiming() const = 0;
    virtual const SequenceTiming& DropoffTiming() const = 0;
    /// The vehicle's camera and basket shown at a pickup point, and its dropoff camera.
    virtual const dovo::Ref<dovo::GameObject>& PickupCamera() const = 0;
    virtual const dovo::Ref<dovo::GameObject>& PickupBasket() const = 0;
    virtual const dovo::Ref<dovo::GameObject>& DropoffCamera() const = 0;

    /// Returns the vehicle's pickup animators to rest (disabled: back in their initial state),
    /// so that the next pickup starts from rest.
    virtual void StopPickupAnimators() = 0;

    /// The end of a pickup's common waits: the pickup view gives way to the chase camera and
    /// "pickup done" is reported. True when the vehicle drives on after its last wait (its
    /// pickup animators back at rest); false when this pickup meets the level's target (the
    /// vehicle stays frozen for the panels) or no mode is alive (nothing is reported).
    bool FinishPickup();
    /// In the level mode a dropoff ends here, having won the level: "dropoff done" is reported
    /// and this returns true (door or container, heap and frozen vehicle stay behind the panels).
    bool FinishLevelDropoff();
    /// The end of an open-world dropoff, once its own parts are put away: the dropoff camera
    /// gives way to the chase camera, the vehicle drives on and "dropoff done" is reported
    /// (the open-world manager places fresh pickup points and pays).
    void FinishOpenWorldDropoff();
    /// Release, change-camera button, dashboard and controls: the vehicle drives on.
    void ResumeDriving();

private:
    void Begin(dovo::Behaviour& host, dovo::Routine sequence, double length);
    /// In the level mode, the pickup about to start or under way brings the level's target.
    static bool PickupEndsLevel();

    dovo::RoutineHandle sequence_;  // the one the last press started
    double startedAt_ = 0;          // its press, in real seconds since start-up
    float length_ = 0;
    Report report_ = Report::None;  // until a reader takes it
};

}  // namespace game
