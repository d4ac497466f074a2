#pragma once
// The base of the vehicles' trash handlers (the truck's DovovOzuzuControl and the rickshaw's
// TrashRickshawControl), on a vehicle's root object with its rigid body. It turns the vehicle's
// contacts with pickup points, dropoff points, gates and cutscene zones into the game's trash
// work, the same for both; each vehicle brings its own objects and its own two sequences. The
// gameplay manager's pick-up and drop buttons reach the vehicle through StartPickup and
// StartDropoff, which run the sequence on the manager's component; at their end the sequences
// report here to the level handler (level mode) or to the open-world manager.
//
// Main thread only: trigger callbacks, delayed calls and routine steps.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace dovo {
class Collider;
}

namespace game {

class TrashHandler : public dovo::Behaviour {
public:
    /// The handler of the running scene's vehicle: the truck's when one is present, otherwise
    /// the rickshaw's; null without either.
    static TrashHandler* Present();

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
    /// Seconds from the button press to the end of each sequence, all its waits together
    /// (the game-time ones at a time scale of 1), in the mode that runs now.
    virtual float PickupLength() const = 0;
    virtual float DropoffLength() const = 0;
    /// In the level mode, the pickup about to start brings the level's target: its sequence
    /// ends without the last wait.
    static bool PickupEndsLevel();
    /// The vehicle's camera and basket shown at a pickup point, and its dropoff camera.
    virtual const dovo::Ref<dovo::GameObject>& PickupCamera() const = 0;
    virtual const dovo::Ref<dovo::GameObject>& PickupBasket() const = 0;
    virtual const dovo::Ref<dovo::GameObject>& DropoffCamera() const = 0;

    /// Returns the vehicle's pickup animators to rest (disabled: back in their initial state),
    /// so that the next pickup starts from rest.
    virtual void StopPickupAnimators() = 0;

    /// The end of a pickup: the level's baskets stand again, the pickup view gives way to the
    /// chase camera, and the pickup is reported. True when the vehicle drives on (after its 2 s
    /// of game time); false when the level's target is met (the vehicle stays frozen for the
    /// panels) or no mode is alive.
    bool ReportPickup();
    /// In the level mode a finished dropoff wins the level: the garbage-collection routine
    /// starts, run by this component, and this returns true.
    bool WinLevelAtDropoff();
    /// Release, change-camera button, dashboard and controls: the vehicle drives on.
    void ResumeDriving();
    void Release();
    /// The end of an open-world dropoff once the vehicle is released (trash_vehicle.h).
    void EndOpenWorldDropoff();

private:
    void Begin(dovo::Behaviour& host, dovo::Routine sequence, float length);

    dovo::RoutineHandle sequence_;  // the one the last press started
    double startedAt_ = 0;          // its press, in real seconds since start-up
    float length_ = 0;
};

}  // namespace game
