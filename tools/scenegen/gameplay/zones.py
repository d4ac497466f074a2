"""The trash zones and the templates the vehicles and the open world copy: pickup and
drop-off points, sacks and heaps, and the lane spots the points are placed on."""

import os

from ..core import ROOT, box_collider, child_box, obj, r3, solid
from .city import BLOCK_CENTRES, ROAD_LINES, ew, ns


TEMPLATE_DIR = os.path.join(ROOT, "assets", "templates")
PICKUP_POINT = "TrashPickupPoint"
DROPOFF_POINT = "TrashDropoffPoint"
PICKUP_GROUP = "OpenWorldPickupGroup"
SACK_TEMPLATES = ["GarbageSack", "GarbageBags"]
HEAP_TEMPLATE = "GarbageHeap"
POINT_GREEN = "#7CFF6B"
BEACON_HEIGHT = 36  # m above the flash: over the tallest buildings


def pickup_point_template():
    """A pickup point at road height: the trigger reaches 4 m up so that every vehicle's body
    overlaps it, a ring painted on the road with a soft glow and a flash of light above it,
    sparkles rising from the ring, and the full bin waiting beside the lane."""
    bin_size = [0.8, 1.05, 0.8]
    return obj(PICKUP_POINT, tag="TrashPickupPoint", components=[
        box_collider(size=[6, 4, 6], center=[0, 2, 0], trigger=True),
        {"type": "ParticleSystem", "playOnAwake": True, "emissionRate": 10, "lifetime": 1.4,
         "startSpeed": 1.2, "startSize": 0.22, "startColor": POINT_GREEN, "shape": "Box",
         "boxSize": [4, 0.1, 4], "maxParticles": 40}], children=[
        # The flash of light carries the beacon: a tall thin column seen over the rooftops
        # from across the city, gone with the flash once the point is used.
        solid("Flash", "Cylinder", [0, 2.5, 0], [0.5, 2.5, 0.5], "#DFFFD8", unlit=True,
              shadows=False, children=[
                  child_box("Beacon", [0.5, 2.5, 0.5], [0, 2.5 + BEACON_HEIGHT / 2, 0],
                            [1.1, BEACON_HEIGHT / 2, 1.1], POINT_GREEN, kind="Cylinder",
                            unlit=True, shadows=False)]),
        solid("Circle", "Plane", [0, 0.04, 0], [0.55, 1, 0.55], POINT_GREEN, texture="ring",
              unlit=True, shadows=False),
        solid("Glow", "Cylinder", [0, 0.03, 0], [5.2, 0.01, 5.2], "#BFF5B0", unlit=True,
              shadows=False),
        solid("basket", "Box", [3.6, bin_size[1] / 2, 0], bin_size, "#2E7D4F", children=[
            child_box("Lid", bin_size, [0, bin_size[1] / 2 + 0.04, 0], [0.86, 0.08, 0.86],
                      "#256B42")])])


def dropoff_point_template():
    """The depot's drop-off trigger; its rotation is the way a vehicle faces to empty its
    load (rear towards the recycling containers)."""
    return obj(DROPOFF_POINT, tag="TrashDropoffPoint", components=[
        box_collider(size=[10, 4, 10], center=[0, 2, 0], trigger=True)], children=[
        solid("Marker", "Plane", [0, 0.05, 0], [1.0, 1, 1.0], "#FFD24A", texture="ring",
              unlit=True, shadows=False),
        solid("Beacon", "Cylinder", [0, 3 + BEACON_HEIGHT / 2, 0], [1.2, 3 + BEACON_HEIGHT / 2, 1.2],
              "#FFE58A", unlit=True, shadows=False)])


def sack_templates():
    """What the holder tips into the vehicle: one bulging sack, or a few bags together."""
    sack = solid("GarbageSack", "Sphere", [0, 0, 0], [0.7, 0.8, 0.7], "#2B2D31", children=[
        child_box("Knot", [0.7, 0.8, 0.7], [0, 0.45, 0], [0.18, 0.2, 0.18], "#2B2D31",
                  kind="Sphere")])
    bags = obj("GarbageBags", children=[
        solid("BagBlack", "Sphere", [-0.25, 0, 0], [0.55, 0.6, 0.55], "#2B2D31"),
        solid("BagBlue", "Sphere", [0.25, 0.05, 0.1], [0.5, 0.55, 0.5], "#2D6CB5"),
        solid("Box", "Box", [0, 0.1, -0.3], [0.45, 0.3, 0.35], "#C49A6C")])
    return [sack, bags]


def heap_template():
    """The load left behind at the depot."""
    kids = []
    for n, (x, z, s, c) in enumerate([(0, 0, 2.2, "#4A4A44"), (-0.9, 0.5, 1.2, "#2B2D31"),
                                      (0.8, -0.4, 1.1, "#2D6CB5"), (0.3, 0.8, 0.9, "#7BB661"),
                                      (-0.4, -0.8, 0.8, "#C49A6C")], 1):
        kids.append(solid(f"Pile{n}", "Sphere", [x, s * 0.22, z], [s, s * 0.5, s], c))
    return obj(HEAP_TEMPLATE, children=kids)


def marked(point):
    """A point of the open world, shown on the radar."""
    point.setdefault("components", []).append(
        {"type": "MapMarker", "markerSprite": "builtin:circle", "markerSize": 14})
    return point


def point_at(name, spot):
    x, z, heading = spot
    t = {"position": r3([x, 0, z])}
    if heading:
        t["rotation"] = r3([0, heading, 0])
    return {"template": PICKUP_POINT, "name": name, "transform": t}


def lane_spots():
    """Every pickup spot the levels may use: the right-hand lanes in the middle of each road
    segment between two junctions, so that the ground is free and flat at road height."""
    spots = []
    for line in ROAD_LINES:
        for mid in BLOCK_CENTRES:
            for north in (True, False):
                spots.append(ns(line, mid, north))
            for east in (True, False):
                spots.append(ew(line, mid, east))
    return spots


# The open world's group: ten points spread over the whole city, placed relative to the
# group's root (which is copied to the world's origin).
def open_world_spots():
    return [ns(-120, -150), ew(-120, 90), ns(0, -30, False), ew(60, -150, False),
            ns(60, 150, False), ew(120, 30), ns(-180, 90), ew(0, 150), ns(180, -90, False),
            ew(-60, -30, False)]


def pickup_group_template():
    return obj(PICKUP_GROUP, children=[marked(point_at(f"TrashPoint{k}", spot))
                                       for k, spot in enumerate(open_world_spots(), 1)])


def templates():
    return [pickup_point_template(), dropoff_point_template(), pickup_group_template(),
            heap_template()] + sack_templates()
