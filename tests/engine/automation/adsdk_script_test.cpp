// The ad stand-in in a whole run: the start hook, the clock, and the scripted-play commands and
// queries, played through the runner against the ad fixture scenes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/app/app.h"
#include "engine/automation/runner.h"
#include "engine/core/log.h"
#include "support/temp_dir.h"

namespace {

// Each play builds a new app, but all plays in a test share one data directory, so saved progress
// carries over unless the test deletes it.
class AdScriptTest : public ::testing::Test {
protected:
    void SetUp() override { dovo::Log::Get().SetEcho(false); }
    dovo::AppOptions Options(const std::string& adsMode) {
        dovo::AppOptions options;
        options.headless = true;
        options.quiet = true;
        options.dataDir = dir_.path().string();
        // Literal joining needs DOVO_FIXTURES to be a string literal, not a variable.
        options.assetsDir = DOVO_FIXTURES "/ads";
        options.adsMode = adsMode;
        return options;
    }
    // Plays `script` in a fresh app; returns what it printed, and its exit status in `code`.
    std::string Play(const std::string& adsMode, const std::string& script, int& code,
                     std::string* errors = nullptr) {
        dovo::App app(Options(adsMode));
        std::string error;
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // a string; the script therefore runs even after a failed start.
        EXPECT_EQ(app.Start(error), 0) << error;
        std::ostringstream out, err;
        dovo::ScriptRunner runner(app, out, err);
        std::istringstream in(script);
        // The name given here heads the error messages, as in "test.script:1: ...".
        code = runner.Run(in, "test.script");
        if (errors) *errors = err.str();
        return out.str();
    }

    dovo::test::TempDir dir_{"adscript"};
};

}  // namespace

TEST_F(AdScriptTest, AScriptDrivesTheNetworkAndThePlayerRepeatably) {
    // The run starts in nofill mode, so the first loads fail. The rewarded ad then fails once more
    // through "ads fail rewarded 1", which brings its attempts to 2 while the interstitial is
    // already held; it loads during the 4 second wait. The last part makes an interstitial fail to
    // show and checks that the game moves on anyway.
    const std::string script = R"(print ads
wait 1
print ads
print ads-requests
ads fill
ads fail rewarded 1
wait 3
print ads
print AdsManager.instance
print AdsManager.ReloadRewardedAdAttempts
wait 4
print ads
call AdsManager.ShowRewardedVideoAd
frames 1
print ads
ads earn
ads close
frames 1
print AdsManager.RewardedNo
print ads
call AdsManager.ShowInterstitial
print AdsManager.AdMayAppearPanel
print AdsManager.IsMoveOn
ads showfail
wait 1.1
print AdsManager.IsMoveOn
print AdsManager.interstitialAd_Admob
)";
    // The output is compared whole, so spaces and line ends count. Plain literals between the raw
    // ones split long lines without adding a break to the text.
    const std::string expected =
        "ads = interstitial=none rewarded=none rewardedinterstitial=none banners=[0:none,1:none]\n"
        R"(ads = interstitial=none rewarded=none rewardedinterstitial=none banners=[0:hidden,1:hidden]
ads-requests = 5
  banner banner/top extras={npa=1,rdp=1} rating=G sameappkey=false childdirected=false
  banner banner/bottom extras={npa=1,rdp=1} rating=G sameappkey=false childdirected=false
  interstitial interstitial/menu extras={npa=1,rdp=1} rating=G sameappkey=false childdirected=false
  rewarded rewarded/menu extras={npa=1,rdp=1} rating=G sameappkey=false childdirected=false
)"
        "  rewardedinterstitial rewardedinterstitial/menu extras={npa=1,rdp=1} rating=G "
        "sameappkey=false childdirected=false\n"
        R"(ads = interstitial=held rewarded=none rewardedinterstitial=held banners=[0:hidden,1:hidden]
AdsManager.instance = active
AdsManager.ReloadRewardedAdAttempts = 2
ads = interstitial=held rewarded=held rewardedinterstitial=held banners=[0:hidden,1:hidden]
ads = interstitial=held rewarded=shown rewardedinterstitial=held banners=[0:hidden,1:hidden]
AdsManager.RewardedNo = 0
ads = interstitial=held rewarded=loading rewardedinterstitial=held banners=[0:hidden,1:hidden]
AdsManager.AdMayAppearPanel = active
AdsManager.IsMoveOn = false
AdsManager.IsMoveOn = true
AdsManager.interstitialAd_Admob = none
)";
    // Starts at a value no successful run gives, so a status that was never written cannot pass
    // for 0.
    int code = -1;
    const std::string first = Play("nofill", script, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(first, expected);
    // The first play may have saved progress in the shared directory; the second has to start from
    // the same empty state to print the same text.
    std::filesystem::remove_all(dir_ / "progress.db");
    EXPECT_EQ(Play("nofill", script, code), first);
}

TEST_F(AdScriptTest, BadOrImpossibleAdsLinesFailWithAMessage) {
    struct Case {
        std::string line;
        std::string message;
    };
    // Covers commands with no ad on screen, wrong word counts, an unknown kind and a negative
    // count.
    const std::vector<Case> cases = {
        {"ads close", "ads close: no full-screen ad is on screen"},
        {"ads earn", "ads earn: no full-screen ad is on screen"},
        {"ads", "usage: ads fill|nofill|fail KIND N|close|earn|showfail"},
        {"ads fill now", "usage: ads fill|nofill|fail KIND N|close|earn|showfail"},
        {"ads fail video 2",
         "ads fail: unknown kind \"video\" (interstitial, rewarded, "
         "rewardedinterstitial or banner)"},
        {"ads fail banner -1", "ads fail: \"-1\" is not a count"},
        {"ads fail banner", "usage: ads fail KIND N"},
        {"print ads now", "print ads takes no further words"},
        {"print ads-requests 1", "print ads-requests takes no further words"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        int code = -1;
        std::string errors;
        Play("fill", c.line + "\n", code, &errors);
        EXPECT_EQ(code, 1);
        EXPECT_EQ(errors, "test.script:1: " + c.message + "\n");
    }
    // Earning on an interstitial, or twice on one rewarded ad.
    int code = -1;
    std::string errors;
    Play("fill", "wait 1\ncall AdsManager.ShowInterstitial\nwait 1.1\nads earn\n", code, &errors);
    EXPECT_EQ(errors, "test.script:4: ads earn: the ad on screen is an interstitial\n");
    Play("fill", "wait 1\ncall AdsManager.ShowRewardedVideoAd\nads earn\nads earn\n", code,
         &errors);
    EXPECT_EQ(errors, "test.script:4: ads earn: the rewarded ad on screen has paid already\n");
}

// In a headless run the script decides when a reward is earned, so autoEarn must be off there;
// with a window no script does it, so it must be on.
TEST_F(AdScriptTest, WindowRunsEarnRewardsByThemselves) {
    for (const bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "window");
        dovo::AppOptions options = Options("fill");
        // Overrides the headless setting that Options turns on for the scripted tests.
        options.headless = headless;
        dovo::App app(options);
        std::string error;
        ASSERT_EQ(app.Start(error), 0) << error;
        EXPECT_EQ(dovo::adsdk::Sdk::Of(app.world()).GetSettings().autoEarn, !headless);
    }
}
