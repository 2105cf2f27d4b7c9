#!/usr/bin/env python3
"""The browser build's costs beside the native release build's, as ratios measured in one run (a
script to run by hand, not a test):

- a headless frame of the same fight (into Smokefactory through the menus, then the player walking,
  turning and firing at the enemies as they come, fixed seed). Each build plays the fight twice, once
  with one stretch of fighting and once with seven; what the longer run costs more, over its frames
  more, is a warm frame of the fight (start-up, content loading, the menus and the browser's first
  compile of the code are the same in both runs and drop out). Costs are CPU time, of the game's
  process natively (it runs on one thread) and of the page's main thread in the browser, the
  fastest of ROUNDS runs each, so that other work on the machine counts as little as it can; wall
  time is shown beside them (in the page a script plays a frame per animation frame, so its wall
  time there is the screen's pace, not the game's cost);
- from navigation start to the splash's first frame drawn (a fresh profile in a running browser
  each time, nothing cached), over the native build's start to its splash drawn (the window under Xvfb) plus the
  download of the build from this machine's server;
- build/web in total and gzipped (what a phone downloads);
- a native recording of the fight replayed in the browser: the first frame where its state parts
  (the browser's sin, cos and atan2 differ from the C library's in the last bit); and the browser's
  own recording of it replayed there, which matches to the end.

    tests/web/ratios.py [BUILD_DIR]      (after make web and make release)
"""

import asyncio
import gzip
import json
import os
import re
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
ROUNDS = 3
SCREEN = "2401x1081"  # the test phone's pixels

# Through the menus into the first level, as a player taps (the opening cut scene counts as seen).
INTO_THE_FIGHT = """set ShowcutScene 1
wait 4.1
tap Play
frames 1
tap mode1
frames 1
tap Mission0
frames 1
tap GoTOGameplay
wait scene Smokefactory
wait 1
"""
# 13 s of walking, turning and firing: 782 frames.
STRETCH = """stick 0 1 2
hold fire 3
look 300 0
hold fire 3
stick 0.5 1 2
hold fire 3
look -200 0
"""
STRETCH_FRAMES = 782
SHORT, LONG = 1, 7  # stretches in the two runs


def fight_script(stretches):
    return INTO_THE_FIGHT + STRETCH * stretches + "expect scene Smokefactory\n"


def fastest(runs):
    """The fastest (cpu, wall) of several runs, each taken on its own."""
    return min(r[0] for r in runs), min(r[1] for r in runs)


def native_fight(script):
    """CPU and wall seconds of a headless run of the script (the whole process)."""
    data = tempfile.mkdtemp(prefix="game-ratio-")
    try:
        began = time.monotonic()
        process = subprocess.Popen([NATIVE, "--headless", "--data-dir", data, "--script", script],
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        process.returncode = os.waitstatus_to_exitcode(status)
        if process.returncode != 0:
            sys.exit("ratios: the native fight %s ended with %d" % (script, process.returncode))
        return usage.ru_utime + usage.ru_stime, time.monotonic() - began
    finally:
        shutil.rmtree(data, ignore_errors=True)


async def browser_fight(url, name):
    """CPU seconds of the page's main thread, where the game runs (the compiler's threads, which
    compile its code once, are left out), and wall seconds from its splash, for a headless run of the
    script in a fresh browser."""
    async with browser.Browser() as b:
        page = await b.page()
        await page.send("Performance.enable", {"timeDomain": "threadTicks"})
        await page.goto(url + "?headless&script=" + name)
        _, m = await page.wait_for_line(r"^game: ended with (-?\d+)", 600)
        if m.group(1) != "0":
            sys.exit("ratios: the browser's fight %s ended with %s:\n%s" % (name, m.group(1), "\n".join(page.lines[-20:])))
        metrics = {x["name"]: x["value"] for x in (await page.send("Performance.getMetrics"))["metrics"]}
        began = next(t for line, t in page.stamps if line.startswith("Scene: Splash"))
        ended = next(t for line, t in page.stamps if line.startswith("game: ended with"))
        return metrics["ThreadTime"], (ended - began) / 1000


def native_start():
    """From starting the native game to its splash drawn: the time to the splash's line (the scene is
    ready) and a frame after it, drawn at the phone's size under Xvfb; run inside xvfb-run."""
    data = tempfile.mkdtemp(prefix="game-ratio-")
    try:
        def run(frames):
            began = time.monotonic()
            process = subprocess.Popen(["stdbuf", "-oL", NATIVE, "--frames", str(frames), "--size", SCREEN,
                                        "--data-dir", data], stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                                       text=True)
            ready = None
            for line in process.stdout:
                if ready is None and line.startswith("Scene: Splash"):
                    ready = time.monotonic() - began
            process.wait()
            return ready, time.monotonic() - began

        run(1)  # the first run meets cold caches of the file system and the X server
        ready = min(run(1)[0] for _ in range(ROUNDS + 2))
        frame = min((run(11)[1] - run(1)[1]) / 10 for _ in range(ROUNDS))
        return ready + max(frame, 0)
    finally:
        shutil.rmtree(data, ignore_errors=True)


async def browser_start(b, url):
    """Navigation start to the splash's first frame drawn, a first visit: in a context of its own of a
    running browser (nothing cached, nothing stored), as a phone's browser that is already open."""
    context = await b.new_context()
    try:
        page = await b.page(context=context)
        await page.goto(url)
        await page.wait_for_line(r"^Scene: Splash", 120)
        for _ in range(100):
            at = await page.evaluate("(performance.getEntriesByName('game-first-frame')[0] || {}).startTime || 0")
            if at:
                return at / 1000
            await asyncio.sleep(0.1)
        sys.exit("ratios: the page never marked its first frame (game-first-frame)")
    finally:
        await b.close_context(context)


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


async def replays(url, folder):
    """The browser's recording of the short fight, then both recordings replayed in the browser."""
    found = []
    async with browser.Browser() as b:
        page = await b.page()
        await page.goto(url + "?headless&record&script=fight-short.script")
        await page.wait_for_line(r"^game: ended with", 600)
        recorded = await page.evaluate("FS.readFile('/tmp/record.txt', {encoding: 'utf8'})")
        with open(os.path.join(folder, "browser.rec"), "w") as f:
            f.write(recorded)
        for name in ("fight.rec", "browser.rec"):
            page = await b.page()
            await page.goto(url + "?replay=" + name)
            await page.wait_for_line(r"^replay (parted|matched|stopped)", 600)
            parted = [line for line in page.lines if line.startswith("replay: the state first differs")]
            found.append(parted[0] if parted else "every state hash matched")
    return found


def main(argv):
    if argv == ["--native-start"]:  # inside xvfb-run
        print(json.dumps(native_start()))
        return
    folder = argv[0] if argv else os.path.join(ROOT, "build", "web")
    for needed in (NATIVE, os.path.join(folder, "game.js")):
        if not os.path.exists(needed):
            sys.exit("ratios: %s is missing (make release, make web)" % needed)
    work = tempfile.mkdtemp(prefix="game-ratio-web-")
    try:
        for rel in web_page.GAME + list(web_page.page_files()):
            os.makedirs(os.path.dirname(os.path.join(work, rel)), exist_ok=True)
            shutil.copyfile(os.path.join(folder, rel), os.path.join(work, rel))
        scripts = {}
        for label, stretches in (("short", SHORT), ("long", LONG)):
            scripts[label] = os.path.join(work, "fight-%s.script" % label)
            with open(scripts[label], "w") as f:
                f.write(fight_script(stretches))
        data = tempfile.mkdtemp(prefix="game-ratio-")
        subprocess.run([NATIVE, "--headless", "--data-dir", data, "--script", scripts["short"], "--record",
                        os.path.join(work, "fight.rec")], stdout=subprocess.DEVNULL, check=True)
        shutil.rmtree(data, ignore_errors=True)

        native = {label: fastest([native_fight(path) for _ in range(ROUNDS)]) for label, path in scripts.items()}
        started = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 %sx24" % SCREEN,
                                  sys.executable, os.path.abspath(__file__), "--native-start"],
                                 stdout=subprocess.PIPE, text=True, check=True)
        native_started = json.loads(started.stdout.strip().splitlines()[-1])
        server = Server(work)
        try:
            download = download_seconds(server.url)

            async def in_browser():
                fights = {}
                for label in scripts:
                    fights[label] = fastest([await browser_fight(server.url, "fight-%s.script" % label)
                                             for _ in range(ROUNDS)])
                async with browser.Browser() as b:
                    await browser_start(b, server.url)  # the browser's own start (its GPU process) left behind
                    starts = [await browser_start(b, server.url) for _ in range(ROUNDS + 2)]
                return fights, min(starts), await replays(server.url, work)

            web, web_started, parted = asyncio.run(in_browser())
        finally:
            server.close()
    finally:
        shutil.rmtree(work, ignore_errors=True)
    total, zipped = sizes(folder)

    frames = (LONG - SHORT) * STRETCH_FRAMES
    cpu = [(build["long"][0] - build["short"][0]) / frames for build in (web, native)]
    wall = [(build["long"][1] - build["short"][1]) / frames for build in (web, native)]
    print("a warm headless fight frame (CPU): browser %.3f ms, native %.3f ms: %.2f x (goal <= 1.6)"
          % (1000 * cpu[0], 1000 * cpu[1], cpu[0] / cpu[1]))
    print("  (wall time: browser %.3f ms, native %.3f ms: %.2f x; load average %.1f)"
          % (1000 * wall[0], 1000 * wall[1], wall[0] / wall[1], os.getloadavg()[0]))
    print("to the splash's first frame: browser %.2f s; native %.2f s + download %.2f s: %.2f x (goal <= 2)"
          % (web_started, native_started, download, web_started / (native_started + download)))
    print("build/web: %.1f MB, %.1f MB gzipped (goal <= 16 MB)" % (total / 1e6, zipped / 1e6))
    print("a native recording of the fight replayed in the browser: %s" % parted[0])
    print("the browser's recording of the fight replayed in the browser: %s" % parted[1])


if __name__ == "__main__":
    main(sys.argv[1:])
