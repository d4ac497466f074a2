/*
 * Drives Banner_Admob slots against an ad network object owned by the test and judges them by what
 * that network recorded. Its snapshot tells which views exist, with their state, size and
 * position; its request list tells how often a load was made and with which extras. The tests
 * cover the life of one view, the mapping of the slot's enums, and the consent extras. The two
 * table-like tests reset the network and make a new slot for each round, so counts start from
 * zero.
 */
#include "ads/banner_admob.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/adsdk/sdk.h"
#include "engine/core/log.h"

using namespace game;

using dovo::adsdk::AdKind;
using dovo::adsdk::AdPosition;
using dovo::adsdk::AdSize;
using dovo::adsdk::BannerState;
using dovo::adsdk::Sdk;
using Positions = Banner_Admob::BannerPositions;
using Sizes = Banner_Admob::BannerSizes;

namespace {

class BannerAdmobTest : public ::testing::Test {
protected:
    void SetUp() override {
        dovo::Log::Get().SetEcho(false);
        slot_.BannerAdId_Admob = "banner/test";
    }
    Sdk& sdk() { return sdk_; }
    std::vector<dovo::adsdk::BannerSnapshot> Banners() { return sdk().GetSnapshot().banners; }
    // Counts load requests, not views: a second load on the same view raises this number while
    // Banners() keeps its size.
    std::size_t Loads() { return sdk().GetRequests().size(); }

    // Declared before slot_, so it is destroyed after it and outlives any view the slot still
    // holds. GoogleTest builds a new fixture for each test, so neither member carries over.
    Sdk sdk_;  // the slots' network, of this test alone
    Banner_Admob slot_;
};

}  // namespace

TEST_F(BannerAdmobTest, ShowCreatesAndLoadsOnceThenOnlyTogglesVisibility) {
    // Hiding or destroying a slot that has no view yet must be harmless and must not create one.
    slot_.HideBanner();
    slot_.DestroyBanner();
    EXPECT_TRUE(Banners().empty());

    slot_.ShowBanner(sdk());
    // ASSERT stops the test on a wrong count, so the indexing below cannot run past the end of the
    // list.
    ASSERT_EQ(Banners().size(), 1u);
    EXPECT_EQ(Banners()[0].state, BannerState::Shown);
    EXPECT_EQ(Loads(), 1u);
    slot_.HideBanner();
    slot_.ShowBanner(sdk());
    EXPECT_EQ(Banners()[0].state, BannerState::Shown);
    EXPECT_EQ(Loads(), 1u);

    // Destroying forgets the view; the next show makes and loads a new one.
    slot_.DestroyBanner();
    EXPECT_FALSE(slot_.BannerAdView);
    slot_.ShowBanner(sdk());
    // The destroyed view keeps its entry, now with state None, so the new view is found at index 1
    // from here on.
    ASSERT_EQ(Banners().size(), 2u);
    EXPECT_EQ(Banners()[0].state, BannerState::None);
    EXPECT_EQ(Banners()[1].state, BannerState::Shown);
    EXPECT_EQ(Loads(), 2u);

    // Loading again reuses the view and keeps the visibility last asked for.
    slot_.LoadBannerAd(sdk());
    EXPECT_EQ(Banners().size(), 2u);
    EXPECT_EQ(Banners()[1].state, BannerState::Shown);
    EXPECT_EQ(Loads(), 3u);
    // The counterpart of the shown case: a load after a hide must not bring the banner back on
    // screen.
    slot_.HideBanner();
    slot_.LoadBannerAd(sdk());
    EXPECT_EQ(Banners()[1].state, BannerState::Hidden);
    EXPECT_EQ(Loads(), 4u);
}

// Seven rows, each with a different position, cover four sizes. The adaptive size appears with
// both screens, because its expected value is computed from the metrics of the row's own screen.
TEST_F(BannerAdmobTest, SizesAndPositionsMapToTheNetworksValues) {
    dovo::adsdk::ScreenMetrics portrait;
    portrait.widthPx = 720;
    portrait.heightPx = 1280;
    struct Case {
        Sizes size;
        Positions position;
        dovo::adsdk::ScreenMetrics screen;
        AdSize expectedSize;
        AdPosition expectedPosition;
    };
    const dovo::adsdk::ScreenMetrics landscape;
    const std::vector<Case> cases = {
        {Sizes::Standard_320x50, Positions::TopCentre, landscape, AdSize::Banner(),
         AdPosition::Top},
        {Sizes::Large_320x100, Positions::TopRight, landscape, AdSize::Custom(320, 100),
         AdPosition::TopRight},
        {Sizes::MediumRectangle_300x250, Positions::TopLeft, landscape, AdSize::MediumRectangle(),
         AdPosition::TopLeft},
        {Sizes::Adaptive_AutoWidthHeight, Positions::BottomCentre, landscape,
         AdSize::AnchoredAdaptive(AdSize::kFullWidth, landscape), AdPosition::Bottom},
        {Sizes::Adaptive_AutoWidthHeight, Positions::BottomRight, portrait,
         AdSize::AnchoredAdaptive(AdSize::kFullWidth, portrait), AdPosition::BottomRight},
        {Sizes::Standard_320x50, Positions::BottomLeft, landscape, AdSize::Banner(),
         AdPosition::BottomLeft},
        {Sizes::Standard_320x50, Positions::ScreenCentre, landscape, AdSize::Banner(),
         AdPosition::Center},
    };
    for (const Case& c : cases) {
        // Names the failing row by size and position in one number: size 1 with position 2 traces
        // as 12.
        SCOPED_TRACE(static_cast<int>(c.size) * 10 + static_cast<int>(c.position));
        // Clears the views of the previous row, so that the single entry expected below belongs to
        // this slot.
        sdk().ResetForTests();
        // Has to come before the load, since the adaptive size depends on the screen.
        sdk().SetScreen(c.screen);
        Banner_Admob slot;
        slot.BannerAdId_Admob = "banner/test";
        slot.BannerSize = c.size;
        slot.Banner_Position = c.position;
        slot.LoadBannerAd(sdk());
        ASSERT_EQ(Banners().size(), 1u);
        EXPECT_EQ(Banners()[0].size, c.expectedSize);
        EXPECT_EQ(Banners()[0].position, c.expectedPosition);
    }
}

// Three paths lead to a load here: the first show, a direct load on the existing view, and a show
// after destroying it. That makes 1 + 1 + 1 = 3 requests, and each must carry the extras that fit
// the consent, so none of the paths can skip them.
TEST_F(BannerAdmobTest, EveryLoadWithoutConsentCarriesTheNonPersonalisedExtras) {
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent);
        sdk().ResetForTests();
        Banner_Admob slot;
        slot.BannerAdId_Admob = "banner/test";
        // Set before the first show, because that call already sends a request.
        slot.IsPrivacyPolicyAcceptedBanner = consent;
        slot.ShowBanner(sdk());
        slot.LoadBannerAd(sdk());
        slot.DestroyBanner();
        slot.ShowBanner(sdk());
        // With consent the extras must be empty, not merely hold other values; without it both
        // keys are expected, each as the string "1".
        const dovo::adsdk::AdRequest::Extras expected =
            consent ? dovo::adsdk::AdRequest::Extras{}
                    : dovo::adsdk::AdRequest::Extras{{"npa", "1"}, {"rdp", "1"}};
        const auto requests = sdk().GetRequests();
        ASSERT_EQ(requests.size(), 3u);
        for (const auto& r : requests) {
            EXPECT_EQ(r.kind, AdKind::Banner);
            EXPECT_EQ(r.extras, expected);
        }
    }
}
