// Races against the level's clock on the real gameplay scene: a level has one outcome, decided
// by whichever of the time-out and the win starts first. The pickup and dropoff sequences run on
// real time, so a countdown that runs out during one of them fails the level behind it; a
// dropoff that wins first stops the countdown; and a pause stops the clock from its press, so a
// level with seconds left does not fail behind the pause's interstitial.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "gameplay_run.h"

namespace {

using Checks = std::vector<std::pair<std::string, std::string>>;

struct Race {
    std::string name;
    int level;
    int vehicle;       // 0 a truck, 1 a rickshaw
    std::string play;  // script lines after the player's OK
    Checks after;      // query, value
};

// Level 2 asks for two bins (180 s); level 4 is won at its dropoff point (200 s).
const std::string kFirstPickup =
    "goto TrashPickupPoint\n"
    "wait-until 2 DovovOzuzuGameManager.pickupTrashButton == active\n"
    "press DovovOzuzuGameManager.PickupTrash\n"
    "wait-until 30 DovovOzuzuGameManager.changeCameraButton == active\n";

// Waits at the zone until the level's timer shows `left`, then presses the zone's button.
std::string PressAt(const char* zone, const char* button, const char* method, int level,
                    const char* left) {
    return std::string("goto ") + zone + "\nwait-until 2 DovovOzuzuGameManager." + button +
           " == active\nwait-until 200 TrashVehicleLevelHandler[" + std::to_string(level - 1) +
           "].timerText == \"" + left + "\"\npress DovovOzuzuGameManager." + method + "\nwait 30\n";
}
std::string LastPickupAt(const char* left) {
    return kFirstPickup + PressAt("TrashPickupPoint", "pickupTrashButton", "PickupTrash", 2, left);
}
std::string DropAt(const char* left) {
    return PressAt("TrashDropoffPoint", "dropTrashButton", "DropTrash", 4, left);
}

const Checks kLostOnly = {
    {"DovovOzuzuGameManager.levelFailPanel", "active"},
    {"DovovOzuzuGameManager.garbageCollectionPanel", "inactive"},
    {"DovovOzuzuGameManager.levelCompletePanel", "inactive"},
    {"timescale", "0.001"},
    {"pref Coins", "absent"},
};

std::vector<Race> Races() {
    return {
        // The truck's last pickup takes 19.1 s of real time, the rickshaw's 15 s: the time
        // runs out 10 s in.
        {"LastPickupByTruckAfterTimeOut", 2, 0, LastPickupAt("00:10"), kLostOnly},
        {"LastPickupByRickshawAfterTimeOut", 2, 1, LastPickupAt("00:10"), kLostOnly},
        // The truck's dropoff wins 7 s after the press, the rickshaw's 6 s: the time runs out
        // 4 s in.
        {"DropoffByTruckAfterTimeOut", 4, 0, DropAt("00:04"), kLostOnly},
        {"DropoffByRickshawAfterTimeOut", 4, 1, DropAt("00:04"), kLostOnly},
        // With 10 s left the dropoff wins first, and the countdown stops where it stood.
        {"DropoffByTruckBeforeTimeOut",
         4,
         0,
         DropAt("00:10"),
         {{"DovovOzuzuGameManager.garbageCollectionPanel", "active"},
          {"DovovOzuzuGameManager.levelFailPanel", "inactive"},
          {"TrashVehicleLevelHandler[3].isStartTimer", "false"},
          {"TrashVehicleLevelHandler[3].timerText", "\"00:03\""},
          {"timescale", "0"}}},
        // A pause with 3 s left and an ad watched for 2 s: the clock stands from the press,
        // through the ad and the second after it.
        {"PauseWithThreeSecondsLeft",
         2,
         0,
         "wait-until 200 TrashVehicleLevelHandler[1].timerText == \"00:03\"\n"
         "press DovovOzuzuGameManager.LevelPause\nwait 3\nads close\nwait 6\n",
         {{"DovovOzuzuGameManager.levelPausePanel", "active"},
          {"DovovOzuzuGameManager.levelFailPanel", "inactive"},
          {"TrashVehicleLevelHandler[1].timerText", "\"00:03\""},
          {"TrashVehicleLevelHandler[1].isStartTimer", "true"},
          {"timescale", "0"}}},
    };
}

void PrintTo(const Race& race, std::ostream* os) { *os << race.name; }

class LevelRace : public GameplayTest, public ::testing::WithParamInterface<Race> {};

TEST_P(LevelRace, OneOutcome) {
    const Race& race = GetParam();
    // The races play minutes of a level: 20 frames a second keep them quick, and every wait
    // they race is seconds long.
    GameplayRun run(dir_, "", 20);
    run.StartLevel(race.level, race.vehicle);
    run.Do(
        "wait-until 30 DovovOzuzuGameManager.OkButton == active\n"
        "press DovovOzuzuGameManager.OK");
    run.Do(race.play);
    for (const auto& [query, value] : race.after) EXPECT_EQ(run.Q(query), value) << query;
}

INSTANTIATE_TEST_SUITE_P(RealScene, LevelRace, ::testing::ValuesIn(Races()),
                         [](const auto& p) { return p.param.name; });

}  // namespace
