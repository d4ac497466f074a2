#pragma once
// What the scripted-play runner needs from the UI: the buttons a `press Type.Method [ARG]`
// could mean, and how a widget prints in a query.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/registry.h"

namespace dovo {

class Button;
class Component;
class World;

struct ButtonMatch {
    Button* button = nullptr;  // valid until the next destroy
    std::string path;          // "Canvas/Panel/OK"
    bool activeInHierarchy = false;
    bool enabled = false;
    bool interactable = false;
    /// Active, enabled and interactable: Click() would press it.
    bool pressable() const { return activeInHierarchy && enabled && interactable; }
    /// "pressable", "inactive", "disabled" or "not-interactable" (the first reason that holds).
    std::string state() const;
};

/// Every live button, in hierarchy order and whatever its state, with an onClick binding that
/// calls `method` on `type` (or a type derived from it) and, when `arg` is given, with that
/// argument (a string that reads as a number matches a number: BindingCalls). The runner
/// presses the one pressable match and lists them all otherwise.
std::vector<ButtonMatch> FindButtonsBinding(const World& world, std::string_view type,
                                            std::string_view method,
                                            const std::optional<MethodArg>& arg = std::nullopt);
/// Only the pressable ones of FindButtonsBinding.
std::vector<ButtonMatch> FindPressableButtonsBinding(
    const World& world, std::string_view type, std::string_view method,
    const std::optional<MethodArg>& arg = std::nullopt);

/// How a widget prints in a query: a Text its text in double quotes, a Button "interactable"
/// or "not-interactable", an Image its fill amount, a Slider its value (numbers with up to four
/// decimals, no trailing zeros). None for any other component.
std::optional<std::string> DescribeWidget(const Component& component);

}  // namespace dovo
