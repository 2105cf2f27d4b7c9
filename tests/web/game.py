"""The game in a browser tab, read through what it prints with --probe (see app/game/Probe.h): the
scene, the touchable UI and the player; and touched where that UI is, in the page's CSS pixels."""

import asyncio
import re


class Game:
    def __init__(self, page):
        self.page = page
        self.read = 0
        self.scene = None
        self.screen = (0, 0)
        self.ui = {}          # name -> (x, y, w, h) in the game's pixels, top left origin
        self.pending = None
        self.players = []     # (x, y, z, yaw, bullets), oldest first

    def update(self):
        lines = self.page.lines
        if self.read > len(lines):  # the page was loaded again
            self.read = 0
        for line in lines[self.read:]:
            if line.startswith("Scene: "):
                # The new scene's UI comes after its name.
                self.scene = line[len("Scene: "):].strip()
                self.ui = {}
                self.pending = None
            elif line.startswith("probe screen "):
                w, h = line.split()[2:4]
                self.screen = (float(w), float(h))
                self.pending = {}
            elif line == "probe ui end":
                if self.pending is not None:
                    self.ui = self.pending
                self.pending = None
            elif line.startswith("probe ui ") and self.pending is not None:
                parts = line.split(" ", 6)
                self.pending[parts[6]] = tuple(float(v) for v in parts[2:6])
            elif line.startswith("probe player "):
                x, y, z, yaw, bullets = line.split()[2:7]
                self.players.append((float(x), float(y), float(z), float(yaw), int(bullets)))
        self.read = len(lines)

    def forget(self):
        """Starts over after a reload: nothing read so far counts."""
        self.read = 0
        self.scene = None
        self.ui = {}
        self.players = []

    async def until(self, what, seconds, describe):
        deadline = asyncio.get_event_loop().time() + seconds
        while True:
            self.update()
            value = what()
            if value:
                return value
            if asyncio.get_event_loop().time() > deadline:
                tail = "\n".join(self.page.lines[-30:])
                raise AssertionError("%s: not within %.0f s (scene %s, ui %s); the last lines:\n%s"
                                     % (describe, seconds, self.scene, sorted(self.ui), tail))
            await asyncio.sleep(0.1)

    async def wait_scene(self, name, seconds=60):
        await self.until(lambda: self.scene == name, seconds, "scene " + name)

    async def wait_ui(self, name, seconds=30):
        return await self.until(lambda: self.ui.get(name), seconds, "a button or control " + repr(name))

    async def css(self, gx, gy):
        """The page's CSS pixels of a point in the game's pixels."""
        box = await self.page.evaluate(
            "(() => { const r = document.getElementById('canvas').getBoundingClientRect();"
            " return [r.left, r.top, r.width, r.height]; })()")
        w, h = self.screen
        return box[0] + gx * box[2] / w, box[1] + gy * box[3] / h

    async def centre(self, name, seconds=30):
        x, y, w, h = await self.wait_ui(name, seconds)
        return await self.css(x + w / 2, y + h / 2)

    async def tap(self, name, seconds=30):
        x, y = await self.centre(name, seconds)
        await self.page.tap(x, y)

    async def swipe(self, from_x, to_x, y, seconds=0.25, steps=8):
        """A finger across the screen, at fractions of its width and height."""
        ax, ay = await self.css(from_x * self.screen[0], y * self.screen[1])
        bx, _ = await self.css(to_x * self.screen[0], y * self.screen[1])
        await self.page.finger_down(8, ax, ay)
        for i in range(1, steps + 1):
            await asyncio.sleep(seconds / steps)
            await self.page.finger_move(8, ax + (bx - ax) * i / steps, ay)
        await self.page.finger_up(8)


def stored_text_script():
    """Page script: every stored file's text in the browser's database, '' while there is none."""
    return """(async () => {
      if (indexedDB.databases && !(await indexedDB.databases()).some(d => d.name === '/data')) return '';
      return await new Promise(resolve => {
        const open = indexedDB.open('/data');
        open.onerror = () => resolve('');
        open.onsuccess = () => {
          const db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); resolve(''); return; }
          const all = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAll();
          all.onsuccess = () => {
            const text = new TextDecoder();
            resolve(all.result.filter(v => v && v.contents).map(v => text.decode(v.contents)).join('\\n'));
            db.close();
          };
          all.onerror = () => { db.close(); resolve(''); };
        };
      });
    })()"""


def bought(text, gun):
    return re.search(r'"BuyGun%d"\s*:\s*1\b' % gun, text) is not None
