/*
 * Checks which button or slider a screen point reaches, and what taps, presses, drags and releases
 * then do. HitScene builds two overlapping buttons that append their names to one click list, and
 * its helpers add canvases, covers and further buttons. Queries take the world and a point in
 * pixels, with y counted from the bottom. The large table builds a new scene for each row, while
 * the other tests work on the scene their fixture inherits.
 */
#include "engine/ui/hit_testing.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace {

using dovo::Button;
using dovo::GameObject;
using dovo::Vec2;

// One canvas at one pixel a unit (the default 1280x720 screen): button A covers x 490..690,
// button B (drawn later, so on top) x 590..790, both y 310..410; B has a text label at its
// centre.
struct HitScene {
    HitScene() {
        canvas.AddComponent<dovo::Canvas>();
        a = MakeButton("A", canvas, {-50, 0}, {200, 100});
        b = MakeButton("B", canvas, {50, 0}, {200, 100});
        GameObject& label = world.CreateObject("Label", &b->transform());
        Place(label, {0, 0}, {50, 20});
        label.AddComponent<dovo::Text>()->text =
            std::string("B");  // not from a literal: GCC 12 -Wrestrict
    }

    // Sets no anchors, so position is measured from the centre of the parent: A at {-50, 0} is
    // centred on x 590, as the canvas centre is 640.
    static dovo::RectTransform& Place(GameObject& go, Vec2 position, Vec2 size) {
        auto* rt = go.AddComponent<dovo::RectTransform>();
        rt->anchoredPosition = position;
        rt->sizeDelta = size;
        return *rt;
    }
    Button* MakeButton(const char* name, GameObject& parent, Vec2 position, Vec2 size) {
        GameObject& go = world.CreateObject(name, &parent.transform());
        Place(go, position, size);
        go.AddComponent<dovo::Image>();
        auto* button = go.AddComponent<Button>();
        // Captures the pointer, not the text, so name must outlive the scene; the callers pass
        // string literals. It also captures this, so a HitScene must not be copied or moved.
        button->onClick.AddListener([this, name] { clicks.push_back(name); });
        return button;
    }
    GameObject& MakeCanvas(const char* name, int sortingOrder) {
        GameObject& go = world.CreateObject(name);
        go.AddComponent<dovo::Canvas>()->sortingOrder = sortingOrder;
        return go;
    }
    GameObject& Cover(GameObject& parent) {
        GameObject& go = world.CreateObject("Cover", &parent.transform());
        // With the anchors at opposite corners, a zero size means exactly the parent's size. A new
        // child comes after its siblings, so the cover is drawn over them.
        dovo::RectTransform& rt = Place(go, {0, 0}, {0, 0});
        rt.anchorMin = {0, 0};
        rt.anchorMax = {1, 1};
        go.AddComponent<dovo::Image>();
        return go;
    }

    std::string HitName(Vec2 point) const {
        // Null stands for two outcomes: nothing at the point takes taps, or the topmost target
        // there blocks it without being a pressable button.
        const Button* hit = dovo::UiHitTest(world, point);
        return hit ? hit->gameObject().name() : "none";
    }

    dovo::World world;
    GameObject& canvas = world.CreateObject("Canvas");
    Button* a = nullptr;
    Button* b = nullptr;
    std::vector<std::string> clicks;
};

class HitTest : public ::testing::Test, public HitScene {};

const Vec2 kOnlyA{500, 360}, kOverlap{640, 360}, kOnlyB{780, 360}, kLabel{690, 360},
    kOutside{100, 100};

TEST_F(HitTest, TopMostTargetDecidesAmongOverlappingInactiveAndLockedButtons) {
    struct Case {
        const char* name;
        void (*change)(HitScene&);
        Vec2 point;
        const char* expected;
    };
    const auto none = [](HitScene&) {};
    const Case cases[] = {
        {"only A", none, kOnlyA, "A"},
        {"the later sibling is on top", none, kOverlap, "B"},
        {"only B", none, kOnlyB, "B"},
        {"a child's text counts as its button", none, kLabel, "B"},
        {"outside everything", none, kOutside, "none"},
        {"an inactive button lets taps through",
         [](HitScene& t) { t.b->gameObject().SetActive(false); }, kOverlap, "A"},
        {"a non-interactable button swallows the tap",
         [](HitScene& t) { t.b->SetInteractable(false); }, kOverlap, "none"},
        {"a non-interactable button leaves its neighbour alone",
         [](HitScene& t) { t.b->SetInteractable(false); }, kOnlyA, "A"},
        {"a disabled button's image still blocks", [](HitScene& t) { t.b->SetEnabled(false); },
         kOverlap, "none"},
        {"a disabled button without raycast image lets taps through",
         [](HitScene& t) {
             // The image was the only thing of B at x 640. Its label spans x 665..715, so it can't
             // catch this tap, and A is reached.
             t.b->SetEnabled(false);
             t.b->gameObject().GetComponent<dovo::Image>()->raycastTarget = false;
         },
         kOverlap, "A"},
        {"a panel drawn on top blocks", [](HitScene& t) { t.Cover(t.canvas); }, kOverlap, "none"},
        {"a panel that catches no taps does not",
         [](HitScene& t) { t.Cover(t.canvas).GetComponent<dovo::Image>()->raycastTarget = false; },
         kOverlap, "B"},
        {"a canvas sorted higher is on top though earlier in the hierarchy",
         [](HitScene& t) {
             // At 2000 x 2000 the buttons cover the whole 1280 x 720 screen, so only the sorting
             // decides.
             t.MakeButton("Front", t.MakeCanvas("FrontCanvas", 1), {0, 0}, {2000, 2000});
             // Later in the hierarchy than FrontCanvas, but sorted below it.
             t.MakeButton("Later", t.MakeCanvas("LaterCanvas", 0), {0, 0}, {2000, 2000});
         },
         kOverlap, "Front"},
        {"a canvas sorted lower stays below",
         [](HitScene& t) {
             // BackCanvas comes later in the hierarchy than the main canvas, so only its order of
             // -1 keeps it below.
             t.MakeButton("Back", t.MakeCanvas("BackCanvas", -1), {0, 0}, {2000, 2000});
         },
         kOverlap, "B"},
        {"a disabled canvas takes no taps",
         [](HitScene& t) { t.canvas.GetComponent<dovo::Canvas>()->SetEnabled(false); }, kOnlyA,
         "none"},
        {"an element scaled to zero takes no taps",
         [](HitScene& t) {
             t.b->transform().SetLocalScale({0, 0, 0});
         },
         kOverlap, "A"},
    };
    for (const Case& c : cases) {
        HitScene t;  // a fresh scene per case
        c.change(t);
        EXPECT_EQ(t.HitName(c.point), c.expected) << c.name;
    }
}

TEST_F(HitTest, TapPressesOnlyTheButtonUnderThePoint) {
    EXPECT_EQ(dovo::Tap(world, kOverlap).button, b);
    EXPECT_EQ(dovo::Tap(world, kOnlyA).button, a);
    EXPECT_EQ(dovo::Tap(world, kOutside).button, nullptr);
    // The locked B takes the tap without a click and A beneath gets none either, so the list below
    // still holds just the first two taps.
    b->SetInteractable(false);
    EXPECT_EQ(dovo::Tap(world, kOverlap).button, nullptr);
    EXPECT_EQ(clicks, (std::vector<std::string>{"B", "A"}));
}

TEST_F(HitTest, ReleasingAwayFromTheHeldButtonCancelsTheClick) {
    EXPECT_EQ(dovo::PointerDown(world, kOnlyB).button, b);
    EXPECT_EQ(b->CurrentTint(), b->pressedColor);
    EXPECT_EQ(dovo::PointerUp(world, kOnlyA), nullptr);  // moved onto A before release
    EXPECT_EQ(b->CurrentTint(), b->normalColor);
    // A full press on A afterwards shows that the cancelled one leaves no held button behind.
    dovo::PointerDown(world, kOnlyA);
    EXPECT_EQ(dovo::PointerUp(world, kOnlyA), a);
    EXPECT_EQ(clicks, (std::vector<std::string>{"A"}));
}

TEST_F(HitTest, SlidersFollowThePointerAlongTheirRectangle) {
    // x 540..740 at y 100.
    GameObject& go = world.CreateObject("Graphics", &canvas.transform());
    Place(go, {0, -260}, {200, 40});
    auto* slider = go.AddComponent<dovo::Slider>();
    // With a maximum of 2 over 200 units, x 739 is 199 / 200 * 2 = 1.99 and rounds to 2; 560 gives
    // 0.2, so 0, and 645 gives 1.05, so 1.
    slider->maxValue = 2;
    slider->wholeNumbers = true;
    std::vector<float> changes;
    slider->onValueChanged.AddListener([&](float v) { changes.push_back(v); });

    EXPECT_EQ(dovo::Tap(world, {739, 100}).slider, slider);
    EXPECT_EQ(slider->value(), 2);
    dovo::PointerDown(world, {560, 100});
    dovo::PointerMove(world, {645, 100});
    dovo::PointerMove(world, {650, 100});  // still 1: no second change
    // A y of 500 is well off the slider: from the press to the release it follows the pointer
    // wherever that goes.
    dovo::PointerMove(world, {900, 500});  // past the end: the maximum
    dovo::PointerUp(world, {900, 500});
    dovo::PointerMove(world, {540, 100});  // released: no effect
    EXPECT_EQ(changes, (std::vector<float>{2, 0, 1, 2}));
}

TEST_F(HitTest, VisitsCanvasesAndObjectsInDrawOrder) {
    GameObject& front = MakeCanvas("Front", 5);
    // F1 has no UI component, yet it is visited: the walk covers plain objects under a canvas too.
    world.CreateObject("F1", &front.transform());
    MakeCanvas("Back", -5);
    GameObject& hidden = world.CreateObject("Hidden", &canvas.transform());
    world.CreateObject("UnderHidden", &hidden.transform());
    // Drops UnderHidden as well, although that object itself was never switched off.
    hidden.SetActive(false);
    std::vector<std::string> order;
    dovo::VisitUi(world, [&](const dovo::UiElement& e) { order.push_back(e.object.name()); });
    EXPECT_EQ(order,
              (std::vector<std::string>{"Back", "Canvas", "A", "B", "Label", "Front", "F1"}));
}

}  // namespace
