"""The pictures of finding the other player: the search in progress, the host's
addresses, and the strip of characters the game writes addresses (and counts) with.
"""
import numpy as np
from PIL import Image

from art import (BOARD, CREAM, INK, NAVY, keycap, label, mask, paint, rrect, shade, text,
                 text_width)


# The strip's characters in order, one cell each; the game's drawing code lists them the same.
GLYPHS = "0123456789.:/-"
CELL = (24, 32)
GLYPH_PX = 26
BASELINE = 25.5
LIGHT = (248, 248, 248)  # whitest colour allowed inside a keyed picture
KEY = (255, 255, 255)

# Where the game draws into these panels, in panel coordinates.
PROGRESS_WELL = (150, 68, 510, 88)
ADDRESS_WELL = (40, 46, 560, 146)


def digit_strip():
    """Near-white characters with a dark outline on the white key, hard-edged so no pale
    halo shows; the game tints them with the quad colour."""
    w, h = CELL
    size = (w * len(GLYPHS), h)
    outer = np.zeros((h, size[0]))
    inner = np.zeros((h, size[0]))
    for i, ch in enumerate(GLYPHS):
        at = (i * w + w / 2, BASELINE)
        outer = np.maximum(outer, np.asarray(mask(size, text(at, ch, GLYPH_PX, "ms", stroke=2.6)), float))
        inner = np.maximum(inner, np.asarray(mask(size, text(at, ch, GLYPH_PX, "ms")), float))
    inside = outer >= 128
    t = (inner / 255.0)[..., None]
    colour = np.array(INK, float) * (1 - t) + np.array(LIGHT, float) * t
    out = np.where(inside[..., None], colour, np.array(KEY, float))
    return Image.fromarray(np.clip(np.rint(out), 0, 255).astype(np.uint8), "RGB")


def well(img, box, radius=6):
    x0, y0, x1, y1 = box
    paint(img, mask(img.size, rrect((x0 - 4, y0 - 4, x1 + 4, y1 + 4), radius + 4)), shade(NAVY, -0.35))
    paint(img, mask(img.size, rrect(box, radius)), BOARD)


def press_to(img, centre, key, words, px):
    """'press [key] words', centred."""
    t1 = "press"
    kw = text_width(key, px) + px * 0.9
    gap = 10
    total = text_width(t1, px) + gap + kw + gap + text_width(words, px)
    x = centre[0] - total / 2
    y = centre[1]
    paint(img, mask(img.size, text((x, y), t1, px, "lm")), shade(INK, 0.25))
    x += text_width(t1, px) + gap
    keycap(img, (x + kw / 2, y), key, px)
    x += kw + gap
    paint(img, mask(img.size, text((x, y), words, px, "lm")), shade(INK, 0.25))


def searching(panel_on, back):
    img = panel_on(back, (100, 150), (600, 160), CREAM)
    # The left of the panel stays clear: the game draws a dancing virus there.
    label(img, (330, 38), "searching for a game...", 30, fill=INK, stroke=0, drop=False)
    well(img, PROGRESS_WELL, radius=4)
    press_to(img, (330, 122), "Esc", "to go back", 22)
    return img


def addresses(panel_on, back):
    img = panel_on(back, (100, 330), (600, 190), CREAM)
    label(img, (300, 24), "this computer's addresses", 24, fill=INK, stroke=0, drop=False)
    well(img, ADDRESS_WELL, radius=10)
    paint(img, mask(img.size, text((300, 161), "if join finds nothing:  medivox --join ADDRESS", 17)),
          shade(INK, 0.25))
    return img


def build(panel_on, back):
    """Returns {file name: picture}; `back` is the backdrop the panels sit on."""
    return {
        "digits.bmp": digit_strip(),
        "searching.jpg": searching(panel_on, back),
        "addresses.jpg": addresses(panel_on, back),
    }
