"""The heads-up display: the play panel's bars and buttons, notices and the radar.

Laid out on the theme's canvas (720 units tall, 960 to 1680 wide) round the top banner, which
stays up while the player drives: the round buttons in a column in the top-left corner, the
clock, the counter and the load meter just below the banner, the radar in the top-right corner
beside it. The driving controls fill the bottom corners and the hint runs along the bottom edge
between them; the pickup and drop buttons stand above the pedals."""

from ..core import Ref, binding
from .. import theme, ui
from .common import BAR_HEIGHT, CHASE_CAMERA, HUD, call
from .panels import CHOOSER


def chip(name, r, children, active=True):
    return ui.panel_image(name, r, theme.CHIP, children=children, active=active, raycast=False)


# The top of what lies below the top banner.
BELOW_BANNER = -theme.CARD_TOP


# Where the pickup and drop buttons stand (anchor and pivot, then the offset): above the pedals.
PICKUP_PLACE = ((1, 0.5), None, (1, 0.5), (-40, 20))


def play_panel():
    top = (0.5, 1)
    time_bar = chip("TimeBar", ui.rect(top, pos=(-125, BELOW_BANNER), size=(230, BAR_HEIGHT)), [
        ui.panel_image("Icon", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, 0), size=(40, 40)),
                       theme.GOLD, sprite="ring", raycast=False),
        ui.panel_image("Hand", ui.rect((0, 0.5), pivot=(0.5, 0), pos=(34, 0), size=(4, 14)),
                       theme.GOLD, sprite="white", raycast=False),
        ui.label("TimerText", "00:00", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(66, 0),
                                               size=(150, 56)), 38, theme.WHITE, "MiddleLeft",
                 bold=True)], active=False)
    status_bar = chip("StatusBar", ui.rect(top, pos=(125, BELOW_BANNER), size=(230, BAR_HEIGHT)), [
        ui.panel_image("Icon", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(34, -3), size=(30, 34)),
                       theme.GREEN, raycast=False, children=[
                           ui.panel_image("Lid", ui.rect((0.5, 1), pivot=(0.5, 0), pos=(0, 2),
                                                         size=(36, 6)), theme.GREEN, "white",
                                          raycast=False)]),
        ui.label("TrashPickedText", "0", ui.rect((0, 0.5), pivot=(1, 0.5), pos=(112, 0),
                                                 size=(52, 56)), 38, theme.WHITE, "MiddleRight",
                 bold=True),
        ui.label("Slash", "/", ui.rect((0, 0.5), pos=(124, 0), pivot=(0.5, 0.5),
                                       size=(24, 56)), 32, [1, 1, 1, 0.7]),
        ui.label("TrashToPickText", "0", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(136, 0),
                                                 size=(80, 56)), 38, theme.GOLD, "MiddleLeft",
                 bold=True)], active=False)
    weight_bar = chip("WeightBar", ui.rect(top, pos=(0, BELOW_BANNER), size=(380, BAR_HEIGHT)), [
        ui.label("Caption", "LOAD", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(18, 0),
                                            size=(80, 40)), 24, theme.WHITE, "MiddleLeft", True),
        ui.panel_image("Track", ui.rect((0, 0.5), pivot=(0, 0.5), pos=(96, 0), size=(170, 22)),
                       [1, 1, 1, 0.22], "white", raycast=False, children=[
                           ui.element("Fill", ui.fill(), [ui.image(
                               "#FFFFFF", "white", raycast=False, imageType="Filled",
                               fillMethod="Horizontal", fillOrigin=0, fillAmount=0)])]),
        ui.label("TrashWeightText", "0", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-52, 0),
                                                 size=(90, 48)), 30, theme.WHITE, "MiddleRight",
                 True),
        ui.label("Unit", "kg", ui.rect((1, 0.5), pivot=(1, 0.5), pos=(-16, 0), size=(34, 48)),
                 22, [1, 1, 1, 0.75], "MiddleRight")], active=False)
    round_btn = dict(sprite="circle", size=30)
    return ui.element("PlayPanel", ui.fill(), children=[
        # The round buttons in a column: beside the top banner at 4:3 there is room for one.
        ui.keys(ui.button("PauseButton", "II", ui.rect((0, 1), pos=(16, -16), size=(68, 68)),
                          theme.SLATE, call("LevelPause"), sprite="circle", size=30),
                "Pause", "Back"),
        time_bar, status_bar, weight_bar,
        view_button(ui.rect((0, 1), pos=(16, -96), size=(68, 68))),
        # Opens the control-scheme chooser; the game stops while it is up.
        ui.button("ChangeControlButton", "CTRL", ui.rect((0, 1), pos=(16, -176), size=(68, 68)),
                  theme.BLUE, [binding(CHOOSER, "ChangeControl", "Open")], sprite="circle",
                  size=18),
        # Above the pedals that the vehicle package draws in the bottom right corner.
        ui.button("PickupTrashButton", "PICK\nUP", ui.rect(*PICKUP_PLACE, size=(160, 160)),
                  theme.GREEN, call("PickupTrash"), active=False, **round_btn),
        ui.button("DropTrashButton", "DROP", ui.rect(*PICKUP_PLACE, size=(160, 160)),
                  theme.ORANGE, call("DropTrash"), active=False, **round_btn),
        # Along the bottom edge, below the driving controls' corners.
        chip("DashBoard", ui.rect((0.5, 0), pos=(0, 8), size=(520, 38)), [
            ui.panel_image("Dot", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(24, 0),
                                          size=(16, 16)), theme.GREEN, "circle", raycast=False),
            ui.label("Hint", "Drive into a glowing circle to collect trash",
                     ui.rect((0, 0.5), pivot=(0, 0.5), pos=(42, 0), size=(470, 34)), 19,
                     theme.WHITE, "MiddleLeft")]),
        # The vehicle package draws the driving controls in this area, in its turn: the
        # panels drawn later cover them.
        ui.element("ControllerButtons", ui.fill(), [{"type": "DriveControlsArea"}]),
        next_point_arrow(),
        sequence_progress(),
    ], active=False)


def view_button(r):
    """Puts the chase camera straight back behind the vehicle (the camera nods, so a press
    shows even when it was there): a recentre mark, a dot in a ring with four ticks, over the
    word VIEW."""
    white = dict(raycast=False)
    ticks = [((0, 15), (4, 7)), ((0, -15), (4, 7)), ((15, 0), (7, 4)), ((-15, 0), (7, 4))]
    mark = ui.element("Recentre", ui.rect(pos=(0, 7), size=(28, 28)), children=[
        ui.panel_image("Ring", ui.fill(), theme.WHITE, "ring", **white),
        ui.panel_image("Dot", ui.rect(size=(9, 9)), theme.WHITE, "circle", **white)] + [
        ui.panel_image(f"Tick{n}", ui.rect(pos=pos, size=size), theme.WHITE, "white", **white)
        for n, (pos, size) in enumerate(ticks)])
    button = ui.button("ChangeCameraButton", "VIEW", r, theme.BLUE,
                       [binding(CHASE_CAMERA, "ChaseCamera", "Snap")], sprite="circle", size=14,
                       children=[mark])
    # The caption under the mark rather than across the whole button.
    caption = button["children"][0]
    caption["components"][0] = ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 7), size=(60, 18))
    return button


def sequence_progress():
    """Where the pickup and drop buttons stand, a ring that fills while the sequence the
    button started runs, with the seconds it has left."""
    here = "Canvas/PlayPanel/SequenceProgress/Panel"
    return ui.element("SequenceProgress", ui.fill(), components=[{
        "type": "SequenceProgress", "panel": Ref(here), "ring": Ref(f"{here}/Fill"),
        "secondsText": Ref(f"{here}/Seconds")}], children=[
        ui.element("Panel", ui.rect(*PICKUP_PLACE, size=(160, 160)),
                   active=False, children=[
            ui.panel_image("Halo", ui.fill(), [0.11, 0.17, 0.23, 0.72], "circle",
                           raycast=False),
            ui.panel_image("Track", ui.fill(10), [1, 1, 1, 0.2], "ring", raycast=False),
            ui.element("Fill", ui.fill(10), [ui.image(
                theme.GOLD, "ring", raycast=False, imageType="Filled", fillMethod="Radial360",
                fillOrigin=2, fillAmount=0)]),
            ui.label("Seconds", "", ui.fill(24), 34, theme.WHITE, bold=True)])])


def next_point_arrow():
    """The arrow at the screen's edge towards the nearest open point, with its distance. Its
    middle keeps to this object's rectangle: right of the corner buttons, below the bars under
    the banner, above the driving controls and clear of the radar and the pickup button."""
    here = "Canvas/PlayPanel/NextPointArrow/Pointer"
    top, bottom, side = 236, 410, 150  # from the top edge, and from each side
    return ui.element("NextPointArrow", ui.rect((0, 0), (1, 1), (0.5, 0.5),
                                                pos=(0, (720 - bottom - top) / 2),
                                                size=(-2 * side, -(top + 720 - bottom))),
                      components=[{
        "type": "NextPointArrow", "pointer": Ref(here), "arrow": Ref(f"{here}/Arrow"),
        "distanceText": Ref(f"{here}/Distance"), "edgeMargin": 0,
        # The driving controls it keeps off by itself, the radar and the bars it is told of.
        "keepClear": [Ref("Canvas/MiniMap")] + [Ref(f"{HUD}/{bar}") for bar in
                                                ("TimeBar", "StatusBar", "WeightBar")]}],
                      children=[
        ui.element("Pointer", ui.rect(size=(110, 110)), active=False, children=[
            ui.panel_image("Halo", ui.rect(size=(84, 84)), [0.11, 0.17, 0.23, 0.72], "circle",
                           raycast=False),
            ui.panel_image("Arrow", ui.rect(size=(54, 54)), theme.GOLD, "arrow",
                           raycast=False),
            ui.label("Distance", "", ui.rect(pos=(0, -58), size=(140, 30)), 22, theme.WHITE,
                     bold=True)])])


def notice(name, caption, color, y, active=False, size=(560, 60)):
    return ui.panel_image(name, ui.rect((0.5, 1), pos=(0, y), size=size), color, raycast=False,
                          active=active, children=[
                              ui.label("Text", caption, ui.fill(8), 28, theme.WHITE, bold=True)])


def mini_map():
    """The radar's panel: a round map with the marker group inside it and the arrow on top."""
    # Points beyond the range stay pinned to the rim, fading, so the way to them shows.
    # In the corner beside the top banner, which leaves it 160 units at 4:3.
    panel = ui.panel_image("MiniMap", ui.rect((1, 1), pos=(-12, -12), size=(144, 144)),
                           [0.11, 0.17, 0.23, 0.9], "circle", raycast=False, active=False,
                           children=[
                               ui.panel_image("InnerMap", ui.rect(size=(132, 132)),
                                              [0.55, 0.75, 0.6, 0.85], "circle", raycast=False,
                                              children=[ui.element("MarkerGroup", ui.fill())]),
                               ui.panel_image("Rim", ui.fill(), [1, 1, 1, 0.85], "ring",
                                              raycast=False),
                               ui.panel_image("MapArrow", ui.rect(size=(24, 24)), theme.GOLD,
                                              "arrow", raycast=False)])
    panel["components"].append({"type": "MapCanvasController", "radarDistance": 120,
                                "hideOutOfRadius": False, "useOpacity": True,
                                "maxRadarDistance": 600, "minimalOpacity": 0.35})
    kids = {c["name"]: c for c in panel["children"]}
    kids["InnerMap"]["components"].append({"type": "InnerMap"})
    kids["InnerMap"]["children"][0].setdefault("components", []).append({"type": "MarkerGroup"})
    kids["MapArrow"]["components"].append({"type": "MapArrow"})
    return panel
