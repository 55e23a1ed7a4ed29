"""Pictures around the game itself: pause, leaving a match, the versus badge, the viruses
counter's panel and the way back to the menu. Each is painted on a crop of the screen it is
drawn over, at the place it is drawn, so its rounded corners blend in."""
import numpy as np
from PIL import Image

from art import BLUE, CREAM, INK, NAVY, RED, glossy, keycap, label, mix, text_width

# Where the game draws them (left, top), and their sizes.
AGAIN_AT, AGAIN_SIZE = (150, 512), (500, 56)
PANEL_AT, PANEL_SIZE = (180, 215), (440, 170)
VERSUS_AT, VERSUS_SIZE = (622, 40), (128, 48)
VIRUSES_AT, VIRUSES_SIZE = (38, 272), (154, 76)
# The veil the game lays over the playing screen while paused, as A8R8G8B8 0xA0101830.
VEIL_ALPHA, VEIL = 0xA0 / 255.0, (0x10, 0x18, 0x30)


def crop(back, at, size):
    return back.crop((at[0], at[1], at[0] + size[0], at[1] + size[1])).convert("RGB")


def veiled(back):
    arr = np.asarray(back.convert("RGB"), dtype=np.float64)
    out = arr * (1 - VEIL_ALPHA) + np.array(VEIL, dtype=np.float64) * VEIL_ALPHA
    return Image.fromarray(np.round(out).astype(np.uint8), "RGB")


def keyed_line(img, y, parts, px, ink, key_ink=INK):
    """One line of words and keycaps, centred: parts are ("text", s) or ("key", s)."""
    gap = px * 0.4
    widths = [text_width(s, px) if kind == "text" else max(px * 1.55, text_width(s, px) + px * 0.9)
              for kind, s in parts]
    x = img.size[0] / 2 - (sum(widths) + gap * (len(parts) - 1)) / 2
    for (kind, s), w in zip(parts, widths):
        if kind == "text":
            label(img, (x, y), s, px, fill=ink, anchor="lm", stroke=0, drop=False)
        else:
            keycap(img, (x + w / 2, y + 1), s, px, ink=key_ink, w=w)
        x += w + gap


def again(generic_back):
    img = crop(generic_back, AGAIN_AT, AGAIN_SIZE)
    w, h = AGAIN_SIZE
    glossy(img, (4, 3, w - 4, h - 8), 20, CREAM, border=NAVY, bw=3, shadow_px=4, gloss=0.45)
    keyed_line(img, h / 2 - 3, [("text", "press"), ("key", "Enter"), ("text", "for the menu")], 22, INK)
    return img


def panel(back, title, parts):
    img = crop(back, PANEL_AT, PANEL_SIZE)
    w, h = PANEL_SIZE
    glossy(img, (6, 4, w - 6, h - 10), 28, CREAM, border=NAVY, bw=4, shadow_px=5, gloss=0.45)
    label(img, (w / 2, 56), title, 36, fill=INK, stroke=0, drop=False)
    keyed_line(img, 114, parts, 19, mix(INK, CREAM, 0.25))
    return img


def paused(play_back):
    return panel(veiled(play_back), "paused",
                 [("key", "Esc"), ("text", "to go on"), ("key", "Q"), ("text", "for the menu")])


def leave(play_back):
    return panel(play_back, "leave the match?",
                 [("key", "Y"), ("text", "yes"), ("text", " "), ("key", "N"), ("text", "no")])


def versus(play_back):
    img = crop(play_back, VERSUS_AT, VERSUS_SIZE)
    w, h = VERSUS_SIZE
    glossy(img, (3, 3, w - 3, h - 7), 18, mix(RED, BLUE, 0.5), border=NAVY, bw=3, shadow_px=3)
    label(img, (w / 2, h / 2 - 3), "versus", 24, stroke=2.5)
    return img


def viruses(play_back):
    img = crop(play_back, VIRUSES_AT, VIRUSES_SIZE)
    w, h = VIRUSES_SIZE
    glossy(img, (4, 3, w - 4, h - 7), 18, CREAM, border=NAVY, bw=3, shadow_px=4, gloss=0.4)
    label(img, (w / 2, 17), "viruses", 17, fill=mix(INK, CREAM, 0.3), stroke=0, drop=False)
    return img


def build(generic_back, play_back):
    return {
        "again.bmp": again(generic_back),
        "paused.bmp": paused(play_back),
        "leave.bmp": leave(play_back),
        "versus.bmp": versus(play_back),
        "viruses.bmp": viruses(play_back),
    }
