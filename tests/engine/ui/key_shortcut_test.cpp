// Keys press buttons the way a tap at their centre would: only a button such a tap reaches, at
// most one a frame, through the one click of the UI (its handlers and its click listener).
#include "engine/ui/key_shortcut.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "support/window_scene.h"

namespace dovo {
namespace {

// A canvas with Resume (Back, Pause) on the left and OK (Confirm) on the right, and a full
// screen Cover, drawn over both, that starts hidden.
struct KeyScene {
    KeyScene() {
        Input::Of(world);  // the input step first, as the app makes it
        UiSystem::Of(world).SetClickListener([this] { ++ticks; });
        canvas = &dovo_test::AddCanvas(world);
        resume = &Keyed("Resume", {-300, 0}, {Action::Back, Action::Pause});
        ok = &Keyed("OK", {300, 0}, {Action::Confirm});
        cover = &world.CreateObject("Cover", &canvas->transform());
        auto* rt = cover->AddComponent<RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        cover->AddComponent<Image>();
        cover->SetActive(false);
    }

    Button& Keyed(const char* name, Vec2 at, std::vector<Action> actions, bool anyKey = false) {
        Button& b = dovo_test::AddButton(world, *canvas, name, at, {200, 80}, Color::White(), name);
        auto* shortcut = b.gameObject().AddComponent<KeyShortcut>();
        shortcut->actions = std::move(actions);
        shortcut->anyKey = anyKey;
        b.onClick.AddListener([this, name] { clicks += name; });
        return b;
    }
    void Frame() { world.Step(1.0 / 60); }
    /// A key as the window gives it: down for a frame, then up.
    void Press(Key key) {
        Input::Of(world).SetKey(key, true);
        Frame();
        Input::Of(world).SetKey(key, false);
        Frame();
    }

    World world;
    Canvas* canvas = nullptr;
    Button* resume = nullptr;
    Button* ok = nullptr;
    GameObject* cover = nullptr;
    std::string clicks;  // names of the buttons clicked, in order
    int ticks = 0;       // clicks the listener heard
};

TEST(KeyShortcut, AKeyPressesOnlyAButtonATapAtItsCentreWouldReach) {
    const struct {
        const char* name;
        std::function<void(KeyScene&)> arrange;
        Key key;
        const char* clicked;
    } cases[] = {
        {"Escape goes back", nullptr, Key::Escape, "Resume"},
        {"P pauses", nullptr, Key::P, "Resume"},
        {"Return confirms", nullptr, Key::Return, "OK"},
        {"a key of no shortcut", nullptr, Key::Space, ""},
        {"not interactable", [](KeyScene& s) { s.ok->SetInteractable(false); }, Key::Return, ""},
        {"hidden", [](KeyScene& s) { s.resume->gameObject().SetActive(false); }, Key::Escape, ""},
        {"behind a panel", [](KeyScene& s) { s.cover->SetActive(true); }, Key::Escape, ""},
        {"under the overlay",
         [](KeyScene& s) { UiSystem::Of(s.world).SetOverlay([](Vec2, Vec2) { return true; }); },
         Key::Return, ""},
        {"the overlay elsewhere",
         [](KeyScene& s) {
             UiSystem::Of(s.world).SetOverlay(
                 [](Vec2 p, Vec2 screen) { return p.x < screen.x / 2; });
         },
         Key::Return, "OK"},
        {"a shortcut switched off",
         [](KeyScene& s) { s.ok->gameObject().GetComponent<KeyShortcut>()->SetEnabled(false); },
         Key::Return, ""},
        {"any key, some other key",
         [](KeyScene& s) {
             s.Keyed("Skip", {0, -200}, {}, true);
         },
         Key::Other, "Skip"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        KeyScene scene;
        scene.Frame();
        if (c.arrange) c.arrange(scene);
        scene.Press(c.key);
        EXPECT_EQ(scene.clicks, c.clicked);
        EXPECT_EQ(scene.ticks, std::string(c.clicked).empty() ? 0 : 1) << "the UI's click, heard";
    }
}

TEST(KeyShortcut, OneButtonAFrameTheTopMostAndOncePerPress) {
    KeyScene scene;
    // A panel over Resume whose Close (Back too) hides it: Escape closes the panel and does not
    // press the Resume it uncovers in the same frame.
    Button& close = scene.Keyed("Close", {0, 200}, {Action::Back});
    close.transform().SetParent(&scene.cover->transform(), false);
    close.onClick.AddListener([&] { scene.cover->SetActive(false); });
    scene.cover->SetActive(true);
    scene.Frame();
    Input::Of(scene.world).SetKey(Key::Escape, true);
    for (int i = 0; i < 3; ++i) scene.Frame();  // held down: one press
    EXPECT_EQ(scene.clicks, "Close");
    Input::Of(scene.world).SetKey(Key::Escape, false);
    scene.Frame();
    scene.Press(Key::Escape);
    EXPECT_EQ(scene.clicks, "CloseResume");

    // Two that the key reaches: the one drawn last.
    scene.Keyed("Later", {0, -200}, {Action::Back});
    scene.Press(Key::Escape);
    EXPECT_EQ(scene.clicks, "CloseResumeLater");
}

}  // namespace
}  // namespace dovo
