#pragma once
// One level of the level mode, on the level's object. It holds the level's data (time limit,
// trash target, description, garbage-collection text, cutscenes), plays the optional start
// cutscene, counts the time down once the player has confirmed the description, shows the time
// left and the trash picked, and ends the level: the fail routine when the time runs out, the
// garbage-collection routine when the target is met or the vehicle has emptied its load at the
// dropoff point (both routines of the gameplay manager, run on this component). The vehicle's
// finished pickups and dropoffs reach it as reports, which it reads after the frame's routine
// step (LateUpdate). Only the activated level's handler runs; it is Instance from its start.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/transform.h"
#include "engine/ui/text.h"

namespace game {

class TrashVehicleLevelHandler : public dovo::Behaviour {
    DOVO_COMPONENT(TrashVehicleLevelHandler)

    /// The handler of the running level; set when it starts. Absent in the open world.
    static dovo::Ref<TrashVehicleLevelHandler> Instance;

    // Scene data.
    std::vector<dovo::Ref<dovo::GameObject>> trashBaskets;  // shown again after every pickup
    dovo::Ref<dovo::GameObject> startCutscene;
    dovo::Ref<dovo::GameObject> endingCutscene;
    dovo::Ref<dovo::Transform> vehicleStopPosition;  // may be unset
    dovo::Ref<dovo::GameObject> levelObjects;        // hidden while a cutscene plays
    float levelTime = 0;                             // seconds left; the scene gives the time limit
    int trashToPick = 0;                             // the trash target
    int trashPicked = 0;                             // picked so far
    dovo::Ref<dovo::Text> trashToPickText;           // may be unset
    dovo::Ref<dovo::Text> trashPickedText;
    dovo::Ref<dovo::Text> timerText;
    /// Run-time: the countdown runs. Set by the manager's OK and AfterEndingCutscene, cleared
    /// by the vehicles when an ending cutscene starts; never read from data.
    bool isStartTimer = false;
    std::string levelDescription;
    std::string garbageCollectionStatus;
    bool isStartCutscene = false;  // the level opens with startCutscene; cleared when it ends

    /// The start cutscene's end: on to the description panel.
    void EndStartCutscene();
    /// Counts one picked trash item; at the target the level is won.
    void UpdateTrashPickedStatus();
    /// Whether one more picked item meets the trash target: the pickup under way is the
    /// level's last.
    bool NextPickupEndsLevel() const;

    /// The countdown as shown: whole minutes (at least two digits), ":", seconds (two digits)
    /// of `secondsLeft` truncated toward zero; 754.6 reads "12:34", 7500 reads "125:00".
    static std::string CountdownText(float secondsLeft);

protected:
    void Start() override;
    void Update() override;
    /// Reads the vehicle's report of a sequence that ended in this frame: a pickup shows the
    /// level's baskets again and counts; a dropoff wins the level.
    void LateUpdate() override;

private:
    /// The countdown stops and the manager's garbage-collection routine starts, run here.
    void WinLevel();
};

}  // namespace game
