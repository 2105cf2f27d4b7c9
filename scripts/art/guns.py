"""The weapons: one model per gun of the gun table (content/guns.json), built from its kind, plus the
grenade and the launcher, and where the hands hold each. A gun points along +z with its receiver's centre at
the origin and its grip below; lengths in metres."""

import json
import re

from .meshes import MeshData, box, cylinder

SNIPER_SOUND = "shot_sniper"


def kind_of(gun):
    """The kind of model a gun of the table gets, from its name and its fields."""
    name = gun["name"].upper()
    fields = gun.get("fields", {})
    for word, kind in (("KNIFE", "knife"), ("GRENADE", "grenade"), ("LAUNCHER", "launcher"), ("SHOTGUN", "shotgun"),
                       ("LMG", "lmg"), ("MACHINE PISTOL", "smg"), ("SMG", "smg"), ("PISTOL", "pistol"),
                       ("COMPACT", "pistol"), ("CANNON", "pistol"), ("REVOLVER", "revolver")):
        if word in name:
            return kind
    if fields.get("fireSnd") == SNIPER_SOUND or "DMR" in name or "SNIPER" in name:
        return "sniper"
    return "rifle"


def slug(name):
    return re.sub(r"[^a-z0-9]+", "_", name.lower()).strip("_")


def read_guns(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)["guns"]


def _materials(doc, tex, variant):
    metal = doc.material("Gunmetal", (0.36 + 0.04 * (variant % 3),) * 3, tex("metal"))
    furniture = (doc.material("Stock", (0.8, 0.62, 0.45), tex("wood")) if variant % 2
                 else doc.material("Polymer", (0.16, 0.16, 0.15)))
    return metal, furniture


# Guns of more than one barrel: each barrel's offset (x, y) from the gun's one-barrel line. The
# shotgun's two barrels lie side by side and fire in turn.
BARRELS = {"shotgun": [(-0.017, 0.0), (0.017, 0.0)]}


def barrels(kind):
    """The offsets of the gun's barrels, the first the one that fires first."""
    return BARRELS.get(kind, [(0.0, 0.0)])


def _rifle_parts(length, barrel, stock, mag, scope=False, drum=False, pump=False, bipod=False, offsets=((0, 0),)):
    metal, furniture, optics = MeshData(), MeshData(), MeshData()
    metal.extend(box([0, 0, 0.05], [0.06, 0.1, length]))
    muzzle = length / 2 + barrel + 0.05
    radius = 0.017 if len(offsets) > 1 else 0.014
    for x, y in offsets:
        metal.extend(cylinder([x, 0.02 + y, length / 2 + barrel / 2 + 0.05], radius, barrel, sides=8, axis="z"))
    if pump:
        # A shotgun: no rail; a flat rib along the barrels carries the bead, the receiver's top the notch.
        metal.extend(box([0, 0.02 + radius + 0.005, length / 2 + barrel / 2 + 0.05], [0.012, 0.01, barrel]))
        furniture.extend(box([0, -0.01, length / 2 + barrel * 0.35], [0.075, 0.05, barrel * 0.4]))
        for k in range(4):
            furniture.extend(box([0, -0.01, length / 2 + barrel * (0.2 + 0.1 * k)], [0.08, 0.044, 0.008]))
    else:
        metal.extend(box([0, 0.06, 0.05], [0.03, 0.02, length * 0.8]))  # the top rail
        # The handguard round the barrel's root, and the muzzle's flash hider.
        furniture.extend(box([0, 0.01, length / 2 + 0.05 + barrel * 0.3], [0.05, 0.06, barrel * 0.6], taper=0.85))
        metal.extend(cylinder([0, 0.02, muzzle + 0.02], radius * 1.4, 0.05, sides=8, axis="z"))
    # The trigger guard under the receiver, the grip raked back below it.
    metal.extend(box([0, -0.075, 0.0], [0.012, 0.006, 0.07]))
    metal.extend(box([0, -0.062, 0.034], [0.012, 0.03, 0.006]))
    furniture.extend(box([0, -0.1, -0.06], [0.045, 0.12, 0.06], taper=0.9, lean=-0.03))  # the grip
    if stock:
        furniture.extend(box([0, -0.02, -length / 2 - stock / 2 + 0.05], [0.05, 0.12, stock], taper=0.9))
        metal.extend(box([0, -0.02, -length / 2 - stock + 0.05], [0.052, 0.13, 0.012]))  # the butt plate
    if mag:
        # The magazine goes up into the receiver, curving forward as it drops.
        metal.extend(box([0, -0.05 - mag / 2 + 0.01, 0.1], [0.035, mag, 0.07], lean=0.03))
    if drum:
        metal.extend(box([0, -0.12, 0.1], [0.1, 0.14, 0.14]))
    if bipod:
        for x in (-0.05, 0.05):
            metal.extend(box([x, -0.12, length / 2 + barrel * 0.6], [0.015, 0.2, 0.015]))
    if scope:
        optics.extend(cylinder([0, 0.12, 0.05], 0.028, 0.34, sides=8, axis="z"))
        optics.extend(cylinder([0, 0.12, 0.24], 0.036, 0.06, sides=8, axis="z"))
        optics.extend(box([0, 0.085, 0.05], [0.02, 0.04, 0.12]))
    return metal, furniture, optics


def _scale(variant):
    return 1 + 0.06 * (variant % 4)


def _long_gun(kind, variant):
    """The _rifle_parts arguments of the kinds built on a receiver and a barrel; None for the rest."""
    scale = _scale(variant)
    return {"smg": ((0.3 * scale, 0.1, 0.16, 0.16), {}),
            "shotgun": ((0.35, 0.42 * scale, 0.28, 0), {"pump": True, "offsets": barrels("shotgun")}),
            "lmg": ((0.5, 0.45, 0.3, 0), {"drum": True, "bipod": True}),
            "sniper": ((0.5, 0.55 * scale, 0.34, 0.08), {"scope": True, "bipod": variant % 2 == 0}),
            "rifle": ((0.42 * scale, 0.3, 0.28, 0.18), {})}.get(kind)


# How far above the top rail a long gun's sight line runs.
SIGHT_HEIGHT = 0.03
# A shotgun's sight line: over its receiver's top and the rib on its barrels.
SHOTGUN_SIGHT = 0.058


def _red_dot(kind):
    """Assault rifles carry a red-dot sight on their rail; the other long guns iron sights."""
    return kind == "rifle"


def sights(kind, variant):
    """The rear and the front sight points of the gun's model, (x, y, z) each: the line a shooter
    looks along (the notch and the post, the red dot's window or the scope's tube); None for a
    weapon that is not aimed along sights."""
    scale = _scale(variant)
    if kind in ("pistol", "revolver"):
        half = 0.1 * scale
        return (0, 0.0545, 0.04 - half + 0.012), (0, 0.0545, 0.04 + half - 0.008)
    args = _long_gun(kind, variant)
    if not args:
        return None
    (length, barrel, _, _), flags = args
    if flags.get("scope"):
        return (0, 0.12, 0.05 - 0.17), (0, 0.12, 0.05 + 0.17)
    if flags.get("pump"):
        return (0, SHOTGUN_SIGHT, 0.05 - length * 0.3), (0, SHOTGUN_SIGHT, length / 2 + barrel + 0.03)
    y = 0.07 + SIGHT_HEIGHT
    if _red_dot(kind):
        return (0, y, 0.0), (0, y, 0.03)
    return (0, y, 0.05 - length * 0.3), (0, y, length / 2 + barrel + 0.03)


def _sight_parts(kind, variant, metal, dot):
    """The sights themselves, built round the points of sights(): a notch of two ears and a post, or
    a red dot's frame with the dot in its window."""
    points = sights(kind, variant)
    if not points or (kind in _LONG and _long_gun(kind, variant)[1].get("scope")):
        return
    (_, y, rz), (_, _, fz) = points
    if kind in ("pistol", "revolver"):
        base = 0.0425
        for x in (-0.007, 0.007):
            metal.extend(box([x, (base + y + 0.004) / 2, rz], [0.006, y + 0.004 - base, 0.008]))
        metal.extend(box([0, (base + y) / 2, fz], [0.004, y - base, 0.008]))
        return
    if kind == "shotgun":
        # A notch at the back of the receiver's top and a bead at the rib's muzzle end.
        top = 0.05
        for x in (-0.008, 0.008):
            metal.extend(box([x, (top + y + 0.003) / 2, rz], [0.006, y + 0.003 - top, 0.01]))
        rib = 0.02 + 0.017 + 0.01
        metal.extend(box([0, (rib + y) / 2, fz], [0.006, y - rib, 0.006]))
        return
    rail = 0.07
    if _red_dot(kind):
        # The frame: a base on the rail, two thin posts and a hood, the dot hanging in the window.
        metal.extend(box([0, rail + 0.004, (rz + fz) / 2], [0.03, 0.008, fz - rz + 0.02]))
        for x in (-0.015, 0.015):
            metal.extend(box([x, y, (rz + fz) / 2], [0.003, 0.032, fz - rz]))
        metal.extend(box([0, y + 0.017, (rz + fz) / 2], [0.033, 0.003, fz - rz]))
        dot.extend(box([0, y, fz - 0.004], [0.004, 0.004, 0.002]))
        return
    for x in (-0.01, 0.01):
        metal.extend(box([x, (rail + y + 0.006) / 2, rz], [0.006, y + 0.006 - rail, 0.012]))
    metal.extend(box([0, (rail + y) / 2, rz], [0.026, 0.012, 0.012]))
    # The front post stands on a block round the barrel near the muzzle.
    metal.extend(box([0, 0.045, fz], [0.024, 0.05, 0.014], taper=0.6))
    metal.extend(box([0, (0.07 + y) / 2, fz], [0.005, y - 0.07, 0.008]))


def _handgun(kind, scale):
    """A pistol: the slide over a frame, its muzzle, a trigger in its guard and a raked grip; a
    revolver: the frame round a cylinder and a long barrel."""
    metal, furniture = MeshData(), MeshData()
    length = 0.2 * scale
    front, back = 0.04 + length / 2, 0.04 - length / 2
    if kind == "revolver":
        metal.extend(box([0, 0.02, (back + 0.08) / 2], [0.03, 0.045, 0.08 - back]))
        metal.extend(cylinder([0, 0.012, 0.01], 0.03, 0.05, sides=6, axis="z"))
        metal.extend(cylinder([0, 0.025, 0.12 * scale], 0.011, 0.16 * scale, sides=8, axis="z"))
        metal.extend(box([0, 0.039, 0.12 * scale], [0.008, 0.008, 0.16 * scale]))  # the rib the sights sit on
    else:
        # The slide's top stays where the sights sit; grip serrations at its back.
        metal.extend(box([0, 0.028, 0.04], [0.03, 0.029, length]))
        for k in range(5):
            metal.extend(box([0, 0.03, back + 0.01 + 0.007 * k], [0.033, 0.022, 0.003]))
        metal.extend(box([0, 0.004, 0.04 - 0.012], [0.027, 0.02, length * 0.88]))  # the frame
        metal.extend(cylinder([0, 0.026, front + 0.002], 0.007, 0.004, sides=8, axis="z"))
    metal.extend(box([0, -0.022, 0.012], [0.01, 0.005, 0.05]))  # the trigger guard
    metal.extend(box([0, -0.012, 0.035], [0.01, 0.025, 0.005]))
    metal.extend(box([0, -0.011, 0.014], [0.005, 0.018, 0.004]))  # the trigger
    furniture.extend(box([0, -0.055, -0.038], [0.031, 0.105, 0.05], taper=0.95, lean=-0.022))
    return metal, furniture


_LONG = ("smg", "shotgun", "lmg", "sniper", "rifle")


def gun(doc, tex, kind, variant):
    metal_m, furniture_m = _materials(doc, tex, variant)
    lens = doc.material("Lens", (0.2, 0.35, 0.5), emissive=(0.05, 0.12, 0.2))
    dot = MeshData()
    scale = _scale(variant)
    optics = MeshData()
    if kind == "knife":
        metal, furniture = MeshData(), MeshData()
        metal.extend(box([0, 0, 0.13], [0.008, 0.04, 0.2], taper=0.4))
        furniture.extend(box([0, 0, -0.04], [0.025, 0.035, 0.12]))
        metal.extend(box([0, 0, 0.025], [0.03, 0.06, 0.01]))
    elif kind in ("pistol", "revolver"):
        metal, furniture = _handgun(kind, scale)
    elif kind == "grenade":
        metal = cylinder([0, 0, 0], 0.035, 0.09, sides=8, top_radius=0.03)
        metal.extend(box([0.02, 0.05, 0], [0.01, 0.06, 0.015]))
        furniture = cylinder([0, 0.055, 0], 0.012, 0.02, sides=6)
    elif kind == "launcher":
        metal = cylinder([0, 0.03, 0.1], 0.045, 0.8, sides=10, axis="z")
        furniture = box([0, -0.06, -0.05], [0.04, 0.12, 0.05])
        optics.extend(box([0.05, 0.08, 0.1], [0.03, 0.05, 0.08]))
    else:
        args, flags = _long_gun(kind, variant)
        metal, furniture, optics = _rifle_parts(*args, **flags)
    _sight_parts(kind, variant, metal, dot)
    parts = [(metal, metal_m), (furniture, furniture_m), (optics, lens)]
    if dot.indices:
        parts.append((dot, doc.material("Red Dot", (1.0, 0.1, 0.05), emissive=(4.0, 0.3, 0.2))))
    return parts


def hold(kind, variant):
    """Where the hands take the gun: (the grip the right hand closes round, the fore-end the left
    hand holds or None for a one-handed weapon)."""
    if kind == "knife":
        return (0, 0, -0.04), None
    if kind == "grenade":
        return (0, 0, 0), None
    if kind in ("pistol", "revolver"):
        return (0, -0.06, -0.035), None
    if kind == "launcher":
        return (0, -0.06, -0.05), (0, -0.015, 0.3)
    (length, barrel, _, _), flags = _long_gun(kind, variant)
    if flags.get("pump"):
        return (0, -0.1, -0.06), (0, -0.065, length / 2 + barrel * 0.35)
    return (0, -0.1, -0.06), (0, -0.05, 0.05 + length * 0.4)
