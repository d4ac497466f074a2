#include "gameplay/street_route.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>

#include "engine/nav/road_graph.h"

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
constexpr float kCrossOver = 4;        // m before the goal where the route reaches its offset
constexpr float kSoftRadius = 25;      // m: the bends of a lane change
constexpr float kRightTurn = 10;       // m of road a right turn is worth avoiding
constexpr float kLeftTurn = 14;        // a left turn crosses the other lane
constexpr float kTightTurns = 80;      // two turns too close together for the vehicle
constexpr float kWrongLane = 25;       // a goal in the other lane: a lane change to reach it
constexpr float kStep = 0.5f;          // m between the points of a drawn route
constexpr float kRunOn = 12;           // m drawn past the goal, at speed 0
constexpr float kSharpest = 2.8f;      // radians: the sharpest corner rounded off
constexpr float kOnEdge = 0.5f;        // m past its ends that still counts as on an edge
constexpr float kStraight = 0.3f;      // sine of the angle below which a junction is no turn

Vec2 RightOf(const Vec2& v) { return {v.y, -v.x}; }
float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Where the lines p1 + s d1 and p2 + r d2 meet (p1 when they run parallel).
Vec2 Intersect(const Vec2& p1, const Vec2& d1, const Vec2& p2, const Vec2& d2) {
    const float den = Cross(d1, d2);
    if (std::abs(den) < 1e-4f) return p1;
    return p1 + d1 * (Cross(p2 - p1, d2) / den);
}

enum class Turn { Straight, Right, Left, Back };

Turn TurnOf(const Vec2& in, const Vec2& out) {
    const float side = Cross(in, out);
    if (glm::dot(in, out) < -0.5f) return Turn::Back;
    if (std::abs(side) < kStraight) return Turn::Straight;
    return side < 0 ? Turn::Right : Turn::Left;
}

float TurnCost(Turn turn) {
    return turn == Turn::Right ? kRightTurn : turn == Turn::Left ? kLeftTurn : 0;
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

// An edge of a route, driven towards b (sign +1) or a.
struct StreetMap::Step {
    int edge = 0;
    int sign = 1;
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

StreetMap::StreetMap(const dovo::RoadGraph& graph, const RouteVehicle& vehicle)
    : roadWidth_(graph.roadWidth), lane_(graph.roadWidth / 4), vehicle_(vehicle) {
    for (const dovo::Vec3& n : graph.nodes) nodes_.emplace_back(n.x, n.z);
    leaving_.resize(nodes_.size());
    const int count = static_cast<int>(nodes_.size());
    for (const dovo::RoadEdge& e : graph.edges) {
        if (e.from < 0 || e.to < 0 || e.from >= count || e.to >= count) continue;
        Edge edge;
        edge.a = e.from;
        edge.b = e.to;
        edge.from = nodes_[static_cast<std::size_t>(e.from)];
        const Vec2 d = nodes_[static_cast<std::size_t>(e.to)] - edge.from;
        edge.length = glm::length(d);
        if (!(edge.length > 1e-3f)) continue;
        edge.dir = d / edge.length;
        edge.offset[0] = edge.offset[1] = lane_;
        leaving_[static_cast<std::size_t>(e.from)].push_back(static_cast<int>(edges_.size()));
        leaving_[static_cast<std::size_t>(e.to)].push_back(static_cast<int>(edges_.size()));
        edges_.push_back(edge);
    }
    const float half = roadWidth_ / 2 - kKerbMargin;
    for (float o = -half; o <= half + 1e-3f; o += kProbeStep) probeOffsets_.push_back(o);
}

// The offset right of travel (sign +1: a->b) nearest to the lane's at which the vehicle's
// width, and some room either side, finds every survey line clear; `open` false when none.
float StreetMap::LaneOffset(const std::vector<bool>& clearLines, int sign, bool& open) const {
    const float reach = vehicle_.halfWidth + kClearance;
    const float limit = roadWidth_ / 2 - vehicle_.halfWidth - kKerbMargin;
    for (float o = lane_; o >= -limit - 1e-3f; o -= kProbeStep) {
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
    return lane_;
}

void StreetMap::Survey(const ClearLine& clear) {
    std::vector<bool> lines(probeOffsets_.size());
    for (Edge& e : edges_) {
        const Vec2 b = e.from + e.dir * e.length;
        const Vec2 right = RightOf(e.dir);
        for (std::size_t k = 0; k < probeOffsets_.size(); ++k)
            lines[k] = clear(e.from + right * probeOffsets_[k], b + right * probeOffsets_[k]);
        for (int s = 0; s < 2; ++s) e.offset[s] = LaneOffset(lines, s == 0 ? 1 : -1, e.open[s]);
    }
}

int StreetMap::closedRoads() const {
    return static_cast<int>(std::count_if(edges_.begin(), edges_.end(),
                                          [](const Edge& e) { return !e.open[0] && !e.open[1]; }));
}

// The edge `at` is on. With `facing`: the one it drives along most squarely, in that
// direction, not yet past the junction ahead; without: the nearest, whichever direction.
bool StreetMap::FindPlace(const Vec2& at, const Vec2* facing, Place& place) const {
    const float half = roadWidth_ / 2;
    float best = kInf;
    for (std::size_t e = 0; e < edges_.size(); ++e) {
        const Edge& edge = edges_[e];
        const float t = glm::dot(at - edge.from, edge.dir);
        const float c = glm::dot(at - edge.from, RightOf(edge.dir));
        if (!facing) {
            if (t < -kOnEdge || t > edge.length + kOnEdge) continue;
            if (std::abs(c) >= best) continue;
            best = std::abs(c);
            place = {static_cast<int>(e), 1, t, c};
            continue;
        }
        if (std::abs(c) > half + 3) continue;
        const float along = glm::dot(*facing, edge.dir);
        const int sign = along >= 0 ? 1 : -1;
        const float done = sign > 0 ? t : edge.length - t;  // from the junction behind
        if (done < -half - 2 || done > edge.length - 2) continue;
        const float score = std::abs(c) - 6 * std::abs(along);
        if (score >= best) continue;
        best = score;
        place = {static_cast<int>(e), sign, t, c};
    }
    return best < kInf;
}

// The edges of the way from `start` to `goal`, from the start's own to the goal's; the goal's
// place gets the sign it is reached with. False when there is no way.
bool StreetMap::Route(const Place& start, Place& goal, std::vector<Step>& steps) const {
    const float tight = 2 * vehicle_.turnRadius + roadWidth_ / 2;
    auto node = [&](const Step& s) {
        const Edge& e = edges_[static_cast<std::size_t>(s.edge)];
        return s.sign > 0 ? e.b : e.a;
    };
    auto dir = [&](const Step& s) {
        return edges_[static_cast<std::size_t>(s.edge)].dir * static_cast<float>(s.sign);
    };
    auto wrongLane = [&](int sign) {
        return goal.c * static_cast<float>(sign) < 0 ? kWrongLane : 0.0f;
    };
    // States: an edge driven one way, entered by a turn or not (a second turn soon after a
    // first needs room); state 4 e + 2 (sign < 0) + turned.
    auto index = [](const Step& s, bool turned) {
        return static_cast<std::size_t>(s.edge * 4 + (s.sign < 0 ? 2 : 0) + (turned ? 1 : 0));
    };
    const std::size_t states = edges_.size() * 4;
    std::vector<float> cost(states, kInf);
    std::vector<std::size_t> from(states, states);
    using Item = std::pair<float, std::size_t>;
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    const Step first{start.edge, start.sign};
    const float toEnd =
        start.sign > 0 ? edges_[static_cast<std::size_t>(start.edge)].length - start.t : start.t;
    float bestCost = kInf;
    std::size_t bestState = states;
    int bestSign = 1;
    bool direct = false;  // the goal lies ahead on the start's own edge
    if (goal.edge == start.edge && (goal.t - start.t) * static_cast<float>(start.sign) > kLead) {
        bestCost = std::abs(goal.t - start.t) + wrongLane(start.sign);
        bestSign = start.sign;
        direct = true;
    }
    cost[index(first, false)] = toEnd;
    open.push({toEnd, index(first, false)});
    while (!open.empty()) {
        const auto [c, state] = open.top();
        open.pop();
        if (c > cost[state] || c >= bestCost) continue;
        const Step in{static_cast<int>(state / 4), state % 4 >= 2 ? -1 : 1};
        const bool turnedIn = state % 2 == 1;
        const int at = node(in);
        const float inLength = edges_[static_cast<std::size_t>(in.edge)].length;
        for (const int e : leaving_[static_cast<std::size_t>(at)]) {
            if (e == in.edge) continue;
            const Edge& edge = edges_[static_cast<std::size_t>(e)];
            const Step out{e, edge.a == at ? 1 : -1};
            const bool passable = edge.open[out.sign > 0 ? 0 : 1];
            const Turn turn = TurnOf(dir(in), dir(out));
            if (turn == Turn::Back || !passable) continue;
            float through = c + TurnCost(turn);
            if (turn != Turn::Straight && turnedIn && inLength < tight) through += kTightTurns;
            if (e == goal.edge) {
                // Into the goal's edge: the goal is reached on it.
                const float end =
                    through + (out.sign > 0 ? goal.t : edge.length - goal.t) + wrongLane(out.sign);
                if (end < bestCost) {
                    bestCost = end;
                    bestState = state;
                    bestSign = out.sign;
                    direct = false;
                }
            }
            through += edge.length;
            const std::size_t next = index(out, turn != Turn::Straight);
            if (through >= cost[next]) continue;
            cost[next] = through;
            from[next] = state;
            open.push({through, next});
        }
    }
    steps.clear();
    goal.sign = bestSign;
    if (direct) {
        steps.push_back(first);
        return true;
    }
    if (bestState == states) return false;
    for (std::size_t s = bestState; s < states; s = from[s])
        steps.push_back({static_cast<int>(s / 4), s % 4 >= 2 ? -1 : 1});
    std::reverse(steps.begin(), steps.end());
    steps.push_back({goal.edge, bestSign});
    return true;
}

StreetPath StreetMap::Plan(const Vec2& from, const Vec2& forward, const Vec2& goal) const {
    Place start, end;
    if (!FindPlace(from, &forward, start)) {
        // Off the roads (a yard): from the nearest place on one, the way the vehicle faces.
        if (!FindPlace(from, nullptr, start)) return {};
        const float along = glm::dot(forward, edges_[static_cast<std::size_t>(start.edge)].dir);
        start.sign = along >= 0 ? 1 : -1;
    }
    if (!FindPlace(goal, nullptr, end)) return {};
    std::vector<Step> steps;
    if (!Route(start, end, steps)) return {};
    return Draw(from, start, steps, end, goal, std::abs(end.c) <= roadWidth_ / 2);
}

StreetPath StreetMap::Direct(const Vec2& from, const Vec2& goal, const RouteVehicle& vehicle) {
    const Vec2 d = goal - from;
    const float length = glm::length(d);
    if (length < 1e-3f) return Sample({{from, 0}, {from + Vec2(0, kRunOn), 0}}, from, vehicle);
    return Sample({{from, 0}, {goal, 0}, {goal + d / length * kRunOn, 0}}, goal, vehicle);
}

StreetPath StreetMap::Draw(const Vec2& from, const Place& start, const std::vector<Step>& steps,
                           const Place& end, const Vec2& goal, bool onRoad) const {
    const float R = vehicle_.turnRadius;
    const float half = roadWidth_ / 2;
    // How far right of the centre line a turn may keep (both roads alike). In a right turn the
    // rear axle's inner side passes the kerb's corner on the inside; in a left turn the front's
    // outer corner, which swings wide of the rear axle, passes the corner of the far kerb.
    // Keeping further left eases both.
    const float outer = std::hypot(R + vehicle_.halfWidth, vehicle_.frontReach);
    auto turnOffset = [&](bool right) {
        float o = lane_;
        for (; o > -lane_; o -= 0.25f) {
            const float clearance = right
                                        ? R - std::sqrt(2.0f) * (o + R - half) - vehicle_.halfWidth
                                        : std::hypot(R - half - o, R + half - o) - outer;
            if (clearance >= (right ? kCornerMargin : kSweepMargin)) break;
        }
        return o;
    };
    const float rightTurnOffset = turnOffset(true), leftTurnOffset = turnOffset(false);
    auto edgeOf = [&](const Step& st) -> const Edge& {
        return edges_[static_cast<std::size_t>(st.edge)];
    };
    auto laneOf = [&](const Step& st) { return edgeOf(st).offset[st.sign > 0 ? 0 : 1]; };
    auto dirOf = [&](const Step& st) { return edgeOf(st).dir * static_cast<float>(st.sign); };
    auto spot = [&](int edge, float t, float rightOfAB) {
        const Edge& e = edges_[static_cast<std::size_t>(edge)];
        return e.from + e.dir * t + RightOf(e.dir) * rightOfAB;
    };

    std::vector<RouteVertex> vs{{from, 0}};
    // A corner goes on only when it lies ahead along `heading` of the last: a vehicle already
    // closer to a junction than where a lane change would start leaves that corner out.
    auto push = [&vs](const Vec2& at, float radius, const Vec2& heading) {
        if (glm::dot(at - vs.back().at, heading) > 0.5f) vs.push_back({at, radius});
    };
    // A junction at `at` passed from direction uIn at offset oIn to uOut at oOut (offsets
    // right of travel).
    auto turnAt = [&](const Vec2& at, const Vec2& uIn, float oIn, const Vec2& uOut, float oOut) {
        const Turn turn = TurnOf(uIn, uOut);
        if (turn == Turn::Straight) {
            if (std::abs(oIn - oOut) < 0.05f) return;
            push(at - uIn * kShift + RightOf(uIn) * oIn, kSoftRadius, uIn);
            push(at + uOut * kShift + RightOf(uOut) * oOut, kSoftRadius, uOut);
            return;
        }
        // Into the turn's own offsets before its arc starts, back to the lanes after it ends.
        const float most = turn == Turn::Right ? rightTurnOffset : leftTurnOffset;
        const float a = std::min(oIn, most), b = std::min(oOut, most);
        if (a != oIn) {
            push(at - uIn * (R + 2 * kShift) + RightOf(uIn) * oIn, kSoftRadius, uIn);
            push(at - uIn * (R + kShift) + RightOf(uIn) * a, kSoftRadius, uIn);
        }
        push(Intersect(at + RightOf(uIn) * a, uIn, at + RightOf(uOut) * b, uOut), R, uIn);
        if (b != oOut) {
            push(at + uOut * (R + kShift) + RightOf(uOut) * b, kSoftRadius, uOut);
            push(at + uOut * (R + 2 * kShift) + RightOf(uOut) * oOut, kSoftRadius, uOut);
        }
    };

    float offset = laneOf(steps[0]);
    Vec2 dir = dirOf(steps[0]);
    const float ahead = steps.size() == 1 ? std::abs(end.t - start.t)
                        : start.sign > 0  ? edgeOf(steps[0]).length - start.t
                                          : start.t;
    if (ahead > kLead + R + 2)
        push(spot(start.edge, start.t + static_cast<float>(start.sign) * kLead,
                  offset * static_cast<float>(start.sign)),
             kSoftRadius, dir);
    for (std::size_t k = 1; k < steps.size(); ++k) {
        const Edge& in = edgeOf(steps[k - 1]);
        const Vec2 at = nodes_[static_cast<std::size_t>(steps[k - 1].sign > 0 ? in.b : in.a)];
        turnAt(at, dir, offset, dirOf(steps[k]), laneOf(steps[k]));
        dir = dirOf(steps[k]);
        offset = laneOf(steps[k]);
    }
    // On a road the route ends on the goal itself, moving across to it just before (past
    // what stands in the lane: the points keep their distance from it); off the roads, it
    // leaves the nearest road's lane for it.
    const float goalOffset = onRoad ? end.c * static_cast<float>(end.sign) : offset;
    const Vec2 foot = spot(end.edge, end.t, 0);
    if (std::abs(offset - goalOffset) > 0.05f) {
        push(foot - dir * (kShift + kCrossOver) + RightOf(dir) * offset, kSoftRadius, dir);
        push(foot - dir * kCrossOver + RightOf(dir) * goalOffset, kSoftRadius, dir);
    }
    Vec2 goalAt = foot + RightOf(dir) * goalOffset;
    if (!onRoad) {
        push(goalAt, kSoftRadius, dir);
        goalAt = goal;
        dir = glm::normalize(goal - foot);
    }
    vs.push_back({goalAt, 0});
    vs.push_back({goalAt + dir * kRunOn, 0});
    return Sample(vs, goalAt, vehicle_);
}

// Rounds off each corner with its arc (smaller where the legs beside it are too short for
// it), walks the result in steps of about half a metre, and gives each point the speed to
// drive there: no more than the curve allows, braking in time for the curves ahead, the goal
// reached at the arrival speed, nothing past it.
StreetPath StreetMap::Sample(const std::vector<RouteVertex>& vs, const Vec2& goal,
                             const RouteVehicle& vehicle) {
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
        for (int k = 1, steps = std::max(1, static_cast<int>(std::ceil(sweep / kStep))); k <= steps;
             ++k) {
            const float angle =
                -sense * turn[i] * static_cast<float>(k) / static_cast<float>(steps);
            const float c = std::cos(angle), sn = std::sin(angle);
            emit(centre + Vec2(arm.x * c - arm.y * sn, arm.x * sn + arm.y * c), sense / radius);
        }
    }
    std::size_t goalIndex = path.Nearest(goal, 0, path.points.size());
    path.goal = path.points[goalIndex].s;
    for (std::size_t i = 0; i < path.points.size(); ++i) {
        StreetPath::Point& p = path.points[i];
        if (i > goalIndex) continue;
        p.speed = vehicle.cruise;
        if (vehicle.curveSpeed)
            p.speed = std::min(p.speed, vehicle.curveSpeed(std::abs(p.curvature)));
    }
    path.points[goalIndex].speed = std::min(path.points[goalIndex].speed, vehicle.arrive);
    for (std::size_t i = goalIndex; i-- > 0;) {
        StreetPath::Point& p = path.points[i];
        const StreetPath::Point& next = path.points[i + 1];
        p.speed = std::min(p.speed,
                           std::sqrt(next.speed * next.speed + 2 * vehicle.decel * (next.s - p.s)));
    }
    return path;
}

}  // namespace game
