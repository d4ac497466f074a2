#pragma once
// The streets of a scene as a graph: junctions (and the ends of driveways) are nodes, the
// straight stretches of road between them are edges. Scene data writes it; the game asks it
// for the shortest way from one place to another along the roads, so a guide drawn on the way
// follows the streets and never cuts through a block.
//
//   {"type": "RoadGraph", "roadWidth": 12,
//    "nodes": [[-180, 0, -180], [-180, 0, -120], ...],
//    "edges": [{"from": 0, "to": 1}, ...], "turnCost": 10}
//
// Distances are measured in the horizontal plane (x and z); heights come from the nodes.
// Edges run both ways. A node may end any number of edges, or none.
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/registry.h"

namespace dovo {

template <class S>
class StructBuilder;

/// One straight stretch of road between two nodes (indices into RoadGraph::nodes).
struct RoadEdge {
    int from = 0;
    int to = 0;
    static void Reflect(StructBuilder<RoadEdge>& b);
};

/// A stretch of an edge that cannot be driven through (something solid stands across it),
/// from `begin` to `end` metres from the edge's `from` node.
struct RoadClosure {
    int edge = -1;
    float begin = 0;
    float end = 0;
};

/// A place on the roads: on edge `edge`, `along` metres from its `from` node.
struct RoadPlace {
    int edge = -1;  // -1: the graph has no usable edge
    float along = 0;
    Vec3 point{0, 0, 0};  // the place itself, on the edge's centre line
    float distance = 0;   // m from the point asked about to `point`, horizontally
};

class RoadGraph final : public Component {
    DOVO_COMPONENT(RoadGraph)

    std::vector<Vec3> nodes;      // world positions of the junctions and driveway ends
    std::vector<RoadEdge> edges;  // each joins two nodes at different places
    float roadWidth = 12;         // m from kerb to kerb
    float turnCost = 0;           // m of straight road a turn is worth avoiding

    /// Every edge joins two nodes of the list at different places; the road is wider than 0
    /// and a turn costs 0 or more.
    std::string CheckData() const override;

    /// The place on the open roads nearest to `p`: on no stretch in `closures`. Ties go to the
    /// earlier edge.
    RoadPlace Nearest(const Vec3& p, const std::vector<RoadClosure>& closures = {}) const;

    /// The shortest way along the open roads (none through a closed stretch) from the place nearest
    /// to `from` to the place nearest to `to`, each turn on it counted as `turnCost` metres more:
    /// that first place, the junctions where the way turns, that last place. Junctions the way runs
    /// straight through are left out, so each stretch between two points is straight; it never
    /// turns back on an edge. One point when both places are one; empty when there is no open edge
    /// or no way between the two.
    std::vector<Vec3> FindRoute(const Vec3& from, const Vec3& to,
                                const std::vector<RoadClosure>& closures = {}) const;

    /// Length of `edge` in metres (horizontal).
    float EdgeLength(int edge) const;
    /// The stretches of `edge` that `closures` leave open, in order, as metres from its `from`
    /// node; none shorter than a centimetre.
    std::vector<std::pair<float, float>> OpenStretches(
        int edge, const std::vector<RoadClosure>& closures) const;
};

/// Distance from `a` to `b` in the horizontal plane.
float FlatDistance(const Vec3& a, const Vec3& b);
/// Horizontal distance from `p` to the segment a..b, and where on it (0 at a, 1 at b) the
/// nearest point lies.
float DistanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b, float* at = nullptr);

}  // namespace dovo
