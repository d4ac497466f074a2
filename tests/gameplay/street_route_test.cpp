// The keyboard autopilot's routes on a small street grid: they keep to the right-hand lane and
// to the roads, turn on arcs at the vehicle's speed for them, brake in time and end on the
// goal; they never turn back on the road the vehicle faces; a road with something across it
// is driven round and a lane with something in it passed at an offset that keeps clear.
#include "gameplay/street_route.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/nav/road_graph.h"

namespace {

using dovo::Vec2;
using game::RouteVehicle;
using game::StreetMap;
using game::StreetPath;

constexpr float kRoad = 12;
constexpr float kLines[] = {0, 60, 120};  // streets at x and z = 0, 60, 120

// Nine junctions, twelve edges of 60 m.
void Grid(dovo::RoadGraph& graph) {
    graph.roadWidth = kRoad;
    for (float x : kLines)
        for (float z : kLines) graph.nodes.push_back({x, 0, z});
    auto at = [](int i, int j) { return i * 3 + j; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            graph.edges.push_back({at(i, j), at(i, j + 1)});  // along z
            graph.edges.push_back({at(j, i), at(j + 1, i)});  // along x
        }
}

RouteVehicle Truck() {
    RouteVehicle v;
    v.halfWidth = 1.25f;
    v.frontReach = 6.4f;
    v.turnRadius = 10;
    v.cruise = 15;
    v.arrive = 2.5f;
    v.decel = 3.5f;
    v.curveSpeed = [](float k) { return k > 1e-4f ? std::min(15.0f, std::sqrt(2.5f / k)) : 15.0f; };
    return v;
}

// What stands on the roads: boxes on the ground plane, as min and max corners.
struct Box {
    Vec2 lo, hi;
};

// Whether the segment a..b misses every box (slab test).
bool Clear(const std::vector<Box>& boxes, const Vec2& a, const Vec2& b) {
    for (const Box& box : boxes) {
        float enter = 0, leave = 1;
        bool miss = false;
        for (int k = 0; k < 2 && !miss; ++k) {
            const float d = b[k] - a[k];
            if (std::abs(d) < 1e-6f) {
                miss = a[k] < box.lo[k] || a[k] > box.hi[k];
                continue;
            }
            float t0 = (box.lo[k] - a[k]) / d, t1 = (box.hi[k] - a[k]) / d;
            if (t0 > t1) std::swap(t0, t1);
            enter = std::max(enter, t0);
            leave = std::min(leave, t1);
            miss = enter > leave;
        }
        if (!miss) return false;
    }
    return true;
}

StreetMap Surveyed(const std::vector<Box>& boxes) {
    dovo::RoadGraph graph;
    Grid(graph);
    StreetMap map(graph, Truck());
    map.Survey([&](const Vec2& a, const Vec2& b) { return Clear(boxes, a, b); });
    return map;
}

StreetPath Plan(const std::vector<Box>& boxes, const Vec2& from, const Vec2& facing,
                const Vec2& goal) {
    return Surveyed(boxes).Plan(from, facing, goal);
}

// How far `p` lies inside the roads: its distance from the nearest block (the four squares
// between the streets) or from the grid's outer kerb; negative outside the roads.
float IntoRoads(const Vec2& p) {
    const float half = kRoad / 2;
    float best = std::min({p.x + half, 120 + half - p.x, p.y + half, 120 + half - p.y});
    for (float bx : {half, 60 + half})
        for (float bz : {half, 60 + half}) {
            const float dx = std::max({bx - p.x, 0.0f, p.x - (bx + 60 - kRoad)});
            const float dz = std::max({bz - p.y, 0.0f, p.y - (bz + 60 - kRoad)});
            best = std::min(best, dx > 0 || dz > 0 ? std::hypot(dx, dz) : -1.0f);
        }
    return best;
}

std::string At(const Vec2& p) {
    return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
}

TEST(StreetRoute, KeepsItsLaneAndTheRoadsTurnsAtTheCurvesSpeedAndEndsOnTheGoal) {
    const RouteVehicle truck = Truck();
    // From the northbound lane of x = 0 to a point in the eastbound lane of z = 120: a right
    // turn at (0, 120).
    const Vec2 from(3, 10), goal(90, 117);
    const StreetPath path = Plan({}, from, {0, 1}, goal);
    ASSERT_FALSE(path.empty());
    EXPECT_LT(glm::length(path.points.front().at - from), 1e-3f);
    const auto goalAt = std::find_if(path.points.begin(), path.points.end(),
                                     [&](const auto& p) { return p.s >= path.goal; });
    ASSERT_NE(goalAt, path.points.end());
    EXPECT_LT(glm::length(goalAt->at - goal), 0.1f) << At(goalAt->at);
    EXPECT_NEAR(goalAt->speed, truck.arrive, 1e-3f);

    bool turned = false;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        const StreetPath::Point& p = path.points[i];
        SCOPED_TRACE(At(p.at));
        // The body stays on the road, clear of the kerbs.
        EXPECT_GT(IntoRoads(p.at), truck.halfWidth) << "off the road";
        // In its lane where it runs straight: x = 3 going north, z = 117 going east.
        if (p.at.y > 20 && p.at.y < 85) {
            EXPECT_NEAR(p.at.x, 3, 0.05f);
        }
        if (p.at.x > 32 && p.s <= path.goal) {
            EXPECT_NEAR(p.at.y, 117, 0.05f);
        }
        if (std::abs(p.curvature) > 0.05f) {  // the junction's arc, not a lane change's bend
            turned = true;
            EXPECT_GT(p.curvature, 0) << "the turn is to the right";
            EXPECT_LE(p.speed, truck.curveSpeed(std::abs(p.curvature)) + 1e-3f);
            EXPECT_GE(1 / std::abs(p.curvature), truck.turnRadius * 0.99f)
                << "tighter than it turns";
        }
        EXPECT_LE(p.speed, truck.cruise + 1e-3f);
        if (p.s > path.goal) {
            EXPECT_EQ(p.speed, 0);
        }
        // Braking in time: never more than the planned deceleration.
        if (i + 1 < path.points.size() && p.s < path.goal) {
            const StreetPath::Point& q = path.points[i + 1];
            EXPECT_LE(p.speed * p.speed, q.speed * q.speed + 2 * truck.decel * (q.s - p.s) + 1e-2f);
        }
    }
    EXPECT_TRUE(turned);
}

TEST(StreetRoute, NeverTurnsBackOnTheRoadItFaces) {
    // Facing north in the northbound lane with the goal 30 m behind it: round the block.
    const Vec2 from(3, 60 + 20), goal(3, 60 - 10);
    const StreetPath path = Plan({}, from, {0, 1}, goal);
    ASSERT_FALSE(path.empty());
    for (std::size_t i = 1; i < path.points.size() && path.points[i].s < 20; ++i)
        EXPECT_GT(path.points[i].at.y, path.points[i - 1].at.y) << "it turned back";
    EXPECT_GT(path.goal, 180) << "a way round the block";
    for (const StreetPath::Point& p : path.points) EXPECT_GT(IntoRoads(p.at), 1.25f) << At(p.at);
}

TEST(StreetRoute, DrivesRoundAClosedRoadAndPastWhatStandsInALane) {
    const float half = Truck().halfWidth;
    // Roadworks across z = 60 between x = 60 and 120; a parked car in the northbound lane of
    // x = 0 (3.25 to 5.15 right of the centre line, as the city parks them), z 70 to 74.
    const Box roadworks{{90, 54}, {91, 66}};
    const Box car{{3.25f, 70}, {5.15f, 74.3f}};
    {
        SCOPED_TRACE("closed road");
        // North on x = 60 to a point on x = 120 that the roadworks' road leads to most
        // directly: round by z = 120 instead.
        const StreetPath path = Plan({roadworks}, {63, 5}, {0, 1}, {123, 90});
        ASSERT_FALSE(path.empty());
        for (const StreetPath::Point& p : path.points)
            EXPECT_FALSE(p.at.x > 75 && p.at.x < 105 && std::abs(p.at.y - 60) < 6)
                << "through the roadworks at " << At(p.at);
        EXPECT_GT(std::max_element(path.points.begin(), path.points.end(),
                                   [](const auto& a, const auto& b) { return a.at.y < b.at.y; })
                      ->at.y,
                  110)
            << "not round by z = 120";
        EXPECT_EQ(Surveyed({roadworks}).closedRoads(), 1);
    }
    {
        SCOPED_TRACE("parked car");
        const StreetPath path = Plan({car}, {3, 5}, {0, 1}, {3, 110});
        ASSERT_FALSE(path.empty());
        for (const StreetPath::Point& p : path.points)
            if (p.at.y > car.lo.y - 4 && p.at.y < car.hi.y + 4) {
                EXPECT_LT(p.at.x + half, car.lo.x - 0.5f) << "too near the car at " << At(p.at);
            }
    }
}

}  // namespace
