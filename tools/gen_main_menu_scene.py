#!/usr/bin/env python3
"""Writes the main menu scene, assets/scenes/DovovOzuzuMainMenu.json.

    python3 tools/gen_main_menu_scene.py                      every component; all must exist
    python3 tools/gen_main_menu_scene.py --omit-unregistered  leaves out component types (and
                                                              the bindings that call them) not
                                                              yet registered in the game
    python3 tools/gen_main_menu_scene.py --check              writes nothing; fails when the
                                                              committed file differs
    python3 tools/gen_main_menu_scene.py --looks-only --show PATH --hide PATH --out FILE
                                                              a variant with one panel shown,
                                                              to look at it in the window

Every name is checked against the registry of the game (`dovovozuzu --dump-registry`): the
newest build/*/dovovozuzu, or the one --game PATH names.

Run it from anywhere; it finds the repository from its own place. The file it writes is
committed: edit the package tools/scenegen/menu/ (one module per part of the scene), run this,
commit both. The vehicles and levels follow tools/scenegen/roster.py, as in the gameplay scene.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen.cli import main  # noqa: E402
from scenegen.menu.scene import GENERATOR  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:], GENERATOR, prog="gen_main_menu_scene",
                  description=__doc__.split("\n")[0]))
