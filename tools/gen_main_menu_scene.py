#!/usr/bin/env python3
"""Writes a stand-in main menu, assets/scenes/DovovOzuzuMainMenu.json: a title and one Play
button that loads the gameplay scene (so Home from the gameplay scene has somewhere to go).
The real menu replaces it; its vehicle and level lists follow the order of
tools/scenegen/roster.py.

    python3 tools/gen_main_menu_scene.py
"""

import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen import (ROOT, obj, binding, read_registry, read_tags, check_scene,  # noqa
                      GenError, Output, add_arguments)
from scenegen import theme, ui  # noqa: E402

SCENE_FILE = os.path.join(ROOT, "assets", "scenes", "DovovOzuzuMainMenu.json")


def ads_manager():
    """The process-wide ad manager, configured here where a run starts; it and its notice
    panel survive every scene load. The unit ids are the ad stand-in's test units."""
    notice = ui.modal("AdMayAppearPanel", "Just a moment", (520, 220), [
        ui.label("Message", "An ad may appear", ui.rect((0.5, 0.5), pos=(0, -20), size=(460, 60)),
                 34)])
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
        "AdMayAppearPanel": "AdsManager/AdCanvas/AdMayAppearPanel",
    }], children=[
        obj("AdCanvas", components=[
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5,
             "sortingOrder": 100}], children=[notice]),
    ])


def build_scene():
    play = [binding("SceneLoader", "SceneLoaderButton", "Load")]
    return [
        ads_manager(),
        obj("Main Camera", pos=[0, 2, -10], tag="MainCamera",
            components=[{"type": "Camera", "backgroundColor": "#A8D4F0"}]),
        obj("SceneLoader", components=[
            {"type": "SceneLoaderButton", "sceneName": "DovovOzuzuGameplay"}]),
        obj("Canvas", components=[
            {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5}],
            children=[
                ui.element("Background", ui.fill(), [ui.image("#2E9E5B", raycast=False)]),
                ui.panel_image("Stripe", ui.rect((0, 0), (1, 0), (0.5, 0), size=(0, 180)),
                               [0, 0, 0, 0.12], "white", raycast=False),
                ui.label("Title", "DovovOzuzu", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -150),
                                                       size=(1000, 110)), 84, theme.WHITE,
                         bold=True),
                ui.label("Subtitle", "Clean the city, one basket at a time",
                         ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -262), size=(1000, 50)), 32,
                         [1, 1, 1, 0.85]),
                ui.button("PlayButton", "PLAY", ui.rect((0.5, 0.5), pos=(0, -90),
                                                       size=(300, 96)), theme.GOLD, play, size=44,
                          text_color=theme.INK),
            ]),
    ]


def main(argv):
    ap = argparse.ArgumentParser(prog="gen_main_menu_scene", description=__doc__.split("\n")[0])
    add_arguments(ap)
    args = ap.parse_args(argv)
    objects = build_scene()
    try:
        count = check_scene(objects, read_registry(args.game), read_tags())
    except GenError as e:
        print(f"gen_main_menu_scene: {e}", file=sys.stderr)
        return 1
    out = Output(args.check)
    out.write(SCENE_FILE, {"objects": objects})
    if not args.check:
        print(f"{os.path.relpath(SCENE_FILE, ROOT)}: {count} objects")
    return out.finish("gen_main_menu_scene")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
