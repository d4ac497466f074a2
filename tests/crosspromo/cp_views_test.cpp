/*
 * Checks the banner and interstitial views in a fixture scene that is fed by a catalogue server.
 * Run() builds a run on a named catalogue, loads the scene and settles it, so a test starts with
 * the downloads finished. The tests then tap buttons, let frames or real time pass, and read the
 * result from scene objects, reflected fields and the list of opened links. The interstitial tests
 * also follow the hand-over with the manager: a show uses up the prepared entry, and the view can
 * show again after the manager has prepared another.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "crosspromo/cp_banner_ad.h"
#include "crosspromo/cp_interstitial_ad.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "support/crosspromo/cp_run.h"

using game::CPBannerAd;
using game::CPInterstitialAd;

namespace {

const std::vector<std::string>& Opened(CrossPromoRun& run) {
    return dovo::AppServices::Of(run.world()).openedUrls();
}

class CPViewsTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(server.error(), ""); }

    /// A run of the menu fixture on `catalogue` (fixture "full" unless given), settled.
    std::unique_ptr<CrossPromoRun> Run(const std::string& catalogue = "full",
                                       std::uint32_t seed = 1,
                                       const std::optional<std::string>& isAdRemoved = "No") {
        // A null `isAdRemoved` stands for a setting that is absent, which differs from an empty
        // one. The checks below are EXPECTs because the function returns a value, so a run that
        // failed to load is still handed back.
        auto run = std::make_unique<CrossPromoRun>(server, server.CatalogueHost(catalogue), seed,
                                                   isAdRemoved);
        EXPECT_EQ(run->Load(), "");
        EXPECT_TRUE(run->Settle());
        return run;
    }
    // Asks for the state in the hierarchy, so a button also counts as hidden when its view is
    // switched off above it.
    static bool Shown(CrossPromoRun& run, const std::string& view) {
        return run.Object("Canvas/" + view + "/Button").activeInHierarchy();
    }

    // As a fixture member the server outlives the runs, which are locals of the test bodies.
    CatalogueServer server;
};

TEST_F(CPViewsTest, BannerViewsShowAPictureOfTheirListAndATapOpensItsLinkOnce) {
    auto run = Run();
    // Icons come from the icon list, the rectangle from the rectangle list, each with the
    // picture of its entry as a sprite of the whole texture.
    const std::set<std::string> icons = {"market://details?id=com.example.one",
                                         "https://store.example/two"};
    // Which of the two icons a view draws depends on the seed, so the link is checked against the
    // set and not against a fixed value.
    for (const char* view : {"Icon1", "Icon2"}) {
        SCOPED_TRACE(view);
        auto& banner = run->At<CPBannerAd>(std::string("Canvas/") + view);
        EXPECT_TRUE(Shown(*run, view));
        EXPECT_TRUE(icons.count(CrossPromoRun::Text(banner, "AdStoreLink")));
        const auto& image = run->At<dovo::Image>(std::string("Canvas/") + view + "/Button");
        ASSERT_TRUE(image.sprite);
        EXPECT_EQ(image.sprite->rect().width, image.sprite->texture()->width());
        EXPECT_EQ(image.sprite->pivot().x, 0.5f);
    }
    auto& rect = run->At<CPBannerAd>("Canvas/Rect1");
    EXPECT_TRUE(Shown(*run, "Rect1"));
    EXPECT_EQ(CrossPromoRun::Text(rect, "AdStoreLink"), "itms-apps://rect");
    EXPECT_EQ(run->At<dovo::Image>("Canvas/Rect1/Button").sprite->texture()->width(), 320);

    // A tap opens the link as the catalogue gives it, whatever its scheme, and hides the view.
    auto& button = run->At<dovo::Button>("Canvas/Rect1/Button");
    EXPECT_TRUE(button.Click());
    EXPECT_EQ(Opened(*run), std::vector<std::string>{"itms-apps://rect"});
    EXPECT_FALSE(Shown(*run, "Rect1"));
    EXPECT_FALSE(run->Object("Canvas/Rect1").activeSelf());
    EXPECT_FALSE(button.Click());  // hidden for the rest of the scene
    // Gives a late update the chance to bring the view back or open the link again before both are
    // checked once more.
    run->Frames(30);
    EXPECT_EQ(Opened(*run).size(), 1u);
    EXPECT_FALSE(Shown(*run, "Rect1"));
    EXPECT_TRUE(Shown(*run, "Icon1"));
}

TEST_F(CPViewsTest, AViewWithoutAnImageOnItsButtonNeitherHidesNorWaits) {
    auto run = Run();
    auto& view = run->At<CPBannerAd>("Canvas/NoImage");
    EXPECT_TRUE(Shown(*run, "NoImage"));  // left as the scene made it
    // Both references read as None, so the view holds no button object it could hide, and the
    // empty link shows that it chose no entry.
    for (const char* field : {"AdBtnObj", "AdImage"})
        EXPECT_EQ(std::get<dovo::RefValue>(CrossPromoRun::Field(view, field).value).state,
                  dovo::RefValue::State::None);
    EXPECT_EQ(CrossPromoRun::Text(view, "AdStoreLink"), "");
}

TEST_F(CPViewsTest, TwoViewsOfOneKindChooseIndependently) {
    // Over a few seeds the two icon views show different apps in some runs and the same app
    // in others: each draws its own entry.
    bool same = false, different = false;
    // Stops as soon as both outcomes have been seen. If two entries were equally likely, eight
    // runs would all agree or all differ in 2 of 256 cases, so a change in how the views draw may
    // call for other seeds. The conditional in the body picks which flag is set.
    for (std::uint32_t seed = 1; seed <= 8 && !(same && different); ++seed) {
        auto run = Run("full", seed);
        const auto a = CrossPromoRun::Text(run->At<CPBannerAd>("Canvas/Icon1"), "AdStoreLink");
        const auto b = CrossPromoRun::Text(run->At<CPBannerAd>("Canvas/Icon2"), "AdStoreLink");
        (a == b ? same : different) = true;
    }
    EXPECT_TRUE(same);
    EXPECT_TRUE(different);
}

TEST_F(CPViewsTest, AFailedPictureLeavesItsViewHiddenAndUntappable) {
    // The entries themselves are complete, so they reach the lists and only the pictures fail: one
    // request is answered with an error, the other with data that is no image.
    server.WriteCatalogue("bad-pictures",
                          "<c><bannericonads><ad><identifier>a</identifier>"
                          "<imagelink>{base}/h/404</imagelink><storelink>s</storelink></ad>"
                          "</bannericonads><bannerrectads><ad><identifier>b</identifier>"
                          "<imagelink>{base}/h/not-image</imagelink><storelink>s</storelink></ad>"
                          "</bannerrectads></c>");
    auto run = Run("bad-pictures");
    for (const char* view : {"Icon1", "Icon2", "Rect1"}) {
        EXPECT_FALSE(Shown(*run, view)) << view;
        // A view without its picture has put no handler on its button, so there is nothing for a
        // tap to trigger.
        EXPECT_EQ(run->At<dovo::Button>(std::string("Canvas/") + view + "/Button")
                      .onClick.listenerCount(),
                  0u);
    }
}

TEST_F(CPViewsTest, WithAdsRemovedNothingIsFetchedAndTheViewsGo) {
    // Only an exact "No", or no value at all, leaves cross-promotion on. "no" and the empty string
    // count as removed, just like "Yes".
    for (const std::string removed : {"Yes", "no", ""}) {
        SCOPED_TRACE("IsAdRemoved = \"" + removed + "\"");
        auto run = Run("full", 1, removed);
        EXPECT_EQ(run->net().started(), 0u);
        // Banner views are gone from the scene, while the interstitial's object remains and is
        // merely inactive.
        EXPECT_EQ(run->world().FindByPath("Canvas/Icon1"), nullptr);
        EXPECT_EQ(run->world().FindByPath("Canvas/Rect1"), nullptr);
        EXPECT_FALSE(run->Object("Canvas/Interstitial").activeSelf());
        EXPECT_FALSE(run->At<CPInterstitialAd>("Canvas/Interstitial").CanShowAd());
        EXPECT_FALSE(run->manager().BannerIconAdNodeStatus());
        // std::get throws if the field holds anything, so the check is really that no catalogue
        // document was stored.
        EXPECT_EQ(std::get<std::monostate>(CrossPromoRun::Field(run->manager(), "CpAdsXml").value),
                  std::monostate{});
    }
    // Absent reads "No": cross-promotion is on.
    auto run = Run("full", 1, std::nullopt);
    EXPECT_TRUE(Shown(*run, "Icon1"));
}

TEST_F(CPViewsTest, TheCatalogueIsFetchedOncePerRunAndTheManagerSurvivesSceneLoads) {
    auto run = Run();
    const std::string production = server.CatalogueHost("full") + "/cp/xmls/googlecpads.xml";
    EXPECT_EQ(CrossPromoRun::Text(run->manager(), "CpAdsXmlFileLink"), production);
    // The scene's own manager of the second load gives way to the first at once.
    dovo::Object* first = game::CPManager::instance.Get();
    ASSERT_EQ(run->Load(), "");
    ASSERT_TRUE(run->Settle());
    EXPECT_EQ(run->world().FindComponents(game::CPManager::StaticType()).size(), 1u);
    EXPECT_EQ(game::CPManager::instance.Get(), first);
    std::size_t catalogues = 0;
    // The history also lists the picture requests, so only exact matches of the catalogue's
    // address are added up.
    for (const auto& url : run->net().history()) catalogues += url == production;
    EXPECT_EQ(catalogues, 1u);
    // The views of the new scene chose and showed again from the kept lists.
    EXPECT_TRUE(Shown(*run, "Icon1"));
    EXPECT_TRUE(run->At<CPInterstitialAd>("Canvas/Interstitial").CanShowAd());
}

// ----- the interstitial ------------------------------------------------------------------------

class CPInterstitialTest : public CPViewsTest {
protected:
    static bool Active(CrossPromoRun& run, const std::string& path) {
        return run.Object(path).activeInHierarchy();
    }
};

TEST_F(CPInterstitialTest, CountsDownInRealTimeWhileTheGameIsStoppedAndClosesOnlyAfter) {
    auto run = Run();
    auto& ad = run->At<CPInterstitialAd>("Canvas/Interstitial");
    const std::string p = "Canvas/Interstitial";
    // Prepared in the background, hidden.
    ASSERT_TRUE(ad.CanShowAd());
    EXPECT_FALSE(Active(*run, p + "/AdHolder"));
    // The background is switched through its Image component; its object stays active even while
    // the ad is hidden.
    EXPECT_FALSE(run->At<dovo::Image>(p + "/Bg").enabled());
    EXPECT_TRUE(run->Object(p + "/Bg").activeSelf());
    EXPECT_TRUE(run->At<dovo::Image>(p + "/AdHolder/Picture").sprite);

    run->world().time().timeScale = 0;
    const double gameTime = run->world().time().time;
    ad.ShowAd();
    EXPECT_FALSE(ad.CanShowAd());  // the show used the prepared entry
    EXPECT_TRUE(Active(*run, p + "/AdHolder"));
    EXPECT_TRUE(run->At<dovo::Image>(p + "/Bg").enabled());
    auto& countdown = run->At<dovo::Text>(p + "/AdHolder/Countdown");
    auto& close = run->At<dovo::Button>(p + "/AdHolder/Close");
    // The readings are taken at 0, 1.5 and 2.5 seconds after the show and give "3", "2" and "1".
    // The last wait brings the total to 3.05 seconds, just past the end of the countdown.
    std::vector<std::string> seen{countdown.text};
    EXPECT_TRUE(Active(*run, p + "/AdHolder/Countdown"));
    EXPECT_FALSE(Active(*run, p + "/AdHolder/Close/Icon"));
    run->Wait(1.5);
    seen.push_back(countdown.text);
    EXPECT_TRUE(close.Click());  // the button takes the tap, the view ignores it
    EXPECT_TRUE(Active(*run, p + "/AdHolder"));
    run->Wait(1.0);
    seen.push_back(countdown.text);
    EXPECT_EQ(seen, (std::vector<std::string>{"3", "2", "1"}));
    EXPECT_FALSE(CrossPromoRun::Flag(ad, "IsAdCloseableNow"));
    run->Wait(0.55);  // 3 s of real time since the show; no game time has passed
    EXPECT_EQ(run->world().time().time, gameTime);
    EXPECT_TRUE(CrossPromoRun::Flag(ad, "IsAdCloseableNow"));
    EXPECT_TRUE(Active(*run, p + "/AdHolder/Close/Icon"));
    EXPECT_FALSE(Active(*run, p + "/AdHolder/Countdown"));

    close.Click();
    EXPECT_FALSE(Active(*run, p + "/AdHolder"));
    EXPECT_FALSE(run->At<dovo::Image>(p + "/Bg").enabled());
    EXPECT_TRUE(Opened(*run).empty());
    // The manager prepares the next entry; the view loads it again.
    EXPECT_FALSE(run->manager().IsInterstitialAdReady());
    EXPECT_FALSE(ad.CanShowAd());
    ASSERT_TRUE(run->Settle());
    // Settling gets the manager's next entry ready; the view needs one more frame to pick it up.
    run->Frames(1);
    EXPECT_TRUE(ad.CanShowAd());
}

TEST_F(CPInterstitialTest, WithoutACountdownOrWithCountdownZeroItClosesAtOnce) {
    auto run = Run();
    for (const std::string name : {"InterstitialAtOnce", "InterstitialNoCountdown"}) {
        SCOPED_TRACE(name);
        const std::string p = "Canvas/" + name;
        auto& ad = run->At<CPInterstitialAd>(p);
        // Nothing settles between the two passes, so the second view must be showable with what it
        // had loaded before the first one was shown.
        ASSERT_TRUE(ad.CanShowAd());
        ad.ShowAd();
        EXPECT_TRUE(CrossPromoRun::Flag(ad, "IsAdCloseableNow"));
        EXPECT_TRUE(Active(*run, p + "/AdHolder/Close/Icon"));
        EXPECT_FALSE(Active(*run, p + "/AdHolder/Countdown"));
        EXPECT_EQ(CrossPromoRun::Field(ad, "CountdownCoObj").value.index(), 0u);  // none
        run->At<dovo::Button>(p + "/AdHolder/Close").Click();
        EXPECT_FALSE(Active(*run, p + "/AdHolder"));
        EXPECT_FALSE(ad.CanShowAd());
    }
}

TEST_F(CPInterstitialTest, ATapOnThePictureDuringTheCountdownOpensTheLinkAndPreparesTheNext) {
    auto run = Run();
    const std::string p = "Canvas/Interstitial";
    auto& ad = run->At<CPInterstitialAd>(p);
    ASSERT_TRUE(ad.CanShowAd());
    // Read before the tap, because the tap makes the manager drop this entry and prepare another,
    // whose link may differ.
    const std::string link = run->manager().GetInterstitialAdStoreLink();
    ad.ShowAd();
    run->Wait(1.2);
    EXPECT_EQ(std::get<dovo::EnumValue>(CrossPromoRun::Field(ad, "CountdownCoObj").value).name,
              "running");
    run->At<dovo::Button>(p + "/AdHolder/Picture").Click();
    EXPECT_EQ(Opened(*run), std::vector<std::string>{link});
    EXPECT_FALSE(Active(*run, p + "/AdHolder"));
    EXPECT_FALSE(Active(*run, p + "/AdHolder/Countdown"));
    EXPECT_EQ(CrossPromoRun::Field(ad, "CountdownCoObj").value.index(), 0u);  // stopped
    EXPECT_FALSE(run->manager().IsInterstitialAdReady());
    // The stopped countdown never makes the hidden view closeable.
    run->Wait(3);
    // 4.2 seconds have passed since the show, so a countdown that was still running would have
    // ended and set the flag.
    EXPECT_FALSE(CrossPromoRun::Flag(ad, "IsAdCloseableNow"));
    EXPECT_FALSE(Active(*run, p + "/AdHolder/Close/Icon"));
    EXPECT_TRUE(ad.CanShowAd());  // the next entry arrived meanwhile
}

}  // namespace
