#!/usr/bin/env python3
"""Puts the page (platform/web/page) beside the browser build's game.js, game.wasm and game.data and
stamps it with the build's name: a digest of every file served, so that a new build is a new name.
The page asks for the game's files under that name (?v=NAME), and the service worker keeps them in a
cache of that name with the list of files it needs for a visit without a network.

    scripts/web_page.py build/web
"""

import hashlib
import json
import os
import shutil
import sys

PAGE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "web", "page")
GAME = ["game.js", "game.wasm", "game.data"]
# Asked for with ?v=NAME by the page; the rest by their plain names.
VERSIONED = GAME + ["page.js", "page.css"]


def page_files():
    for folder, _, names in os.walk(PAGE):
        for name in sorted(names):
            full = os.path.join(folder, name)
            yield os.path.relpath(full, PAGE).replace(os.sep, "/")


def main(out):
    missing = [f for f in GAME if not os.path.isfile(os.path.join(out, f))]
    if missing:
        sys.exit("web_page: %s has no %s (build the game first)" % (out, ", ".join(missing)))
    files = sorted(page_files())
    digest = hashlib.sha256()
    for rel in sorted(GAME + files):
        source = os.path.join(out if rel in GAME else PAGE, rel)
        digest.update(rel.encode() + b"\0")
        with open(source, "rb") as f:
            digest.update(f.read())
    build = digest.hexdigest()[:16]

    cached = ["./"]
    for rel in files + GAME:
        if rel == "sw.js":
            continue
        cached.append(rel + "?v=" + build if rel in VERSIONED else rel)
    for rel in files:
        target = os.path.join(out, rel)
        os.makedirs(os.path.dirname(target), exist_ok=True)
        if rel in ("index.html", "sw.js"):
            with open(os.path.join(PAGE, rel), encoding="utf-8") as f:
                text = f.read().replace("@BUILD@", build).replace("@FILES@", json.dumps(cached))
            with open(target, "w", encoding="utf-8") as f:
                f.write(text)
        else:
            shutil.copyfile(os.path.join(PAGE, rel), target)
    print("web_page: build %s in %s" % (build, out))


if __name__ == "__main__":
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    main(sys.argv[1])
