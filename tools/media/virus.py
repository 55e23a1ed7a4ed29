"""The three viruses: round knobbly blobs with faces, a few animation frames each.

They are shown both at 128x128 and squeezed into 32x32 board cells, so every
feature is drawn thick enough to survive a 4x reduction with either
nearest-neighbour or linear sampling.
"""
import math

import numpy as np
from PIL import Image, ImageDraw

N = 128
S = 4
G = N * S
KEY = (255, 255, 255)
LIGHT = (248, 248, 248)   # whitest colour allowed inside a keyed picture
PUPIL = (26, 20, 44)
MOUTH = (84, 18, 42)
TONGUE = (242, 112, 142)
TOOTH = (244, 240, 228)
BLUSH = (250, 130, 160)

KINDS = {
    "blue": dict(body=(52, 120, 242), line=(16, 30, 104), knobs=7, turn=0.0, amb=0.62),
    "red": dict(body=(238, 48, 58), line=(108, 12, 34), knobs=8, turn=0.2, amb=0.62),
    "yellow": dict(body=(255, 212, 40), line=(128, 74, 8), knobs=6, turn=0.5, amb=0.76),
}

# Per frame: squash x/y, vertical bob, bump phase, knob sway.
FRAMES = {
    "blue": {1: (1.00, 1.00, 0.0, 0.0, 0.00), 2: (1.05, 0.95, 1.5, 0.5, 0.06), 3: (0.96, 1.04, -1.0, 1.0, -0.06)},
    "red": {1: (1.00, 1.00, 0.0, 0.0, 0.00), 2: (0.96, 1.04, -1.0, 0.6, -0.07), 3: (1.05, 0.96, 1.5, 1.2, 0.07)},
    "yellow": {1: (1.00, 1.00, 0.0, 0.0, 0.00), 3: (1.06, 0.94, 2.0, 0.9, 0.08)},
}


class Face:
    """Draws on a supersampled RGBA layer using 1x coordinates relative to the face centre."""

    def __init__(self, fx, fy):
        self.fx, self.fy = fx, fy
        self.layers = []

    def _p(self, x, y):
        return ((self.fx + x) * S, (self.fy + y) * S)

    def _b(self, x0, y0, x1, y1):
        a, b = self._p(x0, y0)
        c, d = self._p(x1, y1)
        return [a, b, c, d]

    def layer(self):
        im = Image.new("RGBA", (G, G), (0, 0, 0, 0))
        self.layers.append(im)
        return ImageDraw.Draw(im), im

    def ellipse(self, box, fill, outline=None, width=0):
        d, _ = self.layer()
        d.ellipse(self._b(*box), fill=fill, outline=outline, width=int(width * S))

    def polygon(self, pts, fill):
        d, _ = self.layer()
        d.polygon([self._p(x, y) for x, y in pts], fill=fill)

    def stroke(self, pts, width, fill):
        d, _ = self.layer()
        p = [self._p(x, y) for x, y in pts]
        d.line(p, fill=fill, width=int(width * S), joint="curve")
        r = width * S / 2
        for x, y in (p[0], p[-1]):
            d.ellipse([x - r, y - r, x + r, y + r], fill=fill)

    def arc(self, box, a0, a1, width, fill):
        d, _ = self.layer()
        d.arc(self._b(*box), a0, a1, fill=fill, width=int(width * S))
        # Round the ends so thin arcs do not look chopped.
        x0, y0, x1, y1 = box
        cx, cy, rx, ry = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - width / 2, (y1 - y0) / 2 - width / 2
        for a in (a0, a1):
            t = math.radians(a)
            px, py = self._p(cx + rx * math.cos(t), cy + ry * math.sin(t))
            rr = width * S / 2
            d.ellipse([px - rr, py - rr, px + rr, py + rr], fill=fill)

    def clipped(self, draw_fn, keep):
        """Draw into a fresh layer and keep only pixels where keep(x, y) holds (1x coords)."""
        n = len(self.layers)
        draw_fn()
        ys, xs = np.mgrid[0:G, 0:G]
        x = (xs + 0.5) / S - self.fx
        y = (ys + 0.5) / S - self.fy
        ok = keep(x, y)
        for i in range(n, len(self.layers)):
            arr = np.array(self.layers[i])
            arr[..., 3] = np.where(ok, arr[..., 3], 0)
            self.layers[i] = Image.fromarray(arr, "RGBA")

    def eye(self, cx, cy, rx, ry, look, pr, line, cut=None):
        lx, ly = look

        def draw():
            self.ellipse((cx - rx, cy - ry, cx + rx, cy + ry), fill=LIGHT + (255,), outline=line + (255,), width=3.4)
            px, py = cx + lx, cy + ly
            self.ellipse((px - pr, py - pr, px + pr, py + pr), fill=PUPIL + (255,))
            hr = pr * 0.34
            hx, hy = px - pr * 0.3, py - pr * 0.36
            self.ellipse((hx - hr, hy - hr, hx + hr, hy + hr), fill=(246, 246, 250, 255))
        if cut is None:
            draw()
        else:
            self.clipped(draw, cut)

    def happy_eye(self, cx, cy, rx, line):
        self.arc((cx - rx, cy - rx * 0.8, cx + rx, cy + rx * 1.0), 200, 340, 4.6, line + (255,))

    def blush(self, cx, cy):
        self.ellipse((cx - 7, cy - 4, cx + 7, cy + 4), fill=BLUSH + (120,))


def _segdist(px, py, ax, ay, bx, by):
    vx, vy = bx - ax, by - ay
    t = np.clip(((px - ax) * vx + (py - ay) * vy) / (vx * vx + vy * vy), 0, 1)
    return np.hypot(px - (ax + t * vx), py - (ay + t * vy))


def _reduce(a):
    h, w = a.shape[:2]
    return a.reshape(h // S, S, w // S, S, *a.shape[2:]).mean(axis=(1, 3))


def render(kind, frame):
    """The keyed picture the game loads: exact white outside the creature."""
    out, cover = _render(kind, frame)
    out[cover < 0.5] = KEY
    return Image.fromarray(out, "RGB")


def render_rgba(kind, frame):
    """The creature with soft edges in its alpha, for icons."""
    out, cover = _render(kind, frame)
    alpha = np.clip(np.rint(cover * 255), 0, 255).astype(np.uint8)
    return Image.fromarray(np.dstack([out, alpha]), "RGBA")


def _render(kind, frame):
    k = KINDS[kind]
    sx, sy, bob, phase, sway = FRAMES[kind][frame]
    base = np.array(k["body"], float)
    line = np.array(k["line"], float)
    R = 39.0
    OUT = 4.2
    cx, cy = 64.0, 66.0 + bob

    g = (np.arange(G) + 0.5) / S
    U, V = np.meshgrid(g, g)
    X, Y = (U - cx) / sx, (V - cy) / sy
    r = np.hypot(X, Y)
    th = np.arctan2(Y, X)
    Rt = R * (1 + 0.045 * np.sin(7 * th + phase * 2.0))
    body = r < Rt
    sil = r < Rt + OUT

    img = np.empty((G, G, 3))
    img[:] = line

    # Knobbed spikes: stalk plus ball, spaced round the body.
    n = k["knobs"]
    for i in range(n):
        a = -math.pi / 2 + (i + k["turn"]) * 2 * math.pi / n + sway * (1 if i % 2 else -1)
        dx, dy = math.cos(a), math.sin(a)
        ax, ay = cx + dx * R * 0.7 * sx, cy + dy * R * 0.7 * sy
        tx, ty = cx + dx * (R + 10) * sx, cy + dy * (R + 10) * sy
        d = _segdist(U, V, ax, ay, tx, ty)
        db = np.hypot(U - tx, V - ty)
        rb = 6.0
        sil |= (d < 3.0 + OUT) | (db < rb + OUT)
        stalk = d < 3.0
        img[stalk] = base * 0.78
        ball = db < rb
        # Each ball lit from the upper left like the body.
        bl = np.clip(1 - np.hypot(U - tx + rb * 0.35, V - ty + rb * 0.35) / (rb * 1.6), 0, 1)
        col = base[None, :] * (0.82 + 0.3 * bl[ball][:, None]) + 60 * bl[ball][:, None] ** 3
        img[ball] = col

    # Body: soft sphere shading plus a crisp cartoon highlight.
    nx, ny = X / Rt, Y / Rt
    z = np.sqrt(np.clip(1 - nx * nx - ny * ny, 0, 1))
    L = np.array([-0.42, -0.58, 0.70])
    L = L / np.linalg.norm(L)
    lam = np.clip(nx * L[0] + ny * L[1] + z * L[2], 0, 1)
    rim = np.clip((r / Rt - 0.86) / 0.14, 0, 1)
    col = base[None, None, :] * (k["amb"] + (1.1 - k["amb"]) * lam[..., None])
    col = col * (1 - 0.18 * rim[..., None])
    col = np.minimum(col, 250)
    img[body] = col[body]
    hl = ((X + R * 0.42) / (R * 0.24)) ** 2 + ((Y + R * 0.52) / (R * 0.13)) ** 2 < 1
    hl2 = ((X + R * 0.66) / (R * 0.07)) ** 2 + ((Y + R * 0.28) / (R * 0.07)) ** 2 < 1
    for h in (hl, hl2):
        sel = h & body
        img[sel] = img[sel] * 0.3 + np.array([250, 250, 250]) * 0.7

    face = Face(cx, cy + 4)
    _face(kind, frame, face, tuple(int(v) for v in line))
    for lay in face.layers:
        a = np.asarray(lay, float) / 255.0
        al = a[..., 3:4]
        img = img * (1 - al) + a[..., :3] * 255.0 * al
    # Nothing of the creature may spill outside its own silhouette.
    img[~sil] = line

    small = _reduce(img)
    cover = _reduce(sil.astype(float))
    out = np.clip(np.rint(small), 0, 250).astype(np.uint8)
    return out, cover


def _face(kind, frame, f, line):
    if kind == "blue":
        # Cheerful: big grin, blinks on the second frame, laughs on the third.
        look = {1: (1.5, -1.5), 2: (0, 0), 3: (-1.5, 1.0)}[frame]
        if frame == 2:
            f.happy_eye(-14, -9, 9.5, line)
            f.happy_eye(14, -9, 9.5, line)
        else:
            f.eye(-14, -9, 9.5, 12, look, 6.4, line)
            f.eye(14, -9, 9.5, 12, look, 6.4, line)
        f.blush(-25, 7)
        f.blush(25, 7)
        mh = {1: 22, 2: 20, 3: 27}[frame]
        mw = {1: 15, 2: 16, 3: 13}[frame]

        def mouth():
            f.polygon([(-mw, 6)] + [(mw * math.cos(t), 6 + (mh / 2 + 2) * math.sin(t))
                                   for t in np.linspace(0, math.pi, 24)], MOUTH + (255,))
        mouth()
        tcx, tcy = 2, 6 + mh / 2 - 1
        f.clipped(lambda: f.ellipse((tcx - 8, tcy - 6, tcx + 8, tcy + 6), fill=TONGUE + (255,)),
                  lambda x, y: ((x / mw) ** 2 + ((y - 6) / (mh / 2 + 2)) ** 2 < 0.92) & (y > 6))
        f.stroke([(-mw, 6), (mw, 6)], 3.0, line + (255,))
    elif kind == "red":
        # Grumpy schemer: frowning brows, fangs, shouts on the third frame.
        look = {1: (2.0, 2.0), 2: (-3.0, 2.0), 3: (0.0, 0.0)}[frame]
        drop = {1: 0.0, 2: 1.5, 3: -2.0}[frame]
        for side in (-1, 1):
            ex, ey = 14 * side, -6
            # The lid runs parallel to the brow, lower towards the nose.
            k1 = 0.38

            def cut(x, y, side=side, ex=ex, ey=ey):
                return y > ey - 7 + drop + k1 * (side * (ex - x))
            f.eye(ex, ey, 10, 11, look, 6.0, line, cut=cut)
            f.stroke([(side * 25, -21 + drop), (side * 5, -13 + drop)], 5.2, line + (255,))
        if frame == 3:
            f.ellipse((-12, 4, 12, 26), fill=MOUTH + (255,))
            f.clipped(lambda: f.ellipse((-8, 16, 8, 28), fill=TONGUE + (255,)),
                      lambda x, y: (x / 12) ** 2 + ((y - 15) / 11) ** 2 < 0.9)
            f.polygon([(-8, 5.5), (-4, 5.5), (-6, 11)], TOOTH + (255,))
            f.polygon([(4, 5.5), (8, 5.5), (6, 11)], TOOTH + (255,))
        else:
            wide = 18

            def grin():
                top = [(wide * math.cos(t), 8 + 3 * math.sin(t)) for t in np.linspace(math.pi, 2 * math.pi, 12)]
                bot = [(wide * math.cos(t), 8 + 13 * math.sin(t)) for t in np.linspace(0, math.pi, 16)]
                f.polygon(top + bot, MOUTH + (255,))
            grin()
            f.polygon([(-11, 6.0), (-5, 6.0), (-8, 14)], TOOTH + (255,))
            f.polygon([(5, 6.0), (11, 6.0), (8, 14)], TOOTH + (255,))
            f.stroke([(-wide - 1, 5.5), (-wide + 3, 8.5)], 3.2, line + (255,))
            f.stroke([(wide + 1, 5.5), (wide - 3, 8.5)], 3.2, line + (255,))
    else:
        # Silly and surprised: odd-sized eyes and an "oh!", sticks its tongue out on frame 3.
        if frame == 1:
            f.eye(-14, -9, 11, 13.5, (2.5, -3), 5.8, line)
            f.eye(14, -8, 9, 11, (-2.0, -2.0), 5.2, line)
            f.ellipse((-7, 6, 7, 22), fill=MOUTH + (255,))
            f.clipped(lambda: f.ellipse((-5, 15, 5, 23), fill=TONGUE + (255,)),
                      lambda x, y: (x / 7) ** 2 + ((y - 14) / 8) ** 2 < 0.9)
            f.stroke([(-22, -25), (-10, -28)], 3.6, line + (255,))
            f.stroke([(10, -24), (21, -22)], 3.6, line + (255,))
        else:
            f.eye(-14, -8, 11, 13.5, (0, 2), 6.0, line)
            f.happy_eye(14, -6, 9, line)

            def smile():
                pts = [(16 * math.cos(t), 7 + 8 * math.sin(t)) for t in np.linspace(0, math.pi, 20)]
                f.polygon([(-16, 7)] + pts, MOUTH + (255,))
            smile()
            f.ellipse((-2, 8, 12, 27), fill=TONGUE + (255,), outline=line + (255,), width=2.4)
            f.stroke([(5, 12), (5, 20)], 2.0, (200, 70, 100, 255))
            f.stroke([(-17, 6), (17, 6)], 3.0, line + (255,))
            f.stroke([(-22, -26), (-10, -26)], 3.6, line + (255,))
        f.blush(-25, 7)
        f.blush(25, 7)


def frames():
    """(file stem, picture) for every virus frame the game loads."""
    out = []
    for kind in ("blue", "red", "yellow"):
        for fr in sorted(FRAMES[kind]):
            out.append((f"{kind}virus{fr}", render(kind, fr)))
    return out
