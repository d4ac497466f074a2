// The ad network's callbacks arrive on its own thread; the game hands them to the main thread
// through the world's queue before touching anything. This runs under the thread sanitizer.
#include <gtest/gtest.h>

#include <thread>

#include "engine/adsdk/sdk.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace dovo::adsdk {
namespace {

TEST(AdHandOver, CallbacksPostedFromTheNetworkThreadRunOnTheMainThreadInFrameStep2) {
    Log::Get().SetEcho(false);
    World world;
    Sdk sdk;
    const auto mainThread = std::this_thread::get_id();
    int loaded = 0;      // touched on the main thread only
    bool onMain = true;  // likewise
    for (int i = 0; i < 20; ++i) {
        sdk.LoadInterstitialAd("unit/" + std::to_string(i), AdRequest{},
                               [&](std::optional<InterstitialAd> ad, std::optional<AdError>) {
                                   const bool got = ad.has_value();
                                   world.mainThread().Post([&, got] {
                                       onMain = onMain && std::this_thread::get_id() == mainThread;
                                       loaded += got ? 1 : 0;
                                   });
                               });
    }
    for (int frame = 1; frame <= 120; ++frame) {
        sdk.Advance(frame / 60.0);
        world.Step(1.0 / 60);
    }
    EXPECT_EQ(loaded, 20);
    EXPECT_TRUE(onMain);
}

}  // namespace
}  // namespace dovo::adsdk
