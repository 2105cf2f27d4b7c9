"""Props of the maps: each a function returning the mesh parts of one model file, standing on y = 0
round its origin, facing +z, sized in metres. Prop templates give each a box collider of its bounds."""

import math

from .meshes import MeshData, box, cylinder

WINDOW_LIT = (1.0, 0.86, 0.55)


def crate(doc, tex):
    wood = doc.material("Wood", (1, 1, 1), tex("wood"))
    m = box([0, 0.5, 0], [1, 1, 1])
    # Battens proud of each side face, so it reads as a crate from any angle.
    for x in (-0.5, 0.5):
        m.extend(box([x, 0.5, 0], [0.06, 1.0, 0.2]))
    for z in (-0.5, 0.5):
        m.extend(box([0, 0.5, z], [0.2, 1.0, 0.06]))
    return [(m, wood)]


def barrel(doc, tex):
    steel = doc.material("Barrel", (0.55, 0.2, 0.14), tex("metal"))
    m = cylinder([0, 0.5, 0], 0.3, 1.0, sides=12)
    for y in (0.2, 0.8):
        m.extend(cylinder([0, y, 0], 0.315, 0.05, sides=12, caps=False))
    return [(m, steel)]


def _wall(doc, tex, name, texture, color):
    material = doc.material(name, color, tex(texture))
    m = box([0, 1.5, 0], [4, 3, 0.4], uv_scale=0.5)
    cap = doc.material("Coping", (0.6, 0.6, 0.58), tex("concrete"))
    return [(m, material), (box([0, 3.05, 0], [4.1, 0.1, 0.5], uv_scale=0.5), cap)]


def concrete_wall(doc, tex):
    return _wall(doc, tex, "Concrete", "concrete", (1, 1, 1))


def brick_wall(doc, tex):
    return _wall(doc, tex, "Brick", "brick", (1, 1, 1))


def sandbags(doc, tex):
    sack = doc.material("Sack", (0.72, 0.64, 0.46), tex("sand"))
    m = MeshData()
    for row in range(3):
        for i in range(4 - (row % 2)):
            x = -0.9 + i * 0.6 + (row % 2) * 0.3
            m.extend(box([x, 0.14 + row * 0.26, 0], [0.56, 0.26, 0.4], taper=0.85))
    return [(m, sack)]


def _wheels(m, xs, zs, radius, width):
    for x in xs:
        for z in zs:
            m.extend(cylinder([x, radius, z], radius, width, sides=10, axis="x"))


def car(doc, tex):
    paint = doc.material("Paint", (0.62, 0.12, 0.1), tex("metal"))
    glass = doc.material("Glass", (0.16, 0.2, 0.26))
    rubber = doc.material("Tyre", (0.08, 0.08, 0.08))
    lamp = doc.material("Headlamp", (1, 1, 0.9), emissive=(0.6, 0.6, 0.5))
    body = box([0, 0.55, 0], [1.8, 0.6, 4.2], uv_scale=0.5)
    body.extend(box([0, 1.05, -0.2], [1.6, 0.42, 2.2], taper=0.82))
    glass_m = box([0, 1.06, -0.2], [1.62, 0.34, 2.05], taper=0.82)
    wheels = MeshData()
    _wheels(wheels, (-0.85, 0.85), (-1.35, 1.35), 0.34, 0.24)
    lamps = MeshData()
    for x in (-0.6, 0.6):
        lamps.extend(box([x, 0.65, 2.1], [0.3, 0.14, 0.04]))
    return [(body, paint), (glass_m, glass), (wheels, rubber), (lamps, lamp)]


def truck(doc, tex):
    paint = doc.material("Paint", (0.36, 0.4, 0.3), tex("metal"))
    canvas = doc.material("Canvas", (0.5, 0.52, 0.38), tex("camouflage"))
    glass = doc.material("Glass", (0.16, 0.2, 0.26))
    rubber = doc.material("Tyre", (0.08, 0.08, 0.08))
    cab = box([0, 1.4, 2.3], [2.3, 1.6, 1.8])
    cab.extend(box([0, 0.75, -0.5], [2.3, 0.3, 5.8]))
    glass_m = box([0, 1.75, 3.21], [2.0, 0.7, 0.02])
    cover = box([0, 2.0, -1.1], [2.3, 2.2, 4.2], uv_scale=0.5)
    wheels = MeshData()
    _wheels(wheels, (-1.05, 1.05), (-2.3, -1.0, 2.3), 0.5, 0.4)
    return [(cab, paint), (cover, canvas), (glass_m, glass), (wheels, rubber)]


ROTOR_HUB = [0, 2.98, 0.4]  # where helicopter_rotor.glb turns on top of helicopter.glb


def helicopter(doc, tex):
    """The scout helicopter without its rotor: helicopter_rotor.glb spins on top at ROTOR_HUB."""
    paint = doc.material("Paint", (0.4, 0.45, 0.34), tex("camouflage"))
    dark = doc.material("Dark", (0.12, 0.13, 0.12), tex("metal"))
    glass = doc.material("Glass", (0.2, 0.28, 0.34))
    body = box([0, 1.5, 0.4], [2.2, 2.0, 4.6], taper=0.8)
    body.extend(box([0, 1.9, -3.6], [0.5, 0.6, 4.4], taper=0.7))  # tail boom
    body.extend(box([0, 2.6, -5.6], [0.12, 1.4, 0.8]))  # fin
    glass_m = box([0, 1.7, 2.72], [1.8, 1.1, 0.06])
    skids = MeshData()
    for x in (-1.0, 1.0):
        skids.extend(box([x, 0.08, 0.4], [0.1, 0.1, 4.4]))
        for z in (-0.6, 1.6):
            skids.extend(box([x * 0.9, 0.32, z], [0.08, 0.5, 0.08]))
    skids.extend(cylinder([0, 2.65, 0.4], 0.18, 0.3, sides=8))  # the mast
    return [(body, paint), (glass_m, glass), (skids, dark)]


def helicopter_rotor(doc, tex):
    """Two crossed blades round the origin in the x-z plane, the hub just above it."""
    dark = doc.material("Dark", (0.12, 0.13, 0.12), tex("metal"))
    m = cylinder([0, 0.05, 0], 0.22, 0.14, sides=8)
    m.extend(box([0, 0.05, 0], [10.5, 0.05, 0.32]))
    m.extend(box([0, 0.05, 0], [0.32, 0.05, 10.5]))
    return [(m, dark)]


# The transport of the opening cut scene: a cabin open at the back (-z) over a floor at TRANSPORT_FLOOR,
# where helicopter_ramp.glb hangs from its hinge at TRANSPORT_HINGE; the rotor turns at TRANSPORT_HUB.
TRANSPORT_FLOOR = 0.7
TRANSPORT_HINGE = [0, 0.7, -5.7]
TRANSPORT_HUB = [0, 3.45, -1.2]


def transport_helicopter(doc, tex):
    paint = doc.material("Paint", (0.36, 0.4, 0.3), tex("camouflage"))
    inside = doc.material("Cabin", (0.22, 0.24, 0.22), tex("metal"))
    dark = doc.material("Dark", (0.12, 0.13, 0.12), tex("metal"))
    glass = doc.material("Glass", (0.2, 0.28, 0.34), emissive=(0.03, 0.04, 0.05))
    back, front, floor, roof = -5.7, 1.6, TRANSPORT_FLOOR, 3.1
    length, mid = front - back, (front + back) / 2
    shell = MeshData()
    shell.extend(box([0, floor - 0.2, mid], [2.8, 0.4, length]))  # belly under the floor
    shell.extend(box([0, roof + 0.1, mid], [2.8, 0.2, length]))  # roof
    for x in (-1.35, 1.35):
        shell.extend(box([x, (floor + roof) / 2, mid], [0.1, roof - floor, length]))  # sides
    shell.extend(box([0, 1.9, front + 1.0], [2.6, 2.4, 2.0], taper=0.75))  # the nose
    shell.extend(box([0, roof + 0.45, back - 1.6], [0.9, 0.7, 3.6]))  # tail boom over the ramp
    shell.extend(box([0, roof + 1.3, back - 3.0], [0.14, 1.3, 0.9], taper=0.7))  # fin
    shell.extend(box([0, roof + 0.35, -1.2], [1.6, 0.5, 3.0], taper=0.8))  # engine housing
    cabin = MeshData()
    cabin.extend(box([0, floor + 0.01, mid], [2.58, 0.02, length - 0.1]))  # floor plates
    for x in (-1.1, 1.1):
        cabin.extend(box([x, floor + 0.45, mid - 0.3], [0.45, 0.1, length - 1.6]))  # benches
        for z in (-4.5, -2.5, -0.5):
            cabin.extend(box([x, floor + 0.2, z], [0.06, 0.4, 0.06]))
    cabin.extend(box([0, (floor + roof) / 2, front - 0.05], [2.6, roof - floor, 0.1]))  # cockpit wall
    panes = MeshData()
    for x in (-1.41, 1.41):
        for z in (-3.8, -1.8, 0.2):
            panes.extend(box([x, 2.3, z], [0.04, 0.5, 0.9]))
    panes.extend(box([0, 2.35, front + 1.9], [2.0, 0.9, 0.1], taper=0.8))  # windscreen
    gear = MeshData()
    for x in (-1.2, 1.2):
        gear.extend(box([x, 0.08, mid + 1], [0.12, 0.12, 5.0]))
        for z in (-3.0, 0.5):
            gear.extend(box([x, 0.3, z], [0.1, 0.45, 0.1]))
    gear.extend(cylinder([0, roof + 0.7, -1.2], 0.2, 0.3, sides=8))  # the mast
    return [(shell, paint), (cabin, inside), (panes, glass), (gear, dark)]


def helicopter_ramp(doc, tex):
    """The transport's ramp, hinged on the origin and reaching out along +z (open when flat)."""
    paint = doc.material("Paint", (0.36, 0.4, 0.3), tex("camouflage"))
    tread = doc.material("Tread", (0.2, 0.21, 0.2), tex("metal"))
    m = box([0, -0.05, 1.2], [2.5, 0.1, 2.4])
    strips = MeshData()
    for k in range(6):
        strips.extend(box([0, 0.015, 0.25 + k * 0.4], [2.2, 0.03, 0.08]))
    return [(m, paint), (strips, tread)]


def rocket(doc, tex):
    """The launcher's rocket, nose along +z round its middle."""
    body = doc.material("Body", (0.34, 0.36, 0.3), tex("metal"))
    warhead = doc.material("Warhead", (0.6, 0.15, 0.1))
    flame = doc.material("Exhaust", (1, 0.6, 0.2), emissive=(1.0, 0.55, 0.15))
    m = cylinder([0, 0, 0], 0.09, 0.8, sides=10, axis="z")
    m.extend(box([0, 0, -0.35], [0.36, 0.02, 0.16]))  # fins
    m.extend(box([0, 0, -0.35], [0.02, 0.36, 0.16]))
    head = cylinder([0, 0, 0.5], 0.09, 0.2, sides=10, axis="z", top_radius=0.02)
    glow = cylinder([0, 0, -0.43], 0.06, 0.06, sides=8, axis="z")
    return [(m, body), (head, warhead), (glow, flame)]


def street_lamp(doc, tex):
    metal = doc.material("Pole", (0.3, 0.32, 0.34), tex("metal"))
    light = doc.material("Lamp", (1, 0.95, 0.8), emissive=(1.0, 0.86, 0.6))
    m = cylinder([0, 3, 0], 0.09, 6, sides=8, top_radius=0.06)
    m.extend(box([0, 6.0, 0.6], [0.08, 0.08, 1.2]))
    m.extend(box([0, 0.15, 0], [0.36, 0.3, 0.36]))
    head = box([0, 5.9, 1.15], [0.3, 0.1, 0.5])
    return [(m, metal), (head, light)]


def airfield(doc, tex):
    """The ground of the opening cut scene: a concrete apron 60 m across with a painted landing ring,
    on a wide field of asphalt. Its top is y = 0."""
    field = doc.material("Field", (0.85, 0.82, 0.76), tex("asphalt"))
    apron = doc.material("Apron", (0.9, 0.88, 0.84), tex("concrete"))
    paint = doc.material("Paint", (0.92, 0.8, 0.2))
    ground = box([0, -0.25, 0], [300, 0.4, 300], uv_scale=0.125)  # a little below the apron: no fighting
    pad = box([0, -0.05, 0], [60, 0.1, 60], uv_scale=0.25)
    ring = MeshData()
    for k in range(24):
        a = k * 15
        ring.extend(box([7 * math.sin(math.radians(a)), 0.01, 7 * math.cos(math.radians(a))], [1.9, 0.02, 0.35],
                        rotation_y=a + 90))
    for x in (-1.4, 1.4):  # the H
        ring.extend(box([x, 0.01, 0], [0.5, 0.02, 4.0]))
    ring.extend(box([0, 0.01, 0], [2.8, 0.02, 0.5]))
    return [(ground, field), (pad, apron), (ring, paint)]


def light_pool(doc, tex):
    """The light a lamp throws on the ground round its origin: a see-through warm glow, 8 m across,
    just above the street (the night map lays one under each of its lamps' heads)."""
    glow = doc.material("Pool", (0, 0, 0), tex("light_pool"), emissive=(0.8, 0.6, 0.32))
    r, y = 4.0, 0.03
    m = MeshData()
    m.add_quad([-r, y, -r], [-r, y, r], [r, y, r], [r, y, -r], uv_scale=1 / (2 * r))
    return [(m, glow)]


def _building(doc, tex, width, height, depth, wall_texture, floors):
    walls = doc.material("Walls", (1, 1, 1), tex(wall_texture))
    roof = doc.material("Roof", (0.42, 0.4, 0.38), tex("concrete"))
    dark = doc.material("Window", (0.14, 0.16, 0.2))
    lit = doc.material("LitWindow", WINDOW_LIT, emissive=WINDOW_LIT)
    body = box([0, height / 2, 0], [width, height, depth], uv_scale=0.25)
    top = box([0, height + 0.25, 0], [width + 0.3, 0.5, depth + 0.3], uv_scale=0.25)
    top.extend(box([width * 0.2, height + 0.9, -depth * 0.15], [2.0, 0.9, 2.0]))  # the roof's plant room
    windows, lit_windows = MeshData(), MeshData()
    floor_h = height / floors
    count = 0
    for side in ("front", "back", "left", "right"):
        along = width if side in ("front", "back") else depth
        n = max(1, int(along // 3))
        for f in range(floors):
            y = floor_h * (f + 0.55)
            for i in range(n):
                a = -along / 2 + (i + 0.5) * along / n
                count += 1
                # A fixed pattern of lit windows, so the night city looks lived in and reruns match.
                target = lit_windows if (count * 7 + f * 3) % 5 == 0 else windows
                if side == "front":
                    target.extend(box([a, y, depth / 2 + 0.02], [1.1, 1.3, 0.04]))
                elif side == "back":
                    target.extend(box([a, y, -depth / 2 - 0.02], [1.1, 1.3, 0.04]))
                elif side == "left":
                    target.extend(box([-width / 2 - 0.02, y, a], [0.04, 1.3, 1.1]))
                else:
                    target.extend(box([width / 2 + 0.02, y, a], [0.04, 1.3, 1.1]))
    door = box([0, 1.1, depth / 2 + 0.03], [1.4, 2.2, 0.06])
    windows.extend(door)
    return [(body, walls), (top, roof), (windows, dark), (lit_windows, lit)]


def building_small(doc, tex):
    return _building(doc, tex, 8, 6, 8, "brick", 2)


def building_tall(doc, tex):
    return _building(doc, tex, 10, 18, 10, "concrete", 6)


def building_wide(doc, tex):
    return _building(doc, tex, 16, 9, 10, "concrete", 3)


def health_kit(doc, tex):
    white = doc.material("Case", (0.92, 0.92, 0.9))
    red = doc.material("Cross", (0.85, 0.1, 0.1), emissive=(0.25, 0.02, 0.02))
    m = box([0, 0.15, 0], [0.5, 0.3, 0.35])
    # The cross on the lid and on every side, so the kit reads as one from wherever it is seen.
    cross = box([0, 0.305, 0], [0.3, 0.02, 0.08])
    cross.extend(box([0, 0.305, 0], [0.08, 0.02, 0.26]))
    for z in (-0.18, 0.18):
        cross.extend(box([0, 0.15, z], [0.2, 0.06, 0.02]))
        cross.extend(box([0, 0.15, z], [0.06, 0.2, 0.02]))
    for x in (-0.255, 0.255):
        cross.extend(box([x, 0.15, 0], [0.02, 0.06, 0.2]))
        cross.extend(box([x, 0.15, 0], [0.02, 0.2, 0.06]))
    return [(m, white), (cross, red)]


def ammo_box(doc, tex):
    green = doc.material("Case", (0.3, 0.36, 0.22), tex("metal"))
    brass = doc.material("Brass", (0.85, 0.66, 0.25), emissive=(0.15, 0.1, 0.02))
    m = box([0, 0.14, 0], [0.5, 0.28, 0.26])
    m.extend(box([0, 0.3, 0], [0.2, 0.04, 0.05]))
    rounds = MeshData()
    for i in range(5):
        rounds.extend(cylinder([-0.16 + i * 0.08, 0.33, 0], 0.02, 0.1, sides=6))
    return [(m, green), (rounds, brass)]


def coin(doc, tex):
    gold = doc.material("Gold", (1.0, 0.78, 0.2), emissive=(0.3, 0.22, 0.04))
    return [(cylinder([0, 0.25, 0], 0.25, 0.05, sides=16, axis="z"), gold)]


def shell_casing(doc, tex):
    """A spent rifle case one unit long along z and one across (the weapon scales each shell to its
    calibre): the rim at the back, the body, the shoulder and the neck, with the dark mouth ahead."""
    brass = doc.material("Brass", (0.86, 0.64, 0.26))
    dark = doc.material("Mouth", (0.12, 0.09, 0.05))
    return [(cylinder([0, 0, -0.46], 0.5, 0.08, sides=12, axis="z"), brass),
            (cylinder([0, 0, -0.38], 0.44, 0.08, sides=12, axis="z", caps=False), brass),
            (cylinder([0, 0, -0.04], 0.48, 0.6, sides=12, axis="z", top_radius=0.46), brass),
            (cylinder([0, 0, 0.32], 0.46, 0.12, sides=12, axis="z", top_radius=0.3, caps=False), brass),
            (cylinder([0, 0, 0.44], 0.3, 0.12, sides=12, axis="z", caps=False), brass),
            (cylinder([0, 0, 0.495], 0.26, 0.01, sides=12, axis="z"), dark)]


def _placed(parts, offset, mirror=False):
    """The parts of a prop moved by `offset` (x, y, z), mirrored left to right when asked."""
    out = []
    for mesh, material in parts:
        moved = MeshData()
        moved.extend(mesh)
        sign = -1 if mirror else 1
        moved.positions = [[sign * p[0] + offset[0], p[1] + offset[1], p[2] + offset[2]] for p in mesh.positions]
        moved.normals = [[sign * n[0], n[1], n[2]] for n in mesh.normals]
        if mirror:
            moved.indices = [i for t in range(0, len(mesh.indices), 3) for i in (mesh.indices[t], mesh.indices[t + 2],
                                                                                mesh.indices[t + 1])]
        out.append((moved, material))
    return out


# The front end's diorama, seen by the menus' camera from (0, 1, -10) along +z: a sunlit street
# corner under a pale sky, the buildings far enough back that the menus' panels stand over them.
# One mesh part a material, so the whole backdrop is a handful of draws.
BACKDROP_GROUND = -0.15  # the menus stand their soldier on this
# The props' materials the backdrop draws with one of its own: no lamp is lit by day, and every
# material kept is a draw.
BACKDROP_ALIAS = {"LitWindow": "Window", "Glass": "Window", "Tyre": "Window", "Headlamp": "Window", "Lamp": "Pole",
                  "Coping": "Pavement", "Concrete": "Pavement", "Canvas": "Paint", "Barrel": "Paint"}


class _Aliased:
    """A document whose materials named in BACKDROP_ALIAS are the ones they stand for."""

    def __init__(self, doc):
        self.doc = doc

    def material(self, name, color, texture=None, emissive=None):
        if name in BACKDROP_ALIAS:
            return self.doc.material(BACKDROP_ALIAS[name], color, texture, emissive)
        return self.doc.material(name, color, texture, emissive)


def menu_backdrop(doc, tex):
    ground = doc.material("Yard", (1.0, 0.97, 0.9), tex("concrete"))
    road = doc.material("Street", (0.95, 0.93, 0.9), tex("asphalt"))
    pavement = doc.material("Pavement", (0.96, 0.94, 0.9), tex("concrete"))
    doc.material("Window", (0.22, 0.27, 0.34))
    doc.material("Paint", (0.42, 0.46, 0.34), tex("metal"))
    doc.material("Pole", (0.3, 0.32, 0.34), tex("metal"))
    doc = _Aliased(doc)
    g = BACKDROP_GROUND
    pieces = [[(box([0, g - 0.2, 30], [240, 0.4, 100], uv_scale=0.125), ground)],
              [(box([0, g + 0.01, 34], [240, 0.04, 9], uv_scale=0.125), road)],
              [(box([0, g + 0.06, 40], [240, 0.12, 3], uv_scale=0.25), pavement),
               (box([0, g + 0.06, 28], [240, 0.12, 3], uv_scale=0.25), pavement)]]
    for build, at, mirror in ((building_tall, (-30, g, 50), False), (building_wide, (-8, g, 48), False),
                              (building_tall, (26, g, 54), True), (building_wide, (-56, g, 52), True),
                              (building_wide, (50, g, 47), False), (building_tall, (8, g, 66), False)):
        pieces.append(_placed(build(doc, tex), at, mirror))
    for build, at, mirror in ((truck, (-13, g, 22), False), (car, (9, g, 33), True), (car, (-22, g, 35), False),
                              (sandbags, (-6.5, g, 12), False), (sandbags, (-4.1, g, 12.3), False),
                              (crate, (16.2, g, 14), False), (crate, (17.3, g, 13.6), False),
                              (crate, (16.7, g + 1, 13.8), False), (barrel, (-8.6, g, 13), False),
                              (barrel, (-9.3, g, 13.6), False), (street_lamp, (-4, g, 41), False),
                              (street_lamp, (16, g, 41), True), (brick_wall, (25, g, 20), False),
                              (concrete_wall, (-17, g, 16), False)):
        pieces.append(_placed(build(doc, tex), at, mirror))
    merged = {}
    for parts in pieces:
        for mesh, material in parts:
            merged.setdefault(material, MeshData()).extend(mesh)
    return [(mesh, material) for material, mesh in merged.items()]


MODELS = {
    "crate": crate, "barrel": barrel, "concrete_wall": concrete_wall, "brick_wall": brick_wall,
    "sandbags": sandbags, "car": car, "truck": truck, "helicopter": helicopter, "helicopter_rotor": helicopter_rotor,
    "transport_helicopter": transport_helicopter, "helicopter_ramp": helicopter_ramp, "rocket": rocket,
    "street_lamp": street_lamp, "light_pool": light_pool, "airfield": airfield,
    "building_small": building_small, "building_tall": building_tall, "building_wide": building_wide,
    "health_kit": health_kit, "ammo_box": ammo_box, "coin": coin, "shell_casing": shell_casing,
    "menu_backdrop": menu_backdrop,
}
