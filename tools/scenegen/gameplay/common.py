"""Names and helpers every part of the gameplay scene uses: the manager that the UI's
buttons call, the chase camera, the sky and the HUD's path."""

import math

from .. import theme
from ..core import binding

MANAGER = "GameManager"
MANAGER_TYPE = "DovovOzuzuGameManager"
CHASE_CAMERA = "TrashVehicleCamera"
HUD = "Canvas/PlayPanel"
SKY = "#A8D4F0"
# The HUD's bars (the clock, the counter, the load meter) lie just below the top banner.
BAR_HEIGHT = 64
BARS_BOTTOM = theme.CARD_TOP + BAR_HEIGHT


def look_from(eye, target):
    """(position, rotation) of a camera at `eye` looking at `target`: the rotation's x looks
    down, its y is the heading."""
    dx, dy, dz = (target[k] - eye[k] for k in range(3))
    yaw = math.degrees(math.atan2(dx, dz))
    pitch = -math.degrees(math.atan2(dy, math.hypot(dx, dz)))
    return list(eye), [pitch, yaw, 0]


def call(method):
    """A button's binding to one of the manager's methods."""
    return [binding(MANAGER, MANAGER_TYPE, method)]
