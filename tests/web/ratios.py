#!/usr/bin/env python3
"""The browser build's costs beside the native release build's, as ratios measured in one run (a
script to run by hand, not a test):

- a headless frame of the same fight (Smokefactory, the player firing at the enemies as they come,
  fixed seed): the browser build's per-frame time over the native build's;
- from navigation start to the splash's first frame, over the native build's start to its splash
  (the window under Xvfb) plus the download of the build from this machine's server;
- build/web in total and gzipped (what a phone downloads);
- a native recording of the fight replayed in the browser: the first frame where its state parts
  (the browser's sin, cos and atan2 differ from the C library's in the last bit); and the browser's
  own recording of it replayed there, which matches to the end.

    tests/web/ratios.py [BUILD_DIR]      (after make web and make release)
"""

import asyncio
import gzip
import os
import shutil
import subprocess
import sys
import tempfile
import time
import urllib.request

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import browser  # noqa: E402
import web_page  # noqa: E402
from run import Server  # noqa: E402

NATIVE = os.path.join(ROOT, "build", "release", "game")
FRAMES = 600

FIGHT = """# The same fight in both builds: into the first level, the player holding fire, the enemies coming.
set ShowcutScene 1
set Level 0
set Mode 1
load Smokefactory
wait 1
hold fire 1
frames %d
""" % FRAMES


def fight_seconds_native(script):
    """Wall seconds of the fight's frames in the native build: between the level's line and the end."""
    data = tempfile.mkdtemp(prefix="game-ratio-")
    try:
        began = None
        # Line by line, as the game writes them (its output is otherwise held until it ends).
        process = subprocess.Popen(["stdbuf", "-oL", NATIVE, "--headless", "--data-dir", data, "--script", script],
                                   stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
        for line in process.stdout:
            if line.startswith("Scene: Smokefactory"):
                began = time.monotonic()
        process.wait()
        return time.monotonic() - began
    finally:
        shutil.rmtree(data, ignore_errors=True)


def start_seconds_native():
    """From starting the native game to its splash drawn (a run of one frame under Xvfb), best of 3."""
    data = tempfile.mkdtemp(prefix="game-ratio-")
    try:
        best = None
        for _ in range(3):
            began = time.monotonic()
            subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 2401x1081x24", NATIVE, "--frames", "1",
                            "--size", "2401x1081", "--data-dir", data],
                           stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, check=False)
            spent = time.monotonic() - began
            best = spent if best is None else min(best, spent)
        return best
    finally:
        shutil.rmtree(data, ignore_errors=True)


def xvfb_seconds():
    began = time.monotonic()
    subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 2401x1081x24", "true"], check=False)
    return time.monotonic() - began


def download_seconds(url):
    began = time.monotonic()
    for rel in web_page.GAME + list(web_page.page_files()):
        with urllib.request.urlopen(url + rel) as r:
            r.read()
    return time.monotonic() - began


def sizes(folder):
    """The bytes a visit downloads: the game's files and the page's (build/web also holds the
    compiler's own files)."""
    total = zipped = 0
    for rel in web_page.GAME + list(web_page.page_files()):
        with open(os.path.join(folder, rel), "rb") as f:
            data = f.read()
        total += len(data)
        zipped += len(gzip.compress(data, 9))
    return total, zipped


async def browser_runs(url, folder):
    async with browser.Browser() as b:
        # Navigation start to the splash's first frame, best of 3 (the build comes from the cache
        # of neither the browser nor a service worker: each visit is a fresh tab of a fresh profile).
        starts = []
        for _ in range(3):
            async with browser.Browser() as fresh:
                page = await fresh.page()
                await page.goto(url)
                await page.wait_for_line(r"^Scene: Splash", 120)
                for _ in range(50):
                    at = await page.evaluate(
                        "(performance.getEntriesByName('game-first-frame')[0] || {}).startTime || 0")
                    if at:
                        break
                    await asyncio.sleep(0.1)
                starts.append(at / 1000)
        page = await b.page()
        await page.goto(url + "?headless&record&script=fight.script")
        await page.wait_for_line(r"^game: ended with", 600)
        stamps = page.stamps
        began = next(t for line, t in stamps if line.startswith("Scene: Smokefactory"))
        ended = next(t for line, t in stamps if line.startswith("game: ended with"))
        fight = (ended - began) / 1000

        await page.wait_for_line(r"^game: ended with", 60)
        recorded = await page.evaluate("FS.readFile('/tmp/record.txt', {encoding: 'utf8'})")
        with open(os.path.join(folder, "browser.rec"), "w") as f:
            f.write(recorded)

        replays = []
        for name in ("fight.rec", "browser.rec"):
            page = await b.page()
            await page.goto(url + "?replay=" + name)
            await page.wait_for_line(r"^replay (parted|matched)", 600)
            parted = [line for line in page.lines if line.startswith("replay: the state first differs")]
            replays.append(parted[0] if parted else "every state hash matched")
        return min(starts), fight, replays


def main(argv):
    folder = argv[0] if argv else os.path.join(ROOT, "build", "web")
    for needed in (NATIVE, os.path.join(folder, "game.js")):
        if not os.path.exists(needed):
            sys.exit("ratios: %s is missing (make release, make web)" % needed)
    work = tempfile.mkdtemp(prefix="game-ratio-web-")
    try:
        for rel in web_page.GAME + list(web_page.page_files()):
            os.makedirs(os.path.dirname(os.path.join(work, rel)), exist_ok=True)
            shutil.copyfile(os.path.join(folder, rel), os.path.join(work, rel))
        script = os.path.join(work, "fight.script")
        with open(script, "w") as f:
            f.write(FIGHT)
        data = tempfile.mkdtemp(prefix="game-ratio-")
        subprocess.run([NATIVE, "--headless", "--data-dir", data, "--script", script, "--record",
                        os.path.join(work, "fight.rec")], stdout=subprocess.DEVNULL, check=True)
        shutil.rmtree(data, ignore_errors=True)

        native_fight = min(fight_seconds_native(script) for _ in range(3))
        native_start = start_seconds_native() - xvfb_seconds()
        server = Server(work)
        try:
            download = download_seconds(server.url)
            web_start, web_fight, replays = asyncio.run(browser_runs(server.url, work))
        finally:
            server.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    total, zipped = sizes(folder)

    print("a headless fight frame: browser %.2f ms, native %.2f ms: %.2f x (goal <= 1.6)"
          % (1000 * web_fight / FRAMES, 1000 * native_fight / FRAMES, web_fight / native_fight))
    print("to the splash's first frame: browser %.2f s; native %.2f s + download %.2f s: %.2f x (goal <= 2)"
          % (web_start, native_start, download, web_start / (native_start + download)))
    print("build/web: %.1f MB, %.1f MB gzipped (goal <= 16 MB)" % (total / 1e6, zipped / 1e6))
    print("a native recording of the fight replayed in the browser: %s" % replays[0])
    print("the browser's recording of the fight replayed in the browser: %s" % replays[1])


if __name__ == "__main__":
    main(sys.argv[1:])
