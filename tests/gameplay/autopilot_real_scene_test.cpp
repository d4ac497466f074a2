// The autopilot on the real gameplay scene: all fifteen levels in a row, with a truck and with a
// rickshaw, each level won by its pickups or at its dropoff point; and again driven through the
// streets with the player's keys only, each level won within its time and never stuck, the same
// way every run. The zones and the vehicles' handlers are the scene's content.
#include <gtest/gtest.h>

#include <string>

#include "gameplay/dovov_ozuzu_control.h"
#include "gameplay/trash_rickshaw_control.h"
#include "gameplay_run.h"

using namespace game;

namespace {

constexpr int kLevels = 15;
// Under the sanitizers a frame of the city costs ten times as much; there the play covers the
// first levels, and `make test` plays all fifteen again in an optimised build.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr int kPlayed = 3;
// With the keys every drive is real driving; two levels take in the ad shown between them.
constexpr int kDriven = 2;
#else
constexpr int kPlayed = kLevels;
constexpr int kDriven = kLevels;
#endif

struct Kind {
    const char* name;
    int vehicle;
};

// One case per vehicle kind, so they run side by side. The play is long (every pickup sequence
// takes 21 s), so the virtual clock runs at 15 frames a second: the sequences' waits are in
// seconds, and their frame-exact timing is tested on the small fixtures.
class AutopilotRealScene : public GameplayTest, public ::testing::WithParamInterface<Kind> {};

TEST_P(AutopilotRealScene, FinishesEveryLevel) {
    const Kind k = GetParam();
    {
        GameplayRun run(dir_ / k.name, "", 15);
        run.StartLevel(1, k.vehicle);
        run.Do("call DovovOzuzuGameManager.OK\nframes 1");
        const dovo::GameObject* vehicle = run.manager().SelectedVehicleObject();
        ASSERT_NE(vehicle, nullptr);
        ASSERT_TRUE(vehicle->GetComponent<DovovOzuzuControl>() ||
                    vehicle->GetComponent<TrashRickshawControl>())
            << vehicle->name() << " has no trash handler in the scene";
        // Counted over inactive objects too: a start cutscene hides the level's objects.
        int points = 0;
        run.world().ForEachObject([&](dovo::GameObject& go) {
            if (go.CompareTag("TrashPickupPoint")) ++points;
        });
        ASSERT_GT(points, 0) << "the scene has no pickup points";

        run.StartLevel(1, k.vehicle);
        run.Do("autopilot on\nwait-until 4000 pref Level" + std::to_string(kPlayed) +
               "IsCompleted == 1\nautopilot off");
        for (int level = 1; level <= kPlayed; ++level)
            EXPECT_EQ(run.Q("pref Level" + std::to_string(level) + "IsCompleted"), "1") << level;
        EXPECT_EQ(run.Q("pref Coins"), std::to_string(300 * kPlayed * (kPlayed + 1) / 2));
    }
}

// The keys drive every level in a row (the autopilot presses Next), each won before its time
// runs out; a stuck episode is a drive key held while the vehicle stood for 2 s.
TEST_P(AutopilotRealScene, WinsEveryLevelWithThePlayersKeysNeverStuck) {
    const Kind k = GetParam();
    GameplayRun run(dir_ / k.name, "", 15);
    run.StartLevel(1, k.vehicle);
    run.Do("autopilot keys");
    for (int level = 1; level <= kDriven; ++level) {
        SCOPED_TRACE(level);
        const std::string done = "pref Level" + std::to_string(level) + "IsCompleted";
        run.Do("wait-until 900 " + done + " == 1");
        ASSERT_EQ(run.Q(done), "1") << "failed where " << run.Q("vehicle");
        EXPECT_EQ(run.Q("autopilot"), "keys stuck 0") << "at level " << level;
    }
}

// The same keys, the same frames: two runs of the first level end in the same place at the
// same time.
using AutopilotRealSceneKeys = GameplayTest;

TEST_F(AutopilotRealSceneKeys, TheSamePlayEveryRun) {
    std::string ends[2];
    for (std::string& end : ends) {
        GameplayRun run(dir_ / std::to_string(&end - ends), "", 15);
        run.StartLevel(1, 0);
        run.Do("autopilot keys\nwait-until 900 pref Level1IsCompleted == 1");
        end = run.Q("vehicle") + " " + run.Q("time") + " " +
              run.Q("TrashVehicleLevelHandler[0].levelTime");
    }
    EXPECT_EQ(ends[0], ends[1]);
}

INSTANTIATE_TEST_SUITE_P(VehicleKinds, AutopilotRealScene,
                         ::testing::Values(Kind{"truck", 0}, Kind{"rickshaw", 1}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
