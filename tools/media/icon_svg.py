"""The scalable icon: the red virus drawn as vectors, in the colours of the pictures."""
import math

BODY = "#ee303a"
LINE = "#6c0c22"
STALK = "#b9252d"
LIGHT = "#f8f8f8"
PUPIL = "#1a142c"


def _n(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def svg():
    parts = []
    cx, cy, r = 64.0, 66.0, 39.0
    knobs, turn = 8, 0.2
    for i in range(knobs):
        a = -math.pi / 2 + (i + turn) * 2 * math.pi / knobs
        dx, dy = math.cos(a), math.sin(a)
        x1, y1 = cx + dx * r * 0.7, cy + dy * r * 0.7
        x2, y2 = cx + dx * (r + 10), cy + dy * (r + 10)
        parts.append(f'<line x1="{_n(x1)}" y1="{_n(y1)}" x2="{_n(x2)}" y2="{_n(y2)}" '
                     f'stroke="{LINE}" stroke-width="14.4" stroke-linecap="round"/>')
        parts.append(f'<line x1="{_n(x1)}" y1="{_n(y1)}" x2="{_n(x2)}" y2="{_n(y2)}" '
                     f'stroke="{STALK}" stroke-width="6" stroke-linecap="round"/>')
        parts.append(f'<circle cx="{_n(x2)}" cy="{_n(y2)}" r="6" fill="{BODY}" '
                     f'stroke="{LINE}" stroke-width="4.2"/>')
    parts.append(f'<circle cx="{_n(cx)}" cy="{_n(cy)}" r="{_n(r)}" fill="url(#shade)" '
                 f'stroke="{LINE}" stroke-width="4.2"/>')
    parts.append(f'<ellipse cx="{_n(cx - r * 0.42)}" cy="{_n(cy - r * 0.52)}" rx="{_n(r * 0.24)}" '
                 f'ry="{_n(r * 0.13)}" fill="#ffffff" opacity="0.7"/>')
    # Angry eyes and a toothy grin.
    for side in (-1, 1):
        ex, ey = cx + side * 14, cy - 5
        parts.append(f'<ellipse cx="{_n(ex)}" cy="{_n(ey)}" rx="9" ry="10" fill="{LIGHT}" '
                     f'stroke="{LINE}" stroke-width="3.4"/>')
        parts.append(f'<circle cx="{_n(ex + side * -1.5)}" cy="{_n(ey + 2)}" r="5.6" fill="{PUPIL}"/>')
        parts.append(f'<path d="M{_n(ex - 11)} {_n(ey - 12 + side * 3)} L{_n(ex + 11)} '
                     f'{_n(ey - 12 - side * 3)}" stroke="{LINE}" stroke-width="4.4" '
                     f'stroke-linecap="round"/>')
    parts.append(f'<path d="M{_n(cx - 15)} {_n(cy + 14)} Q{_n(cx)} {_n(cy + 26)} {_n(cx + 15)} '
                 f'{_n(cy + 14)} Z" fill="#54122a" stroke="{LINE}" stroke-width="3"/>')
    parts.append(f'<path d="M{_n(cx - 9)} {_n(cy + 15)} L{_n(cx - 5)} {_n(cy + 21)} L{_n(cx - 1)} '
                 f'{_n(cy + 16)} Z M{_n(cx + 9)} {_n(cy + 15)} L{_n(cx + 5)} {_n(cy + 21)} '
                 f'L{_n(cx + 1)} {_n(cy + 16)} Z" fill="#f4f0e4"/>')
    body = "\n  ".join(parts)
    return f'''<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="128" height="128" viewBox="0 0 128 128">
  <defs>
    <radialGradient id="shade" cx="0.36" cy="0.3" r="0.8">
      <stop offset="0" stop-color="#ff6a70"/>
      <stop offset="0.55" stop-color="{BODY}"/>
      <stop offset="1" stop-color="#a41f2a"/>
    </radialGradient>
  </defs>
  {body}
</svg>
'''
