"""The command line every scene generator runs: build the scene, check every name in it against
the game's registry, then write the scene (and the templates it brings) or, with --check,
compare them with the committed files.

A generator describes itself with a Generator and hands it to main(); its script under tools/
is only the entry point:

    sys.exit(main(sys.argv[1:], GENERATOR, prog="gen_x_scene", description="..."))
"""

import argparse
import os
import sys
from dataclasses import dataclass
from typing import Callable, Optional

from .core import (GenError, ROOT, Output, check_scene, omit_unregistered, read_registry,
                   read_tags, unknown_types)


@dataclass
class Generator:
    """What a scene generator brings to the shared command line."""
    scene_file: str                       # the scene file it writes
    budget: int                           # the most objects the scene may have
    build: Callable[[], list]             # the scene's root objects
    templates: Optional[Callable[[], list]] = None  # templates written beside the scene ...
    template_dir: Optional[str] = None              # ... into this folder
    add_options: Optional[Callable] = None  # (parser): options of its own
    adjust: Optional[Callable] = None       # (objects, args, types): what those options ask


def along(objects, path):
    """The objects on `path` ("Canvas/Panel") among `objects` and their children, from the
    root down to the object the path names."""
    level, found = objects, []
    for name in path.split("/"):
        o = next((o for o in level if o["name"] == name), None)
        if o is None:
            raise GenError(f'no object at "{path}"')
        found.append(o)
        level = o.get("children", [])
    return found


def find(objects, path):
    """The object at `path`."""
    return along(objects, path)[-1]


def show(objects, path):
    """Activates the object at `path` and every object above it."""
    for o in along(objects, path):
        o.pop("active", None)


def main(argv, generator, prog, description=None):
    ap = argparse.ArgumentParser(prog=prog, description=description)
    mode = ap.add_mutually_exclusive_group()
    mode.add_argument("--omit-unregistered", action="store_true",
                      help="leave out component types the game does not register")
    mode.add_argument("--keep-unregistered", action="store_true",
                      help="write component types the game does not register, unchecked")
    ap.add_argument("--out", default=generator.scene_file, help="file to write")
    ap.add_argument("--show", action="append", default=[], metavar="PATH",
                    help="start this object shown (to look at it without playing up to it); "
                         "never for the committed file")
    if generator.add_options:
        generator.add_options(ap)
    ap.add_argument("--game", metavar="PATH",
                    help="the game executable whose registry the names are checked against "
                         "(default: the newest under build/)")
    ap.add_argument("--check", action="store_true",
                    help="write nothing; fail when a committed file differs from the output")
    args = ap.parse_args(argv)

    try:
        types = read_registry(args.game)
        tags = read_tags()
        objects = generator.build()
        for path in args.show:
            show(objects, path)
        if generator.adjust:
            generator.adjust(objects, args, types)
        missing = unknown_types(objects, types)
        if missing and args.omit_unregistered:
            print("left out (not registered yet): " + ", ".join(omit_unregistered(objects, types)))
        elif missing and not args.keep_unregistered:
            raise GenError("not registered in the game: " + ", ".join(missing) +
                           " (use --omit-unregistered or --keep-unregistered)")
        tmpls = generator.templates() if generator.templates else []
        by_name = {t["name"]: t for t in tmpls}
        for t in tmpls:
            check_scene([t], types, tags, templates=by_name, relative=True)
        count = check_scene(objects, types, tags, generator.budget, templates=by_name)
    except GenError as e:
        print(f"{prog}: {e}", file=sys.stderr)
        return 1
    out = Output(args.check)
    size = out.write(args.out, {"objects": objects})
    for t in tmpls:
        out.write(os.path.join(generator.template_dir, t["name"] + ".json"), t)
    if not args.check:
        print(f"{os.path.relpath(args.out, ROOT)}: {count} objects, {size // 1024} KiB")
    return out.finish(prog)
