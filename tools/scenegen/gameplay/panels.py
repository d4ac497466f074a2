"""The modal panels: the level's description, pause, streets clean, complete and fail."""

from .. import theme, ui
from .common import call


def description_panel():
    return ui.modal("LevelDescriptionPanel", "TODAY'S JOB", (760, 420), [
        ui.label("DescriptionText", "", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -108),
                                                size=(660, 190)), 30, theme.INK, "UpperCenter",
                 lineSpacing=1.15),
        ui.button("OkButton", "OK, LET'S GO!", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30),
                                                     size=(280, 72)), theme.GREEN, call("OK"),
                  active=False)])


def row_buttons(buttons, y=30, width=170, gap=20):
    """Buttons side by side along the bottom of a card, centred."""
    total = len(buttons) * width + (len(buttons) - 1) * gap
    out = []
    for k, (name, caption, color, method) in enumerate(buttons):
        x = -total / 2 + width / 2 + k * (width + gap)
        out.append(ui.button(name, caption, ui.rect((0.5, 0), pivot=(0.5, 0), pos=(x, y),
                                                    size=(width, 68)), color, call(method)))
    return out


def pause_panel():
    return ui.modal("LevelPausePanel", "PAUSED", (560, 380), [
        ui.button("ResumeButton", "RESUME", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -124),
                                                   size=(360, 80)), theme.GREEN,
                  call("ResumeGame"), size=32),
    ] + row_buttons([("HomeButton", "HOME", theme.SLATE, "Home"),
                     ("RetryButton", "RETRY", theme.BLUE, "RetryLevel")]), header=theme.SLATE)


def garbage_panel():
    return ui.modal("GarbageCollectionPanel", "STREETS CLEAN!", (700, 400), [
        ui.label("GarbageCollectionText", "", ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -112),
                                                      size=(600, 160)), 30, theme.INK,
                 "MiddleCenter"),
        ui.button("DoneButton", "DONE", ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 30),
                                               size=(240, 72)), theme.GREEN, call("Done"))])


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
    return ui.modal("LevelCompletePanel", "LEVEL COMPLETE!", (700, 500), [
        coin_row("RewardRow", "Level reward", "CoinsText", -110, "#C98A00"),
        coin_row("BalanceRow", "Your coins", "TotalCoinsText", -172, theme.INK),
        ui.button("DoubleCoinsButton", "DOUBLE YOUR COINS  \u25B6 AD",
                  ui.rect((0.5, 0), pivot=(0.5, 0), pos=(0, 120), size=(420, 70)), theme.ORANGE,
                  call("ShowAdForCoins")),
    ] + row_buttons([("HomeButton", "HOME", theme.SLATE, "Home"),
                     ("RetryButton", "RETRY", theme.BLUE, "RetryLevel"),
                     ("NextButton", "NEXT", theme.GREEN, "NextLevel")]))


def fail_panel():
    return ui.modal("LevelFailPanel", "TIME'S UP!", (620, 380), [
        ui.label("Message", "The bins will wait for you.\nGive it another go!",
                 ui.rect((0.5, 1), pivot=(0.5, 1), pos=(0, -116), size=(540, 120)), 30, theme.INK),
    ] + row_buttons([("HomeButton", "HOME", theme.SLATE, "Home"),
                     ("RetryButton", "RETRY", theme.BLUE, "RetryLevel")]), header=theme.RED)

