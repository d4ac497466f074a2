"""The main menu scene put together: the ad manager that a run starts with, the showroom, the
canvas of panels, the menu's manager and coin display, and the components of the panels; and
the command line that checks it and writes it."""

import os

from .. import roster, ui
from ..cli import Generator, find
from ..core import ROOT, Ref, obj, omit_unregistered
from . import crosspromo as cp
from . import panels as p
from .showroom import SHOWROOM, showroom, vehicle_refs
from .widgets import MANAGER, MANAGER_TYPE, modal

SCENE_FILE = os.path.join(ROOT, "assets", "scenes", "DovovOzuzuMainMenu.json")
OBJECT_BUDGET = 1500
MENU_TYPES = {MANAGER_TYPE, "CoinsManager", "VehicleSelection", "DovovOzuzuModeSelection",
              "LevelsStatus", "GameSetting", "UIActionManager", "Animationtexture"}


def ads_manager():
    """The process-wide ad manager, configured here where a run starts; it and its notice
    panel survive every scene load. The unit ids are the ad stand-in's test units."""
    notice = modal("AdMayAppearPanel", "Just a moment", (520, 220), [
        ui.label("Message", "An ad may appear", ui.rect((0.5, 0.5), pos=(0, -20), size=(460, 60)),
                 34)])
    # While it is up no key, button or tap reaches the menu or the level beneath: the ad comes
    # next, and the player's keys are meant for it.
    notice["components"].append({"type": "InputCover"})
    return obj("AdsManager", components=[{
        "type": "AdsManager",
        "Macr": "G",
        "bannerAd_Admob": [
            {"BannerAdId_Admob": "dovo-test/banner-top", "Banner_Position": "TopCentre",
             "BannerSize": "Standard_320x50"},
            {"BannerAdId_Admob": "dovo-test/banner-bottom", "Banner_Position": "BottomCentre",
             "BannerSize": "Adaptive_AutoWidthHeight"},
        ],
        "InterstitialAdId_Admob": "dovo-test/interstitial",
        "RewardedAdId_Admob": "dovo-test/rewarded",
        "RewardedInterstitialAdId_Admob": "dovo-test/rewarded-interstitial",
        "AdMayAppearPanel": Ref("AdsManager/AdCanvas/AdMayAppearPanel"),
    }], children=[
        obj("AdCanvas", components=[ui.canvas_component(sortingOrder=100)], children=[notice]),
    ])


def manager():
    return obj(MANAGER, components=[
        {"type": MANAGER_TYPE,
         "mainPanel": Ref(p.MAIN), "vehicleSelectionPanel": Ref(p.SHOWROOM_UI),
         "modeSelectionPanel": Ref(p.MODE), "levelSelectionPanel": Ref(p.GRID),
         "settingsPanel": Ref(p.SETTINGS), "loadingPanel": Ref(p.LOADING),
         "exitPanel": Ref(p.EXIT), "adPanel": Ref(p.OFFER),
         "levelSelectionContentAnimator": Ref(f"{p.GRID}/Grid"),
         "RewardedInterPopup": Ref(p.POPUP), "CoinsRewardedMsg": Ref(p.REWARDED_MSG),
         "RewardedInterTimerText": Ref(f"{p.POPUP}/Card/RewardedInterTimerText")},
        {"type": "CoinsManager", "coinsText": list(p.COIN_TEXTS)}])


def vehicle_selection():
    ui_ = p.SHOWROOM_UI
    return {"type": "VehicleSelection", "Vehicles": vehicle_refs(),
            "specsPanel": [Ref(f"{ui_}/Stats/{n}") for n in roster.VEHICLES],
            "VehiclesPrices": [p.PRICES[n] for n in roster.VEHICLES],
            "VehiclePrice": Ref(f"{ui_}/BuyButton/VehiclePrice"),
            "BuyButton": Ref(f"{ui_}/BuyButton"), "NextButton": Ref(f"{ui_}/NextButton"),
            "PopUpPanel": Ref(f"{ui_}/PopUpPanel"),
            "LessCoinsNotification": Ref(f"{ui_}/LessCoinsNotification"),
            "NewVehicleUnlockedMsg": Ref(f"{ui_}/NewVehicleUnlockedMsg")}


def attach(objects, path, component):
    find(objects, path).setdefault("components", []).append(component)


def build_scene():
    canvas = p.canvas()
    objects = [ads_manager()] + showroom() + [canvas, cp.interstitial_canvas(
        f"{p.MAIN}/MoreGamesButton"), manager()]
    # Set up with the scene, so that the title already shows the chosen vehicle turning.
    attach(objects, SHOWROOM, vehicle_selection())
    attach(objects, p.MODE, {"type": "DovovOzuzuModeSelection"})
    attach(objects, p.MODE, p.mode_choice())
    attach(objects, p.GRID, {"type": "LevelsStatus",
                             "Levels": [Ref(f"{p.GRID}/Grid/{n}") for n in roster.LEVELS]})
    attach(objects, p.SETTINGS, p.game_setting())
    return objects


def add_options(ap):
    ap.add_argument("--hide", action="append", default=[], metavar="PATH",
                    help="start this object hidden (with --show, to look at one panel)")
    ap.add_argument("--looks-only", action="store_true",
                    help="leave out the menu's own components (and the bindings that call "
                         "them), to look at the panels as drawn; never for the committed file")


def adjust(objects, args, types):
    for path in args.hide:
        find(objects, path)["active"] = False
    if args.looks_only:
        omit_unregistered(objects, {k: v for k, v in types.items() if k not in MENU_TYPES})


GENERATOR = Generator(scene_file=SCENE_FILE, budget=OBJECT_BUDGET, build=build_scene,
                      add_options=add_options, adjust=adjust)
