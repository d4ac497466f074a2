"""The main menu's own UI pieces, drawn in the shared look of `theme`: rounded boxes, cards on a
dimmed backdrop, coin chips, round icon buttons, the bars of the figures panels and the
badges of the level grid."""

from .. import theme as th
from .. import ui
from ..core import binding

MANAGER = "MenuManager"
MANAGER_TYPE = "DovovOzuzuMainManager"
COIN = "#F5B820"
COIN_RIM = "#C98A00"
DIM = [0.03, 0.06, 0.1, 0.55]
CHIP = th.CHIP


def call(method, arg=None, target=MANAGER, component=MANAGER_TYPE):
    return [binding(target, component, method, arg)]


def box(name, r, color, children=(), active=True, raycast=False, sprite="rounded"):
    return ui.element(name, r, [ui.image(color, sprite, raycast)], children, active)


def button(name, caption, r, color, on_click, size=th.BODY_SIZE, text_color=th.WHITE,
           active=True, children=(), sprite="rounded", extra=()):
    """A button in the theme's style; `extra` adds components (effects)."""
    b = ui.button(name, caption, r, color, on_click, size=size, sprite=sprite,
                  text_color=text_color, active=active, children=children)
    b["components"] += list(extra)
    return b


def shade(name, r, color, children=(), active=True):
    """A plain dark band: raycast off, so it never keeps a tap from the showroom's buttons."""
    return ui.element(name, r, [ui.image(color, "white", raycast=False)], children, active)


def coin(name, r):
    """A coin: a gold disc with a darker rim and a lighter face."""
    return ui.element(name, r, [ui.image(COIN_RIM, "circle", raycast=False)], children=[
        ui.element("Face", ui.fill(3), [ui.image(COIN, "circle", raycast=False)], children=[
            ui.label("Mark", "$", ui.fill(), round(r["sizeDelta"][1] * 0.55), COIN_RIM,
                     bold=True)])])


def coin_chip(name, r, text_name="CoinsText"):
    """The coin balance in a dark chip: a coin and the number. Returns the chip; its text is
    `text_name` below it, for the coin display's list."""
    return box(name, r, CHIP, children=[
        coin("Coin", ui.rect((0, 0.5), pivot=(0.5, 0.5), pos=(30, 0), size=(38, 38))),
        ui.label(text_name, "0", ui.rect((0, 0), (1, 1), (0, 0.5), pos=(58, 0), size=(-72, 0)),
                 30, th.WHITE, "MiddleLeft", bold=True)])


def icon_button(name, glyph, r, color, on_click, caption=None, active=True, extra=()):
    """A round button with a symbol in it and, when given, a small caption under it."""
    kids = []
    if caption:
        kids.append(ui.label("Caption", caption, ui.rect((0.5, 0), pivot=(0.5, 1), pos=(0, -6),
                                                         size=(160, 30)), 20, th.WHITE,
                             bold=True))
    b = ui.button(name, glyph, r, color, on_click, size=34, sprite="circle", active=active,
                  children=kids)
    b["components"] += list(extra)
    return b


def back_button(panel_name):
    """Top left: back to where the player came from; passes the name of the panel it leaves."""
    return icon_button("BackButton", "\u25C0", ui.rect((0, 1), pivot=(0, 1), pos=(24, -20),
                                                      size=(72, 72)), th.SLATE,
                       call("BackButton", panel_name))


def title(name, caption, pos=(24, -104)):
    """A panel's title in a dark chip under its back button (the top banner takes the top
    centre, and the chip keeps the words readable over the showroom)."""
    width = 26 * len(caption) + 44
    return box(name, ui.rect((0, 1), pivot=(0, 1), pos=pos, size=(width, 52)), CHIP, children=[
        ui.label("Text", caption, ui.fill(), 32, th.WHITE, bold=True)])


def card(name, r, header, color=th.HEADER, children=(), active=True, header_h=72):
    """A white card with a coloured header band and its title."""
    w = r["sizeDelta"][0]
    return box(name, r, th.CARD, raycast=True, active=active, children=[
        box("Header", ui.rect((0, 1), (1, 1), (0.5, 1), size=(0, header_h)), color, children=[
            # Squares off the header's lower corners where it meets the card.
            ui.element("Base", ui.rect((0, 0), (1, 0), (0.5, 0), size=(0, 20)),
                       [ui.image(color, "white", raycast=False)]),
            ui.label("Title", header, ui.fill(), 34 if w > 420 else 30, th.WHITE, bold=True)]),
    ] + list(children))


def modal(name, header, size, body, color=th.HEADER, active=False, header_h=76):
    """A dimmed full-screen backdrop that keeps taps off what lies under it, with a card."""
    return ui.element(name, ui.fill(), [ui.image(th.BACKDROP)], [
        card("Card", ui.rect(size=size), header, color, body, header_h=header_h)], active)


def bar(name, caption, value, y, color):
    """One line of a figures panel: the caption, a track and its filled part."""
    return ui.element(name, ui.rect((0, 1), (1, 1), (0.5, 1), pos=(0, y), size=(-48, 46)),
                      children=[
                          ui.label("Caption", caption, ui.rect((0, 0.5), pivot=(0, 0.5),
                                                               size=(140, 40)), 22, th.SLATE,
                                   "MiddleLeft", bold=True),
                          box("Track", ui.rect((0, 0.5), (1, 0.5), (0, 0.5), pos=(140, 0),
                                               size=(-140, 18)), "#E3E6EA", children=[
                              box("Fill", ui.rect((0, 0), (value, 1), (0, 0.5), size=(0, 0)),
                                  color)])])


def lock_icon(name, r, active=True):
    """A padlock: a shackle over a body, white on a dark disc."""
    return ui.element(name, r, [ui.image([0.1, 0.13, 0.17, 0.85], "circle", raycast=False)],
                      active=active, children=[
                          ui.element("Shackle", ui.rect(pos=(0, 5), size=(18, 20)),
                                     [ui.image(th.WHITE, "ring", raycast=False)]),
                          box("Body", ui.rect(pos=(0, -5), size=(22, 16)), th.WHITE)])
