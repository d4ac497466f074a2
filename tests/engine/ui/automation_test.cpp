/*
 * Checks the queries that let a script find buttons by what they call and read a widget's value as
 * text. The first test builds a small menu whose buttons bind methods of one probe component, then
 * searches it by component type, method and optional argument. The second puts several widgets on
 * one object and compares their descriptions.
 */
#include "engine/ui/automation.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "support/ui_probe.h"

namespace {

TEST(Automation, FindsEveryButtonThatBindsACallWithItsState) {
    dovo::World world;
    auto& manager = world.CreateObject("Menu");
    manager.AddComponent<dovo_test::UiProbe>();
    auto& grid = world.CreateObject("Grid");
    // An int argument binds Level and an empty one binds Hit, so the argument alone picks the
    // method.
    auto add = [&](const char* name, dovo::MethodArg arg) {
        auto* b = world.CreateObject(name, &grid.transform()).AddComponent<dovo::Button>();
        b->onClick.bindings = {
            {&manager, "UiProbe", std::holds_alternative<int>(arg) ? "Level" : "Hit", arg}};
        return b;
    };
    add("Level1", 1);
    auto* locked = add("Level2", 2);
    // Leaves two buttons that call Level with 2, one locked and one inactive. The general search
    // must report both with their state, while the pressable search must find neither.
    add("Level2Copy", 2)->gameObject().SetActive(false);
    add("Back", {});
    locked->SetInteractable(false);

    auto names = [](const std::vector<dovo::ButtonMatch>& found) {
        std::vector<std::string> out;
        for (const auto& m : found) out.push_back(m.path + " " + m.state());
        return out;
    };
    EXPECT_EQ(
        names(dovo::FindButtonsBinding(world, "UiProbe", "Level", 2)),
        (std::vector<std::string>{"Grid/Level2 not-interactable", "Grid/Level2Copy inactive"}));
    // The argument is given as text but still matches the bound int 1.
    EXPECT_EQ(names(dovo::FindButtonsBinding(world, "UiProbe", "Level", std::string("1"))),
              (std::vector<std::string>{"Grid/Level1 pressable"}));
    // Without an argument the search accepts any value, so Level1, Level2 and Level2Copy all
    // count.
    EXPECT_EQ(dovo::FindButtonsBinding(world, "UiProbe", "Level").size(), 3u);
    EXPECT_TRUE(dovo::FindPressableButtonsBinding(world, "UiProbe", "Level", 2).empty());
    EXPECT_TRUE(dovo::FindButtonsBinding(world, "UiProbe", "Level", 3).empty());
    EXPECT_EQ(names(dovo::FindPressableButtonsBinding(world, "UiProbe", "Hit")),
              (std::vector<std::string>{"Grid/Back pressable"}));
}

TEST(Automation, WidgetsDescribeThemselvesForQueries) {
    dovo::World world;
    auto& go = world.CreateObject("Widgets");
    auto* text = go.AddComponent<dovo::Text>();
    text->text = "VIDEO WILL START IN 05";
    auto* button = go.AddComponent<dovo::Button>();
    auto* image = go.AddComponent<dovo::Image>();
    // A third has no short decimal form, so this pins the rounding to 0.3333, while the slider's
    // whole 2 must print without decimals.
    image->SetFillAmount(1.0f / 3);
    auto* slider = go.AddComponent<dovo::Slider>();
    slider->maxValue = 2;
    slider->SetValue(2);
    EXPECT_EQ(dovo::DescribeWidget(*text), "\"VIDEO WILL START IN 05\"");
    EXPECT_EQ(dovo::DescribeWidget(*button), "interactable");
    button->SetInteractable(false);
    EXPECT_EQ(dovo::DescribeWidget(*button), "not-interactable");
    EXPECT_EQ(dovo::DescribeWidget(*image), "0.3333");
    EXPECT_EQ(dovo::DescribeWidget(*slider), "2");
    // A component with no widget value gives nullopt, which a caller can tell apart from an empty
    // text.
    EXPECT_EQ(dovo::DescribeWidget(go.transform()), std::nullopt);
}

}  // namespace
