"""Drawing helpers shared by the picture generators.

Shapes are rasterised at SS times the final size and box-reduced, which gives
clean anti-aliasing without depending on any resampling filter's details.
"""
import functools

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4
FONT_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# One palette for every screen so they feel like one game.
NAVY = (34, 40, 92)
INK = (28, 32, 72)
BOARD = (22, 26, 54)
CREAM = (255, 251, 240)
SKY_TOP = (118, 196, 246)
SKY_MID = (150, 186, 248)
SKY_LOW = (186, 168, 242)
RED = (236, 52, 64)
BLUE = (48, 112, 236)
YELLOW = (255, 204, 36)
WHITE = (255, 255, 255)


@functools.lru_cache(maxsize=None)
def font(px):
    return ImageFont.truetype(FONT_BOLD, px)


def smooth(t):
    t = np.clip(t, 0.0, 1.0)
    return t * t * (3.0 - 2.0 * t)


def vgrad(size, stops):
    """Vertical gradient; stops are (y in pixels, colour), eased between."""
    w, h = size
    ys = np.arange(h, dtype=np.float64) + 0.5
    out = np.zeros((h, 3))
    out[:] = stops[0][1]
    for (y0, c0), (y1, c1) in zip(stops, stops[1:]):
        t = smooth((ys - y0) / max(y1 - y0, 1e-9))
        sel = ys >= y0
        col = np.array(c0, float)[None, :] * (1 - t[:, None]) + np.array(c1, float)[None, :] * t[:, None]
        out[sel] = col[sel]
    rows = np.clip(np.rint(out), 0, 255).astype(np.uint8)
    return Image.fromarray(np.repeat(rows[:, None, :], w, axis=1), "RGB")


def mask(size, *fns):
    """Coverage mask (mode L) of the union of the given shape painters."""
    w, h = size
    m = Image.new("L", (w * SS, h * SS), 0)
    d = ImageDraw.Draw(m)
    for fn in fns:
        fn(d, SS)
    return m.reduce(SS)


def _box(b, s):
    return [b[0] * s, b[1] * s, b[2] * s - 1, b[3] * s - 1]


def rrect(box, r, fill=255):
    return lambda d, s: d.rounded_rectangle(_box(box, s), radius=r * s, fill=fill)


def oval(box, fill=255):
    return lambda d, s: d.ellipse(_box(box, s), fill=fill)


def poly(points, fill=255):
    return lambda d, s: d.polygon([(x * s, y * s) for x, y in points], fill=fill)


def line(points, width, fill=255):
    def f(d, s):
        pts = [(x * s, y * s) for x, y in points]
        d.line(pts, fill=fill, width=int(round(width * s)), joint="curve")
        r = width * s / 2
        for x, y in (pts[0], pts[-1]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=fill)
    return f


def arc(box, start, end, width, fill=255):
    return lambda d, s: d.arc(_box(box, s), start, end, fill=fill, width=int(round(width * s)))


def text(xy, txt, px, anchor="mm", stroke=0, fill=255):
    def f(d, s):
        d.text((xy[0] * s, xy[1] * s), txt, font=font(px * s), anchor=anchor,
               fill=fill, stroke_width=int(round(stroke * s)), stroke_fill=fill)
    return f


def text_width(txt, px):
    return font(px * SS).getlength(txt) / SS


def scale_mask(m, factor):
    if factor >= 1.0:
        return m
    lut = [int(v * factor + 0.5) for v in range(256)]
    return m.point(lut)


def mul_mask(m, arr):
    a = np.asarray(m, dtype=np.float64) * arr
    return Image.fromarray(np.clip(np.rint(a), 0, 255).astype(np.uint8), "L")


def paint(img, m, src, opacity=1.0):
    if isinstance(src, tuple):
        src = Image.new("RGB", img.size, src)
    img.paste(src, (0, 0), scale_mask(m, opacity))


def shadow(img, m, offset=(0, 5), blur=6, opacity=0.3, colour=(20, 24, 60)):
    w, h = img.size
    s = Image.new("L", (w, h), 0)
    s.paste(m, offset)
    s = s.filter(ImageFilter.GaussianBlur(blur))
    # Fade out towards the picture's edges so a shadow cut off there shows no step.
    edge = 6.0
    fx = smooth(np.minimum(np.arange(w) + 0.5, w - np.arange(w) - 0.5) / edge)
    fy = smooth(np.minimum(np.arange(h) + 0.5, h - np.arange(h) - 0.5) / edge)
    s = mul_mask(s, fy[:, None] * fx[None, :])
    paint(img, s, colour, opacity)


def glow(img, m, blur, opacity, colour):
    paint(img, m.filter(ImageFilter.GaussianBlur(blur)), colour, opacity)


def vramp(size, y0, y1, a0, a1):
    """Per-pixel factor going from a0 at y0 to a1 at y1."""
    w, h = size
    ys = np.arange(h, dtype=np.float64) + 0.5
    t = np.clip((ys - y0) / max(y1 - y0, 1e-9), 0, 1)
    return np.repeat((a0 + (a1 - a0) * t)[:, None], w, axis=1)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def shade(c, f):
    """f < 0 darkens towards black, f > 0 lightens towards white."""
    return mix(c, (0, 0, 0), -f) if f < 0 else mix(c, (255, 255, 255), f)


def glossy(img, box, r, colour, border=None, bw=3, shadow_px=5, gloss=0.42):
    """Rounded, lit panel or button; the standard surface of every screen."""
    size = img.size
    x0, y0, x1, y1 = box
    border = border or shade(colour, -0.45)
    outer = mask(size, rrect(box, r))
    if shadow_px:
        shadow(img, outer, (0, shadow_px), shadow_px * 0.9, 0.35)
    paint(img, outer, border)
    ib = (x0 + bw, y0 + bw, x1 - bw, y1 - bw)
    ir = max(r - bw, 1)
    inner = mask(size, rrect(ib, ir))
    paint(img, inner, vgrad(size, [(y0, shade(colour, 0.22)), ((y0 + y1) / 2, colour),
                                   (y1, shade(colour, -0.16))]))
    # Top sheen: a lighter band fading downwards sells the glossy look.
    gh = (y1 - y0) * 0.46
    gb = (x0 + bw + 4, y0 + bw + 2, x1 - bw - 4, y0 + bw + 2 + gh)
    gm = mask(size, rrect(gb, max(ir - 3, 1)))
    paint(img, mul_mask(gm, vramp(size, gb[1], gb[3], 1.0, 0.08)), (255, 255, 255), gloss)


def keycap(img, centre, label, px, colour=CREAM, ink=INK, w=None):
    """A little keyboard key showing which key to press."""
    size = img.size
    cx, cy = centre
    h = px * 1.55
    w = w or max(h, text_width(label, px) + px * 0.9)
    box = (cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2)
    r = h * 0.22
    m = mask(size, rrect(box, r))
    shadow(img, m, (0, 2), 2, 0.35)
    paint(img, m, ink)
    lip = mask(size, rrect((box[0] + 2, box[1] + 2, box[2] - 2, box[3] - 4), r * 0.8))
    paint(img, lip, shade(colour, -0.12))
    top = mask(size, rrect((box[0] + 4, box[1] + 3, box[2] - 4, box[3] - 7), r * 0.7))
    paint(img, top, colour)
    paint(img, mask(size, text((cx, cy - 2), label, px)), ink)
    return box


def label(img, xy, txt, px, fill=WHITE, outline=INK, stroke=None, anchor="mm", drop=True):
    """Bold text with an outline and a soft drop shadow, readable on anything."""
    size = img.size
    stroke = px * 0.09 if stroke is None else stroke
    outer = mask(size, text(xy, txt, px, anchor, stroke))
    if drop:
        shadow(img, outer, (0, max(2, int(px * 0.06))), max(1.5, px * 0.05), 0.35)
    if stroke:
        paint(img, outer, outline)
    paint(img, mask(size, text(xy, txt, px, anchor)), fill)


def rainbow_title(img, centre, txt, px, colours, outline=INK, stroke=None):
    """Title lettering with each letter in turn taking one of the given colours."""
    size = img.size
    stroke = px * 0.08 if stroke is None else stroke
    total = text_width(txt, px)
    x = centre[0] - total / 2
    outer = mask(size, text((x, centre[1]), txt, px, "lm", stroke))
    shadow(img, outer, (0, int(px * 0.07)), px * 0.05, 0.4)
    paint(img, outer, outline)
    for i, ch in enumerate(txt):
        # Measure the prefix so kerning matches the whole-word outline.
        cx = x + text_width(txt[:i], px)
        col = colours[i % len(colours)]
        cm = mask(size, text((cx, centre[1]), ch, px, "lm"))
        paint(img, cm, vgrad(size, [(centre[1] - px * 0.45, shade(col, 0.35)),
                                    (centre[1] + px * 0.1, col),
                                    (centre[1] + px * 0.45, shade(col, -0.18))]))
    # A thin sheen across the upper half of the letters.
    body = mask(size, text((x, centre[1]), txt, px, "lm"))
    paint(img, mul_mask(body, vramp(size, centre[1] - px * 0.4, centre[1] - px * 0.02, 0.55, 0.0)),
          (255, 255, 255), 1.0)


def pill(img, centre, length, thick, angle, c1, c2, opacity=1.0, outline=INK, shadow_op=0.25):
    """A two-coloured capsule drawn at an angle (degrees)."""
    w, h = img.size
    L = int(length + thick + 8)
    x0 = (L - length) / 2 - thick / 2
    y0 = (L - thick) / 2
    box = (x0, y0, x0 + length + thick, y0 + thick)
    size = (L, L)
    shape = mask(size, rrect(box, thick / 2))
    inner = mask(size, rrect((box[0] + 2, box[1] + 2, box[2] - 2, box[3] - 2), thick / 2 - 2))
    mid = (box[0] + box[2]) / 2
    left = mask(size, lambda d, s: d.rectangle([0, 0, mid * s - 1, L * s], fill=255))
    col = Image.new("RGB", size, outline)
    paint(col, inner, vgrad(size, [(box[1], shade(c1, 0.3)), (box[1] + thick * 0.5, c1), (box[3], shade(c1, -0.25))]))
    right_inner = Image.fromarray(np.minimum(np.asarray(inner), 255 - np.asarray(left)).astype(np.uint8), "L")
    paint(col, right_inner, vgrad(size, [(box[1], shade(c2, 0.3)), (box[1] + thick * 0.5, c2), (box[3], shade(c2, -0.25))]))
    seam = mask(size, lambda d, s: d.rectangle([mid * s - s, box[1] * s, mid * s + s - 1, box[3] * s], fill=255))
    paint(col, Image.fromarray(np.minimum(np.asarray(seam), np.asarray(inner)), "L"), shade(outline, 0.1), 0.7)
    sheen = mask(size, rrect((box[0] + thick * 0.3, box[1] + thick * 0.18, box[2] - thick * 0.3, box[1] + thick * 0.42), thick * 0.12))
    paint(col, sheen, (255, 255, 255), 0.55)
    tile = col.convert("RGBA")
    tile.putalpha(shape)
    tile = tile.rotate(angle, resample=Image.BICUBIC, center=(L / 2, L / 2))
    a = tile.getchannel("A")
    px, py = int(round(centre[0] - L / 2)), int(round(centre[1] - L / 2))
    full_a = Image.new("L", (w, h), 0)
    full_a.paste(a, (px, py))
    if shadow_op:
        shadow(img, full_a, (0, 4), 4, shadow_op * opacity)
    full = Image.new("RGB", (w, h), (0, 0, 0))
    full.paste(tile.convert("RGB"), (px, py))
    paint(img, full_a, full, opacity)


def bubble(img, centre, r, opacity):
    size = img.size
    cx, cy = centre
    disc = mask(size, oval((cx - r, cy - r, cx + r, cy + r)))
    paint(img, disc, (255, 255, 255), opacity * 0.35)
    ring = mask(size, arc((cx - r, cy - r, cx + r, cy + r), 0, 360, max(1.2, r * 0.08)))
    paint(img, ring, (255, 255, 255), opacity * 0.7)
    hr = r * 0.32
    hx, hy = cx - r * 0.38, cy - r * 0.38
    paint(img, mask(size, oval((hx - hr, hy - hr * 0.7, hx + hr, hy + hr * 0.7))), (255, 255, 255), opacity * 0.8)


def free_of(x, y, r, keep_out):
    """True when a circle at (x, y) of radius r misses every keep-out box."""
    for (a, b, c, d) in keep_out:
        if x + r > a and x - r < c and y + r > b and y - r < d:
            return False
    return True


def sprinkle(img, rng, count, keep_out, pills=True, rmin=8, rmax=30, opacity=0.55, tries=4000):
    """Scatter bubbles and little capsules over the free parts of a backdrop."""
    w, h = img.size
    placed = []
    colours = [RED, BLUE, YELLOW]
    n = 0
    for _ in range(tries):
        if n >= count:
            break
        r = rng.uniform(rmin, rmax)
        x = rng.uniform(-r * 0.3, w + r * 0.3)
        y = rng.uniform(-r * 0.3, h + r * 0.3)
        if not free_of(x, y, r + 6, keep_out):
            continue
        if any((x - px) ** 2 + (y - py) ** 2 < (r + pr + 10) ** 2 for px, py, pr in placed):
            continue
        placed.append((x, y, r))
        if pills and rng.random() < 0.45:
            c1, c2 = rng.choice(colours), rng.choice(colours)
            pill(img, (x, y), r * 1.3, r * 0.75, rng.uniform(0, 180), c1, c2, opacity=opacity + 0.25)
        else:
            bubble(img, (x, y), r, opacity + 0.2)
        n += 1


def to_palette(img, exact=(), force=()):
    """8-bit copy of img. `exact` colours get their own palette slots and every
    box in `force` (box, colour) is set to exactly that colour, so flat areas
    the game relies on stay flat after dithering."""
    n = 256 - len(exact)
    q = img.quantize(colors=n, method=Image.Quantize.MEDIANCUT, dither=Image.Dither.NONE)
    pal = (q.getpalette() + [0] * 768)[: 3 * n]
    pal += [v for c in exact for v in c]
    pimg = Image.new("P", (1, 1))
    pimg.putpalette(pal)
    out = img.quantize(palette=pimg, dither=Image.Dither.FLOYDSTEINBERG)
    arr = np.array(out)
    for box, colour in force:
        idx = n + list(exact).index(colour)
        arr[box[1]:box[3], box[0]:box[2]] = idx
    res = Image.fromarray(arr, "P")
    res.putpalette(pal)
    return res
