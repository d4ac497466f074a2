"""The showroom under the main menu: a bright hall with a turning platform in the middle, on
which the vehicle selection shows one vehicle at a time, and the camera that looks at it.

The vehicles are the gameplay scene's own builds (tools/scenegen/gameplay/vehicles.py) with
everything but their looks taken off: no bodies, controllers, trash handlers, cameras or
sounds, so that the showroom shows exactly what the player will drive. They stand on the
platform in the order of `roster.VEHICLES`; their object names form the ownership keys
("AutoRickshawIsLocked"), so they are the roster's names.

The hall: the platform's centre is the origin, the camera looks along +z from the front left,
the back wall runs across at z = WALL_Z with a running light strip along it.
"""

import math

from .. import roster
from ..core import GenError, Ref, obj, solid
from ..gameplay.common import look_from
from ..gameplay.vehicles import BUILDS, rickshaw, truck

SHOWROOM = "Showroom"
SPINNER = f"{SHOWROOM}/Turntable/Spinner"
CAMERA = "ShowroomCamera"

FLOOR = "#3B4250"
WALL = "#EEF1F4"
ACCENT = "#2E9E5B"
GLOW = "#BFF5D6"
LAMP = "#FFF4D6"
WALL_Z = 13.0

# One turn of the platform, in seconds: slow enough to read the vehicle as it goes round.
TURN_SECONDS = 24.0

# What the figures panels show, read off each build so that the bars tell the truth
# about the vehicle the player will drive: top speed, the load space and how it handles.
SPEC_RANGES = {"speed": (40.0, 85.0), "load": (0.0, 7.0), "handling": (0.0, 1.0)}


def _looks_only(o, root=True):
    """A copy of a vehicle build with only what draws: transforms and mesh renderers. Cameras,
    sounds and the empty marker objects go with their components."""
    comps = [c for c in o.get("components", []) if c["type"] == "MeshRenderer"]
    kids = [k for k in (_looks_only(ch, False) for ch in o.get("children", [])) if k is not None]
    if not comps and not kids:
        return None
    out = {k: v for k, v in o.items()
           if k not in ("components", "children", "tag", "_back_door")
           and not (root and k == "active")}
    if comps:
        out["components"] = comps
    if kids:
        out["children"] = kids
    return out


def _length(name):
    kind, cfg = BUILDS[name]
    return cfg["length"] if kind == "truck" else 3.0


def display_model(name):
    """The vehicle `name` as the showroom shows it: its looks, centred on the platform, and
    scaled so that the small rickshaws and the big trucks all fill the platform well while
    the bigger vehicle still stands taller."""
    kind, cfg = BUILDS[name]
    build = (truck if kind == "truck" else rickshaw)(name, roster.vehicle_path(name), cfg)
    model = _looks_only(build)
    size = math.sqrt(7.5 / _length(name))
    # Nose towards the camera's left at first, so the first look is at the cab.
    model["transform"] = {"position": [0, 0, 0], "rotation": [0, 215, 0]}
    if abs(size - 1) > 1e-3:
        model["transform"]["scale"] = [round(size, 3)] * 3
    # Hidden in the file: the vehicle selection shows the chosen one when it sets up.
    model["active"] = False
    return model


def stats(name):
    """The three bars of `name`'s figures panel, each 0..1, and its kind."""
    kind, cfg = BUILDS[name]
    t = cfg["tuning"]
    # Load: the square root of the load space in cubic metres, so that a rickshaw's container
    # still shows beside a three-axle truck's tank.
    if kind == "truck":
        volume = cfg["width"] * cfg["tank_height"] * (cfg["length"] - cfg["cab"] - 0.45)
    else:
        volume = 1.3 * 0.75 * 1.05  # the rickshaw's container
    load = math.sqrt(volume)
    # Handling: how sharply it steers for its weight.
    handling = (t["maxSteerAngle"] - 28) / 12 * 0.6 + (1 - min(cfg["mass"], 4500) / 4500) * 0.4

    def norm(key, v):
        lo, hi = SPEC_RANGES[key]
        return round(min(1.0, max(0.08, (v - lo) / (hi - lo))), 2)

    return kind, {"speed": norm("speed", t["topSpeed"]), "load": norm("load", load),
                  "handling": norm("handling", handling)}


def _turning(period):
    """An animator that turns its object about y without end, a quarter turn per state, on
    real time so it keeps turning whatever the game clock does."""
    quarter = period / 4
    states = [{"name": f"Turn{k}", "pose": [{"path": "", "rotation": [0, 90 * k, 0]}]}
              for k in range(4)]
    return {"type": "Animator", "unscaledTime": True, "initialState": "Turn0", "states": states,
            "transitions": [{"from": f"Turn{k}", "to": f"Turn{(k + 1) % 4}", "duration": quarter,
                             "blend": "Linear"} for k in range(4)]}


def turntable():
    if sorted(BUILDS) != sorted(roster.VEHICLES):
        raise GenError("vehicle builds do not match the roster")
    cars = [display_model(name) for name in roster.VEHICLES]
    spinner = obj("Spinner", pos=[0, 0.42, 0], components=[_turning(TURN_SECONDS)], children=[
        solid("Deck", "Cylinder", [0, -0.03, 0], [11.6, 0.03, 11.6], "#59606C", texture="grid",
              tiling=[4, 4])] + [
        # Chevrons on the deck's rim show the turning even on a plain vehicle.
        solid(f"RimMark{k}", "Box",
              [5.4 * math.sin(math.radians(45 * k)), 0.005, 5.4 * math.cos(math.radians(45 * k))],
              [0.5, 0.02, 0.5], GLOW, rot=[0, 45 * k, 0], unlit=True, shadows=False)
        for k in range(8)] + cars)
    return obj("Turntable", children=[
        solid("Plinth", "Cylinder", [0, 0.18, 0], [12.4, 0.18, 12.4], "#2A2F38"),
        solid("GlowRing", "Cylinder", [0, 0.37, 0], [12.2, 0.02, 12.2], GLOW, unlit=True,
              shadows=False),
        spinner])


def hall():
    """Floor, walls, lamps and a few depot things along the walls."""
    kids = [
        solid("Floor", "Box", [0, -0.1, 4], [80, 0.2, 60], FLOOR, texture="concrete",
              tiling=[16, 12]),
        solid("BackWall", "Box", [0, 7, WALL_Z], [80, 14, 0.4], WALL, texture="concrete",
              tiling=[10, 2]),
        solid("Skirting", "Box", [0, 0.4, WALL_Z - 0.25], [80, 0.8, 0.12], ACCENT),
        solid("BrandBand", "Box", [0, 9.6, WALL_Z - 0.25], [80, 2.4, 0.1], ACCENT),
        solid("LeftWall", "Box", [-24, 7, 0], [0.4, 14, 40], WALL, texture="concrete",
              tiling=[6, 2]),
        solid("RightWall", "Box", [24, 7, 0], [0.4, 14, 40], WALL, texture="concrete",
              tiling=[6, 2]),
        solid("Ceiling", "Box", [0, 14, 0], [80, 0.3, 60], "#D9DEE3"),
    ]
    # The running light along the back wall: the one texture in the menu that moves.
    kids.append(obj("LedStrip", pos=[0, 6.2, WALL_Z - 0.3], scale=[46, 0.9, 0.1], components=[
        {"type": "MeshRenderer", "mesh": "Box", "castShadows": False,
         "material": {"color": "#7CFFB2", "texture": "stripes", "tiling": [18, 1],
                      "unlit": True}},
        {"type": "Animationtexture", "Animationspeed": [-0.35, 0]}]))
    # Window bays behind the platform, lit from outside.
    for k, x in enumerate((-14, 0, 14)):
        kids.append(solid(f"Window{k + 1}", "Box", [x, 3.6, WALL_Z - 0.22], [9, 4.2, 0.06],
                          "#CFE6F5", texture="windows", tiling=[2, 1], unlit=True))
    # Ceiling lamps in two rows.
    for row, z in enumerate((-4, 6)):
        for col, x in enumerate((-10, 0, 10)):
            kids.append(solid(f"Lamp{row}{col}", "Cylinder", [x, 13.8, z], [2.4, 0.06, 2.4],
                              LAMP, unlit=True, shadows=False))
    # A depot corner: bins, cones and a tyre stack by the walls.
    for k, (x, z, c) in enumerate([(-16, 9, "#2E7D4F"), (-14.6, 9.4, "#2D7DD2"),
                                   (-13.2, 9, "#F2C230")]):
        kids.append(solid(f"Bin{k + 1}", "Box", [x, 0.6, z], [1.0, 1.2, 1.0], c, children=[
            solid("Lid", "Box", [0, 0.55, 0], [1.08, 0.08, 1.08], "#263238")]))
    for k, (x, z) in enumerate([(9, -5), (10.5, -3.5), (12, -6)]):
        kids.append(solid(f"Cone{k + 1}", "Cylinder", [x, 0.45, z], [0.5, 0.45, 0.5], "#F0812E",
                          children=[solid("Band", "Cylinder", [0, 0.2, 0], [1.02, 0.12, 1.02],
                                          "#FFFFFF")]))
    return obj("Hall", children=kids)


def camera():
    # From the front left and a little above, aimed left of the platform so that the vehicle
    # stands right of the middle, clear of the panels on the left.
    pos, rot = look_from((-8.6, 5.6, -18.5), (-3.3, 1.5, 0))
    return obj(CAMERA, pos=pos, rot=rot, tag="MainCamera", components=[
        {"type": "Camera", "fieldOfView": 38, "farClipPlane": 120,
         "backgroundColor": "#CFD8DC"}])


def environment():
    return [
        obj("Sun", rot=[55, -30, 0], components=[
            {"type": "Light", "color": "#FFF6E8", "intensity": 1.0, "shadows": True}]),
        obj("Environment", components=[
            {"type": "RenderSettings", "ambientLight": [0.6, 0.62, 0.66, 1], "fog": False}]),
    ]


def showroom():
    return environment() + [obj(SHOWROOM, children=[hall(), turntable()]), camera()]


def vehicle_refs():
    return [Ref(f"{SPINNER}/{name}") for name in roster.VEHICLES]
