/*
 * Paces the way out of the menu as one coroutine, with waits on both sides of an interstitial.
 */
#include "menu/gameplay_loading.h"

#include "ads/ads_manager.h"
#include "engine/scene/scene_manager.h"
#include "menu/menu_panels.h"

namespace game {

dovo::Routine LoadGameplayAfterAd(dovo::World& world) {
    // Real time keeps this wait running even when the time scale is 0.
    co_await dovo::WaitForSecondsRealtime(5);
    AdsManager::Instance().ShowInterstitial();
    co_await dovo::WaitUntil([] { return AdsManager::Instance().MoveOnAfterAd(); });
    co_await dovo::WaitForSecondsRealtime(3);
    AdsManager::Instance().HideBanner_Admob(kPanelBanner);
    if (dovo::SceneManager* scenes = dovo::SceneManager::Find(world))
        scenes->LoadScene("DovovOzuzuGameplay");
}

}  // namespace game
