"""The panels of the main menu, each a child of the canvas, in the order they draw (later ones
on top): the title, the showroom's controls, the mode panel, the level grid, the settings, the
exit question, the coin offer, the rewarded-interstitial popup, the coins message and, over
everything, the loading cover.

The canvas is 720 units tall and 960 (4:3) to 1680 (21:9) wide (theme). The ad banners take
the top centre (slot 0, from the end of the loading cover on) and the bottom edge (slot 1, on
the panels that show it, and on the title once a showroom notice has shown it), so nothing a
player must read or press sits there on any panel: the top corners hold only what fits beside
the banner at 4:3, and everything else keeps between th.CARD_TOP and th.CARD_BOTTOM.
"""

import math
import re

from .. import roster, schemes
from .. import theme as th
from .. import ui
from ..core import Ref, obj
from . import crosspromo as cp
from . import widgets as w
from .showroom import SHOWROOM, stats

CANVAS = "Canvas"
MAIN = f"{CANVAS}/MainPanel"
SHOWROOM_UI = f"{CANVAS}/VehicleSelectionPanel"
MODE = f"{CANVAS}/ModeSelectionPanel"
GRID = f"{CANVAS}/LevelSelectionPanel"
SETTINGS = f"{CANVAS}/SettingsPanel"
EXIT = f"{CANVAS}/ExitPanel"
OFFER = f"{CANVAS}/AdPanel"
POPUP = f"{CANVAS}/RewardedInterPopup"
REWARDED_MSG = f"{CANVAS}/CoinsRewardedMsg"
LOADING = f"{CANVAS}/LoadingPanel"

# Prices in coins, by the roster's order; the first vehicle is the player's from the start.
PRICES = {"GarbageTruck": 0, "AutoRickshaw": 1200, "CompactTruck": 2500, "HeavyTruck": 6000,
          "CargoRickshaw": 4000}
BLURBS = {
    "GarbageTruck": ("REAR LOADER", "The city's workhorse. Big tank, steady on every street."),
    "AutoRickshaw": ("LANE DARTER", "Not fast, but it turns on a coin in the tightest lanes."),
    "CompactTruck": ("COMPACT TIPPER", "The fastest truck in the depot, light and lively."),
    "HeavyTruck": ("HEAVY HAULER", "Three axles, the biggest load. Slow to turn."),
    "CargoRickshaw": ("BACK-DOOR TIPPER", "A rickshaw with a real back door for tidy drop-offs."),
}
PRIVACY_POLICY = "https://dovovozuzu.example/privacy"

# Every text that shows the balance; the coin display writes them all.
COIN_TEXTS = []


def coin_chip(panel, r=None):
    # Below the top banner: beside it, at 4:3, there is no room for the chip.
    r = r or ui.rect((1, 1), pivot=(1, 1), pos=(-24, -th.CARD_TOP), size=(200, 60))
    COIN_TEXTS.append(Ref(f"{panel}/CoinChip/CoinsText"))
    return w.coin_chip("CoinChip", r)


def effect(kind, **tuning):
    c = {"type": "UIActionManager", "actionType": kind}
    c.update(tuning)
    return c


# --- title ---------------------------------------------------------------------------------

def main_panel():
    left = (0, 1)
    return ui.element("MainPanel", ui.fill(), active=False, children=[
        # A dark band behind the buttons on the left; the showroom stays in view on the right.
        w.shade("Shade", ui.rect((0, 0), (0, 1), (0, 0.5), size=(560, 0)), [0.04, 0.09, 0.13,
                                                                             0.62]),
        ui.label("Logo", "DOVOV OZUZU", ui.rect(left, pivot=(0, 1), pos=(56, -108),
                                                size=(620, 88)), 68, th.WHITE, "MiddleLeft",
                 bold=True),
        w.box("Ribbon", ui.rect(left, pivot=(0, 1), pos=(60, -198), size=(372, 42)), th.GOLD,
              children=[ui.label("Text", "CITY CLEAN-UP CREW", ui.fill(), 24, th.INK,
                                 bold=True)]),
        w.button("PlayButton", "PLAY", ui.rect(left, pivot=(0, 1), pos=(60, -264),
                                               size=(380, 104)), th.GREEN, w.call("StartGame"),
                 size=54, extra=[effect("ShakeScale", Duration=2, Strength=0.06, Vibrato=6,
                                        Randomness=40)]),
        w.icon_button("SettingsButton", "\u2699", ui.rect(left, pivot=(0, 1), pos=(74, -392),
                                                          size=(80, 80)), th.BLUE,
                      w.call("Settings"), caption="SETTINGS"),
        w.icon_button("RateButton", "\u2605", ui.rect(left, pivot=(0, 1), pos=(210, -392),
                                                      size=(80, 80)), th.ORANGE,
                      w.call("RateUs"), caption="RATE"),
        w.icon_button("ExitButton", "\u2715", ui.rect(left, pivot=(0, 1), pos=(346, -392),
                                                      size=(80, 80)), th.RED,
                      w.call("ExitGame"), caption="EXIT"),
        coin_chip(MAIN),
        w.button("FreeCoinsButton", "FREE COINS", ui.rect((1, 1), pivot=(1, 1), pos=(-30, -188),
                                                          size=(220, 64)), th.ORANGE,
                 w.call("AdPanel"), size=26,
                 children=[w.coin("Coin", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(2, 30),
                                                   size=(40, 40)))],
                 extra=[effect("PUNCH", PDuration=1.2, PVibrato=6, PElasticity=0.6)]),
        # The cross-promotion: its button, shown by the interstitial's control while an entry is
        # ready, and its banner views, hidden until their pictures arrive.
        w.button("MoreGamesButton", "MORE GAMES", ui.rect((1, 0), pivot=(1, 0),
                                                          pos=(-30, 720 - th.CARD_BOTTOM),
                                                          size=(220, 64)), th.BLUE,
                 w.call("OnMoreGamesClick", target=cp.CANVAS, component=cp.CONTROL),
                 size=24, active=False),
        ui.element("CrossPromoIcons", ui.rect((0, 0), pivot=(0, 0), pos=(60, 116),
                                              size=(380, 96)),
                   children=cp.icon_views(f"{MAIN}/CrossPromoIcons")),
        ui.element("CrossPromoRectangle", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-30, -34),
                                                  size=(300, 250)),
                   children=cp.rect_view(f"{MAIN}/CrossPromoRectangle")),
    ])


# --- showroom ------------------------------------------------------------------------------

def stats_panel(name):
    kind, bars = stats(name)
    role, blurb = BLURBS[name]
    words = re.sub(r"(?<=[a-z])(?=[A-Z])", " ", name).upper()  # "HeavyTruck" -> "HEAVY TRUCK"
    return w.box(name, ui.rect((0, 0.5), pivot=(0, 0.5), pos=(40, -10), size=(420, 380)),
                 th.CARD, raycast=True, active=False, children=[
        w.box("Band", ui.rect((0, 1), (1, 1), (0.5, 1), size=(0, 96)), th.GREEN, children=[
            ui.element("Base", ui.rect((0, 0), (1, 0), (0.5, 0), size=(0, 20)),
                       [ui.image(th.GREEN, "white", raycast=False)]),
            ui.label("Name", words, ui.rect((0, 1), (1, 1), (0.5, 1), pos=(0, -10),
                                            size=(-40, 48)), 36, th.WHITE, "MiddleLeft",
                     bold=True),
            ui.label("Role", role, ui.rect((0, 0), (1, 0), (0.5, 0), pos=(0, 8), size=(-40, 32)),
                     22, [1, 1, 1, 0.85], "MiddleLeft", bold=True)]),
        ui.label("Blurb", blurb, ui.rect((0, 1), (1, 1), (0.5, 1), pos=(0, -108),
                                         size=(-48, 70)), 22, th.INK, "UpperLeft"),
        w.bar("Speed", "SPEED", bars["speed"], -190, th.BLUE),
        w.bar("Load", "LOAD", bars["load"], -246, th.ORANGE),
        w.bar("Handling", "HANDLING", bars["handling"], -302, th.GREEN),
    ])


def vehicle_panel():
    arrow = dict(color=[0.11, 0.17, 0.23, 0.7])
    return ui.element("VehicleSelectionPanel", ui.fill(), active=False, children=[
        w.back_button("VehicleSelectionPanel"),
        w.title("Title", "SHOWROOM"),
        coin_chip(SHOWROOM_UI),
        ui.element("Stats", ui.fill(), children=[stats_panel(n) for n in roster.VEHICLES]),
        # Beside the figures card, which takes the left of even a 4:3 screen.
        w.icon_button("LeftArrow", "\u25C0", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(476, 20),
                                                     size=(88, 88)),
                      arrow["color"], w.call("OnLeftArrowButtonClicked", target=SHOWROOM,
                                             component="VehicleSelection")),
        w.icon_button("RightArrow", "\u25B6", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-36, 20),
                                                      size=(88, 88)), arrow["color"],
                      w.call("OnRightArrowButtonClicked", target=SHOWROOM,
                             component="VehicleSelection")),
        w.button("BuyButton", "", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(290, 118),
                                          size=(340, 92)), th.GOLD,
                 w.call("OnBuyVehicleButtonClicked", target=SHOWROOM,
                        component="VehicleSelection"), active=False, children=[
                     ui.label("Buy", "BUY", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(28, 0),
                                                    size=(110, 60)), 36, th.INK, "MiddleLeft",
                              bold=True),
                     w.coin("Coin", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(160, 0),
                                            size=(40, 40))),
                     ui.label("VehiclePrice", "0", ui.rect((0, 0.5), pivot=(0, 0.5),
                                                           pos=(188, 0), size=(140, 60)), 36,
                              th.INK, "MiddleLeft", bold=True)]),
        w.button("NextButton", "SELECT  \u25B6", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(290, 118),
                                                       size=(340, 92)), th.GREEN,
                 w.call("SelectVehicle"), size=36, active=False),
        # The notifications: a dim backdrop and a card each, over the showroom.
        ui.element("PopUpPanel", ui.fill(), [ui.image(w.DIM)], active=False),
        w.card("LessCoinsNotification", ui.rect(size=(560, 240)), "NOT ENOUGH COINS", th.RED,
               active=False, children=[
                   ui.label("Text", "Finish levels, or watch a video\nfor FREE COINS on the title.",
                            ui.rect(pos=(0, -36), size=(500, 110)), 28, th.INK)]),
        w.card("NewVehicleUnlockedMsg", ui.rect(size=(560, 240)), "NEW VEHICLE UNLOCKED!",
               th.GREEN, active=False, children=[
                   ui.label("Text", "It is yours. Take it out on the streets!",
                            ui.rect(pos=(0, -36), size=(500, 110)), 28, th.INK)]),
    ])


# --- mode and level grid ------------------------------------------------------------------

def mode_card(name, mode, caption, line, color, glyph, x):
    # The pick is written first, then the panel's stored choice shows it.
    on_click = (w.call("PlayMode", mode, target=MODE, component="DovovOzuzuModeSelection") +
                w.call("Refresh", target=MODE, component="StoredChoice"))
    return w.button(name, "", ui.rect(pos=(x, 30), size=(380, 300)), th.CARD, on_click,
                    text_color=th.INK, children=[
                        # Shown when this mode is the one chosen.
                        w.box("Chosen", ui.fill(-8), th.GOLD, active=False),
                        w.box("Face", ui.fill(6), th.CARD, children=[
                            ui.element("Icon", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -26),
                                                       size=(120, 120)),
                                       [ui.image(color, "circle", raycast=False)], children=[
                                           ui.label("Glyph", glyph, ui.fill(), 64, th.WHITE,
                                                    bold=True)]),
                            ui.label("Caption", caption, ui.rect((0.5, 0), pivot=(0.5, 0),
                                                                 pos=(0, 88), size=(340, 56)),
                                     40, th.INK, bold=True),
                            ui.label("Line", line, ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30),
                                                           size=(340, 56)), 22, th.SLATE)])])


def mode_choice():
    """The mode panel's marks of the stored mode: the chosen card wears its gold rim."""
    return {"type": "StoredChoice", "key": "CurrentMode", "values": [1, 2],
            "marks": [Ref(f"{MODE}/LevelModeButton/Chosen"),
                      Ref(f"{MODE}/OpenWorldModeButton/Chosen")]}


def mode_panel():
    return ui.element("ModeSelectionPanel", ui.fill(), [ui.image(th.BACKDROP)], active=False,
                      children=[
        w.back_button("ModeSelectionPanel"),
        w.title("Title", "CHOOSE A MODE"),
        coin_chip(MODE),
        mode_card("LevelModeButton", 1, "LEVELS", "15 timed jobs across the city", th.GREEN,
                  "15", -210),
        mode_card("OpenWorldModeButton", 2, "FREE ROAM", "Roam the city; every bin pays",
                  th.BLUE, "\u221E", 210),
        w.button("PlayModeButton", "PLAY", ui.rect((0.5, 0), pivot=(0.5, 0),
                                                   pos=(0, 720 - th.CARD_BOTTOM), size=(320, 96)),
                 th.GREEN,
                 w.call("OnPlayButtonClicked", target=MODE, component="DovovOzuzuModeSelection"),
                 size=44, extra=[effect("ShakeScale", Duration=2, Strength=0.05, Vibrato=6,
                                        Randomness=40)]),
    ])


def level_button(n, x, y):
    name = roster.LEVELS[n - 1]
    return ui.element(name, ui.rect(pos=(x, y), size=(136, 100)), [
        {"type": "Button", "targetGraphic": Ref(f"{GRID}/Grid/{name}/Face"),
         "pressedColor": list(th.BUTTON_PRESSED), "disabledColor": [0.55, 0.58, 0.62, 1],
         "onClick": w.call("OnLevelButtonClick", n, target=GRID, component="LevelsStatus")},
    ], children=[
        # The glow draws behind the face: a gold rim round the level picked.
        w.box("Glow", ui.fill(-8), th.GOLD, active=False),
        w.box("Face", ui.fill(), th.GREEN, children=[
            ui.label("Number", str(n), ui.rect(pos=(0, 8), size=(130, 64)), 46, th.WHITE,
                     bold=True),
            ui.label("Word", "LEVEL", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 4),
                                              size=(130, 24)), 16, [1, 1, 1, 0.85], bold=True)]),
        # Shown while the level is locked: it takes the taps on the tile and says why nothing
        # opens, and carries the padlock in the tile's corner.
        ui.element("Lock", ui.fill(), [
            ui.image([0, 0, 0, 0]),
            {"type": "Button", "pressedColor": [1, 1, 1, 1],
             "onClick": w.call("Show", target=GRID, component="Notice")}], children=[
            w.lock_icon("Padlock", ui.rect((0, 1), pivot=(0.5, 0.5), pos=(10, -10),
                                           size=(44, 44)))]),
        ui.element("Completed", ui.rect((1, 1), pos=(-12, -12), size=(44, 44)),
                   [ui.image("#1E7A45", "circle", raycast=False)], active=False, children=[
                       ui.label("Tick", "\u2713", ui.fill(), 30, th.WHITE, bold=True)]),
    ])


def toast(name, line, r):
    """A dark strip with one line, hidden until a Notice shows it; taps go through it."""
    return ui.element(name, r, [ui.image([0.06, 0.09, 0.12, 0.92], th.PANEL_SPRITE,
                                         raycast=False)], active=False, children=[
        ui.label("Text", line, ui.fill(), 26, th.WHITE, bold=True)])


def level_panel():
    cells = []
    for k in range(len(roster.LEVELS)):
        row, col = divmod(k, 5)
        cells.append(level_button(k + 1, -320 + 160 * col, 112 - 112 * row))
    grid = ui.element("Grid", ui.rect(pos=(0, 24), size=(800, 340)), [{
        # Plays when the grid opens: the levels rise into place.
        "type": "Animator", "enabled": False, "initialState": "Rest",
        "states": [{"name": "Rest", "pose": [{"path": "", "position": [0, 0, 0],
                                             "scale": [1, 1, 1]}]},
                   {"name": "Below", "pose": [{"path": "", "position": [0, -90, 0],
                                              "scale": [0.85, 0.85, 1]}]},
                   {"name": "Risen", "pose": [{"path": "", "position": [0, 0, 0],
                                              "scale": [1, 1, 1]}]}],
        "transitions": [{"from": "Rest", "to": "Below", "duration": 0},
                        {"from": "Below", "to": "Risen", "duration": 0.5}]}], cells)
    locked = {"type": "Notice", "target": Ref(f"{GRID}/LockedNotice"), "seconds": 2}
    return ui.element("LevelSelectionPanel", ui.fill(), [ui.image(th.BACKDROP), locked],
                      active=False,
                      children=[
        w.back_button("LevelSelectionPanel"),
        w.title("Title", "PICK A LEVEL"),
        coin_chip(GRID),
        grid,
        w.button("PlayLevelButton", "PLAY", ui.rect((0.5, 0), pivot=(0.5, 0),
                                                    pos=(0, 720 - th.CARD_BOTTOM), size=(300, 88)),
                 th.GREEN,
                 w.call("PlayLevel", target=GRID, component="LevelsStatus"), size=44),
        # A tap on a locked tile: over the grid, letting taps through to it.
        toast("LockedNotice", "LOCKED: win the level before it to open this one",
              ui.rect(pos=(0, 30), size=(800, 64))),
    ])


# --- settings -------------------------------------------------------------------------------

def slider(name, lo, hi, value, ticks, on_change, y):
    path = f"{SETTINGS}/Card/SettingL/{name}/Slider"
    return ui.element(name, ui.rect((0.5, 1), pivot=(0.5, 1), pos=(110, y), size=(520, 64)),
                      children=[
        ui.element("Slider", ui.rect((0, 1), (1, 1), (0.5, 1), size=(-40, 30)), [
            {"type": "Slider", "minValue": lo, "maxValue": hi, "wholeNumbers": True,
             "value": value, "fillRect": Ref(f"{path}/Track/Fill"),
             "handleRect": Ref(f"{path}/HandleArea/Handle"), "onValueChanged": on_change}],
            children=[
                w.box("Track", ui.rect((0, 0.5), (1, 0.5), (0.5, 0.5), size=(0, 16)), "#D5DAE0",
                      raycast=True, children=[
                          w.box("Fill", ui.rect((0, 0), (1, 1), (0, 0.5), size=(0, 0)),
                                th.GREEN)]),
                ui.element("HandleArea", ui.fill(), children=[
                    ui.element("Handle", ui.rect((0, 0), (0, 1), (0.5, 0.5), size=(38, 8)),
                               [ui.image(th.WHITE, "circle")], children=[
                                   ui.element("Dot", ui.fill(7), [ui.image(th.GREEN, "circle",
                                                                           raycast=False)])])])]),
        ui.element("Ticks", ui.rect((0, 0), (1, 0), (0.5, 0), size=(-40, 26)), children=[
            ui.label(f"Tick{k}", t, ui.rect((k / (len(ticks) - 1), 0.5), pivot=(0.5, 0.5),
                                            size=(120, 26)), 18, th.SLATE, bold=True)
            for k, t in enumerate(ticks)]),
    ])


def settings_panel():
    """A card between the two banners (its panel shows the bottom one, and the top one is up
    all the time): the control schemes, the graphics and sound sliders, and the two buttons
    along its bottom edge; the ad-relevance question takes the same card."""
    call = dict(target=SETTINGS, component="GameSetting")
    caption = dict(size=24, color=th.SLATE, align="MiddleLeft", bold=True)
    setting_l = ui.element("SettingL", ui.fill(), children=[
        ui.label("ControlsCaption", "CONTROLS", ui.rect((0, 1), pivot=(0, 1), pos=(48, -74),
                                                        size=(300, 30)), **caption)] +
        schemes.scheme_buttons(lambda k: w.call("SetMobileController", k, **call), -106) + [
        ui.label("GraphicsCaption", "GRAPHICS", ui.rect((0, 1), pivot=(0, 1), pos=(48, -244),
                                                        size=(200, 40)), **caption),
        slider("Graphics", 0, 2, 1, ["LOW", "MEDIUM", "HIGH"],
               w.call("ChangeGraphics", **call), -238),
        ui.label("SoundCaption", "SOUND", ui.rect((0, 1), pivot=(0, 1), pos=(48, -322),
                                                  size=(200, 40)), **caption),
        slider("Volume", 0, 1, 1, ["OFF", "ON"], w.call("ChangeVolume", **call), -316),
        w.button("AdPrefsButton", "AD CHOICES", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(-150, 24),
                                                        size=(260, 60)), th.BLUE,
                 w.call("OnGameSettings", "GDPR", **call), size=24),
        w.button("PrivacyButton", "PRIVACY POLICY", ui.rect((0.5, 0), pivot=(0.5, 0),
                                                            pos=(150, 24), size=(260, 60)),
                 th.SLATE, w.call("OnPrivacyPolicy", **call), size=24),
        # Where nothing on this machine opens addresses, the policy's address to open by hand.
        ui.label("PPLinkText", "", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 96),
                                           size=(860, 26)), 19, th.INK, active=False),
    ])
    popup = ui.element("Gdpr_PopUp", ui.fill(), active=False, children=[
        ui.label("Question", "Which ads would you like to see?\nYour choice is kept on this "
                 "device.", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -80), size=(760, 90)),
                 26, th.INK),
        ui.choice_button("ReleventAds", "RELEVANT", ui.rect(pos=(-130, -30), size=(220, 130)),
                         w.call("OnGdpr", "ShowRelevant", **call),
                         [ui.label("Glyph", "\u2605", ui.fill(), 48, th.WHITE)], picture_y=-48),
        ui.choice_button("LessReleventAds", "LESS RELEVANT",
                         ui.rect(pos=(130, -30), size=(220, 130)),
                         w.call("OnGdpr", "ShowLessRelevant", **call),
                         [ui.label("Glyph", "\u2606", ui.fill(), 48, th.WHITE)], picture_y=-48),
        w.button("CloseButton", "DONE", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 24),
                                                size=(240, 60)), th.GREEN,
                 w.call("OnGameSettings", "OnCrossGdprPopUp", **call), size=26),
    ])
    height = th.CARD_BOTTOM - th.CARD_TOP
    panel = ui.element("SettingsPanel", ui.fill(), [ui.image(th.BACKDROP)], active=False,
                       children=[
        w.back_button("SettingsPanel"),
        w.card("Card", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -th.CARD_TOP),
                               size=(900, height)), "SETTINGS", th.BLUE, header_h=64,
               children=[setting_l, popup]),
    ])
    return panel


def game_setting():
    """The settings panel's component: its buttons, sliders and the popup, by path."""
    card = f"{SETTINGS}/Card"
    ref = lambda p: Ref(f"{card}/{p}")  # noqa: E731
    return {"type": "GameSetting", "Gdpr_PopUp": ref("Gdpr_PopUp"), "SettingL": ref("SettingL"),
            "TiltB": ref("SettingL/TiltB"), "SteeringB": ref("SettingL/SteeringB"),
            "ArrowB": ref("SettingL/ArrowB"), "JoyStickB": ref("SettingL/JoyStickB"),
            "graphicsSlider": ref("SettingL/Graphics/Slider"),
            "volumeSlider": ref("SettingL/Volume/Slider"),
            "ReleventAds": ref("Gdpr_PopUp/ReleventAds"),
            "LessReleventAds": ref("Gdpr_PopUp/LessReleventAds"), "PPLink": PRIVACY_POLICY,
            "PPLinkText": ref("SettingL/PPLinkText")}


# --- questions, offers and messages ----------------------------------------------------------

def exit_panel():
    return w.modal("ExitPanel", "LEAVING ALREADY?", (600, 320), [
        ui.label("Text", "The bins will fill up without you!",
                 ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -104), size=(540, 80)), 28, th.INK),
        w.button("YesButton", "YES", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(-130, 32),
                                             size=(220, 76)), th.RED, w.call("Yes"), size=32),
        w.button("NoButton", "NO", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(130, 32),
                                           size=(220, 76)), th.GREEN, w.call("No"), size=32),
    ], color=th.RED)


def offer_panel():
    return w.modal("AdPanel", "FREE COINS", (620, 430), [
        w.coin("BigCoin", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(-90, -104), size=(96, 96))),
        ui.label("Amount", "+300", ui.rect((0.5, 1), pivot=(0, 1), pos=(-26, -104),
                                           size=(200, 96)), 60, "#C98A00", "MiddleLeft",
                 bold=True),
        ui.label("Text", "Watch a short video for 300 coins.",
                 ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -206), size=(560, 40)), 26, th.INK),
        ui.label("Have", "YOU HAVE", ui.rect((0.5, 1), pivot=(1, 1), pos=(-12, -258),
                                             size=(200, 48)), 22, th.SLATE, "MiddleRight",
                 bold=True),
        w.coin_chip("CoinChip", ui.rect((0.5, 1), pivot=(0, 1), pos=(0, -256),
                                        size=(180, 52))),
        w.button("WatchButton", "WATCH  \u25B6", ui.rect((0.5, 0), pivot=(0.5, 0),
                                                        pos=(-140, 28), size=(250, 76)),
                 th.GREEN, w.call("WatchAd"), size=30),
        w.button("SkipButton", "NO THANKS", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(140, 28),
                                                    size=(250, 76)), th.SLATE, w.call("SkipAd"),
                 size=28),
    ], color=th.ORANGE)


def rewarded_popup():
    return w.modal("RewardedInterPopup", "BONUS VIDEO", (600, 330), [
        ui.label("Text", "A short video pays you 300 coins.",
                 ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -96), size=(560, 44)), 26, th.INK),
        ui.label("RewardedInterTimerText", "VIDEO WILL START IN 05",
                 ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -146), size=(540, 56)), 34,
                 th.ORANGE, bold=True),
        w.button("SkipButton", "SKIP", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30),
                                               size=(220, 70)), th.SLATE,
                 w.call("OnSkipRewardedInterClick"), size=30),
    ], color=th.ORANGE)


def coins_rewarded_msg():
    return w.box("CoinsRewardedMsg", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -120),
                                             size=(520, 84)), th.GREEN, active=False, children=[
        w.coin("Coin", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(56, 0), size=(52, 52))),
        ui.label("Text", "+300 COINS ADDED!", ui.rect((0, 0), (1, 1), (0, 0.5), pos=(96, 0),
                                                      size=(-110, 0)), 34, th.WHITE,
                 "MiddleLeft", bold=True)])


def spinner():
    """Eight dots round a centre, fading along the circle, turning without end on real time
    so it keeps moving during every wait of the loading cover."""
    dots = []
    for k in range(8):
        a = math.radians(45 * k)
        dots.append(ui.element(f"Dot{k}", ui.rect(pos=(34 * math.sin(a), 34 * math.cos(a)),
                                                   size=(18 - k, 18 - k)),
                               [ui.image([1, 1, 1, 1 - k * 0.11], "circle", raycast=False)]))
    steps = 3
    states = [{"name": f"Step{k}", "pose": [{"path": "", "rotation": [0, 0, -120 * k]}]}
              for k in range(steps)]
    return ui.element("Spinner", ui.rect(pos=(0, -70), size=(90, 90)), [
        {"type": "Animator", "unscaledTime": True, "initialState": "Step0", "states": states,
         "transitions": [{"from": f"Step{k}", "to": f"Step{(k + 1) % steps}", "duration": 0.4,
                          "blend": "Linear"} for k in range(steps)]}], dots)


def loading_panel():
    # A tap on the cover is answered with a line, not lost without a sign.
    tap = {"type": "Button", "pressedColor": [1, 1, 1, 1],
           "onClick": w.call("Show", target=LOADING, component="Notice")}
    notice = {"type": "Notice", "target": Ref(f"{LOADING}/WaitNotice"), "seconds": 2}
    return ui.element("LoadingPanel", ui.fill(), [ui.image("#17402C"), tap, notice], children=[
        # Between the banners: the cover stays up while they come and go.
        w.shade("Band", ui.rect((0, 0.5), (1, 0.5), (0.5, 0.5), pos=(0, 70), size=(0, 220)),
                [1, 1, 1, 0.05]),
        ui.label("Logo", "DOVOV OZUZU", ui.rect(pos=(0, 110), size=(900, 110)), 84, th.WHITE,
                 bold=True),
        w.box("Ribbon", ui.rect(pos=(0, 30), size=(380, 46)), th.GOLD, children=[
            ui.label("Text", "CITY CLEAN-UP CREW", ui.fill(), 24, th.INK, bold=True)]),
        spinner(),
        ui.label("Loading", "LOADING", ui.rect(pos=(0, -140), size=(400, 40)), 26,
                 [1, 1, 1, 0.8], bold=True),
        ui.label("Tip", "Tip: stop right inside the glowing circle, then press PICK UP.",
                 ui.rect(pos=(0, -190), size=(900, 40)), 22, [1, 1, 1, 0.6]),
        # Over the spinner for a moment, between the banners that come up meanwhile.
        toast("WaitNotice", "Just a moment: the game is loading",
              ui.rect(pos=(0, -70), size=(560, 56))),
    ])


def canvas():
    COIN_TEXTS.clear()
    kids = [main_panel(), vehicle_panel(), mode_panel(), level_panel(), settings_panel(),
            exit_panel(), offer_panel(), rewarded_popup(), coins_rewarded_msg(), loading_panel()]
    COIN_TEXTS.append(Ref(f"{OFFER}/Card/CoinChip/CoinsText"))
    return obj(CANVAS, components=[ui.canvas_component()], children=kids)
