// The open world: a whole cycle played through the vehicles' handlers (five pickups paying coins
// and filling the meter, the group removed when full, the dropoff point three seconds later, the
// bonus on the balance last written, a fresh group), and a full vehicle turned away from a point
// that stays usable.
#include "gameplay/open_world_mode_manager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/particle_system.h"
#include "engine/core/format.h"
#include "engine/physics/box_collider.h"
#include "hud/map_marker.h"
#include "vehicle_run.h"

using namespace game;

namespace {

using OpenWorld = GameplayTest;
using Changes = std::vector<std::string>;

std::string OnOff(const dovo::Ref<dovo::GameObject>& object) {
    if (!object) return object.IsDestroyed() ? "destroyed" : "none";
    return object->activeSelf() ? "on" : "off";
}

TEST_F(OpenWorld, FivePickupsFillTheMeterAndADropoffPaysTheBonusOnTheBalanceLastWritten) {
    const struct {
        const char* name;
        int vehicle;
        int report;   // frames from the pickup press to the report (real time)
        int release;  // ... to driving again (2 s of game time later)
        Changes dropoff;
    } cases[] = {
        {"truck",
         0,
         1146,
         1266,
         {"1 parts=on,false|off,true", "120 parts=on,false|on,false", "240 heap=1",
          "420 parts=on,true|on,false", "540 parts=on,true|on,true", "720 heap=0",
          "720 parts=off,true|on,true", "720 frozen=no", "720 dropoff=destroyed", "720 groups=1",
          "720 weight=0,\"0\",0,(1,1,1,1)", "720 coins=1000"}},
        {"rickshaw",
         1,
         900,
         1020,
         {"1 parts=on,false|off,true", "120 parts=on,false|on,false", "240 heap=1",
          "360 parts=on,false|on,true", "540 heap=0", "540 parts=off,true|off,true",
          "540 frozen=no", "540 dropoff=destroyed", "540 groups=1",
          "540 weight=0,\"0\",0,(1,1,1,1)", "540 coins=1000"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VehicleRun run(dir_ / c.name);  // a store of its own
        run.DriveOpenWorld(c.vehicle);
        OpenWorldModeManager& world = *OpenWorldModeManager::Instance;
        const auto weight = [&run] {
            return run.Q("OpenWorldModeManager.weight") + "," +
                   run.Q("OpenWorldModeManager.trashWeightText") + "," +
                   run.Q("OpenWorldModeManager.weightIncreaseBar") + "," +
                   run.Q("OpenWorldModeManager.weightIncreaseBar.color");
        };
        EXPECT_EQ(weight(), "0,\"0\",0,(1,0.251,0.251,1)") << "the scene's fill was 0.5";
        EXPECT_EQ(run.CountNamed("PickupGroup"), 1);
        EXPECT_EQ(run.Q("OpenWorldModeManager.Ob"), "active");
        EXPECT_EQ(run.Q("present MapMarker"), "7") << "six in the group, one of the world's";

        for (int i = 1; i <= 5; ++i) {
            SCOPED_TRACE(i);
            // Number 0 is the world's own point; the group's follow, used ones dropping out.
            run.Do("goto TrashPickupPoint 1\nframes 2");
            ASSERT_TRUE(run.frozen());
            dovo::GameObject& point = *run.Find("PickupGroup/Point" + std::to_string(i));
            EXPECT_EQ(point.GetComponent<MapMarker>(), nullptr) << "off the radar";
            ASSERT_NE(point.GetComponent<dovo::ParticleSystem>(), nullptr) << "only stopped";
            EXPECT_FALSE(point.GetComponent<dovo::ParticleSystem>()->isPlaying());
            EXPECT_FALSE(point.GetComponent<dovo::BoxCollider>()->enabled());

            run.Do("press DovovOzuzuGameManager.PickupTrash");
            run.Frames(c.report - 1);
            EXPECT_EQ(run.Q("pref Coins"), i == 1 ? "absent" : std::to_string(100 * (i - 1)));
            run.Frames(1);
            // Paid at once, before any dropoff.
            EXPECT_EQ(run.Q("pref Coins"), std::to_string(100 * i));
            EXPECT_EQ(weight(), std::to_string(250 * i) + ",\"" + std::to_string(250 * i) + "\"," +
                                    dovo::FormatNumber(0.2 * i) + ",(1,0.251,0.251,1)");
            EXPECT_EQ(world.weightIncreaseBar->fillAmount() == 1.0f, i == 5);
            EXPECT_EQ(run.Q("OpenWorldModeManager.weightText"), "active");
            EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"),
                      i == 5 ? "active" : "inactive");
            run.Frames(59);
            EXPECT_EQ(run.Q("OpenWorldModeManager.weightText"), "active");
            run.Frames(1);
            EXPECT_EQ(run.Q("OpenWorldModeManager.weightText"), "inactive") << "1 s of real time";
            run.Frames(c.release - c.report - 61);
            EXPECT_TRUE(run.frozen());
            run.Frames(1);
            EXPECT_FALSE(run.frozen());
        }
        // Full: the group went with its sixth point; the minimap shows; the dropoff point comes
        // 3 s of real time after the report (the vehicle has been driving for 2 s of them).
        EXPECT_EQ(run.CountNamed("PickupGroup"), 0);
        EXPECT_EQ(run.Q("OpenWorldModeManager.Ob"), "destroyed");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.miniMap"), "active");
        EXPECT_EQ(run.Q("OpenWorldModeManager.dropoffObj"), "none");
        run.Do("pref Coins 7");  // written behind the manager's back
        run.Frames(59);
        EXPECT_EQ(run.Q("OpenWorldModeManager.dropoffObj"), "none");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "active");
        run.Frames(1);
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "inactive");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.navigatingText"), "active");
        EXPECT_EQ(run.Q("OpenWorldModeManager.dropoffObj"), "active");
        EXPECT_EQ(run.Q("OpenWorldModeManager.dropoffObj.position"), "(-60,1,-60)");
        EXPECT_EQ(run.Q("OpenWorldModeManager.dropoffObj.rotation"), "(0,45,0)");
        run.Frames(179);
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.navigatingText"), "active");
        run.Frames(1);
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.navigatingText"), "inactive");

        run.Do("goto TrashDropoffPoint\nframes 2");
        ASSERT_TRUE(run.frozen());
        EXPECT_NEAR(run.vehicle().transform().heading(), 45, 1e-3);
        dovo::GameObject& v = run.vehicle();
        const auto part = [&v](const char* path, const char* parameter) {
            const dovo::Transform* t = v.transform().Find(path);
            return AnimatorWord(t ? &t->gameObject() : nullptr, parameter);
        };
        Timeline t(run);
        t.Watch("parts", [&] {
            return c.vehicle == 0
                       ? part("Tank", "ResetTank") + "|" + part("Door", "CloseDoor")
                       : part("BackDoor", "CloseDoor") + "|" + part("Container", "ReverseRotation");
        });
        t.Watch("heap", [&run] { return std::to_string(run.CountNamed("Heap")); });
        t.Watch("frozen", [&run] { return run.frozen() ? "yes" : "no"; });
        t.Watch("dropoff", [&world] { return OnOff(world.dropoffObj); });
        t.Watch("groups", [&run] { return std::to_string(run.CountNamed("PickupGroup")); });
        t.Watch("weight", weight);
        t.Watch("coins", [&run] { return run.Q("pref Coins"); });
        run.Do("press DovovOzuzuGameManager.DropTrash");
        t.Run(800);
        EXPECT_EQ(t.sorted(), Timeline::Sorted(c.dropoff)) << "500 on the 500 written last";
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.trashVehicleCamera"), "active");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.changeCameraButton"), "active");
        EXPECT_EQ(run.Q("DovovOzuzuGameManager.dashBoard.scale"), "(1,1,1)");
        EXPECT_EQ(run.Q("OpenWorldModeManager.Ob"), "active");
        EXPECT_EQ(run.Q("OpenWorldModeManager.Ob.position"), "(0,1,0)");

        // The fresh group is the one the next full meter removes.
        dovo::Ref<dovo::GameObject> fresh = world.Ob;
        for (int i = 0; i < 4; ++i) world.UpdateTrashWeight();
        EXPECT_TRUE(fresh) << "four pickups leave the meter at 0.8";
        EXPECT_FLOAT_EQ(world.weightIncreaseBar->fillAmount(), 0.8f);
        world.UpdateTrashWeight();
        run.Frames(1);
        EXPECT_FALSE(fresh);
        EXPECT_EQ(run.CountNamed("PickupGroup"), 0);
    }
}

TEST_F(OpenWorld, AFullVehicleIsTurnedAwayAndThePointStaysUsable) {
    VehicleRun run(dir_);
    run.DriveOpenWorld(0);
    for (int i = 0; i < 5; ++i) run.Do("call OpenWorldModeManager.UpdateTrashWeight");
    run.Do("wait 6.1");  // the full notice and the navigation hint are over
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "inactive");

    run.Do("goto TrashPickupPoint\nframes 2");  // the world's own point, at (90, 1, 90)
    dovo::GameObject& point = *run.Find("OpenWorld/LoosePoint");
    const dovo::Vec3 at = run.vehicle().transform().position();
    EXPECT_FLOAT_EQ(at.x, 90) << "placed on the point all the same";
    EXPECT_FLOAT_EQ(at.z, 90);
    EXPECT_NEAR(run.vehicle().transform().heading(), 30, 1e-3);
    EXPECT_FALSE(run.frozen());
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "inactive");
    const auto untouched = [&] {
        EXPECT_TRUE(point.GetComponent<dovo::BoxCollider>()->enabled());
        EXPECT_TRUE(point.GetComponent<dovo::ParticleSystem>()->isPlaying());
        EXPECT_NE(point.GetComponent<MapMarker>(), nullptr);
        for (const char* child : {"Flash", "Circle", "Glow", "basket"})
            EXPECT_TRUE(point.transform().Find(child)->gameObject().activeSelf()) << child;
    };
    untouched();

    // Hidden after 3 s of game time: it holds while time stands.
    run.world().time().timeScale = 0;
    run.Do("wait 4");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "active");
    run.world().time().timeScale = 1;
    run.Do("wait 2.9");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "active");
    run.Do("wait 0.15");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "inactive");
    untouched();

    // Emptied, the vehicle is taken at the same point.
    run.Do("call OpenWorldModeManager.ResetTrashWeight\nleave\nframes 2");
    run.Do("goto TrashPickupPoint\nframes 2");
    EXPECT_TRUE(run.frozen());
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "active");
    EXPECT_EQ(run.Q("DovovOzuzuGameManager.truckIsFullText"), "inactive");
    EXPECT_EQ(point.GetComponent<MapMarker>(), nullptr);
}

// Stored integers are 32-bit: a payment that would pass the largest balance keeps it there
// instead of wrapping round to a negative one.
TEST_F(OpenWorld, APaymentNeverWrapsTheBalance) {
    VehicleRun run(dir_);
    run.DriveOpenWorld(0);
    run.Do("pref Coins 2147483600\ncall OpenWorldModeManager.UpdateTrashWeight");
    EXPECT_EQ(run.Q("pref Coins"), "2147483647");
    run.Do("call OpenWorldModeManager.ResetTrashWeight");
    EXPECT_EQ(run.Q("pref Coins"), "2147483647");
}

}  // namespace
