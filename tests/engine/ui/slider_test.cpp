/*
 * Runs sliders inside a World and checks the value they settle on, when listeners hear of it, and
 * the anchors given to the fill and handle. Values arrive through SetValue, through loaded data or
 * as a fraction of the range, and all are held to the range before they count. The range fields
 * are plain members, so writing them tells the slider nothing by itself; the visuals pick the
 * change up on the next world step.
 */
#include "engine/ui/slider.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"
#include "support/ui_probe.h"

namespace {

using dovo::Slider;

TEST(Slider, ValueIsClampedAndRoundedToTheRange) {
    struct Case {
        float min, max;
        bool whole;
        float set, expected;
    };
    const Case cases[] = {
        {0, 1, false, 0.25f, 0.25f},  {0, 1, false, -3, 0},
        {0, 1, false, 7, 1},          {0, 2, true, 1.4f, 1},
        {0, 2, true, 1.6f, 2},        {0, 2, true, 0.5f, 0},  // halves go to the even neighbour
        {0, 2, true, 1.5f, 2},        {0, 2, true, 9, 2},
        {2, 0, false, 5, 2},  // ends given the wrong way round still bound the value
        {-1, 1, false, -0.5f, -0.5f},
    };
    dovo::World world;
    for (const Case& c : cases) {
        // A fresh slider for each row, so no row starts from the value the last one left.
        auto* s = world.CreateObject("S").AddComponent<Slider>();
        s->minValue = c.min;
        s->maxValue = c.max;
        s->wholeNumbers = c.whole;
        s->SetValue(c.set);
        EXPECT_EQ(s->value(), c.expected) << c.min << ".." << c.max << " set " << c.set;
    }
}

TEST(Slider, NotifiesOnlyWhenTheValueChanges) {
    dovo::World world;
    auto* s = world.CreateObject("Volume").AddComponent<Slider>();
    s->wholeNumbers = true;
    std::vector<float> changes;
    s->onValueChanged.AddListener([&](float v) { changes.push_back(v); });
    s->SetValue(1);
    s->SetValue(1);
    s->SetValue(0.9f);  // rounds to 1: no change
    s->SetValue(5);     // clamps to 1: no change
    s->SetValueWithoutNotify(0);
    // The silent call above already moved the value from 1 to 0, so this finds nothing to change.
    s->SetValue(0);
    s->SetValue(std::numeric_limits<float>::quiet_NaN());  // ignored
    s->SetNormalizedValue(1);
    // The two entries are the first SetValue(1) and the normalized 1 at the end, which leaves the
    // silent 0.
    EXPECT_EQ(changes, (std::vector<float>{1, 1}));
    EXPECT_EQ(s->value(), 1);
}

TEST(Slider, DataInAnyFieldOrderGivesTheConstrainedValueWithoutNotifying) {
    dovo::World world;
    auto* probe = world.CreateObject("Settings").AddComponent<dovo_test::UiProbe>();
    auto* s = world.CreateObject("Graphics").AddComponent<Slider>();
    // 1.7 must be rounded by the loaded flag and held to the loaded maximum, giving 2. Held to the
    // default upper end of 1 it would come out as 1.
    const auto data = nlohmann::json::parse(R"({
        "value": 1.7, "wholeNumbers": true, "maxValue": 2, "minValue": 0,
        "onValueChanged": [{"target": "Settings", "component": "UiProbe", "method": "Hit"}]})");
    ASSERT_EQ(dovo_test::FieldLoader(world).Load(*s, data), "");
    EXPECT_EQ(s->value(), 2);
    EXPECT_TRUE(probe->calls.empty());
    // Shows that the listener was bound, so the empty list above means the load itself was silent.
    s->SetValue(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Hit"}));
}

TEST(Slider, FillAndHandleFollowTheValue) {
    dovo::World world;
    auto& go = world.CreateObject("Slider");
    auto* fill = world.CreateObject("Fill", &go.transform()).AddComponent<dovo::RectTransform>();
    auto* handle =
        world.CreateObject("Handle", &go.transform()).AddComponent<dovo::RectTransform>();
    auto* s = go.AddComponent<Slider>();
    s->fillRect = fill;
    s->handleRect = handle;
    s->minValue = 10;
    s->maxValue = 20;
    s->SetValue(12.5f);
    EXPECT_FLOAT_EQ(s->normalizedValue(), 0.25f);
    // The fill stretches from the start of the range to the value, while the handle has both
    // anchors at the value: (12.5 - 10) / (20 - 10) = 0.25.
    EXPECT_EQ(fill->anchorMin.x, 0);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.25f);
    EXPECT_FLOAT_EQ(handle->anchorMin.x, 0.25f);
    EXPECT_FLOAT_EQ(handle->anchorMax.x, 0.25f);
    s->maxValue = 15;  // changed by code: the visuals catch up once a frame
    world.Step(1.0 / 60);
    // The value is still 12.5, now 2.5 into a range of 5.
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.5f);
}

}  // namespace
