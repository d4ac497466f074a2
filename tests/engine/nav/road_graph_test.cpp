// The street graph's way finding on a small grid: ways follow the streets and turn only at
// junctions, of two ways of one length the one with fewer turns wins, a closed street is
// driven round, and bad data is refused by name.
#include "engine/nav/road_graph.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using dovo::Vec3;

// Streets at x and z = 0, 60, 120: nine junctions, twelve edges of 60 m.
void Grid(dovo::RoadGraph& graph) {
    graph.turnCost = 10;
    const float lines[] = {0, 60, 120};
    for (float x : lines)
        for (float z : lines) graph.nodes.push_back({x, 0, z});
    auto at = [](int i, int j) { return i * 3 + j; };
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) {
            graph.edges.push_back({at(i, j), at(i, j + 1)});  // along z
            graph.edges.push_back({at(j, i), at(j + 1, i)});  // along x
        }
}

int EdgeBetween(const dovo::RoadGraph& graph, Vec3 a, Vec3 b) {
    for (std::size_t i = 0; i < graph.edges.size(); ++i) {
        const Vec3 p = graph.nodes[static_cast<std::size_t>(graph.edges[i].from)];
        const Vec3 q = graph.nodes[static_cast<std::size_t>(graph.edges[i].to)];
        if ((p == a && q == b) || (p == b && q == a)) return static_cast<int>(i);
    }
    return -1;
}

std::string Show(const std::vector<Vec3>& way) {
    std::string out;
    for (const Vec3& p : way)
        out +=
            "(" + std::to_string(std::lround(p.x)) + "," + std::to_string(std::lround(p.z)) + ")";
    return out;
}

// Each stretch runs along one street line, so the way never leaves the roads.
void ExpectOnTheStreets(const std::vector<Vec3>& way) {
    auto onLine = [](float v) { return std::abs(std::fmod(v + 600, 60.0f)) < 1e-3f; };
    for (std::size_t i = 0; i + 1 < way.size(); ++i) {
        const Vec3 a = way[i], b = way[i + 1];
        const bool alongZ = std::abs(a.x - b.x) < 1e-3f && onLine(a.x);
        const bool alongX = std::abs(a.z - b.z) < 1e-3f && onLine(a.z);
        EXPECT_TRUE(alongZ || alongX) << "stretch " << i << " of " << Show(way);
    }
}

TEST(RoadGraph, FindsTheWayAlongTheStreetsWithTheFewestTurns) {
    dovo::RoadGraph graph;
    Grid(graph);
    struct Case {
        Vec3 from, to;
        const char* way;
    };
    const Case cases[] = {
        {{3, 0, 10}, {3, 0, 50}, "(0,10)(0,50)"},             // up one street
        {{3, 0, 50}, {-2, 0, 10}, "(0,50)(0,10)"},            // back down it
        {{3, 0, 10}, {90, 0, 117}, "(0,10)(0,120)(90,120)"},  // one turn, not three
        {{63, 0, 30}, {117, 0, 90}, "(60,30)(60,60)(120,60)(120,90)"},
        {{0, 0, 0}, {118, 0, 119}, "(0,0)(0,120)(118,120)"},  // from a junction
        {{40, 0, 3}, {40, 0, 3}, "(40,0)"},                   // already there
    };
    for (const Case& c : cases) {
        const std::vector<Vec3> way = graph.FindRoute(c.from, c.to);
        EXPECT_EQ(Show(way), c.way) << "from " << Show({c.from}) << " to " << Show({c.to});
        ExpectOnTheStreets(way);
    }
}

TEST(RoadGraph, DrivesRoundAClosedStretchAndGivesUpWhenNoneIsOpen) {
    dovo::RoadGraph graph;
    Grid(graph);
    // Something across x = 0 from 20 m to 21 m past z = 60.
    const int blocked = EdgeBetween(graph, {0, 0, 60}, {0, 0, 120});
    const std::vector<dovo::RoadClosure> barrier{{blocked, 20, 21}};
    const std::vector<Vec3> round = graph.FindRoute({3, 0, 10}, {90, 0, 117}, barrier);
    EXPECT_EQ(Show(round), "(0,10)(0,60)(60,60)(60,120)(90,120)");
    ExpectOnTheStreets(round);
    // Either side of it stays open: up to it from the south, down to it from the north.
    EXPECT_EQ(Show(graph.FindRoute({3, 0, 10}, {-3, 0, 75}, barrier)), "(0,10)(0,75)");
    EXPECT_EQ(Show(graph.FindRoute({3, 0, 10}, {-3, 0, 110}, barrier)),
              "(0,10)(0,60)(60,60)(60,120)(0,120)(0,110)");
    // A place on the closed stretch counts from the nearest open one.
    EXPECT_EQ(Show(graph.FindRoute({3, 0, 80.4f}, {3, 0, 50}, barrier)), "(0,80)(0,50)");

    // Shut from end to end.
    const float length = graph.EdgeLength(blocked);
    EXPECT_EQ(Show(graph.FindRoute({3, 0, 90}, {90, 0, 117}, {{blocked, 0, length}})),
              "(3,60)(60,60)(60,120)(90,120)");
    std::vector<dovo::RoadClosure> all;
    for (int e = 0; e < static_cast<int>(graph.edges.size()); ++e) all.push_back({e, 0, length});
    EXPECT_TRUE(graph.FindRoute({3, 0, 10}, {90, 0, 117}, all).empty());

    // Cut off: a dead end from the corner at (120, 120), both of whose streets are shut.
    const std::vector<dovo::RoadClosure> moat{
        {EdgeBetween(graph, {60, 0, 120}, {120, 0, 120}), 0, length},
        {EdgeBetween(graph, {120, 0, 60}, {120, 0, 120}), 30, 31}};
    graph.nodes.push_back({120, 0, 150});
    graph.edges.push_back({8, static_cast<int>(graph.nodes.size() - 1)});
    EXPECT_TRUE(graph.FindRoute({3, 0, 10}, {121, 0, 140}, moat).empty());
    EXPECT_TRUE(dovo::RoadGraph().FindRoute({0, 0, 0}, {10, 0, 0}).empty());
}

TEST(RoadGraph, RefusesEdgesThatJoinNoTwoPlaces) {
    struct Case {
        dovo::RoadEdge edge;
        const char* says;
    };
    const Case cases[] = {
        {{0, 9}, "field \"edges\": [12]: a node index outside the 9 nodes"},
        {{-1, 0}, "field \"edges\": [12]: a node index outside the 9 nodes"},
        {{4, 4}, "field \"edges\": [12]: joins node 4 to itself"},
    };
    for (const Case& c : cases) {
        dovo::RoadGraph graph;
        Grid(graph);
        EXPECT_EQ(graph.CheckData(), "");
        graph.edges.push_back(c.edge);
        EXPECT_EQ(graph.CheckData(), c.says);
    }
    dovo::RoadGraph twin;
    Grid(twin);
    twin.nodes.push_back(twin.nodes[0]);
    twin.edges.push_back({0, 9});
    EXPECT_EQ(twin.CheckData(), "field \"edges\": [12]: its two nodes are one place");
}

}  // namespace
