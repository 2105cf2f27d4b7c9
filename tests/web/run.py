#!/usr/bin/env python3
"""The browser build's tests, in Debian's chromium at a phone's size (915 × 412 CSS pixels at a
device pixel ratio of 2.625, touch, landscape), played by touch events:

    tests/web/run.py [BUILD_DIR] [-k PART_OF_A_NAME]

BUILD_DIR defaults to build/web (make web). Screenshots go to build/web-shots/. The tests share one
browser; each has a fresh profile in it (a context that shares no cache, stored data or service
worker with the others), so stored progress starts empty.
"""

import asyncio
import functools
import http.server
import math
import os
import re
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import traceback
import urllib.parse

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(ROOT, "scripts"))

import browser  # noqa: E402
import game  # noqa: E402
import serve  # noqa: E402
import web_page  # noqa: E402

SHOTS = os.path.join(ROOT, "build", "web-shots")


class Server:
    """The build served on a free port of this machine, as make serve serves it."""

    def __init__(self, folder):
        os.environ.setdefault("QUIET", "1")
        self.httpd = http.server.ThreadingHTTPServer(
            ("127.0.0.1", 0), functools.partial(serve.Handler, directory=folder))
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


def clean(page):
    assert not page.errors, "the page reported errors:\n" + "\n".join(page.errors)


async def start(b, url):
    page = await b.page()
    await page.goto(url)
    return page, game.Game(page)


# ---- The tests ----

# Where the browser draws without a graphics chip a frame of play at the phone's 2401 × 1081 pixels
# takes about a second; the tests that play draw at half the pixels each way (?scale=0.5) and keep
# the phone's page, touches and layout.
PLAY = "&scale=0.5"


async def into_the_first_level(g):
    """From the main menu by taps into Smokefactory, past its opening cut scene, ready to play."""
    for button, scene in (("Play", "ModeSelection"), ("mode1", "LevelSelection"),
                          ("Mission0", "GunStore"), ("GoTOGameplay", "Smokefactory")):
        await g.tap(button)
        await g.wait_scene(scene)
    # A first visit plays the level's opening cut scene, which waits for a tap to jump down.
    await g.until(lambda: "jumpAndmove" in g.ui or "Move Stick" in g.ui, 120, "the cut scene's tap or play")
    if "jumpAndmove" in g.ui:
        await g.tap("jumpAndmove")
    await g.wait_ui("Move Stick", 120)
    await g.until(lambda: g.players, 60, "the player")


async def test_touch_from_the_splash_through_the_menus_to_a_level_and_to_the_sniper_hub(ctx):
    async with ctx.browser() as b:
        # At the phone's own pixels: the canvas fills its screen and the game draws every pixel.
        page, g = await start(b, ctx.url + "?probe")
        await g.wait_scene("Splash", 90)
        await g.wait_scene("MainMenu", 30)
        await g.wait_ui("Play")
        await page.screenshot(os.path.join(SHOTS, "main_menu.png"))
        clean(page)
        box = await page.evaluate("(() => { const c = document.getElementById('canvas');"
                                  " const r = c.getBoundingClientRect(); return [r.width, r.height]; })()")
        want = (box[0] * browser.PHONE["deviceScaleFactor"], box[1] * browser.PHONE["deviceScaleFactor"])
        assert abs(g.screen[0] - want[0]) <= 1 and abs(g.screen[1] - want[1]) <= 1, \
            "the game draws %s pixels on a canvas of %s device pixels" % (g.screen, want)
        assert box == [915, 412], "the canvas fills the phone's screen: %s" % box

        # Played on from the splash drawing as the other tests do, at half the pixels each way (with
        # the game's log on the console, which says when the sniper hub's loading screen is gone).
        await page.goto(ctx.url + "?probe&verbose" + PLAY)
        g.forget()
        await g.wait_scene("MainMenu", 90)
        await into_the_first_level(g)
        await asyncio.sleep(1)
        await page.screenshot(os.path.join(SHOTS, "commando_level.png"))
        await g.tap("PauseGame", 60)
        await g.tap("moveToHome", 60)
        await g.wait_scene("MainMenu", 60)
        await g.tap("Play")
        await g.wait_scene("ModeSelection")
        await g.wait_ui("mode1")
        for _ in range(2):
            await g.swipe(0.7, 0.3, 0.4)
            await asyncio.sleep(0.5)
        await g.tap("Mode3")
        await g.wait_scene("gunSelection")
        await g.wait_ui("levelManagerTrue", 60)
        await page.wait_for_line(r"is it run\?", 60)  # the hub's loading screen is gone
        await page.screenshot(os.path.join(SHOTS, "sniper_hub.png"))
        clean(page)


async def test_fingers_on_the_stick_the_look_area_and_fire_at_once_walk_turn_and_shoot(ctx):
    async with ctx.browser() as b:
        page, g = await start(b, ctx.url + "?probe" + PLAY)
        await g.wait_scene("MainMenu", 90)
        await into_the_first_level(g)

        # A thumb pushes the stick forward, a finger drags to look, another holds FIRE, all at once,
        # until the game has seen them over several frames.
        stick, look, fire = [await g.wait_ui(n) for n in ("Move Stick", "Look Area", "Touch Fire")]
        stick_x, stick_y = await g.css(stick[0] + stick[2] / 2, stick[1] + stick[3] / 2)
        look_x, look_y = await g.css(look[0] + look[2] * 0.2, look[1] + look[3] * 0.4)
        fire_x, fire_y = await g.css(fire[0] + fire[2] / 2, fire[1] + fire[3] / 2)
        push = (await g.css(0, stick[3] * 0.45))[1] - (await g.css(0, 0))[1]
        g.update()
        first = g.players[-1]
        await page.finger_down(1, stick_x, stick_y)
        await page.finger_down(2, look_x, look_y)
        await page.finger_down(3, fire_x, fire_y)
        step = 0

        def progress():
            last = g.players[-1]
            return (math.dist(first[:3:2], last[:3:2]), abs((last[3] - first[3] + 180) % 360 - 180),
                    first[4] - last[4])

        deadline = time.monotonic() + 90
        while True:
            step += 1
            await page.finger_move(1, stick_x, stick_y - push * min(1, step / 3))
            if step < 40:
                await page.finger_move(2, look_x + 6 * step, look_y)
            await asyncio.sleep(0.1)
            g.update()
            walked, turned, fired = progress()
            if walked >= 1 and turned >= 10 and fired > 0:
                break
            assert time.monotonic() < deadline, \
                "in 90 s of three fingers the player walked %.2f m, turned %.1f°, fired %d: %s" % (
                    walked, turned, fired, g.players[-5:])
        await page.screenshot(os.path.join(SHOTS, "commando_fingers.png"))
        await page.finger_up(3)
        await page.finger_up(2)

        # A touch the browser cancels lets go of the stick: the player stops where he is.
        await page.send("Input.dispatchTouchEvent", {"type": "touchCancel", "touchPoints": []})
        page.fingers.clear()
        await page.frames(30)
        g.update()
        at, count = g.players[-1], len(g.players)
        await page.frames(40)
        g.update()
        moved = max(math.dist(at[:3:2], p[:3:2]) for p in g.players[count - 1:])
        assert moved < 0.1, "the player walked on %.2f m after the touch was cancelled" % moved

        # A thumb on the stick while the phone is turned upright and back: upright the game stands
        # still, and back sideways the thumb (still on the glass) no longer drives the player.
        async def walked_over(frames):
            g.update()
            at, count = g.players[-1], len(g.players)
            for _ in range(frames // 10):
                await page.finger_move(1, stick_x, stick_y - push + (len(g.players) % 2))
                await page.frames(10)
            g.update()
            return max(math.dist(at[:3:2], p[:3:2]) for p in g.players[count - 1:])

        await page.finger_down(1, stick_x, stick_y)
        await page.finger_move(1, stick_x, stick_y - push)
        assert await walked_over(30) > 0.1, "the thumb on the stick did not walk"
        upright = dict(browser.PHONE, width=412, height=915,
                       screenOrientation={"type": "portraitPrimary", "angle": 0})
        await page.send("Emulation.setDeviceMetricsOverride", upright)
        await page.frames(10)
        asked = await page.evaluate("!document.getElementById('turn').hidden")
        assert asked, "held upright, the page does not ask to turn the phone"
        moved = await walked_over(30)
        assert moved < 0.05, "held upright the player walked %.2f m" % moved
        await page.send("Emulation.setDeviceMetricsOverride", browser.PHONE)
        await page.frames(30)
        moved = await walked_over(40)
        assert moved < 0.1, "turned back, the thumb held before drove the player %.2f m" % moved
        await page.finger_up(1)
        clean(page)


async def test_the_autopilot_wins_smokefactory_0_in_the_page(ctx):
    async with ctx.browser() as b:
        page, _ = await start(b, ctx.url + "?autopilot=Smokefactory:0")
        _, m = await page.wait_for_line(r"^autopilot (won|lost): (.*)", 120)
        await page.screenshot(os.path.join(SHOTS, "autopilot.png"))
        shown = await page.evaluate("document.getElementById('outcome').textContent")
        assert m.group(1) == "won", "the autopilot lost: " + m.group(2)
        assert shown.startswith("won\nSmokefactory:0"), "the page shows %r" % shown
        clean(page)


# A stretch of each game, short: a commando fight, a sniper mission's first shots.
RECORDED = {
    "commando": "set ShowcutScene 1\nset Level 0\nset Mode 1\nload Smokefactory\nwait 1\n"
                "stick 0.3 1 1\nhold fire 1\nlook 40 0\nhold fire 0.5\n",
    "sniper": "set levelIndex 4\nload gunSelection\nwait 5.2\ntap levelManagerTrue\nframes 1\n"
              "tap \"missionSelectButton 3\"\ntap armouryNext\nframes 1\ntap selectGun\nwait 1\n"
              "expect scene NightSniper\ntap startMission\nwait 1.5\nhold scope 1\nlook 20 5\npress fire\nwait 2\n",
}


def data_url(text):
    return "data:text/plain," + urllib.parse.quote(text, safe="")


async def test_a_recording_made_in_the_page_replays_there_to_the_same_hashes(ctx):
    async with ctx.browser() as b:
        for name, script in RECORDED.items():
            page = await b.page()
            await page.goto(ctx.url + "?headless&record&script=" + data_url(script))
            _, m = await page.wait_for_line(r"^script (passed|failed|stopped)(.*)", 120)
            assert m.group(1) == "passed", "the %s script %s%s" % (name, m.group(1), m.group(2))
            recorded = await page.evaluate("FS.readFile('/tmp/record.txt', {encoding: 'utf8'})")
            assert recorded.count("\nhash ") >= 3, "the %s recording keeps few hashes:\n%s" % (name, recorded)
            await page.goto(ctx.url + "?replay=" + data_url(recorded))
            _, m = await page.wait_for_line(r"^replay (matched|parted|stopped)(.*)", 120)
            assert m.group(1) == "matched", "the %s replay %s%s" % (name, m.group(1), m.group(2))
            shown = await page.evaluate("document.getElementById('outcome').textContent")
            assert shown == "replay: every state hash matched", "the page shows %r" % shown
            clean(page)


def native_game():
    for preset in ("debug", "release"):
        path = os.path.join(ROOT, "build", preset, "game")
        if os.access(path, os.X_OK):
            return path
    return None


async def test_a_native_recording_replays_in_the_page_alike_until_the_libraries_part_it(ctx):
    # The two builds read the content, the script's numbers and the recording's alike, so the state
    # is the same in both at the first hash kept; their maths libraries differ in the last bit of
    # sin, cos and atan2, so further on it may part, and the frame where it does is what is reported.
    native = native_game()
    if not native:
        print("web: no native game in build/debug or build/release; the native recording is not replayed")
        return
    work = tempfile.mkdtemp(prefix="game-native-rec-")
    try:
        for name, script in RECORDED.items():
            with open(os.path.join(work, name + ".script"), "w") as f:
                f.write(script)
            record = os.path.join(work, name + ".rec")
            subprocess.run([native, "--headless", "--data-dir", os.path.join(work, name), "--script",
                            os.path.join(work, name + ".script"), "--record", record],
                           stdout=subprocess.DEVNULL, check=True)
            with open(record) as f:
                recorded = f.read()
            first = min(int(line.split()[1]) for line in recorded.splitlines() if line.startswith("hash "))
            async with ctx.browser() as b:
                page = await b.page()
                await page.goto(ctx.url + "?replay=" + data_url(recorded))
                _, m = await page.wait_for_line(r"^replay (matched|parted|stopped)(.*)", 120)
                clean(page)
            same = re.search(r"it was the same at frame (\d+)", m.group(2))
            assert m.group(1) == "matched" or (m.group(1) == "parted" and int(same.group(1)) >= first), \
                "the native %s recording in the page: replay %s%s" % (name, m.group(1), m.group(2))
            print("web: the native %s recording in the page: %s" % (
                name, "every state hash matched" if m.group(1) == "matched" else m.group(2).lstrip(": ")))
    finally:
        shutil.rmtree(work, ignore_errors=True)


async def test_a_purchase_survives_a_reload_right_after_the_games_own_save(ctx):
    async with ctx.browser() as b:
        page, g = await start(b, ctx.url + "?probe" + PLAY)
        await g.wait_scene("MainMenu", 90)
        await g.tap("Characterselection")
        await g.wait_scene("CharacterSelection")
        await g.tap("NextChar 1")
        await g.tap("Buy")
        await g.until(lambda: "Buy" not in g.ui and "GoTOGameplay" in g.ui, 10, "the gun bought")
        # The moment the game's save reaches the browser's database, the page is loaded again.
        deadline = time.monotonic() + 20
        while not game.bought(await page.evaluate(game.stored_text_script(), awaited=True), 1):
            assert time.monotonic() < deadline, "the purchase never reached the browser's database"
        await page.reload()
        g.forget()
        await g.wait_scene("MainMenu", 90)
        await g.tap("Characterselection")
        await g.wait_scene("CharacterSelection")
        await g.tap("NextChar 1")
        await g.until(lambda: "GoTOGameplay" in g.ui, 10, "the bought gun ready to play")
        await asyncio.sleep(0.5)
        g.update()
        assert "Buy" not in g.ui, "after the reload gun 1 is for sale again"
        await page.screenshot(os.path.join(SHOTS, "kept_purchase.png"))

        # Quitting leaves a page that offers to play again, and its button does.
        await g.tap("BackTOGunSlection")
        await g.wait_scene("MainMenu")
        await g.tap("OnExit")
        await g.tap("exitYes")
        await page.wait_for_line(r"^game: ended with 0", 30)
        again = await page.evaluate("(() => { const b = document.getElementById('again');"
                                    " const r = b.getBoundingClientRect();"
                                    " return b.hidden ? null : [r.left + r.width / 2, r.top + r.height / 2]; })()")
        assert again, "no offer to play again after quitting"
        await page.screenshot(os.path.join(SHOTS, "quit.png"))
        clean(page)
        await page.tap(*again)
        await page.wait_for_line(r"^Scene: Splash", 90)


async def test_a_save_the_browsers_database_refuses_is_said_once_and_kept_once_it_can_be(ctx):
    # A browser of its own: the quota set here is the origin's in the whole browser.
    async with browser.Browser() as b:
        page = await b.page()
        # A full quota: the database's write is aborted, and answers nothing.
        origin = ctx.url.rstrip("/")
        await page.send("Storage.overrideQuotaForOrigin", {"origin": origin, "quotaSize": 1})
        g = game.Game(page)
        await page.goto(ctx.url + "?probe" + PLAY)
        await g.wait_scene("MainMenu", 90)
        await g.tap("Characterselection")
        await g.wait_scene("CharacterSelection")
        await g.tap("NextChar 1")
        await g.tap("Buy")
        await page.wait_for_line(r"^Progress cannot be kept in this browser", 30)
        notice = await page.evaluate("[document.getElementById('notice').hidden, document.getElementById('notice').textContent]")
        assert not notice[0] and "cannot be kept" in notice[1], "the page does not say so: %r" % notice
        await page.screenshot(os.path.join(SHOTS, "progress_not_kept.png"))

        # Room again: the copy is tried again until it is kept.
        await page.send("Storage.overrideQuotaForOrigin", {"origin": origin})
        deadline = time.monotonic() + 60
        while not game.bought(await page.evaluate(game.stored_text_script(), awaited=True), 1):
            assert time.monotonic() < deadline, "the purchase never reached the browser's database"
            await asyncio.sleep(1)
        said = [line for line in page.lines if line.startswith("Progress cannot be kept")]
        assert len(said) == 1, "said %d times: %s" % (len(said), said)
        clean(page)


async def test_a_browser_without_webgl_2_or_webassembly_gets_a_message(ctx):
    async with ctx.browser() as b:
        for missing, script in (
                ("WebGL 2", "HTMLCanvasElement.prototype.getContext = function () { return null; };"),
                ("WebAssembly", "delete window.WebAssembly;")):
            page = await b.page()
            await page.send("Page.addScriptToEvaluateOnNewDocument", {"source": script})
            await page.goto(ctx.url)
            await page.wait_for_line("The game needs " + missing, 30)
            shown = await page.evaluate(
                "[!document.getElementById('message').hidden, document.getElementById('message').innerText]")
            assert shown[0] and missing in shown[1], "no message for a missing %s: %r" % (missing, shown)
            await page.screenshot(os.path.join(SHOTS, "no_" + missing.replace(" ", "").lower() + ".png"))


async def test_a_second_visit_starts_offline_and_a_new_build_replaces_the_cache(ctx):
    # A copy of the build, so that a new one can be served in its place.
    folder = tempfile.mkdtemp(prefix="game-web-")
    try:
        for rel in web_page.GAME + list(web_page.page_files()):
            os.makedirs(os.path.dirname(os.path.join(folder, rel)), exist_ok=True)
            shutil.copyfile(os.path.join(ctx.build, rel), os.path.join(folder, rel))
        server = Server(folder)
        try:
            await offline_and_new_build(ctx, server.url, folder)
        finally:
            server.close()
    finally:
        shutil.rmtree(folder, ignore_errors=True)


CACHES = "(async () => { await navigator.serviceWorker.ready; return await caches.keys(); })()"


async def kept(page, build, seconds=60):
    """Waits until the worker of `build` holds the whole build, and only it."""
    deadline = time.monotonic() + seconds
    while True:
        names = await page.evaluate(CACHES, awaited=True)
        if names == ["game-" + build]:
            count = await page.evaluate(
                "(async () => (await (await caches.open('game-%s')).keys()).length)()" % build, awaited=True)
            if count >= 10:
                return
        assert time.monotonic() < deadline, "the caches are %s, not only game-%s" % (names, build)
        await asyncio.sleep(0.3)


async def offline_and_new_build(ctx, url, folder):
    with open(os.path.join(folder, "index.html"), encoding="utf-8") as f:
        first = f.read().split("var GAME_BUILD = '")[1].split("'")[0]
    async with ctx.browser() as b:
        page = await b.page()
        await page.goto(url)
        await page.wait_for_line(r"^Scene: Splash", 90)
        await kept(page, first)

        await page.send("Network.emulateNetworkConditions",
                        {"offline": True, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})
        await page.reload()
        await page.wait_for_line(r"^Scene: Splash", 90)
        await page.screenshot(os.path.join(SHOTS, "offline.png"))
        await page.send("Network.emulateNetworkConditions",
                        {"offline": False, "latency": 0, "downloadThroughput": -1, "uploadThroughput": -1})

        # A new build: another name in the page and the worker (the game's files are the same bytes).
        second = "f" * len(first)
        for name in ("index.html", "sw.js"):
            path = os.path.join(folder, name)
            with open(path, encoding="utf-8") as f:
                text = f.read()
            with open(path, "w", encoding="utf-8") as f:
                f.write(text.replace(first, second))
        await page.reload()
        await page.wait_for_line(r"^Scene: Splash", 90)
        await kept(page, second)
        clean(page)


# ---- Running them ----

class Context:
    def __init__(self, build, url, shared):
        self.build = build
        self.url = url
        self.shared = shared

    def browser(self):
        """A browser for the test on a fresh profile: a context of its own in the shared one."""
        return browser.Profile(self.shared)


async def run_tests(tests, build, url):
    """Every test in turn in one browser, started again after a test that lost it; (passed, failed)."""
    passed = failed = 0
    shared = None
    try:
        for name, test in tests:
            began = time.monotonic()
            try:
                if shared is None or shared.process.returncode is not None:
                    if shared is not None:
                        await shared.__aexit__(None, None, None)
                    shared = await browser.Browser().__aenter__()
                await test(Context(build, url, shared))
                passed += 1
                print("web: %-90s ok (%.0f s)" % (name, time.monotonic() - began))
            except Exception:
                failed += 1
                print("web: %-90s FAILED (%.0f s)" % (name, time.monotonic() - began))
                traceback.print_exc()
            sys.stdout.flush()
    finally:
        if shared is not None:
            await shared.__aexit__(None, None, None)
    return passed, failed


def main(argv):
    build = os.path.join(ROOT, "build", "web")
    only = None
    args = list(argv)
    while args:
        a = args.pop(0)
        if a == "-k":
            only = args.pop(0)
        else:
            build = a
    strict = os.environ.get("CI") == "true"
    problem = None
    if not browser.find_chromium():
        problem = "no chromium (make deps installs Debian's)"
    elif not os.path.isfile(os.path.join(build, "game.js")):
        problem = "no browser build in %s (make web)" % build
    if problem:
        print("web tests: %s" % problem)
        if strict:
            return 1
        print("web tests: skipped")
        return 0

    tests = [(n, f) for n, f in sorted(globals().items()) if n.startswith("test_") and callable(f)]
    if only:
        tests = [(n, f) for n, f in tests if only in n]
    os.makedirs(SHOTS, exist_ok=True)
    server = Server(build)
    try:
        passed, failed = asyncio.run(run_tests(tests, build, server.url))
    finally:
        server.close()
    print("web: screenshots in %s" % SHOTS)
    print("%d passed, %d failed" % (passed, failed))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
