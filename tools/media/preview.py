"""Composite every screen from a media folder the way the game draws it.

usage: preview.py [MEDIA_DIR] [OUT_DIR]    (defaults: ./media, /tmp/medivox-preview)
Writes one PNG per screen, plus virus sheets scaled with nearest and linear
sampling, so the art can be judged in place rather than file by file.
"""
import os
import subprocess
import sys
import wave

import numpy as np
from PIL import Image

def load(media, name, keyed=False):
    im = Image.open(os.path.join(media, name)).convert("RGB")
    a = np.asarray(im, float)
    alpha = np.ones(a.shape[:2])
    if keyed:
        alpha[np.all(np.asarray(im) == 255, axis=2)] = 0.0
    return a, alpha


def scale(rgb, alpha, w, h, linear):
    """Stretch like a GPU sampler: texel centres, straight (not premultiplied) alpha."""
    sh, sw = alpha.shape
    xs = (np.arange(w) + 0.5) * sw / w - 0.5
    ys = (np.arange(h) + 0.5) * sh / h - 0.5
    if not linear:
        xi = np.clip(np.floor(xs + 0.5).astype(int), 0, sw - 1)
        yi = np.clip(np.floor(ys + 0.5).astype(int), 0, sh - 1)
        return rgb[yi][:, xi], alpha[yi][:, xi]
    x0 = np.clip(np.floor(xs).astype(int), 0, sw - 1)
    y0 = np.clip(np.floor(ys).astype(int), 0, sh - 1)
    x1 = np.clip(x0 + 1, 0, sw - 1)
    y1 = np.clip(y0 + 1, 0, sh - 1)
    fx = np.clip(xs - np.floor(xs), 0, 1)[None, :]
    fy = np.clip(ys - np.floor(ys), 0, 1)[:, None]

    def s(a):
        top = a[y0][:, x0] * (1 - fx[..., None] if a.ndim == 3 else 1 - fx) + \
            a[y0][:, x1] * (fx[..., None] if a.ndim == 3 else fx)
        bot = a[y1][:, x0] * (1 - fx[..., None] if a.ndim == 3 else 1 - fx) + \
            a[y1][:, x1] * (fx[..., None] if a.ndim == 3 else fx)
        f = fy[..., None] if a.ndim == 3 else fy
        return top * (1 - f) + bot * f
    return s(rgb), s(alpha)


class Screen:
    def __init__(self, media, linear=True):
        self.media = media
        self.linear = linear
        self.px = np.zeros((600, 800, 3))

    def draw(self, name, rect, keyed=False):
        x0, y0, x1, y1 = rect
        rgb, a = load(self.media, name, keyed)
        rgb, a = scale(rgb, a, x1 - x0, y1 - y0, self.linear)
        cx0, cy0, cx1, cy1 = max(x0, 0), max(y0, 0), min(x1, 800), min(y1, 600)
        rgb = rgb[cy0 - y0:cy1 - y0, cx0 - x0:cx1 - x0]
        a = a[cy0 - y0:cy1 - y0, cx0 - x0:cx1 - x0, None]
        dst = self.px[cy0:cy1, cx0:cx1]
        self.px[cy0:cy1, cx0:cx1] = dst * (1 - a) + rgb * a

    def fill(self, rect, colour):
        x0, y0, x1, y1 = rect
        self.px[y0:y1, x0:x1] = colour

    def pointer(self, x, y):
        self.draw("cursor.bmp", (x, y, x + 16, y + 32), keyed=True)

    def save(self, path):
        Image.fromarray(np.clip(np.rint(self.px), 0, 255).astype(np.uint8), "RGB").save(path)


FULL = (0, 0, 800, 600)
BAR = {"red": (255, 0, 0), "blue": (0, 0, 255), "yellow": (255, 255, 0)}


def playing(media, linear, frame):
    s = Screen(media, linear)
    s.draw("background1.bmp", FULL)
    cell = lambda c, r: (270 + 32 * c, 60 + 32 * r, 302 + 32 * c, 92 + 32 * r)
    vf = {"blue": [1, 2, 3], "red": [1, 2, 3], "yellow": [1, 1, 3]}
    viruses = [(0, 9, "red"), (2, 10, "blue"), (5, 9, "yellow"), (7, 11, "red"), (1, 12, "yellow"),
               (4, 12, "blue"), (6, 13, "red"), (3, 14, "yellow"), (0, 14, "blue"), (7, 14, "yellow"),
               (2, 13, "red"), (5, 11, "blue")]
    for c, r, k in viruses:
        s.draw(f"{k}virus{vf[k][frame]}.bmp", cell(c, r), keyed=True)
    # Lying capsules: halves plus the bar the game draws between them.
    for c, r, a, b in [(1, 6, "red", "blue"), (4, 8, "yellow", "yellow"), (5, 14, "blue", "red")]:
        s.draw(f"{a}.bmp", cell(c, r))
        s.draw(f"{b}.bmp", cell(c + 1, r))
        X, Y = cell(c, r)[:2]
        s.fill((X + 26, Y + 6, X + 32, Y + 26), BAR[a])
        s.fill((X + 32, Y + 6, X + 38, Y + 26), BAR[b])
    # Standing capsules.
    for c, r, a, b in [(3, 2, "blue", "yellow"), (6, 9, "red", "red"), (1, 10, "yellow", "blue")]:
        s.draw(f"{a}.bmp", cell(c, r))
        s.draw(f"{b}.bmp", cell(c, r + 1))
        X, Y = cell(c, r)[:2]
        s.fill((X + 6, Y + 26, X + 26, Y + 32), BAR[a])
        s.fill((X + 6, Y + 32, X + 26, Y + 38), BAR[b])
    for c, r, k in [(0, 13, "blue"), (3, 13, "red"), (6, 12, "yellow"), (2, 11, "yellow")]:
        s.draw(f"{k}.bmp", cell(c, r))
    s.draw("red.bmp", (98, 162, 130, 194))
    s.draw("yellow.bmp", (98, 194, 130, 226))
    s.fill((104, 188, 124, 194), BAR["red"])
    s.fill((104, 194, 124, 200), BAR["yellow"])
    s.draw(f"bluevirus{vf['blue'][frame]}.bmp", (50, 360, 178, 488), keyed=True)
    s.draw(f"redvirus{vf['red'][frame]}.bmp", (622, 120, 750, 248), keyed=True)
    s.draw(f"yellowvirus{vf['yellow'][frame]}.bmp", (622, 360, 750, 488), keyed=True)
    s.pointer(700, 60)
    return s


def spectrogram(path, out, seconds=None):
    """Log-frequency spectrogram with the waveform envelope above it."""
    with wave.open(path) as w:
        sr = w.getframerate()
        x = np.frombuffer(w.readframes(w.getnframes()), "<i2").astype(float) / 32768
        if w.getnchannels() == 2:
            x = x.reshape(-1, 2).mean(axis=1)
    if seconds:
        x = x[: int(seconds * sr)]
    hop, win = 256, 2048
    frames = max(1, (len(x) - win) // hop)
    cols = min(frames, 1200)
    step = frames / cols
    img = np.zeros((300, cols))
    f = np.fft.rfftfreq(win, 1 / sr)
    bins = np.geomspace(40, 16000, 301)
    idx = np.searchsorted(f, bins)
    for c in range(cols):
        i = int(c * step) * hop
        seg = x[i:i + win] * np.hanning(win)
        mag = np.abs(np.fft.rfft(seg, win))
        col = np.array([mag[idx[k]:max(idx[k + 1], idx[k] + 1)].max() for k in range(300)])
        img[:, c] = 20 * np.log10(col + 1e-9)
    img = np.clip((img + 90) / 90, 0, 1)[::-1]
    env = np.zeros((80, cols))
    for c in range(cols):
        i = int(c * step) * hop
        p = np.abs(x[i:i + hop * max(1, int(step))]).max() if i < len(x) else 0
        h = int(p * 80)
        env[80 - h:, c] = 1
    pic = np.vstack([env, np.ones((2, cols)) * 0.5, img])
    Image.fromarray((pic * 255).astype(np.uint8), "L").save(out)


def main():
    media = sys.argv[1] if len(sys.argv) > 1 else "media"
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp/medivox-preview"
    os.makedirs(out, exist_ok=True)

    s = Screen(media)
    s.draw("intro.jpg", FULL)
    s.draw("bluevirus1.bmp", (20, 200, 148, 328), keyed=True)
    s.draw("redvirus1.bmp", (652, 200, 780, 328), keyed=True)
    s.save(f"{out}/intro.png")

    s = Screen(media)
    s.draw("hostjoin.jpg", FULL)
    s.draw("single.bmp", (140, 150, 660, 300))
    s.draw("host.jpg", (315, 325, 485, 425))
    s.draw("join.jpg", (315, 450, 485, 550))
    s.pointer(420, 380)
    s.save(f"{out}/menu.png")

    s = Screen(media)
    s.draw("generic.bmp", FULL)
    s.draw("waiting.jpg", (100, 150, 700, 310))
    s.save(f"{out}/waiting.png")

    for name, words, rect, qy in [("nogames", "nogames.jpg", (110, 150, 690, 250), 350),
                                  ("won", "win.bmp", (140, 150, 720, 320), 350),
                                  ("lost", "lose.bmp", (140, 150, 660, 350), 400),
                                  ("found", "foundgame.jpg", (110, 150, 690, 250), 350)]:
        s = Screen(media)
        s.draw("generic.bmp", FULL)
        s.draw("quit.bmp", (50, qy, 750, qy + 100))
        s.draw(words, rect)
        s.save(f"{out}/{name}.png")

    for linear in (False, True):
        tag = "linear" if linear else "nearest"
        for fr in range(3):
            playing(media, linear, fr).save(f"{out}/playing-{tag}-{fr + 1}.png")

    # Virus sheet: every frame at 128 and 32, both samplers, on board and sky colours.
    names = [f"{k}virus{i}.bmp" for k, n in (("blue", 3), ("red", 3), ("yellow", 3)) for i in range(1, n + 1)
             if os.path.exists(os.path.join(media, f"{k}virus{i}.bmp"))]
    sheet = Screen(media)
    sheet.px[:] = (22, 26, 54)
    sheet.px[300:] = (150, 186, 248)
    for i, n in enumerate(names):
        x = 8 + i * 98
        for lin, y in ((False, 10), (True, 320)):
            sheet.linear = lin
            sheet.draw(n, (x - 8, y, x + 120, y + 128), keyed=True)
            sheet.draw(n, (x + 20, y + 140, x + 52, y + 172), keyed=True)
    sheet.save(f"{out}/viruses.png")

    cur = Image.open(os.path.join(media, "cursor.bmp")).resize((128, 256), Image.NEAREST)
    cur.save(f"{out}/cursor-x8.png")
    for name in sorted(os.listdir(os.path.join(media, "wavs"))):
        spectrogram(os.path.join(media, "wavs", name), f"{out}/sound-{name[:-4]}.png")
    mp3s = os.path.join(media, "mp3")
    for name in sorted(os.listdir(mp3s)) if os.path.isdir(mp3s) else []:
        wav = f"{out}/{name[:-4]}.wav"
        subprocess.run(["lame", "--quiet", "--decode", os.path.join(mp3s, name), wav], check=True)
        spectrogram(wav, f"{out}/music-{name[:-4]}-first20s.png", seconds=20)
    print(out)


if __name__ == "__main__":
    main()
