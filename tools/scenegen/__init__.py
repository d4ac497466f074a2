"""The scene generators' package: what every generator shares.

    core     objects and components as plain dicts, the registry as the game reports it
             (`dovovozuzu --dump-registry`), the checks every file passes before it is
             written and the JSON writer
    cli      the command line every generator runs (main)
    theme    the look: colours, type sizes, button, card and canvas styles
    ui       UI building blocks drawn in that look
    roster   the vehicles and levels, in the order every scene repeats them
    gameplay the gameplay scene, one module per part of its content
    menu     the main menu scene, likewise

The core's names are importable from the package itself (`from scenegen import obj`).
"""

from .core import (ROOT, Ref, GenError, r3, obj, hex_color, material, mesh, box_collider,  # noqa
                   binding, solid, child_box, find_game, read_registry, read_tags, omit_unregistered,
                   check_scene, unknown_types, Output)
