// The truck: what entering each kind of zone does, the pickup and dropoff sequences step by step
// (frames at 60 a second from the button press: real waits run on at time scale 0, game waits
// hold), a level won by pickups or by a dropoff, gates and the ending cutscene.
#include "gameplay/dovov_ozuzu_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/audio/audio.h"
#include "engine/core/format.h"
#include "engine/physics/box_collider.h"
#include "vehicle_run.h"

using namespace game;

namespace {

using Truck = GameplayTest;
using Changes = std::vector<std::string>;

// Counts over the whole audio log, which keeps earlier plays too, so a caller that wants only new
// sounds must take a count first and subtract it.
int TrashPlays(dovo::World& world) {
    int n = 0;
    for (const auto& e : dovo::AudioLog::Of(world).events())
        n += e.kind == dovo::AudioEventKind::Play && e.clip == "trash" ? 1 : 0;
    return n;
}

// Reads x alone and drops y and z; the full "(0,0,0)" triples are checked separately, through Q.
std::string Scale(const dovo::Ref<dovo::GameObject>& object) {
    return dovo::FormatNumber(object->transform().localScale().x);
}

// The truck's moving parts and what the pickup sequence switches, as the timeline sees them.
void WatchPickup(Timeline& t, VehicleRun& run, const std::string& point) {
    // The watches outlive this call: they hold references to the truck, the manager and the run,
    // so those must live as long as the timeline. The sound baseline and the point's path are
    // copied into the lambdas because they are locals here.
    DovovOzuzuControl& truck = *DovovOzuzuControl::Instance;
    DovovOzuzuGameManager& m = run.manager();
    // Must be read before the button is pressed. By the second pickup of a level the log already
    // holds the first one's sound, and without the baseline that watch would report 2 instead of
    // 1.
    const int plays = TrashPlays(run.world());
    // An animator's value is a pair such as "on,false", the second half following the bool named
    // here, so a single watch reports a change in either half.
    t.Watch("holder",
            [&truck] { return AnimatorWord(truck.trashBasketHolder.Get(), "ReverseHolder"); });
    t.Watch("cap", [&truck] {
        return AnimatorWord(&truck.trashBasketPicked->transform().Find("Cap")->gameObject(),
                            "CloseBasket");
    });
    t.Watch("door", [&truck] { return AnimatorWord(truck.door.Get(), "CloseDoor"); });
    // The two names are added up, so the expected "trash=1" holds whichever of them the sequence
    // spawns.
    t.Watch("trash",
            [&run] { return std::to_string(run.CountNamed("Sack") + run.CountNamed("Bottles")); });
    t.Watch("sound", [plays, &run] { return std::to_string(TrashPlays(run.world()) - plays); });
    t.Watch("basket", [&truck] { return truck.trashBasketPicked->activeSelf() ? "on" : "off"; });
    t.Watch("pickupCamera",
            [&truck] { return truck.trashPickupCamera->activeSelf() ? "on" : "off"; });
    t.Watch("chaseCamera", [&m] { return m.trashVehicleCamera->activeSelf() ? "on" : "off"; });
    // Looked up by path at each sample and used without a null check, so the point and its basket
    // must stay in the scene, hidden or not, for the whole run.
    t.Watch("pointBasket",
            [&run, point] { return run.Find(point + "/basket")->activeSelf() ? "on" : "off"; });
    t.Watch("picked", [&run] { return std::to_string(run.handler().trashPicked); });
    t.Watch("frozen", [&run] { return run.frozen() ? "yes" : "no"; });
    // Both scales go into one value, so bringing the two back in the same frame reads as the
    // single change "dashboard=1,1".
    t.Watch("dashboard", [&m] { return Scale(m.dashBoard) + "," + Scale(m.controllerButtons); });
    t.Watch("changeCamera", [&m] { return m.changeCameraButton->activeSelf() ? "on" : "off"; });
}

// Steps 0 to 8 of a pickup: the same frames whatever the time scale, since they wait in real
// time (2, 3, 3, 2, 2, 2, 2.1 and 3 s).
Changes PickupSteps(int picked) {
    // Each frame is the running sum of the waits times 60: 2 s gives 120, 2 + 3 s gives 300, and
    // so on; the 2.1 s wait adds 126 frames to 840 for 966, and the last 3 s end at 1146. The door
    // starts on the first frame after the press. The argument is the level's total after this
    // pickup, not the number added by it.
    return {"1 door=on,false",     "120 holder=on,false",
            "300 cap=on,false",    "480 trash=1",
            "480 sound=1",         "600 cap=on,true",
            "720 holder=on,true",  "840 door=on,true",
            "966 trash=0",         "1146 pointBasket=on",
            "1146 basket=off",     "1146 pickupCamera=off",
            "1146 chaseCamera=on", "1146 picked=" + std::to_string(picked)};
}

// The joined list is sorted again because a recorded timeline is compared in its sorted form, and
// the added changes may share a frame with those already there, as several do at 1146.
Changes operator+(Changes a, const Changes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return Timeline::Sorted(a);
}

TEST_F(Truck, EnteringAPickupPointPlacesAndFreezesItAndUsesThePointUp) {
    VehicleRun run(dir_);
    run.DriveLevel(1, 0);
    run.Do("goto TrashPickupPoint 0\nframes 2");  // Point1 at (20, 1, 20), turned to +x
    const std::string point = "Levels/Level1/LevelObjects/Point1";
    dovo::GameObject& zone = *run.Find(point);
    // A copy of the position, taken once the point has had two frames to act. The point lies at
    // height 1, so a y near 0.5 shows that only its x and z were taken over.
    const dovo::Vec3 at = run.vehicle().transform().position();
    EXPECT_FLOAT_EQ(at.x, 20);
    EXPECT_FLOAT_EQ(at.z, 20);
    EXPECT_NEAR(at.y, 0.5, 0.05) << "its own height";
    EXPECT_NEAR(run.vehicle().transform().heading(), 90, 1e-3);
    EXPECT_TRUE(run.frozen());
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.changeCameraButton"), "inactive");
    EXPECT_EQ(zone.GetComponent<dovo::ParticleSystem>(), nullptr) << "removed in the level mode";
    EXPECT_FALSE(zone.GetComponent<dovo::BoxCollider>()->enabled());
    // The point's own basket goes out of sight as the truck's comes on; the sequence swaps them
    // back at frame 1146.
    for (const char* child : {"Flash", "Circle", "Glow", "basket"})
        EXPECT_FALSE(zone.transform().Find(child)->gameObject().activeSelf()) << child;
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.dashBoard.scale"), "(0,0,0)");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.controllerButtons.scale"), "(0,0,0)");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.dashBoard"), "active") << "shrunk, not hidden";
    EXPECT_EQ(run.Q("DovovOzuzuControl.trashPickupCamera"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuControl.trashBasketPicked"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "inactive");

    // A used point never triggers again.
    run.Do("call DovovOzuzuGameManager.PickupTrash\nwait 22\nleave\nframes 3");
    // Back on the same spot after having left it, so that this counts as a fresh entry. The 22 s
    // wait before it outlasts the whole sequence, 19.1 s of real waits plus 2 s of game time, so
    // the truck is free again by then.
    run.Do("place 20 0.5 20\nframes 3");
    EXPECT_FALSE(run.frozen());
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "inactive");
}

// Time scale 1, and 0 from the press until frame 1400: only the last wait (2 s of game time)
// holds.
TEST_F(Truck, ThePickupSequenceStepByStepAndTheLastBasketEndsTheLevelFrozen) {
    // Step 9 comes 2 s of game time, 120 frames, after step 8. With time running that is 1146 +
    // 120 = 1266; with time stopped the wait only starts to count at frame 1400, which gives 1520.
    const struct {
        const char* name;
        bool stopTime;
        int release;  // frame of step 9
    } cases[] = {{"time runs", false, 1266}, {"time stopped until frame 1400", true, 1520}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleRun run(dir_);
        run.DriveLevel(1, 0);
        run.Do("goto TrashPickupPoint 0\nframes 2");
        // Watching starts with the truck already frozen and the dashboard shrunk, so the expected
        // list has only their release and no entry for the freeze itself.
        Timeline first(run);
        WatchPickup(first, run, "Levels/Level1/LevelObjects/Point1");
        run.Do("press DovovOzuzuGameManager.PickupTrash");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "inactive");
        // Set after the press but before the next frame runs, so the entire sequence up to frame
        // 1400 sees a stopped clock.
        if (c.stopTime) run.world().time().timeScale = 0;
        first.Run(1400);
        run.world().time().timeScale = 1;
        // Runs on to frame 1600, past both release frames, so a release that comes late still
        // shows up in the list.
        first.Run(200);
        const std::string r = std::to_string(c.release);
        // Step 8 also puts the three animators back to rest for the next pickup.
        const Changes expected =
            PickupSteps(1) + Changes{"1146 holder=off,true", "1146 cap=off,false",
                                     "1146 door=off,true",   r + " frozen=no",
                                     r + " dashboard=1,1",   r + " changeCamera=on"};
        // The whole list is compared, so an extra or repeated change fails as surely as a missing
        // one.
        EXPECT_EQ(first.sorted(), expected);

        // The second and last basket of the level: the sequence ends at step 8, frozen.
        run.Do("goto TrashPickupPoint 0\nframes 2");
        // A new timeline counts its frames from this press and takes a new sound baseline, which
        // lets the same step list serve for the second basket with only the total changed.
        Timeline last(run);
        WatchPickup(last, run, "Levels/Level1/LevelObjects/Point2");
        run.Do("press DovovOzuzuGameManager.PickupTrash");
        // Stops exactly on the frame of step 8, so the time scale is read at the moment the level
        // ends.
        last.Run(1146);
        EXPECT_EQ(run.Q("timescale"), "0") << "the garbage-collection routine has begun";
        // Ten more seconds, in which a release of the truck or the dashboard would appear as an
        // unexpected change.
        last.Run(600);
        // Only the cap rests again, with the basket it sits on hidden.
        EXPECT_EQ(last.sorted(), PickupSteps(2) + Changes{"1146 cap=on,false"});
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionPanel"), "active");
    }
}

TEST_F(Truck, ADropoffWinsTheLevelSevenSecondsAfterThePressWithTheDoorOpen) {
    const struct {
        const char* name;
        bool stopTime;
        // The second list is the first moved by the 300 stopped frames: 120 becomes 420, 240
        // becomes 540, 420 becomes 720 and 540 becomes 840. Its entries at frames 1 and 301 are
        // the test's own switching of the time scale. Neither list has a later door change, which
        // is how the door is shown to stay open.
        Changes expected;
    } cases[] = {
        {"time runs",
         false,
         {"1 tank=on,false", "120 door=on,false", "240 heap=1", "240 sound=1", "420 timescale=0",
          "540 panel=on"}},
        // The first wait is game time; the rest, and the garbage-collection panel, are real.
        {"time stopped until frame 300",
         true,
         {"1 tank=on,false", "1 timescale=0", "301 timescale=1", "420 door=on,false", "540 heap=1",
          "540 sound=1", "720 timescale=0", "840 panel=on"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleRun run(dir_);
        run.DriveLevel(2, 0);
        run.Do("place 12 0.5 42 0\nframes 2");  // inside the depot's zone, off its centre
        const dovo::Vec3 at = run.vehicle().transform().position();
        // Unlike a pickup point, the depot leaves the truck where it entered and changes only its
        // heading.
        EXPECT_FLOAT_EQ(at.x, 12);
        EXPECT_FLOAT_EQ(at.z, 42);
        EXPECT_NEAR(run.vehicle().transform().heading(), 270, 1e-3) << "turned like the point";
        EXPECT_TRUE(run.frozen());
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.dropTrashButton"), "active");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.changeCameraButton"), "inactive");
        EXPECT_FALSE(run.Find("Levels/Level2/LevelObjects/Depot")->activeSelf());
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.dashBoard.scale"), "(0,0,0)");
        EXPECT_EQ(run.Q("DovovOzuzuControl.trashDropoffCamera"), "active");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "inactive");

        DovovOzuzuControl& truck = *DovovOzuzuControl::Instance;
        dovo::World& world = run.world();
        const int plays = TrashPlays(run.world());
        Timeline t(run);
        t.Watch("tank", [&truck] { return AnimatorWord(truck.tank.Get(), "ResetTank"); });
        t.Watch("door", [&truck] { return AnimatorWord(truck.door.Get(), "CloseDoor"); });
        t.Watch("heap", [&run] { return std::to_string(run.CountNamed("Heap")); });
        t.Watch("sound", [plays, &run] { return std::to_string(TrashPlays(run.world()) - plays); });
        t.Watch("timescale", [&world] { return dovo::FormatNumber(world.time().timeScale); });
        t.Watch("panel", [&run] {
            return run.manager().garbageCollectionPanel->activeSelf() ? "on" : "off";
        });
        // No change of this is expected in either case: the truck has to stay frozen through all
        // 1200 frames.
        t.Watch("frozen", [&run] { return run.frozen() ? "yes" : "no"; });
        run.Do("press DovovOzuzuGameManager.DropTrash");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.dropTrashButton"), "inactive");
        if (c.stopTime) world.time().timeScale = 0;
        t.Run(300);
        // In the running case this changes nothing, since the scale is still 1 here; the sequence
        // itself sets it to 0 only at frame 420.
        world.time().timeScale = 1;
        t.Run(900);
        EXPECT_EQ(t.sorted(), Timeline::Sorted(c.expected));
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionText"), "\"Depot reached!\"");
    }
}

TEST_F(Truck, AGateIsOpenWhileTheTruckIsInItsZoneAndOtherZonesAreIgnored) {
    VehicleRun run(dir_);
    run.DriveLevel(1, 0);
    const dovo::Animator& gate =
        *run.Find("Levels/Level1/LevelObjects/Gate")->GetComponent<dovo::Animator>();
    run.Do("goto Gate\nframes 2");
    EXPECT_TRUE(gate.GetBool("OpenGate"));
    EXPECT_FALSE(run.frozen()) << "a gate does not stop the truck";
    run.Do("leave\nframes 2");
    EXPECT_FALSE(gate.GetBool("OpenGate"));

    // An untagged trigger: no button, no freeze, no move.
    run.Do("place -40 0.5 40 45\nframes 2");
    EXPECT_FALSE(run.frozen());
    // The truck was put down at 45 degrees, so an unchanged heading shows that the zone did not
    // turn it as a pickup or dropoff point would.
    EXPECT_NEAR(run.vehicle().transform().heading(), 45, 1e-3);
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.dropTrashButton"), "inactive");
    run.Do("leave\nframes 2");
    EXPECT_FALSE(gate.GetBool("OpenGate"));
}

TEST_F(Truck, TheEndingCutsceneStopsTheCountdownAndAfterItDrivingGoesOn) {
    VehicleRun run(dir_);
    run.DriveLevel(3, 0);
    TrashVehicleLevelHandler& level = run.handler();
    run.Do("goto Cutscene\nframes 2");
    // Stopped at the level's stop position (4, 0, 52), on its own height, turn kept.
    const dovo::Vec3 at = run.vehicle().transform().position();
    EXPECT_FLOAT_EQ(at.x, 4);
    EXPECT_FLOAT_EQ(at.z, 52);
    EXPECT_NEAR(at.y, 0.5, 0.05);
    EXPECT_NEAR(run.vehicle().transform().heading(), 0, 1e-3);
    EXPECT_TRUE(run.frozen());
    EXPECT_FALSE(run.Find("Levels/Level3/CutsceneZone")->activeSelf());
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].levelObjects"), "inactive");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].endingCutscene"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "inactive");
    EXPECT_FALSE(level.isStartTimer);
    // Taken once the timer has stopped, so it serves both as the value that must hold during the
    // cutscene and as the start for the check after it.
    const float left = level.levelTime;
    // Two frames and 1.4 s make about 1.43 s, just short of the cutscene's 1.5 s; the 0.2 s that
    // follow carry it past the end.
    run.Do("wait 1.4");
    EXPECT_FLOAT_EQ(level.levelTime, left) << "the countdown stands";
    EXPECT_TRUE(run.frozen());

    run.Do("wait 0.2");  // the 1.5 s cutscene has ended
    EXPECT_TRUE(level.isStartTimer);
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].endingCutscene"), "inactive");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].levelObjects"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "active");
    EXPECT_FALSE(run.frozen());
    run.Do("wait 1");
    // A little over 1 s has passed since the cutscene ended, so a drop of 0.8 leaves room for the
    // exact frame on which the countdown resumed.
    EXPECT_LT(level.levelTime, left - 0.8f) << "the countdown goes on";
}

}  // namespace
