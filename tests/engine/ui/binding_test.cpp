/*
 * Runs UI bindings from data to call. JSON lists are loaded into the click event of a button or
 * the value event of a slider, the event is fired, and the probe component's record of calls, kept
 * as text in order, shows which methods ran and with what argument. Bad data has to come back from
 * the loader as error text, while a target lost after loading has to show up in the captured log
 * when the event fires. The log outlives a single test, so the fixture drains it before and after.
 */
#include "engine/core/binding.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "support/ui_probe.h"

namespace {

using dovo::Binding;
using dovo_test::FieldLoader;
using dovo_test::UiProbe;
using nlohmann::json;

class BindingTest : public ::testing::Test {
protected:
    // Draining the capture here means that a later TakeCaptured holds messages of the running test
    // only, which the tests that count log lines or expect none depend on.
    BindingTest() {
        dovo::Log::Get().SetEcho(false);
        dovo::Log::Get().TakeCaptured();
        probe = manager.AddComponent<UiProbe>();
    }
    ~BindingTest() override { dovo::Log::Get().TakeCaptured(); }

    // Loads the list into the fixture's button under the field name onClick and returns the
    // loader's error text, empty on success. Nothing is fired here; a test calls Click itself.
    std::string LoadClick(const json& onClick) {
        return FieldLoader(world).Load(*button, {{"onClick", onClick}});
    }

    // Must stay above the members below: they are initialised in declaration order, and their
    // initialisers create objects in this world.
    dovo::World world;
    dovo::GameObject& manager = world.CreateObject("Manager");
    dovo::GameObject& plain = world.CreateObject("Plain");
    dovo::Button* button = world.CreateObject("Button").AddComponent<dovo::Button>();
    // Points at the component on manager, so it must not be used once a test has destroyed
    // manager.
    UiProbe* probe = nullptr;
};

// Numbers convert where no value is lost: 3.0 reaches the int method as 3, and the integer 2
// reaches the float method as 2. A null argument counts as none, so the last entry calls Hit just
// like the first.
TEST_F(BindingTest, DataBindingsCallTheirMethodsWithIntFloatStringOrNoArgument) {
    ASSERT_EQ(LoadClick(json::parse(R"([
        {"target": "Manager", "component": "UiProbe", "method": "Hit"},
        {"target": "Manager", "component": "UiProbe", "method": "Level", "arg": 2},
        {"target": "Manager", "component": "UiProbe", "method": "Level", "arg": 3.0},
        {"target": "Manager", "component": "UiProbe", "method": "Speed", "arg": 2},
        {"target": "Manager", "component": "UiProbe", "method": "Speed", "arg": 0.25},
        {"target": "Manager", "component": "UiProbe", "method": "Panel", "arg": "SettingsPanel"},
        {"target": "Manager", "component": "UiProbe", "method": "Hit", "arg": null}
    ])")),
              "");
    EXPECT_TRUE(button->Click());
    // The record follows the order of the JSON list, so this also pins the order in which one
    // click runs its bindings.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit", "Level 2", "Level 3", "Speed 2",
                                                      "Speed 0.25", "Panel SettingsPanel", "Hit"}));
    EXPECT_TRUE(dovo::Log::Get().TakeCaptured().empty());
}

TEST_F(BindingTest, BadBindingDataIsOneClearError) {
    struct Case {
        const char* data;
        const char* error;
    };
    // Each entry breaks one rule. Level refuses 2.5 although the test above lets 3.0 through,
    // because only a whole number fits an int. 9999999999 is beyond the 32-bit maximum of
    // 2147483647 and is reported as out of range, not as a wrong type. A misspelt field such as
    // "args" is an error too, instead of being ignored.
    const Case cases[] = {
        {R"({"target": "Manager", "component": "Nope", "method": "Hit"})",
         "unknown component type \"Nope\""},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Jump"})",
         "UiProbe has no bindable method \"Jump\""},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Level", "arg": "two"})",
         "UiProbe.Level takes an int, the binding gives a string"},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Level", "arg": 2.5})",
         "UiProbe.Level takes an int, the binding gives a float"},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Level"})",
         "UiProbe.Level takes an int, the binding gives no argument"},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Hit", "arg": 1})",
         "UiProbe.Hit takes no argument, the binding gives an int"},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Panel", "arg": 5})",
         "UiProbe.Panel takes a string, the binding gives an int"},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Level", "arg": 9999999999})",
         "arg: number 9999999999 is out of range"},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Level", "arg": true})",
         "arg: expected a number, a string or null, got a boolean"},
        {R"({"target": "Manager", "component": "UiProbe"})", "a binding needs \"method\""},
        {R"({"component": "UiProbe", "method": "Hit"})", "a binding needs \"target\""},
        {R"({"target": 3, "component": "UiProbe", "method": "Hit"})",
         "target: expected a non-empty string, got a number"},
        {R"({"target": "Manager", "component": "UiProbe", "method": "Hit", "args": 1})",
         "unknown binding field \"args\" (one of: target, component, method, arg)"},
        {R"("Manager.Hit")",
         "expected a binding {\"target\", \"component\", \"method\", \"arg\"}, got a string"},
        {R"({"target": "Plain", "component": "UiProbe", "method": "Hit"})",
         "object \"Plain\" has no UiProbe"},
    };
    for (const Case& c : cases) {
        const std::string error = LoadClick(json::array({json::parse(c.data)}));
        // Searches for the text anywhere in the error, since the loader may put the path of the
        // field in front, as the "onClick: " in the last check shows.
        EXPECT_NE(error.find(c.error), std::string::npos) << c.data << "\n  gave: " << error;
    }
    EXPECT_EQ(LoadClick(json::object()), "onClick: expected a list of bindings, got an object");
}

// The same JSON is refused by one event and accepted by the other: whether a missing argument is
// an error depends on what the event itself can supply.
TEST_F(BindingTest, OnlyASliderPassesItsValueToAFloatMethodWithoutArgument) {
    const json speed =
        json::parse(R"([{"target": "Manager", "component": "UiProbe", "method": "Speed"}])");
    EXPECT_NE(LoadClick(speed), "");  // a click has no value to pass
    auto* slider = world.CreateObject("Slider").AddComponent<dovo::Slider>();
    ASSERT_EQ(FieldLoader(world).Load(*slider, {{"onValueChanged", speed}}), "");
    slider->SetValue(0.75f);
    // A single entry, with the slider's new value as the argument. 0.75 is exact in binary, so its
    // text is exact as well.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Speed 0.75"}));
}

// The optional last parameter names the kind of value the event will pass. Speed without an
// argument is valid when that is Float and an error when it is left out. A null target skips only
// the check that the object has the component; type, method and argument are still checked.
TEST_F(BindingTest, ValidateBindingChecksTypeMethodArgumentAndTarget) {
    EXPECT_EQ(dovo::ValidateBinding({&manager, "UiProbe", "Level", 2}), "");
    EXPECT_EQ(dovo::ValidateBinding({nullptr, "UiProbe", "Level", 2}), "");  // target not yet known
    EXPECT_EQ(dovo::ValidateBinding({&plain, "UiProbe", "Level", 2}),
              "object \"Plain\" has no UiProbe");
    EXPECT_EQ(dovo::ValidateBinding({&manager, "UiProbe", "Speed", {}}, dovo::ArgKind::Float), "");
    EXPECT_EQ(dovo::ValidateBinding({&manager, "UiProbe", "Speed", {}}),
              "UiProbe.Speed takes a float, the binding gives no argument");
}

TEST_F(BindingTest, CallsThatFindTheirTargetGoneAreLoggedAndSkipped) {
    dovo::GameObject& other = world.CreateObject("Other");
    auto* otherProbe = other.AddComponent<UiProbe>();
    // Assigned directly, not through the loader, so that even a null target gets as far as the
    // click. The three entries cover three ways to fail: component gone, object gone, no object at
    // all.
    button->onClick.bindings = {{&other, "UiProbe", "Level", 1},
                                {&manager, "UiProbe", "Level", 2},
                                {nullptr, "UiProbe", "Hit", {}}};
    int listened = 0;
    button->onClick.AddListener([&] { ++listened; });
    // Removes only the component; the object Other stays alive, which is why its message can still
    // name the object.
    world.DestroyImmediate(*otherProbe);
    world.DestroyImmediate(manager);

    EXPECT_TRUE(button->Click());  // does not crash; the listener still runs
    EXPECT_EQ(listened, 1);
    const auto log = dovo::Log::Get().TakeCaptured();
    // Stops the test here if the count is off, as the lines below index into the log. One message
    // for each binding also proves that a failed call does not keep the following ones from being
    // tried.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0], "ui: [Button] UiProbe.Level(1): object \"Other\" has no UiProbe");
    EXPECT_EQ(log[1], "ui: [Button] UiProbe.Level(2): target object was destroyed");
    EXPECT_EQ(log[2], "ui: [Button] UiProbe.Hit: binding has no target object");
}

// The bindings have no target, so a match rests on type, method and argument alone.
TEST(BindingCalls, MatchesTypeMethodAndArgumentAsAScriptWouldName) {
    dovo::World world;
    const Binding level2{nullptr, "UiProbe", "Level", 2};
    const Binding panel{nullptr, "UiProbe", "Panel", std::string("SettingsPanel")};
    const Binding speed{nullptr, "UiProbe", "Speed", 0.5f};
    struct Case {
        // Refers to one of the three bindings above, which must therefore outlive the table.
        const Binding& binding;
        const char* type;
        const char* method;
        // Empty means the caller named no argument, and then any argument in the binding matches:
        // level2 matches plain "Level".
        std::optional<dovo::MethodArg> arg;
        bool matches;
    };
    // Arguments are compared by value across types. The string "2" and the float 2.0 both match
    // the int 2, but "2x" does not, as the whole string has to be the number. Strings compare with
    // case, so "settingsPanel" is not "SettingsPanel". An unknown type such as "Nope" is simply no
    // match.
    const Case cases[] = {
        {level2, "UiProbe", "Level", std::nullopt, true},
        {level2, "UiProbe", "Level", 2, true},
        {level2, "UiProbe", "Level", std::string("2"), true},
        {level2, "UiProbe", "Level", 2.0f, true},
        {level2, "UiProbe", "Level", 3, false},
        {level2, "UiProbe", "Level", std::string("2x"), false},
        {level2, "UiProbe", "Hit", std::nullopt, false},
        {level2, "Button", "Level", std::nullopt, false},
        {level2, "Nope", "Level", std::nullopt, false},
        {panel, "UiProbe", "Panel", std::string("SettingsPanel"), true},
        {panel, "UiProbe", "Panel", std::string("settingsPanel"), false},
        {speed, "UiProbe", "Speed", std::string("0.5"), true},
        {speed, "UiProbe", "Speed", 0.5f, true},
        {speed, "UiProbe", "Speed", 1, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dovo::BindingCalls(c.binding, c.type, c.method, c.arg), c.matches)
            << dovo::DescribeBinding(c.binding) << " vs " << c.type << "." << c.method;
}

}  // namespace
