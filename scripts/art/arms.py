"""The first-person arms: one skinned mesh of two arms (shoulder, elbow, wrist and hand joints) whose
rest pose holds one gun, its right hand round the grip and its left on the fore-end (or cupping the
right hand, or low and out of the view for a knife or a grenade).

The mesh is built straight, the arms hanging down the -y axis from their shoulders, and skinned to
its joints; the joints' rest pose bends them onto the gun: each arm reaches its hand by a two-bone
bend with the elbow out and down, and the hand turns its palm onto what it holds. Positions are in the
gun's space (see guns.py), where the eye sits at EYE.
"""

import math

import numpy as np

from .humanoid import _skinned, _tube
from .meshes import MeshData, box

EYE = np.array([-0.22, 0.2, -0.45])  # the camera in the gun's space: the rig places the gun off the eye
UPPER, LOWER, HAND = 0.3, 0.28, 0.1  # bone lengths: shoulder to elbow, elbow to wrist, wrist to knuckles
SHOULDERS = {"R": EYE + np.array([0.2, -0.24, -0.05]), "L": EYE + np.array([-0.12, -0.24, 0.12])}
SLEEVE, SKIN = (0.42, 0.46, 0.3), (0.78, 0.6, 0.46)


def _unit(v):
    v = np.array(v, dtype=np.float64)
    return v / np.linalg.norm(v)


def _quat(m):
    """The rotation of a 3x3 matrix (columns: where x, y and z go) as [x, y, z, w]."""
    t = m[0, 0] + m[1, 1] + m[2, 2]
    if t > 0:
        s = math.sqrt(t + 1) * 2
        q = [(m[2, 1] - m[1, 2]) / s, (m[0, 2] - m[2, 0]) / s, (m[1, 0] - m[0, 1]) / s, s / 4]
    else:
        i = int(np.argmax([m[0, 0], m[1, 1], m[2, 2]]))
        j, k = (i + 1) % 3, (i + 2) % 3
        s = math.sqrt(1 + m[i, i] - m[j, j] - m[k, k]) * 2
        q = [0.0, 0.0, 0.0, (m[k, j] - m[j, k]) / s]
        q[i] = s / 4
        q[j] = (m[j, i] + m[i, j]) / s
        q[k] = (m[k, i] + m[i, k]) / s
    return [round(float(x), 6) for x in q]


def _frame(down, front):
    """The rotation that turns the bone's -y onto `down` with its +z as near `front` as it can."""
    y = -_unit(down)
    z = np.array(front, dtype=np.float64) - np.dot(front, y) * y
    z = _unit(z if np.linalg.norm(z) > 1e-6 else np.cross(y, [1.0, 0, 0]))
    x = np.cross(y, z)
    return np.column_stack([x, y, z])


def _bend(shoulder, wrist, out):
    """Where the elbow goes for a hand at `wrist`, bending towards `out`; the wrist is pulled in
    when it lies beyond the arm's reach."""
    reach = wrist - shoulder
    d = min(np.linalg.norm(reach), (UPPER + LOWER) * 0.97)
    along = _unit(reach)
    wrist = shoulder + along * d
    a = (UPPER ** 2 - LOWER ** 2 + d ** 2) / (2 * d)
    h = math.sqrt(max(UPPER ** 2 - a ** 2, 0.0))
    side = np.array(out, dtype=np.float64) - np.dot(out, along) * along
    return shoulder + along * a + _unit(side) * h, wrist


# How each hand holds: where its palm's middle goes, where its fingers point and where its palm faces.
def grips(kind, grip, fore):
    """{side: (palm centre, finger direction, palm normal)} for a gun of `kind` whose grip and
    fore-end lie at `grip` and `fore` (fore is None for one-handed weapons)."""
    g = np.array(grip, dtype=np.float64)
    right = (g + [0.035, 0.0, -0.01], [0.0, 0.35, 1.0], [-1.0, 0.0, 0.0])
    if kind in ("knife", "grenade"):
        left = (EYE + [-0.18, -0.42, 0.3], [0.1, -1.0, 0.4], [1.0, 0.0, 0.0])
    elif fore is None:
        left = (g + [-0.035, -0.02, 0.0], [0.0, 0.2, 1.0], [1.0, 0.0, 0.0])
    else:
        left = (np.array(fore, dtype=np.float64) + [0.0, -0.04, 0.0], [0.5, 0.0, 1.0], [0.0, 1.0, 0.0])
    return {"R": right, "L": left}


JOINTS = [(part + "_" + side, parent and parent + "_" + side)
          for side in ("R", "L")
          for part, parent in (("UpperArm", None), ("LowerArm", "UpperArm"), ("Hand", "LowerArm"))]


def _pose(kind, grip, fore):
    """{joint: (world position, world rotation matrix)} of the holding pose."""
    out = {}
    for side, (palm, fingers, normal) in grips(kind, grip, fore).items():
        shoulder = SHOULDERS[side]
        hand = _frame(fingers, normal)
        wrist = palm - hand @ np.array([0.0, -HAND / 2, 0.0])
        outward = [1.0 if side == "R" else -1.0, -1.0, -0.3]
        elbow, wrist = _bend(shoulder, wrist, outward)
        out["UpperArm_" + side] = (shoulder, _frame(elbow - shoulder, outward))
        out["LowerArm_" + side] = (elbow, _frame(wrist - elbow, hand[:, 2]))
        out["Hand_" + side] = (wrist, hand)
    return out


def _bind():
    """{joint: world position} of the straight arms the mesh is built on."""
    out = {}
    for side in ("R", "L"):
        s = np.array([0.3 if side == "R" else -0.3, 0.0, 0.0])
        out["UpperArm_" + side] = s
        out["LowerArm_" + side] = s - [0, UPPER, 0]
        out["Hand_" + side] = s - [0, UPPER + LOWER, 0]
    return out


def _mesh(bind):
    """{"sleeve" | "skin": skinned MeshData} round the straight arms."""
    index = {name: i for i, (name, _) in enumerate(JOINTS)}
    sleeve, skin = MeshData(), MeshData()
    for side in ("R", "L"):
        up, low, hand = (index[p + "_" + side] for p in ("UpperArm", "LowerArm", "Hand"))
        s = bind["UpperArm_" + side]
        elbow_y = s[1] - UPPER

        def blend(p, a=up, b=low, at=elbow_y, width=0.06):
            w = min(max((at - p[1]) / width + 0.5, 0.0), 1.0)
            return {a: 1 - w, b: w} if 0 < w < 1 else {b if w >= 1 else a: 1.0}
        arm = _tube([s[0], s[1] - (UPPER + LOWER) / 2, 0], [0.1, UPPER + LOWER, 0.1],
                    rings=(0.0, 0.2, 0.42, 0.5, 0.58, 0.8, 1.0), taper_top=1.05, taper_bottom=0.8)
        sleeve.extend(_skinned(arm, blend))
        w = bind["Hand_" + side]
        palm = box([w[0], w[1] - HAND / 2, 0.0], [0.075, HAND, 0.03])
        # The fingers curl over the palm's face, the thumb along its side: round what the hand holds.
        palm.extend(box([w[0], w[1] - HAND - 0.01, 0.03], [0.07, 0.025, 0.05]))
        palm.extend(box([w[0] + (-0.04 if side == "R" else 0.04), w[1] - HAND * 0.55, 0.025], [0.022, 0.05, 0.04]))
        skin.extend(_skinned(palm, lambda p, h=hand: {h: 1.0}))
    return {"sleeve": sleeve, "skin": skin}


def write(doc, texture, kind, grip, fore):
    """Adds the arms that hold a gun of `kind` by `grip` and `fore` to the document."""
    mats = {"sleeve": doc.material("Sleeve", SLEEVE, texture("camouflage")), "skin": doc.material("Skin", SKIN)}
    bind, pose = _bind(), _pose(kind, grip, fore)
    root = doc.node("Arms")
    nodes = {}
    for name, parent in JOINTS:
        p, r = pose[name]
        if parent:
            pp, pr = pose[parent]
            p, r = pr.T @ (p - pp), pr.T @ r
        nodes[name] = doc.node(name, nodes[parent] if parent else root, position=[round(float(x), 6) for x in p],
                               rotation=_quat(r))
    parts = _mesh(bind)
    inverse = []
    for name, _ in JOINTS:
        m = np.eye(4, dtype=np.float64)
        m[3, :3] = -bind[name]  # column-major: the translation is the fourth column
        inverse.append(m.reshape(16))
    skin = doc.skin([nodes[name] for name, _ in JOINTS], inverse)
    doc.node("Skin", root, mesh=doc.mesh("Arms", [(parts[k], mats[k]) for k in sorted(parts)]), skin=skin)
