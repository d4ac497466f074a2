/*
 * Runs one level from its opening to its end. Start publishes the handler and fills in the texts,
 * or shows the start cutscene and leaves the target and description to EndStartCutscene. While
 * isStartTimer is set, Update spends levelTime and starts the manager's fail routine once the time
 * is below zero. LateUpdate turns the vehicle's reports into a counted item or a win. Both endings
 * clear isStartTimer before they start their routine, so the countdown does not go on beneath it.
 */
#include "gameplay/trash_vehicle_level_handler.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>

#include "ads/ads_manager.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/scene_steps.h"
#include "gameplay/trash_handler.h"

namespace game {

dovo::Ref<TrashVehicleLevelHandler> TrashVehicleLevelHandler::Instance;

namespace {

// Whole seconds toward zero; a time beyond the 32-bit range (bad level data) stays at its end.
int WholeSeconds(float seconds) {
    // NaN would pass through trunc and clamp unchanged, and converting it to int is undefined, so
    // it is answered first.
    if (std::isnan(seconds)) return 0;
    // Held as a double, which represents the largest int exactly; a float would round it up to
    // 2147483648, which no longer fits the cast below.
    constexpr double kMax = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(static_cast<double>(seconds)), -kMax, kMax));
}

}  // namespace

std::string TrashVehicleLevelHandler::CountdownText(float secondsLeft) {
    const int t = WholeSeconds(secondsLeft);
    const int minutes = t / 60;
    // Room for the widest result: the upper limit of 2147483647 s reads "35791394:07", 11
    // characters and the terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", minutes, t - 60 * minutes);
    return text;
}

void TrashVehicleLevelHandler::Start() {
    Instance = this;
    // The countdown writes the timer only once it runs; until then the limit shows, where the
    // scene's placeholder would read as a level already lost.
    if (timerText) timerText->text = CountdownText(levelTime);
    DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get();
    // With a cutscene the target, the description and the banner wait for EndStartCutscene; this
    // branch returns before them.
    if (isStartCutscene) {
        Show(startCutscene, true);
        Show(levelObjects, false);
        if (manager) {
            Show(manager->trashVehicleCamera, false);
            Show(manager->playPanel, false);
            Show(manager->levelDescriptionPanel, false);
        }
        isStartTimer = false;
        return;
    }
    if (trashToPickText) trashToPickText->text = std::to_string(trashToPick);
    if (manager && manager->descriptionText) manager->descriptionText->text = levelDescription;
    AdsManager::Instance().ShowBanner_Admob(DovovOzuzuGameManager::kPanelsBanner);
}

// Undoes the cutscene branch of Start, then does the steps that branch skipped. The countdown
// stays off here, since isStartTimer is not touched.
void TrashVehicleLevelHandler::EndStartCutscene() {
    isStartCutscene = false;
    Show(startCutscene, false);
    Show(levelObjects, true);
    DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get();
    if (manager) {
        Show(manager->trashVehicleCamera, true);
        Show(manager->playPanel, true);
        Show(manager->levelDescriptionPanel, true);
    }
    AdsManager::Instance().ShowBanner_Admob(DovovOzuzuGameManager::kPanelsBanner);
    if (trashToPickText) trashToPickText->text = std::to_string(trashToPick);
    if (manager && manager->descriptionText) manager->descriptionText->text = levelDescription;
}

void TrashVehicleLevelHandler::Update() {
    if (!isStartTimer) return;
    // The failure starts on the frame after the one in which the time first drops below 0,
    // so the last frame before it shows 00:00.
    const float atStart = levelTime;
    // The value from before the subtraction decides both tests. With 0.01 s left and a 0.02 s
    // frame the time becomes -0.01 and shows 00:00; the next frame finds it negative and fails the
    // level.
    if (atStart >= 0) {
        levelTime -= static_cast<float>(world().time().deltaTime);
        if (timerText) timerText->text = CountdownText(levelTime);
    }
    if (atStart < 0) {
        // Cleared before the routine starts: levelTime stays below zero, so each later frame would
        // start the fail routine again.
        isStartTimer = false;
        if (DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get())
            StartCoroutine(manager->LevelFail());
    }
}

void TrashVehicleLevelHandler::LateUpdate() {
    // A pickup wins only through the count in UpdateTrashPickedStatus; a dropoff wins whatever
    // trashPicked reads.
    switch (TrashHandler::TakeReport()) {
        case TrashHandler::Report::PickupDone:
            // The basket hidden at the point as the vehicle entered it stands there again.
            for (const dovo::Ref<dovo::GameObject>& basket : trashBaskets)
                if (basket && !basket->activeInHierarchy()) basket->SetActive(true);
            UpdateTrashPickedStatus();
            return;
        case TrashHandler::Report::DropoffDone:
            WinLevel();
            return;
        case TrashHandler::Report::None:
            return;
    }
}

bool TrashVehicleLevelHandler::NextPickupEndsLevel() const {
    // Widened to 64 bits so that adding 1 cannot overflow. With a target of 5 this turns true at 4
    // picked; a target of 0 or less is met by the first pickup.
    return std::int64_t{trashPicked} + 1 >= trashToPick;
}

void TrashVehicleLevelHandler::UpdateTrashPickedStatus() {
    // Asked before the increment, because NextPickupEndsLevel adds the coming item itself. Asked
    // after it, a target of 5 would be won with 4 picked.
    const bool last = NextPickupEndsLevel();
    ++trashPicked;
    if (trashPickedText) trashPickedText->text = std::to_string(trashPicked);
    if (last) WinLevel();
}

void TrashVehicleLevelHandler::WinLevel() {
    isStartTimer = false;
    if (DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get())
        StartCoroutine(manager->GarbageCollectionStatus());
}

DOVO_REFLECT(TrashVehicleLevelHandler, type) {
    using H = TrashVehicleLevelHandler;
    // isStartTimer is registered as State among the Fields because it belongs to the run, not to
    // the level's data.
    type.Base<dovo::Behaviour>()
        .Static("Instance", &H::Instance)
        .Field("trashBaskets", &H::trashBaskets)
        .Field("startCutscene", &H::startCutscene)
        .Field("endingCutscene", &H::endingCutscene)
        .Field("vehicleStopPosition", &H::vehicleStopPosition)
        .Field("levelObjects", &H::levelObjects)
        .Field("levelTime", &H::levelTime)
        .Field("trashToPick", &H::trashToPick)
        .Field("trashPicked", &H::trashPicked)
        .Field("trashToPickText", &H::trashToPickText)
        .Field("trashPickedText", &H::trashPickedText)
        .Field("timerText", &H::timerText)
        .State("isStartTimer", &H::isStartTimer)
        .Field("levelDescription", &H::levelDescription)
        .Field("garbageCollectionStatus", &H::garbageCollectionStatus)
        .Field("isStartCutscene", &H::isStartCutscene)
        .Method("EndStartCutscene", &H::EndStartCutscene)
        .Method("UpdateTrashPickedStatus", &H::UpdateTrashPickedStatus);
}

}  // namespace game
