// The autopilot of scripted play: through the real executable it finishes every level of the
// vehicles' fixture in a row with each vehicle kind, pressing OK, pick up, drop, Done and Next by
// itself, the same way every run; in the open world it plays a whole cycle and, while the meter
// is full, goes only for dropoff points. Driving with the keys, a vehicle wedged against a wall
// counts one stuck episode, backs away and drives on to a point.
#include "gameplay/autopilot.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <string>
#include <utility>

#include "engine/input/input.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay/open_world_mode_manager.h"
#include "gameplay/trash_vehicle.h"
#include "vehicle_run.h"

using namespace game;

namespace {

using AutopilotPlay = GameplayTest;

// Runs the executable on the vehicles' fixture; exit status and everything it printed.
std::pair<int, std::string> RunScript(const std::filesystem::path& dir, const std::string& name,
                                      const std::string& script) {
    // Each caller passes a directory of its own choice, which may not exist yet. Repeating the
    // call for a directory that is there already does no harm.
    std::filesystem::create_directories(dir);
    const std::string path = (dir / (name + ".script")).string();
    // The stream is a temporary, closed at the end of this statement, so the whole script is on
    // disk before the executable opens it.
    std::ofstream(path) << script;
    // With `exec` the program takes the shell's place, so the status that comes back is its own.
    // The data directory is built from `name`: runs with different names do not see each other's
    // saved prefs. `2>&1` brings error messages into the captured text too.
    const std::string command = "exec " + std::string(DOVO_EXE) + " --headless --quiet --assets " +
                                DOVO_FIXTURES + "/vehicles --data-dir " +
                                (dir / (name + "-data")).string() + " --script " + path + " 2>&1";
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, out};
    // A line longer than 255 characters arrives in several pieces, which the appending joins
    // again.
    std::array<char, 256> buffer{};
    while (fgets(buffer.data(), buffer.size(), pipe)) out += buffer.data();
    // The output has been read to its end by now, so the program cannot be stuck on a full pipe
    // while this waits for it to exit.
    const int status = pclose(pipe);
    // An end by a signal has no exit status and counts as -1, so it never passes for a clean 0.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST_F(AutopilotPlay, FinishesEveryLevelInARowWithEachVehicleKind) {
    for (const char* vehicle : {"0", "1", "2"}) {
        SCOPED_TRACE(vehicle);
        const std::string script = std::string("pref CurrentMode 1\npref SelectedLevel 1\n") +
                                   "pref SelectedVehicle " + vehicle +
                                   "\nload DovovOzuzuGameplay\nautopilot on\n"
                                   "wait-until 300 pref Level3IsCompleted == 1\n"
                                   "autopilot off\nprint pref Coins\nprint pref Level2IsLock\n"
                                   "print pref Level3IsLock\nprint log\n"
                                   "print DovovOzuzuGameManager.nextButton\nprint realtime\n";
        const auto [status, out] = RunScript(dir_, std::string("levels") + vehicle, script);
        EXPECT_EQ(status, 0) << out;
        // 300 + 600 + 900 coins; the last level has no Next, so the driver stops there.
        const std::string played =
            "pref Coins = 1800\npref Level2IsLock = 1\npref Level3IsLock = 1\nlog = 3\n"
            "  Level1IsCompleted\n  Level2IsCompleted\n  Level3IsCompleted\n"
            "DovovOzuzuGameManager.nextButton = inactive\n";
        EXPECT_EQ(out.substr(0, played.size()), played);
        if (std::string(vehicle) == "1") {
            const auto again = RunScript(dir_, "again", script);
            EXPECT_EQ(again.second, out) << "the same play, frame for frame";
        }
    }
    const auto [status, out] = RunScript(dir_, "usage", "autopilot sideways\n");
    EXPECT_EQ(status, 1);
    EXPECT_NE(out.find("usage: autopilot on|keys|off"), std::string::npos) << out;
    const auto modes = RunScript(dir_, "modes",
                                 "print autopilot\nautopilot keys\nprint autopilot\nautopilot on\n"
                                 "print autopilot\nautopilot off\nprint autopilot\n");
    EXPECT_EQ(modes.second,
              "autopilot = off\nautopilot = keys stuck 0\nautopilot = on\nautopilot = off\n");
}

TEST_F(AutopilotPlay, KeysCountAWedgeAsStuckBackAwayAndDriveOn) {
    GameplayRun run(dir_, "", 60);
    // The open world's truck with its nose against a house's wall, square to it.
    run.Do(
        "pref CurrentMode 2\npref SelectedVehicle 0\nload DovovOzuzuGameplay\nframes 2\n"
        "place 126 0.3 -100 90\nwait 1\nautopilot keys");
    dovo::GameObject& truck = *run.manager().SelectedVehicleObject();
    const dovo::Vec3 wedged = truck.transform().position();
    run.Do("wait 1.5");
    EXPECT_EQ(run.Q("autopilot"), "keys stuck 0") << "not yet 2 s";
    run.Do("wait 1");
    EXPECT_EQ(run.Q("autopilot"), "keys stuck 1");
    EXPECT_TRUE(dovo::Input::Of(run.world()).key(dovo::Key::Down)) << "it backs away";
    run.Do("wait-until 40 OpenWorldModeManager.weight == 250");
    EXPECT_GT(glm::length(truck.transform().position() - wedged), 20) << "it drove on";
    EXPECT_EQ(run.Q("autopilot"), "keys stuck 1") << "and got stuck no more";
    run.Do("autopilot off");
    EXPECT_FALSE(dovo::Input::Of(run.world()).key(dovo::Key::Up) ||
                 dovo::Input::Of(run.world()).key(dovo::Key::Down))
        << "off lets go of the keys";
}

TEST_F(AutopilotPlay, PlaysAnOpenWorldCycleAndGoesOnlyForDropoffPointsWhenFull) {
    for (int vehicle : {0, 1}) {
        SCOPED_TRACE(vehicle);
        VehicleRun run(dir_ / std::to_string(vehicle));
        run.DriveOpenWorld(vehicle);
        run.Do("autopilot on");
        EXPECT_TRUE(dovo::VehicleInput::Of(run.world()).scripted()) << "the controls are held";
        const Autopilot& driver = Autopilot::Of(run.world());
        const OpenWorldModeManager& world = *OpenWorldModeManager::Instance;
        int pressed = 0, fullMoves = 0;
        for (int frame = 0; frame < 60 * 200 && run.Q("pref Coins") != "1000"; ++frame) {
            const bool full = trash_vehicle::IsFull(world);
            run.Frames(1);
            const std::string& action = driver.lastAction();
            pressed += action.rfind("pressed", 0) == 0 ? 1 : 0;
            if (full && action.rfind("moved to", 0) == 0) {
                ++fullMoves;
                EXPECT_EQ(action, "moved to DropoffPoint") << "a full vehicle is turned away";
            }
        }
        EXPECT_EQ(run.Q("pref Coins"), "1000") << "five pickups and the dropoff's bonus";
        EXPECT_EQ(pressed, 6) << "five pickup buttons and one drop button";
        EXPECT_EQ(fullMoves, 1);
        EXPECT_EQ(run.Q("OpenWorldModeManager.weight"), "0");
        EXPECT_EQ(run.CountNamed("PickupGroup"), 1);
        run.Do("autopilot off");
        EXPECT_FALSE(dovo::VehicleInput::Of(run.world()).scripted()) << "the controls are released";
    }
}

}  // namespace
