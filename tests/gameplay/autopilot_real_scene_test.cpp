// The autopilot on the real gameplay scene: all fifteen levels in a row, with a truck and with a
// rickshaw, each level won by its pickups or at its dropoff point. The zones and the vehicles'
// handlers are the scene's content; while the scene does not have them yet the test skips.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/dovov_ozuzu_control.h"
#include "gameplay/trash_rickshaw_control.h"
#include "gameplay_run.h"

namespace {

using AutopilotRealScene = GameplayTest;

constexpr int kLevels = 15;

TEST_F(AutopilotRealScene, FinishesEveryLevelWithEachVehicleKind) {
    const struct {
        const char* name;
        int vehicle;
    } kinds[] = {{"truck", 0}, {"rickshaw", 1}};
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.name);
        GameplayRun run(dir_ / k.name, "");
        run.StartLevel(1, k.vehicle);
        run.Do("call DovovOzuzuGameManager.OK\nframes 1");
        const dovo::GameObject* vehicle = run.manager().SelectedVehicleObject();
        ASSERT_NE(vehicle, nullptr);
        if (!vehicle->GetComponent<DovovOzuzuControl>() &&
            !vehicle->GetComponent<TrashRickshawControl>())
            GTEST_SKIP() << vehicle->name() << " has no trash handler in the scene yet";
        // Counted over inactive objects too: a start cutscene hides the level's objects.
        int points = 0;
        run.world().ForEachObject([&](dovo::GameObject& go) {
            if (go.CompareTag("TrashPickupPoint")) ++points;
        });
        if (points == 0) GTEST_SKIP() << "the scene has no pickup points yet";

        run.StartLevel(1, k.vehicle);
        run.Do("autopilot on\nwait-until 4000 pref Level15IsCompleted == 1\nautopilot off");
        for (int level = 1; level <= kLevels; ++level)
            EXPECT_EQ(run.Q("pref Level" + std::to_string(level) + "IsCompleted"), "1") << level;
        EXPECT_EQ(run.Q("pref Coins"), std::to_string(300 * kLevels * (kLevels + 1) / 2));
    }
}

}  // namespace
