// The real city is solid where it looks solid, and drivable: a truck at full throttle stops
// against a building's wall, a tree and the street furniture; its wheels climb a kerb at a
// crawl, and the truck's and the rickshaw's at a shallow angle at street speeds; a post met
// with a corner of the nose turns the truck aside; the keys at a crawl turn a truck off a wall
// it ran into; and nothing on wheels gets past the city's wall.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
#include "engine/vehicle/vehicle_input.h"
#include "gameplay_run.h"

namespace {

using dovo::Vec3;

constexpr float kCurb = 0.15f;  // the pavements' height

struct Approach {
    std::string path;  // the thing
    Vec3 dir;          // the way the truck drives at it
};

class CitySolid : public GameplayTest {
protected:
    void SetUp() override {
        GameplayTest::SetUp();
        run_ = std::make_unique<GameplayRun>(dir_, "", 30);
        // The open world: the truck is out at once.
        run_->Do("pref CurrentMode 2\npref SelectedVehicle 0\nload DovovOzuzuGameplay\nframes 2");
        ASSERT_NE(run_->manager().SelectedVehicleObject(), nullptr);
    }

    /// The open world again with vehicle `vehicle` (0 the truck, 1 the rickshaw).
    void Choose(int vehicle) {
        run_->Do("pref SelectedVehicle " + std::to_string(vehicle) +
                 "\nload DovovOzuzuGameplay\nframes 2");
    }
    dovo::GameObject& truck() { return *run_->manager().SelectedVehicleObject(); }
    Vec3 at() { return truck().transform().position(); }
    float halfLength() { return truck().GetComponent<dovo::BoxCollider>()->size().z / 2; }
    /// The world position of the scene object at `path`.
    Vec3 Of(const std::string& path) {
        dovo::GameObject* go = run_->world().FindByPath(path);
        EXPECT_NE(go, nullptr) << path;
        return go ? go->transform().position() : Vec3(0);
    }
    /// The first solid thing a truck's front going from `from` along `dir` would meet (three
    /// lines across its width, at bumper and body height): its path and distance.
    bool FirstInTheWay(const Vec3& from, const Vec3& dir, float reach, std::string& first,
                       float& distance) {
        dovo::PhysicsWorld& physics = dovo::PhysicsWorld::Of(run_->world());
        const Vec3 side = glm::normalize(glm::cross(dir, dovo::kUp)) * 1.1f;
        const dovo::Rigidbody* own = truck().GetComponent<dovo::Rigidbody>();
        distance = reach;
        first.clear();
        for (const Vec3& o : {Vec3(0), side, -side})
            for (const float h : {0.9f, 1.8f}) {
                dovo::RaycastHit hit;
                if (physics.Raycast(from + o + Vec3(0, h, 0), dir, reach, hit, own) &&
                    hit.distance < distance) {
                    distance = hit.distance;
                    first = hit.collider->transform().Path();
                }
            }
        return !first.empty();
    }
    /// The thing named `name` in every block of houses, approached each of these ways.
    static std::vector<Approach> Along(const std::string& name, const std::vector<Vec3>& dirs) {
        std::vector<Approach> ways;
        for (int i = 0; i < 6; ++i)
            for (int j = 0; j < 6; ++j) {
                if ((i == 5 && j == 0) || (i == 2 && j == 3) || (i == 3 && j == 2)) continue;
                for (const Vec3& dir : dirs)
                    ways.push_back({"City/Blocks/Block_" + std::to_string(i) + "_" +
                                        std::to_string(j) + "/" + name,
                                    dir});
            }
        return ways;
    }
    /// The vehicle at `from`, facing `yaw` (degrees), settled, then sent off at `kmh` and held
    /// at `throttle` for `seconds`.
    void Drive(const Vec3& from, float yaw, float kmh, float throttle, float seconds) {
        Launch(from, yaw, kmh);
        run_->Do("drive " + std::to_string(throttle) + " 0\nwait " + std::to_string(seconds) +
                 "\ndrive 0 0 1\nwait 0.5");
    }
    /// The vehicle at `from` facing `yaw`, settled, then moving at `kmh`; the controls free.
    void Launch(const Vec3& from, float yaw, float kmh) {
        run_->Do("place " + std::to_string(from.x) + " " + std::to_string(from.y + 0.2f) + " " +
                 std::to_string(from.z) + " " + std::to_string(yaw) + "\ndrive 0 0 1\nwait 1");
        truck().GetComponent<dovo::Rigidbody>()->SetVelocity(truck().transform().forward() *
                                                             (kmh / 3.6f));
    }

    std::unique_ptr<GameplayRun> run_;
};

// Full throttle from 12 m back, from rest and at top speed: the truck ends in front of the
// thing, not in it or past it.
TEST_F(CitySolid, FullThrottleStopsInFrontOfWallsTreesAndFurniture) {
    const struct {
        const char* name;
        float ground;                // the height the truck starts on
        std::vector<Approach> ways;  // the first one with nothing else in the way is driven
    } cases[] = {
        // Across the depot's yard into the garage's side, and into the yard's lamp.
        {"wall", 0, {{"City/Blocks/Depot_5_0/Garage", {1, 0, 0}}}},
        {"lamp", 0, {{"City/Blocks/Depot_5_0/LampYard", {0, 0, -1}}}},
        // Along the pavements: the street trees and the bins, somewhere in town.
        {"tree", kCurb, Along("StreetTree1", {{1, 0, 0}, {-1, 0, 0}})},
        {"bin", kCurb, Along("Bin", {{0, 0, 1}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        bool driven = false;
        for (const Approach& way : c.ways) {
            // The thing's face as seen from 30 m back, the truck's front 12 m before it.
            const Vec3 thing = Of(way.path);
            const Vec3 far = Vec3(thing.x, c.ground, thing.z) - way.dir * 30.0f;
            std::string first;
            float face = 0;
            if (!FirstInTheWay(far, way.dir, 40, first, face) || first.rfind(way.path, 0) != 0)
                continue;
            const Vec3 front = far + way.dir * (face - 12);
            // Seen from the truck's rear, so that nothing stands where it is put either.
            const Vec3 rear = front - way.dir * (2 * halfLength());
            float gap = 0;
            if (!FirstInTheWay(rear, way.dir, 40, first, gap) || first.rfind(way.path, 0) != 0)
                continue;
            gap -= 2 * halfLength();
            ASSERT_GT(gap, 6) << way.path;
            const Vec3 start = front - way.dir * halfLength();
            // From rest, and already at the truck's top speed: no step may carry it through.
            for (const float kmh : {0.0f, 70.0f}) {
                SCOPED_TRACE(kmh);
                Drive(start, glm::degrees(std::atan2(way.dir.x, way.dir.z)), kmh, 1, 4);
                const float travelled = glm::dot(at() - start, way.dir);
                EXPECT_GT(travelled, gap - 2) << way.path << ": it stopped short";
                EXPECT_LT(travelled, gap + 0.3f) << way.path << ": it drove into it";
                EXPECT_LT(at().y, c.ground + 1) << way.path << ": it climbed over";
                EXPECT_GT(glm::dot(truck().transform().up(), dovo::kUp), 0.9f) << way.path;
            }
            driven = true;
            break;
        }
        EXPECT_TRUE(driven) << "no way to it is clear of other things";
    }
}

// At a crawl the wheels take the kerb: the truck ends up on the pavement beyond it.
TEST_F(CitySolid, AKerbIsClimbedAtACrawl) {
    // The park's south kerb, in a lane clear of its trees and benches.
    const Vec3 park = Of("City/Blocks/Park_2_3");
    const float kerb = park.z - 24;
    const Vec3 start(park.x - 2, 0, kerb - 1 - halfLength());
    std::string first;
    float gap = 0;
    ASSERT_FALSE(FirstInTheWay(start + Vec3(0, kCurb, 0), {0, 0, 1}, 14, first, gap)) << first;
    run_->Do("place " + std::to_string(start.x) + " 0.2 " + std::to_string(start.z) +
             " 0\ndrive 0 0 1\nwait 1");
    const float road = at().y;
    run_->Do("drive 0.3 0");
    float fastest = 0;
    for (int i = 0; i < 300 && at().z < kerb + halfLength() + 1; ++i) {
        run_->Frames(1);
        fastest = std::max(fastest,
                           std::abs(truck().GetComponent<dovo::VehicleController>()->speedKmh()));
    }
    run_->Do("drive 0 0 1\nwait 1");
    EXPECT_GT(at().z, kerb + halfLength()) << "held by the kerb";
    EXPECT_NEAR(at().y - road, kCurb, 0.05f) << "not up on the pavement";
    EXPECT_LT(fastest, 20);
    EXPECT_GT(glm::dot(truck().transform().up(), dovo::kUp), 0.95f);
}

// Met at a shallow angle at street speeds, the bevelled kerb takes the wheels up: the vehicle
// ends on the pavement past it, not thrown back into the road along it.
TEST_F(CitySolid, AKerbIsClimbedAtAShallowAngleAtStreetSpeeds) {
    const Vec3 park = Of("City/Blocks/Park_2_3");
    const float kerb = park.z - 24;  // the park's south kerb, clear of its trees near x - 2
    for (const int vehicle : {0, 1}) {
        Choose(vehicle);
        for (const float angle : {10.0f, 20.0f})
            for (const float kmh : {15.0f, 30.0f}) {
                SCOPED_TRACE(std::to_string(vehicle) + " at " + std::to_string(angle) + " deg " +
                             std::to_string(kmh) + " km/h");
                // Aimed to cross the kerb 6 m on from the start; stopped once it has gone on
                // far enough for its middle to be 1 m past the kerb.
                const float a = glm::radians(angle);
                const Vec3 start(park.x - 8 - 6 * std::cos(a), 0, kerb - 6 * std::sin(a));
                Launch(start, 90 - angle, kmh);
                run_->Do("drive 0.4 0");
                const float enough = 6 + 1 / std::sin(a);
                for (int i = 0; i < 150 && glm::length(at() - start) < enough; ++i) run_->Frames(1);
                run_->Do("drive 0 0 1\nwait 1");
                EXPECT_GT(at().z, kerb + 0.5f) << "held by the kerb";
                EXPECT_GT(at().y, -0.02f) << "not up on the pavement";
                EXPECT_GT(glm::dot(truck().transform().up(), dovo::kUp), 0.95f);
            }
    }
}

// A lamp post met with a corner of the nose slides along the body's cut corner: the truck
// goes on past it, turned a little aside.
TEST_F(CitySolid, APostMetWithACornerOfTheNoseTurnsTheTruckAside) {
    const Vec3 post = Of("City/Blocks/Depot_5_0/LampYard");  // alone on the depot's yard
    float half = 0;                                          // the body's, over its boxes
    for (const auto* box : truck().GetComponents<dovo::BoxCollider>())
        half = std::max(half, box->size().x / 2);
    for (const float overlap : {0.2f, 0.5f})
        for (const float kmh : {8.0f, 20.0f}) {
            SCOPED_TRACE(std::to_string(overlap) + " m of the nose, " + std::to_string(kmh) +
                         " km/h");
            // Southwards, the post by the nose's right corner.
            Launch({post.x + half - overlap, 0, post.z + 16}, 180, kmh);
            run_->Do("drive 0.6 0\nwait 4\ndrive 0 0 1\nwait 0.5");
            EXPECT_LT(at().z, post.z - 2) << "held by the post";
        }
}

// Run into a wall at an angle, the truck turns off it on the keys at a crawl: throttle and the
// key away from the wall, no reversing.
TEST_F(CitySolid, TheKeysAtACrawlTurnTheTruckOffAWall) {
    const dovo::GameObject& garage = *run_->world().FindByPath("City/Blocks/Depot_5_0/Garage");
    const float wall = garage.transform().position().z + 8;  // its north face, 22 m long
    dovo::Input& keys = dovo::Input::Of(run_->world());
    for (const float angle : {45.0f, 60.0f}) {
        SCOPED_TRACE(angle);
        const float heading = 90 + angle, h = glm::radians(heading);
        const Vec3 hit(garage.transform().position().x - 2, 0, wall);
        Launch(hit - Vec3(std::sin(h), 0, std::cos(h)) * 9.0f, heading, 0);
        run_->Do("drive 0.4 0\nwait 4");  // against the wall
        ASSERT_LT(at().z, wall + 4) << "did not reach the wall";
        const Vec3 wedged = at();
        keys.Reset();
        dovo::VehicleInput::Of(run_->world()).ClearScripted();  // the player's own controls
        keys.SetKey(dovo::Key::Up, true);
        keys.SetKey(dovo::Key::Left, true);
        run_->Do("wait 4");
        keys.Reset();
        run_->Do("drive 0 0 1\nwait 0.5");
        EXPECT_GT(truck().transform().forward().z, 0.1f) << "still facing the wall";
        EXPECT_GT(glm::length(at() - wedged), 3) << "still at the wall";
    }
}

// Full throttle at the city's edge, square to it and at a slant: no vehicle passes the wall.
TEST_F(CitySolid, NothingOnWheelsGetsPastTheCitysWall) {
    const float wall = 192;  // its inner face
    for (const int vehicle : {0, 1}) {
        Choose(vehicle);
        for (const float yaw : {90.0f, 60.0f, 30.0f}) {
            SCOPED_TRACE(std::to_string(vehicle) + " at " + std::to_string(yaw));
            Drive({150, 0, -60}, yaw, 0, 1, 8);
            run_->Do("wait 2");
            EXPECT_LT(at().x, wall);
            EXPECT_GT(glm::dot(truck().transform().up(), dovo::kUp), 0.5f) << "turned over";
        }
    }
}

}  // namespace
