#!/usr/bin/env python3
"""Writes the service worker of a built site: the version (a hash of every file it caches) and
the list of those files, relative to the site, so that a new build is a new cache.

    stamp_worker.py TEMPLATE SITE_DIR
"""
import hashlib
import json
import pathlib
import sys

# What the page needs to start offline, in the order it asks for it.
FILES = ["index.html", "page.js", "dovovozuzu.js", "dovovozuzu.wasm", "dovovozuzu.data",
         "manifest.webmanifest", "icons/icon.svg", "icons/icon-192.png", "icons/icon-512.png"]


def main():
    template, site = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    digest = hashlib.sha256()
    for name in FILES:
        path = site / name
        if not path.is_file():
            sys.exit(f"stamp_worker: {path} is missing")
        digest.update(name.encode() + b"\0" + path.read_bytes())
    text = template.read_text()
    text = text.replace("@VERSION@", digest.hexdigest()[:16])
    text = text.replace("@FILES@", json.dumps(["./"] + FILES))
    (site / "sw.js").write_text(text)


if __name__ == "__main__":
    main()
