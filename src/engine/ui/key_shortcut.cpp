/*
 * Turns the keys of one frame into at most one button click. PressKeyShortcuts gathers the objects
 * whose shortcuts match the input, walks the UI to find their buttons' centres, then tries those
 * buttons from the top down with the same ray test a tap would meet. Each stage returns early when
 * it has nothing to pass on.
 */
#include "engine/ui/key_shortcut.h"

#include <algorithm>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/hit_testing.h"
#include "engine/ui/ui_system.h"

namespace dovo {

bool KeyShortcut::IsPressedBy(const Input& input) const {
    if (anyKey && input.AnyKeyPressed()) return true;
    for (Action action : actions)
        if (input.Pressed(action)) return true;
    return false;
}

Button* PressKeyShortcuts(World& world) {
    const Input& input = Input::Of(world);
    bool pressed = input.AnyKeyPressed();
    // The cast relies on the Action values running from 0 to kActionCount - 1. The loop stops at
    // the first action found pressed.
    for (int a = 0; a < kActionCount && !pressed; ++a)
        pressed = input.Pressed(static_cast<Action>(a));
    if (!pressed) return nullptr;  // most frames

    std::vector<const GameObject*> asked;
    for (const KeyShortcut* shortcut : world.FindObjectsOfType<KeyShortcut>())
        if (shortcut->isActiveAndEnabled() && shortcut->IsPressedBy(input))
            asked.push_back(&shortcut->gameObject());
    if (asked.empty()) return nullptr;  // no walk of the UI for keys nothing listens to

    // Each asked-for button's centre on screen, in draw order.
    std::vector<std::pair<Button*, Vec2>> shown;
    VisitUi(world, [&](const UiElement& e) {
        if (std::find(asked.begin(), asked.end(), &e.object) == asked.end()) return;
        if (Button* button = e.object.GetComponent<Button>()) {
            const auto corners = e.layout.ScreenCorners();
            // Opposite corners average to the centre at any rotation or scale: (100, 50) and (300,
            // 110) give (200, 80).
            shown.emplace_back(button, (corners[0] + corners[2]) * 0.5f);
        }
    });
    UiSystem& ui = UiSystem::Of(world);
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
        const auto [button, centre] = *it;
        // A button covered at its centre is passed over, and the next one below it in draw order
        // gets its turn.
        if (ui.OverlayCovers(centre) || UiRaycast(world, centre).button != button) continue;
        // The first reachable button ends the search even if Click refuses it, so the key does not
        // fall through to another.
        return ui.Click(*button) ? button : nullptr;
    }
    return nullptr;
}

DOVO_REFLECT(KeyShortcut, type) {
    RegisterEnum<Action>({{"Steer", Action::Steer},
                          {"Throttle", Action::Throttle},
                          {"Brake", Action::Brake},
                          {"Back", Action::Back},
                          {"Confirm", Action::Confirm},
                          {"Pause", Action::Pause}});
    type.Base<Behaviour>()
        .Field("actions", &KeyShortcut::actions)
        .Field("anyKey", &KeyShortcut::anyKey);
}

}  // namespace dovo
