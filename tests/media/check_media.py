"""Checks the media folder against what the game's loaders and drawing rely on.

usage: /usr/bin/python3 tests/media/check_media.py [MEDIA_DIR]
Exits non-zero and lists every problem found.
"""
import os
import struct
import sys
import wave
from collections import deque

import numpy as np
from PIL import Image

BOARD_BOX = (270, 60, 526, 540)
NEXT_AREA = (90, 154, 138, 234)
PURE = {"red": (255, 0, 0), "blue": (0, 0, 255), "yellow": (255, 255, 0)}

# name: (width, height, keyed)
PICTURES = {
    "host.jpg": (170, 100, False), "join.jpg": (170, 100, False), "nogames.jpg": (580, 100, False),
    "foundgame.jpg": (580, 100, False), "cursor.bmp": (16, 32, True), "cursor.jpg": (32, 64, False),
    "waiting.jpg": (600, 160, False), "background1.bmp": (800, 600, False),
    "win.bmp": (580, 170, False), "lose.bmp": (520, 200, False), "intro.jpg": (800, 600, False),
    "hostjoin.jpg": (800, 600, False), "red.bmp": (32, 32, False), "blue.bmp": (32, 32, False),
    "yellow.bmp": (32, 32, False), "generic.bmp": (800, 600, False), "quit.bmp": (700, 100, False),
    "single.bmp": (520, 150, False), "again.bmp": (500, 56, False), "paused.bmp": (440, 170, False),
    "leave.bmp": (440, 170, False), "versus.bmp": (128, 48, False), "viruses.bmp": (154, 76, False),
    "computer.jpg": (170, 100, False),
    "searching.jpg": (600, 160, False), "addresses.jpg": (600, 190, False),
    # 14 characters of 24 x 32: the game cuts the strip by these cells.
    "digits.bmp": (336, 32, True),
}
# Keyed pictures of characters: the key inside a 0 or an 8 is meant to show through.
OPEN_COUNTERS = {"digits.bmp"}
for _k, _frames in (("blue", (1, 2, 3)), ("red", (1, 2, 3)), ("yellow", (1, 3))):
    for _f in _frames:
        PICTURES[f"{_k}virus{_f}.bmp"] = (None, None, True)
SOUNDS = ["lose.wav", "win.wav", "attackstrong.wav", "attack.wav", "clear.wav"]

problems = []


def fail(msg):
    problems.append(msg)


def check_bmp(path, name, keyed):
    with open(path, "rb") as f:
        head = f.read(54)
    if head[:2] != b"BM" or len(head) < 54:
        return fail(f"{name}: not a BMP")
    hsize, = struct.unpack_from("<I", head, 14)
    bpp, comp = struct.unpack_from("<HI", head, 28)
    if hsize != 40:
        fail(f"{name}: info header of {hsize} bytes, the loader expects a plain 40-byte one")
    if comp != 0:
        fail(f"{name}: compressed BMP (method {comp})")
    if bpp not in (8, 24):
        fail(f"{name}: {bpp} bits per pixel")
    if keyed and bpp != 24:
        # A colour key on a palette picture matches the nearest palette entry, not white.
        fail(f"{name}: keyed picture must be 24-bit")


def check_jpeg(path, name):
    data = open(path, "rb").read()
    if data[:2] != b"\xff\xd8":
        return fail(f"{name}: not a JPEG")
    i = 2
    while i + 4 <= len(data):
        if data[i] != 0xFF:
            return fail(f"{name}: broken JPEG marker at {i}")
        m = data[i + 1]
        if m in (0xC1, 0xC2, 0xC3, 0xC9, 0xCA, 0xCB):
            return fail(f"{name}: not a baseline JPEG (SOF {m:#x})")
        if m == 0xC0 or m == 0xDA:
            return
        i += 2 + struct.unpack_from(">H", data, i + 2)[0]
    fail(f"{name}: no frame header")


def check_keyed(img, name, holes_allowed=False):
    a = np.asarray(img.convert("RGB"))
    white = np.all(a == 255, axis=2)
    h, w = white.shape
    # White reached from the border is the transparent surround; any other
    # white is a hole punched through the picture.
    seen = np.zeros_like(white)
    q = deque((y, x) for y in range(h) for x in (0, w - 1) if white[y, x])
    q.extend((y, x) for x in range(w) for y in (0, h - 1) if white[y, x])
    for y, x in q:
        seen[y, x] = True
    while q:
        y, x = q.popleft()
        for dy, dx in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            ny, nx = y + dy, x + dx
            if 0 <= ny < h and 0 <= nx < w and white[ny, nx] and not seen[ny, nx]:
                seen[ny, nx] = True
                q.append((ny, nx))
    holes = int((white & ~seen).sum())
    if holes_allowed:
        seen |= white
    elif holes:
        fail(f"{name}: {holes} white pixels inside the picture would turn transparent")
    if seen.sum() < 0.2 * white.size:
        fail(f"{name}: hardly any keyed background")
    # Edge pixels next to the keyed surround: pale ones show as a white halo.
    nb = np.zeros_like(white)
    nb[1:] |= seen[:-1]
    nb[:-1] |= seen[1:]
    nb[:, 1:] |= seen[:, :-1]
    nb[:, :-1] |= seen[:, 1:]
    edge = nb & ~white
    if edge.any() and a[edge].min(axis=1).max() > 225:
        fail(f"{name}: near-white pixels on the outline (white halo)")


def check_pictures(media):
    for name, (w, h, keyed) in PICTURES.items():
        path = os.path.join(media, name)
        if not os.path.exists(path):
            fail(f"{name}: missing")
            continue
        if name.endswith(".bmp"):
            check_bmp(path, name, keyed)
        else:
            check_jpeg(path, name)
        img = Image.open(path)
        if w and img.size != (w, h):
            fail(f"{name}: {img.size}, expected {(w, h)}")
        if keyed:
            check_keyed(img, name, holes_allowed=name in OPEN_COUNTERS)
    if os.path.exists(os.path.join(media, "cursor.bmp")):
        c = np.asarray(Image.open(os.path.join(media, "cursor.bmp")).convert("RGB"))
        if np.all(c[0, 0] == 255):
            fail("cursor.bmp: top-left pixel (the hot spot) is transparent")


def check_board(media):
    try:
        bg = np.asarray(Image.open(os.path.join(media, "background1.bmp")).convert("RGB")).astype(int)
    except OSError:
        return
    x0, y0, x1, y1 = BOARD_BOX
    board = bg[y0:y1, x0:x1].reshape(-1, 3)
    colour = board[0]
    if (board != colour).any():
        fail("background1.bmp: the board area is not one flat colour")
    x0, y0, x1, y1 = NEXT_AREA
    if (bg[y0:y1, x0:x1].reshape(-1, 3) != colour).any():
        fail("background1.bmp: the next-capsule box is not the board colour")
    for name, pure in PURE.items():
        path = os.path.join(media, f"{name}.bmp")
        if not os.path.exists(path):
            continue
        c = np.asarray(Image.open(path).convert("RGB")).astype(int)
        for y, x in ((0, 0), (0, 31), (31, 0), (31, 31)):
            if (c[y, x] != colour).any():
                fail(f"{name}.bmp: corner ({x},{y}) is {tuple(c[y, x])}, not the board colour {tuple(colour)}")
        # Pixels bordering the connector bars the game draws in the pure colour.
        beside = np.concatenate([c[6:26, 5], c[6:26, 26], c[5, 6:26], c[26, 6:26]])
        worst = np.abs(beside - np.array(pure)).max()
        if worst > 60:
            fail(f"{name}.bmp: differs by {worst} from {pure} next to the connector bars (visible seam)")


def check_sounds(media):
    for name in SOUNDS:
        path = os.path.join(media, "wavs", name)
        if not os.path.exists(path):
            fail(f"wavs/{name}: missing")
            continue
        with wave.open(path) as w:
            if w.getframerate() != 44100 or w.getsampwidth() != 2 or w.getcomptype() != "NONE":
                fail(f"wavs/{name}: not 44.1 kHz 16-bit PCM")
                continue
            x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(float) / 32768
            secs = w.getnframes() / 44100
        if not 0.2 <= secs <= 2.0:
            fail(f"wavs/{name}: {secs:.2f} s long")
        peak = 20 * np.log10(max(np.abs(x).max(), 1e-9))
        if not -12 <= peak <= -2:
            fail(f"wavs/{name}: peak {peak:.1f} dBFS")


def mp3_seconds(path):
    data = open(path, "rb").read()
    i, frames, sr = 0, 0, 0
    rates = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}
    kbps = {3: [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320],
            2: [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160]}
    while i + 4 <= len(data):
        b1, b2 = data[i + 1], data[i + 2]
        if data[i] != 0xFF or (b1 & 0xE0) != 0xE0:
            i += 1
            continue
        ver = (b1 >> 3) & 3
        br_i, sr_i = b2 >> 4, (b2 >> 2) & 3
        if ver == 1 or ((b1 >> 1) & 3) != 1 or br_i in (0, 15) or sr_i == 3:
            i += 1
            continue
        sr = rates[ver][sr_i]
        per = 1152 if ver == 3 else 576
        size = (per // 8) * kbps[3 if ver == 3 else 2][br_i] * 1000 // sr + ((b2 >> 1) & 1)
        frames += 1
        i += size
    return frames * (1152 if sr >= 32000 else 576) / sr if sr else 0.0


def check_music(media):
    folder = os.path.join(media, "mp3")
    tunes = sorted(n for n in os.listdir(folder) if n.endswith(".mp3")) if os.path.isdir(folder) else []
    if not tunes:
        return fail("mp3/: no tune")
    for name in tunes:
        secs = mp3_seconds(os.path.join(folder, name))
        if secs < 60:
            fail(f"mp3/{name}: {secs:.1f} s, shorter than a minute")
        if open(os.path.join(folder, name), "rb").read(3) == b"ID3":
            fail(f"mp3/{name}: carries an ID3 tag")


def check_size(media):
    total = sum(os.path.getsize(os.path.join(d, f)) for d, _, fs in os.walk(media) for f in fs)
    if total > 5 * 1024 * 1024:
        fail(f"media is {total / 1048576:.2f} MiB, over 5 MiB")


def main():
    media = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "media")
    check_pictures(media)
    check_board(media)
    check_sounds(media)
    check_music(media)
    check_size(media)
    for p in problems:
        print("FAIL", p)
    if problems:
        sys.exit(1)
    print("media ok")


if __name__ == "__main__":
    main()
