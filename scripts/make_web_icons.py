#!/usr/bin/env python3
"""Writes the icons of the browser build (the home screen's, the tab's) in platform/web/page/icons:
a scope's reticle over a dusk sky, at 180, 192 and 512 pixels, and a 512-pixel one for masks that
crop to a circle (the picture kept inside the middle 80 %).

Run with Debian's Python (/usr/bin/python3, which has PIL). Every file comes out byte for byte the
same on each run. Edit this file and run it again rather than editing the pictures.
"""

import os

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "platform", "web", "page", "icons")
BASE = 1024  # drawn at this size, then scaled down: smooth edges


def sky(draw, size):
    top, bottom = (34, 48, 30), (196, 120, 40)
    for y in range(size):
        t = y / (size - 1)
        colour = tuple(int(a + (b - a) * t * t) for a, b in zip(top, bottom))
        draw.line([(0, y), (size, y)], fill=colour + (255,))


def reticle(draw, centre, radius):
    cx, cy = centre
    ring = max(2, radius // 9)
    dark, amber = (12, 14, 10, 255), (240, 176, 48, 255)
    draw.ellipse([cx - radius, cy - radius, cx + radius, cy + radius], outline=dark, width=ring)
    inner = radius - ring
    draw.ellipse([cx - inner, cy - inner, cx + inner, cy + inner], outline=amber, width=max(1, ring // 3))
    line = max(2, radius // 22)
    gap = radius // 4
    for sx, sy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        x0, y0 = cx + sx * gap, cy + sy * gap
        x1, y1 = cx + sx * (radius - ring // 2), cy + sy * (radius - ring // 2)
        draw.line([(x0, y0), (x1, y1)], fill=dark, width=line * 2)
    dot = max(2, radius // 14)
    draw.ellipse([cx - dot, cy - dot, cx + dot, cy + dot], fill=(220, 40, 30, 255))


def icon(inset):
    img = Image.new("RGBA", (BASE, BASE), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    sky(d, BASE)
    # A line of hills on the horizon.
    d.polygon([(0, BASE * 0.78), (BASE * 0.3, BASE * 0.68), (BASE * 0.55, BASE * 0.74), (BASE * 0.8, BASE * 0.64),
               (BASE, BASE * 0.72), (BASE, BASE), (0, BASE)], fill=(20, 26, 18, 255))
    reticle(d, (BASE // 2, BASE // 2), int(BASE * 0.5 * inset * 0.78))
    return img


def save(img, size, name):
    os.makedirs(OUT, exist_ok=True)
    img.resize((size, size), Image.LANCZOS).save(os.path.join(OUT, name), optimize=False)


def main():
    full = icon(1.0)
    for size in (180, 192, 512):
        save(full, size, "icon-%d.png" % size)
    save(icon(0.8), 512, "icon-maskable-512.png")


if __name__ == "__main__":
    main()
