// The way to the next point on the real gameplay scene: the street graph's ways keep to the
// roads (nothing below them but road surface or the depot's yard) and take no longer than the
// grid allows; the drawn way leads from the vehicle to the nearest open point, is found again
// only when the vehicle leaves it, goes round a street closed by a barrier, and hides while the
// vehicle is frozen, the game is stopped, a cutscene plays or no point is open.
#include "gameplay/next_point_route.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/graphics/mesh_renderer.h"
#include "engine/nav/road_graph.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics_world.h"
#include "gameplay/open_zones.h"
#include "gameplay_run.h"

namespace {

using dovo::Vec3;

float Length(const std::vector<Vec3>& way) {
    float sum = 0;
    for (std::size_t i = 0; i + 1 < way.size(); ++i) sum += dovo::FlatDistance(way[i], way[i + 1]);
    return sum;
}

std::string At(const Vec3& p) {
    return "(" + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.z)) + ")";
}

// What lies under `p`: the name of the first solid a ray down from above meets.
std::string Ground(dovo::World& world, const Vec3& p) {
    dovo::RaycastHit hit;
    if (!dovo::PhysicsWorld::Of(world).Raycast({p.x, 3, p.z}, {0, -1, 0}, 6, hit)) return "";
    return hit.collider->gameObject().name();
}

class NextPointRouteTest : public GameplayTest {
protected:
    std::string Shown(GameplayRun& run) { return run.Q("NextPointRoute.shown"); }
    game::NextPointRoute& Route(GameplayRun& run) {
        auto* route = run.world().FindObjectOfType<game::NextPointRoute>();
        EXPECT_NE(route, nullptr);
        return *route;
    }
    // The drawn pieces, near end first.
    std::vector<const dovo::MeshRenderer*> Pieces(GameplayRun& run) {
        std::vector<const dovo::MeshRenderer*> out;
        for (const dovo::MeshRenderer* piece :
             Route(run).gameObject().GetComponentsInChildren<dovo::MeshRenderer>())
            out.push_back(piece);
        return out;
    }
    void Place(GameplayRun& run, float x, float z, float yaw) {
        run.Do("place " + std::to_string(x) + " 0.5 " + std::to_string(z) + " " +
               std::to_string(yaw) + "\nframes 3");
    }
};

TEST_F(NextPointRouteTest, TheStreetGraphsWaysKeepToTheRoads) {
    GameplayRun run(dir_, "");
    run.StartLevel(1);
    const auto* graph = run.world().FindObjectOfType<dovo::RoadGraph>();
    ASSERT_NE(graph, nullptr);
    struct Case {
        Vec3 from, to;
    };
    const Case cases[] = {
        {{3, 0, -90}, {90, 0, 177}},       // level 1's second point, the far side of town
        {{-177, 0, 150}, {142, 0, -158}},  // corner to corner, into the depot's yard
        {{183, 0, -30}, {-90, 0, -123}},
        {{-150, 0, 63}, {117, 0, 30}},
    };
    for (const Case& c : cases) {
        const std::vector<Vec3> way = graph->FindRoute(c.from, c.to);
        const std::string name = At(c.from) + " to " + At(c.to);
        ASSERT_GE(way.size(), 2u) << name;
        EXPECT_LT(dovo::FlatDistance(way.front(), c.from), graph->roadWidth / 2) << name;
        EXPECT_LT(dovo::FlatDistance(way.back(), c.to), graph->roadWidth / 2) << name;
        // A grid has no way shorter than the sum of the two offsets.
        EXPECT_LT(Length(way), std::abs(way.back().x - way.front().x) +
                                   std::abs(way.back().z - way.front().z) + 0.5f)
            << name;
        for (std::size_t i = 0; i + 1 < way.size(); ++i)
            for (float s = 0; s <= 1; s += 1 / std::ceil(dovo::FlatDistance(way[i], way[i + 1]))) {
                const Vec3 p = way[i] + (way[i + 1] - way[i]) * s;
                const std::string under = Ground(run.world(), p);
                EXPECT_TRUE(under == "RoadSurface" || under == "Yard")
                    << name << ": " << At(p) << " is over " << under;
            }
    }
}

TEST_F(NextPointRouteTest, LeadsToTheNearestPointAndIsFoundAgainOnlyOffIt) {
    GameplayRun run(dir_, "", 30);
    run.StartLevel(1);
    run.Do("wait 2");
    EXPECT_EQ(Shown(run), "false") << "during the opening flight";
    run.Do("wait-until 1200 DovovOzuzuGameManager.OkButton == active");
    EXPECT_EQ(Shown(run), "false") << "behind the job's panel";
    run.Do("press DovovOzuzuGameManager.OK\nwait 1");
    game::NextPointRoute& route = Route(run);
    ASSERT_EQ(Shown(run), "true");
    EXPECT_EQ(route.recomputes(), 1);
    // Level 1 starts in the lane of x = 0, its first point 60 m straight ahead.
    ASSERT_EQ(route.route().size(), 2u);
    EXPECT_EQ(At(route.route().back()), "(0,-90)");
    const auto pieces = Pieces(run);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_NEAR(pieces[0]->transform().position().y, route.lift, 0.01f);
    EXPECT_NEAR(pieces[0]->transform().localScale().z * 10, 60, 1) << "vehicle to point";

    // Along the way it only grows shorter from the vehicle's end.
    Place(run, 3, -120, 0);
    EXPECT_EQ(route.recomputes(), 1);
    EXPECT_NEAR(pieces[0]->transform().localScale().z * 10, 30, 1);
    EXPECT_NEAR(pieces[0]->transform().position().z, -105, 1);

    // On the next street it is found again, from there: up, across and up to the point.
    Place(run, 63, -150, 0);
    EXPECT_EQ(route.recomputes(), 2);
    EXPECT_EQ(At(route.route().front()), "(60,-150)");
    EXPECT_EQ(At(route.route().back()), "(0,-90)");
    // Each piece turned along its stretch, so that its chevrons point the way: north, west,
    // north.
    ASSERT_EQ(route.route().size(), 4u);
    const auto laid = Pieces(run);
    ASSERT_GE(laid.size(), 3u);
    const float headings[] = {0, 270, 0};
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_NEAR(std::remainder(laid[i]->transform().heading() - headings[i], 360.0f), 0, 0.5f)
            << "piece " << i;
    run.Do("wait 1");
    EXPECT_EQ(route.recomputes(), 2) << "standing still";
    EXPECT_EQ(Shown(run), "true");

    // From the pause's press the game stops, and the way waits with it.
    for (int i = 0; i < 300 && run.AdState(dovo::adsdk::AdKind::Interstitial) != "held"; ++i)
        run.Frames(1);
    run.Do("press DovovOzuzuGameManager.LevelPause\nframes 2");
    EXPECT_EQ(Shown(run), "false");
    run.Do("wait 1.1\nads close\nwait-until 3 DovovOzuzuGameManager.levelPausePanel == active");
    EXPECT_EQ(Shown(run), "false");
    run.Do("press DovovOzuzuGameManager.ResumeGame\nframes 2");
    EXPECT_EQ(Shown(run), "true");

    // With no point open there is no way to draw.
    const std::vector<dovo::GameObject*> zones =
        run.world().FindGameObjectsWithTag("TrashPickupPoint");
    for (dovo::GameObject* zone : zones) zone->SetActive(false);
    run.Do("frames 2");
    EXPECT_EQ(Shown(run), "false");
    for (dovo::GameObject* zone : zones) zone->SetActive(true);
    run.Do("frames 2");
    EXPECT_EQ(Shown(run), "true");

    // Frozen at the point there is nowhere to drive to.
    run.Do("goto TrashPickupPoint 0\nframes 3");
    ASSERT_EQ(run.Q("DovovOzuzuGameManager.pickupTrashButton"), "active");
    EXPECT_EQ(Shown(run), "false");
    for (const dovo::MeshRenderer* piece : Pieces(run))
        EXPECT_FALSE(piece->gameObject().activeSelf()) << "a piece left on the road";
}

TEST_F(NextPointRouteTest, GoesRoundAStreetABarrierCloses) {
    GameplayRun run(dir_, "");
    run.StartLevel(2);  // no opening flight; starts in the lane of x = -60, its point ahead
    // A barrier across the road between the start and the point.
    dovo::GameObject& barrier = run.world().CreateObject("Barrier");
    barrier.transform().SetPosition({-60, 0.55f, -110});
    barrier.AddComponent<dovo::BoxCollider>()->SetSize({12, 1.1f, 0.4f});
    run.Do("call DovovOzuzuGameManager.OK\nframes 2");
    const game::NextPointRoute& route = Route(run);
    ASSERT_EQ(Shown(run), "true");
    const std::vector<Vec3>& way = route.route();
    ASSERT_GE(way.size(), 4u);
    EXPECT_EQ(At(way.back()), "(-60,-90)");
    for (std::size_t i = 0; i + 1 < way.size(); ++i)
        for (float s = 0; s <= 1; s += 0.01f) {
            const Vec3 p = way[i] + (way[i + 1] - way[i]) * s;
            EXPECT_FALSE(std::abs(p.x + 60) < 6 && std::abs(p.z + 110) < 1)
                << "through the barrier at " << At(p);
        }
}

}  // namespace
