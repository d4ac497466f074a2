// The level mode from the scene start to driving: the typewriter reveal, OK, the vehicle and its
// chase camera, the start and ending cutscenes, and the trash count.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/chase_camera.h"
#include "gameplay_run.h"
#include "state/run_flags.h"

namespace {

// This unit id is the key BannerState looks up in the ad snapshot; an id with no view would read
// as "none", so a misspelt one fails both the "shown" and the "hidden" checks.
constexpr const char* kBanner1 = "banner/bottom";  // the fixture's banner slot 1

using LevelFlow = GameplayTest;

// Steps the run one frame at a time and compares the reveal with a formula at each frame, so a
// step that comes one frame early or late fails. After OK it checks what the press switched on,
// where the vehicle was put and that the countdown moves.
TEST_F(LevelFlow, TheDescriptionGrowsEvery50msAndOkComesOneSecondAfterItIsComplete) {
    // The flag is static and outlives a single run, so it is cleared first; otherwise a value left
    // by an earlier test in the same process could satisfy the check after the load.
    game::RunFlags::Reset();
    GameplayRun run(dir_);
    run.StartLevel(1);  // "Pick up 2 bins.": 15 units
    EXPECT_TRUE(game::RunFlags::isFromGamePlay);
    EXPECT_EQ(run.Q("timescale"), "1");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelDescriptionPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.timeBar"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.statusBar"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.miniMap"), "inactive");
    // Q gives text fields back inside double quotes, so the expected string carries escaped ones;
    // numbers and active states come without them.
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].trashToPickText"), "\"2\"");
    EXPECT_EQ(run.BannerState(kBanner1), "shown");

    // One frame has run since the load: the handler's start wrote the whole text, and the next
    // step of the reveal (due 0.05 s, three frames, after the first) overwrites it.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.descriptionText"), "\"Pick up 2 bins.\"");
    const std::string full = "Pick up 2 bins.";
    // Frame 1 is the state StartLevel left, since the load has already run one frame. The checks
    // come before the step at the bottom, so 104 passes end on frame 105, which is 105 / 60 = 1.75
    // s.
    for (int frame = 1; frame <= 104; ++frame) {
        // At 60 frames a second a 0.05 s step is three frames, and the integer division counts the
        // finished steps. Frames 1 and 2 give 1, frame 3 gives 2, and frame 42 gives 1 + 14 = 15,
        // the whole text at 0.7 s; from there the minimum holds it at 15.
        const int shown = std::min(15, 1 + frame / 3);
        ASSERT_EQ(run.Q("DovovOzuzuGameManager.StringLength"), std::to_string(shown)) << frame;
        // In frames 1 and 2 the panel still holds the full text written at the start, although the
        // count is already 1, so the prefix can be compared from frame 3 on.
        if (frame >= 3) {
            ASSERT_EQ(run.Q("DovovOzuzuGameManager.descriptionText"),
                      "\"" + full.substr(0, static_cast<std::size_t>(shown)) + "\"");
        }
        // ASSERT rather than EXPECT in this loop: the first wrong frame ends the test instead of
        // repeating the same failure for up to a hundred more.
        ASSERT_EQ(run.Q("DovovOzuzuGameManager.OkButton"), "inactive") << frame;
        // However long the description takes, the countdown waits for OK.
        ASSERT_EQ(run.Q("TrashVehicleLevelHandler[0].isStartTimer"), "false");
        ASSERT_EQ(run.Q("TrashVehicleLevelHandler[0].levelTime"), "90");
        // The time limit shows from the start, not a 00:00 that reads as already lost.
        ASSERT_EQ(run.Q("TrashVehicleLevelHandler[0].timerText"), "\"01:30\"");
        ASSERT_EQ(run.Q("DovovOzuzuGameManager.trashVehicles"),
                  "[inactive,inactive,inactive,inactive,inactive]");
        run.Frames(1);
    }
    // Complete at 0.7 s, found complete at 0.75 s, OK at 1.75 s: 105 frames after the load.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.OkButton"), "active");
    EXPECT_EQ(run.Q("ChaseCamera.distance"), "7") << "the camera keeps the scene's values until OK";

    run.Do("press DovovOzuzuGameManager.OK");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelDescriptionPanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.statusBar"), "active")
        << "hidden only on levels 4, 9, 15";
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].isStartTimer"), "true");
    EXPECT_EQ(run.BannerState(kBanner1), "hidden");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicles"),
              "[active,inactive,inactive,inactive,inactive]");
    dovo::GameObject* truck = run.manager().SelectedVehicleObject();
    ASSERT_NE(truck, nullptr);
    EXPECT_EQ(truck->name(), "TrashTruck");
    // Compares addresses, not names, so the sound object has to be the one under this truck and
    // not a child of the same name under another vehicle.
    EXPECT_EQ(run.manager().engineSound.Get(),
              &truck->transform().Find("All Audio Sources")->gameObject());
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.engineSound"), "active");
    // Placed at Level1's start point (10, 5, 20), facing +x, on its own height (0.5).
    const dovo::Vec3 at = truck->transform().position();
    EXPECT_FLOAT_EQ(at.x, 10);
    EXPECT_FLOAT_EQ(at.y, 0.5f);
    EXPECT_FLOAT_EQ(at.z, 20);
    EXPECT_NEAR(truck->transform().heading(), 90, 1e-3);

    // One frame takes 1/60 s off the limit, leaving about 89.98 s. The text already reads 01:29,
    // so the display drops the fraction instead of rounding up to 01:30.
    run.Frames(1);
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].timerText"), "\"01:29\"");
    EXPECT_NEAR(run.handler().levelTime, 90 - 1.0 / 60, 1e-4);
}

// Runs each vehicle through OK in a game of its own, so camera values set for one row cannot carry
// over into the next.
TEST_F(LevelFlow, OkSetsTheChaseCameraByVehicleIndex) {
    // The numbers are kept as strings because Q returns printed text; they must be written just as
    // the query prints them, "20" and not "20.0".
    const struct {
        int vehicle;
        const char* name;
        const char* distance;
        const char* height;
        const char* pitch;
        const char* smoothing;
        const char* minOrbit;
        const char* maxOrbit;
    } cases[] = {
        {0, "TrashTruck", "20", "3.72", "9", "1", "-5", "50"},
        {1, "TrashRickshaw", "11.19", "2.64", "9", "1", "-5", "50"},
        {2, "BigTruck", "14.52", "4.57", "16.1", "1", "-5", "50"},
        {3, "GreenTruck", "20", "3.72", "9", "1", "-5", "50"},
        {4, "MiniRickshaw", "7", "2", "9", "0.5", "-3", "40"},  // the scene's own values
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameplayRun run(dir_);
        run.StartLevel(1, c.vehicle);
        // Calls the method directly instead of pressing the button, so the run need not sit
        // through the reveal: right after the load the OK button is still inactive.
        run.Do("call DovovOzuzuGameManager.OK");
        ASSERT_NE(run.manager().SelectedVehicleObject(), nullptr);
        EXPECT_EQ(run.manager().SelectedVehicleObject()->name(), c.name);
        EXPECT_TRUE(run.manager().SelectedVehicleObject()->activeInHierarchy());
        // Scripted play drives the vehicle shown, on Level1's start point.
        EXPECT_EQ(run.Q("vehicle"), "(10,0.5,20) heading=90 kinematic=false");
        EXPECT_EQ(run.Q("ChaseCamera.distance"), c.distance);
        EXPECT_EQ(run.Q("ChaseCamera.height"), c.height);
        EXPECT_EQ(run.Q("ChaseCamera.pitch"), c.pitch);
        EXPECT_EQ(run.Q("ChaseCamera.orbitSmoothing"), c.smoothing);
        EXPECT_EQ(run.Q("ChaseCamera.minOrbitY"), c.minOrbit);
        EXPECT_EQ(run.Q("ChaseCamera.maxOrbitY"), c.maxOrbit);
    }
}

// Follows the level from the cutscene to OK and checks that the two timelines are independent: the
// reveal counts from the scene start, while the description panel stays hidden until the cutscene
// is over.
TEST_F(LevelFlow, AStartCutsceneHidesTheLevelThenLeadsToTheDescription) {
    GameplayRun run(dir_);
    run.StartLevel(2);  // "Go 🚛!": 6 units, the lorry is a surrogate pair
    // Handlers are indexed from 0, so Level2 is entry 1.
    const char* h = "TrashVehicleLevelHandler[1].";
    EXPECT_EQ(run.Q(std::string(h) + "startCutscene"), "active");
    EXPECT_EQ(run.Q(std::string(h) + "levelObjects"), "inactive");
    EXPECT_EQ(run.Q(std::string(h) + "isStartTimer"), "false");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelDescriptionPanel"), "inactive");

    // The reveal began at the scene start and goes on behind the cutscene, a unit at a time:
    // half a character is never shown.
    run.Frames(8);  // frame 9: 4 units
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.Str2"), "\"Go \"");
    run.Frames(3);  // frame 12: 5 units
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.Str2"), "\"Go 🚛\"");

    // Twelve frames have run by now, so taking 12 / 60 s off the clock gives the moment the scene
    // started. The loop below also stops at 3 s, so a cutscene that does not end fails the check
    // after it instead of hanging the test.
    const double cutsceneStart = run.realtime() - 12.0 / 60;
    while (run.handler().isStartCutscene && run.realtime() - cutsceneStart < 3) run.Frames(1);
    // The tolerance is one and a half frames, 0.025 s, because the end can be noticed at frame
    // boundaries only.
    EXPECT_NEAR(run.realtime() - cutsceneStart, 2, 1.5 / 60) << "the cutscene plays for 2 s";
    EXPECT_EQ(run.Q(std::string(h) + "startCutscene"), "inactive");
    EXPECT_EQ(run.Q(std::string(h) + "levelObjects"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelDescriptionPanel"), "active");
    EXPECT_EQ(run.BannerState(kBanner1), "shown");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.descriptionText"), "\"Go 🚛!\"");
    // Six units are complete at 0.25 s and found complete at 0.3 s, and OK follows a second later
    // at 1.3 s, while the cutscene still runs until 2 s. The button is therefore already there
    // when the panel appears.
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.OkButton"), "active") << "the reveal ended at 1.3 s";
    EXPECT_EQ(run.Q(std::string(h) + "isStartTimer"), "false");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicles"),
              "[inactive,inactive,inactive,inactive,inactive]");

    run.Do("press DovovOzuzuGameManager.OK");
    EXPECT_EQ(run.Q(std::string(h) + "isStartTimer"), "true");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicles"),
              "[active,inactive,inactive,inactive,inactive]");
}

// Sets up by hand the state a vehicle leaves when it enters the zone, then checks that the
// cutscene's end undoes each part of it without further calls from the test.
TEST_F(LevelFlow, TheEndingCutsceneHandsDrivingBack) {
    GameplayRun run(dir_);
    run.StartLevel(3);
    run.Do("call DovovOzuzuGameManager.OK\nframes 10");
    TrashVehicleLevelHandler& level = run.handler();
    dovo::GameObject* truck = run.manager().SelectedVehicleObject();
    ASSERT_NE(truck, nullptr);
    auto* body = truck->GetComponent<dovo::Rigidbody>();
    ASSERT_NE(body, nullptr);

    // What a vehicle does on entering the level's cutscene zone.
    body->SetKinematic(true);
    level.isStartTimer = false;
    level.levelObjects->SetActive(false);
    // Activating the object is what starts the cutscene; the test makes no separate call to play
    // it.
    level.endingCutscene->SetActive(true);
    run.manager().trashVehicleCamera->SetActive(false);
    run.manager().playPanel->SetActive(false);
    // Taken before any frame runs, so the later comparison covers the whole stretch in which the
    // countdown must stand still.
    const float timeLeft = level.levelTime;

    // The two waits bracket the end: still playing after 1.4 s, over by 1.6 s.
    run.Do("wait 1.4");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].endingCutscene"), "active");
    EXPECT_FLOAT_EQ(level.levelTime, timeLeft) << "the countdown stands during the cutscene";
    run.Do("wait 0.2");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].endingCutscene"), "inactive");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].levelObjects"), "active");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[2].isStartTimer"), "true");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "active");
    EXPECT_FALSE(body->isKinematic);
}

// Calls the pickup update once for each of the two bins, so the first call shows that a partial
// count leaves the game running and the second that the full count stops it.
TEST_F(LevelFlow, TheLastRequiredPickupStopsTheCountdownAndEndsTheLevel) {
    GameplayRun run(dir_);
    run.StartLevel(1);  // two bins
    run.Do(
        "call DovovOzuzuGameManager.OK\nframes 5\ncall "
        "TrashVehicleLevelHandler[0].UpdateTrashPickedStatus");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].trashPicked"), "1");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].trashPickedText"), "\"1\"");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].isStartTimer"), "true");
    EXPECT_EQ(run.Q("timescale"), "1");
    run.Do("call TrashVehicleLevelHandler[0].UpdateTrashPickedStatus");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].trashPickedText"), "\"2\"");
    EXPECT_EQ(run.Q("TrashVehicleLevelHandler[0].isStartTimer"), "false");
    EXPECT_EQ(run.Q("timescale"), "0") << "the garbage-collection routine has begun";
    // Just over a frame more than two seconds, since one frame at 60 a second is about 0.017 s.
    run.Do("wait 2.02");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.garbageCollectionPanel"), "active");
}

}  // namespace

namespace {

TEST_F(LevelFlow, TheOpenWorldShowsAtOnceAndAnyOtherModeSetsNothingUp) {
    // One expected state serves all the fields of a row, because the mode either sets everything
    // up or leaves it all off.
    const struct {
        int mode;
        const char* shown;  // openWorldMode, playPanel, miniMap, weightBar, the vehicle
    } cases[] = {{2, "active"}, {0, "inactive"}, {3, "inactive"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        GameplayRun run(dir_);
        // The preferences are written out here because StartLevel would store mode 1. Vehicle 2 is
        // chosen for its pitch of 16.1, which differs from the scene's 9 and so tells whether the
        // camera was set for the vehicle.
        run.Do("pref CurrentMode " + std::to_string(c.mode) +
               "\npref SelectedVehicle 2\nload DovovOzuzuGameplay");
        for (const char* field : {"openWorldMode", "playPanel", "miniMap", "weightBar"})
            EXPECT_EQ(run.Q(std::string("DovovOzuzuGameManager.") + field), c.shown) << field;
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicles"),
                  std::string("[inactive,inactive,") + c.shown + ",inactive,inactive]");
        EXPECT_EQ(run.Q("ChaseCamera.pitch"), c.mode == 2 ? "16.1" : "9");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.levelDescriptionPanel"), "inactive");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.timeBar"), "inactive");
        // Asks for anything but "active", because Q turns a failed query into an "error: ..."
        // string, and that is as good an answer here as "inactive".
        EXPECT_NE(run.Q("TrashVehicleLevelHandler.Instance"), "active");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.StringLength"), "0");
        run.Do("call DovovOzuzuGameManager.OK");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.playPanel"), "active") << "OK only shows it";
        // The same list as before the call: in these modes OK brings up the play panel but neither
        // shows nor swaps a vehicle.
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicles"),
                  std::string("[inactive,inactive,") + c.shown + ",inactive,inactive]");
    }
}

// The pick-up and drop buttons open the truck's door or start its tank, open the rickshaw's
// back door, and with neither handler alive only hide themselves.
TEST_F(LevelFlow, PickupAndDropButtonsStartTheSelectedVehiclesParts) {
    // An empty part name means the button has nothing to start on that vehicle; the checks below
    // test its first character and skip the animator, leaving just the hidden button to verify.
    const struct {
        int vehicle;
        const char* pickupPart;  // child whose animator the pick-up button starts, or ""
        const char* pickupParam;
        const char* dropPart;
        const char* dropParam;
    } cases[] = {
        {0, "Door", "CloseDoor", "Tank", "ResetTank"},
        {1, "", "", "BackDoor", "CloseDoor"},
        {4, "", "", "", ""},  // a rickshaw without a back door
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.vehicle);
        GameplayRun run(dir_);
        run.StartLevel(1, c.vehicle);
        run.Do("call DovovOzuzuGameManager.OK\nframes 1");  // the vehicle's handler starts
        dovo::Transform& vehicle = run.manager().SelectedVehicleObject()->transform();
        // Call this for parts the row names: the result of Find is dereferenced at once, so the
        // child has to exist under the vehicle.
        const auto animatorOf = [&](const char* part) {
            return vehicle.Find(part)->gameObject().GetComponent<dovo::Animator>();
        };
        // The run has not driven to any trash, so the button is switched on by hand before it is
        // pressed.
        run.manager().pickupTrashButton->SetActive(true);
        run.Do("press DovovOzuzuGameManager.PickupTrash");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "inactive");
        if (*c.pickupPart) {
            // Both halves matter: the button has to enable the animator and leave the parameter
            // false.
            EXPECT_TRUE(animatorOf(c.pickupPart)->enabled());
            EXPECT_FALSE(animatorOf(c.pickupPart)->GetBool(c.pickupParam));
        }
        run.manager().dropTrashButton->SetActive(true);
        run.Do("press DovovOzuzuGameManager.DropTrash");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.dropTrashButton"), "inactive");
        if (*c.dropPart) {
            EXPECT_TRUE(animatorOf(c.dropPart)->enabled());
            EXPECT_FALSE(animatorOf(c.dropPart)->GetBool(c.dropParam));
        }
    }
    // Mode 0 shows no vehicle, so this run covers the case with neither handler alive. Both
    // buttons are switched on first; otherwise finding them inactive afterwards would prove
    // nothing.
    GameplayRun run(dir_);
    run.Do("pref CurrentMode 0\nload DovovOzuzuGameplay");
    run.manager().pickupTrashButton->SetActive(true);
    run.manager().dropTrashButton->SetActive(true);
    run.Do("call DovovOzuzuGameManager.PickupTrash\ncall DovovOzuzuGameManager.DropTrash");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "inactive");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.dropTrashButton"), "inactive");
}

}  // namespace
