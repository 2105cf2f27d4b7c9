"""A small software renderer for the UI pictures (guns, missions) and for looking at models without
the game: z-buffered triangles, one light, texture sampled per triangle. Same input, same pixels."""

import numpy as np
from PIL import Image


def _basis(eye, target):
    f = np.array(target, dtype=np.float64) - np.array(eye, dtype=np.float64)
    f /= np.linalg.norm(f)
    r = np.cross([0.0, 1.0, 0.0], f)  # the game's space is left-handed: up x forward is right
    r /= np.linalg.norm(r)
    u = np.cross(f, r)
    return r, u, f


def draw(parts, size, eye, target, fov=30.0, light=(0.4, 0.8, -0.45), background=(0, 0, 0, 0), supersample=2):
    """parts: [(MeshData, (r, g, b), texture pixels or None)]; returns an RGBA PIL image."""
    w, h = size[0] * supersample, size[1] * supersample
    color = np.zeros((h, w, 4), dtype=np.float64)
    color[:] = np.array(background, dtype=np.float64)
    depth = np.full((h, w), np.inf)
    r, u, f = _basis(eye, target)
    eye = np.array(eye, dtype=np.float64)
    focal = (h / 2) / np.tan(np.radians(fov) / 2)
    light = np.array(light, dtype=np.float64)
    light /= np.linalg.norm(light)
    for mesh, base, texture in parts:
        if not mesh.indices:
            continue
        p = np.array(mesh.positions, dtype=np.float64) - eye
        view = np.stack([p @ r, p @ u, p @ f], axis=1)
        z = np.maximum(view[:, 2], 1e-4)
        sx = w / 2 + view[:, 0] / z * focal
        sy = h / 2 - view[:, 1] / z * focal
        normals = np.array(mesh.normals, dtype=np.float64)
        uvs = np.array(mesh.uvs, dtype=np.float64)
        tris = np.array(mesh.indices, dtype=np.int64).reshape(-1, 3)
        for a, b, c in tris:
            n = normals[a] + normals[b] + normals[c]
            n /= max(np.linalg.norm(n), 1e-9)
            shade = 0.45 + 0.55 * max(0.0, float(n @ light))
            rgb = np.array(base[:3], dtype=np.float64)
            if texture is not None:
                # One texel at the middle of a small face; a face spanning a whole tile or more
                # (a wall) takes the texture's mean, so one sample does not paint it mortar or brick.
                corners = uvs[[a, b, c]]
                if np.ptp(corners, axis=0).max() >= 1:
                    rgb = rgb * texture[:, :, :3].reshape(-1, 3).mean(axis=0) / 255.0
                else:
                    uv = corners.mean(axis=0)
                    th, tw = texture.shape[:2]
                    rgb = rgb * texture[int(uv[1] * th) % th, int(uv[0] * tw) % tw, :3] / 255.0
            xs, ys, zs = sx[[a, b, c]], sy[[a, b, c]], z[[a, b, c]]
            x0, x1 = int(max(np.floor(xs.min()), 0)), int(min(np.ceil(xs.max()), w - 1))
            y0, y1 = int(max(np.floor(ys.min()), 0)), int(min(np.ceil(ys.max()), h - 1))
            if x0 > x1 or y0 > y1:
                continue
            area = (xs[1] - xs[0]) * (ys[2] - ys[0]) - (xs[2] - xs[0]) * (ys[1] - ys[0])
            if abs(area) < 1e-9:
                continue
            gx, gy = np.meshgrid(np.arange(x0, x1 + 1) + 0.5, np.arange(y0, y1 + 1) + 0.5)
            w0 = ((xs[1] - gx) * (ys[2] - gy) - (xs[2] - gx) * (ys[1] - gy)) / area
            w1 = ((xs[2] - gx) * (ys[0] - gy) - (xs[0] - gx) * (ys[2] - gy)) / area
            w2 = 1 - w0 - w1
            inside = (w0 >= 0) & (w1 >= 0) & (w2 >= 0)
            zz = w0 * zs[0] + w1 * zs[1] + w2 * zs[2]
            region = depth[y0:y1 + 1, x0:x1 + 1]
            closer = inside & (zz < region)
            region[closer] = zz[closer]
            color[y0:y1 + 1, x0:x1 + 1][closer] = np.append(np.clip(rgb * shade, 0, 1) * 255, 255)
    img = Image.fromarray(np.clip(color, 0, 255).astype(np.uint8), "RGBA")
    return img.resize(size, Image.LANCZOS) if supersample > 1 else img


class Sketch:
    """Stands in for a glTF document when a builder's parts are drawn rather than written: it keeps
    each material's colour and texture name."""

    def __init__(self):
        self.materials = {}

    def material(self, name, color, texture=None, emissive=None):
        lit = emissive is not None and max(emissive) > 0.5
        self.materials.setdefault(name, (tuple(emissive) if lit else tuple(color[:3]), texture))
        return name


def picture(parts, sketch, textures, size, eye, target, **kw):
    """Draws builder parts [(MeshData, material name)] with the sketch's materials."""
    drawn = []
    for mesh, name in parts:
        color, texture = sketch.materials[name]
        drawn.append((mesh, color, textures(texture) if texture else None))
    return draw(drawn, size, eye, target, **kw)
