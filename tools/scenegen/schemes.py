"""The four control schemes of the vehicle package as both scenes offer them, the settings
panel of the menu and the chooser of the gameplay scene: each button's name, scheme value and
caption, and a small drawing of the on-screen controls the scheme shows, on a choice button of
one size. One table, so that a scheme looks and reads the same wherever it is chosen."""

from . import theme as th
from . import ui

# (the button's object and field name, the scheme's value, its caption), in the order offered.
SCHEMES = [("ArrowB", 0, "ARROWS"), ("TiltB", 1, "TILT"), ("SteeringB", 2, "WHEEL"),
           ("JoyStickB", 3, "JOYSTICK")]
BUTTON_SIZE = (180, 120)
SPACING = 200  # from one button's centre to the next


def turned(o, degrees):
    """`o` turned about the screen's axis (counter-clockwise for positive degrees)."""
    o["transform"] = {"rotation": [0, 0, degrees]}
    return o


def _shape(name, r, color, sprite, children=()):
    return ui.element(name, r, [ui.image(color, sprite, raycast=False)], children)


def picture(scheme):
    """What the scheme puts on screen: arrows and a pedal, a tilted phone, a wheel, a stick."""
    white, soft = th.WHITE, [1, 1, 1, 0.55]
    r = ui.rect
    if scheme == 0:
        return [turned(_shape("Left", r(pos=(-44, 0), size=(34, 34)), white, "arrow"), 90),
                turned(_shape("Right", r(pos=(-4, 0), size=(34, 34)), white, "arrow"), -90),
                _shape("Gas", r(pos=(44, 0), size=(26, 44)), soft, "rounded")]
    if scheme == 1:
        return [turned(_shape("Phone", r(size=(70, 40)), white, "rounded", [
            _shape("Screen", ui.fill(5), [0.2, 0.45, 0.8, 1], "rounded")]), 18)]
    if scheme == 2:
        return [_shape("Wheel", r(size=(64, 64)), white, "ring", [
            _shape("Spoke", r(size=(48, 8)), white, "rounded"),
            _shape("Hub", r(size=(18, 18)), white, "circle")])]
    return [_shape("Base", r(size=(64, 64)), soft, "circle", [
        _shape("Knob", r(pos=(8, 8), size=(30, 30)), white, "circle")])]


def scheme_buttons(on_click, y, anchor=(0.5, 1)):
    """The four scheme buttons side by side, centred, their tops `y` units from `anchor`;
    `on_click(value)` is each one's click binding."""
    return [ui.choice_button(name, caption,
                             ui.rect(anchor, pivot=(0.5, 1),
                                     pos=((k - (len(SCHEMES) - 1) / 2) * SPACING, y),
                                     size=BUTTON_SIZE),
                             on_click(value), picture(value))
            for k, (name, value, caption) in enumerate(SCHEMES)]
