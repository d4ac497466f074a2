#pragma once
// How the ad stand-in's test ads look in the window and where a tap lands on them. The
// full-screen card covers the whole window: a title, the kind and unit of the ad, for the
// rewarded kinds a ring that fills up to the reward, and a round close button in the top-right
// corner. Banners are strips at the rectangles the stand-in gives. Everything draws after the
// game's UI and the on-screen controls, the card last. Window pixels, origin top-left.
#include <vector>

#include "engine/adsdk/ad_size.h"
#include "engine/adsdk/test_ad_screen.h"
#include "engine/core/math.h"
#include "engine/core/world.h"
#include "engine/graphics/ui_draw_list.h"

namespace dovo {

struct TestAdLayout {
    bool card = false;     // a full-screen card is up: it takes every tap
    DrawRect screen;       // the whole window
    DrawRect panel;        // the card's middle
    DrawRect closeButton;  // round, in the top-right corner
    std::vector<DrawRect> banners;
};

enum class TestAdTap { None, Close, Card, Banner };

/// Pixels per dp for a window of `width` x `height` pixels: the short side is 360 dp, as on a
/// phone held sideways, so banners keep a phone's proportions (never below 1).
adsdk::ScreenMetrics TestAdScreenMetrics(int width, int height);
/// Where the parts of `ads` lie on a window of `screen` pixels.
TestAdLayout LayoutTestAds(const adsdk::TestAdScreen& ads, Vec2 screen);
/// What a tap at `pixel` hits: the card's close button, the rest of the card (all of the
/// window while it is up), a banner, or nothing.
TestAdTap HitTestAds(const TestAdLayout& layout, Vec2 pixel);
/// What a tap at `pixel` hits of the test ads that the stand-in of `world` shows now on a
/// window of `screen` pixels.
TestAdTap HitTestAdsOnScreen(World& world, Vec2 screen, Vec2 pixel);
/// Appends the banners and then the card to `list`.
void DrawTestAds(const adsdk::TestAdScreen& ads, const TestAdLayout& layout, UiDrawList& list);

}  // namespace dovo
