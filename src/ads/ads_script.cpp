// The ad manager's part of scripted play: `print ads`. Its banner list is the manager's banner
// slots by index, which only the game knows; the network sees views, and a slot's view can be
// made before another slot's, or destroyed and made again.
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/adsdk/sdk.h"
#include "engine/automation/automation.h"

namespace game {

namespace {

using dovo::adsdk::BannerState;

dovo::QueryResult AdsQuery(dovo::ScriptContext&, const std::vector<dovo::ScriptWord>& args) {
    if (!args.empty()) throw dovo::ScriptFailure{"print ads takes no further words"};
    const dovo::adsdk::Snapshot snapshot = dovo::adsdk::Sdk::Instance().GetSnapshot();
    std::vector<BannerState> slots;
    if (const AdsManager* manager = AdsManager::instance.Get()) {
        for (const Banner_Admob& slot : manager->bannerAd_Admob)
            slots.push_back(slot.BannerAdView ? snapshot.BannerOf(slot.BannerAdView->Id())
                                              : BannerState::None);
    }
    return {dovo::adsdk::FormatAdsValue(snapshot, slots), {}};
}

const dovo::ScriptRegistration kRegistration([] { dovo::RegisterScriptQuery("ads", AdsQuery); });

}  // namespace

}  // namespace game
