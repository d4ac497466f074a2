#!/usr/bin/env python3
"""Writes the gameplay scene, assets/scenes/DovovOzuzuGameplay.json.

    python3 tools/gen_gameplay_scene.py                      every component; all must exist
    python3 tools/gen_gameplay_scene.py --omit-unregistered  leaves out component types (and
                                                             the bindings that call them) not
                                                             yet registered in src/
    python3 tools/gen_gameplay_scene.py --keep-unregistered  writes them anyway, unchecked

Run it from anywhere; it finds the repository from its own place. The file it writes is
committed: edit this script, run it, commit both.

The vehicle list, in the order the main menu's vehicle list must repeat (SelectedVehicle):

    0  GarbageTruck   green rear-loader truck          (truck)
    1  AutoRickshaw   yellow and green motor rickshaw  (rickshaw, no back door)
    2  CompactTruck   small blue tipper truck          (truck)
    3  HeavyTruck     big orange three-axle truck      (truck)
    4  CargoRickshaw  red cargo rickshaw with a door   (rickshaw, back door)

The level list: Level1 .. Level15, under Levels/, in that order. Their names are the store
keys the menu reads ("Level3IsLock", "Level3IsCompleted"); never rename one without the menu.
Levels 4, 9 and 15 are won at the depot's drop-off area.

The city: a 6 x 6 grid of blocks, 48 m square, between roads 12 m wide. Road centre lines
run at -180, -120, ..., 180 on both axes; block (i, j) has its centre at x = -150 + 60 i,
z = -150 + 60 j. Lanes are 3 m either side of a centre line (traffic keeps right). The road
surface is at y = 0; pavements are 0.15 m high. The depot is block (5, 0), the park block
(2, 3) and the market square block (3, 2).
"""

import argparse
import json
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen import (Ref, GenError, r3, obj, solid, child_box, mesh, box_collider, binding,  # noqa
                      read_registry, omit_unregistered, unknown_types, check_scene, write_json)
import uigen as ui  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENE_FILE = os.path.join(ROOT, "assets", "scenes", "DovovOzuzuGameplay.json")
OBJECT_BUDGET = 2500

MANAGER = "GameManager"
MANAGER_TYPE = "DovovOzuzuGameManager"
CHASE_CAMERA = "TrashVehicleCamera"

# --- the city grid ---------------------------------------------------------------------

ROAD_LINES = [-180 + 60 * k for k in range(7)]
BLOCK_CENTRES = [-150 + 60 * i for i in range(6)]
BLOCK = 48.0
ROAD = 12.0
LANE = 3.0
CURB = 0.15
CITY_EDGE = 186.0  # outer edge of the ring road
DEPOT_BLOCK = (5, 0)
PARK_BLOCK = (2, 3)
MARKET_BLOCK = (3, 2)

# A soft, sunny palette: walls, then roofs a shade darker.
WALLS = ["#E9D8B4", "#D9937A", "#9FB7C4", "#F0C77E", "#A8C8B8", "#EDE6D8", "#C98590",
         "#93A9CF", "#BBAE9C", "#E3B59A", "#B7C98F"]
ROOFS = ["#6F5E55", "#55606F", "#7A4E48", "#4E6A5E", "#6B6478"]
ASPHALT = "#5A5F68"
PAVEMENT = "#CBC5B8"
GRASS = "#86B86A"
TRUNK = "#86593A"
LEAVES = ["#5E9F4B", "#73B35A", "#4F8C43", "#8DBF5E"]
METAL = "#3C4149"
LAMP_GLOW = "#FFF1C1"


def look_from(eye, target):
    """(position, rotation) of a camera at `eye` looking at `target`: the rotation's x looks
    down, its y is the heading."""
    dx, dy, dz = (target[k] - eye[k] for k in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return list(eye), [pitch, yaw, 0]


# --- city --------------------------------------------------------------------------------

def building(name, x, z, w, d, h, rng, base_y=CURB):
    """A block of flats: walls with windows, a darker roof slab, sometimes a rooftop box."""
    wall = rng.choice(WALLS)
    size = [w, h, d]
    # The facade texture holds 4 x 4 windows: one every 3.5 m across, one a storey up.
    tiling = [max(2, round(w / 3.5)) / 4, max(2, round(h / 3.2)) / 4]
    kids = [child_box("Roof", size, [0, h / 2 + 0.2, 0], [w + 0.6, 0.4, d + 0.6],
                      rng.choice(ROOFS))]
    if rng.random() < 0.35:
        kids.append(child_box("RooftopUnit", size,
                              [rng.uniform(-w / 4, w / 4), h / 2 + 1.2, rng.uniform(-d / 4, d / 4)],
                              [3, 1.6, 3], "#A9ADB3"))
    if h > 18 and rng.random() < 0.4:  # a narrower top tier on some of the tall ones
        tw, td, th = w * 0.6, d * 0.6, rng.uniform(4, 9)
        kids.append(child_box("UpperTier", size, [0, h / 2 + 0.4 + th / 2, 0], [tw, th, td],
                              wall, texture="windows",
                              tiling=[max(2, round(tw / 3.5)) / 4, max(1, round(th / 3.2)) / 4]))
        kids.append(child_box("UpperRoof", size, [0, h / 2 + 0.4 + th + 0.2, 0],
                              [tw + 0.5, 0.4, td + 0.5], rng.choice(ROOFS)))
    return solid(name, "Box", [x, base_y + h / 2, z], size, wall, texture="windows",
                 tiling=tiling, collider=True, children=kids)


def tree(name, x, z, rng, y=CURB, scale=1.0):
    trunk = [0.35 * scale, 1.2 * scale, 0.35 * scale]
    crown = 3.0 * scale * rng.uniform(0.85, 1.2)
    return solid(name, "Cylinder", [x, y + trunk[1], z], trunk, TRUNK, children=[
        child_box("Crown", trunk, [0, trunk[1] + crown * 0.35, 0], [crown, crown * 0.9, crown],
                  rng.choice(LEAVES), kind="Sphere")])


def lamp(name, x, z):
    pole = [0.2, 3.0, 0.2]
    return solid(name, "Cylinder", [x, CURB + 3.0, z], pole, METAL, children=[
        child_box("Lamp", pole, [0, 3.1, 0], [0.7, 0.3, 0.7], LAMP_GLOW, unlit=True)])


def bench(name, x, z, heading):
    seat = [1.8, 0.12, 0.55]
    return solid(name, "Box", [x, CURB + 0.45, z], seat, "#A86B3C", rot=[0, heading, 0], children=[
        child_box("Backrest", seat, [0, 0.3, -0.25], [1.8, 0.45, 0.08], "#A86B3C"),
        child_box("Legs", seat, [0, -0.25, 0], [1.5, 0.4, 0.4], METAL)])


def bin_(name, x, z, color="#2E7D4F"):
    return solid(name, "Cylinder", [x, CURB + 0.5, z], [0.6, 0.5, 0.6], color)


def block_lots(rng):
    """How a block is cut into buildings: (x0, z0, x1, z1) in block-local metres."""
    a, b, g = -20.0, 20.0, 1.0  # inner area edges, half gap
    style = rng.choices(["four", "long", "three", "one"], [4, 3, 3, 1])[0]
    if style == "four":
        return [(a, a, -g, -g), (g, a, b, -g), (a, g, -g, b), (g, g, b, b)]
    if style == "long":
        return [(a, g, b, b), (a, a, -g, -g), (g, a, b, -g)]
    if style == "three":
        return [(a, a, -g, b), (g, a, b, -g), (g, g, b, b)]
    return [(a + 3, a + 3, b - 3, b - 3)]


def city_block(i, j, rng):
    cx, cz = BLOCK_CENTRES[i], BLOCK_CENTRES[j]
    ring = max(abs(i - 2.5), abs(j - 2.5))  # 0.5 at the centre, 2.5 at the edge
    lo, hi = {0.5: (16, 34), 1.5: (9, 22), 2.5: (6, 13)}[ring]
    kids = [solid("Pavement", "Box", [0, CURB / 2, 0], [BLOCK, CURB, BLOCK], PAVEMENT,
                  texture="concrete", tiling=[12, 12], collider=True)]
    for n, (x0, z0, x1, z1) in enumerate(block_lots(rng), 1):
        lw, ld = x1 - x0, z1 - z0
        if rng.random() < 0.12 and len(kids) > 1:  # a small garden instead of a house
            kids.append(solid(f"Garden{n}", "Box", [(x0 + x1) / 2, CURB + 0.05, (z0 + z1) / 2],
                              [lw - 2, 0.1, ld - 2], GRASS, texture="grass", tiling=[4, 4]))
            kids.append(tree(f"GardenTree{n}", (x0 + x1) / 2, (z0 + z1) / 2, rng, y=CURB + 0.1))
            continue
        w = lw * rng.uniform(0.78, 1.0)
        d = ld * rng.uniform(0.78, 1.0)
        # Keep the street front: push each house to the outer edges of its lot.
        x = x0 + w / 2 if (x0 + x1) / 2 < 0 else x1 - w / 2
        z = z0 + d / 2 if (z0 + z1) / 2 < 0 else z1 - d / 2
        kids.append(building(f"Building{n}", x, z, w, d, rng.uniform(lo, hi), rng))
    # Street furniture on the pavement, 2 m in from the curb.
    e = BLOCK / 2 - 2
    kids.append(lamp("LampNE", e, e))
    kids.append(lamp("LampSW", -e, -e))
    for k, (tx, tz) in enumerate([(0, e), (0, -e), (e, 0), (-e, 0)], 1):
        kids.append(tree(f"StreetTree{k}", tx + rng.uniform(-6, 6) * (tz != 0),
                         tz + rng.uniform(-6, 6) * (tx != 0), rng, scale=1.0))
    kids.append(bin_("Bin", e, -e + 3))
    if rng.random() < 0.5:
        kids.append(bench("Bench", -e + 0.3, e - 6, 90))
    return obj(f"Block_{i}_{j}", pos=[cx, 0, cz], children=kids)


def park_block(i, j, rng):
    cx, cz = BLOCK_CENTRES[i], BLOCK_CENTRES[j]
    kids = [
        solid("Pavement", "Box", [0, CURB / 2, 0], [BLOCK, CURB, BLOCK], PAVEMENT,
              texture="concrete", tiling=[12, 12], collider=True),
        solid("Lawn", "Box", [0, CURB + 0.03, 0], [BLOCK - 6, 0.06, BLOCK - 6], GRASS,
              texture="grass", tiling=[8, 8]),
        solid("PathNS", "Box", [0, CURB + 0.07, 0], [3, 0.04, BLOCK - 6], "#D8CDB4",
              texture="concrete", tiling=[1, 10]),
        solid("PathEW", "Box", [0, CURB + 0.07, 0], [BLOCK - 6, 0.04, 3], "#D8CDB4",
              texture="concrete", tiling=[10, 1]),
        solid("Pond", "Cylinder", [10, CURB + 0.08, 10], [12, 0.04, 9], "#5FA8D3"),
        solid("FountainBasin", "Cylinder", [0, CURB + 0.35, 0], [5, 0.3, 5], "#D6D2C8",
              collider=True),
        solid("FountainWater", "Cylinder", [0, CURB + 0.62, 0], [4.2, 0.02, 4.2], "#7CC3E8"),
        solid("FountainSpout", "Cylinder", [0, CURB + 1.2, 0], [0.6, 0.9, 0.6], "#D6D2C8"),
    ]
    spots = [(-14, -14), (-18, -6), (-8, -18), (-16, 14), (-6, 17), (16, -14), (14, -6),
             (6, -16), (18, 17), (-19, 3), (3, 19), (19, -19)]
    for n, (x, z) in enumerate(spots, 1):
        kids.append(tree(f"Tree{n}", x, z, rng, y=CURB + 0.06, scale=rng.uniform(0.9, 1.3)))
    for n, (x, z, h) in enumerate([(-4, 8, 0), (4, -8, 180), (-8, -4, 90), (8, 4, 270)], 1):
        kids.append(bench(f"Bench{n}", x, z, h))
    kids.append(bin_("Bin1", -3, 11))
    kids.append(bin_("Bin2", 3, -11))
    e = BLOCK / 2 - 1.5
    kids.append(lamp("LampNE", e, e))
    kids.append(lamp("LampSW", -e, -e))
    return obj(f"Park_{i}_{j}", pos=[cx, 0, cz], children=kids)


def market_block(i, j, rng):
    cx, cz = BLOCK_CENTRES[i], BLOCK_CENTRES[j]
    kids = [solid("Plaza", "Box", [0, CURB / 2, 0], [BLOCK, CURB, BLOCK], "#DCCFB8",
                  texture="concrete", tiling=[16, 16], collider=True)]
    awnings = ["#E4572E", "#29A19C", "#F3A712", "#6C5B7B", "#4F86C6", "#E15A97"]
    stalls = [(-12, -12), (0, -12), (12, -12), (-12, 12), (0, 12), (12, 12)]
    for n, (x, z) in enumerate(stalls, 1):
        counter = [6, 1.0, 3]
        kids.append(solid(f"Stall{n}", "Box", [x, CURB + 0.5, z], counter, "#B88B5A",
                          collider=True, children=[
                              child_box("Awning", counter, [0, 2.2, 0], [6.6, 0.15, 3.6],
                                        awnings[n - 1], texture="stripes", tiling=[3, 1]),
                              child_box("PostL", counter, [-2.9, 1.1, 1.4], [0.12, 2.2, 0.12],
                                        METAL),
                              child_box("PostR", counter, [2.9, 1.1, 1.4], [0.12, 2.2, 0.12],
                                        METAL),
                              child_box("Crates", counter, [0, 0.65, 0], [4.8, 0.3, 2.2],
                                        rng.choice(["#F2A541", "#7BB661", "#E35D5B"]))]))
    kids += [
        solid("FountainBasin", "Cylinder", [0, CURB + 0.4, 0], [7, 0.4, 7], "#D6D2C8",
              collider=True),
        solid("FountainWater", "Cylinder", [0, CURB + 0.82, 0], [6.2, 0.02, 6.2], "#7CC3E8"),
        solid("FountainColumn", "Cylinder", [0, CURB + 1.8, 0], [0.9, 1.4, 0.9], "#D6D2C8"),
        solid("FountainTop", "Sphere", [0, CURB + 3.4, 0], [1.6, 1.6, 1.6], "#7CC3E8"),
        tree("TreeNE", 20, 20, rng), tree("TreeNW", -20, 20, rng),
        tree("TreeSE", 20, -20, rng), tree("TreeSW", -20, -20, rng),
        bin_("Bin1", 6, 0), bin_("Bin2", -6, 0, "#2D6CB5"),
        lamp("LampE", 20, 0), lamp("LampW", -20, 0),
    ]
    return obj(f"Market_{i}_{j}", pos=[cx, 0, cz], children=kids)


def depot_block(i, j):
    """The depot: a fenced yard open to the north and west roads, a garage, an office, the
    recycling containers and the painted drop-off area."""
    cx, cz = BLOCK_CENTRES[i], BLOCK_CENTRES[j]
    h = BLOCK / 2
    fence = "#8C949E"
    kids = [
        solid("Yard", "Box", [0, 0.01, 0], [BLOCK, 0.02, BLOCK], "#B9B4AA", texture="concrete",
              tiling=[10, 10], collider=True),
        solid("FenceSouth", "Box", [0, 0.8, -h + 0.2], [BLOCK, 1.6, 0.2], fence, texture="grid",
              tiling=[24, 1], collider=True),
        solid("FenceEast", "Box", [h - 0.2, 0.8, 0], [0.2, 1.6, BLOCK], fence, texture="grid",
              tiling=[24, 1], collider=True),
        solid("FenceNorthEast", "Box", [h - 8, 0.8, h - 0.2], [16, 1.6, 0.2], fence,
              texture="grid", tiling=[8, 1], collider=True),
        solid("FenceWestSouth", "Box", [-h + 0.2, 0.8, -h + 8], [0.2, 1.6, 16], fence,
              texture="grid", tiling=[8, 1], collider=True),
        solid("Garage", "Box", [12, 5, -15], [22, 10, 16], "#C7CDD3", texture="bricks",
              tiling=[6, 3], collider=True, children=[
                  child_box("Roof", [22, 10, 16], [0, 5.25, 0], [23, 0.5, 17], "#2E9E5B"),
                  child_box("DoorLeft", [22, 10, 16], [-5, -1, 8.02], [8, 7, 0.1], "#59636E",
                            texture="grid", tiling=[1, 6]),
                  child_box("DoorRight", [22, 10, 16], [5, -1, 8.02], [8, 7, 0.1], "#59636E",
                            texture="grid", tiling=[1, 6])]),
        solid("Office", "Box", [18, 3, 8], [8, 6, 8], "#F1ECE0", texture="windows",
              tiling=[2, 2], collider=True, children=[
                  child_box("Roof", [8, 6, 8], [0, 3.2, 0], [8.6, 0.4, 8.6], "#2E9E5B")]),
        # Painted area where the vehicles empty their load.
        solid("DropoffArea", "Box", [-8, 0.03, -8], [16, 0.02, 16], "#F2C230",
              texture="stripes", tiling=[4, 4]),
        solid("DropoffArrow", "Box", [-8, 0.045, 4], [4, 0.01, 6], "#FFFFFF", texture="arrow",
              unlit=True, rot=[0, 180, 0]),
        solid("SignPost", "Cylinder", [-20, 2, 2], [0.2, 2, 0.2], METAL, rot=[0, 270, 0], children=[
            child_box("Board", [0.2, 2, 0.2], [0, 2.3, 0], [4, 1.6, 0.15], "#2E9E5B"),
            child_box("Arrow", [0.2, 2, 0.2], [0, 2.3, 0.09], [1.4, 1.2, 0.02], "#FFFFFF",
                      texture="arrow", unlit=True)]),
    ]
    for n, (color, x) in enumerate([("#2D6CB5", -18), ("#2E7D4F", -12), ("#F2C230", -6)], 1):
        kids.append(solid(f"RecyclingContainer{n}", "Box", [x, 1.1, -21.5], [5, 2.2, 2.6], color,
                          collider=True))
    kids.append(lamp("LampNW", -h + 2, h - 2))
    kids.append(lamp("LampYard", 2, 2))
    return obj(f"Depot_{i}_{j}", pos=[cx, 0, cz], children=kids)


def roads():
    """Road strips with lane markings between the junctions; the junctions show the road
    surface below them."""
    kids = []
    for k, line in enumerate(ROAD_LINES):
        for m, mid in enumerate(BLOCK_CENTRES):
            kids.append(solid(f"NorthSouth_{k}_{m}", "Box", [line, 0.01, mid], [ROAD, 0.02, BLOCK],
                              ASPHALT, texture="road", tiling=[1, 4], shadows=False))
            kids.append(solid(f"EastWest_{k}_{m}", "Box", [mid, 0.01, line], [ROAD, 0.02, BLOCK],
                              ASPHALT, texture="road", tiling=[1, 4], rot=[0, 90, 0],
                              shadows=False))
    return obj("Roads", children=kids)


def outskirts(rng):
    """Outside the ring road: a pavement strip, a hedge that keeps the vehicles in town, the
    meadow and a few hills on the horizon."""
    e, w = CITY_EDGE, 6.0
    strip, hedge = e + w / 2, e + w + 1.0
    span = 2 * (e + w)
    kids = [
        solid("PavementNorth", "Box", [0, CURB / 2, strip], [span, CURB, w], PAVEMENT,
              texture="concrete", tiling=[64, 1], collider=True),
        solid("PavementSouth", "Box", [0, CURB / 2, -strip], [span, CURB, w], PAVEMENT,
              texture="concrete", tiling=[64, 1], collider=True),
        solid("PavementEast", "Box", [strip, CURB / 2, 0], [w, CURB, span - 2 * w], PAVEMENT,
              texture="concrete", tiling=[1, 64], collider=True),
        solid("PavementWest", "Box", [-strip, CURB / 2, 0], [w, CURB, span - 2 * w], PAVEMENT,
              texture="concrete", tiling=[1, 64], collider=True),
        solid("HedgeNorth", "Box", [0, 0.8, hedge], [span + 4, 1.6, 2], "#4E8C43",
              texture="grass", tiling=[80, 1], collider=True),
        solid("HedgeSouth", "Box", [0, 0.8, -hedge], [span + 4, 1.6, 2], "#4E8C43",
              texture="grass", tiling=[80, 1], collider=True),
        solid("HedgeEast", "Box", [hedge, 0.8, 0], [2, 1.6, span + 4], "#4E8C43",
              texture="grass", tiling=[1, 80], collider=True),
        solid("HedgeWest", "Box", [-hedge, 0.8, 0], [2, 1.6, span + 4], "#4E8C43",
              texture="grass", tiling=[1, 80], collider=True),
    ]
    n = 0
    while n < 26:
        x, z = rng.uniform(-300, 300), rng.uniform(-300, 300)
        if max(abs(x), abs(z)) < hedge + 8:
            continue
        n += 1
        kids.append(tree(f"MeadowTree{n}", x, z, rng, y=0, scale=rng.uniform(1.0, 1.6)))
    for n, (x, z, s) in enumerate([(-330, 250, 120), (60, 380, 160), (360, 120, 140),
                                   (330, -300, 130), (-60, -390, 170), (-380, -120, 150)], 1):
        kids.append(solid(f"Hill{n}", "Sphere", [x, -s * 0.28, z], [s, s * 0.7, s * 0.9],
                          "#7DAF62", shadows=False))
    return obj("Outskirts", children=kids)


def city(rng):
    kids = [
        # The ground and the road surface are the floor the wheels ride on.
        solid("Ground", "Box", [0, -0.55, 0], [900, 1, 900], GRASS, texture="grass",
              tiling=[120, 120], collider=True),
        solid("RoadSurface", "Box", [0, -0.25, 0], [2 * CITY_EDGE, 0.5, 2 * CITY_EDGE], ASPHALT,
              texture="asphalt", tiling=[60, 60], collider=True, shadows=False),
        roads(),
    ]
    blocks = []
    for i in range(6):
        for j in range(6):
            if (i, j) == DEPOT_BLOCK:
                blocks.append(depot_block(i, j))
            elif (i, j) == PARK_BLOCK:
                blocks.append(park_block(i, j, rng))
            elif (i, j) == MARKET_BLOCK:
                blocks.append(market_block(i, j, rng))
            else:
                blocks.append(city_block(i, j, rng))
    kids.append(obj("Blocks", children=blocks))
    kids.append(outskirts(rng))
    return obj("City", children=kids)


# --- vehicles ----------------------------------------------------------------------------

def toggle_animator(param, default, rest, moved, rest_rot, moved_rot, move_time, back_time,
                    path=""):
    """A two-pose animator: `param` away from its default moves to `moved`, back to the
    default returns to `rest`. It starts disabled; the trash sequences enable it, and disabling
    it puts the part back at rest. The motions run on real time so that they keep pace with
    the sequences' real-time waits while the game clock stands still."""
    return {
        "type": "Animator", "enabled": False, "unscaledTime": True, "initialState": rest,
        "parameters": [{"name": param, "default": default}],
        "states": [{"name": rest, "pose": [{"path": path, "rotation": rest_rot}]},
                   {"name": moved, "pose": [{"path": path, "rotation": moved_rot}]}],
        "transitions": [
            {"from": rest, "to": moved, "when": [{"param": param, "value": not default}],
             "duration": move_time},
            {"from": moved, "to": rest, "when": [{"param": param, "value": default}],
             "duration": back_time}],
    }


def wheel_objects(wheels, width, color="#2B2D31"):
    """The visible wheels; the controller spins and steers them through `visual`."""
    return [obj(name, pos=pos, scale=[width, 2 * r, 2 * r],
                components=[mesh("Wheel", color, texture="wheel")])
            for name, pos, r, _steer, _drive in wheels]


def controller(wheels, vehicle_path, **tuning):
    c = {"type": "VehicleController", "wheels": [
        {"position": pos, "radius": r, "steer": steer, "drive": drive,
         "visual": Ref(f"{vehicle_path}/{name}")}
        for name, pos, r, steer, drive in wheels]}
    c.update(tuning)
    return c


def engine_sounds(pitch):
    # Hidden until the manager shows the chosen vehicle's sounds; the hum starts with them.
    return obj("All Audio Sources", active=False, children=[
        obj("EngineSound", components=[{"type": "AudioSource", "clip": "engine", "loop": True,
                                        "playOnAwake": True, "volume": 0.55, "pitch": pitch}])])


def camera_obj(name, pos, rot, active=False, fov=55):
    return obj(name, pos=pos, rot=rot, active=active,
               components=[{"type": "Camera", "fieldOfView": fov, "backgroundColor": SKY}])


def trash_bin(name, size, color, lid_color, active=False):
    """A wheelie bin: the body and a "Cap" hinged at its back edge that flips open to let
    the trash fall out."""
    w, h, d = size
    cap = obj("Cap", pos=[0, h, -d / 2], components=[
        toggle_animator("CloseBasket", False, "Closed", "Open", [0, 0, 0], [-115, 0, 0], 0.8,
                        0.8)], children=[
        solid("Lid", "Box", [0, 0.04, d / 2], [w + 0.06, 0.08, d + 0.06], lid_color)])
    return obj(name, active=active, children=[
        solid("Body", "Box", [0, h / 2, 0], [w, h, d], color),
        solid("Handle", "Box", [0, h - 0.1, -d / 2 - 0.06], [w * 0.8, 0.06, 0.06], METAL),
        cap])


def truck(name, path, cfg):
    """A trash truck from its proportions: cab at the front, the tank behind it (tipping
    about its rear edge), the rear door hinged at the tank's top, and the basket holder
    arms at the back that lift a bin over the opened door."""
    L, W, r = cfg["length"], cfg["width"], cfg["wheel"]
    zf, zr = L / 2, -L / 2
    y0 = r + 0.3                      # top of the chassis
    cab_len, cab_h, tank_h = cfg["cab"], cfg["cab_height"], cfg["tank_height"]
    cab_z0 = zf - 0.15 - cab_len
    tank_z0, tank_z1 = zr + 0.15, cab_z0 - 0.15
    tank_len = tank_z1 - tank_z0
    xw = W / 2 - 0.2
    wheels = [("WheelFL", [-xw, r, cfg["front_axle"]], r, True, False),
              ("WheelFR", [xw, r, cfg["front_axle"]], r, True, False)]
    for n, z in enumerate(cfg["rear_axles"], 1):
        wheels += [(f"WheelR{n}L", [-xw, r, z], r, False, True),
                   (f"WheelR{n}R", [xw, r, z], r, False, True)]
    body, cab, trim = cfg["body"], cfg["cab_color"], cfg["trim"]
    glass = "#2C3E50"

    cab_obj = solid("Cab", "Box", [0, y0 + cab_h / 2, cab_z0 + cab_len / 2], [W, cab_h, cab_len],
                    cab, children=[
                        child_box("Windshield", [W, cab_h, cab_len],
                                  [0, cab_h * 0.18, cab_len / 2 + 0.01],
                                  [W - 0.3, cab_h * 0.4, 0.04], glass),
                        child_box("SideWindowL", [W, cab_h, cab_len],
                                  [-W / 2 - 0.01, cab_h * 0.18, cab_len * 0.1],
                                  [0.04, cab_h * 0.38, cab_len * 0.55], glass),
                        child_box("SideWindowR", [W, cab_h, cab_len],
                                  [W / 2 + 0.01, cab_h * 0.18, cab_len * 0.1],
                                  [0.04, cab_h * 0.38, cab_len * 0.55], glass),
                        child_box("Beacon", [W, cab_h, cab_len], [0, cab_h / 2 + 0.08, 0],
                                  [W * 0.45, 0.16, 0.3], "#FFB020", unlit=True),
                        child_box("HeadlightL", [W, cab_h, cab_len],
                                  [-W / 2 + 0.35, -cab_h / 2 + 0.3, cab_len / 2 + 0.01],
                                  [0.4, 0.22, 0.04], "#FFF6D5", unlit=True),
                        child_box("HeadlightR", [W, cab_h, cab_len],
                                  [W / 2 - 0.35, -cab_h / 2 + 0.3, cab_len / 2 + 0.01],
                                  [0.4, 0.22, 0.04], "#FFF6D5", unlit=True)])
    tank_size = [W, tank_h, tank_len]
    door = obj("Door", pos=[0, tank_h, -0.03], components=[
        toggle_animator("CloseDoor", True, "Closed", "Open", [0, 0, 0], [100, 0, 0], 1.5, 1.5)],
        children=[solid("DoorPanel", "Box", [0, -tank_h / 2, -0.06], [W - 0.1, tank_h - 0.1, 0.12],
                        cfg["door"]),
                  solid("TailLightL", "Box", [-W / 2 + 0.25, -tank_h + 0.35, -0.13],
                        [0.3, 0.2, 0.03], "#E53935", unlit=True),
                  solid("TailLightR", "Box", [W / 2 - 0.25, -tank_h + 0.35, -0.13],
                        [0.3, 0.2, 0.03], "#E53935", unlit=True)])
    tank = obj("Tank", pos=[0, y0, tank_z0], components=[
        toggle_animator("ResetTank", True, "Rest", "Tipped", [0, 0, 0], [-32, 0, 0], 1.8, 2.0)],
        children=[solid("TankBody", "Box", [0, tank_h / 2, tank_len / 2], tank_size, body),
                  solid("Stripe", "Box", [0, tank_h * 0.3, tank_len / 2],
                        [W + 0.02, 0.25, tank_len + 0.02], trim)] + [
                  solid(f"Rib{k}", "Box", [0, tank_h / 2, tank_len * k / 4],
                        [W + 0.08, tank_h - 0.1, 0.12], cfg["door"]) for k in (1, 2, 3)] + [
                  door])
    # The holder's arms hang behind the truck with a bin at their ends; lifting swings the
    # bin up and over into the opened door.
    arm_len = cfg["arm"]
    holder = obj("BasketHolder", pos=[0, y0 + 0.2, zr - 0.1], components=[
        toggle_animator("ReverseHolder", True, "Down", "Up", [0, 0, 0], [135, 0, 0], 2.5, 1.8)],
        children=[
            solid("ArmL", "Box", [-W / 2 + 0.3, 0, -arm_len / 2], [0.18, 0.18, arm_len], METAL),
            solid("ArmR", "Box", [W / 2 - 0.3, 0, -arm_len / 2], [0.18, 0.18, arm_len], METAL),
            solid("Crossbar", "Box", [0, 0, -arm_len], [W - 0.4, 0.16, 0.16], METAL),
            obj("BasketSeat", pos=[0, -(y0 + 0.2), -arm_len - 0.45], children=[
                trash_bin("TrashBasket", [0.8, 1.05, 0.8], "#2E7D4F", "#256B42")])])
    parts = [
        solid("Chassis", "Box", [0, r + 0.15, 0], [W - 0.3, 0.3, L - 0.3], "#33373E"),
        solid("Bumper", "Box", [0, r + 0.1, zf - 0.05], [W + 0.05, 0.3, 0.2], "#33373E"),
        cab_obj, tank, holder,
        obj("InstantiatePosition", pos=[0, y0 + tank_h * 0.6, tank_z0 + 0.3]),
        obj("GarbagePosition", pos=[0, 0.3, zr - 2.2]),
        camera_obj("PickupCamera", *look_from([W + 3.5, 3.4, zr - 7.5], [0, 2.0, zr])),
        camera_obj("DropoffCamera", *look_from([-W - 5.5, 4.8, zr - 9], [0, 0.8, zr - 1.5])),
        engine_sounds(cfg["pitch"]),
    ] + wheel_objects(wheels, 0.45 if r < 0.55 else 0.5)
    comps = [
        {"type": "Rigidbody", "mass": cfg["mass"], "angularDrag": 0.1},
        box_collider(size=[W, y0 + tank_h - r - 0.1, L],
                     center=[0, (r + 0.1 + y0 + tank_h) / 2, 0]),
        controller(wheels, path, **cfg["tuning"]),
        {"type": "DovovOzuzuControl",
         "trashBasketHolder": Ref(f"{path}/BasketHolder"),
         "garbageSacksToPick": ["@" + t for t in SACK_TEMPLATES],
         "garbageSacksToDrop": "@" + HEAP_TEMPLATE,
         "instantiatePosition": Ref(f"{path}/InstantiatePosition"),
         "garbagePosition": Ref(f"{path}/GarbagePosition"),
         "trashBasketPicked": Ref(f"{path}/BasketHolder/BasketSeat/TrashBasket"),
         "trashPickupCamera": Ref(f"{path}/PickupCamera"),
         "trashDropoffCamera": Ref(f"{path}/DropoffCamera"),
         "tank": Ref(f"{path}/Tank"),
         "door": Ref(f"{path}/Tank/Door")},
    ]
    return obj(name, pos=VEHICLE_PARK, rot=[0, VEHICLE_PARK_HEADING, 0], tag="Player",
               active=False, components=comps, children=parts)


def rickshaw(name, path, cfg):
    """A motor rickshaw: one steered wheel in front, two driven ones behind, a canopy over the
    driver, a tipping garbage container at the back and a side-mounted basket holder."""
    body, top, trim = cfg["body"], cfg["top"], cfg["trim"]
    r = 0.3
    wheels = [("WheelFront", [0, r, 1.15], r, True, False),
              ("WheelRearL", [-0.62, r, -0.85], r, False, True),
              ("WheelRearR", [0.62, r, -0.85], r, False, True)]
    glass = "#2C3E50"
    canopy = obj("Canopy", children=[
        solid("Roof", "Box", [0, 1.95, 0.15], [1.4, 0.08, 2.0], top),
        solid("PillarFL", "Box", [-0.6, 1.45, 1.05], [0.06, 0.95, 0.06], METAL),
        solid("PillarFR", "Box", [0.6, 1.45, 1.05], [0.06, 0.95, 0.06], METAL),
        solid("PillarRL", "Box", [-0.6, 1.45, -0.75], [0.06, 0.95, 0.06], METAL),
        solid("PillarRR", "Box", [0.6, 1.45, -0.75], [0.06, 0.95, 0.06], METAL),
        solid("Windshield", "Box", [0, 1.5, 1.07], [1.1, 0.6, 0.03], glass)])
    container_size = [1.3, 0.75, 1.05]
    container_kids = [solid("Bin", "Box", [0, 0.375, 0.525], container_size, trim),
                      solid("Rim", "Box", [0, 0.76, 0.525], [1.36, 0.06, 1.1], METAL)]
    back_door_path = None
    if cfg["back_door"]:
        container_kids.append(obj("BackDoor", pos=[0, 0.75, -0.02], components=[
            toggle_animator("CloseDoor", True, "Closed", "Open", [0, 0, 0], [95, 0, 0], 1.2,
                            1.2)], children=[
            solid("DoorPanel", "Box", [0, -0.36, -0.03], [1.28, 0.7, 0.06], body)]))
        back_door_path = "GarbageContainer/BackDoor"
    container = obj("GarbageContainer", pos=[0, 0.55, -1.5], components=[
        toggle_animator("ReverseRotation", True, "Rest", "Tipped", [0, 0, 0], [-48, 0, 0], 1.6,
                        1.6)], children=container_kids)
    holder = obj("BasketHolder", pos=[0.72, 1.35, -1.15], components=[
        toggle_animator("ReverseHolder", True, "Down", "Up", [0, 0, 0], [0, 0, 150], 1.8, 1.8)],
        children=[
            solid("Arm", "Box", [0.28, -0.45, 0], [0.08, 1.05, 0.08], METAL, rot=[0, 0, 30]),
            obj("BasketSeat", pos=[0.55, -1.2, 0], children=[
                trash_bin("TrashBasket", [0.5, 0.7, 0.5], "#2E7D4F", "#256B42")])])
    parts = [
        solid("Floor", "Box", [0, 0.5, -0.1], [1.3, 0.14, 2.9], "#33373E"),
        solid("Cowl", "Box", [0, 0.95, 1.2], [0.95, 0.9, 0.5], body, children=[
            child_box("Headlight", [0.95, 0.9, 0.5], [0, 0.15, 0.26], [0.25, 0.25, 0.04],
                      "#FFF6D5", unlit=True, kind="Sphere")]),
        solid("SidePanelL", "Box", [-0.64, 0.85, 0.2], [0.04, 0.6, 1.6], body),
        solid("SidePanelR", "Box", [0.64, 0.85, 0.2], [0.04, 0.6, 1.6], body),
        solid("Seat", "Box", [0, 0.85, -0.15], [1.1, 0.25, 0.6], "#4A3B33"),
        solid("Handlebar", "Cylinder", [0, 1.2, 0.8], [0.05, 0.35, 0.05], METAL,
              rot=[0, 0, 90]),
        canopy, container, holder,
        obj("InstantiatePosition", pos=[0, 1.7, -1.0]),
        obj("GarbagePosition", pos=[0, 0.25, -2.6]),
        camera_obj("TrashPickingCamera", *look_from([3.8, 2.6, -4.8], [0.6, 1.3, -1.0])),
        camera_obj("TrashDroppingCamera", *look_from([-3.4, 3.0, -6.2], [0, 0.6, -2.2])),
        engine_sounds(cfg["pitch"]),
    ] + wheel_objects(wheels, 0.2)
    comps = [
        {"type": "Rigidbody", "mass": cfg["mass"], "angularDrag": 0.1},
        box_collider(size=[1.3, 1.55, 3.0], center=[0, 1.2, 0]),
        controller(wheels, path, **cfg["tuning"]),
        {"type": "TrashRickshawControl",
         "garbageSacksToPick": ["@" + t for t in SACK_TEMPLATES],
         "garbageSacksToDrop": "@" + HEAP_TEMPLATE,
         "instantiatePosition": Ref(f"{path}/InstantiatePosition"),
         "garbagePosition": Ref(f"{path}/GarbagePosition"),
         "trashBasket": Ref(f"{path}/BasketHolder/BasketSeat/TrashBasket"),
         "trashBasketHolder": Ref(f"{path}/BasketHolder"),
         "garbageContainer": Ref(f"{path}/GarbageContainer"),
         "trashPickingCamera": Ref(f"{path}/TrashPickingCamera"),
         "trashDroppingCamera": Ref(f"{path}/TrashDroppingCamera")},
    ]
    if back_door_path:
        comps[-1]["rickshawBackDoor"] = Ref(f"{path}/{back_door_path}")
    v = obj(name, pos=VEHICLE_PARK, rot=[0, VEHICLE_PARK_HEADING, 0], tag="Player",
            active=False, components=comps, children=parts)
    v["_back_door"] = back_door_path
    return v


# Every vehicle waits on the road beside the depot; in the open world it starts there, in a
# level the level's start point moves it.
VEHICLE_PARK = [120.0 + LANE, 0, -140.0]
VEHICLE_PARK_HEADING = 0
SKY = "#A8D4F0"

TRUCK_TUNING = dict(engineForce=14000, brakeForce=34000, topSpeed=70, reverseTopSpeed=20,
                    centerOfMassHeight=0.55, maxSteerAngle=34)

VEHICLES = [
    ("GarbageTruck", "truck", dict(
        length=8.2, width=2.5, wheel=0.55, cab=2.1, cab_height=2.0, tank_height=2.5,
        front_axle=2.6, rear_axles=[-2.3], arm=1.5, mass=3000, pitch=0.8,
        body="#3C9D5D", cab_color="#F4F4EE", trim="#F4F4EE", door="#2F7D4A",
        tuning=TRUCK_TUNING)),
    ("AutoRickshaw", "rickshaw", dict(
        body="#F2C230", top="#2F8F4E", trim="#2F8F4E", back_door=False, mass=450, pitch=1.25,
        tuning=dict(engineForce=2600, brakeForce=6500, topSpeed=55, reverseTopSpeed=15,
                    centerOfMassHeight=0.3, maxSteerAngle=38, antiRoll=45))),
    ("CompactTruck", "truck", dict(
        length=6.4, width=2.2, wheel=0.45, cab=1.8, cab_height=1.8, tank_height=2.0,
        front_axle=2.0, rear_axles=[-1.8], arm=1.3, mass=1800, pitch=0.95,
        body="#3A7BD5", cab_color="#F4F4EE", trim="#F2C230", door="#2F63AD",
        tuning=dict(engineForce=9000, brakeForce=22000, topSpeed=80, reverseTopSpeed=22,
                    centerOfMassHeight=0.45, maxSteerAngle=36))),
    ("HeavyTruck", "truck", dict(
        length=9.6, width=2.6, wheel=0.6, cab=2.3, cab_height=2.2, tank_height=2.8,
        front_axle=3.2, rear_axles=[-1.9, -3.3], arm=1.6, mass=4200, pitch=0.7,
        body="#E8772E", cab_color="#D9DCE0", trim="#33373E", door="#C8621F",
        tuning=dict(engineForce=19000, brakeForce=46000, topSpeed=62, reverseTopSpeed=18,
                    centerOfMassHeight=0.6, maxSteerAngle=32))),
    ("CargoRickshaw", "rickshaw", dict(
        body="#D64541", top="#F3E9D2", trim="#F3E9D2", back_door=True, mass=520, pitch=1.15,
        tuning=dict(engineForce=2900, brakeForce=7000, topSpeed=50, reverseTopSpeed=14,
                    centerOfMassHeight=0.3, maxSteerAngle=36, antiRoll=45))),
]


def vehicles():
    kids = []
    for name, kind, cfg in VEHICLES:
        path = f"TrashVehicles/{name}"
        kids.append(truck(name, path, cfg) if kind == "truck" else rickshaw(name, path, cfg))
    for v in kids:
        v.pop("_back_door", None)
    return obj("TrashVehicles", children=kids)


# --- trash zones and the templates the vehicles copy ----------------------------------

TEMPLATE_DIR = os.path.join(ROOT, "assets", "templates")
PICKUP_POINT = "TrashPickupPoint"
DROPOFF_POINT = "TrashDropoffPoint"
PICKUP_GROUP = "OpenWorldPickupGroup"
SACK_TEMPLATES = ["GarbageSack", "GarbageBags"]
HEAP_TEMPLATE = "GarbageHeap"
POINT_GREEN = "#7CFF6B"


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
        solid("Flash", "Cylinder", [0, 2.5, 0], [0.5, 2.5, 0.5], "#DFFFD8", unlit=True,
              shadows=False),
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
        solid("Beacon", "Cylinder", [0, 3, 0], [0.6, 3, 0.6], "#FFE58A", unlit=True,
              shadows=False)])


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


def gate(name, x, z, heading):
    """A boom barrier across a road: the trigger spans the road, the arm swings up while a
    vehicle is in the zone and down when it leaves."""
    return obj(name, pos=[x, 0, z], rot=[0, heading, 0], tag="Gate", components=[
        box_collider(size=[ROAD, 4, 5], center=[0, 2, 0], trigger=True),
        {"type": "Animator", "unscaledTime": True, "initialState": "Closed",
         "parameters": [{"name": "OpenGate", "default": False}],
         "states": [{"name": "Closed", "pose": [{"path": "Arm", "rotation": [0, 0, 0]}]},
                    {"name": "Open", "pose": [{"path": "Arm", "rotation": [0, 0, 80]}]}],
         "transitions": [
             {"from": "Closed", "to": "Open", "when": [{"param": "OpenGate", "value": True}],
              "duration": 1.2},
             {"from": "Open", "to": "Closed", "when": [{"param": "OpenGate", "value": False}],
              "duration": 1.2}]}], children=[
        solid("Post", "Box", [-ROAD / 2 - 0.4, 0.6, 0], [0.5, 1.2, 0.5], "#D62828"),
        obj("Arm", pos=[-ROAD / 2 - 0.4, 1.05, 0], children=[
            solid("Boom", "Box", [ROAD / 2 + 0.2, 0, 0], [ROAD - 0.2, 0.14, 0.14], "#FFFFFF",
                  texture="stripes", tiling=[6, 1])])])


# Level -> its gates, as (name, x, z, heading): on the detours around the closed streets.
LEVEL_GATES = {6: [("DetourGate", -60, -30, 0)], 13: [("ParadeGate", -60, 90, 0)]}

# --- levels ------------------------------------------------------------------------------

def ns(line, z, north=True):
    """A spot in the right-hand lane of the north-south road at x = line: (x, z, heading)."""
    return (line + LANE, z, 0) if north else (line - LANE, z, 180)


def ew(line, x, east=True):
    """A spot in the right-hand lane of the east-west road at z = line."""
    return (x, line - LANE, 90) if east else (x, line + LANE, 270)


def cutscene(name, path, duration, shots, on_end, extra=(), moves=()):
    """An inactive cutscene object: its camera flown through the shots, given as (eye,
    target) pairs spread evenly over `duration` seconds, then the end binding. `extra` are
    props that only show while it plays; `moves` carry objects (path, from, to) over the
    whole cutscene."""
    waypoints = []
    for k, (eye, target) in enumerate(shots):
        pos, rot = look_from(eye, target)
        waypoints.append({"position": r3(pos), "rotation": r3(rot),
                          "time": round(duration * k / (len(shots) - 1), 3)})
    cam = obj("CutsceneCamera", pos=waypoints[0]["position"], rot=waypoints[0]["rotation"],
              components=[{"type": "Camera", "fieldOfView": 55, "farClipPlane": 900,
                           "backgroundColor": SKY}])
    comp = {"type": "Cutscene", "duration": duration, "camera": Ref(f"{path}/CutsceneCamera"),
            "path": waypoints, "onFinished": [on_end]}
    if moves:
        comp["moves"] = [{"target": Ref(target), "from": r3(a), "to": r3(b)}
                         for target, a, b in moves]
    return obj(name, active=False, components=[comp], children=[cam] + list(extra))


def barrier(name, x, z, heading, length=ROAD):
    return solid(name, "Box", [x, 0.55, z], [length, 1.1, 0.35], "#FFFFFF", texture="stripes",
                 tiling=[length / 2, 1], collider=True, rot=[0, heading, 0], children=[])


def cone(name, x, z):
    return solid(name, "Cylinder", [x, 0.4, z], [0.45, 0.4, 0.45], "#F57C20", children=[
        child_box("Band", [0.45, 0.4, 0.45], [0, 0.1, 0], [0.47, 0.12, 0.47], "#FFFFFF",
                  kind="Cylinder")])


def roadworks(name, road_x=None, road_z=None, at=0.0):
    """A closed road segment: a barrier across each end and cones along it."""
    kids = []
    if road_x is not None:
        kids += [barrier("BarrierSouth", road_x, at - 18, 0),
                 barrier("BarrierNorth", road_x, at + 18, 0)]
        kids += [cone(f"Cone{n}", road_x + (n % 2) * 6 - 3, at - 12 + n * 5) for n in range(5)]
        kids.append(solid("Digging", "Box", [road_x, 0.3, at], [6, 0.6, 10], "#8A6A4A"))
    else:
        kids += [barrier("BarrierWest", at - 18, road_z, 90),
                 barrier("BarrierEast", at + 18, road_z, 90)]
        kids += [cone(f"Cone{n}", at - 12 + n * 5, road_z + (n % 2) * 6 - 3) for n in range(5)]
        kids.append(solid("Digging", "Box", [at, 0.3, road_z], [10, 0.6, 6], "#8A6A4A"))
    return obj(name, children=kids)


def person(name, x, z, color, rng, y=CURB):
    body = [0.5, 0.55, 0.5]
    return solid(name, "Cylinder", [x, y + 0.55, z], body, color, children=[
        child_box("Head", body, [0, 0.8, 0], [0.38, 0.38, 0.38],
                  rng.choice(["#F1C8A5", "#D9A47E", "#A8754F", "#7A5232"]), kind="Sphere")])


def crowd(name, cx, cz, count, radius, rng, y=CURB, arc=(0, 360)):
    """People around (cx, cz), spread over the arc of compass headings `arc` (degrees)."""
    shirts = ["#E4572E", "#29A19C", "#F3A712", "#6C5B7B", "#4F86C6", "#E15A97", "#7BB661"]
    kids = []
    full = arc[1] - arc[0] >= 360
    for n in range(count):
        step = (arc[1] - arc[0]) / (count if full else max(1, count - 1))
        a = math.radians(arc[0] + step * n) + rng.uniform(-0.1, 0.1)
        rr = radius * rng.uniform(0.6, 1.0)
        kids.append(person(f"Person{n + 1}", cx + rr * math.sin(a), cz + rr * math.cos(a),
                           rng.choice(shirts), rng, y))
    return obj(name, children=kids)


def balloons(name, x, z, rng, y=CURB, count=5):
    colors = ["#E4572E", "#F3A712", "#29A19C", "#E15A97", "#4F86C6"]
    kids = []
    for n in range(count):
        bx, bz, h = x + rng.uniform(-1.5, 1.5), z + rng.uniform(-1.5, 1.5), rng.uniform(3.5, 5)
        kids.append(solid(f"Balloon{n + 1}", "Sphere", [bx, y + h, bz], [0.9, 1.1, 0.9],
                          colors[n % len(colors)]))
    return obj(name, children=kids)


def confetti(name, x, y, z):
    return obj(name, pos=[x, y, z], components=[{
        "type": "ParticleSystem", "playOnAwake": True, "emissionRate": 60, "lifetime": 3,
        "startSpeed": 4, "startSize": 0.35, "startColor": "#FFD24A", "shape": "Sphere",
        "radius": 2, "maxParticles": 300}])


def tent(name, x, z, color):
    base = [5, 2.4, 5]
    return solid(name, "Box", [x, CURB + 1.2, z], base, "#FFFFFF", children=[
        child_box("Top", base, [0, 1.6, 0], [5.6, 1.2, 5.6], color, texture="stripes",
                  tiling=[2, 1])])


def parked_car(name, x, z, heading, color):
    body = [1.9, 0.8, 4.3]
    return solid(name, "Box", [x, 0.65, z], body, color, collider=True, rot=[0, heading, 0],
                 children=[child_box("Cabin", body, [0, 0.7, -0.2], [1.7, 0.65, 2.3], "#34495E"),
                           child_box("Wheels", body, [0, -0.35, 0], [2.0, 0.5, 3.2], "#22252A")])


def leaf_piles(name, rng, count=14):
    kids = []
    for n in range(count):
        x = rng.choice(BLOCK_CENTRES) + rng.uniform(-20, 20)
        z = rng.choice(ROAD_LINES) + rng.choice([-7.5, 7.5])
        kids.append(solid(f"Leaves{n + 1}", "Sphere", [x, CURB, z], [2.2, 0.5, 1.6],
                          rng.choice(["#D9822B", "#C0532B", "#E7B53B"]), shadows=False))
    return obj(name, children=kids)


def level_decor(n, rng):
    """Props that make a level's streets its own; they sit under its LevelObjects."""
    if n == 6:
        return [roadworks("Roadworks", road_x=0, at=-30)]
    if n == 7:
        px, pz = BLOCK_CENTRES[PARK_BLOCK[0]], BLOCK_CENTRES[PARK_BLOCK[1]]
        return [obj("Festival", children=[
            tent("TentRed", px - 12, pz + 6, "#E4572E"),
            tent("TentTeal", px - 12, pz - 6, "#29A19C"),
            tent("TentGold", px + 2, pz - 14, "#F3A712"),
            balloons("BalloonsWest", px - 16, pz, rng),
            balloons("BalloonsEast", px + 16, pz - 2, rng)])]
    if n == 8:
        colors = ["#C0392B", "#2980B9", "#F1C40F", "#8E44AD", "#16A085", "#ECF0F1", "#D35400"]
        cars = [(-60 + 4.2, -100, 0), (-60 - 4.2, -80, 180), (0 + 4.2, 40, 0), (60 - 4.2, 90, 180),
                (-100, 60 - 4.2, 90), (30, -60 + 4.2, 270), (100, 0 - 4.2, 90),
                (-30, 120 + 4.2, 270)]
        return [obj("Traffic", children=[parked_car(f"Car{k + 1}", x, z, h, colors[k % 7])
                                         for k, (x, z, h) in enumerate(cars)])]
    if n == 11:
        return [leaf_piles("FallenLeaves", rng)]
    if n == 13:
        return [roadworks("ParadeRouteWest", road_z=0, at=-30),
                roadworks("ParadeRouteEast", road_x=60, at=30),
                balloons("ParadeBalloons", -30, 8, rng, count=5)]
    return []


# Each level: time limit (s), baskets to pick (dropoff levels: never reached, the drop-off
# wins them), start spot, description, the text shown when it is won.
LEVELS = [
    dict(time=180, pick=2, start=ns(0, -150),
         text="Welcome to your first shift! Drive into the glowing circles, stop, and empty 2 "
              "trash baskets before the clock runs out.",
         won="Two baskets emptied on your very first shift. The neighbours are already "
             "smiling!"),
    dict(time=180, pick=2, start=ns(-60, -150),
         text="The corner bakery had a busy morning. Collect 2 baskets full of paper bags and "
              "crumbs.",
         won="Spotless! The bakery says thank you with the smell of fresh bread."),
    dict(time=210, pick=3, start=ew(-60, -150),
         text="A windy night tipped over the bins along the avenue. Pick up 3 baskets before "
              "the school bus comes.",
         won="The avenue is tidy again, and the school bus rolls past right on time."),
    dict(time=200, pick=99, start=ns(-120, 150, north=False), dropoff=True,
         text="Your load is full from the night round. Drive back to the depot and empty it "
              "on the yellow drop-off area.",
         won="Load delivered to the depot. Fresh and empty, ready for the next round!"),
    dict(time=240, pick=3, start=ew(0, -90),
         text="Market day in the square! The stalls leave boxes and peels everywhere. Clear "
              "3 baskets around the market.",
         won="The market square sparkles. The fruit sellers wave as you drive by."),
    dict(time=240, pick=4, start=ns(60, 150, north=False),
         text="Roadworks have closed a street in the middle of town. Find a way around the "
              "barriers and pick up 4 baskets.",
         won="Four baskets and not one wrong turn. Smooth driving!"),
    dict(time=270, pick=4, start=ew(120, -150),
         text="The park is throwing a picnic festival. Collect 4 baskets, and drive past the "
              "park on the north side to see the party.",
         won="The festival ends with a clean park. Everyone cheers for the trash crew!"),
    dict(time=270, pick=4, start=ns(120, 30),
         text="Rush hour! Cars are parked everywhere, but the bins can't wait. Pick up 4 "
              "baskets and keep an eye on the clock.",
         won="You beat the rush hour. The streets are clear and so are the bins."),
    dict(time=240, pick=99, start=ew(180, -150), dropoff=True,
         text="The recycling yard is waiting for today's load. Bring it to the depot and "
              "drop it off on the yellow area.",
         won="Delivered! Every bottle in that load gets a second life."),
    dict(time=300, pick=5, start=ns(0, 150, north=False),
         text="Last night's concert left the north streets a mess. Pick up 5 baskets before "
              "the morning joggers arrive.",
         won="Five baskets gone. The joggers have a fresh route this morning."),
    dict(time=300, pick=5, start=ns(-180, -30),
         text="The rain has stopped and the streets are covered in leaves. Collect 5 baskets "
              "around the old town.",
         won="The old town is neat again. Even the pigeons look impressed."),
    dict(time=330, pick=5, start=ew(60, 90, east=False),
         text="The mayor opens the new recycling yard today. Collect 5 baskets and drive past "
              "the depot gate for the ribbon cutting.",
         won="The mayor thanks the trash crew in her speech. Well done!"),
    dict(time=330, pick=6, start=ew(0, -150),
         text="A parade has closed two streets. Plan your route around the barriers and pick "
              "up 6 baskets in time.",
         won="Six baskets and a parade to watch. What a day!"),
    dict(time=360, pick=6, start=ns(180, 90, north=False),
         text="A storm is on its way! Pick up 6 baskets across town before the wind scatters "
              "the trash.",
         won="Every basket emptied before the storm. The city stays clean and dry."),
    dict(time=300, pick=99, start=ns(-180, 150, north=False), dropoff=True,
         text="Final shift of the season! The depot closes soon. Bring your last load home "
              "and empty it on the drop-off area.",
         won="Season complete! The city has never been this clean. You are a trash hero!"),
]

DROPOFF_LEVELS = (4, 9, 15)

# Level number -> the camera shots of its opening flight, as (eye, target) pairs.
START_CUTSCENES = {
    1: (7, [((-210, 110, -260), (0, 0, 0)), ((40, 60, -40), (0, 0, -80)),
            ((3, 7, -168), (3, 1, -150))]),
    5: (6, [((80, 40, -80), (30, 0, -30)), ((-6, 16, -52), (30, 2, -30)),
            ((-108, 6, -10), (-90, 1, -3))]),
    10: (6, [((60, 70, 210), (0, 0, 120)), ((-40, 35, 140), (0, 0, 150)),
             ((-3, 7, 168), (-3, 1, 150))]),
    15: (8, [((0, 180, -10), (0, 0, 0)), ((190, 50, -220), (150, 0, -150)),
             ((-150, 60, 220), (-180, 0, 150)), ((-183, 7, 168), (-183, 1, 150))]),
}


def ending_zone(cx, cz, size):
    """The trigger that starts a level's ending cutscene, with a glowing ring on the road."""
    return obj("CutsceneZone", pos=[cx, 1.5, cz], tag="Cutscene", components=[
        box_collider(size=size, trigger=True)], children=[
        solid("Marker", "Plane", [0, -1.45, 0], [size[0] / 10, 1, size[2] / 10], "#FFD24A",
              texture="ring", unlit=True, shadows=False)])


def ending_scene(n, level_path, rng):
    """Level n's mid-level cutscene: where its zone lies, where the vehicle waits, the shots
    and what shows while it plays."""
    end = binding(MANAGER, MANAGER_TYPE, "AfterEndingCutscene")
    path = f"{level_path}/EndingCutscene"
    if n == 7:
        px, pz = BLOCK_CENTRES[PARK_BLOCK[0]], BLOCK_CENTRES[PARK_BLOCK[1]]
        zone = ending_zone(px, 60, [6, 3, ROAD])
        stop = (px + 10, 60 - LANE)
        shots = [((px + 30, 14, pz + 34), (px, 1, pz)), ((px - 10, 20, pz + 40), (px - 10, 1, pz)),
                 ((px - 34, 12, pz + 10), (px - 8, 1, pz)), ((stop[0] - 14, 6, stop[1]),
                                                            (stop[0], 1, stop[1]))]
        props = [crowd("Crowd", px - 4, pz, 14, 6, rng), confetti("Confetti", px - 6, 8, pz),
                 balloons("Balloons", px - 4, pz + 4, rng, count=5)]
        release = [(f"{path}/Balloons", [0, 0, 0], [0, 14, 0])]
        return zone, stop, cutscene("EndingCutscene", path, 7, shots, end, props, release)
    if n == 12:
        dx, dz = BLOCK_CENTRES[DEPOT_BLOCK[0]], BLOCK_CENTRES[DEPOT_BLOCK[1]]
        gate_x, gate_z = dx - 6, dz + BLOCK / 2
        zone = ending_zone(gate_x, -120, [6, 3, ROAD])
        stop = (gate_x + 12, -120 - LANE)
        ribbon = obj("Ribbon", children=[
            solid("PostL", "Cylinder", [gate_x - 5, 0.8, gate_z - 2], [0.15, 0.8, 0.15], METAL),
            solid("PostR", "Cylinder", [gate_x + 5, 0.8, gate_z - 2], [0.15, 0.8, 0.15], METAL),
            solid("Band", "Box", [gate_x, 1.3, gate_z - 2], [10, 0.25, 0.05], "#D62828")])
        stage = solid("Stage", "Box", [gate_x, 0.4, gate_z - 10], [8, 0.8, 4], "#3A7BD5",
                      children=[
                          child_box("Banner", [8, 0.8, 4], [0, 3.2, -1.8], [7, 1.8, 0.1],
                                    "#2E9E5B"),
                          child_box("BannerStripe", [8, 0.8, 4], [0, 3.2, -1.72],
                                    [6.2, 0.3, 0.02], "#F2C230", unlit=True),
                          child_box("PoleL", [8, 0.8, 4], [-3.4, 1.9, -1.8], [0.12, 3, 0.12],
                                    METAL),
                          child_box("PoleR", [8, 0.8, 4], [3.4, 1.9, -1.8], [0.12, 3, 0.12],
                                    METAL)])
        mayor = person("Mayor", gate_x, gate_z - 10, "#6C5B7B", rng, y=0.8)
        props = [ribbon, stage, mayor,
                 crowd("Crowd", gate_x, gate_z - 10, 12, 7.5, rng, y=0.02, arc=(-75, 75)),
                 balloons("Balloons", gate_x + 6, gate_z - 6, rng, y=0.02),
                 confetti("Confetti", gate_x, 6, gate_z - 4)]
        release = [(f"{path}/Balloons", [0, 0, 0], [0, 12, 0])]
        shots = [((gate_x + 24, 10, gate_z + 18), (gate_x, 1, gate_z - 4)),
                 ((gate_x, 5, gate_z + 10), (gate_x, 1.5, gate_z - 6)),
                 ((gate_x - 20, 12, gate_z + 12), (gate_x, 1, gate_z - 4)),
                 ((stop[0] - 14, 6, stop[1]), (stop[0], 1, stop[1]))]
        return zone, stop, cutscene("EndingCutscene", path, 8, shots, end, props, release)
    return None


# Level -> places its pickup points keep away from: props with colliders in the road, the
# ending cutscene's zone and the gates, as (x, z, clearance in metres).
LEVEL_KEEP_CLEAR = {
    6: [(0, -30, 26)],
    7: [(BLOCK_CENTRES[PARK_BLOCK[0]], 60, 20)],
    8: [(-56, -100, 8), (-64, -80, 8), (4, 40, 8), (56, 90, 8), (-100, 56, 8), (30, -56, 8),
        (100, -4, 8), (-30, 124, 8)],
    12: [(BLOCK_CENTRES[DEPOT_BLOCK[0]] - 6, -120, 24)],
    13: [(-30, 0, 26), (60, 30, 26)],
}
MIN_POINT_SPACING = 55.0
DROPOFF_LEVEL_POINTS = 2


def level_spots(n, cfg):
    """Where level n's pickup points go: lane spots drawn at random (the same every run) that
    keep clear of the level's obstacles, its start and of each other."""
    count = DROPOFF_LEVEL_POINTS if cfg.get("dropoff") else cfg["pick"]
    sx, sz, _ = cfg["start"]
    keep = LEVEL_KEEP_CLEAR.get(n, []) + [(x, z, 20) for _nm, x, z, _h in LEVEL_GATES.get(n, [])]
    keep.append((sx, sz, 25))
    candidates = [s for s in lane_spots()
                  if all(math.hypot(s[0] - x, s[1] - z) > r for x, z, r in keep)]
    rng = random.Random(7000 + n)
    rng.shuffle(candidates)
    chosen = []
    for s in candidates:
        if all(math.hypot(s[0] - c[0], s[1] - c[1]) >= MIN_POINT_SPACING for c in chosen):
            chosen.append(s)
        if len(chosen) == count:
            return chosen
    raise GenError(f"Level{n}: room for only {len(chosen)} of {count} pickup points")


def level(n, cfg, rng):
    name = f"Level{n}"
    path = f"Levels/{name}"
    sx, sz, sh = cfg["start"]
    objects = level_decor(n, rng)
    kids = [obj("StartPoint", pos=[sx, 0, sz], rot=[0, sh, 0],
                components=[{"type": "TrashVehicleStartingPosition"}])]
    handler = {
        "type": "TrashVehicleLevelHandler",
        "levelObjects": Ref(f"{path}/LevelObjects"),
        "levelTime": cfg["time"], "trashToPick": cfg["pick"], "trashPicked": 0,
        "trashToPickText": Ref(f"{HUD}/StatusBar/TrashToPickText"),
        "trashPickedText": Ref(f"{HUD}/StatusBar/TrashPickedText"),
        "timerText": Ref(f"{HUD}/TimeBar/TimerText"),
        "levelDescription": cfg["text"], "garbageCollectionStatus": cfg["won"],
        "isStartCutscene": n in START_CUTSCENES,
    }
    points = [point_at(f"TrashPoint{k}", spot) for k, spot in enumerate(level_spots(n, cfg), 1)]
    objects += points
    handler["trashBaskets"] = [Ref(f"{path}/LevelObjects/{p['name']}/basket") for p in points]
    objects += [gate(*g) for g in LEVEL_GATES.get(n, [])]
    if cfg.get("dropoff"):
        dx, dz = BLOCK_CENTRES[DEPOT_BLOCK[0]], BLOCK_CENTRES[DEPOT_BLOCK[1]]
        objects.append({"template": DROPOFF_POINT, "name": "DropoffPoint",
                        "transform": {"position": r3([dx - 8, 0, dz - 8])}})
    ending = ending_scene(n, path, rng)
    if ending:
        zone, stop, scene = ending
        objects.append(zone)
        kids.append(obj("VehicleStopPosition", pos=[stop[0], 0, stop[1]]))
        kids.append(scene)
        handler["endingCutscene"] = Ref(f"{path}/EndingCutscene")
        handler["vehicleStopPosition"] = Ref(f"{path}/VehicleStopPosition")
    if n in START_CUTSCENES:
        duration, shots = START_CUTSCENES[n]
        cpath = f"{path}/StartCutscene"
        kids.append(cutscene("StartCutscene", cpath, duration, shots,
                             binding(path, "TrashVehicleLevelHandler", "EndStartCutscene")))
        handler["startCutscene"] = Ref(cpath)
    kids.insert(1, obj("LevelObjects", children=objects))
    return obj(name, active=False, components=[handler], children=kids)


def levels(rng):
    return obj("Levels", children=[level(n, cfg, rng) for n, cfg in enumerate(LEVELS, 1)])


def open_world():
    """The open world's root: where the pickup groups and the drop-off point appear."""
    dx, dz = BLOCK_CENTRES[DEPOT_BLOCK[0]], BLOCK_CENTRES[DEPOT_BLOCK[1]]
    w = "OpenWorldMode"
    return obj(w, active=False, children=[
        obj("PickupInstantiatePosition"),
        obj("DropoffInstantiatePosition", pos=[dx - 8, 0, dz - 8]),
        obj("OpenWorldModeManager", components=[{
            "type": "OpenWorldModeManager",
            "pickupInstantiatePosition": Ref(f"{w}/PickupInstantiatePosition"),
            "dropoffInstantiatePosition": Ref(f"{w}/DropoffInstantiatePosition"),
            "trashPickupPoints": "@" + PICKUP_GROUP,
            "trashDropoffPoint": "@" + DROPOFF_POINT,
            "weightText": Ref("Canvas/WeightText"),
            "trashWeightText": Ref(f"{HUD}/WeightBar/TrashWeightText"),
            "weightIncreaseBar": Ref(f"{HUD}/WeightBar/Track/Fill")}])])


# --- user interface ----------------------------------------------------------------------

HUD = "Canvas/PlayPanel"


def call(method):
    return [binding(MANAGER, MANAGER_TYPE, method)]


def chip(name, r, children, active=True):
    return ui.panel_image(name, r, ui.CHIP, children=children, active=active, raycast=False)


def play_panel():
    top = (0.5, 1)
    time_bar = chip("TimeBar", ui.rect(top, pos=(-135, -18), size=(230, 64)), [
        ui.panel_image("Icon", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(40, 40)),
                       ui.GOLD, sprite="ring", raycast=False),
        ui.panel_image("Hand", ui.rect((0, 0.5), pivot=(0.5, 0), pos=(34, 0), size=(4, 14)),
                       ui.GOLD, sprite="white", raycast=False),
        ui.label("TimerText", "00:00", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(66, 0),
                                               size=(150, 56)), 38, ui.WHITE, "MiddleLeft",
                 bold=True)], active=False)
    status_bar = chip("StatusBar", ui.rect(top, pos=(135, -18), size=(230, 64)), [
        ui.panel_image("Icon", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, -3), size=(30, 34)),
                       ui.GREEN, raycast=False, children=[
                           ui.panel_image("Lid", ui.rect((0.5, 1), pivot=(0.5, 0), pos=(0, 2),
                                                         size=(36, 6)), ui.GREEN, "white",
                                          raycast=False)]),
        ui.label("TrashPickedText", "0", ui.rect((0, 0.5), pivot=(1, 0.5), pos=(112, 0),
                                                 size=(52, 56)), 38, ui.WHITE, "MiddleRight",
                 bold=True),
        ui.label("Slash", "/", ui.rect((0, 0.5), pos=(124, 0), pivot=(0.5, 0.5),
                                       size=(24, 56)), 32, [1, 1, 1, 0.7]),
        ui.label("TrashToPickText", "0", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(136, 0),
                                                 size=(80, 56)), 38, ui.GOLD, "MiddleLeft",
                 bold=True)], active=False)
    weight_bar = chip("WeightBar", ui.rect(top, pos=(0, -18), size=(380, 64)), [
        ui.label("Caption", "LOAD", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0),
                                            size=(80, 40)), 24, ui.WHITE, "MiddleLeft", True),
        ui.panel_image("Track", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(96, 0), size=(170, 22)),
                       [1, 1, 1, 0.22], "white", raycast=False, children=[
                           ui.element("Fill", ui.fill(), [ui.image(
                               "#FFFFFF", "white", raycast=False, imageType="Filled",
                               fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]),
        ui.label("TrashWeightText", "0", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-52, 0),
                                                 size=(90, 48)), 30, ui.WHITE, "MiddleRight",
                 True),
        ui.label("Unit", "kg", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-16, 0), size=(34, 48)),
                 22, [1, 1, 1, 0.75], "MiddleRight")], active=False)
    round_btn = dict(sprite="circle", size=30)
    return ui.element("PlayPanel", ui.fill(), children=[
        ui.button("PauseButton", "II", ui.rect((0, 1), pos=(22, -18), size=(68, 68)), ui.SLATE,
                  call("LevelPause"), sprite="circle", size=30),
        time_bar, status_bar, weight_bar,
        ui.button("ChangeCameraButton", "CAM", ui.rect((0, 1), pos=(104, -18), size=(68, 68)),
                  ui.BLUE, [binding(CHASE_CAMERA, "ChaseCamera", "Snap")], sprite="circle",
                  size=20),
        # Above the pedals that the vehicle package draws in the bottom right corner.
        ui.button("PickupTrashButton", "PICK\nUP", ui.rect((1, 0.5), pivot=(1, 0.5),
                                                         pos=(-40, 40), size=(160, 160)),
                  ui.GREEN, call("PickupTrash"), active=False, **round_btn),
        ui.button("DropTrashButton", "DROP", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-40, 40),
                                                    size=(160, 160)),
                  ui.ORANGE, call("DropTrash"), active=False, **round_btn),
        chip("DashBoard", ui.rect((0.5, 0), pos=(0, 16), size=(460, 52)), [
            ui.panel_image("Dot", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(30, 0),
                                          size=(18, 18)), ui.GREEN, "circle", raycast=False),
            ui.label("Hint", "Drive into a glowing circle to collect trash",
                     ui.rect((0, 0.5), pivot=(0, 0.5), pos=(50, 0), size=(400, 44)), 20,
                     ui.WHITE, "MiddleLeft")]),
        # The vehicle package draws the driving controls in this area.
        ui.element("ControllerButtons", ui.fill()),
    ], active=False)


def notice(name, caption, color, y, active=False, size=(560, 60)):
    return ui.panel_image(name, ui.rect((0.5, 1), pos=(0, y), size=size), color, raycast=False,
                          active=active, children=[
                              ui.label("Text", caption, ui.fill(8), 28, ui.WHITE, bold=True)])


def mini_map():
    """The radar's panel: a round map with the marker group inside it and the arrow on top."""
    # Points beyond the range stay pinned to the rim, fading, so the way to them shows.
    panel = ui.panel_image("MiniMap", ui.rect((1, 1), pos=(-20, -18), size=(200, 200)),
                           [0.11, 0.17, 0.23, 0.9], "circle", raycast=False, active=False,
                           children=[
                               ui.panel_image("InnerMap", ui.rect(size=(184, 184)),
                                              [0.55, 0.75, 0.6, 0.85], "circle", raycast=False,
                                              children=[ui.element("MarkerGroup", ui.fill())]),
                               ui.panel_image("Rim", ui.fill(), [1, 1, 1, 0.85], "ring",
                                              raycast=False),
                               ui.panel_image("MapArrow", ui.rect(size=(30, 30)), ui.GOLD,
                                              "arrow", raycast=False)])
    panel["components"].append({"type": "MapCanvasController", "radarDistance": 120,
                                "hideOutOfRadius": False, "useOpacity": True,
                                "maxRadarDistance": 600, "minimalOpacity": 0.35})
    kids = {c["name"]: c for c in panel["children"]}
    kids["InnerMap"]["components"].append({"type": "InnerMap"})
    kids["InnerMap"]["children"][0].setdefault("components", []).append({"type": "MarkerGroup"})
    kids["MapArrow"]["components"].append({"type": "MapArrow"})
    return panel


def description_panel():
    return ui.modal("LevelDescriptionPanel", "TODAY'S JOB", (760, 420), [
        ui.label("DescriptionText", "", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -108),
                                                size=(660, 190)), 30, ui.INK, "UpperCenter",
                 lineSpacing=1.15),
        ui.button("OkButton", "OK, LET'S GO!", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30),
                                                     size=(280, 72)), ui.GREEN, call("OK"),
                  active=False)])


def row_buttons(buttons, y=30, width=170, gap=20):
    """Buttons side by side along the bottom of a card, centred."""
    total = len(buttons) * width + (len(buttons) - 1) * gap
    out = []
    for k, (name, caption, color, method) in enumerate(buttons):
        x = -total / 2 + width / 2 + k * (width + gap)
        out.append(ui.button(name, caption, ui.rect((0.5, 0), pivot=(0.5, 0), pos=(x, y),
                                                    size=(width, 68)), color, call(method)))
    return out


def pause_panel():
    return ui.modal("LevelPausePanel", "PAUSED", (560, 380), [
        ui.button("ResumeButton", "RESUME", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -124),
                                                   size=(360, 80)), ui.GREEN,
                  call("ResumeGame"), size=32),
    ] + row_buttons([("HomeButton", "HOME", ui.SLATE, "Home"),
                     ("RetryButton", "RETRY", ui.BLUE, "RetryLevel")]), header=ui.SLATE)


def garbage_panel():
    return ui.modal("GarbageCollectionPanel", "STREETS CLEAN!", (700, 400), [
        ui.label("GarbageCollectionText", "", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -112),
                                                      size=(600, 160)), 30, ui.INK,
                 "MiddleCenter"),
        ui.button("DoneButton", "DONE", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30),
                                               size=(240, 72)), ui.GREEN, call("Done"))])


def complete_panel():
    def coin_row(name, caption, text_name, y, color):
        return ui.element(name, ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(520, 56)),
                          children=[
                              ui.label("Caption", caption, ui.rect((0, 0.5), pivot=(0, 0.5),
                                                                   size=(300, 56)), 28, ui.INK,
                                       "MiddleLeft"),
                              ui.panel_image("Coin", ui.rect((1, 0.5), pivot=(1, 0.5),
                                                             pos=(-170, 0), size=(34, 34)),
                                             ui.GOLD, "circle", raycast=False),
                              ui.label(text_name, "0", ui.rect((1, 0.5), pivot=(1, 0.5),
                                                               size=(160, 56)), 36, color,
                                       "MiddleRight", bold=True)])
    return ui.modal("LevelCompletePanel", "LEVEL COMPLETE!", (700, 500), [
        coin_row("RewardRow", "Level reward", "CoinsText", -110, "#C98A00"),
        coin_row("BalanceRow", "Your coins", "TotalCoinsText", -172, ui.INK),
        ui.button("DoubleCoinsButton", "DOUBLE YOUR COINS  \u25B6 AD",
                  ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(420, 70)), ui.ORANGE,
                  call("ShowAdForCoins")),
    ] + row_buttons([("HomeButton", "HOME", ui.SLATE, "Home"),
                     ("RetryButton", "RETRY", ui.BLUE, "RetryLevel"),
                     ("NextButton", "NEXT", ui.GREEN, "NextLevel")]))


def fail_panel():
    return ui.modal("LevelFailPanel", "TIME'S UP!", (620, 380), [
        ui.label("Message", "The bins will wait for you.\nGive it another go!",
                 ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -116), size=(540, 120)), 30, ui.INK),
    ] + row_buttons([("HomeButton", "HOME", ui.SLATE, "Home"),
                     ("RetryButton", "RETRY", ui.BLUE, "RetryLevel")]), header=ui.RED)


def canvas():
    return obj("Canvas", components=[
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
        children=[
            play_panel(),
            notice("WeightText", "+250 kg", ui.GREEN, -92, size=(220, 52)),
            notice("TruckIsFullText", "Your vehicle is full! Time to empty it.", ui.RED, -150),
            notice("NavigatingText", "Follow the radar to the drop-off point", ui.BLUE, -150),
            mini_map(),
            description_panel(), pause_panel(), garbage_panel(), complete_panel(),
            fail_panel()])


def sounds():
    def one(name, clip, volume=1.0):
        return obj(name, components=[{"type": "AudioSource", "clip": clip, "loop": False,
                                      "playOnAwake": False, "volume": volume}])
    return obj("Sounds", children=[one("TrashFallingSound", "trash", 0.9),
                                   one("LevelCompleteSound", "levelComplete"),
                                   one("LevelFailSound", "levelFail")])


def manager():
    p = HUD
    return obj(MANAGER, components=[{
        "type": MANAGER_TYPE,
        "levels": [Ref(f"Levels/Level{n}") for n in range(1, len(LEVELS) + 1)],
        "trashVehicles": [Ref(f"TrashVehicles/{name}") for name, _k, _s in VEHICLES],
        "openWorldMode": Ref("OpenWorldMode"),
        "trashVehicleCamera": Ref(CHASE_CAMERA),
        "playPanel": Ref(p),
        "miniMap": Ref("Canvas/MiniMap"),
        "dashBoard": Ref(f"{p}/DashBoard"),
        "pickupTrashButton": Ref(f"{p}/PickupTrashButton"),
        "dropTrashButton": Ref(f"{p}/DropTrashButton"),
        "changeCameraButton": Ref(f"{p}/ChangeCameraButton"),
        "controllerButtons": Ref(f"{p}/ControllerButtons"),
        "levelCompletePanel": Ref("Canvas/LevelCompletePanel"),
        "levelFailPanel": Ref("Canvas/LevelFailPanel"),
        "levelPausePanel": Ref("Canvas/LevelPausePanel"),
        "garbageCollectionPanel": Ref("Canvas/GarbageCollectionPanel"),
        "timeBar": Ref(f"{p}/TimeBar"),
        "statusBar": Ref(f"{p}/StatusBar"),
        "weightBar": Ref(f"{p}/WeightBar"),
        "truckIsFullText": Ref("Canvas/TruckIsFullText"),
        "navigatingText": Ref("Canvas/NavigatingText"),
        "levelDescriptionPanel": Ref("Canvas/LevelDescriptionPanel"),
        "garbageCollectionText": Ref("Canvas/GarbageCollectionPanel/Card/GarbageCollectionText"),
        "coinsText": Ref("Canvas/LevelCompletePanel/Card/RewardRow/CoinsText"),
        "totalCoinsText": Ref("Canvas/LevelCompletePanel/Card/BalanceRow/TotalCoinsText"),
        "nextButton": Ref("Canvas/LevelCompletePanel/Card/NextButton"),
        "doubleCoinsButton": Ref("Canvas/LevelCompletePanel/Card/DoubleCoinsButton"),
        "trashFallingSound": Ref("Sounds/TrashFallingSound"),
        "levelCompleteSound": Ref("Sounds/LevelCompleteSound"),
        "levelFailSound": Ref("Sounds/LevelFailSound"),
        "OkButton": Ref("Canvas/LevelDescriptionPanel/Card/OkButton"),
        "descriptionText": Ref("Canvas/LevelDescriptionPanel/Card/DescriptionText"),
    }])


# --- the scene -----------------------------------------------------------------------------

def environment():
    return [
        obj("Sun", rot=[48, -35, 0], components=[
            {"type": "Light", "color": "#FFF3DE", "intensity": 1.05, "shadows": True}]),
        obj("Environment", components=[
            {"type": "RenderSettings", "ambientLight": [0.52, 0.56, 0.62, 1], "fog": True,
             "fogColor": SKY, "fogDensity": 0.0018}]),
    ]


def chase_camera():
    # Until a vehicle shows, it looks over the city from the south-west.
    pos, rot = look_from((-60, 45, -230), (0, 0, -60))
    return obj(CHASE_CAMERA, pos=pos, rot=rot, tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 60, "farClipPlane": 900, "backgroundColor": SKY},
        # The manager sets its own values for the first four vehicles; these suit the rest.
        {"type": "ChaseCamera", "distance": 11, "height": 2.7, "pitch": 10,
         "orbitSmoothing": 1, "minOrbitY": -5, "maxOrbitY": 50}])


def build_scene():
    rng = random.Random(20240607)
    objects = environment() + [
        city(rng),
        vehicles(),
        chase_camera(),
        levels(rng),
        open_world(),
        canvas(),
        sounds(),
        manager(),
    ]
    return objects


def show(objects, path):
    """Activates the object at `path` and every object above it."""
    level = objects
    for name in path.split("/"):
        found = next((o for o in level if o["name"] == name), None)
        if found is None:
            raise GenError(f'--show: no object at "{path}"')
        found.pop("active", None)
        level = found.get("children", [])


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--omit-unregistered", action="store_true",
                      help="leave out component types not registered in src/")
    mode.add_argument("--keep-unregistered", action="store_true",
                      help="write component types not registered in src/, unchecked")
    ap.add_argument("--out", default=SCENE_FILE, help="file to write")
    ap.add_argument("--show", action="append", default=[], metavar="PATH",
                    help="start this object shown (to look at it without the game code); "
                         "never for the committed file")
    args = ap.parse_args(argv)

    types = read_registry(os.path.join(ROOT, "src"))
    with open(os.path.join(ROOT, "assets", "project.json"), encoding="utf-8") as fh:
        tags = set(json.load(fh)["tags"])
    objects = build_scene()
    try:
        for path in args.show:
            show(objects, path)
        missing = unknown_types(objects, types)
        if missing and args.omit_unregistered:
            left = omit_unregistered(objects, types)
            print("left out (not registered yet): " + ", ".join(left))
        elif missing and not args.keep_unregistered:
            raise GenError("not registered in src/: " + ", ".join(missing) +
                           " (use --omit-unregistered or --keep-unregistered)")
        tmpls = templates()
        by_name = {t["name"]: t for t in tmpls}
        for t in tmpls:
            check_scene([t], types, tags, templates=by_name, relative=True)
        count = check_scene(objects, types, tags, OBJECT_BUDGET, templates=by_name)
    except GenError as e:
        print(f"gen_gameplay_scene: {e}", file=sys.stderr)
        return 1
    size = write_json(args.out, {"objects": objects})
    for t in tmpls:
        write_json(os.path.join(TEMPLATE_DIR, t["name"] + ".json"), t)
    print(f"{os.path.relpath(args.out, ROOT)}: {count} objects, {size // 1024} KiB")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
