// The rickshaw: frozen where it enters a pickup point, its pickup sequence (all real time but the
// last wait) and its dropoff sequence (all real time), with and without a back door.
#include "gameplay/trash_rickshaw_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/format.h"
#include "vehicle_run.h"

using namespace game;

namespace {

using Rickshaw = GameplayTest;
using Changes = std::vector<std::string>;

// Counts the "trash" plays in the whole audio log so far, so a caller who wants one sequence's
// plays must subtract an earlier count.
int TrashPlays(dovo::World& world) {
    int n = 0;
    for (const auto& e : dovo::AudioLog::Of(world).events())
        n += e.kind == dovo::AudioEventKind::Play && e.clip == "trash" ? 1 : 0;
    return n;
}

// Reads the object's own active flag, not whether its parents are active too.
std::string OnOff(const dovo::Ref<dovo::GameObject>& object) {
    return object->activeSelf() ? "on" : "off";
}

// What the rickshaw's sequences move and switch, as the timeline sees them.
void WatchRickshaw(Timeline& t, VehicleRun& run) {
    // The instance is dereferenced at once, so a level must already be driving. The watches below
    // keep references to the rickshaw, the manager, the world and the run, so the timeline must
    // not run after any of them is gone.
    TrashRickshawControl& r = *TrashRickshawControl::Instance;
    DovovOzuzuGameManager& m = run.manager();
    dovo::World& world = run.world();
    // Baseline captured by value: the second pickup in the same run then starts from 0 again and
    // expects "sound=1", not 2.
    const int plays = TrashPlays(run.world());
    t.Watch("holder", [&r] { return AnimatorWord(r.trashBasketHolder.Get(), "ReverseHolder"); });
    t.Watch("cap", [&r] {
        return AnimatorWord(&r.trashBasket->transform().Find("Cap")->gameObject(), "CloseBasket");
    });
    t.Watch("container",
            [&r] { return AnimatorWord(r.garbageContainer.Get(), "ReverseRotation"); });
    t.Watch("backDoor", [&r] { return AnimatorWord(r.rickshawBackDoor.Get(), "CloseDoor"); });
    t.Watch("trash", [&run] { return std::to_string(run.CountNamed("Sack")); });
    t.Watch("heap", [&run] { return std::to_string(run.CountNamed("Heap")); });
    t.Watch("sound", [plays, &run] { return std::to_string(TrashPlays(run.world()) - plays); });
    t.Watch("basket", [&r] { return OnOff(r.trashBasket); });
    t.Watch("pickingCamera", [&r] { return OnOff(r.trashPickingCamera); });
    t.Watch("chaseCamera", [&m] { return OnOff(m.trashVehicleCamera); });
    t.Watch("frozen", [&run] { return run.frozen() ? "yes" : "no"; });
    t.Watch("changeCamera", [&m] { return OnOff(m.changeCameraButton); });
    t.Watch("timescale", [&world] { return dovo::FormatNumber(world.time().timeScale); });
    t.Watch("panel", [&m] { return OnOff(m.garbageCollectionPanel); });
}

// Joins two lists and sorts the result the way the timeline sorts its own, so a test can add its
// changes in any order and still compare with sorted().
Changes operator+(Changes a, const Changes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return Timeline::Sorted(a);
}

// Steps 0 to 6 of a pickup: real waits of 2, 2, 2, 2, 2 and 5 s.
Changes PickupSteps() {
    // The number is the frame counted from the press, at 60 frames a second: five waits of 2 s
    // give 120, 240, 360, 480 and 600, and the 5 s wait ends at 900. Two pickups share these
    // steps; what differs at 900 and later is added by the test.
    return {"120 holder=on,false",   "240 cap=on,false",  "360 trash=1",        "360 sound=1",
            "480 cap=on,true",       "600 trash=0",       "600 holder=on,true", "900 basket=off",
            "900 pickingCamera=off", "900 chaseCamera=on"};
}

TEST_F(Rickshaw, APickupPointFreezesItWhereItEnters) {
    VehicleRun run(dir_);
    run.DriveLevel(1, 1);
    run.Do("place 21 0.5 19 10\nframes 2");  // inside Point1's zone, off its centre
    const dovo::Vec3 at = run.vehicle().transform().position();
    // Position and heading read back as they were placed, so the point neither centres nor turns
    // the rickshaw.
    EXPECT_FLOAT_EQ(at.x, 21);
    EXPECT_FLOAT_EQ(at.z, 19);
    EXPECT_NEAR(run.vehicle().transform().heading(), 10, 1e-3);
    EXPECT_TRUE(run.frozen());
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "active");
    EXPECT_EQ(OnOff(TrashRickshawControl::Instance->trashPickingCamera), "on");
    EXPECT_EQ(OnOff(TrashRickshawControl::Instance->trashBasket), "on");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "inactive");
    // The controls are hidden by a zero scale, so checking whether they are active would not show
    // it.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.controllerButtons.scale"), "(0,0,0)");
    // The point's own basket disappears as the rickshaw's copy is switched on.
    EXPECT_FALSE(run.Find("Levels/Level1/LevelObjects/Point1/basket")->activeSelf());
}

TEST_F(Rickshaw, ThePickupSequenceStepByStepAndTheLastBasketEndsTheLevelFrozen) {
    // Step 7 waits 2 s of scaled time after frame 900. With time running it comes at 900 + 120 =
    // 1020; with time stopped for 1100 frames the wait starts counting there and ends at 1100 +
    // 120 = 1220.
    const struct {
        const char* name;
        bool stopTime;
        int release;  // frame of step 7
    } cases[] = {{"time runs", false, 1020}, {"time stopped until frame 1100", true, 1220}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleRun run(dir_);
        run.DriveLevel(1, 1);
        run.Do("goto TrashPickupPoint 0\nframes 2");
        // Watching starts before the press, so frame 1 is the first frame after it.
        Timeline first(run);
        WatchRickshaw(first, run);
        run.Do("press DovovOzuzuGameManager.PickupTrash");
        // Set after the watches, so the timeline records it as a change in frame 1. The steps up
        // to 900 must still keep their frames, which proves that their waits ignore the time
        // scale.
        if (c.stopTime) run.world().time().timeScale = 0;
        first.Run(1100);
        // Where time was never stopped this changes nothing, and no timescale entry is expected.
        run.world().time().timeScale = 1;
        first.Run(200);
        const std::string r = std::to_string(c.release);
        Changes expected = PickupSteps() + Changes{"900 holder=off,true", "900 cap=off,false",
                                                   r + " frozen=no", r + " changeCamera=on"};
        if (c.stopTime) expected = expected + Changes{"1 timescale=0", "1101 timescale=1"};
        EXPECT_EQ(first.sorted(), expected);
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.dashBoard.scale"), "(1,1,1)");
        EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].trashPicked"), "1");

        run.Do("goto TrashPickupPoint 0\nframes 2");
        Timeline last(run);
        WatchRickshaw(last, run);
        run.Do("press DovovOzuzuGameManager.PickupTrash");
        // Runs well past 1020, the frame where an ordinary pickup lets the rickshaw go, so a
        // release here would show up as an extra change. The panel comes 120 frames after the time
        // scale drops to 0, so that wait is real time too.
        last.Run(1200);
        // No release: only the cap rests again, with its basket hidden; the level is won.
        const Changes ended =
            PickupSteps() + Changes{"900 cap=on,false", "900 timescale=0", "1020 panel=on"};
        EXPECT_EQ(last.sorted(), ended);
        // The dashboard stays hidden after the winning pickup, while the first one brought it back
        // to full scale.
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.dashBoard.scale"), "(0,0,0)");
    }
}

TEST_F(Rickshaw, ADropoffWinsTheLevelSixSecondsAfterThePressWithOrWithoutABackDoor) {
    // Waits of 2 s each put the steps at 120, 240, 360 and 480: the level is won at 360, six
    // seconds after the press, and the panel follows two seconds later. Without a back door the
    // list differs by the missing door entry alone; the other steps keep their frames.
    const struct {
        const char* name;
        int vehicle;
        bool stopTime;
        Changes expected;
    } cases[] = {
        {"back door",
         1,
         false,
         {"1 backDoor=on,false", "120 container=on,false", "240 heap=1", "240 sound=1",
          "360 timescale=0", "480 panel=on"}},
        {"no back door",
         2,
         false,
         {"120 container=on,false", "240 heap=1", "240 sound=1", "360 timescale=0",
          "480 panel=on"}},
        // Every wait is real time, the first one too.
        {"time stopped until frame 300",
         1,
         true,
         {"1 backDoor=on,false", "1 timescale=0", "120 container=on,false", "240 heap=1",
          "240 sound=1", "301 timescale=1", "360 timescale=0", "480 panel=on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleRun run(dir_);
        run.DriveLevel(2, c.vehicle);
        run.Do("place 12 0.5 42 0\nframes 2");
        // Placed facing 0 and read back as 270, so the dropoff point turns the rickshaw, unlike a
        // pickup point, which leaves its heading.
        EXPECT_NEAR(run.vehicle().transform().heading(), 270, 1e-3);
        EXPECT_FLOAT_EQ(run.vehicle().transform().position().x, 12);
        EXPECT_TRUE(run.frozen());
        EXPECT_EQ(OnOff(TrashRickshawControl::Instance->trashDroppingCamera), "on");
        Timeline t(run);
        WatchRickshaw(t, run);
        run.Do("press DovovOzuzuGameManager.DropTrash");
        // If the first wait used scaled time, the container would move at 300 + 120 = 420 and not
        // at 120.
        if (c.stopTime) run.world().time().timeScale = 0;
        t.Run(300);
        run.world().time().timeScale = 1;
        // Brings the total to 900 frames, far beyond the panel at 480, so a late or repeated
        // change would fail the comparison.
        t.Run(600);
        EXPECT_EQ(t.sorted(), Timeline::Sorted(c.expected));
    }
}

}  // namespace
