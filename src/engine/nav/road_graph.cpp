/*
 * Finds places on a road network and the cheapest way between two of them around closed stretches.
 * Positions are measured in the flat x/z plane, and a place on an edge is given as metres from its
 * `from` node. FindRoute snaps both ends to open road with Nearest, which relies on OpenStretches,
 * then cuts the edges at those places and at closure ends. It searches the resulting pieces and
 * simplifies the points it passes. The graph itself is not changed: each call works on its own
 * copy of the nodes.
 */
#include "engine/nav/road_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <queue>
#include <utility>

#include "engine/core/reflect.h"

namespace dovo {
namespace {

constexpr float kSamePoint = 0.01f;  // m: points nearer than this are one
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr float kStraight = 0.1f;  // sine of the angle below which a way goes on straight

// The bounds are exclusive, so a point exactly at the end of a closure is still open road.
bool Inside(const RoadClosure& c, int edge, float along) {
    return c.edge == edge && along > c.begin && along < c.end;
}

// Whether b lies on the straight way from a on to c.
bool Straight(const Vec3& a, const Vec3& b, const Vec3& c) {
    // Neighbouring points must differ in the flat plane, since a zero-length direction cannot be
    // normalised; Simplify drops near repeats before asking.
    const Vec2 in = glm::normalize(Vec2(b.x - a.x, b.z - a.z));
    const Vec2 on = glm::normalize(Vec2(c.x - b.x, c.z - b.z));
    // The cross product is the sine of the bend. The dot product must be positive as well, because
    // a full reversal also has a sine of 0.
    return std::abs(in.x * on.y - in.y * on.x) < 1e-4f && glm::dot(in, on) > 0;
}

// Drops repeated points and the ones a way runs straight through.
std::vector<Vec3> Simplify(const std::vector<Vec3>& points) {
    std::vector<Vec3> out;
    for (const Vec3& p : points) {
        if (!out.empty() && FlatDistance(out.back(), p) < kSamePoint) continue;
        // Moving the last point on instead of adding one turns (0,0), (5,0), (9,0) into (0,0),
        // (9,0).
        if (out.size() >= 2 && Straight(out[out.size() - 2], out.back(), p))
            out.back() = p;
        else
            out.push_back(p);
    }
    return out;
}

}  // namespace

// Height is ignored, so a steep road counts as no longer than its outline on the map.
float FlatDistance(const Vec3& a, const Vec3& b) { return std::hypot(b.x - a.x, b.z - a.z); }

void RoadEdge::Reflect(StructBuilder<RoadEdge>& b) {
    b.Field("from", &RoadEdge::from).Field("to", &RoadEdge::to);
}

float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b, float* at) {
    const Vec2 ab(b.x - a.x, b.z - a.z);
    const Vec2 ap(p.x - a.x, p.z - a.z);
    const float length2 = glm::dot(ab, ab);
    const float t = length2 > 0 ? std::clamp(glm::dot(ap, ab) / length2, 0.0f, 1.0f) : 0.0f;
    if (at) *at = t;
    return glm::length(ap - ab * t);
}

std::string RoadGraph::CheckData() const {
    const int count = static_cast<int>(nodes.size());
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const RoadEdge& e = edges[i];
        const std::string where = "field \"edges\": [" + std::to_string(i) + "]: ";
        // Indices are checked before the nodes are looked up below. An edge shorter than
        // kSamePoint is refused because other code divides by edge length and normalises its
        // direction.
        if (e.from < 0 || e.from >= count || e.to < 0 || e.to >= count)
            return where + "a node index outside the " + std::to_string(count) + " nodes";
        if (e.from == e.to) return where + "joins node " + std::to_string(e.from) + " to itself";
        if (FlatDistance(nodes[static_cast<std::size_t>(e.from)],
                         nodes[static_cast<std::size_t>(e.to)]) < kSamePoint)
            return where + "its two nodes are one place";
    }
    // Written as a negated comparison so that NaN is refused too; `roadWidth <= 0` would let it
    // through.
    if (!(roadWidth > 0)) return "field \"roadWidth\": must be above 0";
    if (!(turnCost >= 0)) return "field \"turnCost\": must be 0 or more";
    return {};
}

float RoadGraph::EdgeLength(int edge) const {
    const RoadEdge& e = edges.at(static_cast<std::size_t>(edge));
    return FlatDistance(nodes[static_cast<std::size_t>(e.from)],
                        nodes[static_cast<std::size_t>(e.to)]);
}

std::vector<std::pair<float, float>> RoadGraph::OpenStretches(
    int edge, const std::vector<RoadClosure>& closures) const {
    // Starts with the whole edge and takes each closure out of whatever is left, so closures may
    // overlap and come in any order. On a 10 m edge, closing 3..5 leaves 0..3 and 5..10; closing
    // 4..7 as well leaves 0..3 and 7..10.
    std::vector<std::pair<float, float>> open{{0.0f, EdgeLength(edge)}};
    for (const RoadClosure& c : closures) {
        if (c.edge != edge || !(c.end > c.begin)) continue;
        std::vector<std::pair<float, float>> left;
        for (const auto& [a, b] : open) {
            if (c.begin > a) left.emplace_back(a, std::min(b, c.begin));
            if (c.end < b) left.emplace_back(std::max(a, c.end), b);
        }
        open.clear();
        // Slivers shorter than kSamePoint are dropped, so no place is ever found on a gap too
        // small to count as road.
        for (const auto& stretch : left)
            if (stretch.second - stretch.first >= kSamePoint) open.push_back(stretch);
    }
    return open;
}

RoadPlace RoadGraph::Nearest(const Vec3& p, const std::vector<RoadClosure>& closures) const {
    RoadPlace best;
    best.distance = kInfinity;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const Vec3& a = nodes[static_cast<std::size_t>(edges[i].from)];
        const Vec3& b = nodes[static_cast<std::size_t>(edges[i].to)];
        const float length = FlatDistance(a, b);
        for (const auto& [open, shut] : OpenStretches(static_cast<int>(i), closures)) {
            float t = 0;
            // `open` and `shut` are the stretch's begin and end in metres. Measuring against the
            // open part alone makes a point beside a closure snap to the closure's edge rather
            // than into it.
            const Vec3 p0 = a + (b - a) * (open / length), p1 = a + (b - a) * (shut / length);
            const float d = DistanceToSegment(p, p0, p1, &t);
            // The fraction t belongs to the stretch, so it is converted back to metres along the
            // edge: t = 0.4 on stretch 5..10 gives 5 + 0.4 * 5 = 7. On a tie the earlier edge
            // stays.
            if (d < best.distance)
                best = {static_cast<int>(i), open + t * (shut - open), p0 + (p1 - p0) * t, d};
        }
    }
    // Without any place found, the distance is set to 0 so that infinity does not leak out;
    // callers must test the edge index, as FindRoute does.
    if (best.edge < 0) best.distance = 0;
    return best;
}

// Returns the points of the way starting on the road nearest to `from`, not at `from` itself. The
// result is empty when no road is open or no way joins the two places, and a single point when
// both snap to the same place.
std::vector<Vec3> RoadGraph::FindRoute(const Vec3& from, const Vec3& to,
                                       const std::vector<RoadClosure>& closures) const {
    const RoadPlace start = Nearest(from, closures);
    const RoadPlace end = Nearest(to, closures);
    if (start.edge < 0 || end.edge < 0) return {};
    if (FlatDistance(start.point, end.point) < kSamePoint) return {start.point};

    // The two places and the ends of the closed stretches become nodes of their own, their
    // edges cut there (a cut at a junction, or at another cut, is that one); the closed
    // stretches drop out.
    std::vector<Vec3> points = nodes;
    // For each edge, the cuts made in it: metres along the edge and the index of the new node in
    // `points`.
    std::vector<std::vector<std::pair<float, int>>> cuts(edges.size());
    auto cutAt = [&](int edge, float along) {
        const RoadEdge& e = edges[static_cast<std::size_t>(edge)];
        const float length = EdgeLength(edge);
        if (along < kSamePoint) return e.from;
        if (length - along < kSamePoint) return e.to;
        auto& made = cuts[static_cast<std::size_t>(edge)];
        for (const auto& [at, node] : made)
            if (std::abs(at - along) < kSamePoint) return node;
        // `a` refers into `points`, which push_back may move. The new point is computed before the
        // vector grows, so `a` must not be read after this statement.
        const Vec3& a = points[static_cast<std::size_t>(e.from)];
        points.push_back(a + (points[static_cast<std::size_t>(e.to)] - a) * (along / length));
        made.emplace_back(along, static_cast<int>(points.size() - 1));
        return made.back().second;
    };
    const int source = cutAt(start.edge, start.along);
    const int target = cutAt(end.edge, end.along);
    // Closures come from the caller unchecked, so a bad edge index or an empty range is skipped.
    // Ends lying outside the edge need no cut, as the edge's own nodes bound it.
    for (const RoadClosure& c : closures)
        if (c.edge >= 0 && static_cast<std::size_t>(c.edge) < edges.size() && c.end > c.begin)
            for (float along : {c.begin, c.end})
                if (along > 0 && along < EdgeLength(c.edge)) cutAt(c.edge, along);
    struct Piece {
        int a, b;
    };
    std::vector<Piece> pieces;
    for (std::size_t i = 0; i < edges.size(); ++i) {
        const int edge = static_cast<int>(i);
        // The edge's nodes in order from its `from` node.
        std::vector<std::pair<float, int>> along = cuts[i];
        along.emplace_back(0.0f, edges[i].from);
        along.emplace_back(EdgeLength(edge), edges[i].to);
        std::sort(along.begin(), along.end());
        for (std::size_t k = 0; k + 1 < along.size(); ++k) {
            // Closure ends are cuts, so a piece lies wholly inside or outside a closure and its
            // middle can decide. A 10 m edge closed from 3 to 5 has pieces with middles 1.5, 4 and
            // 7.5, and only the one at 4 is dropped.
            const float middle = (along[k].first + along[k + 1].first) / 2;
            const bool shut =
                std::any_of(closures.begin(), closures.end(),
                            [&](const RoadClosure& c) { return Inside(c, edge, middle); });
            if (!shut) pieces.push_back({along[k].second, along[k + 1].second});
        }
    }

    // Dijkstra over the pieces driven one way or the other (arc 2k is piece k from a to b,
    // 2k + 1 back), so that a turn can cost: of two ways of one length the straighter wins.
    const std::size_t arcs = pieces.size() * 2;
    // Arc 6 is piece 3 from a to b and arc 7 the same piece from b to a, so halving an arc's
    // number gives its piece.
    auto tail = [&](std::size_t arc) { return arc % 2 ? pieces[arc / 2].b : pieces[arc / 2].a; };
    auto head = [&](std::size_t arc) { return arc % 2 ? pieces[arc / 2].a : pieces[arc / 2].b; };
    auto heading = [&](std::size_t arc) {
        const Vec3 d = points[static_cast<std::size_t>(head(arc))] -
                       points[static_cast<std::size_t>(tail(arc))];
        return glm::normalize(Vec2(d.x, d.z));
    };
    auto length = [&](std::size_t arc) {
        return FlatDistance(points[static_cast<std::size_t>(tail(arc))],
                            points[static_cast<std::size_t>(head(arc))]);
    };
    std::vector<std::vector<std::size_t>> leaving(points.size());
    for (std::size_t arc = 0; arc < arcs; ++arc)
        leaving[static_cast<std::size_t>(tail(arc))].push_back(arc);
    // The cost of an arc is that of reaching its far end, its own length included. Costs belong to
    // arcs rather than nodes because the next turn depends on the direction of arrival.
    std::vector<float> cost(arcs, kInfinity);
    // The value `arcs` is one past the last arc and means "none"; it ends the walk back along the
    // route.
    std::vector<std::size_t> previous(arcs, arcs);
    std::vector<bool> done(arcs, false);
    using Entry = std::pair<float, std::size_t>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    // Every arc out of the source is a possible start and carries no turn cost, as there is no
    // heading yet to turn from.
    for (std::size_t arc : leaving[static_cast<std::size_t>(source)]) {
        cost[arc] = length(arc);
        open.emplace(cost[arc], arc);
    }
    std::size_t arrived = arcs;
    while (!open.empty()) {
        const auto [reached, arc] = open.top();
        open.pop();
        // An arc is queued again whenever a cheaper way to it is found; the older, dearer entries
        // are skipped here.
        if (done[arc]) continue;
        done[arc] = true;
        // Tested when an arc leaves the queue, not when it is added: only then is its cost known
        // to be the lowest.
        if (head(arc) == target) {
            arrived = arc;
            break;
        }
        const Vec2 in = heading(arc);
        for (std::size_t next : leaving[static_cast<std::size_t>(head(arc))]) {
            if (next / 2 == arc / 2) continue;  // no turning back on the spot
            const Vec2 out = heading(next);
            // A bend counts above a sine of 0.1, about 5.7 degrees. The dot product catches sharp
            // turns back, whose sine can be small again.
            const bool turns =
                std::abs(in.x * out.y - in.y * out.x) > kStraight || glm::dot(in, out) < 0;
            // A negative turnCost is taken as 0, since Dijkstra needs costs that never fall along
            // a way. With a turnCost of 5, a straight 20 m way beats an 18 m way with one turn,
            // which costs 23.
            const float through = reached + length(next) + (turns ? std::max(turnCost, 0.0f) : 0);
            if (through < cost[next]) {
                cost[next] = through;
                previous[next] = arc;
                open.emplace(through, next);
            }
        }
    }
    if (arrived == arcs) return {};
    std::vector<Vec3> way;
    // Collects the far end of each arc from the target backwards; the source is no arc's far end
    // here, so it is added last, before the order is reversed.
    for (std::size_t arc = arrived; arc != arcs; arc = previous[arc])
        way.push_back(points[static_cast<std::size_t>(head(arc))]);
    way.push_back(points[static_cast<std::size_t>(source)]);
    std::reverse(way.begin(), way.end());
    // Cuts at closure ends and junctions passed straight through leave needless points on the
    // line, which are merged here.
    return Simplify(way);
}

DOVO_REFLECT(RoadGraph, type) {
    type.Base<Component>()
        .Field("nodes", &RoadGraph::nodes)
        .Field("edges", &RoadGraph::edges)
        .Field("roadWidth", &RoadGraph::roadWidth)
        .Field("turnCost", &RoadGraph::turnCost);
}

}  // namespace dovo
