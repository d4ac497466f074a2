// Scripted play of the cross-promotion through the executable, as QA drives it: the catalogue
// host and the test authority on the command line, fields queried and operations called.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/crosspromo/catalogue_server.h"
#include "support/temp_dir.h"

namespace {

// Writes the script to a temporary directory, runs the game executable on it and returns all it
// printed. `status` receives what pclose reports, 0 for a normal exit with code 0, or -1 if the
// pipe could not be opened. The command goes through the shell unquoted, so paths and arguments
// must not contain spaces.
std::string RunScript(const std::string& args, const std::string& script, int& status,
                      const std::string& assets = DOVO_FIXTURES "/crosspromo") {
    const dovo::test::TempDir temp("cpscript");
    const std::filesystem::path& dir = temp.path();
    // The stream is a temporary that is destroyed at the end of this statement, so the script is
    // flushed and closed before the program starts to read it.
    std::ofstream(dir / "play.script") << script;
    // Error output is merged into the pipe, so an unexpected complaint from the program also
    // breaks the exact comparisons in the tests.
    const std::string cmd = std::string(DOVO_EXE) + " --headless --quiet --data-dir " +
                            (dir / "data").string() + " --assets " + assets + " --script " +
                            (dir / "play.script").string() + " " + args + " 2>&1";
    FILE* pipe = ::popen(cmd.c_str(), "r");
    std::string out;
    char buffer[4096];
    while (pipe && std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    // pclose comes after the loop has read to the end of the output; closing earlier could cut the
    // program off while it is still writing.
    status = pipe ? ::pclose(pipe) : -1;
    return out;
}

TEST(CPScriptTest, EveryFieldAndOperationIsReachableFromAScript) {
    CatalogueServer server;
    ASSERT_EQ(server.error(), "");
    // There is no bannerrectads list, so the rectangle view, CPBannerAd[2], has nothing to show
    // and its button must stay inactive.
    server.WriteCatalogue("script", R"(<c><bannericonads><ad><identifier>a</identifier>
<imagelink>{base}/img/16x16.png</imagelink><storelink>market://details?id=a</storelink></ad>
</bannericonads><interstitialads><ad><identifier>b</identifier>
<imagelink>{base}/img/32x20.png</imagelink><storelink>https://store.example/b</storelink></ad>
</interstitialads></c>)");
    // The views make the manager when they start, in the first frame.
    const std::string script = R"(frames 2
wait-until 10 CPManager.IsInterstitialAdReadyToDisplay == true
wait-until 10 CPInterstitialAd[0].IsAdLoaded == true
wait-until 10 CPBannerAd[0].AdBtnObj == active
print CPManager.instance
print CPManager.CpAdsXml
print CPManager.BannerIconAdsList
print CPManager.BannerIconAdsList.count
print CPManager.IsBannerRectAdsNodeReady
print CPManager.InterstitialAdTexture
print CPManager.InterstitialAdStoreLink
print CPBannerAd[0].AdStoreLink
print CPBannerAd[2].bannerAdType
print CPBannerAd[2].AdBtnObj
call CPBannerAd[0].OnAdClick
print CPBannerAd[0].AdBtnObj
call CPInterstitialAd[0].ShowAd
print CPInterstitialAd[0].CountdownText
print CPInterstitialAd[0].CountdownCoObj
call CPInterstitialAd[0].OnAdClose
print CPInterstitialAd[0].AdHolder
wait 3.1
print CPInterstitialAd[0].IsAdCloseableNow
call CPInterstitialAd[0].OnAdClose
print CPInterstitialAd[0].AdHolder
print CPManager.IsInterstitialAdReadyToDisplay
print opened
)";
    int status = 0;
    const std::string host = server.CatalogueHost("script");
    const std::string out =
        RunScript("--catalogue-host " + host + " --ca-file " + server.caFile(), script, status);
    EXPECT_EQ(status, 0) << out;
    // Of the script's commands just the prints leave output, so the lines match them one to one.
    // The first OnAdClose comes during the three-second countdown and is ignored, hence AdHolder
    // is still active; after the wait of 3.1 seconds the second one closes the view. The single
    // opened link is the banner's, as closing an interstitial opens none.
    EXPECT_EQ(out,
              "CPManager.instance = active\n"
              "CPManager.CpAdsXml = c\n"
              "CPManager.BannerIconAdsList = [{identifier=\"a\",imagelink=\"" +
                  server.base() +
                  "/img/16x16.png\",storelink=\"market://details?id=a\"}]\n"
                  "CPManager.BannerIconAdsList.count = 1\n"
                  "CPManager.IsBannerRectAdsNodeReady = false\n"
                  "CPManager.InterstitialAdTexture = 32x20\n"
                  "CPManager.InterstitialAdStoreLink = \"https://store.example/b\"\n"
                  "CPBannerAd[0].AdStoreLink = \"market://details?id=a\"\n"
                  "CPBannerAd[2].bannerAdType = Rect\n"
                  "CPBannerAd[2].AdBtnObj = inactive\n"
                  "CPBannerAd[0].AdBtnObj = inactive\n"
                  "CPInterstitialAd[0].CountdownText = \"3\"\n"
                  "CPInterstitialAd[0].CountdownCoObj = running\n"
                  "CPInterstitialAd[0].AdHolder = active\n"
                  "CPInterstitialAd[0].IsAdCloseableNow = true\n"
                  "CPInterstitialAd[0].AdHolder = inactive\n"
                  "CPManager.IsInterstitialAdReadyToDisplay = false\n"
                  "opened = 1\n"
                  "  market://details?id=a\n");
}

// Leaves out --ca-file, so the download fails although the catalogue is there. A fixed wait is
// used because there is no state change to wait for, and the program must still exit with 0.
TEST(CPScriptTest, WithoutTheTestAuthorityTheCatalogueIsNeverTrusted) {
    CatalogueServer server;
    ASSERT_EQ(server.error(), "");
    int status = 0;
    const std::string out = RunScript(
        "--catalogue-host " + server.CatalogueHost("full"),
        "wait 3\nprint CPManager.IsBannerIconAdsNodeReady\nprint CPBannerAd[0].AdBtnObj\n", status);
    EXPECT_EQ(status, 0) << out;
    EXPECT_EQ(out,
              "CPManager.IsBannerIconAdsNodeReady = false\nCPBannerAd[0].AdBtnObj = inactive\n");
}

// The shipped main menu: its banners show once their pictures arrive, and "More games" is up
// only while the interstitial is ready; it shows it, and cannot again until the next entry is.
TEST(CPScriptTest, TheMainMenuShowsThePromotionsAndMoreGamesOnlyWhenReady) {
    CatalogueServer server;
    ASSERT_EQ(server.error(), "");
    // The one interstitial is prepared again after it has been shown, which the script's last
    // wait-until relies on. One icon is a JPEG, so both picture formats pass through the views.
    server.WriteCatalogue("menu", R"(<c><bannericonads>
<ad><identifier>a</identifier><imagelink>{base}/img/64x64.png</imagelink><storelink>market://a</storelink></ad>
<ad><identifier>b</identifier><imagelink>{base}/img/photo.jpg</imagelink><storelink>market://b</storelink></ad>
</bannericonads><bannerrectads>
<ad><identifier>r</identifier><imagelink>{base}/img/300x250.png</imagelink><storelink>market://r</storelink></ad>
</bannerrectads><interstitialads>
<ad><identifier>i</identifier><imagelink>{base}/img/480x320.png</imagelink><storelink>market://i</storelink></ad>
</interstitialads></c>)");
    const std::string script = R"(frames 1
print CPMoreGamesButton.Button.self-active
wait-until 10 CPBannerAd[0].AdBtnObj == active
wait-until 10 CPBannerAd[1].AdBtnObj == active
wait-until 10 CPBannerAd[2].AdBtnObj == active
wait-until 10 CPBannerAd[3].AdBtnObj == active
print CPBannerAd[3].bannerAdType
wait-until 10 CPInterstitialAd.IsAdLoaded == true
frames 1
print CPMoreGamesButton.Button.self-active
press CPMoreGamesButton.OnMoreGamesClick
print CPInterstitialAd.AdHolder
print CPInterstitialAd.BgImage.enabled
print CPInterstitialAd.CountdownText
print CPMoreGamesButton.Button.self-active
wait 3.1
call CPInterstitialAd.OnAdClose
call CPMoreGamesButton.OnMoreGamesClick
print CPInterstitialAd.AdHolder
wait-until 10 CPMoreGamesButton.Button.self-active == active
print opened
)";
    int status = 0;
    // Replaces the default fixture assets with the assets directory two levels above the fixtures,
    // because this test plays the real menu.
    const std::string out = RunScript(
        "--catalogue-host " + server.CatalogueHost("menu") + " --ca-file " + server.caFile(),
        script, status, DOVO_FIXTURES "/../../assets");
    EXPECT_EQ(status, 0) << out;
    // The button is inactive at first, active once the interstitial has loaded, and inactive again
    // while it shows. The second OnMoreGamesClick follows the close directly, before another entry
    // is prepared, so AdHolder stays inactive. No link was tapped, so nothing was opened.
    EXPECT_EQ(out,
              "CPMoreGamesButton.Button.self-active = inactive\n"
              "CPBannerAd[3].bannerAdType = Rect\n"
              "CPMoreGamesButton.Button.self-active = active\n"
              "CPInterstitialAd.AdHolder = active\n"
              "CPInterstitialAd.BgImage.enabled = true\n"
              "CPInterstitialAd.CountdownText = \"3\"\n"
              "CPMoreGamesButton.Button.self-active = inactive\n"
              "CPInterstitialAd.AdHolder = inactive\n"
              "opened = 0\n");
}

}  // namespace
