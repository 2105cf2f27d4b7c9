#!/usr/bin/env python3
"""Writes the pictures the menus and the HUD show through Image.sprite, in content/textures/ui:
the coin, the cash note, the lock, the stars, the "new" badge, the mini map's arrow and dots, the hurt cue's arrow,
the loading spinner, the hub's moon, the faces of the on-screen controls and the menus' rounded
buttons and panels. The pictures of guns
and missions are rendered from the models by scripts/make_art.py.

Run with Debian's Python (/usr/bin/python3, which has PIL). Every file comes out byte for byte the
same on each run. Edit this file and run it again rather than editing the pictures.
"""

import math
import os

from PIL import Image, ImageDraw, ImageFont

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "textures", "ui")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SIZE = 128
SUPER = 4  # drawn this much larger, then scaled down: smooth edges


def canvas(w=SIZE, h=SIZE):
    return Image.new("RGBA", (w * SUPER, h * SUPER), (0, 0, 0, 0))


def done(img, name, w=SIZE, h=SIZE):
    img = img.resize((w, h), Image.LANCZOS)
    path = os.path.join(OUT, name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=False)


def s(v):
    return int(round(v * SUPER))


def coin():
    img = canvas()
    d = ImageDraw.Draw(img)
    d.ellipse([s(6), s(6), s(122), s(122)], fill=(176, 118, 20, 255))
    d.ellipse([s(12), s(10), s(116), s(114)], fill=(246, 190, 52, 255))
    d.ellipse([s(26), s(24), s(102), s(100)], outline=(200, 140, 30, 255), width=s(5))
    font = ImageFont.truetype(FONT, s(52))
    d.text((s(64), s(63)), "$", font=font, fill=(190, 128, 24, 255), anchor="mm")
    d.ellipse([s(30), s(22), s(54), s(40)], fill=(255, 236, 160, 160))
    done(img, "coin")


def cash():
    img = canvas()
    d = ImageDraw.Draw(img)
    for i, shade in enumerate([(40, 110, 60, 255), (58, 140, 80, 255)]):
        o = 8 - i * 8
        d.rounded_rectangle([s(8 + o), s(30 + o), s(120 - 8 + o), s(98 + o)], radius=s(8), fill=shade)
    d.rounded_rectangle([s(16), s(30), s(112), s(90)], radius=s(6), outline=(170, 220, 170, 255), width=s(3))
    d.ellipse([s(46), s(38), s(82), s(82)], fill=(110, 190, 120, 255))
    font = ImageFont.truetype(FONT, s(30))
    d.text((s(64), s(60)), "$", font=font, fill=(30, 80, 40, 255), anchor="mm")
    done(img, "cash")


def lock():
    img = canvas()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([s(38), s(12), s(90), s(80)], radius=s(26), outline=(190, 196, 204, 255), width=s(11))
    d.rounded_rectangle([s(24), s(56), s(104), s(118)], radius=s(10), fill=(232, 178, 40, 255))
    d.rounded_rectangle([s(24), s(56), s(104), s(118)], radius=s(10), outline=(160, 112, 20, 255), width=s(4))
    d.ellipse([s(56), s(72), s(72), s(88)], fill=(90, 60, 10, 255))
    d.rectangle([s(61), s(82), s(67), s(102)], fill=(90, 60, 10, 255))
    done(img, "lock")


def star(name, fill, edge):
    img = canvas()
    d = ImageDraw.Draw(img)
    points = []
    for i in range(10):
        r = 58 if i % 2 == 0 else 24
        a = -math.pi / 2 + i * math.pi / 5
        points.append((s(64 + r * math.cos(a)), s(68 + r * math.sin(a))))
    d.polygon(points, fill=fill)
    d.line(points + [points[0]], fill=edge, width=s(4), joint="curve")
    done(img, name)


def badge():
    """The dot on a menu button that has something new behind it: red, ringed in white so it stands
    out on any button colour."""
    img = canvas()
    d = ImageDraw.Draw(img)
    d.ellipse([s(4), s(4), s(124), s(124)], fill=(255, 255, 255, 255))
    d.ellipse([s(18), s(18), s(110), s(110)], fill=(226, 48, 36, 255))
    d.ellipse([s(38), s(30), s(70), s(54)], fill=(255, 150, 140, 200))
    done(img, "badge")


def map_arrows(steps=16, size=32):
    """The mini map's player arrow, white with a dark rim (the map tints it), one picture a step of
    360 / steps degrees clockwise from pointing up."""
    for k in range(steps):
        img = canvas(size, size)
        d = ImageDraw.Draw(img)
        a = math.radians(k * 360 / steps)
        c = size / 2

        def at(forward, side):
            # Forward along the heading (up on the picture at step 0), side to its right.
            x = c + forward * math.sin(a) + side * math.cos(a)
            y = c - forward * math.cos(a) + side * math.sin(a)
            return (s(x), s(y))
        points = [at(13, 0), at(-10, 9), at(-5, 0), at(-10, -9)]
        d.polygon(points, fill=(255, 255, 255, 255))
        d.line(points + [points[0]], fill=(20, 24, 20, 255), width=s(2), joint="curve")
        done(img, "map_arrow_%02d" % k, size, size)


def map_dot(size=32):
    """A character's dot on the mini map: white (the map tints it) in a dark ring, so red and blue
    dots read on the roofs and on the asphalt alike."""
    img = canvas(size, size)
    d = ImageDraw.Draw(img)
    d.ellipse([s(3), s(3), s(size - 3), s(size - 3)], fill=(20, 22, 24, 230))
    d.ellipse([s(7), s(7), s(size - 7), s(size - 7)], fill=(255, 255, 255, 255))
    done(img, "map_dot", size, size)


# The menus' nine-slice pictures: SLICE pixels square, the outer quarter on each side the border
# (the corners kept at any size: Image.slice), drawn white so each element's colour tints them.
SLICE = 64


def button_face():
    """A menu button: a rounded face, lighter at the top, on a darker lip along its bottom edge."""
    img = canvas(SLICE, SLICE)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, s(2), s(SLICE) - 1, s(SLICE) - 1], radius=s(13), fill=(150, 150, 150, 255))
    face = Image.new("RGBA", img.size, (0, 0, 0, 0))
    shade = ImageDraw.Draw(face)
    for y in range(s(SLICE - 4)):
        k = 255 - int(30 * y / s(SLICE - 4))
        shade.line([(0, y), (img.size[0], y)], fill=(k, k, k, 255))
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, s(SLICE) - 1, s(SLICE - 4) - 1], radius=s(13), fill=255)
    img.paste(face, (0, 0), mask)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([s(1), s(1), s(SLICE - 1) - 1, s(SLICE - 5) - 1], radius=s(12), outline=(255, 255, 255, 110),
                        width=s(1.5))
    done(img, "menu/button", SLICE, SLICE)


def panel():
    """A menu panel: rounded, its face a shade below the rim of light round it, so a dark see-through
    panel keeps its edge over a bright backdrop."""
    img = canvas(SLICE, SLICE)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, s(SLICE) - 1, s(SLICE) - 1], radius=s(14), fill=(255, 255, 255, 255))
    d.rounded_rectangle([s(2.5), s(2.5), s(SLICE - 2.5) - 1, s(SLICE - 2.5) - 1], radius=s(12),
                        fill=(205, 210, 220, 255))
    done(img, "menu/panel", SLICE, SLICE)


def frame():
    """A rounded rim, see-through inside: the edge of the HUD's mini map."""
    img = canvas(SLICE, SLICE)
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([0, 0, s(SLICE) - 1, s(SLICE) - 1], radius=s(12), outline=(20, 24, 30, 200), width=s(5))
    d.rounded_rectangle([s(1.5), s(1.5), s(SLICE - 1.5) - 1, s(SLICE - 1.5) - 1], radius=s(11),
                        outline=(255, 255, 255, 235), width=s(2.5))
    done(img, "menu/frame", SLICE, SLICE)


def disc(name, fill, rim, rim_width=4, inner=None):
    """A round on-screen control's face: a see-through disc with a bright rim, so it reads over a
    bright street or a dark room alike (the HUD sets its opacity)."""
    img = canvas()
    d = ImageDraw.Draw(img)
    d.ellipse([s(3), s(3), s(125), s(125)], fill=fill)
    d.ellipse([s(3), s(3), s(125), s(125)], outline=rim, width=s(rim_width))
    if inner:
        d.ellipse([s(30), s(30), s(98), s(98)], outline=inner, width=s(2))
    done(img, "touch/" + name)


def slot():
    """A slot of the weapon bar: a rounded see-through square with a light rim."""
    img = canvas()
    d = ImageDraw.Draw(img)
    d.rounded_rectangle([s(3), s(3), s(125), s(125)], radius=s(22), fill=(150, 158, 168, 120),
                        outline=(255, 255, 255, 150), width=s(3))
    done(img, "touch/slot")
def damage_arrow():
    """The hurt cue at the screen's edge: a broad arrowhead pointing up (the HUD turns it towards
    whoever fired and tints it red) with a soft glow behind it, so it reads on sky and street."""
    img = canvas()
    d = ImageDraw.Draw(img)
    for k in range(8):
        g = 8 - k
        d.polygon([(s(64), s(14 - g)), (s(118 + g), s(104 + g)), (s(64), s(80 + g)), (s(10 - g), s(104 + g))],
                  fill=(255, 255, 255, 10 + 4 * k))
    arrow = [(s(64), s(18)), (s(112), s(100)), (s(64), s(76)), (s(16), s(100))]
    d.polygon(arrow, fill=(255, 255, 255, 255))
    d.line(arrow + [arrow[0]], fill=(60, 10, 6, 255), width=s(3), joint="curve")
    done(img, "damage_arrow")


def spinner():
    """The loading spinner: a ring of twelve dots fading round from a bright head, so the picture
    reads as turning once the UI rotates it (any turn of it looks like another moment)."""
    img = canvas()
    d = ImageDraw.Draw(img)
    for k in range(12):
        a = math.radians(k * 30)
        fade = 1 - k / 12
        r = 9 + 4 * fade
        x, y = 64 + 46 * math.sin(a), 64 - 46 * math.cos(a)
        d.ellipse([s(x - r), s(y - r), s(x + r), s(y + r)], fill=(255, 255, 255, int(round(40 + 215 * fade))))
    done(img, "spinner")


def moon():
    """A full moon with darker seas and a soft glow round it, pale enough that the hub tints it."""
    img = canvas()
    d = ImageDraw.Draw(img)
    for k in range(10):
        g = 10 - k
        d.ellipse([s(24 - g * 2), s(24 - g * 2), s(104 + g * 2), s(104 + g * 2)], fill=(255, 255, 255, 6 + k * 2))
    d.ellipse([s(24), s(24), s(104), s(104)], fill=(250, 248, 232, 255))
    for x, y, r in [(50, 48, 13), (76, 62, 9), (58, 80, 11), (84, 42, 6), (42, 70, 5)]:
        d.ellipse([s(x - r), s(y - r), s(x + r), s(y + r)], fill=(230, 228, 212, 255))
    done(img, "moon")


def main():
    coin()
    cash()
    lock()
    star("star", (255, 204, 40, 255), (190, 130, 10, 255))
    star("star_empty", (70, 74, 84, 255), (120, 126, 138, 255))
    badge()
    map_arrows()
    map_dot()
    damage_arrow()
    disc("button", (16, 20, 26, 130), (255, 255, 255, 200))
    disc("fire", (196, 40, 30, 150), (255, 214, 200, 230), rim_width=5)
    disc("stick_base", (16, 20, 26, 90), (255, 255, 255, 150), rim_width=3, inner=(255, 255, 255, 60))
    disc("stick_knob", (236, 238, 240, 200), (40, 44, 50, 200), rim_width=3)
    slot()
    button_face()
    panel()
    frame()
    spinner()
    moon()


if __name__ == "__main__":
    main()
