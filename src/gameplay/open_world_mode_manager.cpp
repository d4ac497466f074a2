/*
 * Runs an endless round of collecting and delivering, driven by the reports LateUpdate takes from
 * TrashHandler each frame. A pickup adds weight and coins and moves the fill bar one step. The
 * step that fills it destroys the pickup group and starts a chain of timed coroutines that swaps
 * the notices and creates the dropoff point. A dropoff destroys that point, lays out a new pickup
 * group, pays the reward and empties the bar, so the next round begins from the same state. Coins
 * are written to Prefs at both stages, while the weight is kept in the component.
 */
#include "gameplay/open_world_mode_manager.h"

#include <cstdint>
#include <string>

#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/store/prefs.h"
#include "gameplay/dovov_ozuzu_game_manager.h"
#include "gameplay/scene_steps.h"
#include "gameplay/trash_handler.h"
#include "state/progress_keys.h"

namespace game {

dovo::Ref<OpenWorldModeManager> OpenWorldModeManager::Instance;

namespace {

// Five pickups fill the meter: in single precision the fifth sum is exactly 1.
constexpr float kMeterPerPickup = 0.2f;
constexpr double kWeightTextSeconds = 1;  // real time
constexpr double kNoticeSeconds = 3;      // real time

// Takes a pointer to member so that one helper serves each of the manager's objects. The manager
// is looked up at every call, as the coroutines call this seconds after they started; with none
// there, nothing happens.
void ShowManagerObject(dovo::Ref<dovo::GameObject> DovovOzuzuGameManager::*field, bool shown) {
    if (DovovOzuzuGameManager* manager = DovovOzuzuGameManager::Instance.Get())
        Show(manager->*field, shown);
}

}  // namespace

void OpenWorldModeManager::Start() {
    Instance = this;
    if (trashWeightText) trashWeightText->text = std::to_string(weight);
    Ob = CreateCopy(trashPickupPoints, pickupInstantiatePosition);
    // Filling has to begin at exactly 0 for the steps to add up to the 1 that UpdateTrashWeight
    // tests for.
    if (weightIncreaseBar) weightIncreaseBar->SetFillAmount(0);
}

void OpenWorldModeManager::LateUpdate() {
    switch (TrashHandler::TakeReport()) {
        case TrashHandler::Report::PickupDone:
            UpdateTrashWeight();
            return;
        case TrashHandler::Report::DropoffDone:
            // Dropoff point and pickup group take turns: the group went when the bar filled, so a
            // new one is made here and kept in Ob for the next fill to destroy.
            Destroy(dropoffObj);
            Ob = CreateCopy(trashPickupPoints, pickupInstantiatePosition);
            ResetTrashWeight();
            return;
        case TrashHandler::Report::None:
            return;
    }
}

void OpenWorldModeManager::UpdateTrashWeight() {
    Show(weightText, true);
    StartCoroutine(DisableWeightText());
    // Read afresh at each pickup, so a change made to the stored balance elsewhere since the last
    // one is kept.
    const int balance = dovo::Prefs::Of(world()).GetInt(keys::Coins);
    // Added in 64 bits, since an int sum could overflow before Clamp32 sees it: 2147483647 + 5 is
    // still 2147483652 here.
    weight = Clamp32(std::int64_t{weight} + weightIncreased);
    coins = Clamp32(std::int64_t{balance} + coinsCollected);
    dovo::Prefs::Of(world()).SetInt(keys::Coins, coins);
    if (trashWeightText) trashWeightText->text = std::to_string(weight);
    // Without a bar the pickup still counts and pays, but nothing below runs, so no dropoff point
    // follows.
    if (!weightIncreaseBar) return;
    weightIncreaseBar->SetFillAmount(weightIncreaseBar->fillAmount() + kMeterPerPickup);
    // An exact comparison, which relies on starting at 0 and on the size of kMeterPerPickup;
    // another step could pass 1 or stop just short of it.
    if (weightIncreaseBar->fillAmount() != 1.0f) return;
    // Full: the points not yet used go with their group; a dropoff point comes shortly.
    Destroy(Ob);
    ShowManagerObject(&DovovOzuzuGameManager::truckIsFullText, true);
    ShowManagerObject(&DovovOzuzuGameManager::miniMap, true);
    StartCoroutine(DisplayNavigationText());
}

void OpenWorldModeManager::ResetTrashWeight() {
    weight = 0;
    if (weightIncreaseBar) weightIncreaseBar->color = dovo::Color::White();
    // Not read again: the payment goes onto the balance written at the last pickup.
    coins = Clamp32(std::int64_t{coins} + coinsCollectedOnReset);
    dovo::Prefs::Of(world()).SetInt(keys::Coins, coins);
    if (trashWeightText) trashWeightText->text = std::to_string(weight);
    if (weightIncreaseBar) weightIncreaseBar->SetFillAmount(0);
}

dovo::Routine OpenWorldModeManager::DisableWeightText() {
    co_await dovo::WaitForSecondsRealtime(kWeightTextSeconds);
    Show(weightText, false);
}

// Second stage after the bar fills: at 3 seconds the full notice gives way to the navigating one
// and the dropoff point appears, and at about 6 seconds DisableNavigatingText clears the screen.
dovo::Routine OpenWorldModeManager::DisplayNavigationText() {
    co_await dovo::WaitForSecondsRealtime(kNoticeSeconds);
    ShowManagerObject(&DovovOzuzuGameManager::truckIsFullText, false);
    ShowManagerObject(&DovovOzuzuGameManager::navigatingText, true);
    // Kept in dropoffObj because LateUpdate destroys it once the dropoff is reported.
    dropoffObj = CreateCopy(trashDropoffPoint, dropoffInstantiatePosition);
    StartCoroutine(DisableNavigatingText());
}

dovo::Routine OpenWorldModeManager::DisableNavigatingText() {
    co_await dovo::WaitForSecondsRealtime(kNoticeSeconds);
    ShowManagerObject(&DovovOzuzuGameManager::navigatingText, false);
}

DOVO_REFLECT(OpenWorldModeManager, type) {
    type.Base<dovo::Behaviour>()
        .Static("Instance", &OpenWorldModeManager::Instance)
        .Field("pickupInstantiatePosition", &OpenWorldModeManager::pickupInstantiatePosition)
        .Field("dropoffInstantiatePosition", &OpenWorldModeManager::dropoffInstantiatePosition)
        .Field("trashPickupPoints", &OpenWorldModeManager::trashPickupPoints)
        .Field("weightText", &OpenWorldModeManager::weightText)
        .Field("trashWeightText", &OpenWorldModeManager::trashWeightText)
        .Field("weightIncreaseBar", &OpenWorldModeManager::weightIncreaseBar)
        .Field("trashDropoffPoint", &OpenWorldModeManager::trashDropoffPoint)
        .State("weight", &OpenWorldModeManager::weight)
        .State("weightIncreased", &OpenWorldModeManager::weightIncreased)
        .State("coins", &OpenWorldModeManager::coins)
        .State("coinsCollected", &OpenWorldModeManager::coinsCollected)
        .State("coinsCollectedOnReset", &OpenWorldModeManager::coinsCollectedOnReset)
        .State("Ob", &OpenWorldModeManager::Ob)
        .State("dropoffObj", &OpenWorldModeManager::dropoffObj)
        .Method("UpdateTrashWeight", &OpenWorldModeManager::UpdateTrashWeight)
        .Method("ResetTrashWeight", &OpenWorldModeManager::ResetTrashWeight)
        .Method("DisableWeightText", &OpenWorldModeManager::DisableWeightText)
        .Method("DisplayNavigationText", &OpenWorldModeManager::DisplayNavigationText)
        .Method("DisableNavigatingText", &OpenWorldModeManager::DisableNavigatingText);
}

}  // namespace game
