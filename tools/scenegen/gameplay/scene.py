"""The gameplay scene put together: its canvas, sounds and manager, and what its generator
writes beside it (its templates)."""

import os
import random

from ..cli import Generator
from ..core import ROOT, Ref, obj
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


GENERATOR = Generator(scene_file=SCENE_FILE, budget=OBJECT_BUDGET, build=build_scene,
                      templates=templates, template_dir=TEMPLATE_DIR)
