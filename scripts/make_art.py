#!/usr/bin/env python3
"""Writes the game's art: the textures in content/textures and the models in content/models.

Run with Debian's Python (/usr/bin/python3, which has numpy and PIL). Every file comes out byte for
byte the same on each run, so a rerun that changes nothing leaves git clean. Edit the builders in
scripts/art/ and run this again rather than editing the generated files.
"""

import io
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import arms, city, effects, gltf, guns, humanoid, props, render, rifles, textures  # noqa: E402
from art.meshes import box  # noqa: E402

import numpy as np  # noqa: E402
from PIL import Image, ImageDraw, ImageFont  # noqa: E402

CONTENT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")


def write(path, data):
    full = os.path.join(CONTENT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(data)


def texture_source():
    """Each model embeds the textures it uses (a file names nothing outside itself)."""
    pixels = {name: textures.png(textures.make(name)) for name in textures.KINDS}
    pixels["light_pool"] = textures.png(textures.light_pool())

    def bind(doc):
        made = {}

        def tex(name):
            if name not in made:
                made[name] = doc.image(pixels[name], name)
            return made[name]
        return tex
    return pixels, bind


def rigid(build, bind):
    doc = gltf.Document()
    parts = build(doc, bind(doc))
    doc.node("Model", mesh=doc.mesh("Model", parts))
    return doc.glb()


def bounds(parts):
    pos = np.concatenate([np.array(m.positions) for m, _ in parts if m.positions])
    return pos.min(axis=0), pos.max(axis=0)


def snapshot(build, size, direction, fill=1.0, background=(0, 0, 0, 0)):
    """A picture of a model for the UI, framed to its bounds from `direction`."""
    sketch = render.Sketch()
    parts = build(sketch, lambda name: name)
    lo, hi = bounds(parts)
    centre = (lo + hi) / 2
    radius = np.linalg.norm(hi - lo) / 2
    d = np.array(direction, dtype=np.float64)
    eye = centre + d / np.linalg.norm(d) * radius / np.tan(np.radians(15)) / fill
    image = render.picture(parts, sketch, textures.make, size, eye, centre, background=background)
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=True)
    return out.getvalue()


def scene_picture(pieces, size, eye, target, sky, label=None, shade=0.0):
    """A mission picture: models placed in a small scene [(builder, offset)]; `shade` darkens that
    share of its height at the bottom, for a caption over it."""
    sketch = render.Sketch()
    drawn = []
    for build, offset in pieces:
        for mesh, name in build(sketch, lambda n: n):
            moved = type(mesh)()
            moved.extend(mesh)
            moved.positions = [[p[0] + offset[0], p[1] + offset[1], p[2] + offset[2]] for p in mesh.positions]
            drawn.append((moved, name))
    image = render.picture(drawn, sketch, textures.make, size, eye, target, background=sky)
    if shade:
        band = Image.new("RGBA", size, (0, 0, 0, 0))
        top = int(size[1] * (1 - shade))
        for y in range(top, size[1]):
            a = int(200 * min(1.0, (y - top) / max(1, size[1] - top) * 1.6))
            ImageDraw.Draw(band).line([(0, y), (size[0], y)], fill=(8, 10, 14, a))
        image = Image.alpha_composite(image.convert("RGBA"), band)
    if label:
        font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", size[1] // 7)
        ImageDraw.Draw(image).text((size[0] // 26, size[1] // 18), label, font=font, fill=(255, 255, 255, 230))
    out = io.BytesIO()
    image.save(out, format="PNG", optimize=True)
    return out.getvalue()


def ground(color, texture):
    def build(doc, tex):
        return [(box([0, -0.05, 0], [60, 0.1, 60], uv_scale=0.25), doc.material("Ground", color, tex(texture)))]
    return build


# The humanoid's variants: colours by body role, textures on some, and what each wears.
SKIN = (0.78, 0.6, 0.46)
DARK_SKIN = (0.5, 0.36, 0.26)
PEOPLE = {
    "soldier": {"colors": {"top": (0.4, 0.44, 0.28), "legs": (0.36, 0.38, 0.26), "skin": SKIN, "boots": (0.12, 0.1, 0.08),
                           "headgear": (0.26, 0.3, 0.2), "vest": (0.3, 0.32, 0.22), "eyes": (0.08, 0.07, 0.06)},
                "textures": {"top": "camouflage", "legs": "camouflage"},
                "gear": (humanoid.helmet, humanoid.vest, humanoid.pack)},
    "companion": {"colors": {"top": (0.26, 0.36, 0.62), "legs": (0.22, 0.28, 0.44), "skin": DARK_SKIN,
                             "boots": (0.1, 0.1, 0.12), "headgear": (0.16, 0.2, 0.36), "vest": (0.14, 0.18, 0.3),
                             "eyes": (0.08, 0.07, 0.06)},
                  "textures": {"top": "camouflage", "legs": "camouflage"},
                  "gear": (humanoid.helmet, humanoid.vest)},
    # A high-visibility jacket over navy: officers read as officers by a street lamp or through a scope.
    "police": {"colors": {"top": (0.78, 0.82, 0.22), "legs": (0.08, 0.1, 0.18), "skin": SKIN, "boots": (0.05, 0.05, 0.05),
                          "headgear": (0.08, 0.1, 0.2), "eyes": (0.08, 0.07, 0.06)},
               "gear": (humanoid.cap,)},
    "civilian": {"colors": {"top": (0.86, 0.84, 0.78), "legs": (0.2, 0.28, 0.46), "skin": SKIN, "boots": (0.3, 0.2, 0.12),
                            "headgear": (0.2, 0.14, 0.08), "eyes": (0.08, 0.07, 0.06)},
                 "gear": (humanoid.hair,)},
    # A pale teal top: nothing like the wanted men's red, so a hostage held by one reads at a glance.
    "civilian_woman": {"colors": {"top": (0.36, 0.74, 0.76), "legs": (0.16, 0.14, 0.16), "skin": DARK_SKIN,
                                  "boots": (0.1, 0.08, 0.08), "headgear": (0.08, 0.06, 0.05), "eyes": (0.08, 0.07, 0.06)},
                       "sleeves": "skin", "gear": (humanoid.long_hair,)},
    # The commando maps' other kinds of enemy, each told apart at a glance: the rifleman on the roofs in
    # grey with a cap and no vest, the shotgunner who rushes in black with a rust-red vest, the
    # grenadier in sand with an orange vest and his pack.
    "rifleman": {"colors": {"top": (0.3, 0.32, 0.35), "legs": (0.2, 0.21, 0.23), "skin": SKIN, "boots": (0.08, 0.08, 0.08),
                            "headgear": (0.1, 0.1, 0.11), "vest": (0.18, 0.19, 0.2), "eyes": (0.08, 0.07, 0.06)},
                 "textures": {"top": "camouflage", "legs": "camouflage"},
                 "gear": (humanoid.cap, humanoid.pack)},
    "shotgunner": {"colors": {"top": (0.1, 0.1, 0.11), "legs": (0.14, 0.13, 0.12), "skin": DARK_SKIN,
                              "boots": (0.05, 0.05, 0.05), "headgear": (0.12, 0.12, 0.12), "vest": (0.5, 0.2, 0.12),
                              "eyes": (0.08, 0.07, 0.06)},
                   "gear": (humanoid.helmet, humanoid.vest)},
    "grenadier": {"colors": {"top": (0.62, 0.54, 0.38), "legs": (0.5, 0.44, 0.32), "skin": SKIN, "boots": (0.2, 0.14, 0.08),
                             "headgear": (0.46, 0.4, 0.28), "vest": (0.85, 0.45, 0.1), "eyes": (0.08, 0.07, 0.06)},
                  "gear": (humanoid.helmet, humanoid.vest, humanoid.pack)},
    # The sniper missions' wanted men: a bright red jacket that picks them out in the scope, a cap pulled low.
    "gangster": {"colors": {"top": (0.85, 0.1, 0.06), "legs": (0.12, 0.12, 0.14), "skin": SKIN, "boots": (0.06, 0.05, 0.05),
                            "headgear": (0.1, 0.1, 0.1), "eyes": (0.08, 0.07, 0.06)},
                 "gear": (humanoid.cap,)},
    "civilian_suit": {"colors": {"top": (0.22, 0.22, 0.24), "legs": (0.2, 0.2, 0.22), "skin": SKIN,
                                 "boots": (0.06, 0.05, 0.05), "headgear": (0.5, 0.46, 0.4), "eyes": (0.08, 0.07, 0.06)},
                      "gear": (humanoid.hair,)},
}


def person(variant, body, bind):
    doc = gltf.Document()
    humanoid.write(doc, body, variant, bind(doc))
    return doc.glb()


def standing(variant, body):
    """A builder of the variant's rest pose, for pictures."""
    def build(doc, tex):
        mats = {k: doc.material(k.capitalize(), c, tex(variant["textures"][k]) if k in variant.get("textures", {}) else None)
                for k, c in variant["colors"].items()}
        return [(m, mats[k]) for k, m in sorted(humanoid.build_mesh(body, variant).items())]
    return build


# Weapons beyond the gun table: the launcher, and the sniper mode's rifles below.
EXTRA_WEAPONS = {"launcher": ("launcher", 0)}


def sniper_rifles():
    """{file name: rack index} of the sniper armoury's rifles, named as the rack names them."""
    import make_sniper_hub
    return {guns.slug(name): i for i, (name, *_rest) in enumerate(make_sniper_hub.RIFLES)}


def sniper_builder(index):
    import make_sniper_hub
    color = make_sniper_hub.RIFLES[index][3]
    return lambda doc, tex: rifles.rifle(doc, tex, index, color)


def weapon_kinds():
    """{file name: (kind, variant)} for every weapon model, the gun table's first."""
    out = {guns.slug(g["name"]): (guns.kind_of(g), g["slot"]) for g in guns.read_guns(os.path.join(CONTENT, "guns.json"))}
    out.update(EXTRA_WEAPONS)
    return out


def weapons():
    """{file name: (builder, kind, (grip, fore-end), picture fill)} for every weapon model, the gun
    table's first; the armoury's long rifles fill more of their pictures."""
    out = {name: (lambda doc, tex, k=kind, v=variant: guns.gun(doc, tex, k, v), kind, guns.hold(kind, variant), 1.0)
           for name, (kind, variant) in weapon_kinds().items()}
    out.update({name: (sniper_builder(i), "sniper", rifles.HOLD, 1.8) for name, i in sniper_rifles().items()})
    return out


def held(kind, grips, bind):
    """The first-person arms holding one weapon by its grip and fore-end."""
    doc = gltf.Document()
    arms.write(doc, bind(doc), kind, *grips)
    return doc.glb()


def missions(body):
    soldier = standing(PEOPLE["soldier"], body)
    civilian = standing(PEOPLE["civilian"], body)
    return {
        "smokefactory": ([(ground((0.8, 0.8, 0.78), "concrete"), (0, 0, 0)), (props.building_wide, (-4, 0, -14)),
                          (props.crate, (2.5, 0, -2)), (props.barrel, (3.6, 0, -1.2)), (soldier, (0.5, 0, -4)),
                          (props.truck, (-6, 0, -4))],
                         (6, 3.2, 9), (0, 1.5, -4), (150, 185, 225, 255)),
        "dustindia": ([(ground((1, 1, 1), "sand"), (0, 0, 0)), (props.building_small, (-5, 0, -12)),
                       (props.sandbags, (1.5, 0, -1.5)), (props.concrete_wall, (-3, 0, -4)), (soldier, (1, 0, -5))],
                      (6, 3.2, 9), (0, 1.5, -4), (214, 160, 110, 255)),
        "nightsniper": ([(ground((0.5, 0.5, 0.55), "asphalt"), (0, 0, 0)), (city.builder("tower_21"), (-6, 0, -16)),
                         (city.builder("block_12_brick"), (11, 0, -22)), (props.street_lamp, (2, 0, -5)), (props.car, (-1, 0, -4)),
                         (civilian, (3, 0, -3))],
                        (6, 4, 10), (0, 3, -6), (18, 22, 46, 255)),
    }


# The main menu's tiles of our other games (names of our own), each a small scene of the game's
# models: {picture: (pieces, eye, target, sky)}.
def other_games(body):
    soldier = standing(PEOPLE["soldier"], body)
    sand, concrete = ground((1, 1, 1), "sand"), ground((0.85, 0.85, 0.82), "concrete")
    water = lambda doc, tex: [(box([0, 0.02, 0], [40, 0.04, 12]), doc.material("Sea", (0.2, 0.45, 0.65)))]
    return {
        "convoy": ([(sand, (0, 0, 0)), (props.truck, (-1.5, 0, -3)), (props.truck, (3, 0, -9)), (soldier, (2, 0, -1))],
                   (11, 4, 9), (0, 1.2, -4), (236, 190, 130, 255)),
        "harbour": ([(concrete, (0, 0, 0)), (water, (0, 0, -14)), (props.crate, (-1, 0, -2)), (props.crate, (0.2, 0, -2.4)),
                     (props.crate, (-0.4, 1, -2.2)), (props.barrel, (1.6, 0, -1.5)), (props.building_wide, (-6, 0, -24))],
                    (7, 3.5, 6), (0, 1, -2.5), (150, 190, 220, 255)),
        "airlift": ([(concrete, (0, 0, 0)), (props.helicopter, (0, 4, -8)), (props.building_small, (-9, 0, -20))],
                    (3, 2, 8), (0, 4, -8), (120, 170, 225, 255)),
        "outpost": ([(sand, (0, 0, 0)), (props.sandbags, (0, 0, -2)), (props.concrete_wall, (-2.5, 0, -4)),
                     (soldier, (0.6, 0, -3.2)), (props.building_small, (3, 0, -12))],
                    (6, 2.5, 5), (0, 0.8, -3), (214, 170, 120, 255)),
        "dusk_raid": ([(ground((0.5, 0.5, 0.55), "asphalt"), (0, 0, 0)), (props.building_tall, (-5, 0, -16)),
                       (props.car, (1, 0, -4)), (props.street_lamp, (-2, 0, -5)), (soldier, (2.5, 0, -2))],
                      (8, 3, 6), (0, 1.5, -4), (230, 120, 80, 255)),
        "rally": ([(sand, (0, 0, 0)), (props.car, (-1, 0, -2)), (props.car, (3, 0, -7)), (props.barrel, (-3, 0, -5))],
                  (6, 2, 4), (0, 0.7, -4), (240, 200, 150, 255)),
    }


def sniper_missions(body):
    """A picture per mission of the sniper table, of the night city from a sniper's height: the
    buildings, cars and people vary with the mission, and its words pick a few props."""
    import json
    with open(os.path.join(CONTENT, "sniper_missions.json"), encoding="utf-8") as f:
        table = json.load(f)["missions"]
    people = [standing(PEOPLE[n], body) for n in ("civilian_suit", "soldier", "police", "civilian", "civilian_woman")]
    out = {}
    for i, m in enumerate(table):
        words = (m["title"] + " " + m["briefing"]).lower()
        # The night city's own buildings: a tower, a tall block and a low one, in turns.
        houses = [city.builder(n) for n in ("tower_18", "block_16_concrete", "block_8_brick")]
        pieces = [(ground((0.5, 0.5, 0.55), "asphalt"), (0, 0, 0)),
                  (houses[i % 3], (-9 + (i % 4), 0, -20)),
                  (houses[(i // 3 + 1) % 3], (12, 0, -24 + i % 5)),
                  (props.street_lamp, (3 - (i % 3) * 2, 0, -6))]
        vehicle = props.truck if "convoy" in words or "truck" in words else props.car
        pieces.append((vehicle, (-2 - (i % 2) * 2, 0, -5 - (i % 3))))
        if "dock" in words or "crate" in words or "weapon" in words:
            pieces += [(props.crate, (4, 0, -3)), (props.barrel, (5.2, 0, -2.4))]
        for k in range(1 + i % 3):
            pieces.append((people[(i + k) % len(people)], (1.5 + k * 1.2, 0, -3.5 + k * 0.8)))
        height = 9 if "roof" in words else 5 + (i % 3)
        out[m["picture"]] = (pieces, (7 - (i % 5) * 3, height, 12), (0, 1.5, -6), (18, 22, 46, 255))
    return out


def main():
    pixels, bind = texture_source()
    for name, data in pixels.items():
        write(f"textures/{name}.png", data)
    write("textures/smoke.png", textures.png(textures.smoke_puff()))
    body = humanoid.Body(humanoid.read_body(os.path.join(CONTENT, "templates", "characters.json")))
    for name, variant in PEOPLE.items():
        write(f"models/{name}.glb", person(variant, body, bind))
    for name, build in props.MODELS.items():
        write(f"models/{name}.glb", rigid(build, bind))
    for name in city.MODELS:
        write(f"models/city/{name}.glb", rigid(city.builder(name), bind))
    for name, (build, kind, grips, fill) in weapons().items():
        write(f"models/guns/{name}.glb", rigid(build, bind))
        write(f"textures/ui/gun_{name}.png", snapshot(build, (256, 128), (1, 0.18, 0.05), fill))
        write(f"models/arms/{name}.glb", held(kind, grips, bind))
    write("models/effects/bullet_mark.glb", effects.bullet_mark())
    for name, (pieces, eye, target, sky) in missions(body).items():
        write(f"textures/ui/mission_{name}.png", scene_picture(pieces, (320, 180), eye, target, sky))
    for name, (pieces, eye, target, sky) in other_games(body).items():
        write(f"textures/ui/games/{name}.png", scene_picture(pieces, (168, 168), eye, target, sky, shade=0.38))
    for sprite, (pieces, eye, target, sky) in sniper_missions(body).items():
        write(f"textures/ui/{sprite}.png", scene_picture(pieces, (320, 180), eye, target, sky, label=sprite[-2:]))


if __name__ == "__main__":
    main()
