"""The one rigged humanoid: its body read from the characters' template file (the joints with their
hit boxes), a skinned mesh round those boxes with weights blended where parts meet, the variants'
clothes, and the clips every character plays.

Joints keep the template's names and places, so the game poses the template's joint objects and the
drawn body, the hit boxes and the clips agree. The node "Root" stands for the character itself (at the
feet); its translation keys are the clip's root motion.
"""

import json
import math

import numpy as np

from .meshes import MeshData, box, cylinder

SIDES = 8
RINGS = (0.0, 0.12, 0.25, 0.5, 0.75, 0.88, 1.0)


def read_body(path, template="Enemy"):
    """[(name, parent, local position, box size, box centre)] in parents-first order."""
    with open(path, encoding="utf-8") as f:
        doc = json.load(f)
    root = next(t for t in doc["templates"] if t["name"] == template)
    out = []

    def walk(obj, parent):
        box_fields = next((c.get("fields", {}) for c in obj.get("components", []) if c["type"] == "BoxCollider"), None)
        if box_fields is None:
            return
        out.append((obj["name"], parent, obj.get("position", [0, 0, 0]), box_fields.get("size", [1, 1, 1]),
                    box_fields.get("center", [0, 0, 0])))
        for c in obj.get("children", []):
            walk(c, obj["name"])

    for child in root.get("children", []):
        if child["name"] == "Hips":
            walk(child, None)
    return out


class Body:
    def __init__(self, joints):
        self.joints = joints
        self.index = {j[0]: i for i, j in enumerate(joints)}
        self.world = {}
        for name, parent, pos, _, _ in joints:
            base = self.world[parent] if parent else np.zeros(3)
            self.world[name] = base + np.array(pos, dtype=np.float64)

    def children(self, name):
        return [j for j in self.joints if j[1] == name]


def _skinned(mesh, weights_of):
    """Gives each vertex up to four (joint, weight) pairs from weights_of(position)."""
    mesh.joints, mesh.weights = [], []
    for p in mesh.positions:
        pairs = sorted(weights_of(np.array(p)).items(), key=lambda kv: -kv[1])[:4]
        total = sum(w for _, w in pairs)
        pairs = [(j, w / total) for j, w in pairs] + [(0, 0.0)] * (4 - len(pairs))
        mesh.joints.append([j for j, _ in pairs])
        mesh.weights.append([round(w, 4) for _, w in pairs])
    return mesh


def _tube(center, size, rings=RINGS, taper_top=1.0, taper_bottom=1.0):
    """A smooth-shaded upright tube filling the box; rings from the top (0) to the bottom (1)."""
    m = MeshData()
    cx, cy, cz = center
    rx, ry, rz = size[0] / 2, size[1] / 2, size[2] / 2
    # Corners a little rounder than a box's, so the body doesn't read as boxes.
    scale = 1.0 / math.cos(math.pi / SIDES)
    for k, f in enumerate(rings):
        y = cy + ry - f * size[1]
        taper = taper_top + (taper_bottom - taper_top) * f
        for s in range(SIDES):
            a = (s + 0.5) * 2 * math.pi / SIDES
            x, z = math.cos(a) * rx * scale * taper * 0.92, math.sin(a) * rz * scale * taper * 0.92
            m.positions.append([cx + x, y, cz + z])
            n = np.array([math.cos(a) / max(rx, 1e-3), 0.0, math.sin(a) / max(rz, 1e-3)])
            m.normals.append((n / np.linalg.norm(n)).tolist())
            m.uvs.append([s / SIDES, f * size[1]])
    for k in range(len(rings) - 1):
        for s in range(SIDES):
            a, b = k * SIDES + s, k * SIDES + (s + 1) % SIDES
            c, d = a + SIDES, b + SIDES
            # Ring k above ring k+1; faces outwards in the game's space.
            m.indices += [a, b, d, a, d, c]
    for ring, y_sign in ((0, 1), (len(rings) - 1, -1)):
        mid = len(m.positions)
        f = rings[ring]
        m.positions.append([cx, cy + ry - f * size[1], cz])
        m.normals.append([0.0, float(y_sign), 0.0])
        m.uvs.append([0.5, 0.5])
        cap = []
        for s in range(SIDES):
            p = m.positions[ring * SIDES + s]
            cap.append(len(m.positions))
            m.positions.append(list(p))
            m.normals.append([0.0, float(y_sign), 0.0])
            m.uvs.append([0.5 + 0.5 * math.cos(s), 0.5 + 0.5 * math.sin(s)])
        for s in range(SIDES):
            a, b = cap[s], cap[(s + 1) % SIDES]
            m.indices += [mid, b, a] if y_sign > 0 else [mid, a, b]
    return m


def _blend_weights(body, name):
    """Weights of the part of joint `name`: its own, shared with its parent near the joint, and with
    a child whose joint lies at the part's far end."""
    joint = body.joints[body.index[name]]
    _, parent, _, size, center = joint
    origin = body.world[name]
    top, bottom = center[1] + size[1] / 2, center[1] - size[1] / 2
    length = max(size[1], 1e-3)
    reach = 0.3 * length
    ends = []
    if parent and (abs(top) < reach or abs(bottom) < reach):
        ends.append((body.index[parent], 0.0))
    for child in body.children(name):
        cpos = child[2]
        if abs(cpos[0]) <= size[0] / 2 + 0.02 and (abs(cpos[1] - top) < reach or abs(cpos[1] - bottom) < reach):
            ends.append((body.index[child[0]], cpos[1]))
    me = body.index[name]

    def weights(p):
        y = p[1] - origin[1]
        out = {me: 1.0}
        for j, at in ends:
            w = 0.5 * max(0.0, 1.0 - abs(y - at) / reach)
            if w > 0:
                out[j] = out.get(j, 0.0) + w
                out[me] -= w
        return out
    return weights


def _rigid(index):
    return lambda p: {index: 1.0}


def _add(parts, key, mesh):
    parts.setdefault(key, MeshData()).extend(mesh)


def build_mesh(body, variant):
    """{material key: skinned MeshData} for a variant."""
    parts = {}
    role = {"Hips": "legs", "Spine": "top", "Chest": "top", "Neck": "skin", "Head": "skin", "UpperArm": "top",
            "LowerArm": variant.get("sleeves", "top"), "Hand": "skin", "UpperLeg": "legs", "LowerLeg": "legs",
            "Foot": "boots"}
    for name, parent, pos, size, center in body.joints:
        origin = body.world[name]
        c = [origin[0] + center[0], origin[1] + center[1], origin[2] + center[2]]
        kind = name.split("_")[0]
        if kind == "Foot":
            mesh = box(c, size)
        elif kind == "Hand":
            mesh = box(c, [size[0], size[1], size[2] * 1.2], taper=0.9)
        elif kind == "Head":
            mesh = _tube(c, size, rings=(0.0, 0.15, 0.5, 0.85, 1.0), taper_top=0.7, taper_bottom=0.8)
        else:
            mesh = _tube(c, size)
        _add(parts, role[kind], _skinned(mesh, _blend_weights(body, name)))
    head = body.world["Head"] + np.array(body.joints[body.index["Head"]][4])
    hsize = body.joints[body.index["Head"]][3]
    hi = body.index["Head"]
    # Eyes, so a face reads at a distance and the front of a character is plain.
    for side in (-1, 1):
        eye = box([head[0] + side * hsize[0] * 0.22, head[1] + hsize[1] * 0.1, head[2] + hsize[2] * 0.5],
                  [hsize[0] * 0.16, hsize[1] * 0.07, 0.02])
        _add(parts, "eyes", _skinned(eye, _rigid(hi)))
    for piece in variant.get("gear", ()):
        mesh, key, joint = piece(body, head, hsize)
        _add(parts, key, _skinned(mesh, _rigid(body.index[joint])))
    return parts


def helmet(body, head, hsize):
    top = head[1] + hsize[1] * 0.5
    m = cylinder([head[0], top - hsize[1] * 0.12, head[2] - 0.005], hsize[0] * 0.64, hsize[1] * 0.36, sides=10,
                 top_radius=hsize[0] * 0.4)
    return m, "headgear", "Head"


def cap(body, head, hsize):
    top = head[1] + hsize[1] * 0.5
    m = cylinder([head[0], top - 0.02, head[2]], hsize[0] * 0.58, 0.08, sides=10)
    m.extend(box([head[0], top - 0.06, head[2] + hsize[2] * 0.55], [hsize[0] * 0.8, 0.02, hsize[2] * 0.4]))
    return m, "headgear", "Head"


def hair(body, head, hsize):
    m = box([head[0], head[1] + hsize[1] * 0.32, head[2] - hsize[2] * 0.08],
            [hsize[0] * 1.08, hsize[1] * 0.42, hsize[2] * 0.95])
    return m, "headgear", "Head"


def long_hair(body, head, hsize):
    m, key, joint = hair(body, head, hsize)
    m.extend(box([head[0], head[1] - hsize[1] * 0.05, head[2] - hsize[2] * 0.45],
                 [hsize[0] * 1.05, hsize[1] * 0.75, hsize[2] * 0.2]))
    return m, key, joint


def vest(body, head, hsize):
    name = "Chest"
    _, _, _, size, center = body.joints[body.index[name]]
    o = body.world[name]
    m = box([o[0] + center[0], o[1] + center[1] - 0.02, o[2] + center[2]], [size[0] * 1.06, size[1] * 0.8, size[2] * 1.2])
    return m, "vest", name


def pack(body, head, hsize):
    name = "Chest"
    _, _, _, size, center = body.joints[body.index[name]]
    o = body.world[name]
    m = box([o[0], o[1] + center[1], o[2] - size[2] * 0.75], [size[0] * 0.7, size[1] * 0.8, size[2] * 0.5])
    return m, "vest", name


# -- clips ------------------------------------------------------------------------------------------

def quat(axis, degrees):
    h = math.radians(degrees) / 2
    s = math.sin(h)
    return [axis[0] * s, axis[1] * s, axis[2] * s, math.cos(h)]


def qmul(a, b):
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [aw * bx + ax * bw + ay * bz - az * by, aw * by - ax * bz + ay * bw + az * bx,
            aw * bz + ax * by - ay * bx + az * bw, aw * bw - ax * bx - ay * by - az * bz]


def rot(x=0.0, y=0.0, z=0.0):
    """About z, then x, then y, as the game's Euler angles turn. Positive x tips +y towards +z."""
    return qmul(quat((0, 1, 0), y), qmul(quat((1, 0, 0), x), quat((0, 0, 1), z)))


def _clip(times, pose_at):
    """pose_at(t) -> {joint: ("rotation"|"translation", value)}; keys sampled at `times`."""
    channels = {}
    for t in times:
        for (joint, path), value in pose_at(t).items():
            channels.setdefault((joint, path), []).append(value)
    return [(joint, path, list(times), values) for (joint, path), values in sorted(channels.items())]


def _keys(period, n):
    return [round(period * k / n, 5) for k in range(n + 1)]


def _gait(period, legs, knees, arms, elbows, lean, bob, speed, arms_up=False):
    def pose(t):
        s = math.sin(2 * math.pi * t / period)
        c = math.cos(2 * math.pi * t / period)
        p = {
            ("UpperLeg_L", "rotation"): rot(x=-legs * s), ("UpperLeg_R", "rotation"): rot(x=legs * s),
            ("LowerLeg_L", "rotation"): rot(x=knees * max(0.0, -c) + 5),
            ("LowerLeg_R", "rotation"): rot(x=knees * max(0.0, c) + 5),
            ("Spine", "rotation"): rot(x=lean, y=4 * s),
            ("Root", "translation"): [0.0, 0.0, speed * t],
            ("Hips", "translation"): [0.0, HIPS[1] - bob * (1 - math.cos(4 * math.pi * t / period)) / 2, 0.0],
        }
        if arms_up:
            p[("UpperArm_L", "rotation")] = rot(x=-150 + 15 * s, z=-10)
            p[("UpperArm_R", "rotation")] = rot(x=-150 - 15 * s, z=10)
            p[("LowerArm_L", "rotation")] = rot(x=-30)
            p[("LowerArm_R", "rotation")] = rot(x=-30)
        else:
            p[("UpperArm_L", "rotation")] = rot(x=arms * s, z=-6)
            p[("UpperArm_R", "rotation")] = rot(x=-arms * s, z=6)
            p[("LowerArm_L", "rotation")] = rot(x=-elbows)
            p[("LowerArm_R", "rotation")] = rot(x=-elbows)
        return p
    return pose


HIPS = [0, 0.95, 0]  # replaced by the body's own hips height when the clips are built


def aim_pose(kick=0.0, left_down=0.0):
    return {
        ("UpperArm_R", "rotation"): rot(x=-75 - kick * 0.5, z=8), ("LowerArm_R", "rotation"): rot(x=-25),
        ("UpperArm_L", "rotation"): rot(x=-80 + left_down, z=35 - left_down * 0.4),
        ("LowerArm_L", "rotation"): rot(x=-30 + left_down * 0.3),
        ("Chest", "rotation"): rot(x=-kick, y=-10), ("Head", "rotation"): rot(y=8),
    }


def _fall(direction, length):
    """Down on the back (direction -1) or on the face (+1); root motion slides the body a little."""
    def pose(t):
        f = min(t / length, 1.0)
        e = f * f * (3 - 2 * f)
        drop = HIPS[1] - 0.14
        return {
            ("Hips", "rotation"): rot(x=direction * 84 * e),
            ("Hips", "translation"): [0.0, HIPS[1] - drop * e, 0.0],
            ("UpperLeg_L", "rotation"): rot(x=-direction * 78 * e, z=-8 * e),
            ("UpperLeg_R", "rotation"): rot(x=-direction * 70 * e, z=10 * e),
            ("LowerLeg_L", "rotation"): rot(x=10 * e), ("LowerLeg_R", "rotation"): rot(x=25 * e),
            ("UpperArm_L", "rotation"): rot(x=-40 * e, z=-50 * e), ("UpperArm_R", "rotation"): rot(x=-30 * e, z=60 * e),
            ("LowerArm_L", "rotation"): rot(x=-20 * e), ("LowerArm_R", "rotation"): rot(x=-35 * e),
            ("Head", "rotation"): rot(x=-direction * 10 * e, y=25 * e),
            ("Root", "translation"): [0.0, 0.0, direction * 0.35 * e],
        }
    return pose


def clips(body):
    HIPS[1] = float(body.world["Hips"][1])
    still = lambda pose: lambda t: pose  # noqa: E731
    out = {
        "idle": _clip(_keys(2.0, 8), lambda t: {
            ("Chest", "rotation"): rot(x=2 * math.sin(math.pi * t)),
            ("UpperArm_L", "rotation"): rot(z=-4 - 2 * math.sin(math.pi * t)),
            ("UpperArm_R", "rotation"): rot(z=4 + 2 * math.sin(math.pi * t)),
            ("Hips", "translation"): list(HIPS)}),
        "walk": _clip(_keys(1.0, 8), _gait(1.0, 25, 35, 18, 10, 3, 0.025, 1.4)),
        "run": _clip(_keys(0.66, 8), _gait(0.66, 42, 70, 40, 65, 12, 0.05, 4.0)),
        "run1": _clip(_keys(0.6, 8), _gait(0.6, 45, 70, 0, 0, 8, 0.05, 4.5, arms_up=True)),
        "aim": _clip(_keys(1.0, 1), still(aim_pose())),
        "fire": _clip([0, 0.05, 0.3], lambda t: aim_pose(kick=8 if 0 < t < 0.1 else 0)),
        "reload": _clip(_keys(1.2, 6), lambda t: aim_pose(left_down=55 * math.sin(math.pi * t / 1.2))),
        "dead": _clip(_keys(1.0, 8), _fall(-1, 1.0)),
        "kill": _clip(_keys(0.9, 8), _fall(1, 0.9)),
    }
    return out


# The rules every character's animator uses: the game's parameters to these clips, "dead" and
# "kill" over everything. Aim, fire and reload pose the upper body ("Spine" and what hangs from it)
# over whatever the legs do, so a character walks or runs with its gun up.
UPPER = "Spine"
CLIP_RULES = [
    {"clip": "idle"},
    {"when": "walk", "clip": "walk", "priority": 1},
    {"when": "Speed", "clip": "walk", "priority": 1, "above": 0.3},
    {"when": "run", "clip": "run", "priority": 4},
    {"when": "Hunt", "clip": "run", "priority": 4},
    {"when": "run1", "clip": "run1", "priority": 5},
    {"when": "aim", "clip": "aim", "priority": 6, "mask": UPPER},
    {"when": "Shoot", "clip": "aim", "priority": 6, "mask": UPPER},
    {"when": "Fire", "clip": "fire", "priority": 7, "loop": False, "fade": 0.05, "mask": UPPER},
    {"when": "Reload", "clip": "reload", "priority": 7, "loop": False, "mask": UPPER},
    {"when": "kill", "clip": "kill", "priority": 9, "loop": False, "fade": 0.15},
    {"when": "dead", "clip": "dead", "priority": 10, "loop": False, "fade": 0.15},
]


def write(doc, body, variant, texture):
    """Adds the variant's nodes, skinned mesh, skin and clips to the document."""
    mats = {}
    for key, color in variant["colors"].items():
        tex = texture(variant["textures"][key]) if key in variant.get("textures", {}) else None
        mats[key] = doc.material(key.capitalize(), color, tex)
    root = doc.node("Root")
    nodes = {}
    for name, parent, pos, _, _ in body.joints:
        nodes[name] = doc.node(name, nodes[parent] if parent else root, position=pos)
    parts = build_mesh(body, variant)
    mesh = doc.mesh("Body", [(parts[k], mats[k]) for k in sorted(parts)])
    inverse = []
    for name, _, _, _, _ in body.joints:
        w = body.world[name]
        m = np.eye(4, dtype=np.float64)
        m[3, :3] = -w  # column-major: the translation is the fourth column
        inverse.append(m.reshape(16))
    skin = doc.skin([nodes[j[0]] for j in body.joints], inverse)
    doc.node("Body", root, mesh=mesh, skin=skin)
    node_of = dict(nodes, Root=root)
    for name, channels in clips(body).items():
        doc.animation(name, [(node_of[j], path, times, values) for j, path, times, values in channels])
