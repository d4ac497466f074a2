"""The streets as a graph, for the way drawn on the road to the next point: every junction of
the grid is a node, every stretch of road between two junctions an edge, and the depot's
driveway leads from the north road in to the drop-off area. And the way itself: the object
that draws it along the graph."""

from ..core import Ref, material, obj
from .city import BLOCK_CENTRES, DEPOT_BLOCK, ROAD, ROAD_LINES

STREETS = "Streets"
# A turn is worth this many metres of straight road: of the grid's many ways of one length,
# the one with the fewest turns is drawn.
TURN_COST = 10
ROUTE_COLOR = "#38D9FFE6"  # bright cyan, a little see-through: clear on asphalt and pavement


def depot_dropoff():
    """Where the vehicles empty their load: the painted area in the depot's yard (x, z)."""
    dx, dz = BLOCK_CENTRES[DEPOT_BLOCK[0]], BLOCK_CENTRES[DEPOT_BLOCK[1]]
    return dx - 8, dz - 8


def street_graph():
    """The RoadGraph component: nodes at road height, edges as pairs of node indices."""
    nodes = [(x, z) for x in ROAD_LINES for z in ROAD_LINES]
    index = {p: k for k, p in enumerate(nodes)}
    edges = []
    for a, b in zip(ROAD_LINES, ROAD_LINES[1:]):
        for line in ROAD_LINES:
            edges.append((index[(line, a)], index[(line, b)]))  # north-south
            edges.append((index[(a, line)], index[(b, line)]))  # east-west

    def split(x, z):
        """A node at (x, z) on the edge it lies on, which becomes two."""
        for k, (i, j) in enumerate(edges):
            (ax, az), (bx, bz) = nodes[i], nodes[j]
            on_line = (ax == bx == x and min(az, bz) < z < max(az, bz)) or \
                      (az == bz == z and min(ax, bx) < x < max(ax, bx))
            if on_line:
                nodes.append((x, z))
                n = len(nodes) - 1
                edges[k:k + 1] = [(i, n), (n, j)]
                return n
        raise ValueError(f"no road through {(x, z)}")

    # The yard is open to the north road where the drop-off area lies straight south of it.
    drop_x, drop_z = depot_dropoff()
    north_road = BLOCK_CENTRES[DEPOT_BLOCK[1]] + (ROAD_LINES[1] - ROAD_LINES[0]) / 2
    gate = split(drop_x, north_road)
    nodes.append((drop_x, drop_z))
    edges.append((gate, len(nodes) - 1))
    return {"type": "RoadGraph", "roadWidth": ROAD, "turnCost": TURN_COST,
            "nodes": [[x, 0, z] for x, z in nodes],
            "edges": [{"from": i, "to": j} for i, j in edges]}


def streets():
    return obj(STREETS, components=[street_graph()])


def next_point_route():
    """Chevrons on the road from the vehicle to the nearest open point, every 4 m, 3.5 m
    across on the centre line: clear of the vehicle in its lane, and seen from the chase
    camera over its roof."""
    return obj("NextPointRoute", components=[{
        "type": "NextPointRoute", "roads": Ref(STREETS),
        "stripe": material(ROUTE_COLOR, "chevron", unlit=True),
        "width": 3.5, "spacing": 4, "lift": 0.07, "leaveDistance": 8}])
