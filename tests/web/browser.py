"""A headless browser for the page's tests: Debian's chromium, WebGL 2 on SwiftShader, driven over
the DevTools protocol with Python's websockets, at a phone's size in landscape with touch.

Nothing here downloads a browser; the one used is CHROMIUM or chromium on PATH.
"""

import asyncio
import base64
import json
import os
import re
import shutil
import subprocess
import tempfile

# A phone held sideways: 915 × 412 CSS pixels at 2.625 device pixels each.
PHONE = {"width": 915, "height": 412, "deviceScaleFactor": 2.625, "mobile": True,
         "screenOrientation": {"type": "landscapePrimary", "angle": 90}}


def find_chromium():
    return os.environ.get("CHROMIUM") or shutil.which("chromium") or shutil.which("chromium-browser")


class Browser:
    """One browser process with a fresh profile; `page()` opens a tab at the phone's size."""

    def __init__(self, profile=None):
        self.profile = profile
        self.process = None
        self.socket = None
        self.next_id = 0
        self.waiting = {}
        self.sessions = {}
        self.reader = None

    async def __aenter__(self):
        import websockets  # Debian's python3-websockets

        chromium = find_chromium()
        if not chromium:
            raise RuntimeError("no chromium found (install Debian's chromium, or set CHROMIUM)")
        self.owned_profile = self.profile is None
        if self.owned_profile:
            self.profile = tempfile.mkdtemp(prefix="game-browser-")
        flags = [
            "--headless=new", "--remote-debugging-port=0", "--user-data-dir=" + self.profile,
            "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist",
            "--disable-background-networking", "--disable-component-update", "--disable-sync",
            "--no-first-run", "--no-default-browser-check", "--disable-quic", "--mute-audio",
            "--autoplay-policy=no-user-gesture-required", "--disable-renderer-backgrounding",
            "--disable-background-timer-throttling", "--disable-backgrounding-occluded-windows",
            "--window-size=915,412",
        ]
        if hasattr(os, "geteuid") and os.geteuid() == 0:
            flags.append("--no-sandbox")  # chromium refuses to start as root without it
        self.process = await asyncio.create_subprocess_exec(
            chromium, *flags, "about:blank", stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        address = None
        while address is None:
            line = await asyncio.wait_for(self.process.stderr.readline(), 30)
            if not line:
                raise RuntimeError("chromium ended before it opened its DevTools port")
            m = re.search(rb"DevTools listening on (ws://\S+)", line)
            if m:
                address = m.group(1).decode()
        self.drain = asyncio.ensure_future(self._drain_stderr())
        self.socket = await websockets.connect(address, max_size=256 << 20, ping_interval=None)
        self.reader = asyncio.ensure_future(self._read())
        return self

    async def _drain_stderr(self):
        while await self.process.stderr.readline():
            pass

    async def __aexit__(self, *exc):
        try:
            await asyncio.wait_for(self.send("Browser.close"), 5)
        except Exception:
            pass
        if self.socket:
            await self.socket.close()
        if self.process.returncode is None:
            try:
                await asyncio.wait_for(self.process.wait(), 10)
            except asyncio.TimeoutError:
                self.process.kill()
                await self.process.wait()
        if self.owned_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    async def _read(self):
        async for raw in self.socket:
            message = json.loads(raw)
            if "id" in message:
                future = self.waiting.pop(message["id"], None)
                if future and not future.done():
                    if "error" in message:
                        future.set_exception(RuntimeError("%s" % message["error"]))
                    else:
                        future.set_result(message.get("result", {}))
            else:
                page = self.sessions.get(message.get("sessionId"))
                if page:
                    page._event(message["method"], message.get("params", {}))

    async def send(self, method, params=None, session=None):
        self.next_id += 1
        message = {"id": self.next_id, "method": method, "params": params or {}}
        if session:
            message["sessionId"] = session
        future = asyncio.get_event_loop().create_future()
        self.waiting[self.next_id] = future
        await self.socket.send(json.dumps(message))
        return await asyncio.wait_for(future, 120)

    async def page(self, metrics=PHONE, context=None):
        """A tab, in `context` when given (see new_context)."""
        params = {"url": "about:blank"}
        if context:
            params["browserContextId"] = context
        target = await self.send("Target.createTarget", params)
        attached = await self.send("Target.attachToTarget", {"targetId": target["targetId"], "flatten": True})
        page = Page(self, attached["sessionId"])
        self.sessions[page.session] = page
        for domain in ("Page", "Runtime", "Log", "Network"):
            await page.send(domain + ".enable")
        await page.send("Emulation.setDeviceMetricsOverride", metrics)
        await page.send("Emulation.setTouchEmulationEnabled", {"enabled": True, "maxTouchPoints": 5})
        await page.send("Page.bringToFront")
        return page


    async def new_context(self):
        """A context of this browser sharing nothing with the others: no cache, stored data, service
        workers or cookies (as a fresh profile would be, without starting another browser)."""
        return (await self.send("Target.createBrowserContext"))["browserContextId"]

    async def close_context(self, context):
        await self.send("Target.disposeBrowserContext", {"browserContextId": context})


class Profile:
    """A fresh profile in a running browser, for one test: a context of its own (see new_context),
    closed with its tabs at the end. Opens tabs as Browser.page does."""

    def __init__(self, browser):
        self.browser = browser
        self.context = None

    async def __aenter__(self):
        self.context = await self.browser.new_context()
        return self

    async def __aexit__(self, *exc):
        try:
            await asyncio.wait_for(self.browser.close_context(self.context), 30)
        except Exception:
            pass  # a browser that has gone is started again for the next test

    async def page(self, metrics=PHONE):
        return await self.browser.page(metrics, context=self.context)


class Page:
    """A tab: what it printed, its errors, and touches at CSS pixels."""

    def __init__(self, browser, session):
        self.browser = browser
        self.session = session
        self.lines = []      # console lines, in order
        self.stamps = []     # (line, milliseconds of the page's clock when it was written)
        self.errors = []     # console errors, uncaught exceptions, failed loads
        self.changed = asyncio.Event()
        self.fingers = {}    # id -> (x, y) of the touch points held down

    def _event(self, method, params):
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.lines.append(text)
            self.stamps.append((text, params.get("timestamp", 0)))
            if params.get("type") in ("error", "assert"):
                self.errors.append("console.error: " + text)
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.errors.append("exception: %s %s" % (details.get("text", ""),
                                                     details.get("exception", {}).get("description", "")))
        elif method == "Log.entryAdded":
            entry = params.get("entry", {})
            if entry.get("level") == "error":
                self.errors.append("log: %s %s" % (entry.get("text", ""), entry.get("url", "")))
        self.changed.set()

    async def send(self, method, params=None):
        return await self.browser.send(method, params, self.session)

    async def evaluate(self, expression, awaited=False):
        result = await self.send("Runtime.evaluate", {"expression": expression, "returnByValue": True,
                                                     "awaitPromise": awaited})
        if "exceptionDetails" in result:
            raise RuntimeError("page script failed: %s" % result["exceptionDetails"])
        return result.get("result", {}).get("value")

    async def goto(self, url):
        self.lines.clear()
        self.stamps.clear()
        await self.send("Page.navigate", {"url": url})

    async def reload(self):
        self.lines.clear()
        await self.send("Page.reload")

    async def wait_for_line(self, pattern, seconds, since=0):
        """The first console line from index `since` on that matches; its index and match."""
        regex = re.compile(pattern)
        deadline = asyncio.get_event_loop().time() + seconds
        while True:
            for i in range(since, len(self.lines)):
                m = regex.search(self.lines[i])
                if m:
                    return i, m
            since = max(since, len(self.lines))
            left = deadline - asyncio.get_event_loop().time()
            if left <= 0:
                tail = "\n".join(self.lines[-25:])
                raise AssertionError("no console line like %r in %.0f s; the last lines:\n%s" % (pattern, seconds, tail))
            self.changed.clear()
            try:
                await asyncio.wait_for(self.changed.wait(), min(left, 1.0))
            except asyncio.TimeoutError:
                pass

    async def frames(self, count):
        """Waits for that many of the page's animation frames (the game draws one each)."""
        await self.evaluate("new Promise(done => { let left = %d; const next = () => --left > 0 ? "
                            "requestAnimationFrame(next) : done(); requestAnimationFrame(next); })" % count,
                            awaited=True)

    async def screenshot(self, path):
        shot = await self.send("Page.captureScreenshot", {"format": "png"})
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))

    # Touches: every call sends the whole set of fingers on the glass, as the protocol wants it.
    async def _touch(self, kind):
        points = [{"x": x, "y": y, "id": i, "radiusX": 4, "radiusY": 4, "force": 1}
                  for i, (x, y) in sorted(self.fingers.items())]
        await self.send("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})

    async def finger_down(self, finger, x, y):
        self.fingers[finger] = (x, y)
        await self._touch("touchStart")

    async def finger_move(self, finger, x, y):
        self.fingers[finger] = (x, y)
        await self._touch("touchMove")

    async def finger_up(self, finger):
        self.fingers.pop(finger, None)
        await self._touch("touchEnd")

    async def tap(self, x, y, finger=9):
        await self.finger_down(finger, x, y)
        await asyncio.sleep(0.08)
        await self.finger_up(finger)
