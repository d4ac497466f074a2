#include "gameplay/street_route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

namespace game {

using dovo::Vec2;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kProbeStep = 0.5f;     // m between the survey's lane lines
constexpr float kClearance = 0.9f;     // m kept from what stands in a lane, either side
constexpr float kKerbMargin = 0.3f;    // m kept from the kerbs
constexpr float kCornerMargin = 1.2f;  // m the inner side keeps from a kerb's corner
constexpr float kSweepMargin = 2.5f;   // m the front's outer corner keeps from one
constexpr float kLead = 8;             // m in which a route joins its lane
constexpr float kShift = 10;           // m over which a lane changes its offset
constexpr float kSoftRadius = 25;      // m: the bends of a lane change
constexpr float kRightTurn = 10;       // m of road a right turn is worth avoiding
constexpr float kLeftTurn = 14;        // a left turn crosses the other lane
constexpr float kWrongLane = 25;       // a goal in the other lane: a lane change to reach it
constexpr float kStep = 0.5f;          // m between the points of a drawn route
constexpr float kRunOn = 12;           // m drawn past the goal, at speed 0
constexpr float kSharpest = 2.8f;
constexpr float kStraighten = 8;       // m of straight driveway after the turn into it      // radians: the sharpest corner rounded off

// Directions on the grid: 0 north (+y), 1 east (+x), 2 south, 3 west.
Vec2 DirVec(int d) {
    static constexpr float x[] = {0, 1, 0, -1}, y[] = {1, 0, -1, 0};
    return {x[d & 3], y[d & 3]};
}
Vec2 RightOf(const Vec2& v) { return {v.y, -v.x}; }
float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Where the lines p1 + s d1 and p2 + r d2 meet (p1 when they run parallel).
Vec2 Intersect(const Vec2& p1, const Vec2& d1, const Vec2& p2, const Vec2& d2) {
    const float den = Cross(d1, d2);
    if (std::abs(den) < 1e-4f) return p1;
    return p1 + d1 * (Cross(p2 - p1, d2) / den);
}

}  // namespace

// A corner of a route before it is rounded off.
struct RouteVertex {
    Vec2 at;
    float radius = 0;  // of the arc that rounds it off; 0: a sharp point
};

// A spot on an edge: `t` metres from node a, `c` metres right of the line a->b, travelled
// towards b (sign +1) or a (-1).
struct StreetMap::Place {
    int edge = -1;
    int sign = 1;
    float t = 0;
    float c = 0;
};

std::size_t StreetPath::Nearest(const Vec2& at, std::size_t from, std::size_t window) const {
    std::size_t best = std::min(from, points.size() - 1);
    float bestD = kInf;
    for (std::size_t i = from; i < points.size() && i <= from + window; ++i) {
        const Vec2 d = points[i].at - at;
        const float dd = glm::dot(d, d);
        if (dd < bestD) {
            bestD = dd;
            best = i;
        }
    }
    return best;
}

std::size_t StreetPath::Ahead(std::size_t i, float metres) const {
    const float s = points[i].s + metres;
    while (i + 1 < points.size() && points[i].s < s) ++i;
    return i;
}

float StreetPath::Duration() const {
    float seconds = 0;
    for (std::size_t i = 1; i < points.size() && points[i].s <= goal; ++i)
        seconds += (points[i].s - points[i - 1].s) /
                   std::max((points[i].speed + points[i - 1].speed) / 2, 0.5f);
    return seconds;
}

StreetMap::StreetMap(const StreetGrid& grid, const RouteVehicle& vehicle)
    : grid_(grid), vehicle_(vehicle) {
    const int n = grid_.lines;
    for (int i = 0; i < n; ++i)
        for (int j = 0; j + 1 < n; ++j) {
            edges_.push_back({Node(i, j), Node(i, j + 1), 0});  // north-south
            edges_.push_back({Node(j, i), Node(j + 1, i), 1});  // east-west
        }
    const float half = grid_.roadWidth / 2 - kKerbMargin;
    for (float o = -half; o <= half + 1e-3f; o += kProbeStep) probeOffsets_.push_back(o);
}

Vec2 StreetMap::NodeAt(int node) const {
    return {grid_.firstLine + grid_.spacing * static_cast<float>(node / grid_.lines),
            grid_.firstLine + grid_.spacing * static_cast<float>(node % grid_.lines)};
}

int StreetMap::EdgeBetween(int from, int to) const {
    for (std::size_t e = 0; e < edges_.size(); ++e)
        if ((edges_[e].a == from && edges_[e].b == to) || (edges_[e].a == to && edges_[e].b == from))
            return static_cast<int>(e);
    return -1;
}

// The offset right of travel (sign +1: a->b) nearest to the lane's at which the vehicle's
// width, and some room either side, finds every survey line clear; `open` false when none.
float StreetMap::LaneOffset(const std::vector<bool>& clearLines, int sign, bool& open) const {
    const float reach = vehicle_.halfWidth + kClearance;
    const float limit = grid_.roadWidth / 2 - vehicle_.halfWidth - kKerbMargin;
    for (float o = grid_.lane; o >= -limit - 1e-3f; o -= kProbeStep) {
        if (std::abs(o) > limit + 1e-3f) continue;
        const float c = o * static_cast<float>(sign);  // right of a->b
        bool free = true;
        for (std::size_t k = 0; k < probeOffsets_.size() && free; ++k)
            if (std::abs(probeOffsets_[k] - c) <= reach) free = clearLines[k];
        if (free) {
            open = true;
            return o;
        }
    }
    open = false;
    return grid_.lane;
}

void StreetMap::Survey(const ClearLine& clear) {
    std::vector<bool> lines(probeOffsets_.size());
    for (Edge& e : edges_) {
        const Vec2 a = NodeAt(e.a), b = NodeAt(e.b);
        const Vec2 right = RightOf(DirVec(e.dir));
        for (std::size_t k = 0; k < probeOffsets_.size(); ++k)
            lines[k] = clear(a + right * probeOffsets_[k], b + right * probeOffsets_[k]);
        for (int s = 0; s < 2; ++s) e.offset[s] = LaneOffset(lines, s == 0 ? 1 : -1, e.open[s]);
    }
}

int StreetMap::closedRoads() const {
    return static_cast<int>(std::count_if(edges_.begin(), edges_.end(), [](const Edge& e) {
        return !e.open[0] && !e.open[1];
    }));
}

// The edge `at` is on. With `facing`: the one it drives along most squarely, in that
// direction, not yet past the junction ahead; without: the nearest, whichever direction.
bool StreetMap::FindPlace(const Vec2& at, const Vec2* facing, Place& place) const {
    const float half = grid_.roadWidth / 2;
    float best = kInf;
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        const Vec2 a = NodeAt(edges_[e].a), u = DirVec(edges_[e].dir);
        const float t = glm::dot(at - a, u), c = glm::dot(at - a, RightOf(u));
        if (std::abs(c) > half + (facing ? 3 : 0)) continue;
        if (!facing) {
            if (t < 0 || t > grid_.spacing || std::abs(c) >= best) continue;
            best = std::abs(c);
            place = {static_cast<int>(e), 1, t, c};
            continue;
        }
        const float along = glm::dot(*facing, u);
        const int sign = along >= 0 ? 1 : -1;
        const float done = sign > 0 ? t : grid_.spacing - t;  // from the junction behind
        if (done < -half - 2 || done > grid_.spacing - 2) continue;
        const float score = std::abs(c) - 6 * std::abs(along);
        if (score >= best) continue;
        best = score;
        place = {static_cast<int>(e), sign, t, c};
    }
    return best < kInf;
}

// Where a driveway leaves a road for `goal`: the spot on a road, away from its junctions,
// with a straight and clear way from its kerb to the goal, the nearest such. Its `c` is the
// side of the road the goal lies on (+1 right of a->b, -1 left).
bool StreetMap::FindDriveway(const Vec2& goal, const ClearLine& clear, Place& mouth) const {
    const float half = grid_.roadWidth / 2;
    // Far enough from the junctions for the turn off the road and the one onto it to fit.
    const float lo = std::min(grid_.spacing / 2, half + 2 * vehicle_.turnRadius + 1);
    const float hi = grid_.spacing - lo;
    float best = kInf;
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        const Vec2 a = NodeAt(edges_[e].a), u = DirVec(edges_[e].dir), right = RightOf(u);
        const float c = glm::dot(goal - a, right);
        const float t = std::clamp(glm::dot(goal - a, u), lo, hi);
        const float side = c >= 0 ? 1.0f : -1.0f;
        const Vec2 kerb = a + u * t + right * (side * half);
        const Vec2 way = goal - kerb;
        const float length = glm::length(way);
        // Long enough for the turn off the road to end, and the vehicle to straighten, in it.
        if (std::abs(c) <= half || length >= best || length > grid_.spacing * 1.5f ||
            length < vehicle_.turnRadius + kStraighten)
            continue;
        // Not more than 45 degrees off square to the road.
        if (std::abs(glm::dot(way, right)) < glm::dot(way, way) / length * 0.7071f) continue;
        const Vec2 across = RightOf(way / length) * (vehicle_.halfWidth + 0.5f);
        const Vec2 from = kerb - right * (side * 1.5f);  // from the lane's edge
        if (!clear(from, goal) || !clear(from + across, goal + across) ||
            !clear(from - across, goal - across))
            continue;
        best = length;
        mouth = {static_cast<int>(e), 1, t, side};
    }
    return best < kInf;
}

// The junctions a route passes, from the one ahead of `start` to the one from which it enters
// the goal's edge; the goal's place gets the sign it is reached with. Empty when the goal lies
// ahead on the start's own edge (then goal.sign is start.sign), and {-1} when there is no way.
std::vector<int> StreetMap::Route(const Place& start, Place& goal) const {
    const Edge& first = edges_[start.edge];
    const float L = grid_.spacing;
    const int startDir = (first.dir + (start.sign > 0 ? 0 : 2)) & 3;
    const int ahead = start.sign > 0 ? first.b : first.a;
    const float toAhead = start.sign > 0 ? L - start.t : start.t;
    // The cost of entering the goal's edge from node `n` travelling in grid direction `d`.
    const Edge& last = edges_[goal.edge];
    auto finish = [&](int n, int dIn, int& sign) -> float {
        if (n != last.a && n != last.b) return kInf;
        sign = n == last.a ? 1 : -1;
        const int d = (last.dir + (sign > 0 ? 0 : 2)) & 3;
        const int turn = (d - dIn + 4) & 3;
        if (turn == 2 || !last.open[sign > 0 ? 0 : 1]) return kInf;
        float cost = sign > 0 ? goal.t : L - goal.t;
        cost += turn == 1 ? kRightTurn : turn == 3 ? kLeftTurn : 0;
        if (goal.c * static_cast<float>(sign) < 0) cost += kWrongLane;
        return cost;
    };
    float bestCost = kInf;
    std::vector<int> best{-1};
    if (goal.edge == start.edge && (goal.t - start.t) * static_cast<float>(start.sign) > kLead) {
        bestCost = std::abs(goal.t - start.t);
        if (goal.c * static_cast<float>(start.sign) < 0) bestCost += kWrongLane;
        best.clear();
        goal.sign = start.sign;
    }
    // Shortest ways over (junction, direction arrived in); no turning back on a road.
    const int n = grid_.lines * grid_.lines;
    std::vector<float> cost(static_cast<std::size_t>(n * 4), kInf);
    std::vector<int> from(static_cast<std::size_t>(n * 4), -1);
    using Item = std::pair<float, int>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const int s0 = ahead * 4 + startDir;
    cost[static_cast<std::size_t>(s0)] = toAhead;
    open.push({toAhead, s0});
    int bestState = -1, bestSign = 1;
    while (!open.empty()) {
        const auto [c, state] = open.top();
        open.pop();
        if (c > cost[static_cast<std::size_t>(state)] || c >= bestCost) continue;
        const int node = state / 4, dIn = state % 4;
        int sign = 1;
        if (const float end = c + finish(node, dIn, sign); end < bestCost) {
            bestCost = end;
            bestState = state;
            bestSign = sign;
        }
        const int i = node / grid_.lines, j = node % grid_.lines;
        for (int d = 0; d < 4; ++d) {
            const int turn = (d - dIn + 4) & 3;
            if (turn == 2) continue;
            const Vec2 step = DirVec(d);
            const int ni = i + static_cast<int>(step.x), nj = j + static_cast<int>(step.y);
            if (ni < 0 || nj < 0 || ni >= grid_.lines || nj >= grid_.lines) continue;
            const int next = Node(ni, nj);
            const int e = EdgeBetween(node, next);
            if (!edges_[static_cast<std::size_t>(e)].open[next == edges_[e].b ? 0 : 1]) continue;
            const float nc = c + L + (turn == 1 ? kRightTurn : turn == 3 ? kLeftTurn : 0);
            const int ns = next * 4 + d;
            if (nc >= cost[static_cast<std::size_t>(ns)]) continue;
            cost[static_cast<std::size_t>(ns)] = nc;
            from[static_cast<std::size_t>(ns)] = state;
            open.push({nc, ns});
        }
    }
    if (bestState < 0) return best;
    best.clear();
    for (int s = bestState; s >= 0; s = from[static_cast<std::size_t>(s)]) best.push_back(s / 4);
    std::reverse(best.begin(), best.end());
    goal.sign = bestSign;
    return best;
}

StreetPath StreetMap::Plan(const Vec2& from, const Vec2& forward, const Vec2& goal,
                           const ClearLine& clear) const {
    Place start, end;
    bool offStart = false;
    if (!FindPlace(from, &forward, start)) {
        // Off the roads (the depot's yard): out along a driveway, then the way it faces.
        if (!FindDriveway(from, clear, start)) return {};
        offStart = true;
        start.sign = glm::dot(forward, DirVec(edges_[start.edge].dir)) >= 0 ? 1 : -1;
    }
    bool offRoad = false;
    if (!FindPlace(goal, nullptr, end)) {
        if (!FindDriveway(goal, clear, end)) return {};
        offRoad = true;
    }
    const std::vector<int> nodes = Route(start, end);
    if (!nodes.empty() && nodes[0] < 0) return {};
    return Draw(from, offStart, start, nodes, end, goal, offRoad);
}

StreetPath StreetMap::Draw(const Vec2& from, bool offStart, const Place& start,
                           const std::vector<int>& nodes, const Place& end, const Vec2& goal,
                           bool offRoad) const {
    const float R = vehicle_.turnRadius;
    const float half = grid_.roadWidth / 2;
    // How far right of the centre line a turn may keep (both roads alike). In a right turn the
    // rear axle's inner side passes the kerb's corner on the inside; in a left turn the front's
    // outer corner, which swings wide of the rear axle, passes the corner of the far kerb.
    // Keeping further left eases both.
    const float outer = std::hypot(R + vehicle_.halfWidth, vehicle_.frontReach);
    auto turnOffset = [&](bool right) {
        float o = grid_.lane;
        for (; o > -grid_.lane; o -= 0.25f) {
            const float clearance =
                right ? R - std::sqrt(2.0f) * (o + R - half) - vehicle_.halfWidth
                      : std::hypot(R - half - o, R + half - o) - outer;
            if (clearance >= (right ? kCornerMargin : kSweepMargin)) break;
        }
        return o;
    };
    const float rightTurnOffset = turnOffset(true), leftTurnOffset = turnOffset(false);
    auto laneOf = [&](int edge, int sign) {
        return edges_[static_cast<std::size_t>(edge)].offset[sign > 0 ? 0 : 1];
    };
    auto travel = [&](int edge, int sign) {
        return (edges_[static_cast<std::size_t>(edge)].dir + (sign > 0 ? 0 : 2)) & 3;
    };
    auto spot = [&](int edge, float t, float rightOfAB) {
        const Edge& e = edges_[static_cast<std::size_t>(edge)];
        const Vec2 u = DirVec(e.dir);
        return NodeAt(e.a) + u * t + RightOf(u) * rightOfAB;
    };

    std::vector<RouteVertex> vs{{from, 0}};
    // A corner goes on only when it lies ahead along `heading` of the last: a vehicle already
    // closer to a junction than where a lane change would start leaves that corner out.
    auto push = [&vs](const Vec2& at, float radius, const Vec2& heading) {
        if (glm::dot(at - vs.back().at, heading) > 0.5f) vs.push_back({at, radius});
    };
    // A turn at `at` from grid direction dIn at offset oIn to dOut at oOut (offsets right of
    // travel); `outLine` overrides the outgoing line (a driveway: through that point).
    auto turnAt = [&](const Vec2& at, const Vec2& uIn, float oIn, const Vec2& uOut, float oOut,
                      bool square) {
        const float side = Cross(uIn, uOut);  // < 0: a right turn
        if (std::abs(side) < 0.3f) {
            if (std::abs(oIn - oOut) < 0.05f) return;
            push(at - uIn * kShift + RightOf(uIn) * oIn, kSoftRadius, uIn);
            push(at + uOut * kShift + RightOf(uOut) * oOut, kSoftRadius, uOut);
            return;
        }
        const bool right = side < 0;
        const float a = std::min(oIn, right ? rightTurnOffset : leftTurnOffset);
        const float b = std::min(oOut, right ? rightTurnOffset : leftTurnOffset);
        if (a != oIn) push(at - uIn * (R + 2 * kShift) + RightOf(uIn) * oIn, kSoftRadius, uIn);
        push(Intersect(at + RightOf(uIn) * a, uIn, at + RightOf(uOut) * b, uOut), R, uIn);
        if (b != oOut && square)
            push(at + uOut * (R + 2 * kShift) + RightOf(uOut) * oOut, kSoftRadius, uOut);
    };

    float offset = laneOf(start.edge, start.sign);
    Vec2 dir = DirVec(travel(start.edge, start.sign));
    if (offStart) {
        // The driveway out, then onto the road's lane the way it leads.
        const Vec2 mouth = spot(start.edge, start.t, 0);
        const Vec2 out = glm::normalize(mouth - from);
        turnAt(mouth, out, 0, dir, offset, true);
    } else {
        const float done = start.sign > 0 ? start.t : grid_.spacing - start.t;
        if (grid_.spacing - done > kLead + R + 2)
            push(spot(start.edge, start.t + static_cast<float>(start.sign) * kLead,
                      offset * static_cast<float>(start.sign)),
                 kSoftRadius, dir);
    }
    // The goal's lane: the offset of the goal itself on a road, the lane's before a driveway.
    const float goalOffset = offRoad ? laneOf(end.edge, end.sign)
                                     : end.c * static_cast<float>(end.sign);
    for (std::size_t k = 0; k < nodes.size(); ++k) {
        const Vec2 at = NodeAt(nodes[k]);
        int nextEdge = end.edge, nextSign = end.sign;
        if (k + 1 < nodes.size()) {
            nextEdge = EdgeBetween(nodes[k], nodes[k + 1]);
            nextSign = nodes[k + 1] == edges_[static_cast<std::size_t>(nextEdge)].b ? 1 : -1;
        }
        const Vec2 next = DirVec(travel(nextEdge, nextSign));
        const bool last = k + 1 == nodes.size();
        const float nextOffset = last ? goalOffset : laneOf(nextEdge, nextSign);
        turnAt(at, dir, offset, next, nextOffset, true);
        dir = next;
        offset = nextOffset;
    }
    Vec2 goalAt = goal;
    if (offRoad) {
        const Vec2 mouth = spot(end.edge, end.t, 0);
        const Vec2 in = glm::normalize(goal - mouth);
        turnAt(mouth, dir, offset, in, 0, false);
        dir = in;
    } else {
        if (std::abs(offset - goalOffset) > 0.05f) {  // straight on along the start's road
            push(goal - dir * (kShift * 2) + RightOf(dir) * offset, kSoftRadius, dir);
            push(goal - dir * kShift + RightOf(dir) * goalOffset, kSoftRadius, dir);
        }
        goalAt = spot(end.edge, end.t, end.c);
    }
    vs.push_back({goalAt, 0});
    vs.push_back({goalAt + dir * kRunOn, 0});
    return Sample(vs, goalAt);
}

StreetPath StreetMap::Direct(const Vec2& from, const Vec2& goal) const {
    const Vec2 d = goal - from;
    const float length = glm::length(d);
    if (length < 1e-3f) return Sample({{from, 0}, {from + Vec2(0, kRunOn), 0}}, from);
    return Sample({{from, 0}, {goal, 0}, {goal + d / length * kRunOn, 0}}, goal);
}

// Rounds off each corner with its arc (smaller where the legs beside it are too short for
// it), walks the result in steps of about half a metre, and gives each point the speed to
// drive there: no more than the curve allows, braking in time for the curves ahead, the goal
// reached at the arrival speed, nothing past it.
StreetPath StreetMap::Sample(const std::vector<RouteVertex>& vs, const Vec2& goal) const {
    StreetPath path;
    const std::size_t n = vs.size();
    const auto finite = [](const RouteVertex& v) {
        return std::isfinite(v.at.x) && std::isfinite(v.at.y) && std::isfinite(v.radius);
    };
    if (n < 2 || !std::all_of(vs.begin(), vs.end(), finite)) return path;
    std::vector<float> need(n, 0), tangent(n, 0), turn(n, 0), legs(n, 0);
    for (std::size_t i = 0; i + 1 < n; ++i) legs[i] = glm::length(vs[i + 1].at - vs[i].at);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        if (legs[i - 1] < 1e-3f || legs[i] < 1e-3f || vs[i].radius <= 0) continue;
        const Vec2 in = (vs[i].at - vs[i - 1].at) / legs[i - 1];
        const Vec2 out = (vs[i + 1].at - vs[i].at) / legs[i];
        turn[i] = std::acos(std::clamp(glm::dot(in, out), -1.0f, 1.0f));
        // A corner that all but turns back stays sharp: no arc would fit it.
        if (turn[i] > 1e-3f && turn[i] < kSharpest) need[i] = vs[i].radius * std::tan(turn[i] / 2);
    }
    for (std::size_t i = 1; i + 1 < n; ++i) {
        float t = need[i];
        for (std::size_t leg : {i - 1, i}) {
            const float both = need[leg] + need[leg + 1];
            if (both > legs[leg]) t = std::min(t, need[i] * legs[leg] / both);
        }
        tangent[i] = t;
    }
    float s = 0;
    auto emit = [&](const Vec2& at, float curvature) {
        if (!path.points.empty()) s += glm::length(at - path.points.back().at);
        path.points.push_back({at, s, 0, curvature});
    };
    emit(vs[0].at, 0);
    for (std::size_t i = 1; i < n; ++i) {
        if (legs[i - 1] < 1e-3f) continue;
        const Vec2 in = (vs[i].at - vs[i - 1].at) / legs[i - 1];
        const Vec2 a = vs[i].at - in * tangent[i];
        const Vec2 from = path.points.back().at;
        const float straight = glm::length(a - from);
        for (int k = 1, steps = static_cast<int>(std::ceil(straight / kStep)); k <= steps; ++k)
            emit(from + (a - from) * (static_cast<float>(k) / static_cast<float>(steps)), 0);
        if (tangent[i] <= 0 || i + 1 >= n) continue;
        const Vec2 out = (vs[i + 1].at - vs[i].at) / legs[i];
        const float radius = tangent[i] / std::tan(turn[i] / 2);
        const float sense = Cross(in, out) < 0 ? 1.0f : -1.0f;  // +1: turning right
        const Vec2 centre = a + RightOf(in) * (radius * sense);
        const Vec2 arm = a - centre;
        const float sweep = turn[i] * radius;
        for (int k = 1, steps = std::max(1, static_cast<int>(std::ceil(sweep / kStep)));
             k <= steps; ++k) {
            const float angle = -sense * turn[i] * static_cast<float>(k) / static_cast<float>(steps);
            const float c = std::cos(angle), sn = std::sin(angle);
            emit(centre + Vec2(arm.x * c - arm.y * sn, arm.x * sn + arm.y * c), sense / radius);
        }
    }
    std::size_t goalIndex = path.Nearest(goal, 0, path.points.size());
    path.goal = path.points[goalIndex].s;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        StreetPath::Point& p = path.points[i];
        if (i > goalIndex) continue;
        p.speed = vehicle_.cruise;
        if (vehicle_.curveSpeed) p.speed = std::min(p.speed, vehicle_.curveSpeed(std::abs(p.curvature)));
    }
    path.points[goalIndex].speed = std::min(path.points[goalIndex].speed, vehicle_.arrive);
    for (std::size_t i = goalIndex; i-- > 0;) {
        StreetPath::Point& p = path.points[i];
        const StreetPath::Point& next = path.points[i + 1];
        p.speed = std::min(p.speed, std::sqrt(next.speed * next.speed +
                                              2 * vehicle_.decel * (next.s - p.s)));
    }
    return path;
}

}  // namespace game
