#include "engine/ui/automation.h"

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/core/format.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace dovo {

std::string ButtonMatch::state() const {
    if (!activeInHierarchy) return "inactive";
    if (!enabled) return "disabled";
    if (!interactable) return "not-interactable";
    return "pressable";
}

std::vector<ButtonMatch> FindButtonsBinding(const World& world, std::string_view type,
                                            std::string_view method,
                                            const std::optional<MethodArg>& arg) {
    std::vector<ButtonMatch> out;
    for (Button* button : world.FindObjectsOfType<Button>(true)) {
        bool calls = false;
        for (const Binding& b : button->onClick.bindings)
            calls = calls || BindingCalls(b, type, method, arg);
        if (!calls) continue;
        out.push_back({button, button->transform().Path(), button->gameObject().activeInHierarchy(),
                       button->enabled(), button->interactable()});
    }
    return out;
}

std::vector<ButtonMatch> FindPressableButtonsBinding(const World& world, std::string_view type,
                                                     std::string_view method,
                                                     const std::optional<MethodArg>& arg) {
    std::vector<ButtonMatch> all = FindButtonsBinding(world, type, method, arg);
    std::erase_if(all, [](const ButtonMatch& m) { return !m.pressable(); });
    return all;
}

std::optional<std::string> DescribeWidget(const Component& component) {
    if (auto* text = dynamic_cast<const Text*>(&component)) return "\"" + text->text + "\"";
    if (auto* button = dynamic_cast<const Button*>(&component))
        return button->interactable() ? "interactable" : "not-interactable";
    if (auto* image = dynamic_cast<const Image*>(&component))
        return FormatNumber(image->fillAmount());
    if (auto* slider = dynamic_cast<const Slider*>(&component))
        return FormatNumber(slider->value());
    return std::nullopt;
}

}  // namespace dovo
