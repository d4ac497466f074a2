// The ad manager's part of scripted play: `print ads` and `print rect banner N`. Its banner
// list is the manager's banner slots by index, which only the game knows; the network sees
// views, and a slot's view can be made before another slot's, or destroyed and made again.
#include <string>
#include <vector>

#include "ads/ads_manager.h"
#include "engine/adsdk/sdk.h"
#include "engine/adsdk/test_ad_view.h"
#include "engine/automation/automation.h"
#include "engine/ui/canvas.h"

namespace game {

namespace {

using dovo::adsdk::BannerState;

dovo::QueryResult AdsQuery(dovo::ScriptContext& ctx, const std::vector<dovo::ScriptWord>& args) {
    if (!args.empty()) throw dovo::ScriptFailure{"print ads takes no further words"};
    const dovo::adsdk::Snapshot snapshot = dovo::adsdk::Sdk::Of(ctx.world()).GetSnapshot();
    std::vector<BannerState> slots;
    if (const AdsManager* manager = AdsManager::instance.Get()) {
        for (const Banner_Admob& slot : manager->bannerAd_Admob)
            slots.push_back(slot.BannerAdView ? snapshot.BannerOf(slot.BannerAdView->Id())
                                              : BannerState::None);
    }
    return {dovo::adsdk::FormatAdsValue(snapshot, slots), {}};
}

// Where slot N's banner lies at the size the canvases lay out for, as the window draws it:
// "none" while the slot has no view, its view is hidden, or it holds no ad.
std::string BannerRect(dovo::ScriptContext& ctx, const std::vector<dovo::ScriptWord>& args) {
    if (args.size() != 1) throw dovo::ScriptFailure{"usage: print rect banner N"};
    const auto n = dovo::ScriptCount(args[0], 0, 1 << 20);
    if (!n)
        throw dovo::ScriptFailure{"print rect banner: \"" + args[0].text +
                                  "\" is not a slot number"};
    const AdsManager* manager = AdsManager::instance.Get();
    if (!manager) return "none";
    if (*n >= static_cast<long long>(manager->bannerAd_Admob.size()))
        throw dovo::ScriptFailure{"print rect banner: the ad manager has " +
                                  std::to_string(manager->bannerAd_Admob.size()) + " banner slots"};
    const Banner_Admob& slot = manager->bannerAd_Admob[static_cast<std::size_t>(*n)];
    if (!slot.BannerAdView) return "none";
    const dovo::Vec2 screen = dovo::Canvas::ScreenSize(ctx.world());
    const dovo::adsdk::Sdk& ads = dovo::adsdk::Sdk::Of(ctx.world());
    const dovo::adsdk::TestAdScreen shown = ads.GetTestAdScreen(
        dovo::TestAdScreenMetrics(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    for (const dovo::adsdk::TestBannerStrip& strip : shown.banners) {
        if (strip.id != slot.BannerAdView->Id()) continue;
        const dovo::adsdk::PixelRect& r = strip.rect;
        return dovo::FormatRect(static_cast<float>(r.x), static_cast<float>(r.y),
                                static_cast<float>(r.x + r.width),
                                static_cast<float>(r.y + r.height));
    }
    return "none";
}

const dovo::ScriptRegistration kRegistration([] {
    dovo::RegisterScriptQuery("ads", AdsQuery);
    dovo::RegisterRectReader("banner", BannerRect);
});

}  // namespace

}  // namespace game
