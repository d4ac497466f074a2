/*
 * Checks where rectangles end up on the canvas and on the screen, and which points they contain.
 * Tests describe an element as a RectSetup, AddRect turns it into a component and transform
 * settings, and the corners read back are compared in canvas units or in screen pixels. The
 * fixture's canvas runs at 1.5 pixels a unit, so a mix-up of the two spaces shows. The tests
 * without the fixture cover the canvas scale itself, elements outside a canvas and window
 * coordinates.
 */
#include "engine/ui/rect_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace {

using dovo::Canvas;
using dovo::GameObject;
using dovo::RectTransform;
using dovo::Vec2;
using dovo::Vec3;

// The defaults are a 100 x 100 square at the centre of its parent, and the tables name just what
// differs. Designated initializers must follow the order of these members, so reordering them
// breaks the tables.
struct RectSetup {
    Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0}, sizeDelta{100, 100};
    Vec3 localPosition{0, 0, 0};
    Vec3 localScale{1, 1, 1};
};

RectTransform& AddRect(GameObject& go, const RectSetup& s) {
    auto* rt = go.AddComponent<RectTransform>();
    rt->anchorMin = s.anchorMin;
    rt->anchorMax = s.anchorMax;
    rt->pivot = s.pivot;
    rt->anchoredPosition = s.anchoredPosition;
    rt->sizeDelta = s.sizeDelta;
    // The transform's own offset is separate from anchoredPosition and the two add up: {30, -20}
    // moves the default square from x 590 to 620 and from y 310 to 290.
    go.transform().SetLocalPosition(s.localPosition);
    go.transform().SetLocalScale(s.localScale);
    return *rt;
}

// A 1920x1080 screen over a 1280x720 design: 1.5 screen pixels per canvas unit.
class RectLayoutTest : public ::testing::Test {
protected:
    RectLayoutTest() {
        Canvas::SetScreenSize(world, 1920, 1080);
        canvas = canvasObject.AddComponent<Canvas>();
    }
    dovo::World world;
    GameObject& canvasObject = world.CreateObject("Canvas");
    Canvas* canvas = nullptr;
};

void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

TEST_F(RectLayoutTest, AnchorsPivotsAndStretchInAScaledCanvas) {
    const RectSetup centredPanel{.sizeDelta = {400, 300}};
    struct Case {
        const char* name;
        std::optional<RectSetup> parent;  // a panel between the canvas and the element
        // The size is the anchor span times the parent's size, plus sizeDelta; the pivot point
        // sits at its own fraction of the anchor span, moved by anchoredPosition. The bar along
        // the bottom is 1280 - 40 = 1240 wide with its pivot at x 640, so it runs from 20 to 1260.
        RectSetup element;
        // In the panel scaled twice, 400 x 300 covers x 240..1040 and y 60..660, and the child's
        // offset and size double too: 240 + 20 = 260 and 660 - 20 = 640 give its top-left corner.
        Vec2 bottomLeft, topRight;  // canvas units
    };
    const Case cases[] = {
        {"centred default", {}, {}, {590, 310}, {690, 410}},
        {"bottom-left corner",
         {},
         {.anchorMin = {0, 0},
          .anchorMax = {0, 0},
          .pivot = {0, 0},
          .anchoredPosition = {10, 20},
          .sizeDelta = {200, 50}},
         {10, 20},
         {210, 70}},
        {"top-right corner",
         {},
         {.anchorMin = {1, 1},
          .anchorMax = {1, 1},
          .pivot = {1, 1},
          .anchoredPosition = {-10, -10},
          .sizeDelta = {100, 40}},
         {1170, 670},
         {1270, 710}},
        {"stretched with margins",
         {},
         {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .sizeDelta = {-40, -20}},
         {20, 10},
         {1260, 710}},
        {"bar along the bottom",
         {},
         {.anchorMin = {0, 0},
          .anchorMax = {1, 0},
          .pivot = {0.5f, 0},
          .anchoredPosition = {0, 20},
          .sizeDelta = {-40, 80}},
         {20, 20},
         {1260, 100}},
        {"transform offset adds to the anchored position",
         {},
         {.localPosition = {30, -20, 0}},
         {620, 290},
         {720, 390}},
        {"top-left inside a centred panel",
         centredPanel,
         {.anchorMin = {0, 1},
          .anchorMax = {0, 1},
          .pivot = {0, 1},
          .anchoredPosition = {10, -10},
          .sizeDelta = {50, 50}},
         {450, 450},
         {500, 500}},
        {"inside a panel scaled twice",
         RectSetup{.sizeDelta = {400, 300}, .localScale = {2, 2, 1}},
         {.anchorMin = {0, 1},
          .anchorMax = {0, 1},
          .pivot = {0, 1},
          .anchoredPosition = {10, -10},
          .sizeDelta = {50, 50}},
         {260, 540},
         {360, 640}},
        {"stretched inside a panel",
         centredPanel,
         {.anchorMin = {0, 0}, .anchorMax = {1, 0.5f}, .sizeDelta = {0, 0}},
         {440, 210},
         {840, 360}},
    };
    for (const Case& c : cases) {
        // Each case under a holder without a RectTransform, which fills the canvas.
        GameObject& holder = world.CreateObject("Holder", &canvasObject.transform());
        dovo::Transform* parent = &holder.transform();
        if (c.parent) {
            GameObject& panel = world.CreateObject("Panel", parent);
            AddRect(panel, *c.parent);
            parent = &panel.transform();
        }
        GameObject& go = world.CreateObject(c.name, parent);
        const RectTransform& rt = AddRect(go, c.element);
        const auto corners = rt.GetCanvasCorners();
        // Corner 0 is the bottom-left and corner 2 the top-right, enough to fix an unrotated
        // rectangle.
        ExpectNear(corners[0], c.bottomLeft, c.name);
        ExpectNear(corners[2], c.topRight, c.name);
        const auto screen = rt.GetScreenCorners();
        ExpectNear(screen[0], c.bottomLeft * 1.5f, c.name);
        ExpectNear(screen[2], c.topRight * 1.5f, c.name);
        world.DestroyImmediate(holder);
    }
}

TEST(CanvasScale, FollowsTheScreenByWidthHeightOrABlend) {
    struct Case {
        Vec2 screen, reference;
        // Blends the two ratios as powers, not as an average. A 2560 x 720 screen gives 2 by width
        // and 1 by height, and a match of 0.5 gives 2^0.5 * 1^0.5, about 1.414, where the mean
        // would be 1.5.
        float match;
        dovo::CanvasScaleMode mode;
        float scale;
    };
    const auto scaled = dovo::CanvasScaleMode::ScaleWithScreenSize;
    const Case cases[] = {
        {{1920, 1080}, {1280, 720}, 0, scaled, 1.5f},
        {{2560, 720}, {1280, 720}, 0, scaled, 2},
        {{2560, 720}, {1280, 720}, 1, scaled, 1},
        {{2560, 720}, {1280, 720}, 0.5f, scaled, std::sqrt(2.0f)},
        {{2560, 720}, {1280, 720}, 7, scaled, 1},  // match clamped to 1
        {{1920, 1080}, {0, 720}, 0, scaled, 1},    // a broken reference falls back to 1:1
        {{1920, 1080}, {1280, 720}, 0, dovo::CanvasScaleMode::ConstantPixelSize, 2},
    };
    for (const Case& c : cases) {
        dovo::World world;
        Canvas::SetScreenSize(world, c.screen.x, c.screen.y);
        auto* canvas = world.CreateObject("Canvas").AddComponent<Canvas>();
        canvas->referenceResolution = c.reference;
        canvas->matchWidthOrHeight = c.match;
        canvas->uiScaleMode = c.mode;
        // Set in every case but used by ConstantPixelSize alone; the first row still expects 1.5.
        canvas->scaleFactor = 2;
        EXPECT_NEAR(canvas->ScreenScale(), c.scale, 1e-4f) << c.screen.x << "x" << c.screen.y;
        ExpectNear(canvas->size(), c.screen / c.scale, "canvas size");
    }
}

TEST(CanvasScale, ScreenDefaultsTo1280x720AndRefusesEmptySizes) {
    dovo::World world;
    EXPECT_EQ(Canvas::ScreenSize(world), Vec2(1280, 720));
    dovo::Log::Get().SetEcho(false);
    // One empty side is enough to refuse the whole call: the height of 500 isn't taken either.
    Canvas::SetScreenSize(world, 0, 500);
    EXPECT_EQ(Canvas::ScreenSize(world), Vec2(1280, 720));
    Canvas::SetScreenSize(world, 800, 600);
    EXPECT_EQ(Canvas::ScreenSize(world), Vec2(800, 600));
    dovo::Log::Get().TakeCaptured();
}

TEST_F(RectLayoutTest, RotatedAndScaledRectanglesHitWhereTheyAreDrawn) {
    // 200 x 100 at the centre (640, 360), turned a quarter counter-clockwise: 100 wide, 200 tall.
    GameObject& go = world.CreateObject("Bar", &canvasObject.transform());
    RectTransform& rt = AddRect(go, {.sizeDelta = {200, 100}});
    go.transform().SetLocalEulerAngles({0, 0, 90});
    const auto corners = rt.GetCanvasCorners();
    // The corners keep their own numbering when turned. Corner 0 lies at (-100, -50) from the
    // centre, a quarter turn takes it to (50, -100), and the centre (640, 360) makes that (690,
    // 260).
    ExpectNear(corners[0], {690, 260}, "bottom-left corner turned to the lower right");
    auto hits = [&](Vec2 canvasPoint) { return rt.ContainsScreenPoint(canvasPoint * 1.5f); };
    EXPECT_TRUE(hits({640, 440}));   // 80 above the centre: inside only when turned
    EXPECT_FALSE(hits({720, 360}));  // 80 right of the centre: inside only when not turned
    // At half scale it reaches 50 above and below the centre, so a point 80 above is now outside
    // and one 40 above inside.
    go.transform().SetLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(hits({640, 440}));  // now 50 tall
    EXPECT_TRUE(hits({640, 400}));
    go.transform().SetLocalScale({0, 0, 1});  // hidden by scaling to zero
    EXPECT_FALSE(hits({640, 360}));
}

TEST_F(RectLayoutTest, LocalCornersGiveTheRadiusOfACentredRectangle) {
    GameObject& go = world.CreateObject("InnerMap", &canvasObject.transform());
    RectTransform& rt = AddRect(go, {.sizeDelta = {180, 120}});
    const auto local = rt.GetLocalCorners();
    // Measured from the pivot in the element's own units, so neither its place on the canvas nor
    // the 1.5 scale shows.
    ExpectNear(local[0], {-90, -60}, "bottom-left");
    ExpectNear(local[2], {90, 60}, "top-right");
}

TEST(RectLayout, ElementsOutsideACanvasUseTheScreenAtOneUnitAPixel) {
    dovo::World world;
    GameObject& go = world.CreateObject("Loose");
    RectTransform& rt = AddRect(go, {.sizeDelta = {10, 10}});
    // The default screen of 1280 x 720 takes the place of a parent: 640 - 5 = 635 and 360 - 5 =
    // 355.
    ExpectNear(rt.GetScreenCorners()[0], {635, 355}, "centre of the default screen");
    EXPECT_EQ(rt.Layout().canvas, nullptr);
}

TEST(RectLayout, WindowPointsFlipToTheBottomLeftOrigin) {
    EXPECT_EQ(dovo::ScreenPointFromWindow({10, 0}, 720), Vec2(10, 720));
    EXPECT_EQ(dovo::ScreenPointFromWindow({10, 700}, 720), Vec2(10, 20));
}

}  // namespace
