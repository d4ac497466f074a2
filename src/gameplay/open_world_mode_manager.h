#pragma once
// The open-world mode: no levels, no countdown. A group of pickup points is placed in the city;
// every pickup pays coins at once and fills the weight meter; five fill it, the group goes and
// a dropoff point is placed; emptying the vehicle there pays a bonus, empties the meter and
// places a fresh group. The vehicle's finished pickups and dropoffs reach it as reports, which
// it reads after the frame's routine step (LateUpdate). Its object is active only in the
// open-world mode, so a live Instance means that mode.
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/template.h"
#include "engine/core/transform.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace game {

class OpenWorldModeManager : public dovo::Behaviour {
    DOVO_COMPONENT(OpenWorldModeManager)

    /// The open world of the running scene; set when it starts, never cleared.
    static dovo::Ref<OpenWorldModeManager> Instance;

    // Scene data.
    dovo::Ref<dovo::Transform> pickupInstantiatePosition;
    dovo::Ref<dovo::Transform> dropoffInstantiatePosition;
    dovo::TemplateRef trashPickupPoints;  // a group of at least five pickup points
    dovo::Ref<dovo::GameObject> weightText;
    dovo::Ref<dovo::Text> trashWeightText;
    dovo::Ref<dovo::Image> weightIncreaseBar;  // fill 1 = the vehicle is full
    dovo::TemplateRef trashDropoffPoint;

private:
    int weight = 0;
    int weightIncreased = 250;
    int coins = 0;  // the balance as this manager last wrote it
    int coinsCollected = 100;
    int coinsCollectedOnReset = 500;

public:
    // Set only by code.
    dovo::Ref<dovo::GameObject> Ob;          // the current pickup-point group
    dovo::Ref<dovo::GameObject> dropoffObj;  // the current dropoff point

    /// One pickup, on the vehicle's report of every open-world pickup: shows weightText for 1 s of
    /// real time, pays coinsCollected onto the stored balance at once (written to "Coins"),
    /// adds weightIncreased and 0.2 of the meter. The fifth fills it: the current group goes
    /// with its unused points, truckIsFullText and the minimap show, and 3 s of real time later
    /// the dropoff point is placed with navigatingText (hidden 3 s after that).
    void UpdateTrashWeight();
    /// One dropoff, on the vehicle's report of every open-world dropoff (once the dropoff point
    /// is gone and a fresh group placed): the weight and the meter go back to 0, the meter
    /// turns opaque white, and coinsCollectedOnReset is added to the balance this manager last
    /// wrote and stored.
    void ResetTrashWeight();

protected:
    /// Instance; the weight text at 0; the first group of pickup points; an empty meter.
    void Start() override;
    /// Reads the vehicle's report of a sequence that ended in this frame: a pickup weighs and
    /// pays; a dropoff removes the dropoff point, places a fresh group of pickup points and
    /// pays the bonus.
    void LateUpdate() override;

private:
    // The notices' timed steps, each started on this component.
    dovo::Routine DisableWeightText();
    dovo::Routine DisplayNavigationText();
    dovo::Routine DisableNavigatingText();
};

}  // namespace game
