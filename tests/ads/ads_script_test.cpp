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

// Plays `script` in a fresh app on the ad fixture scenes, laid out for a screen of `width` x
// `height`; returns what it printed.
std::string Play(const std::string& script, int& code, int width = 1280, int height = 720) {
    dovo::Log::Get().SetEcho(false);
    const dovo::test::TempDir dir("adsq");
    std::ostringstream out, err;
    {
        dovo::AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir.path().string();
        options.assetsDir = DOVO_FIXTURES "/ads";
        options.screenWidth = width;
        options.screenHeight = height;
        dovo::App app(options);
        std::string error;
        EXPECT_EQ(app.Start(error), 0) << error;
        dovo::ScriptRunner runner(app, out, err);
        std::istringstream in(script);
        code = runner.Run(in, "test.script");
    }
    if (code == 0) {
        EXPECT_EQ(err.str(), "");
    }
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

// Where the window would draw each slot, at the screen the run lays out for (one dp is the short
// side over 360): nothing for a slot without a view, a hidden one or one that holds no ad.
TEST(AdsScriptTest, PrintRectBannerIsWhereTheWindowDrawsTheSlot) {
    const std::string script = R"(print rect banner 0
wait 1
call AdsManager.ShowBanner_Admob 0
call AdsManager.ShowBanner_Admob 1
wait 1
print rect banner 0
print rect banner 1
call AdsManager.HideBanner_Admob 0
print rect banner 0
ads nofill
call AdsManager.DestroyBanner_Admob 1
call AdsManager.ShowBanner_Admob 1
wait 1
print rect banner 1
)";
    int code = -1;
    EXPECT_EQ(Play(script, code),
              "rect banner 0 = none\n"
              "rect banner 0 = 320,0,640,100\n"
              "rect banner 1 = 0,612,1280,108\n"
              "rect banner 0 = none\n"
              "rect banner 1 = none\n");
    EXPECT_EQ(code, 0);
    // A phone held sideways, 2340 x 1080: 3 pixels a dp.
    EXPECT_EQ(
        Play("wait 1\ncall AdsManager.ShowBanner_Admob 0\ncall AdsManager.ShowBanner_Admob 1\n"
             "wait 1\nprint rect banner 0\nprint rect banner 1\n",
             code, 2340, 1080),
        "rect banner 0 = 690,0,960,150\nrect banner 1 = 0,918,2340,162\n");
    EXPECT_EQ(Play("print rect banner 2\n", code), "");
    EXPECT_EQ(code, 1) << "the fixture's ad manager has two slots";
}
