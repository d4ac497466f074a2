#pragma once
// The building blocks of the truck's and the rickshaw's handlers (TrashHandler): the zones they
// meet (tags in the order the handlers test them, pickup points with the refusal of a full
// open-world vehicle, dropoff points, gates, cutscene zones), the mode test, freezing and
// releasing the vehicle, shrinking and restoring the dashboard and controls, and the steps of
// their sequences that touch the gameplay manager's objects.
//
// The objects switched here belong to the gameplay manager (DovovOzuzuGameManager::Instance)
// and the level handler; an absent manager, handler or object is skipped. Main thread only:
// trigger callbacks, delayed calls and routine steps.

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "gameplay/scene_steps.h"

namespace game {

class TrashVehicleLevelHandler;
class OpenWorldModeManager;

namespace trash_vehicle {

/// The zones a vehicle reacts to, in the order the trigger handlers test their tags.
enum class Zone { None, PickupPoint, DropoffPoint, Gate, Cutscene };

/// The zone `object`'s tag names: "TrashPickupPoint", "TrashDropoffPoint", "Gate", "Cutscene";
/// None for any other tag (or none).
Zone ZoneOf(const dovo::GameObject& object);

/// The level handler while the level mode runs (Instance set and alive), else null.
TrashVehicleLevelHandler* LevelMode();
/// The open-world manager while the open-world mode runs, else null.
OpenWorldModeManager* OpenWorld();
/// The open world's meter reads exactly 1: the vehicle takes no more trash.
bool IsFull(const OpenWorldModeManager& openWorld);

/// Makes the vehicle's rigid body (on the handler's object) kinematic: physics stops moving it.
void Freeze(dovo::Component& vehicle);
/// Makes it dynamic again, from rest.
void Release(dovo::Component& vehicle);
/// Scales the manager's dashBoard and controllerButtons to zero; they stay active.
void HideDashboardAndControls();
/// Scales them back to one.
void ShowDashboardAndControls();

/// A vehicle has entered pickup point `point` (the truck has already been placed on it).
/// In the open world a full meter refuses it: truckIsFullText shows, the vehicle's delayed
/// DisableTruckFullText is scheduled after 3 s of game time and the point is left untouched.
/// Otherwise the point is used up (pickup button shown, effects off, collider disabled, its
/// Circle, Glow and basket hidden; in the open world its MapMarker removed, in the level mode
/// its particle system) and the vehicle waits frozen, dashboard hidden, with `pickupCamera` and
/// `basket` shown in place of the chase camera. Nothing without a live mode.
void EnterPickupPoint(dovo::Behaviour& vehicle, dovo::GameObject& point,
                      const dovo::Ref<dovo::GameObject>& pickupCamera,
                      const dovo::Ref<dovo::GameObject>& basket);
/// A vehicle has entered dropoff point `point`, in either mode: the drop button shows, the
/// zone disappears, the vehicle turns to the point's rotation (where it stands) and waits
/// frozen, dashboard hidden, with `dropoffCamera` in place of the chase camera.
void EnterDropoffPoint(dovo::Component& vehicle, dovo::GameObject& point,
                       const dovo::Ref<dovo::GameObject>& dropoffCamera);
/// Sets the gate's animator parameter "OpenGate".
void SetGateOpen(dovo::GameObject& gate, bool open);
/// A vehicle has entered a cutscene zone: in the level mode it is frozen (at the level's stop
/// position, on its own height, when there is one), the zone and the level objects hide, the
/// ending cutscene shows in place of the chase camera and the play panel, and the countdown
/// stops. Outside the level mode nothing happens.
void EnterCutsceneZone(dovo::Component& vehicle, dovo::GameObject& zone);

/// Hides the manager's truckIsFullText (what both handlers' DisableTruckFullText do).
void HideTruckFullText();

// ----- steps of the sequences ---------------------------------------------------------------

/// Plays the manager's trashFallingSound.
void PlayTrashFalling();
/// The end of a pickup, common to both vehicles: the basket and the pickup camera hide and the
/// chase camera shows.
void LeavePickupView(const dovo::Ref<dovo::GameObject>& basket,
                     const dovo::Ref<dovo::GameObject>& pickupCamera);
/// The end of a dropoff that goes on driving, common to both vehicles: the dropoff camera hides
/// and the chase camera shows.
void LeaveDropoffView(const dovo::Ref<dovo::GameObject>& dropoffCamera);
/// The last step of a sequence that goes on driving: release the vehicle, show the change-camera
/// button, the dashboard and the controls.
void ResumeDriving(dovo::Component& vehicle);

}  // namespace trash_vehicle

}  // namespace game
