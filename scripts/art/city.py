"""The night city's buildings (the sniper missions' map): blocks of flats and offices of a given
footprint and height, standing on y = 0 round their origin with their front door facing +z.

A building has textured walls (brick or concrete) on a darker plinth, a ledge at each floor, rows of
windows of which a seeded few are lit in one of a few warm or cold colours, a door with a canopy and
a lamp, and on its roof a parapet and what stands on a roof: a plant room, a water tank on legs,
air-conditioning units and an aerial with a red warning light. The same seed gives the same
building. The maps give each building a box collider of its footprint and height, so nothing here
may stand outside that box but the thin window panes, the canopy, the parapet and the roof's
furniture."""

import random

from .meshes import MeshData, box, cylinder

# Lit windows: warm lamps, a cold screen-lit office, a dim orange hall.
LIT = [("LitWarm", (1.0, 0.84, 0.5)), ("LitCold", (0.7, 0.82, 1.0)), ("LitDim", (0.9, 0.55, 0.25))]
AWNINGS = [(0.55, 0.12, 0.1), (0.1, 0.35, 0.22), (0.15, 0.22, 0.5), (0.6, 0.45, 0.12)]
FLOOR = 3.2  # about a storey: the height is shared out among whole storeys
PARAPET = 0.55


def _pane(m, side, w, d, a, y, width, height, off=0.03):
    """A window pane on a wall face, `off` proud of it; `a` runs along the face, left to right seen
    from outside."""
    hw, hh = width / 2, height / 2
    if side == "front":
        z = d / 2 + off
        m.add_quad([a + hw, y - hh, z], [a + hw, y + hh, z], [a - hw, y + hh, z], [a - hw, y - hh, z])
    elif side == "back":
        z = -d / 2 - off
        m.add_quad([a - hw, y - hh, z], [a - hw, y + hh, z], [a + hw, y + hh, z], [a + hw, y - hh, z])
    elif side == "right":
        x = w / 2 + off
        m.add_quad([x, y - hh, a - hw], [x, y + hh, a - hw], [x, y + hh, a + hw], [x, y - hh, a + hw])
    else:
        x = -w / 2 - off
        m.add_quad([x, y - hh, a + hw], [x, y + hh, a + hw], [x, y + hh, a - hw], [x, y - hh, a - hw])


def _roof_furniture(rnd, w, d, h, keep_clear_x):
    """The plant room, tank, units and aerial, kept off the roof's +x side beyond `keep_clear_x`
    (where a sniper may stand) and inside the parapet."""
    metal, concrete, light = MeshData(), MeshData(), MeshData()
    room_w, room_d = min(2.6, w * 0.35), min(2.4, d * 0.3)
    side = rnd.choice((-1, 1))  # the plant room on one half of the roof, the tank on the other
    rx = -w / 2 + 0.6 + room_w / 2
    rz = side * rnd.uniform(min(1.3, d / 2 - 0.6 - room_d / 2), d / 2 - 0.6 - room_d / 2)
    concrete.extend(box([rx, h + 1.1, rz], [room_w, 2.2, room_d], uv_scale=0.25))
    metal.extend(box([rx + room_w / 2 + 0.02, h + 0.95, rz], [0.04, 1.9, 0.9]))  # its door
    # The water tank on four legs, and air-conditioning units in a row beside it, short of the clear side.
    tz = -side * d / 4
    tx = min(-w / 2 + 1.6, keep_clear_x - 1.2)
    metal.extend(cylinder([tx, h + 2.2, tz], 0.9, 1.6, sides=10))
    metal.extend(cylinder([tx, h + 3.05, tz], 0.95, 0.1, sides=10, top_radius=0.3))
    for lx in (-0.6, 0.6):
        for lz in (-0.6, 0.6):
            metal.extend(box([tx + lx, h + 0.7, tz + lz], [0.1, 1.4, 0.1]))
    for k in range(rnd.randint(1, 3)):
        ux = tx + 1.6 + k * 1.4
        if ux + 0.6 > keep_clear_x:
            break
        metal.extend(box([ux, h + 0.45, tz], [1.0, 0.9, 0.8]))
    # The aerial on the plant room, its warning light on top.
    top = h + 2.2 + rnd.uniform(2.0, 4.0)
    metal.extend(cylinder([rx, (h + 2.2 + top) / 2, rz], 0.04, top - h - 2.2, sides=6))
    light.extend(box([rx, top + 0.08, rz], [0.16, 0.16, 0.16]))
    return metal, concrete, light


def building(doc, tex, w, d, h, wall, seed, keep_clear_x=None):
    """A building w by d metres, h high, of `wall` ("brick" or "concrete"); the roof keeps clear of
    x > keep_clear_x (all of it is free when None)."""
    rnd = random.Random(seed)
    walls = doc.material("Walls", (1, 1, 1), tex(wall))
    trim = doc.material("Trim", (0.5, 0.49, 0.47), tex("concrete"))
    roof = doc.material("Roof", (0.3, 0.3, 0.31), tex("asphalt"))
    dark = doc.material("Window", (0.06, 0.07, 0.1))
    lit = [doc.material(name, colour, emissive=colour) for name, colour in LIT]
    steel = doc.material("Steel", (0.32, 0.33, 0.35), tex("metal"))
    door_m = doc.material("Door", (0.22, 0.16, 0.12), tex("wood"))
    lamp = doc.material("Lamp", (1, 0.9, 0.7), emissive=(1.0, 0.85, 0.55))
    warning = doc.material("Warning", (1, 0.15, 0.1), emissive=(1.0, 0.1, 0.05))

    body = box([0, h / 2, 0], [w, h, d], uv_scale=0.25)
    trims = box([0, 0.35, 0], [w + 0.16, 0.7, d + 0.16], uv_scale=0.25)  # the plinth
    floors = max(1, round(h / FLOOR))
    storey = h / floors
    for f in range(1, floors):
        trims.extend(box([0, f * storey, 0], [w + 0.12, 0.14, d + 0.12], uv_scale=0.25))
    # The parapet round the roof, its coping a little wider.
    t = 0.25
    for x in (-w / 2 + t / 2, w / 2 - t / 2):
        trims.extend(box([x, h + PARAPET / 2, 0], [t, PARAPET, d], uv_scale=0.25))
    for z in (-d / 2 + t / 2, d / 2 - t / 2):
        trims.extend(box([0, h + PARAPET / 2, z], [w - 2 * t, PARAPET, t], uv_scale=0.25))
    roof_m = box([0, h + 0.02, 0], [w - 2 * t, 0.04, d - 2 * t], uv_scale=0.2)

    panes, lit_panes = MeshData(), [MeshData() for _ in LIT]
    share = rnd.uniform(0.2, 0.4)  # how much of the building is still up at night
    for side in ("front", "back", "left", "right"):
        along = w if side in ("front", "back") else d
        n = max(1, int((along - 1) // 2.6))
        for f in range(floors):
            y = f * storey + storey * 0.55
            for i in range(n):
                a = -along / 2 + (i + 0.5) * along / n
                if f == 0 and side == "front" and abs(a) < 1.4:
                    continue  # the door
                if f == 0 and side == "front" and w >= 10:
                    continue  # the shop fronts
                target = lit_panes[rnd.randrange(len(LIT))] if rnd.random() < share else panes
                tall = 1.5 if f else 1.3
                _pane(target, side, w, d, a, y, 1.1, tall)
                # The frame's middle bar and sill, in the trim.
                _pane(trims, side, w, d, a, y, 0.07, tall, off=0.04)
                _pane(trims, side, w, d, a, y - tall / 2 - 0.05, 1.3, 0.1, off=0.06)
    # The door, its canopy and the lamp over it.
    doors = box([0, 1.15, d / 2 + 0.1], [1.6, 2.3, 0.06])  # in front of the plinth
    steel_m = box([0, 2.55, d / 2 + 0.5], [2.4, 0.1, 1.0])
    lamps = box([0, 2.85, d / 2 + 0.08], [0.3, 0.18, 0.12])
    awnings = MeshData()
    if w >= 10:
        # A shop either side of the door: a wide lit window under a striped awning.
        shop_w = w / 2 - 2.2
        for sx in (-1, 1):
            a = sx * (1.6 + shop_w / 2)
            _pane(lit_panes[rnd.randrange(len(LIT))], "front", w, d, a, 1.55, shop_w, 1.7, off=0.1)
            awnings.extend(box([a, 2.75, d / 2 + 0.6], [shop_w + 0.3, 0.12, 1.2]))
            awnings.extend(box([a, 2.6, d / 2 + 1.18], [shop_w + 0.3, 0.3, 0.04]))
    awning_m = doc.material("Awning", AWNINGS[rnd.randrange(len(AWNINGS))], tex("wood"))

    furniture = (MeshData(), MeshData(), MeshData())
    if w >= 6 and d >= 6:
        furniture = _roof_furniture(rnd, w, d, h, w / 2 if keep_clear_x is None else keep_clear_x)
    steel_m.extend(furniture[0])
    trims.extend(furniture[1])
    parts = [(body, walls), (trims, trim), (roof_m, roof), (panes, dark), (doors, door_m), (steel_m, steel),
             (lamps, lamp), (furniture[2], warning), (awnings, awning_m)]
    return parts + [(m, material) for m, material in zip(lit_panes, lit)]


# The buildings of the night city by file name (models/city/NAME.glb): (width, depth, height, wall,
# seed, the roof's clear side); the map places them by these names and sizes. A sniper stands on
# each tower's roof 3.3 m out along +x; the water tower's open roof is a marksman's post.
TOWER_CLEAR = 1.5
MODELS = {"tower_%d" % h: (8, 8, h, ("concrete", "brick")[k % 2], 100 + k, TOWER_CLEAR)
          for k, h in enumerate((12, 15, 18, 21))}
MODELS.update({"block_%d_%s" % (h, wall): (14, 14, h, wall, 200 + k * 2 + j, None)
               for k, h in enumerate((8, 12, 16, 20, 24)) for j, wall in enumerate(("brick", "concrete"))})
MODELS["water_tower"] = (3, 3, 10, "brick", 11, None)


def builder(name):
    w, d, h, wall, seed, clear = MODELS[name]
    return lambda doc, tex: building(doc, tex, w, d, h, wall, seed, clear)
