/*
 * Turns a snapshot of the test ads into rectangles, draw commands and tap results, keeping no
 * state of its own between calls. LayoutTestAds works out the rectangles from the snapshot and the
 * window size; DrawTestAds and HitTestAds both read that layout, so the picture and the tap areas
 * agree as long as they are given the same one. HitTestAdsOnScreen instead takes a new snapshot
 * from the world's SDK and lays it out for a single tap.
 */
#include "engine/adsdk/test_ad_view.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/adsdk/sdk.h"
#include "engine/ui/builtin_sprites.h"
#include "engine/ui/ui_draw.h"

namespace dovo {
namespace {

constexpr Color kBackdrop{0.07f, 0.09f, 0.14f, 1};
constexpr Color kPanel{0.14f, 0.18f, 0.27f, 1};
constexpr Color kAccent{0.98f, 0.74f, 0.18f, 1};
constexpr Color kTextColor{0.95f, 0.96f, 0.98f, 1};
constexpr Color kDimText{0.68f, 0.73f, 0.82f, 1};
constexpr Color kBanner{0.93f, 0.94f, 0.96f, 1};

std::string KindTitle(adsdk::AdKind kind) {
    switch (kind) {
        case adsdk::AdKind::Interstitial:
            return "Interstitial";
        case adsdk::AdKind::Rewarded:
            return "Rewarded";
        case adsdk::AdKind::RewardedInterstitial:
            return "Rewarded interstitial";
        case adsdk::AdKind::Banner:
            return "Banner";
    }
    // Reached only by a value outside the four cases above.
    return "Ad";
}

// Text stays on one line, and its size is rounded to a whole number because callers pass fractions
// of a rectangle's height.
void Text(UiDrawList& list, const DrawRect& box, std::string text, float size, const Color& color,
          TextAnchor align = TextAnchor::MiddleCenter, bool bold = false) {
    UiTextDraw t;
    t.corners = UiCorners(box);
    t.text = std::move(text);
    t.color = color;
    t.style.fontSize = std::round(size);
    t.style.align = align;
    t.style.bold = bold;
    t.style.wrap = false;
    list.AddText(std::move(t));
}

// The size stops at 0: a strip 6 high inset by 4 gets height 0, not -2, though its origin still
// moves by 4.
DrawRect Inset(const DrawRect& r, float by) {
    return {r.x + by, r.y + by, std::max(r.width - 2 * by, 0.0f),
            std::max(r.height - 2 * by, 0.0f)};
}

void DrawBanner(const adsdk::TestBannerStrip& banner, const DrawRect& r, UiDrawList& list) {
    list.AddRect(r, kBanner);
    // The label follows the strip's height within limits: 50 px gives 15, while 100 px gives 28
    // rather than 30.
    const float size = std::clamp(r.height * 0.3f, 10.0f, 28.0f);
    list.AddRect({r.x, r.y, std::max(4.0f, r.height * 0.08f), r.height}, kAccent);
    // kFullWidth is a marker, not a measured width, so it is shown in words.
    const std::string width = banner.size.width == adsdk::AdSize::kFullWidth
                                  ? "full width"
                                  : std::to_string(banner.size.width);
    Text(list, Inset(r, 4), "Test banner  " + width + " x " + std::to_string(banner.size.height),
         size, {0.15f, 0.17f, 0.22f, 1}, TextAnchor::MiddleCenter, true);
}

// Later entries cover earlier ones, so the opaque backdrop goes first to hide the banners and the
// close button is added after the panel's contents.
void DrawCard(const adsdk::TestAdCard& card, const TestAdLayout& l, UiDrawList& list) {
    list.AddRect(l.screen, kBackdrop);
    DrawSlicedSprite(list, l.panel, BuiltinSprite("rounded"), kPanel, 1.5f);
    // Panel offsets and text sizes are multiples of a tenth of its height, so the card scales as a
    // whole; a 576 px panel gives 57.6.
    const float unit = l.panel.height / 10;
    const DrawRect& p = l.panel;
    Text(list, {p.x, p.y + unit * 0.6f, p.width, unit * 1.6f}, "Test Ad", unit * 1.3f, kAccent,
         TextAnchor::MiddleCenter, true);
    Text(list, {p.x, p.y + unit * 2.3f, p.width, unit}, KindTitle(card.kind), unit * 0.7f,
         kTextColor);
    Text(list, {p.x, p.y + unit * 3.2f, p.width, unit * 0.8f}, card.unitId, unit * 0.42f, kDimText);

    if (card.rewarded) {
        const float side = unit * 3.4f;
        const DrawRect ring{p.center().x - side / 2, p.y + unit * 4.3f, side, side};
        const SpriteRef ringSprite = BuiltinSprite("ring");
        // The faint full ring is the track; the accent fill is drawn over it.
        list.AddRect(ring, {1, 1, 1, 0.15f}, SpriteTexture(ringSprite));
        // Rounds up, so 4.2 s left reads 5 and 0 appears only when the time is up. The small
        // subtraction keeps 3.0000001 from reading 4.
        const int seconds = std::max(0, static_cast<int>(std::ceil(card.rewardCountdown - 1e-6)));
        // Stays full when the reward is earned or the delay is 0, which also avoids dividing by
        // zero. With 2 s left of 5 it becomes 0.6.
        double progress = 1;
        if (!card.rewardEarned && card.rewardDelay > 0)
            progress = std::clamp(1 - card.rewardCountdown / card.rewardDelay, 0.0, 1.0);
        // Filling clockwise from the top as the reward comes due.
        DrawFilledSprite(
            list, ring, ringSprite,
            {ImageType::Filled, FillMethod::Radial360, static_cast<float>(progress), 2, true},
            kAccent);
        Text(list, ring, card.rewardEarned ? "\u2713" : std::to_string(seconds), side * 0.38f,
             kTextColor, TextAnchor::MiddleCenter, true);
        const std::string label =
            card.rewardEarned ? "Reward earned" : "Reward in " + std::to_string(seconds) + " s";
        Text(list, {p.x, ring.y + side + unit * 0.15f, p.width, unit * 0.9f}, label, unit * 0.5f,
             kTextColor);
    } else {
        // Where a real ad has its picture and its call to action.
        const DrawRect picture{p.x + p.width * 0.1f, p.y + unit * 4.4f, p.width * 0.8f,
                               unit * 2.6f};
        DrawSlicedSprite(list, picture, BuiltinSprite("rounded"), {1, 1, 1, 0.06f}, 1.5f);
        Text(list, picture, "Your ad here", unit * 0.6f, kDimText);
        const DrawRect action{p.x + p.width * 0.25f, p.y + unit * 7.6f, p.width * 0.5f,
                              unit * 1.4f};
        DrawSlicedSprite(list, action, BuiltinSprite("rounded"), kAccent, 1.5f);
        Text(list, action, "Visit advertiser", unit * 0.55f, {0.12f, 0.13f, 0.18f, 1},
             TextAnchor::MiddleCenter, true);
    }

    const DrawRect& c = l.closeButton;
    list.AddRect(c, {0, 0, 0, 0.55f}, SpriteTexture(BuiltinSprite("circle")));
    list.AddRect(Inset(c, c.width * 0.06f), {1, 1, 1, 0.9f}, SpriteTexture(BuiltinSprite("ring")));
    Text(list, c, "\u00d7", c.height * 0.7f, kTextColor, TextAnchor::MiddleCenter, true);
    // The box runs from the window's left edge to the button's right edge, so the right-aligned
    // text ends flush with the button.
    if (card.closeForfeitsReward)
        Text(list, {l.screen.x, c.y + c.height + 4, c.x + c.width - l.screen.x, c.height * 0.45f},
             "Close now: no reward", c.height * 0.32f, kDimText, TextAnchor::MiddleRight);
}

}  // namespace

adsdk::ScreenMetrics TestAdScreenMetrics(int width, int height) {
    adsdk::ScreenMetrics m;
    m.widthPx = std::max(width, 1);
    m.heightPx = std::max(height, 1);
    // A 1280 x 720 window gives 2; a 300 x 200 one stays at 1.
    m.density = std::max(1.0f, static_cast<float>(std::min(m.widthPx, m.heightPx)) / 360.0f);
    return m;
}

TestAdLayout LayoutTestAds(const adsdk::TestAdScreen& ads, Vec2 screen) {
    TestAdLayout l;
    l.screen = {0, 0, screen.x, screen.y};
    for (const auto& b : ads.banners)
        l.banners.push_back({static_cast<float>(b.rect.x), static_cast<float>(b.rect.y),
                             static_cast<float>(b.rect.width), static_cast<float>(b.rect.height)});
    // Without a card, panel and closeButton keep their defaults, so check the card flag before
    // using them.
    if (!ads.card) return l;
    l.card = true;
    const float shortSide = std::min(screen.x, screen.y);
    const float height = shortSide * 0.8f;
    // At 1280 x 720 the panel is 806.4 x 576; at 720 x 1280 the 90% limit narrows it to 648.
    const float width = std::min(screen.x * 0.9f, height * 1.4f);
    l.panel = {(screen.x - width) / 2, (screen.y - height) / 2, width, height};
    const float side = std::max(48.0f, shortSide * 0.1f);
    const float margin = shortSide * 0.03f;
    l.closeButton = {screen.x - side - margin, margin, side, side};
    return l;
}

TestAdTap HitTestAds(const TestAdLayout& layout, Vec2 pixel) {
    if (layout.card) {
        // A little beyond the round button still closes: fingers are wider than mice.
        const float reach = layout.closeButton.width * 0.6f;
        // Distance is measured from the centre, so the target is round: a 72 px button reaches
        // 43.2 px, against its 36 px radius.
        return glm::length(pixel - layout.closeButton.center()) <= reach ? TestAdTap::Close
                                                                         : TestAdTap::Card;
    }
    // Reached only with no card up. The result doesn't say which banner was hit, so overlapping
    // banners need no order.
    for (const DrawRect& b : layout.banners)
        if (b.Contains(pixel)) return TestAdTap::Banner;
    return TestAdTap::None;
}

TestAdTap HitTestAdsOnScreen(World& world, Vec2 screen, Vec2 pixel) {
    // The metrics must match those used for drawing, or the banner rectangles tested here would
    // differ from the ones on screen.
    const adsdk::TestAdScreen ads = adsdk::Sdk::Of(world).GetTestAdScreen(
        TestAdScreenMetrics(static_cast<int>(screen.x), static_cast<int>(screen.y)));
    return HitTestAds(LayoutTestAds(ads, screen), pixel);
}

void DrawTestAds(const adsdk::TestAdScreen& ads, const TestAdLayout& layout, UiDrawList& list) {
    // Banners pair with their rectangles by index, so the layout must come from this same
    // snapshot; the double bound only prevents reading past the shorter list.
    for (std::size_t i = 0; i < ads.banners.size() && i < layout.banners.size(); ++i)
        DrawBanner(ads.banners[i], layout.banners[i], list);
    if (ads.card && layout.card) DrawCard(*ads.card, layout, list);
}

}  // namespace dovo
