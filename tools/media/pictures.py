"""Every picture the game loads, keyed by file name under media/.

Rectangular pictures drawn on top of a backdrop are painted onto a crop of
that very backdrop at the place the game draws them, so their rounded corners
blend in exactly.
"""
import io
import random

import numpy as np
from PIL import Image, ImageDraw, ImageFilter

import network_pictures
import virus
from art import (BLUE, BOARD, CREAM, INK, NAVY, RED, SKY_LOW, SKY_MID, SKY_TOP, YELLOW,
                 arc, glossy, keycap, label, mask, mix, oval, paint, pill, poly, rainbow_title,
                 rrect, shade, shadow, smooth, sprinkle, text, text_width, to_palette, vgrad)

W, H = 800, 600
JPEG_OPTS = dict(quality=92, subsampling=0, optimize=False, progressive=False)

BOARD_BOX = (270, 60, 526, 540)
NEXT_BOX = (98, 162, 130, 226)
NEXT_WELL = (80, 144, 148, 244)
BIG_VIRUS = {"blue": (50, 360), "red": (622, 120), "yellow": (622, 360)}
INTRO_VIRUS = {"blue": (20, 200), "red": (652, 200)}
CAPSULE = {"red": (255, 0, 0), "blue": (0, 0, 255), "yellow": (255, 255, 0)}


def jpeg_roundtrip(img):
    """What the game will see after JPEG compression, for matching crops."""
    buf = io.BytesIO()
    img.save(buf, "JPEG", **JPEG_OPTS)
    buf.seek(0)
    return Image.open(buf).convert("RGB")


def stamp(img, kind, frame, centre, size, opacity=1.0):
    """Paste a virus (keyed art) into a picture, softly edged."""
    v = virus.render(kind, frame)
    arr = np.array(v)
    key = np.all(arr == 255, axis=2)
    arr[key] = virus.KINDS[kind]["line"]
    m = Image.fromarray(np.where(key, 0, 255).astype(np.uint8), "L")
    rgb = Image.fromarray(arr, "RGB").resize((size, size), Image.LANCZOS)
    m = m.resize((size, size), Image.LANCZOS)
    x, y = int(round(centre[0] - size / 2)), int(round(centre[1] - size / 2))
    full = Image.new("RGB", img.size)
    full.paste(rgb, (x, y))
    fm = Image.new("L", img.size, 0)
    fm.paste(m, (x, y))
    shadow(img, fm, (0, 4), 4, 0.25 * opacity)
    paint(img, fm, full, opacity)


def star(img, centre, r, colour, angle=0.0):
    cx, cy = centre
    pts = []
    for i in range(10):
        rr = r if i % 2 == 0 else r * 0.45
        t = np.radians(angle - 90 + i * 36)
        pts.append((cx + rr * np.cos(t), cy + rr * np.sin(t)))
    m = mask(img.size, poly(pts))
    shadow(img, m, (0, 2), 2, 0.3)
    big = m.filter(ImageFilter.MaxFilter(3))
    paint(img, big, shade(colour, -0.5))
    paint(img, m, colour)


def sky(size=(W, H), flat=None):
    """The shared backdrop gradient; `flat` = (y0, y1) keeps a band one colour."""
    if flat:
        return vgrad(size, [(0, SKY_TOP), (flat[0], SKY_MID), (flat[1], SKY_MID), (size[1], SKY_LOW)])
    return vgrad(size, [(0, SKY_TOP), (size[1] * 0.55, SKY_MID), (size[1], SKY_LOW)])


def waves(img, y, amp, opacity, seed):
    rng = random.Random(seed)
    ph = rng.uniform(0, 6.28)
    pts = [(x, y + amp * np.sin(x / 70.0 + ph) + amp * 0.5 * np.sin(x / 31.0 + ph * 2)) for x in range(0, W + 11, 10)]
    m = mask(img.size, poly(pts + [(W + 10, H + 10), (-10, H + 10)]))
    paint(img, m, (255, 255, 255), opacity)


# ---------------------------------------------------------------- backdrops

GENERIC_FLAT = (330, 520)
GENERIC_KEEP = [(95, 140, 725, 356), (45, 340, 755, 510), (240, 28, 560, 114)]


def generic():
    img = sky(flat=GENERIC_FLAT)
    waves(img, 556, 8, 0.22, 3)
    waves(img, 574, 6, 0.22, 4)
    sprinkle(img, random.Random(11), 26, GENERIC_KEEP, rmin=10, rmax=26, opacity=0.45)
    rainbow_title(img, (400, 72), "Medivox", 58, [RED, YELLOW, BLUE])
    band = (45, 340, 755, 510)
    return to_palette(img, exact=[SKY_MID], force=[(band, SKY_MID)])


def panel_on(back, pos, size, colour, border=NAVY, r=26, bw=4):
    x, y = pos
    img = back.crop((x, y, x + size[0], y + size[1])).convert("RGB")
    glossy(img, (6, 3, size[0] - 6, size[1] - 10), r, colour, border=border, bw=bw, shadow_px=4, gloss=0.5)
    return img


def waiting(back):
    img = panel_on(back, (100, 150), (600, 160), CREAM)
    stamp(img, "blue", 1, (70, 74), 84)
    label(img, (330, 56), "waiting for an opponent...", 30, fill=INK, stroke=0, drop=False)
    px = 22
    t1, t2 = "press", "for the menu"
    kw = text_width("Esc", px) + px * 0.9
    gap = 10
    total = text_width(t1, px) + gap + kw + gap + text_width(t2, px)
    x = 330 - total / 2
    paint(img, mask(img.size, text((x, 108), t1, px, "lm")), shade(INK, 0.25))
    x += text_width(t1, px) + gap
    keycap(img, (x + kw / 2, 108), "Esc", px)
    x += kw + gap
    paint(img, mask(img.size, text((x, 108), t2, px, "lm")), shade(INK, 0.25))
    return img


def notice(back, words, kind, frame):
    img = panel_on(back, (110, 150), (580, 100), CREAM, r=24)
    stamp(img, kind, frame, (62, 45), 68)
    label(img, (320, 46), words, 40, fill=INK, stroke=0, drop=False)
    return img


def win(back):
    img = panel_on(back, (140, 150), (580, 170), YELLOW, border=(150, 88, 8), r=34, bw=5)
    for (cx, cy, r, a) in [(50, 58, 22, -12), (84, 122, 13, 10), (530, 58, 22, 12), (496, 122, 13, -8),
                           (150, 28, 9, 0), (430, 28, 9, 20)]:
        star(img, (cx, cy), r, (255, 250, 210), a)
    label(img, (290, 78), "you win!", 76, stroke=6)
    return img


def lose(back):
    img = panel_on(back, (140, 150), (520, 200), (132, 118, 214), border=(52, 40, 120), r=34, bw=5)
    label(img, (260, 78), "you lose", 80, stroke=7)
    label(img, (260, 150), "better luck next time", 26, fill=(240, 236, 255), outline=(52, 40, 120), stroke=3)
    return img


def quit_banner(back):
    img = panel_on(back, (50, 350), (700, 100), NAVY, border=(14, 16, 44), r=30)
    px = 36
    t1, t2 = "press", "to quit"
    kw = px * 1.55
    gap = 16
    total = text_width(t1, px) + gap + kw + gap + text_width(t2, px)
    x = 350 - total / 2
    label(img, (x, 44), t1, px, anchor="lm", stroke=0)
    x += text_width(t1, px) + gap
    keycap(img, (x + kw / 2, 45), "Q", px, w=kw)
    x += kw + gap
    label(img, (x, 44), t2, px, anchor="lm", stroke=0)
    return img


# ---------------------------------------------------------------- menu

MENU_KEEP = [(180, 20, 620, 140), (130, 140, 670, 312), (300, 315, 500, 562), (505, 370, 705, 505)]


def hostjoin():
    img = sky()
    waves(img, 560, 8, 0.2, 5)
    sprinkle(img, random.Random(21), 22, MENU_KEEP + [(40, 330, 250, 560), (505, 370, 705, 505),
                                                      (640, 150, 800, 320)],
             rmin=10, rmax=26, opacity=0.45)
    # The red virus keeps out of the way of the computer player's button.
    for kind, fr, c, size in (("blue", 1, (150, 450), 140), ("red", 1, (728, 232), 104)):
        r = size * 0.56
        paint(img, mask(img.size, oval((c[0] - r, c[1] - r, c[0] + r, c[1] + r))), (255, 255, 255), 0.18)
        stamp(img, kind, fr, c, size)
    rainbow_title(img, (400, 80), "Medivox", 84, [RED, YELLOW, BLUE])
    return img


def button(back, pos, size, colour, words, key, px, kpx, border=None, ink=(255, 255, 255), two_rows=False):
    x, y = pos
    w, h = size
    img = back.crop((x, y, x + w, y + h)).convert("RGB")
    r = min(34, h * 0.3)
    glossy(img, (4, 3, w - 4, h - 8), r, colour, border=border or shade(colour, -0.55), bw=4, shadow_px=5)
    dark = border or shade(colour, -0.55)
    if two_rows:
        label(img, (w / 2, h * 0.32), words, px, fill=ink, outline=dark, stroke=px * 0.12)
        keycap(img, (w / 2, h * 0.68), key, kpx)
    else:
        kw = kpx * 1.55
        gap = 24
        total = text_width(words, px) + gap + kw
        tx = w / 2 - total / 2
        label(img, (tx, h / 2 - 4), words, px, fill=ink, outline=dark, stroke=px * 0.1, anchor="lm")
        keycap(img, (tx + total - kw / 2, h / 2 - 3), key, kpx, w=kw)
    return img


# ---------------------------------------------------------------- title

INTRO_KEEP = [(110, 60, 690, 262), (0, 180, 168, 348), (632, 180, 800, 348), (200, 262, 600, 480),
              (230, 486, 570, 574)]


def intro():
    img = sky()
    waves(img, 548, 10, 0.2, 7)
    waves(img, 570, 7, 0.2, 8)
    sprinkle(img, random.Random(31), 30, INTRO_KEEP, rmin=10, rmax=30, opacity=0.45)
    for (x, y) in INTRO_VIRUS.values():
        cx, cy = x + 64, y + 64
        paint(img, mask(img.size, oval((cx - 76, cy - 76, cx + 76, cy + 76))).filter(ImageFilter.GaussianBlur(6)),
              (255, 255, 255), 0.35)
        paint(img, mask(img.size, oval((cx - 48, cy + 52, cx + 48, cy + 70))).filter(ImageFilter.GaussianBlur(4)),
              (30, 40, 100), 0.22)
    rainbow_title(img, (400, 150), "Medivox", 120, [RED, YELLOW, BLUE])
    label(img, (400, 238), "line up colours, clear every virus", 22, fill=INK, stroke=0, drop=False)
    pill(img, (305, 345), 110, 54, 24, RED, YELLOW)
    pill(img, (495, 345), 110, 54, -24, BLUE, RED)
    pill(img, (400, 432), 96, 46, 6, YELLOW, BLUE)
    glossy(img, (246, 496, 554, 560), 32, NAVY, border=(14, 16, 44), bw=4, shadow_px=5)
    label(img, (400, 526), "press any key", 30, stroke=0)
    return img


# ---------------------------------------------------------------- playing

PLAY_KEEP = [(236, 26, 560, 574), (56, 100, 172, 262), (20, 20, 210, 96)] + \
    [(x - 20, y - 20, x + 148, y + 148) for (x, y) in BIG_VIRUS.values()]


def pedestal(img, pos):
    x, y = pos
    cx, cy = x + 64, y + 64
    m = mask(img.size, oval((cx - 78, cy - 78, cx + 78, cy + 78)))
    paint(img, m, (255, 255, 255), 0.2)
    paint(img, mask(img.size, arc((cx - 78, cy - 78, cx + 78, cy + 78), 0, 360, 3)), (255, 255, 255), 0.45)
    paint(img, mask(img.size, oval((cx - 50, cy + 50, cx + 50, cy + 68))).filter(ImageFilter.GaussianBlur(4)),
          (30, 40, 100), 0.25)


def background():
    img = sky()
    waves(img, 560, 8, 0.18, 9)
    sprinkle(img, random.Random(41), 16, PLAY_KEEP, rmin=8, rmax=22, opacity=0.4)
    for pos in BIG_VIRUS.values():
        pedestal(img, pos)
    rainbow_title(img, (114, 56), "Medivox", 40, [RED, YELLOW, BLUE])
    # Board frame: a glossy tray with a dark inset lip round the playing well.
    glossy(img, (250, 40, 546, 560), 22, (236, 240, 255), border=NAVY, bw=4, shadow_px=7, gloss=0.5)
    bx0, by0, bx1, by1 = BOARD_BOX
    lip = mask(img.size, rrect((bx0 - 5, by0 - 5, bx1 + 5, by1 + 5), 8))
    paint(img, lip, shade(NAVY, -0.35))
    paint(img, mask(img.size, rrect((bx0 - 2, by0 - 2, bx1 + 2, by1 + 2), 4)), BOARD)
    # "next" box
    glossy(img, (62, 106, 166, 262), 18, (236, 240, 255), border=NAVY, bw=4, shadow_px=6, gloss=0.5)
    label(img, (114, 126), "next", 22, fill=INK, stroke=0, drop=False)
    wx0, wy0, wx1, wy1 = NEXT_WELL
    paint(img, mask(img.size, rrect((wx0 - 3, wy0 - 3, wx1 + 3, wy1 + 3), 10)), shade(NAVY, -0.35))
    paint(img, mask(img.size, rrect(NEXT_WELL, 8)), BOARD)
    well_inner = (wx0 + 4, wy0 + 4, wx1 - 4, wy1 - 4)
    return to_palette(img, exact=[BOARD], force=[(BOARD_BOX, BOARD), (well_inner, BOARD)])


def capsule_half(colour):
    """A capsule half for one board cell.

    The game joins two halves with flat bars of the pure colour along the
    middle 20 pixels of the touching edges, so the outer 6-pixel ring stays the
    pure colour and all the shading lives in the middle or in the corners.
    """
    size = (32, 32)
    img = Image.new("RGB", size, BOARD)
    paint(img, mask(size, rrect((1, 1, 31, 31), 11)), colour)
    # A soft dome of light in the middle, fading to the pure colour by the ring.
    yy, xx = np.mgrid[0:32, 0:32] + 0.5
    d = np.hypot((xx - 15.0) / 10.0, (yy - 15.0) / 10.0)
    dome = (1 - smooth(d)) * (np.abs(xx - 16) < 10) * (np.abs(yy - 16) < 10)
    paint(img, Image.fromarray(np.rint(dome * 255).astype(np.uint8), "L"), shade(colour, 0.3), 0.9)
    paint(img, mask(size, rrect((8, 7, 20, 12.5), 2.8)), (255, 255, 255), 0.62)
    paint(img, mask(size, oval((21, 7.5, 24.5, 11))), (255, 255, 255), 0.55)
    return img


# ---------------------------------------------------------------- pointer

ARROW = [(0.0, -0.5), (0.0, 22.5), (4.4, 17.6), (8.3, 26.6), (11.9, 25.0), (8.1, 16.3), (14.8, 16.3)]


def arrow(scale, keyed):
    w, h = 16 * scale, 32 * scale
    pts = [(x * scale, y * scale) for x, y in ARROW]
    ss = 8
    pad = 4 * ss
    # Padded so the outline erosion also works along the picture's edges.
    big = Image.new("L", (w * ss + 2 * pad, h * ss + 2 * pad), 0)
    ImageDraw.Draw(big).polygon([(x * ss + pad, y * ss + pad) for x, y in pts], fill=255)
    inner = big.filter(ImageFilter.MinFilter(2 * int(1.25 * scale * ss) + 1))
    box = (pad, pad, pad + w * ss, pad + h * ss)
    big, inner = big.crop(box), inner.crop(box)
    outer = np.asarray(big.reduce(ss), float) / 255
    fillc = np.asarray(inner.reduce(ss), float)[..., None] / 255
    ink = np.array(INK, float)
    body = np.array(mix(CREAM, (255, 232, 150), 0.35), float)
    rows = np.linspace(0, 1, h)[:, None, None]
    body = body * (1 - 0.12 * rows)
    col = ink * (1 - fillc) + body * fillc
    if keyed:
        inside = outer >= 0.5
        inside[0, 0] = True
        out = np.where(inside[..., None], np.minimum(col, 250), 255)
    else:
        out = col * outer[..., None] + 255 * (1 - outer[..., None])
        out[0, 0] = ink
    return Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGB")


# ---------------------------------------------------------------- all of it

def build():
    """Returns {relative path: (PIL image, format)}."""
    out = {}
    gen = generic()
    out["generic.bmp"] = gen
    back = gen.convert("RGB")
    out["waiting.jpg"] = waiting(back)
    out["nogames.jpg"] = notice(back, "no games found", "yellow", 1)
    out["foundgame.jpg"] = notice(back, "game found!", "blue", 2)
    out["win.bmp"] = win(back)
    out["lose.bmp"] = lose(back)
    out["quit.bmp"] = quit_banner(back)
    out.update(network_pictures.build(panel_on, back))

    menu = hostjoin()
    out["hostjoin.jpg"] = menu
    seen = jpeg_roundtrip(menu)
    out["single.bmp"] = button(seen, (140, 150), (520, 150), BLUE, "single player", "S", 46, 34)
    out["host.jpg"] = button(seen, (315, 325), (170, 100), RED, "host game", "H", 20, 20, two_rows=True)
    out["join.jpg"] = button(seen, (315, 450), (170, 100), mix(YELLOW, (255, 170, 20), 0.3), "join game", "J",
                             20, 20, border=(140, 80, 6), two_rows=True)
    out["computer.jpg"] = button(seen, (520, 387), (170, 100), mix(RED, BLUE, 0.55), "vs computer", "C", 20, 20,
                                 two_rows=True)

    out["intro.jpg"] = intro()
    out["background1.bmp"] = background()
    import play_pictures
    out.update(play_pictures.build(back, out["background1.bmp"].convert("RGB")))
    for name, rgb in CAPSULE.items():
        out[f"{name}.bmp"] = capsule_half(rgb)
    out["cursor.bmp"] = arrow(1, True)
    out["cursor.jpg"] = arrow(2, False)
    for stem, im in virus.frames():
        out[f"{stem}.bmp"] = im
    return out


def save(img, path):
    if path.endswith(".jpg"):
        img.convert("RGB").save(path, "JPEG", **JPEG_OPTS)
    else:
        img.save(path, "BMP")
