// The real city is solid where it looks solid: a truck at full throttle stops against a
// building's wall, a tree and the street furniture, and still climbs a kerb at a crawl.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody.h"
#include "engine/vehicle/vehicle_controller.h"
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
    /// The truck at `from`, facing `yaw` (degrees), settled, then sent off at `kmh` and held
    /// at `throttle` for `seconds`.
    void Drive(const Vec3& from, float yaw, float kmh, float throttle, float seconds) {
        run_->Do("place " + std::to_string(from.x) + " " + std::to_string(from.y + 0.2f) + " " +
                 std::to_string(from.z) + " " + std::to_string(yaw) + "\ndrive 0 0 1\nwait 1");
        truck().GetComponent<dovo::Rigidbody>()->SetVelocity(truck().transform().forward() *
                                                             (kmh / 3.6f));
        run_->Do("drive " + std::to_string(throttle) + " 0\nwait " + std::to_string(seconds) +
                 "\ndrive 0 0 1\nwait 0.5");
    }

    std::unique_ptr<GameplayRun> run_;
};

// Full throttle from 12 m back, from rest and at top speed: the truck ends in front of the
// thing, not in it or past it.
TEST_F(CitySolid, FullThrottleStopsInFrontOfWallsTreesAndFurniture) {
    const struct {
        const char* name;
        float ground;  // the height the truck starts on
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
        fastest = std::max(fastest, std::abs(truck().GetComponent<dovo::VehicleController>()->speedKmh()));
    }
    run_->Do("drive 0 0 1\nwait 1");
    EXPECT_GT(at().z, kerb + halfLength()) << "held by the kerb";
    EXPECT_NEAR(at().y - road, kCurb, 0.05f) << "not up on the pavement";
    EXPECT_LT(fastest, 20);
    EXPECT_GT(glm::dot(truck().transform().up(), dovo::kUp), 0.95f);
}

}  // namespace
