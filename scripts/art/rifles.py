"""The sniper mode's six rifles, one per entry of the armoury's rack (RIFLES of
scripts/make_sniper_hub.py, in that order), each with its scope. A rifle follows the guns'
conventions (guns.py): barrel along +z, the receiver's middle at the origin, the grip below it.

What the armoury says of a rifle shows in its shape: a longer barrel for more range, a heavier
barrel and a muzzle brake for more power, a longer scope with a wider objective for more zoom, a
bipod and a fuller stock for more stability."""

from .meshes import MeshData, box, cylinder

# One design per rack entry, in the rack's order.
DESIGNS = [
    # NIGHT HAWK: the hunter's bolt rifle the player starts with, walnut stock, a short scope.
    {"barrel": 0.5, "bore": 0.013, "stock": "wood", "scope": (0.3, 0.03), "muzzle": "crown", "mag": 0.0,
     "bipod": False, "cheek": False},
    # GHOST M2: tan polymer, a suppressor to stay unheard.
    {"barrel": 0.44, "bore": 0.014, "stock": "thumbhole", "scope": (0.32, 0.034), "muzzle": "suppressor",
     "mag": 0.07, "bipod": False, "cheek": True},
    # VIPER LR: the long barrel of a long-range rifle, on a bipod.
    {"barrel": 0.66, "bore": 0.014, "stock": "chassis", "scope": (0.36, 0.036), "muzzle": "crown", "mag": 0.08,
     "bipod": True, "cheek": True},
    # FALCON X: a self-loading marksman's rifle, a railed fore-end and a deep magazine.
    {"barrel": 0.56, "bore": 0.015, "stock": "chassis", "scope": (0.34, 0.036), "muzzle": "brake", "mag": 0.13,
     "bipod": True, "cheek": False, "rails": True},
    # TITAN .50: the heavy rifle, its fat barrel ending in a big muzzle brake.
    {"barrel": 0.74, "bore": 0.022, "stock": "heavy", "scope": (0.38, 0.042), "muzzle": "heavy_brake",
     "mag": 0.12, "bipod": True, "cheek": True},
    # PHANTOM S: the best of them, a skeleton stock, a long suppressor and the biggest scope.
    {"barrel": 0.6, "bore": 0.015, "stock": "skeleton", "scope": (0.42, 0.046), "muzzle": "suppressor",
     "mag": 0.08, "bipod": True, "cheek": True, "rails": True},
]

RECEIVER = 0.34  # from -0.17 to +0.17 along z
BUTT = -0.5  # the back of every stock
SCOPE_Y = 0.105  # the scope's axis above the receiver's middle


def _stock(m, kind):
    """The butt behind the receiver and the grip under it, in the furniture's mesh."""
    back = -RECEIVER / 2
    if kind == "skeleton":
        # A frame: top strut, bottom strut, butt plate and the grip.
        m.extend(box([0, 0.01, back - 0.16], [0.03, 0.03, 0.32]))
        m.extend(box([0, -0.08, back - 0.2], [0.03, 0.025, 0.24]))
        m.extend(box([0, -0.03, back - 0.33], [0.045, 0.15, 0.03]))
    elif kind == "thumbhole":
        m.extend(box([0, -0.01, back - 0.1], [0.05, 0.07, 0.2]))
        m.extend(box([0, -0.1, back - 0.22], [0.05, 0.05, 0.18]))
        m.extend(box([0, -0.03, back - 0.3], [0.05, 0.16, 0.1]))
    elif kind == "heavy":
        m.extend(box([0, -0.02, back - 0.17], [0.06, 0.12, 0.34], taper=0.92))
        m.extend(box([0, -0.12, back - 0.26], [0.03, 0.08, 0.03]))  # the monopod under the butt
    else:
        # wood and chassis: one solid butt sloping down to the shoulder.
        m.extend(box([0, -0.025, back - 0.16], [0.048, 0.1, 0.32], taper=0.9))
        m.extend(box([0, -0.04, back - 0.3], [0.05, 0.14, 0.06]))
    m.extend(box([0, -0.1, -0.08], [0.04, 0.13, 0.05], taper=0.85))  # the pistol grip
    m.extend(box([0, -0.055, 0.0], [0.012, 0.01, 0.1]))  # the trigger guard
    return m


def _fore_end(m, design):
    """The fore-end under the barrel, where the left hand holds."""
    front = RECEIVER / 2
    length = 0.22 + design["barrel"] * 0.2
    if design["stock"] == "wood":
        m.extend(box([0, -0.025, front + length / 2 - 0.02], [0.05, 0.06, length], taper=0.9))
    else:
        m.extend(box([0, -0.01, front + length / 2 - 0.02], [0.055, 0.07, length]))
    return length


def rifle(doc, tex, index, color):
    """The parts of rifle `index` of the rack; `color` is its furniture's colour."""
    d = DESIGNS[index]
    metal_m = doc.material("Gunmetal", (0.3, 0.31, 0.33), tex("metal"))
    if d["stock"] == "wood":
        furniture_m = doc.material("Walnut", (0.72, 0.5, 0.34), tex("wood"))
    else:
        furniture_m = doc.material("Furniture", tuple(color[:3]), tex("metal"))
    optics_m = doc.material("Scope", (0.09, 0.09, 0.1))
    # The objective catches the night's light; the eyepiece, toward the eye, stays dark.
    lens_m = doc.material("Lens", (0.2, 0.35, 0.55), emissive=(0.08, 0.16, 0.28))
    eyepiece_m = doc.material("Eyepiece", (0.03, 0.04, 0.06))
    metal, furniture, optics, lens, eyepiece = MeshData(), MeshData(), MeshData(), MeshData(), MeshData()

    # The receiver, its bolt handle on the right and the magazine below.
    metal.extend(box([0, 0.0, 0.0], [0.055, 0.075, RECEIVER]))
    metal.extend(box([0, 0.045, 0.0], [0.03, 0.015, RECEIVER * 0.9]))  # the scope's rail
    metal.extend(cylinder([0.045, 0.01, -0.06], 0.008, 0.06, sides=6, axis="x"))
    metal.extend(cylinder([0.08, 0.0, -0.06], 0.014, 0.014, sides=6, axis="x"))  # the bolt's knob
    if d["mag"]:
        metal.extend(box([0, -0.04 - d["mag"] / 2, 0.07], [0.04, d["mag"], 0.08], taper=1.05))

    # The barrel and what ends it.
    front = RECEIVER / 2
    barrel_mid = front + d["barrel"] / 2
    metal.extend(cylinder([0, 0.01, barrel_mid], d["bore"] * 1.25, d["barrel"], sides=8, axis="z",
                          top_radius=d["bore"]))
    tip = front + d["barrel"]
    muzzle_kind = d["muzzle"]
    size = _device(index)
    if muzzle_kind == "suppressor":
        metal.extend(cylinder([0, 0.01, tip + size / 2], 0.024, size, sides=10, axis="z"))
    elif muzzle_kind in ("brake", "heavy_brake"):
        r = 0.03 if muzzle_kind == "heavy_brake" else 0.02
        metal.extend(box([0, 0.01, tip + size / 2], [r * 2.4, r * 1.6, size]))
    else:
        metal.extend(cylinder([0, 0.01, tip - 0.01], d["bore"] * 1.15, 0.02, sides=8, axis="z"))

    _stock(furniture, d["stock"])
    fore = _fore_end(furniture, d)
    if d.get("rails"):
        for x in (-0.031, 0.031):
            metal.extend(box([x, -0.005, front + fore / 2], [0.008, 0.02, fore * 0.8]))
    if d["cheek"]:
        furniture.extend(box([0, 0.045, -RECEIVER / 2 - 0.12], [0.04, 0.025, 0.16]))
    if d["bipod"]:
        # Folded back along the fore-end, its feet under the barrel.
        z = front + fore - 0.03
        metal.extend(box([0, -0.05, z], [0.05, 0.02, 0.03]))
        for x in (-0.022, 0.022):
            metal.extend(box([x, -0.06, z - 0.11], [0.012, 0.012, 0.22]))

    # The scope: tube, eyepiece and objective bells, turrets, rings; glass at both ends.
    length, objective = d["scope"]
    z0 = 0.02
    optics.extend(cylinder([0, SCOPE_Y, z0], 0.02, length, sides=10, axis="z"))
    bell = 0.07 + length * 0.15
    optics.extend(cylinder([0, SCOPE_Y, z0 + length / 2 + bell / 2], 0.021, bell, sides=10, axis="z",
                           top_radius=objective))
    optics.extend(cylinder([0, SCOPE_Y, z0 - length / 2 - 0.03], 0.026, 0.06, sides=10, axis="z", top_radius=0.021))
    optics.extend(cylinder([0, SCOPE_Y + 0.028, z0], 0.012, 0.02, sides=8))  # elevation
    optics.extend(cylinder([0.028, SCOPE_Y, z0], 0.012, 0.02, sides=8, axis="x"))  # windage
    for z in (z0 - length * 0.3, z0 + length * 0.3):
        metal.extend(box([0, (SCOPE_Y + 0.045) / 2, z], [0.028, SCOPE_Y - 0.045, 0.02]))
        metal.extend(cylinder([0, SCOPE_Y, z], 0.024, 0.022, sides=10, axis="z"))
    front_glass = z0 + length / 2 + bell + 0.002
    lens.extend(cylinder([0, SCOPE_Y, front_glass], objective * 0.85, 0.004, sides=10, axis="z"))
    eyepiece.extend(cylinder([0, SCOPE_Y, z0 - length / 2 - 0.062], 0.018, 0.004, sides=10, axis="z"))
    return [(metal, metal_m), (furniture, furniture_m), (optics, optics_m), (lens, lens_m), (eyepiece, eyepiece_m)]


def _device(index):
    """The length of what rifle `index` carries on its muzzle."""
    return {"suppressor": 0.2 if index < 5 else 0.26, "brake": 0.06, "heavy_brake": 0.1}.get(DESIGNS[index]["muzzle"], 0)


def muzzle(index):
    """Where rifle `index`'s shot leaves it, along +z."""
    return RECEIVER / 2 + DESIGNS[index]["barrel"] + _device(index)


# (grip, fore-end) as guns.hold gives them: the right hand round the pistol grip, the left under the
# fore-end near its back, where the arm reaches; the same on every rifle, whose grips and fore-ends
# all start at the receiver.
HOLD = ((0, -0.1, -0.08), (0, -0.045, RECEIVER / 2 + 0.04))
