"""The weapon's effect art: the bullet mark, a quad one unit across carrying its own decal."""

import io

import numpy as np
from PIL import Image

from art import gltf
from art.meshes import MeshData

MARK_SIZE = 64


def bullet_mark_pixels():
    """RGBA: a black hole, a ragged scorched ring round it and a few cracks, clear past the rim."""
    rng = np.random.default_rng(7331)
    n = MARK_SIZE
    y, x = np.mgrid[0:n, 0:n]
    dx, dy = (x + 0.5) / n - 0.5, (y + 0.5) / n - 0.5
    r = np.hypot(dx, dy)
    angle = np.arctan2(dy, dx)
    # A ragged rim: the ring's reach wobbles with the angle.
    wobble = np.zeros_like(r)
    for k in (3, 5, 9, 14):
        wobble += rng.uniform(0.01, 0.025) * np.sin(k * angle + rng.uniform(0, 2 * np.pi))
    rim = 0.36 + wobble
    hole = 0.11
    ring = np.clip((rim - r) / (rim - hole), 0, 1)
    alpha = np.where(r < hole, 1.0, 0.35 + 0.6 * ring ** 0.6) * (r < rim)
    shade = np.where(r < hole, 0.02, 0.08 + 0.22 * (1 - ring))
    # Cracks: thin dark lines running out from the hole past the scorch.
    for a, reach in zip(rng.uniform(0, 2 * np.pi, 5), rng.uniform(0.2, 0.32, 5)):
        off = np.abs(np.sin(angle - a)) * r
        crack = (off < 0.009 * (1 - r / reach)) & (np.cos(angle - a) > 0) & (r < reach) & (r > hole)
        alpha = np.where(crack, np.maximum(alpha, 0.8), alpha)
        shade = np.where(crack, 0.05, shade)
    grain = rng.random((n, n)) * 0.06
    grey = np.clip((shade + grain) * 255, 0, 255)
    rgba = np.stack([grey * 0.95, grey * 0.9, grey * 0.85, np.clip(alpha * 255, 0, 255)], axis=-1)
    return rgba.astype(np.uint8)


def png(pixels):
    out = io.BytesIO()
    Image.fromarray(pixels, "RGBA").save(out, format="PNG", optimize=True)
    return out.getvalue()


def bullet_mark():
    """The mark's model: it faces -z, as the quad shape does, so it lies flat facing out of a surface."""
    doc = gltf.Document()
    quad = MeshData()
    quad.add_quad((0.5, -0.5, 0), (-0.5, -0.5, 0), (-0.5, 0.5, 0), (0.5, 0.5, 0))
    material = doc.material("Bullet Mark", (1, 1, 1, 1), texture=doc.image(png(bullet_mark_pixels()), "bullet_mark"))
    doc.node("Model", mesh=doc.mesh("Model", [(quad, material)]))
    return doc.glb()
