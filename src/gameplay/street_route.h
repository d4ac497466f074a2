#pragma once
// The streets as the keyboard autopilot (`autopilot keys`) knows them, and its routes along
// them.
//
// The city is a grid of roads (tools/scenegen/gameplay/city.py): centre lines every 60 m from
// -180 to 180 on both axes, 12 m from kerb to kerb, the road surface at y = 0, and traffic
// keeps right, 3 m from the centre line. A route follows the lanes from junction to junction,
// turns on arcs the vehicle can take, and ends at its goal: a point on a road (a pickup point
// in its lane) or off the roads (the depot's yard), which it reaches along a straight
// driveway from the nearest road that has a clear one.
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

namespace game {

struct StreetGrid {
    float firstLine = -180;  // the first centre line, on both axes
    float spacing = 60;      // between centre lines
    int lines = 7;           // on each axis
    float roadWidth = 12;    // kerb to kerb
    float lane = 3;          // the lane's line, right of the centre line
};

/// What a route needs of the vehicle that drives it.
struct RouteVehicle {
    float halfWidth = 1;     // m, of the body
    float frontReach = 3;    // m from the rear axle (what follows the route) to the body's front
    float turnRadius = 8;    // m: the arcs it turns on at junctions
    float cruise = 12;       // m/s on a straight road
    float arrive = 2;        // m/s when its goal is reached
    float decel = 2.5f;      // m/s^2 of planned braking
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
        float s = 0;      // m from the start
        float speed = 0;  // m/s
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
    StreetMap(const StreetGrid& grid, const RouteVehicle& vehicle);

    /// Looks along the lane lines of every road (`clear` for each) and notes which roads are
    /// open and at which offset a lane is clear of what stands in it.
    void Survey(const ClearLine& clear);
    /// The way from `from`, facing `forward` (unit length), to `goal`; `clear` finds a driveway
    /// to a goal off the roads. Empty when there is none. Survey first.
    StreetPath Plan(const dovo::Vec2& from, const dovo::Vec2& forward, const dovo::Vec2& goal,
                    const ClearLine& clear) const;

    /// A straight way from `from` to `goal`, at the speeds of a route.
    StreetPath Direct(const dovo::Vec2& from, const dovo::Vec2& goal) const;

    /// Roads with something across them, after the last survey (for tests).
    int closedRoads() const;

private:
    struct Edge {
        int a = 0, b = 0;     // nodes, a at the lower coordinate
        int dir = 0;          // 0 north (+y), 1 east (+x): the way from a to b
        float offset[2] = {0, 0};  // the lane's offset, right of travel, a->b and b->a
        bool open[2] = {true, true};
    };
    struct Place;  // a spot on an edge

    dovo::Vec2 NodeAt(int node) const;
    int Node(int i, int j) const { return i * grid_.lines + j; }
    int EdgeBetween(int from, int to) const;
    bool FindPlace(const dovo::Vec2& at, const dovo::Vec2* facing, Place& place) const;
    bool FindDriveway(const dovo::Vec2& goal, const ClearLine& clear, Place& mouth) const;
    float LaneOffset(const std::vector<bool>& clearLines, int sign, bool& open) const;
    std::vector<int> Route(const Place& start, Place& goal) const;
    StreetPath Draw(const dovo::Vec2& from, bool offStart, const Place& start,
                    const std::vector<int>& nodes, const Place& end, const dovo::Vec2& goal,
                    bool offRoad) const;
    StreetPath Sample(const std::vector<RouteVertex>& vertices,
                      const dovo::Vec2& goal) const;

    StreetGrid grid_;
    RouteVehicle vehicle_;
    std::vector<Edge> edges_;
    std::vector<float> probeOffsets_;  // of the survey's lines, right of a->b
};

}  // namespace game
