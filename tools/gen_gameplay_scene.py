#!/usr/bin/env python3
"""Writes the gameplay scene, assets/scenes/DovovOzuzuGameplay.json, and its templates.

    python3 tools/gen_gameplay_scene.py                      every component; all must exist
    python3 tools/gen_gameplay_scene.py --omit-unregistered  leaves out component types (and
                                                             the bindings that call them) the
                                                             game does not register yet
    python3 tools/gen_gameplay_scene.py --keep-unregistered  writes them anyway, unchecked
    python3 tools/gen_gameplay_scene.py --check              writes nothing; fails when a
                                                             committed file differs

Every name is checked against the registry of the game (`dovovozuzu --dump-registry`): the
newest build/*/dovovozuzu, or the one --game PATH names.

Run it from anywhere; it finds the repository from its own place. The files it writes are
committed: edit the package tools/scenegen/gameplay/ (one module per part of the scene), run
this, commit both. The order of the vehicles and levels is tools/scenegen/roster.py's.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from scenegen.cli import main  # noqa: E402
from scenegen.gameplay.scene import GENERATOR  # noqa: E402

if __name__ == "__main__":
    sys.exit(main(sys.argv[1:], GENERATOR, prog="gen_gameplay_scene",
                  description=__doc__.split("\n")[0]))
