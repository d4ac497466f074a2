"""The modal panels: the level's description, pause, streets clean, complete and fail, and
the control-scheme chooser."""

from ..core import Ref, binding
from .. import schemes, theme, ui
from .common import BARS_BOTTOM, call

# Where the cards lie: below the clock and the counter, which stay in view (dimmed) while a
# card is up, and above the bottom banner that comes up with most of them.
BAND = (BARS_BOTTOM + 8, theme.CARD_BOTTOM)


def description_panel():
    return ui.modal("LevelDescriptionPanel", "TODAY'S JOB", (760, 410), [
        ui.label("DescriptionText", "", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -108),
                                                size=(660, 190)), 30, theme.INK, "UpperCenter",
                 lineSpacing=1.15),
        ui.keys(ui.button("OkButton", "OK, LET'S GO!", ui.rect((0.5, 0), pivot=(0.5, 0),
                                                             pos=(0, 30), size=(280, 72)),
                          theme.GREEN, call("OK"), active=False), "Confirm")], band=BAND)


def row_buttons(buttons, y=30, width=170, gap=20):
    """Buttons side by side along the bottom of a card, centred; each is (name, caption,
    colour, method) and then, optionally, the input actions that press it."""
    total = len(buttons) * width + (len(buttons) - 1) * gap
    out = []
    for k, (name, caption, color, method, *actions) in enumerate(buttons):
        x = -total / 2 + width / 2 + k * (width + gap)
        b = ui.button(name, caption, ui.rect((0.5, 0), pivot=(0.5, 0), pos=(x, y),
                                             size=(width, 68)), color, call(method))
        out.append(ui.keys(b, *actions) if actions else b)
    return out


# What the keys do, as the pause panel lists them: rows of two.
KEY_LIST = [("Drive: arrows or WASD", "Brake: Space"),
            ("Pause, resume: P or Esc", "OK, Done, Next: Enter"),
            ("Skip a cutscene: any key", "Full screen: F11")]


def key_list(y, width=580, row_height=30):
    """The key list as a small table, its top row `y` units above the card's bottom."""
    rows = []
    for k, pair in enumerate(KEY_LIST):
        for c, entry in enumerate(pair):
            rows.append(ui.label(f"Key{k}{c}", entry,
                                 ui.rect((0.5, 0), pivot=(0.5, 0),
                                         pos=((c - 0.5) * width / 2, y - k * row_height),
                                         size=(width / 2, row_height)), 19, theme.SLATE))
    return ui.element("KeysList", ui.fill(), children=rows)


def pause_panel():
    return ui.modal("LevelPausePanel", "PAUSED", (620, 410), [
        ui.keys(ui.button("ResumeButton", "RESUME", ui.rect((0.5, 1), pivot=(0.5, 1),
                                                           pos=(0, -116), size=(360, 80)),
                          theme.GREEN, call("ResumeGame"), size=32), "Back", "Pause"),
        key_list(178),
    ] + row_buttons([("HomeButton", "HOME", theme.SLATE, "Home"),
                     ("RetryButton", "RETRY", theme.BLUE, "RetryLevel")]), header=theme.SLATE,
                    band=BAND)


def garbage_panel():
    return ui.modal("GarbageCollectionPanel", "STREETS CLEAN!", (700, 400), [
        ui.label("GarbageCollectionText", "", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -112),
                                                      size=(600, 160)), 30, theme.INK,
                 "MiddleCenter"),
        ui.keys(ui.button("DoneButton", "DONE", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30),
                                                       size=(240, 72)), theme.GREEN, call("Done")),
                "Confirm")], band=BAND)


def complete_panel():
    def coin_row(name, caption, text_name, y, color):
        return ui.element(name, ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, y), size=(520, 56)),
                          children=[
                              ui.label("Caption", caption, ui.rect((0, 0.5), pivot=(0, 0.5),
                                                                   size=(300, 56)), 28, theme.INK,
                                       "MiddleLeft"),
                              ui.panel_image("Coin", ui.rect((1, 0.5), pivot=(1, 0.5),
                                                             pos=(-170, 0), size=(34, 34)),
                                             theme.GOLD, "circle", raycast=False),
                              ui.label(text_name, "0", ui.rect((1, 0.5), pivot=(1, 0.5),
                                                               size=(160, 56)), 36, color,
                                       "MiddleRight", bold=True)])
    # No taller than its band: banner 1, shown with the panel, takes the bottom of the screen,
    # and the row of buttons must stay clear of it.
    return ui.modal("LevelCompletePanel", "LEVEL COMPLETE!", (700, 410), [
        coin_row("RewardRow", "Level reward", "CoinsText", -96, "#C98A00"),
        coin_row("BalanceRow", "Your coins", "TotalCoinsText", -150, theme.INK),
        ui.button("DoubleCoinsButton", "DOUBLE YOUR COINS  \u25B6 AD",
                  ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 112), size=(480, 70)), theme.ORANGE,
                  call("ShowAdForCoins")),
    ] + row_buttons([("HomeButton", "HOME", theme.SLATE, "Home"),
                     ("RetryButton", "RETRY", theme.BLUE, "RetryLevel"),
                     ("NextButton", "NEXT", theme.GREEN, "NextLevel", "Confirm")]), band=BAND)


def fail_panel():
    return ui.modal("LevelFailPanel", "TIME'S UP!", (620, 380), [
        ui.label("Message", "The bins will wait for you.\nGive it another go!",
                 ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -116), size=(540, 120)), 30, theme.INK),
    ] + row_buttons([("HomeButton", "HOME", theme.SLATE, "Home"),
                     ("RetryButton", "RETRY", theme.BLUE, "RetryLevel")]), header=theme.RED,
                    band=BAND)



# The control-scheme chooser: opened from the play panel (the game stops behind it). Its
# buttons are the settings panel's (schemes.py), with their names and pictures; a scheme
# button's first child is its highlight, which shows the choice.
CHOOSER = "Canvas/ChangeControlPanel"


def change_control_panel():
    """Active when the scene starts: the chooser applies the stored scheme and closes itself
    before the first frame is drawn."""
    buttons = schemes.scheme_buttons(
        lambda value: [binding(CHOOSER, "ChangeControl", "SetMobileController", value)],
        -(theme.HEADER_HEIGHT + 36))
    close = ui.keys(ui.button("CloseButton", "X", ui.rect((1, 1), pivot=(1, 1), pos=(-14, -14),
                                                         size=(56, 56)), theme.RED,
                              # Closing also lets the game run again: the chooser stopped it.
                              [binding(CHOOSER, "ChangeControl", "OnCrossClick")] +
                              call("ResumeGame"), sprite="circle", size=26), "Back")
    panel = ui.modal("ChangeControlPanel", "CONTROLS",
                     (len(schemes.SCHEMES) * schemes.SPACING + 60,
                      theme.HEADER_HEIGHT + 36 + schemes.BUTTON_SIZE[1] + 40),
                     buttons + [close], header=theme.BLUE, active=True, band=BAND)
    panel["components"].append({"type": "ChangeControl", **{
        name: Ref(CHOOSER + "/Card/" + name) for name, _, _ in schemes.SCHEMES}})
    return panel
