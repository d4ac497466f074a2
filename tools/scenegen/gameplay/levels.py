"""The fifteen levels (their gates, props, cutscenes and pickup points, drawn the same
every run) and the open world's root."""

import math
import random

from .. import roster, theme, ui
from ..core import GenError, Ref, binding, box_collider, child_box, obj, r3, solid
from .common import HUD, MANAGER, MANAGER_TYPE, SKY, look_from
from .city import (BLOCK, BLOCK_CENTRES, CURB, DEPOT_BLOCK, LANE, METAL, PARK_BLOCK, ROAD,
                   ROAD_LINES, ew, ns, reaching)
from .streets import depot_dropoff
from .zones import DROPOFF_POINT, PICKUP_GROUP, lane_spots, point_at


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
        solid("Post", "Box", [-ROAD / 2 - 0.4, 0.6, 0], [0.5, 1.2, 0.5], "#D62828",
              collider=reaching("Box", [0.5, 1.2, 0.5])),
        obj("Arm", pos=[-ROAD / 2 - 0.4, 1.05, 0], children=[
            solid("Boom", "Box", [ROAD / 2 + 0.2, 0, 0], [ROAD - 0.2, 0.14, 0.14], "#FFFFFF",
                  texture="stripes", tiling=[6, 1])])])


# Level -> its gates, as (name, x, z, heading): on the detours around the closed streets.
LEVEL_GATES = {6: [("DetourGate", -60, -30, 0)], 13: [("ParadeGate", -60, 90, 0)]}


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
    return obj(name, active=False, components=[comp],
               children=[cam, skip_overlay(path)] + list(extra))


def skip_overlay(path):
    """While the cutscene at `path` plays: a tap anywhere or any key jumps to its end, which
    runs its end binding as if it had played out. A canvas of its own, over the game's."""
    hint = ui.panel_image("Hint", ui.rect((1, 0), pivot=(1, 0), pos=(-24, 24), size=(360, 48)),
                          theme.CHIP, raycast=False, children=[
                              ui.label("Text", "Tap or press any key to skip", ui.fill(6), 22,
                                       theme.WHITE)])
    button = ui.keys(ui.element("SkipButton", ui.fill(), [
        {"type": "Button", "onClick": [binding(path, "Cutscene", "Skip")]}], [hint]),
        any_key=True)
    return obj("SkipOverlay", components=[ui.canvas_component(sortingOrder=10)],
               children=[button])


def barrier(name, x, z, heading, length=ROAD):
    return solid(name, "Box", [x, 0.55, z], [length, 1.1, 0.35], "#FFFFFF", texture="stripes",
                 tiling=[length / 2, 1], collider=reaching("Box", [length, 1.1, 0.35]),
                 rot=[0, heading, 0], children=[])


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
    return solid(name, "Box", [x, CURB + 1.2, z], base, "#FFFFFF", collider=True, children=[
        child_box("Top", base, [0, 1.6, 0], [5.6, 1.2, 5.6], color, texture="stripes",
                  tiling=[2, 1])])


def parked_car(name, x, z, heading, color):
    body = [1.9, 0.8, 4.3]
    return solid(name, "Box", [x, 0.65, z], body, color, collider=reaching("Box", body),
                 rot=[0, heading, 0],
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


# Each level, in the order of roster.LEVELS: time limit (s), baskets to pick (drop-off levels:
# never reached, the drop-off wins them), start spot, description, the text shown when it is won.
LEVEL_SETUPS = [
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
# A new player's first levels show their first point from the start: it waits in the start's
# lane one block ahead, the nearest of the level's points, its beacon straight in front of the
# chase camera when the level opens.
FIRST_POINT_AHEAD = {1: 60, 2: 60, 3: 60}


def spot_ahead(start, metres):
    x, z, heading = start
    a = math.radians(heading)
    return (round(x + metres * math.sin(a), 3), round(z + metres * math.cos(a), 3), heading)


def level_spots(n, cfg):
    """Where level n's pickup points go: lane spots drawn at random (the same every run) that
    keep clear of the level's obstacles, its start and of each other; on the first levels the
    first one is ahead of the start."""
    count = DROPOFF_LEVEL_POINTS if cfg.get("dropoff") else cfg["pick"]
    sx, sz, _ = cfg["start"]
    keep = LEVEL_KEEP_CLEAR.get(n, []) + [(x, z, 20) for _nm, x, z, _h in LEVEL_GATES.get(n, [])]
    chosen = []
    if n in FIRST_POINT_AHEAD:
        ahead = spot_ahead(cfg["start"], FIRST_POINT_AHEAD[n])
        if ahead not in lane_spots():
            raise GenError(f"Level{n}: {ahead} ahead of the start is not a lane spot")
        chosen.append(ahead)
        keep.append((sx, sz, FIRST_POINT_AHEAD[n] + 5))  # none of the others nearer
    else:
        keep.append((sx, sz, 25))
    candidates = [s for s in lane_spots()
                  if all(math.hypot(s[0] - x, s[1] - z) > r for x, z, r in keep)]
    rng = random.Random(7000 + n)
    rng.shuffle(candidates)
    for s in candidates:
        if all(math.hypot(s[0] - c[0], s[1] - c[1]) >= MIN_POINT_SPACING for c in chosen):
            chosen.append(s)
        if len(chosen) == count:
            return chosen
    raise GenError(f"Level{n}: room for only {len(chosen)} of {count} pickup points")


def level(n, name, cfg, rng):
    path = roster.level_path(name)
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
        x, z = depot_dropoff()
        objects.append({"template": DROPOFF_POINT, "name": "DropoffPoint",
                        "transform": {"position": r3([x, 0, z])}})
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
    if len(LEVEL_SETUPS) != len(roster.LEVELS):
        raise GenError(f"{len(LEVEL_SETUPS)} level setups for {len(roster.LEVELS)} levels")
    return obj(roster.LEVEL_ROOT, children=[
        level(n, name, cfg, rng)
        for n, (name, cfg) in enumerate(zip(roster.LEVELS, LEVEL_SETUPS), 1)])


def open_world():
    """The open world's root: where the pickup groups and the drop-off point appear."""
    x, z = depot_dropoff()
    w = "OpenWorldMode"
    return obj(w, active=False, children=[
        obj("PickupInstantiatePosition"),
        obj("DropoffInstantiatePosition", pos=[x, 0, z]),
        obj("OpenWorldModeManager", components=[{
            "type": "OpenWorldModeManager",
            "pickupInstantiatePosition": Ref(f"{w}/PickupInstantiatePosition"),
            "dropoffInstantiatePosition": Ref(f"{w}/DropoffInstantiatePosition"),
            "trashPickupPoints": "@" + PICKUP_GROUP,
            "trashDropoffPoint": "@" + DROPOFF_POINT,
            "weightText": Ref("Canvas/WeightText"),
            "trashWeightText": Ref(f"{HUD}/WeightBar/TrashWeightText"),
            "weightIncreaseBar": Ref(f"{HUD}/WeightBar/Track/Fill")}])])
