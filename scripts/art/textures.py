"""Tileable textures drawn from seeded noise: the same bytes on every run."""

import io

import numpy as np
from PIL import Image

SIZE = 128


def _noise(rng, size, cells):
    """Smooth tileable value noise in [0, 1]: random cells, bilinear between them, wrapping round."""
    grid = rng.random((cells, cells))
    t = np.arange(size) * cells / size
    i0 = np.floor(t).astype(int)
    f = t - i0
    f = f * f * (3 - 2 * f)
    i1 = (i0 + 1) % cells
    rows = grid[i0][:, i0] * (1 - f)[None, :] + grid[i0][:, i1] * f[None, :]
    rows1 = grid[i1][:, i0] * (1 - f)[None, :] + grid[i1][:, i1] * f[None, :]
    return rows * (1 - f)[:, None] + rows1 * f[:, None]


def _fractal(rng, size=SIZE, octaves=(4, 8, 16, 32)):
    out = np.zeros((size, size))
    weight = 0.0
    for k, cells in enumerate(octaves):
        w = 0.5 ** k
        out += _noise(rng, size, cells) * w
        weight += w
    return out / weight


def _tint(shade, dark, light):
    dark, light = np.array(dark, dtype=np.float64), np.array(light, dtype=np.float64)
    rgb = dark[None, None, :] + (light - dark)[None, None, :] * shade[:, :, None]
    return np.clip(rgb, 0, 255).astype(np.uint8)


def concrete(rng):
    n = _fractal(rng)
    speck = rng.random((SIZE, SIZE)) < 0.02
    n = n - speck * 0.25
    return _tint(np.clip(n, 0, 1), (105, 104, 100), (175, 173, 166))


def brick(rng):
    n = _fractal(rng, octaves=(8, 16, 32))
    img = _tint(n, (120, 52, 38), (170, 82, 58))
    rows, brick_h, brick_w = SIZE // 16, 16, 32
    mortar = np.array([190, 182, 168], dtype=np.uint8)
    for r in range(rows):
        y0 = r * brick_h
        img[y0:y0 + 2, :] = mortar
        shift = (r % 2) * brick_w // 2
        for x in range(shift, SIZE + brick_w, brick_w):
            img[y0:y0 + brick_h, x % SIZE:(x % SIZE) + 2] = mortar
        # Each brick a shade of its own.
        for x in range(-brick_w + shift, SIZE, brick_w):
            k = 0.85 + 0.3 * rng.random()
            xs = slice(max(x + 2, 0), max(min(x + brick_w, SIZE), 0))
            img[y0 + 2:y0 + brick_h, xs] = np.clip(img[y0 + 2:y0 + brick_h, xs] * k, 0, 255).astype(np.uint8)
    return img


def sand(rng):
    n = _fractal(rng, octaves=(4, 16, 64))
    return _tint(n, (176, 148, 100), (222, 196, 146))


def asphalt(rng):
    n = _fractal(rng, octaves=(16, 32, 64)) * 0.6 + rng.random((SIZE, SIZE)) * 0.4
    return _tint(n, (40, 40, 42), (84, 84, 86))


def metal(rng):
    n = _fractal(rng, octaves=(2, 4, 8)) * 0.7
    streaks = _noise(rng, SIZE, 64)[:, :1].repeat(SIZE, axis=1) * 0.3  # brushed along x
    return _tint(np.clip(n + streaks, 0, 1), (92, 96, 102), (150, 156, 162))


def wood(rng):
    y = np.arange(SIZE)[:, None]
    warp = _fractal(rng, octaves=(2, 4, 8)) * 6
    grain = (np.sin((y + warp * 4) * 0.55) + 1) / 2 * 0.5 + _fractal(rng, octaves=(8, 32)) * 0.5
    img = _tint(grain, (104, 70, 40), (160, 116, 72))
    for y0 in range(0, SIZE, 32):  # planks
        img[y0:y0 + 2, :] = (70, 46, 26)
    return img


def camouflage(rng):
    """Light grey blotches: the material's base colour tints it, so one pattern serves every army."""
    a, b, c = _fractal(rng, octaves=(3, 6)), _fractal(rng, octaves=(4, 8)), _fractal(rng, octaves=(5, 10))
    img = np.empty((SIZE, SIZE, 3), dtype=np.uint8)
    img[:] = (222, 222, 222)
    img[a > 0.55] = (176, 176, 176)
    img[b > 0.6] = (250, 250, 250)
    img[c > 0.65] = (150, 150, 150)
    return img


KINDS = {"concrete": concrete, "brick": brick, "sand": sand, "asphalt": asphalt, "metal": metal, "wood": wood,
         "camouflage": camouflage}


def make(name):
    """The texture's RGB pixels, from a seed of its own so one kind's change leaves the others alone."""
    seed = sum(ord(ch) * (i + 1) for i, ch in enumerate(name))
    return KINDS[name](np.random.default_rng(seed))


def png(pixels):
    out = io.BytesIO()
    Image.fromarray(pixels).save(out, format="PNG", optimize=True)
    return out.getvalue()


def smoke_puff(size=64):
    """The particles' sprite: a white puff, its alpha a soft round falloff broken up by noise so it
    reads as smoke rather than a disc. RGBA; not tileable (its edges are clear)."""
    rng = np.random.default_rng(7)
    y, x = (np.mgrid[0:size, 0:size] + 0.5) / size * 2 - 1
    r = np.sqrt(x * x + y * y)
    shade = _fractal(rng, size, (4, 8, 16))
    edge = np.clip(1 - r / (0.7 + 0.3 * shade), 0, 1)
    alpha = edge * edge * (3 - 2 * edge) * (0.55 + 0.45 * shade)
    out = np.zeros((size, size, 4), dtype=np.uint8)
    out[:, :, :3] = np.clip(215 + 40 * shade, 0, 255).astype(np.uint8)[:, :, None]
    out[:, :, 3] = np.clip(alpha * 255, 0, 255).astype(np.uint8)
    return out


def light_pool(size=64):
    """The pool of light under a street lamp: white, its alpha strongest in the middle and gone at the rim."""
    y, x = (np.mgrid[0:size, 0:size] + 0.5) / size * 2 - 1
    f = np.clip(1 - np.sqrt(x * x + y * y), 0, 1)
    out = np.full((size, size, 4), 255, dtype=np.uint8)
    out[:, :, 3] = np.clip(0.85 * f ** 1.5 * 255, 0, 255).astype(np.uint8)
    return out
