/*
 * Clicks, locks, holds and destroys a button and checks what it reports, calls and draws. The
 * fixture puts the button and its image on a panel under a canvas, and a probe on an object of its
 * own. Bindings and listeners both append to the probe's list, so one comparison covers which
 * handlers ran and in what order.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/image.h"
#include "support/ui_probe.h"

namespace {

using dovo_test::UiProbe;

class ButtonTest : public ::testing::Test {
public:  // the case table below changes the fixture from plain functions
    ButtonTest() {
        dovo::Log::Get().SetEcho(false);
        probe = world.CreateObject("Manager").AddComponent<UiProbe>();
        image = panel.AddComponent<dovo::Image>();
        button = panel.AddComponent<dovo::Button>();
        button->onClick.bindings = {{&probe->gameObject(), "UiProbe", "Level", 4}};
        button->onClick.AddListener([this] { probe->calls.push_back("listener 1"); });
        button->onClick.AddListener([this] { probe->calls.push_back("listener 2"); });
    }
    ~ButtonTest() override { dovo::Log::Get().TakeCaptured(); }

    // Must stay ahead of canvas and panel: their initializers call it, and members are initialized
    // in declaration order.
    dovo::World world;
    UiProbe* probe = nullptr;
    dovo::GameObject& canvas = world.CreateObject("Canvas");
    dovo::GameObject& panel = world.CreateObject("OK", &canvas.transform());
    dovo::Image* image = nullptr;
    dovo::Button* button = nullptr;
};

TEST_F(ButtonTest, ClickCallsBindingsThenListenersInOrder) {
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Level 4", "listener 1", "listener 2"}));
}

TEST_F(ButtonTest, ClickDoesNothingUnlessInteractableEnabledAndActive) {
    struct Case {
        const char* name;
        void (*change)(ButtonTest&);
    };
    const Case cases[] = {
        {"not interactable", [](ButtonTest& t) { t.button->SetInteractable(false); }},
        {"component disabled", [](ButtonTest& t) { t.button->SetEnabled(false); }},
        {"object inactive", [](ButtonTest& t) { t.panel.SetActive(false); }},
        {"parent inactive", [](ButtonTest& t) { t.canvas.SetActive(false); }},
    };
    for (const Case& c : cases) {
        c.change(*this);
        EXPECT_FALSE(button->IsPressable()) << c.name;
        EXPECT_FALSE(button->Click()) << c.name;
        EXPECT_TRUE(probe->calls.empty()) << c.name;
        // All four switches go back on, whichever one the case changed. A switch left off would
        // make the next case pass for the wrong reason.
        button->SetInteractable(true);
        button->SetEnabled(true);
        panel.SetActive(true);
        canvas.SetActive(true);
        EXPECT_TRUE(button->IsPressable()) << c.name;
    }
}

TEST_F(ButtonTest, ListenersChangedDuringAClickTakeEffectFromTheNextClick) {
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([this] {
        probe->calls.push_back("first");
        // The click under way still calls "second" although this removes it, so Click has to work
        // from the handlers as they stood when it began. The running lambda also uses its captured
        // this afterwards, so it must outlive its own removal.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { probe->calls.push_back("added"); });
    });
    button->onClick.AddListener([this] { probe->calls.push_back("second"); });
    button->Click();
    button->Click();
    EXPECT_EQ(probe->calls,
              (std::vector<std::string>{"Level 4", "first", "second", "Level 4", "added"}));
    EXPECT_EQ(button->onClick.bindings.size(), 1u);  // RemoveAllListeners leaves the data alone
}

TEST_F(ButtonTest, AClickThatDestroysItsButtonFinishesSafely) {
    button->onClick.RemoveAllListeners();
    // Leaves panel, image and button dangling, so nothing after the click may use them. The probe
    // survives because it sits on Manager.
    button->onClick.AddListener([this] { world.DestroyImmediate(panel); });
    button->onClick.AddListener([this] { probe->calls.push_back("after"); });
    EXPECT_TRUE(button->Click());
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Level 4", "after"}));
    world.Step(1.0 / 60);
}

TEST_F(ButtonTest, TargetImageIsTintedByState) {
    // Half green tells a tint that multiplies from one that replaces the colour. Halving is exact
    // in binary floating point, so the comparisons below can be exact.
    image->color = {1, 0.5f, 1, 1};
    EXPECT_EQ(button->targetGraphic.Get(), image);  // the object's own image by default
    EXPECT_EQ(image->DrawColor(), image->color);
    button->SetInteractable(false);
    const dovo::Color d = button->disabledColor;
    EXPECT_EQ(image->DrawColor(), (dovo::Color{d.r, d.g * 0.5f, d.b, d.a}));
    button->SetInteractable(true);
    button->SetHeld(true);
    EXPECT_EQ(image->DrawColor().g, button->pressedColor.g * 0.5f);
    button->SetHeld(false);
    EXPECT_EQ(image->DrawColor(), image->color);
}

}  // namespace
