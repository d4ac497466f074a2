"""The city: a 6 x 6 grid of blocks, 48 m square, between roads 12 m wide.

Road centre lines run at -180, -120, ..., 180 on both axes; block (i, j) has its centre at
x = -150 + 60 i, z = -150 + 60 j. Lanes are 3 m either side of a centre line (traffic keeps
right). The road surface is at y = 0; pavements are 0.15 m high. The depot is block (5, 0),
the park block (2, 3) and the market square block (3, 2).
"""

import math

from ..core import box_collider, child_box, obj, solid


def r(v):
    return round(v, 4)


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

# --- city --------------------------------------------------------------------------------

# The kerbs are bevelled: a sloping stone along each pavement's edge takes a wheel from the
# road up to the pavement over KERB_RUN of road, so that the wheels climb it at any angle and
# speed instead of meeting a step.
KERB_RUN = 0.6
KERB_STONE = "#B5AFA3"


def kerb_stones(width, depth, sides="NSEW"):
    """The bevelled kerb round a pavement `width` x `depth` centred on its object's origin
    (its top at CURB), on the given sides (N is +z, E is +x): one sloping slab a side."""
    rise, thick = CURB, 0.12
    slope = math.atan2(rise, KERB_RUN)
    across = math.hypot(rise, KERB_RUN)
    kids = []
    for side in sides:
        # The side's outward normal (towards the road), its length, and the heading that
        # turns a slab rising towards +z to rise towards the pavement.
        nx, nz, length, heading = {"N": (0, 1, width, 180), "S": (0, -1, width, 0),
                                   "E": (1, 0, depth, 270), "W": (-1, 0, depth, 90)}[side]
        edge_x, edge_z = nx * width / 2, nz * depth / 2
        # The slab's top runs from the kerb's edge down to the road; its centre lies half
        # its thickness under the middle of that slope.
        up, out = math.cos(slope), math.sin(slope)
        cx = edge_x + nx * (KERB_RUN / 2 - out * thick / 2)
        cz = edge_z + nz * (KERB_RUN / 2 - out * thick / 2)
        cy = rise / 2 - up * thick / 2
        kids.append(solid(f"Kerb{side}", "Box", [r(cx), r(cy), r(cz)],
                          [length, thick, r(across)], KERB_STONE, texture="concrete",
                          tiling=[length / 2, 1],
                          rot=[r(-math.degrees(slope)), heading, 0], collider=True,
                          shadows=False))
    return kids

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


# Street furniture and trees are solid: a vehicle stops against them (its body meets them;
# the wheels alone would climb anything under the body), and the chase camera pulls in
# in front of them. The round ones are round to physics too: a body that meets one off its
# middle is turned aside along the curve.

# What is lower than the vehicles' bodies reaches this far above its base in its collider, so
# that a body meets its side and is never lifted onto its top.
LOW_SOLID_REACH = 2.2


def reaching(kind, size, reach=LOW_SOLID_REACH):
    """The collider of a low thing drawn as a `kind` primitive ("Box" or "Cylinder") `size`
    big: its own shape, from its base up to `reach` above it."""
    h = reach / size[1]  # in the primitive's own units; a box is 1 high, a cylinder 2
    if kind == "Cylinder":
        return {"type": "CylinderCollider", "height": round(h, 3),
                "center": [0, round(h / 2 - 1, 3), 0]}
    return box_collider(size=[1, h, 1], center=[0, h / 2 - 0.5, 0])


def tree(name, x, z, rng, y=CURB, scale=1.0, reachable=True):
    """A tree; one out of the vehicles' reach (beyond the hedge) needs no colliders."""
    trunk = [0.35 * scale, 1.2 * scale, 0.35 * scale]
    crown = 3.0 * scale * rng.uniform(0.85, 1.2)
    # Solid as an upright column as wide as the crown, from the ground to the crown's top: a
    # body meets its side at any height (a ball, or a crown solid only where it is, would
    # catch a truck's top and throw it over), and the chase camera pulls in in front of it.
    centre, half = y + 2 * trunk[1] + crown * 0.35, crown * 0.45
    top = centre + half
    leaves = reachable and {"type": "CylinderCollider", "radius": 0.5,
                            "height": round((top - y) / (2 * half), 3),
                            "center": [0, round(((top + y) / 2 - centre) / (2 * half), 3), 0]}
    return solid(name, "Cylinder", [x, y + trunk[1], z], trunk, TRUNK, children=[
        child_box("Crown", trunk, [0, trunk[1] + crown * 0.35, 0], [crown, crown * 0.9, crown],
                  rng.choice(LEAVES), kind="Sphere", collider=leaves)])


def lamp(name, x, z):
    pole = [0.2, 3.0, 0.2]
    return solid(name, "Cylinder", [x, CURB + 3.0, z], pole, METAL, collider=True, children=[
        child_box("Lamp", pole, [0, 3.1, 0], [0.7, 0.3, 0.7], LAMP_GLOW, unlit=True)])


def bench(name, x, z, heading):
    seat = [1.8, 0.12, 0.55]
    y = CURB + 0.45  # the seat's height
    # One box from the pavement up above the bodies: the seat alone is low enough for a
    # truck's body to pass over, and its wheels would climb it.
    whole = box_collider(size=[1, LOW_SOLID_REACH / seat[1], 1],
                         center=[0, (LOW_SOLID_REACH / 2 - (y - CURB)) / seat[1], 0])
    return solid(name, "Box", [x, y, z], seat, "#A86B3C", rot=[0, heading, 0], collider=whole,
                 children=[
                     child_box("Backrest", seat, [0, 0.3, -0.25], [1.8, 0.45, 0.08], "#A86B3C"),
                     child_box("Legs", seat, [0, -0.25, 0], [1.5, 0.4, 0.4], METAL)])


def bin_(name, x, z, color="#2E7D4F"):
    size = [0.6, 0.5, 0.6]
    return solid(name, "Cylinder", [x, CURB + 0.5, z], size, color,
                 collider=reaching("Cylinder", size))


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
    return obj(f"Block_{i}_{j}", pos=[cx, 0, cz], children=kids + kerb_stones(BLOCK, BLOCK))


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
              collider=reaching("Cylinder", [5, 0.3, 5])),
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
    return obj(f"Park_{i}_{j}", pos=[cx, 0, cz], children=kids + kerb_stones(BLOCK, BLOCK))


def market_block(i, j, rng):
    cx, cz = BLOCK_CENTRES[i], BLOCK_CENTRES[j]
    kids = [solid("Plaza", "Box", [0, CURB / 2, 0], [BLOCK, CURB, BLOCK], "#DCCFB8",
                  texture="concrete", tiling=[16, 16], collider=True)]
    awnings = ["#E4572E", "#29A19C", "#F3A712", "#6C5B7B", "#4F86C6", "#E15A97"]
    stalls = [(-12, -12), (0, -12), (12, -12), (-12, 12), (0, 12), (12, 12)]
    for n, (x, z) in enumerate(stalls, 1):
        counter = [6, 1.0, 3]
        kids.append(solid(f"Stall{n}", "Box", [x, CURB + 0.5, z], counter, "#B88B5A",
                          collider=reaching("Box", counter), children=[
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
              collider=reaching("Cylinder", [7, 0.4, 7])),
        solid("FountainWater", "Cylinder", [0, CURB + 0.82, 0], [6.2, 0.02, 6.2], "#7CC3E8"),
        solid("FountainColumn", "Cylinder", [0, CURB + 1.8, 0], [0.9, 1.4, 0.9], "#D6D2C8"),
        solid("FountainTop", "Sphere", [0, CURB + 3.4, 0], [1.6, 1.6, 1.6], "#7CC3E8"),
        tree("TreeNE", 20, 20, rng), tree("TreeNW", -20, 20, rng),
        tree("TreeSE", 20, -20, rng), tree("TreeSW", -20, -20, rng),
        bin_("Bin1", 6, 0), bin_("Bin2", -6, 0, "#2D6CB5"),
        lamp("LampE", 20, 0), lamp("LampW", -20, 0),
    ]
    return obj(f"Market_{i}_{j}", pos=[cx, 0, cz], children=kids + kerb_stones(BLOCK, BLOCK))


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
        solid("SignPost", "Cylinder", [-20, 2, 2], [0.2, 2, 0.2], METAL, rot=[0, 270, 0],
              collider=True, children=[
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


WALL_HEIGHT = 1.1   # m of stone
WALL_REACH = 3.0    # m its collider stands: nothing on wheels gets over it


def city_wall(name, pos, size):
    """A stretch of the city's wall: stone to WALL_HEIGHT with a railing on top; `size` gives
    its length along x or z (the other 0.5)."""
    wx, _, wz = size
    stone = [wx, WALL_HEIGHT, wz]
    solid_to = box_collider(size=[1, WALL_REACH / WALL_HEIGHT, 1],
                            center=[0, (WALL_REACH / 2 - WALL_HEIGHT / 2) / WALL_HEIGHT, 0])
    along, lengthwise = max(wx, wz), wx > wz
    rail = [wx if lengthwise else 0.06, 0.7, wz if not lengthwise else 0.06]
    return solid(name, "Box", [pos[0], WALL_HEIGHT / 2, pos[2]], stone, "#C9BFAE",
                 texture="bricks", tiling=[along / 3, 1] if lengthwise else [1, along / 3],
                 collider=solid_to, children=[
                     child_box("Railing", stone, [0, WALL_HEIGHT / 2 + 0.35, 0], rail, METAL,
                               texture="grid",
                               tiling=[along / 0.6, 1] if lengthwise else [1, along / 0.6]),
                     child_box("Rail", stone, [0, WALL_HEIGHT / 2 + 0.72, 0],
                               [rail[0] + 0.04, 0.06, rail[2] + 0.04], METAL)])


def outskirts(rng):
    """Outside the ring road: a pavement strip behind a bevelled kerb, the city's wall that
    keeps the vehicles in town (a low stone wall with a railing, solid well above the
    vehicles), a hedge beyond it, the meadow and a few hills on the horizon."""
    e, w = CITY_EDGE, 6.0
    strip, wall, hedge = e + w / 2, e + w + 0.25, e + w + 1.5
    span = 2 * (e + w)
    kids = [
        obj("PavementNorth", pos=[0, 0, strip], children=[
            solid("Slab", "Box", [0, CURB / 2, 0], [span, CURB, w], PAVEMENT,
                  texture="concrete", tiling=[64, 1], collider=True),
            *kerb_stones(span - 2 * w, w, "S")]),
        obj("PavementSouth", pos=[0, 0, -strip], children=[
            solid("Slab", "Box", [0, CURB / 2, 0], [span, CURB, w], PAVEMENT,
                  texture="concrete", tiling=[64, 1], collider=True),
            *kerb_stones(span - 2 * w, w, "N")]),
        obj("PavementEast", pos=[strip, 0, 0], children=[
            solid("Slab", "Box", [0, CURB / 2, 0], [w, CURB, span - 2 * w], PAVEMENT,
                  texture="concrete", tiling=[1, 64], collider=True),
            *kerb_stones(w, span - 2 * w, "W")]),
        obj("PavementWest", pos=[-strip, 0, 0], children=[
            solid("Slab", "Box", [0, CURB / 2, 0], [w, CURB, span - 2 * w], PAVEMENT,
                  texture="concrete", tiling=[1, 64], collider=True),
            *kerb_stones(w, span - 2 * w, "E")]),
    ]
    for side, (x, z, sx, sz) in {"North": (0, 1, 1, 0), "South": (0, -1, 1, 0),
                                 "East": (1, 0, 0, 1), "West": (-1, 0, 0, 1)}.items():
        length = span + 1
        kids.append(city_wall(f"Wall{side}", [x * wall, 0, z * wall],
                              [length if sx else 0.5, 0, length if sz else 0.5]))
        kids.append(solid(f"Hedge{side}", "Box", [x * hedge, 0.8, z * hedge],
                          [(span + 6) if sx else 2, 1.6, (span + 6) if sz else 2], "#4E8C43",
                          texture="grass", tiling=[80, 1] if sx else [1, 80]))
    n = 0
    while n < 26:
        x, z = rng.uniform(-300, 300), rng.uniform(-300, 300)
        if max(abs(x), abs(z)) < hedge + 9:
            continue
        n += 1
        kids.append(tree(f"MeadowTree{n}", x, z, rng, y=0, scale=rng.uniform(1.0, 1.6),
                         reachable=False))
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


def ns(line, z, north=True):
    """A spot in the right-hand lane of the north-south road at x = line: (x, z, heading)."""
    return (line + LANE, z, 0) if north else (line - LANE, z, 180)


def ew(line, x, east=True):
    """A spot in the right-hand lane of the east-west road at z = line."""
    return (x, line - LANE, 90) if east else (x, line + LANE, 270)
