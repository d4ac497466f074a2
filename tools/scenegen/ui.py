"""UI building blocks for the scene generators: rectangles, images, labels, buttons and
panels, drawn in the look of `theme` on its reference canvas."""

from . import theme as th
from .core import obj


def canvas_component(**extra):
    """A screen-space canvas scaled from the theme's reference resolution."""
    c = {"type": "Canvas", "referenceResolution": list(th.REFERENCE_RESOLUTION),
         "matchWidthOrHeight": th.MATCH_WIDTH_OR_HEIGHT}
    c.update(extra)
    return c


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pivot=None, pos=(0, 0), size=(100, 100)):
    anchor_max = anchor_min if anchor_max is None else anchor_max
    pivot = anchor_min if pivot is None else pivot
    return {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
            "pivot": list(pivot), "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(margin=0):
    """Stretches over the parent, `margin` units in from every edge."""
    return rect((0, 0), (1, 1), (0.5, 0.5), (0, 0), (-2 * margin, -2 * margin))


def element(name, r, components=(), children=(), active=True):
    return obj(name, active=active, components=[r] + list(components), children=list(children))


# The builtin sprites that keep their corners in a border (src/engine/ui/builtin_sprites.cpp).
# An image of one is always sliced: stretched whole, its corners would smear into ovals.
BORDERED_SPRITES = ("rounded", "rounded-frame")


def image(color, sprite=None, raycast=True, **extra):
    """An image in `color`; a bordered sprite is sliced, so its corners stay round and keep
    their size however the image is stretched."""
    c = {"type": "Image", "color": color}
    if sprite:
        c["sprite"] = f"builtin:{sprite}"
    if not raycast:
        c["raycastTarget"] = False
    if sprite in BORDERED_SPRITES:
        c["imageType"] = "Sliced"
    c.update(extra)
    return c


def text(value, size=th.BODY_SIZE, color=th.INK, align="MiddleCenter", bold=False, **extra):
    c = {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
         "raycastTarget": False}
    if bold:
        c["fontStyle"] = th.BOLD
    c.update(extra)
    return c


def label(name, value, r, size=th.BODY_SIZE, color=th.INK, align="MiddleCenter", bold=False,
          active=True, **extra):
    return element(name, r, [text(value, size, color, align, bold, **extra)], active=active)


def panel_image(name, r, color, sprite=th.PANEL_SPRITE, children=(), active=True,
                raycast=True):
    return element(name, r, [image(color, sprite, raycast)], children, active)


def button(name, caption, r, color, on_click, size=th.BODY_SIZE, sprite=th.BUTTON_SPRITE,
           text_color=th.BUTTON_CAPTION, active=True, children=()):
    """A button: a tinted image that catches the tap, and its caption on top."""
    comps = [image(color, sprite),
             {"type": "Button", "onClick": on_click, "pressedColor": list(th.BUTTON_PRESSED)}]
    kids = [label("Label", caption, fill(th.BUTTON_CAPTION_MARGIN), size, text_color,
                  bold=True)] + list(children)
    return element(name, r, comps, kids, active)


def choice_button(name, caption, r, on_click, picture=(), size=22, picture_y=-44):
    """A button of a choice: its first child is the highlight shown while it is the choice
    (the code finds it by place), drawn under the picture and the caption at the bottom."""
    w = r["sizeDelta"][0]
    return element(name, r, [
        image(th.SLATE, th.BUTTON_SPRITE),
        {"type": "Button", "onClick": on_click, "pressedColor": list(th.BUTTON_PRESSED)}], [
        element("Highlight", fill(), [image(th.GOLD, th.BUTTON_SPRITE, raycast=False)],
                active=False),
        element("Picture", rect((0.5, 1), pivot=(0.5, 0.5), pos=(0, picture_y), size=(120, 70)),
                children=list(picture)),
        label("Label", caption, rect((0.5, 0), pivot=(0.5, 0), pos=(0, 8), size=(w - 12, 34)),
              size, th.BUTTON_CAPTION, bold=True)])


def keys(element, *actions, any_key=False):
    """Gives a button element keys that press it as a tap would: input actions ("Back",
    "Confirm", "Pause") and, with `any_key`, any key at all."""
    shortcut = {"type": "KeyShortcut"}
    if actions:
        shortcut["actions"] = list(actions)
    if any_key:
        shortcut["anyKey"] = True
    element["components"].append(shortcut)
    return element


def modal(name, title, card_size, body, header=th.HEADER, active=False, band=None):
    """A dimmed full-screen backdrop (it also keeps taps off the game) with a card in the
    middle, or in the middle of `band` (its top and bottom, in units from the screen's top):
    a coloured header with the title, then `body` laid out inside the card."""
    w, h = card_size
    y = 0 if band is None else th.REFERENCE_RESOLUTION[1] / 2 - (band[0] + band[1]) / 2
    if band is not None:
        assert h <= band[1] - band[0], f"{name}: a card {h} tall does not fit its band {band}"
    card = panel_image("Card", rect(pos=(0, y), size=(w, h)), th.CARD, children=[
        panel_image("Header", rect((0.5, 1), pivot=(0.5, 1), pos=(0, 0),
                                   size=(w, th.HEADER_HEIGHT)), header,
                    children=[
                        # Squares off the header's lower corners where it meets the card.
                        panel_image("Base", rect((0, 0), (1, 0), (0.5, 0), size=(0, 24)),
                                    header, "white", raycast=False),
                        label("Title", title, fill(), th.TITLE_SIZE, th.WHITE, bold=True)]),
    ] + list(body))
    return element(name, fill(), [image(th.BACKDROP)], [card], active)
