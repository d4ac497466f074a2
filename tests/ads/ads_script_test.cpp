// `print ads` through the runner: its banner list follows the ad manager's slots by index.
#include <gtest/gtest.h>
#include <unistd.h>

#include <sstream>
#include <string>

#include "engine/adsdk/sdk.h"
#include "engine/app/app.h"
#include "engine/automation/runner.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

// Plays `script` in a fresh app on the ad fixture scenes; returns what it printed.
std::string Play(const std::string& script, int& code) {
    dovo::Log::Get().SetEcho(false);
    const dovo::test::TempDir dir("adsq");
    std::ostringstream out, err;
    {
        dovo::AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir.path().string();
        options.assetsDir = DOVO_FIXTURES "/ads";
        dovo::App app(options);
        std::string error;
        EXPECT_EQ(app.Start(error), 0) << error;
        dovo::ScriptRunner runner(app, out, err);
        std::istringstream in(script);
        code = runner.Run(in, "test.script");
    }
    EXPECT_EQ(err.str(), "");
    dovo::adsdk::Sdk::Instance().ResetForTests();
    return out.str();
}

}  // namespace

TEST(AdsScriptTest, PrintAdsListsEachBannerSlotByIndex) {
    // Slot 1 gets its view before the network is ready and slot 0 after; the ready step's load
    // keeps slot 1 shown. Slot 1 is then destroyed and made again. The network's views come in
    // another order than the slots.
    const std::string script = R"(print ads
call AdsManager.ShowBanner_Admob 1
print ads
wait 1
call AdsManager.ShowBanner_Admob 0
print ads
call AdsManager.DestroyBanner_Admob 1
print ads
call AdsManager.ShowBanner_Admob 1
call AdsManager.HideBanner_Admob 0
print ads
)";
    const std::string expected =
        R"(ads = interstitial=none rewarded=none rewardedinterstitial=none banners=[0:none,1:none]
ads = interstitial=none rewarded=none rewardedinterstitial=none banners=[0:none,1:shown]
ads = interstitial=held rewarded=held rewardedinterstitial=held banners=[0:shown,1:shown]
ads = interstitial=held rewarded=held rewardedinterstitial=held banners=[0:shown,1:none]
ads = interstitial=held rewarded=held rewardedinterstitial=held banners=[0:hidden,1:shown]
)";
    int code = -1;
    EXPECT_EQ(Play(script, code), expected);
    EXPECT_EQ(code, 0);
}

TEST(AdsScriptTest, PrintAdsShowsSlotsWithoutViewsWhileAdsAreOff) {
    int code = -1;
    const std::string printed = Play(
        "pref IsAdRemoved Yes\nwait 1\n"
        "call AdsManager.ShowBanner_Admob 0\nprint ads\n",
        code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(printed,
              "ads = interstitial=none rewarded=held rewardedinterstitial=held "
              "banners=[0:none,1:none]\n");
}
