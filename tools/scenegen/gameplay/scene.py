"""The gameplay scene put together: its canvas, sounds and manager, and the command line
that checks it and writes it with its templates."""

import argparse
import os
import random
import sys

from ..core import (GenError, ROOT, Output, Ref, add_arguments, check_scene, obj,
                    omit_unregistered, read_registry, read_tags, unknown_types)
from .. import roster, theme, ui
from .common import CHASE_CAMERA, HUD, MANAGER, MANAGER_TYPE, SKY, look_from
from .city import city
from .streets import next_point_route, streets
from .vehicles import vehicles
from .zones import TEMPLATE_DIR, templates
from .levels import levels, open_world
from .hud import mini_map, notice, play_panel
from .panels import (change_control_panel, complete_panel, description_panel, fail_panel,
                     garbage_panel, pause_panel)

SCENE_FILE = os.path.join(ROOT, "assets", "scenes", "DovovOzuzuGameplay.json")
OBJECT_BUDGET = 2500


def canvas():
    return obj("Canvas", components=[ui.canvas_component()], children=[
        play_panel(),
        # Under the bars below the top banner.
        notice("WeightText", "+250 kg", theme.GREEN, -188, size=(220, 52)),
        notice("TruckIsFullText", "Your vehicle is full! Time to empty it.", theme.RED, -250),
        notice("NavigatingText", "Follow the radar to the drop-off point", theme.BLUE, -250),
        mini_map(),
        description_panel(), pause_panel(), garbage_panel(), complete_panel(), fail_panel(),
        change_control_panel()])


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
        "levels": [Ref(roster.level_path(name)) for name in roster.LEVELS],
        "trashVehicles": [Ref(roster.vehicle_path(name)) for name in roster.VEHICLES],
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
        streets(),
        vehicles(),
        chase_camera(),
        levels(rng),
        open_world(),
        # After the level and the open world: the way follows what their managers settle in a
        # frame's LateUpdate (a dropoff's fresh pickup points and empty meter).
        next_point_route(),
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


def main(argv, prog="gen_gameplay_scene", description=None):
    ap = argparse.ArgumentParser(prog=prog, description=description)
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--omit-unregistered", action="store_true",
                      help="leave out component types the game does not register")
    mode.add_argument("--keep-unregistered", action="store_true",
                      help="write component types the game does not register, unchecked")
    ap.add_argument("--out", default=SCENE_FILE, help="file to write")
    ap.add_argument("--show", action="append", default=[], metavar="PATH",
                    help="start this object shown (to look at it without the game code); "
                         "never for the committed file")
    add_arguments(ap)
    args = ap.parse_args(argv)

    objects = build_scene()
    try:
        types = read_registry(args.game)
        tags = read_tags()
        for path in args.show:
            show(objects, path)
        missing = unknown_types(objects, types)
        if missing and args.omit_unregistered:
            left = omit_unregistered(objects, types)
            print("left out (not registered yet): " + ", ".join(left))
        elif missing and not args.keep_unregistered:
            raise GenError("not registered in the game: " + ", ".join(missing) +
                           " (use --omit-unregistered or --keep-unregistered)")
        tmpls = templates()
        by_name = {t["name"]: t for t in tmpls}
        for t in tmpls:
            check_scene([t], types, tags, templates=by_name, relative=True)
        count = check_scene(objects, types, tags, OBJECT_BUDGET, templates=by_name)
    except GenError as e:
        print(f"{prog}: {e}", file=sys.stderr)
        return 1
    out = Output(args.check)
    size = out.write(args.out, {"objects": objects})
    for t in tmpls:
        out.write(os.path.join(TEMPLATE_DIR, t["name"] + ".json"), t)
    if not args.check:
        print(f"{os.path.relpath(args.out, ROOT)}: {count} objects, {size // 1024} KiB")
    return out.finish(prog)
