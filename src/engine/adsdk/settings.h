#pragma once
// How the ad network stand-in behaves. Every default lives here. Latencies are seconds of the
// SDK's clock (the real time passed to Sdk::Advance), so a headless run on a virtual clock sees
// the same results in the same frames every time.
#include <array>
#include <string>

#include "engine/adsdk/ad_types.h"

namespace dovo::adsdk {

struct Settings {
    /// Loads succeed (true) or fail with no fill (false).
    bool fill = true;
    /// The next N loads of each kind fail, by AdKind; counts down with every load of the kind.
    std::array<int, kAdKindCount> failNextLoads{};
    /// From a load request to its callback.
    double loadLatency = 0.5;
    /// From Initialize to its completion callback.
    double initLatency = 0.25;
    /// The next full-screen show fails to open (raises the failed event); cleared by that show.
    bool failNextShow = false;
    /// The window's rewarded test card pays by itself this long after it opened. Off headless:
    /// scripts earn with an explicit player action.
    bool autoEarn = false;
    double autoEarnDelay = 5.0;
    /// What rewarded ads pay.
    std::string rewardType = "coins";
    double rewardAmount = 1;
    /// What every impression reports through the paid event.
    AdValue paidValue{1000, "USD"};
};

}  // namespace dovo::adsdk
