#pragma once
// What the stand-in network puts on screen in the window: its test ads, as plain data for the
// renderer to draw. A full-screen card (with a close button, and for the rewarded kinds a
// countdown until it pays) covers everything; banners are strips at their positions. A banner
// view with no ad in it (not loaded yet, or its load failed) puts nothing on screen, as a real
// network's empty view shows nothing, so the game's own screen shows through it. The
// renderer draws the card above the banners, and the banners above the game. The close button
// is Sdk::CloseAd, a tap elsewhere on the card Sdk::ClickAd.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/adsdk/ad_size.h"
#include "engine/adsdk/ad_types.h"

namespace dovo::adsdk {

struct TestAdCard {
    AdKind kind = AdKind::Interstitial;
    std::string unitId;
    bool rewarded = false;
    bool rewardEarned = false;
    /// Seconds until the card pays by itself (rewarded kinds, 0 once earned or due).
    double rewardCountdown = 0;
    /// Seconds from the card opening to its reward (rewarded kinds), for a progress display.
    double rewardDelay = 0;
    /// Closing now gives up the reward: a rewarded card that has not paid yet. Its close
    /// button works all the same (the player may leave early, without pay).
    bool closeForfeitsReward = false;
};

struct TestBannerStrip {
    int index = 0;         // as in Snapshot::banners
    std::uint64_t id = 0;  // BannerView::Id of the view
    std::string unitId;
    AdSize size;
    AdPosition position = AdPosition::Top;
    PixelRect rect;
};

struct TestAdScreen {
    std::optional<TestAdCard> card;        // the full-screen ad on screen, if any
    std::vector<TestBannerStrip> banners;  // visible banner views with an ad, in creation order
};

}  // namespace dovo::adsdk
