"""The cross-promotion on the title: icon banners in a row under the menu's buttons, a
rectangle banner on the right, and the full-screen interstitial on a canvas of its own above
the panels (below the ad manager's canvas), shown by the "More games" button only while it is
ready. Every banner waits hidden until its picture has arrived, so an empty frame never shows;
the frames are the theme's rounded outline laid over the picture, which covers its corners."""

from .. import theme as th
from .. import ui
from ..core import Ref, obj

CANVAS = "CrossPromoCanvas"
VIEW = f"{CANVAS}/Interstitial"
CONTROL = "CPMoreGamesButton"
ICONS = 3
ICON_SIZE = 80  # with its frame, clear of the round buttons' captions above
FRAME = 6  # the outline's band, in canvas units; it sits just outside the picture
PRESSED = list(th.BUTTON_PRESSED)


def frame(color=th.WHITE):
    return ui.element("Frame", ui.fill(-FRAME), [ui.image(color, "rounded-frame", raycast=False)])


def banner(name, r, kind, path):
    """One banner view: the view on `name`, its button (with the picture's Image) below it."""
    button = ui.element("Button", ui.fill(), [
        ui.image(th.WHITE), {"type": "Button", "pressedColor": PRESSED}], [frame()])
    return ui.element(name, r, [{"type": "CPBannerAd", "bannerAdType": kind,
                                 "MyAdBtn": Ref(f"{path}/{name}/Button")}], [button])


def icon_views(path):
    # Each under one of the round buttons above (136 units apart, the first centred at 54).
    gap = 136
    return [banner(f"Icon{i + 1}", ui.rect((0, 0.5), pivot=(0, 0.5),
                                           pos=(54 - ICON_SIZE / 2 + i * gap, 0),
                                           size=(ICON_SIZE, ICON_SIZE)), "Icon", path)
            for i in range(ICONS)]


def rect_view(path):
    return [banner("Rect", ui.fill(FRAME), "Rect", path)]


def interstitial_canvas(more_games_button):
    """The interstitial's canvas; its control keeps `more_games_button` shown only while the
    view has an entry ready."""
    close = ui.element("AdCloseBtn", ui.rect((1, 1), pivot=(0.5, 0.5), pos=(-4, -4),
                                             size=(72, 72)), [
        ui.image(th.CHIP, "circle"), {"type": "Button", "pressedColor": PRESSED}], [
        ui.element("Rim", ui.fill(), [ui.image(th.WHITE, "ring", raycast=False)]),
        ui.label("CloseIcon", "\u2715", ui.fill(), 34, th.WHITE, bold=True, active=False),
        ui.label("CountdownText", "3", ui.fill(), 34, th.WHITE, bold=True, active=False)])
    holder = ui.element("AdHolder", ui.rect(size=(880, 500)), [], [
        ui.element("AdImage", ui.fill(), [ui.image(th.WHITE, preserveAspect=True),
                                          {"type": "Button", "pressedColor": PRESSED}],
                   [frame()]),
        close], active=False)
    view = ui.element("Interstitial", ui.fill(), [{
        "type": "CPInterstitialAd", "UseCountdownToCloseAd": True, "CountdownTime": 3,
        "BgImage": Ref(f"{VIEW}/BgImage"), "AdHolder": Ref(f"{VIEW}/AdHolder"),
        "AdImage": Ref(f"{VIEW}/AdHolder/AdImage"), "AdBtn": Ref(f"{VIEW}/AdHolder/AdImage"),
        "AdCloseBtn": Ref(f"{VIEW}/AdHolder/AdCloseBtn"),
        "CloseIcon": Ref(f"{VIEW}/AdHolder/AdCloseBtn/CloseIcon"),
        "CountdownText": Ref(f"{VIEW}/AdHolder/AdCloseBtn/CountdownText")}], [
        # Catches every tap while shown, so nothing of the menu is pressed through it.
        ui.element("BgImage", ui.fill(), [ui.image([0.03, 0.06, 0.1, 0.9], "white",
                                                   enabled=False)]),
        holder])
    return obj(CANVAS, components=[
        ui.canvas_component(sortingOrder=50),
        {"type": CONTROL, "View": Ref(VIEW), "Button": Ref(more_games_button)}],
        children=[view])
