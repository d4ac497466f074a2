#pragma once
// The streets as the keyboard autopilot (`autopilot keys`) drives them: routes along the
// scene's street graph (dovo::RoadGraph) that a vehicle can follow on its wheels.
//
// A route leaves the way the vehicle faces (it never turns back on a road), keeps to the
// right-hand lane (a quarter of the road's width right of the centre line), turns at the
// junctions on arcs the vehicle can take, and ends at its goal: a point on a road (a pickup
// point in its lane), or off the roads, reached straight from the nearest one. Of the ways
// there it takes the shortest, a turn counting as some metres more, two turns that would
// follow too closely for the vehicle (at a driveway just off a junction) as many more, and a
// goal in the other lane as a lane change more.
//
// What stands on the roads is found as a driver finds it, by looking: before a plan, rays
// along every lane line of every road (`Survey`). A road with something across it (roadworks)
// is closed; one with something in a lane (a parked car) is driven past at the offset from the
// centre line that keeps clear of it. Plain geometry: the caller's `ClearLine` does the
// looking, so the planner needs no world. Positions are on the ground plane: x is the world's
// x and y the world's z.
#include <functional>
#include <vector>

#include "engine/core/math.h"

namespace dovo {
class RoadGraph;
}

namespace game {

/// What a route needs of the vehicle that drives it.
struct RouteVehicle {
    float halfWidth = 1;   // m, of the body
    float frontReach = 3;  // m from the rear axle (what follows the route) to the body's front
    float turnRadius = 8;  // m: the arcs it turns on at junctions
    float cruise = 12;     // m/s on a straight road
    float arrive = 2;      // m/s when its goal is reached
    float decel = 2.5f;    // m/s^2 of planned braking
    /// The fastest speed (m/s) at which it takes a curve of this curvature (1/m).
    std::function<float(float curvature)> curveSpeed;
};

/// True when nothing solid stands on the ground-plane segment from..to at a body's height.
using ClearLine = std::function<bool(const dovo::Vec2& from, const dovo::Vec2& to)>;

/// A route drawn out: points about every half metre, each with its distance along the route
/// and the speed to drive there.
struct StreetPath {
    struct Point {
        dovo::Vec2 at{0, 0};
        float s = 0;          // m from the start
        float speed = 0;      // m/s
        float curvature = 0;  // 1/m, + turning right
    };
    std::vector<Point> points;
    float goal = 0;  // s of the goal; the points beyond it run on at speed 0

    bool empty() const { return points.empty(); }
    /// The point nearest to `at` among those from `from` to `from + window` (indices).
    std::size_t Nearest(const dovo::Vec2& at, std::size_t from, std::size_t window) const;
    /// The point `metres` on from point `i` (the last one past the end).
    std::size_t Ahead(std::size_t i, float metres) const;
    /// Seconds to the goal at the route's speeds.
    float Duration() const;
};

struct RouteVertex;

class StreetMap {
public:
    /// The roads of `graph` (copied), for `vehicle`; every road open until surveyed.
    StreetMap(const dovo::RoadGraph& graph, const RouteVehicle& vehicle);

    /// Looks along the lane lines of every road (`clear` for each) and notes which roads are
    /// open each way and at which offset a lane is clear of what stands in it.
    void Survey(const ClearLine& clear);
    /// The way from `from`, facing `forward` (unit length), to `goal`; empty when the graph
    /// has none.
    StreetPath Plan(const dovo::Vec2& from, const dovo::Vec2& forward,
                    const dovo::Vec2& goal) const;
    /// A straight way from `from` to `goal`, at the speeds of a route for `vehicle`.
    static StreetPath Direct(const dovo::Vec2& from, const dovo::Vec2& goal,
                             const RouteVehicle& vehicle);

    /// Roads shut both ways after the last survey (for tests).
    int closedRoads() const;

private:
    struct Edge {
        int a = 0, b = 0;                  // nodes
        dovo::Vec2 from{0, 0}, dir{0, 1};  // a's place; unit, a to b
        float length = 0;
        float offset[2] = {0, 0};  // the lane's offset, right of travel, a->b and b->a
        bool open[2] = {true, true};
    };
    struct Place;  // a spot on an edge
    struct Step;   // an edge of a route, and the way it is driven

    bool FindPlace(const dovo::Vec2& at, const dovo::Vec2* facing, Place& place) const;
    float LaneOffset(const std::vector<bool>& clearLines, int sign, bool& open) const;
    bool Route(const Place& start, Place& goal, std::vector<Step>& steps) const;
    StreetPath Draw(const dovo::Vec2& from, const Place& start, const std::vector<Step>& steps,
                    const Place& end, const dovo::Vec2& goal, bool onRoad) const;
    static StreetPath Sample(const std::vector<RouteVertex>& vertices, const dovo::Vec2& goal,
                             const RouteVehicle& vehicle);

    std::vector<dovo::Vec2> nodes_;
    std::vector<Edge> edges_;
    std::vector<std::vector<int>> leaving_;  // the edges at each node
    float roadWidth_ = 12;
    float lane_ = 3;
    RouteVehicle vehicle_;
    std::vector<float> probeOffsets_;  // of the survey's lines, right of a->b
};

}  // namespace game
