/*
 * A coroutine that suspends at each step; its two delays count real time, so a time scale of 0
 * cannot stall the way into gameplay.
 */
#include "menu/gameplay_loading.h"

#include "ads/ads_manager.h"
#include "engine/scene/scene_manager.h"

namespace game {

dovo::Routine LoadGameplayAfterAd() {
    co_await dovo::WaitForSecondsRealtime(5);
    AdsManager::Instance().ShowInterstitial();
    co_await dovo::WaitUntil([] { return AdsManager::Instance().MoveOnAfterAd(); });
    co_await dovo::WaitForSecondsRealtime(3);
    AdsManager::Instance().HideBanner_Admob(1);
    dovo::SceneManager::Current().LoadScene("DovovOzuzuGameplay");
}

}  // namespace game
