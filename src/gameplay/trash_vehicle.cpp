/*
 * Carries out what happens to the vehicle, the cameras and the gameplay manager's interface at
 * each kind of zone, and undoes it afterwards. The manager and the two mode handlers are looked up
 * through their Instance references on each call, and steps whose object is absent are skipped.
 * Entering a pickup or dropoff point freezes the vehicle, hides the controls and swaps cameras,
 * unless a pickup is refused. The way back has two stages: a Leave function restores the chase
 * camera, then ResumeDriving returns the body and the controls.
 */
#include "gameplay/trash_vehicle.h"

#include "engine/anim/animator.h"
#include "engine/anim/particle_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/scene/scene_manager.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle_level_handler.h"
#include "hud/map_marker.h"

namespace game {

namespace trash_vehicle {
namespace {

using dovo::GameObject;
using dovo::Ref;

constexpr float kFullTextSeconds = 3;  // game time

DovovOzuzuGameManager* Manager() { return DovovOzuzuGameManager::Instance.Get(); }

// One of the manager's objects, shown or hidden; nothing without a manager.
void ShowOf(Ref<GameObject> DovovOzuzuGameManager::*field, bool shown) {
    // The member pointer is applied only once a manager is known to exist, so callers can name a
    // field without holding a manager themselves.
    if (DovovOzuzuGameManager* manager = Manager()) Show(manager->*field, shown);
}

// A scale of 0 makes the object vanish while its active flag stays as it was. Showing it again
// sets exactly 1 on each axis, whatever scale it had before.
void SetScaleOf(Ref<GameObject> DovovOzuzuGameManager::*field, float scale) {
    DovovOzuzuGameManager* manager = Manager();
    if (!manager) return;
    if (GameObject* object = (manager->*field).Get())
        object->transform().SetLocalScale({scale, scale, scale});
}

// A kinematic body is not moved by forces or collisions, which is what holds the vehicle still. A
// vehicle without a Rigidbody is left as it is.
void SetKinematic(dovo::Component& vehicle, bool kinematic) {
    if (auto* body = vehicle.gameObject().GetComponent<dovo::Rigidbody>())
        body->SetKinematic(kinematic);
}

// Only a direct child counts: if the lookup returns something deeper, its parent is another
// transform and nothing is hidden. A missing child is passed over silently, so a point need not
// have every decoration.
void HideChild(GameObject& object, std::string_view name) {
    if (dovo::Transform* child = object.transform().Find(name);
        child && child->parent() == &object.transform())
        child->gameObject().SetActive(false);
}

// A used point never triggers again.
void DisableTrigger(GameObject& point) {
    // Only the collider is switched off and the point's object stays active, unlike a dropoff
    // point, which is deactivated whole.
    if (auto* box = point.GetComponent<dovo::BoxCollider>()) {
        box->SetEnabled(false);
        return;
    }
    dovo::LogWarning("trash vehicle: [" + point.transform().Path() +
                     "] pickup point has no BoxCollider to disable; it will trigger again");
}

}  // namespace

Zone ZoneOf(const GameObject& object) {
    if (object.CompareTag("TrashPickupPoint")) return Zone::PickupPoint;
    if (object.CompareTag("TrashDropoffPoint")) return Zone::DropoffPoint;
    if (object.CompareTag("Gate")) return Zone::Gate;
    if (object.CompareTag("Cutscene")) return Zone::Cutscene;
    return Zone::None;
}

TrashVehicleLevelHandler* LevelMode() { return TrashVehicleLevelHandler::Instance.Get(); }

OpenWorldModeManager* OpenWorld() { return OpenWorldModeManager::Instance.Get(); }

// Full means a fill of exactly 1, so at 0.99 the vehicle may still pick up. Without a bar it never
// counts as full.
bool IsFull(const OpenWorldModeManager& openWorld) {
    return openWorld.weightIncreaseBar && openWorld.weightIncreaseBar->fillAmount() == 1.0f;
}

void Freeze(dovo::Component& vehicle) { SetKinematic(vehicle, true); }

void Release(dovo::Component& vehicle) { SetKinematic(vehicle, false); }

void HideDashboardAndControls() {
    SetScaleOf(&DovovOzuzuGameManager::dashBoard, 0);
    SetScaleOf(&DovovOzuzuGameManager::controllerButtons, 0);
}

void ShowDashboardAndControls() {
    SetScaleOf(&DovovOzuzuGameManager::dashBoard, 1);
    SetScaleOf(&DovovOzuzuGameManager::controllerButtons, 1);
}

// The open world is asked first, so it decides if both modes are present. Each mode retires the
// point in its own way, then both share the steps that hide its decorations, freeze the vehicle
// and change the view.
void EnterPickupPoint(dovo::Behaviour& vehicle, GameObject& point,
                      const Ref<GameObject>& pickupCamera, const Ref<GameObject>& basket) {
    if (OpenWorldModeManager* openWorld = OpenWorld()) {
        // A full vehicle is turned away; the point stays as it is, to be used after a dropoff.
        if (IsFull(*openWorld)) {
            // This path returns before the trigger is disabled or the vehicle frozen, so the
            // player simply drives on. The text is taken down after 3 s by a method looked up by
            // name, so that string must match the name each vehicle registers.
            ShowOf(&DovovOzuzuGameManager::truckIsFullText, true);
            vehicle.Invoke("DisableTruckFullText", kFullTextSeconds);
            return;
        }
        ShowOf(&DovovOzuzuGameManager::pickupTrashButton, true);
        ShowOf(&DovovOzuzuGameManager::changeCameraButton, false);
        if (auto* particles = point.GetComponent<dovo::ParticleSystem>()) particles->Stop();
        DisableTrigger(point);
        HideChild(point, "Flash");
        // Off the radar: the point is used.
        if (auto* marker = point.GetComponent<MapMarker>()) point.world().Destroy(*marker);
    } else if (LevelMode()) {
        ShowOf(&DovovOzuzuGameManager::pickupTrashButton, true);
        ShowOf(&DovovOzuzuGameManager::changeCameraButton, false);
        // The level mode removes the particle system altogether, where the open world only stops
        // it.
        if (auto* particles = point.GetComponent<dovo::ParticleSystem>())
            point.world().Destroy(*particles);
        DisableTrigger(point);
        HideChild(point, "Flash");
    } else {
        // With neither mode present the vehicle is not frozen and the point stays usable; freezing
        // here would leave it with no pickup button to go on with.
        return;
    }
    HideChild(point, "Circle");
    HideChild(point, "Glow");
    HideChild(point, "basket");
    HideDashboardAndControls();
    Freeze(vehicle);
    Show(pickupCamera, true);
    Show(basket, true);
    ShowOf(&DovovOzuzuGameManager::trashVehicleCamera, false);
}

// No mode is checked here; the routine does that later, once the load is out. Only the point's
// rotation is taken over, so the vehicle turns where it stands and keeps its position.
void EnterDropoffPoint(dovo::Component& vehicle, GameObject& point,
                       const Ref<GameObject>& dropoffCamera) {
    ShowOf(&DovovOzuzuGameManager::dropTrashButton, true);
    ShowOf(&DovovOzuzuGameManager::changeCameraButton, false);
    point.SetActive(false);
    vehicle.transform().SetRotation(point.transform().rotation());
    HideDashboardAndControls();
    Freeze(vehicle);
    Show(dropoffCamera, true);
    ShowOf(&DovovOzuzuGameManager::trashVehicleCamera, false);
}

// Entering and leaving the gate's trigger both come here, with true and false; a gate without an
// Animator ignores them.
void SetGateOpen(GameObject& gate, bool open) {
    if (auto* animator = gate.GetComponent<dovo::Animator>()) animator->SetBool("OpenGate", open);
}

// Unlike the pickup and dropoff entries, this has no counterpart here that releases the vehicle or
// brings the play panel back.
void EnterCutsceneZone(dovo::Component& vehicle, GameObject& zone) {
    // Cutscene zones belong to levels; the open world has no ending cutscene to play.
    TrashVehicleLevelHandler* level = LevelMode();
    if (!level) return;
    Freeze(vehicle);
    if (level->vehicleStopPosition) {
        const dovo::Vec3 stop = level->vehicleStopPosition->position();
        dovo::Transform& at = vehicle.transform();
        // Only x and z come from the stop position; the height stays the vehicle's own. A vehicle
        // at (4, 0.5, 9) with a stop at (10, 0, 20) ends at (10, 0.5, 20).
        at.SetPosition({stop.x, at.position().y, stop.z});
    }
    zone.SetActive(false);
    Show(level->levelObjects, false);
    Show(level->endingCutscene, true);
    ShowOf(&DovovOzuzuGameManager::trashVehicleCamera, false);
    ShowOf(&DovovOzuzuGameManager::playPanel, false);
    level->isStartTimer = false;
}

void HideTruckFullText() { ShowOf(&DovovOzuzuGameManager::truckIsFullText, false); }

void PlayTrashFalling() {
    if (DovovOzuzuGameManager* manager = Manager(); manager && manager->trashFallingSound)
        manager->trashFallingSound->Play();
}

// The vehicle stays frozen and its controls hidden after this; they come back with ResumeDriving,
// which a pickup that ends the level never reaches.
void LeavePickupView(const Ref<GameObject>& basket, const Ref<GameObject>& pickupCamera) {
    Show(basket, false);
    Show(pickupCamera, false);
    ShowOf(&DovovOzuzuGameManager::trashVehicleCamera, true);
}

void LeaveDropoffView(const Ref<GameObject>& dropoffCamera) {
    Show(dropoffCamera, false);
    ShowOf(&DovovOzuzuGameManager::trashVehicleCamera, true);
}

// Does not touch the cameras, so the matching Leave function has to run before it.
void ResumeDriving(dovo::Component& vehicle) {
    Release(vehicle);
    ShowOf(&DovovOzuzuGameManager::changeCameraButton, true);
    ShowDashboardAndControls();
}

}  // namespace trash_vehicle

}  // namespace game
