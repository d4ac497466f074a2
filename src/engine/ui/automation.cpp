/*
 * Finds buttons by the method their onClick bindings call and turns widgets into query text. Both
 * searches run through one helper, which reads each button's state flags, optionally drops those
 * that can't be pressed, then tests the bindings. Nothing here presses a button or changes the
 * world.
 */
#include "engine/ui/automation.h"

#include "engine/core/format.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace dovo {

// The tests run from the outermost cause inwards, so a button that is both inactive and
// non-interactable reports "inactive".
std::string ButtonMatch::state() const {
    if (!activeInHierarchy) return "inactive";
    if (!enabled) return "disabled";
    if (!interactable) return "not-interactable";
    return "pressable";
}

namespace {

// The autopilot asks for its buttons every frame: the pressable search tests the cheap flags
// first, and builds a path only for a match.
std::vector<ButtonMatch> Matches(const World& world, std::string_view type, std::string_view method,
                                 const std::optional<MethodArg>& arg, bool pressableOnly) {
    std::vector<ButtonMatch> out;
    for (Button* button : world.FindObjectsOfType<Button>(true)) {
        const ButtonMatch flags{button,
                                {},
                                button->gameObject().activeInHierarchy(),
                                button->enabled(),
                                button->interactable()};
        if (pressableOnly && !flags.pressable()) continue;
        bool calls = false;
        // One matching binding is enough, and a button with two matching bindings is still listed
        // once. A button without bindings never matches.
        for (const Binding& b : button->onClick.bindings)
            calls = calls || BindingCalls(b, type, method, arg);
        if (!calls) continue;
        out.push_back(flags);
        out.back().path = button->transform().Path();
    }
    return out;
}

}  // namespace

std::vector<ButtonMatch> FindButtonsBinding(const World& world, std::string_view type,
                                            std::string_view method,
                                            const std::optional<MethodArg>& arg) {
    return Matches(world, type, method, arg, false);
}

std::vector<ButtonMatch> FindPressableButtonsBinding(const World& world, std::string_view type,
                                                     std::string_view method,
                                                     const std::optional<MethodArg>& arg) {
    return Matches(world, type, method, arg, true);
}

std::optional<std::string> DescribeWidget(const Component& component) {
    if (auto* text = dynamic_cast<const Text*>(&component)) return "\"" + text->text + "\"";
    // This reads the button's own flag alone, so a button under an inactive parent can still print
    // "interactable"; ButtonMatch::state() covers the other conditions.
    if (auto* button = dynamic_cast<const Button*>(&component))
        return button->interactable() ? "interactable" : "not-interactable";
    if (auto* image = dynamic_cast<const Image*>(&component))
        return FormatNumber(image->fillAmount());
    if (auto* slider = dynamic_cast<const Slider*>(&component))
        return FormatNumber(slider->value());
    // An empty result lets the caller tell an unsupported component from a Text that is empty,
    // which prints as two quotes.
    return std::nullopt;
}

}  // namespace dovo
