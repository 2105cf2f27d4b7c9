"""Low-poly mesh building in the game's space: boxes, prisms and cylinders with flat normals and
box-mapped texture coordinates, merged per material."""

import math

import numpy as np


class MeshData:
    def __init__(self):
        self.positions, self.normals, self.uvs, self.indices = [], [], [], []
        self.joints, self.weights = None, None

    def add_quad(self, a, b, c, d, uv_scale=1.0):
        """Corners in order round the face; it faces where cross(b - a, c - a) points."""
        a, b, c, d = (np.array(p, dtype=np.float64) for p in (a, b, c, d))
        n = np.cross(b - a, c - a)
        length = np.linalg.norm(n)
        n = n / length if length > 1e-9 else np.array([0.0, 1.0, 0.0])
        # Texture coordinates from the face's own edges, in metres times the scale.
        u_axis = (b - a) / max(np.linalg.norm(b - a), 1e-9)
        v_axis = np.cross(n, u_axis)
        base = len(self.positions)
        for p in (a, b, c, d):
            self.positions.append(p.tolist())
            self.normals.append(n.tolist())
            rel = p - a
            self.uvs.append([float(np.dot(rel, u_axis)) * uv_scale, float(np.dot(rel, v_axis)) * uv_scale])
        self.indices += [base, base + 1, base + 2, base, base + 2, base + 3]

    def add_tri(self, a, b, c, uv_scale=1.0):
        a, b, c = (np.array(p, dtype=np.float64) for p in (a, b, c))
        n = np.cross(b - a, c - a)
        n = n / max(np.linalg.norm(n), 1e-9)
        base = len(self.positions)
        u_axis = (b - a) / max(np.linalg.norm(b - a), 1e-9)
        v_axis = np.cross(n, u_axis)
        for p in (a, b, c):
            self.positions.append(p.tolist())
            self.normals.append(n.tolist())
            rel = p - a
            self.uvs.append([float(np.dot(rel, u_axis)) * uv_scale, float(np.dot(rel, v_axis)) * uv_scale])
        self.indices += [base, base + 1, base + 2]

    def extend(self, other):
        base = len(self.positions)
        self.positions += other.positions
        self.normals += other.normals
        self.uvs += other.uvs
        self.indices += [i + base for i in other.indices]
        if other.joints is not None:
            if self.joints is None:
                self.joints, self.weights = [[0, 0, 0, 0]] * base, [[1.0, 0, 0, 0]] * base
            self.joints = self.joints + other.joints
            self.weights = self.weights + other.weights
        return self


def box(center, size, uv_scale=1.0, rotation_y=0.0, taper=1.0, lean=0.0):
    """An axis box (turned about y by degrees); `taper` shrinks the top face's x and z, `lean` moves
    the bottom face along z (a raked pistol grip, a curved magazine)."""
    m = MeshData()
    cx, cy, cz = center
    hx, hy, hz = (s / 2 for s in size)
    ca, sa = math.cos(math.radians(rotation_y)), math.sin(math.radians(rotation_y))

    def p(x, y, z):
        k = taper if y > 0 else 1.0
        x, z = x * k, z * k + (lean if y < 0 else 0.0)
        return [cx + x * ca + z * sa, cy + y, cz - x * sa + z * ca]

    corners = {(sx, sy, sz): p(sx * hx, sy * hy, sz * hz) for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)}
    c = corners
    faces = [
        [(1, -1, -1), (1, 1, -1), (1, 1, 1), (1, -1, 1)],      # +x
        [(-1, -1, 1), (-1, 1, 1), (-1, 1, -1), (-1, -1, -1)],  # -x
        [(-1, 1, -1), (-1, 1, 1), (1, 1, 1), (1, 1, -1)],      # +y
        [(-1, -1, 1), (-1, -1, -1), (1, -1, -1), (1, -1, 1)],  # -y
        [(1, -1, 1), (1, 1, 1), (-1, 1, 1), (-1, -1, 1)],      # +z
        [(-1, -1, -1), (-1, 1, -1), (1, 1, -1), (1, -1, -1)],  # -z
    ]
    for f in faces:
        m.add_quad(*[c[k] for k in f], uv_scale=uv_scale)
    return m


def cylinder(center, radius, height, sides=8, axis="y", uv_scale=1.0, top_radius=None, caps=True):
    """A prism of `sides` round `axis` ("x", "y" or "z"), centred on `center`."""
    m = MeshData()
    top_radius = radius if top_radius is None else top_radius
    h = height / 2

    def place(r, angle, along):
        a, b = r * math.cos(angle), r * math.sin(angle)
        if axis == "y":
            v = [a, along, b]
        elif axis == "x":
            v = [along, a, b]
        else:
            v = [a, b, along]
        return [center[0] + v[0], center[1] + v[1], center[2] + v[2]]

    step = 2 * math.pi / sides
    # The winding that faces outwards depends on the axis' handedness in the game's space.
    turn = axis != "y"
    for i in range(sides):
        a0, a1 = i * step, (i + 1) * step
        q = [place(radius, a0, -h), place(top_radius, a0, h), place(top_radius, a1, h), place(radius, a1, -h)]
        m.add_quad(*(q[::-1] if turn else q), uv_scale=uv_scale)
    if caps:
        for along, r, flip in ((h, top_radius, False), (-h, radius, True)):
            ring = [place(r, i * step, along) for i in range(sides)]
            mid = place(0, 0, along)
            for i in range(sides):
                a, b = ring[i], ring[(i + 1) % sides]
                tri = [mid, a, b] if (flip != turn) else [mid, b, a]
                m.add_tri(*tri, uv_scale=uv_scale)
    return m


def check_outward(mesh, center):
    """True when every face points away from `center` (a test of the builders above)."""
    pos = np.array(mesh.positions)
    nrm = np.array(mesh.normals)
    return bool(np.all(np.einsum("ij,ij->i", pos - np.array(center), nrm) > -1e-6))
