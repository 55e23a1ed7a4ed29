"""The game's sound effects, written as 44.1 kHz 16-bit mono WAV files."""
import os

import numpy as np

from synth import SR, adsr, band, fade_edges, midi_hz, noise, place, to_peak, tone, write_wav

SQUAREISH = [1, 0, 0.33, 0, 0.18, 0, 0.1, 0, 0.06]
SOFT = [1, 0.35, 0.18, 0.08, 0.04]
REEDY = [1, 0.55, 0.36, 0.26, 0.18, 0.12, 0.08, 0.05]


def bell(note, length=0.5, tau=0.18):
    n = int(length * SR)
    f = midi_hz(note)
    t = np.arange(n) / SR
    body = tone(f, n, [1, 0.22, 0.12]) * np.exp(-t / tau)
    ping = tone(f * 2.76, n, [1]) * np.exp(-t / (tau * 0.3)) * 0.35
    return (body + ping) * adsr(n, 0.002, 1, 1, 0.02)


def clear():
    """Bright, quick upward chime."""
    out = np.zeros(int(0.72 * SR))
    for i, note in enumerate([84, 88, 91, 96]):
        place(out, bell(note, 0.55, 0.16 + 0.03 * i) * (0.8 + 0.1 * i), i * 0.05 * SR)
    return out


def sweep(f0, f1, dur, n):
    t = np.arange(n) / SR
    return f0 * (f1 / f0) ** np.clip(t / dur, 0, 1)


def attack():
    """Short zap with a puff of air behind it."""
    n = int(0.46 * SR)
    t = np.arange(n) / SR
    zap = tone(sweep(1500, 170, 0.3, n), n, SQUAREISH) * np.exp(-t / 0.12) * adsr(n, 0.003, 1, 1, 0.05)
    air = band(noise(n, 101), 900, 5000) * np.sin(np.pi * np.clip(t / 0.36, 0, 1)) ** 2
    air /= np.max(np.abs(air))
    return zap * 0.65 + air * 0.35


def attack_strong():
    """A heavier, longer zap: two falling tones, a wobble, a noise burst and a thump."""
    n = int(0.95 * SR)
    t = np.arange(n) / SR
    wob = 1 + 0.07 * np.sin(2 * np.pi * 28 * t)
    a = tone(sweep(2100, 95, 0.55, n) * wob, n, SQUAREISH) * np.exp(-t / 0.28)
    b = tone(sweep(1060, 52, 0.6, n) * wob, n, REEDY) * np.exp(-t / 0.32)
    burst = band(noise(n, 202), 250, 7000) * np.exp(-t / 0.22)
    burst /= np.max(np.abs(burst))
    thump = tone(sweep(120, 38, 0.4, n), n, [1, 0.15]) * np.exp(-t / 0.3)
    mix = 0.5 * a + 0.4 * b + 0.22 * burst + 0.5 * thump
    mix = np.tanh(1.3 * mix / np.max(np.abs(mix)))
    return mix * adsr(n, 0.002, 1, 1, 0.12)


def note(midi, dur, harmonics, level=1.0, vib=0.0, release=0.06):
    n = int((dur + release) * SR)
    env = adsr(n, 0.006, 0.12, 0.7, release, hold=dur)
    return level * env * tone(midi_hz(midi), n, harmonics, vib_rate=5.5, vib_depth=vib, vib_delay=0.12)


def win():
    """Happy rising arpeggio landing on a bright major chord."""
    out = np.zeros(int(1.55 * SR))
    for i, m in enumerate([67, 72, 76, 79]):
        place(out, note(m, 0.09, SQUAREISH, 0.8), i * 0.095 * SR)
    start = 4 * 0.095 * SR
    for m in (72, 76, 79, 84):
        place(out, note(m, 0.72, SOFT, 0.55, vib=0.006, release=0.3), start)
    for i, m in enumerate([88, 91, 96]):
        place(out, bell(m, 0.5, 0.14) * 0.35, start + (0.12 + i * 0.07) * SR)
    return out


def lose():
    """A falling, droopy minor phrase ending on a long sagging note."""
    out = np.zeros(int(1.75 * SR))
    t0 = 0.0
    for m in (69, 67, 64):
        place(out, note(m, 0.2, REEDY, 0.8, release=0.05), t0 * SR)
        t0 += 0.24
    n = int(0.95 * SR)
    t = np.arange(n) / SR
    f = midi_hz(63) * (midi_hz(62) / midi_hz(63)) ** np.clip((t - 0.15) / 0.5, 0, 1)
    env = adsr(n, 0.01, 0.3, 0.75, 0.35)
    place(out, 0.85 * env * tone(f, n, REEDY, vib_rate=4.2, vib_depth=0.012, vib_delay=0.2), t0 * SR)
    return out


# Peak level of each (dBFS), chosen so they sound about equally loud, with
# the strong attack a little louder than the plain one.
EFFECTS = {
    "clear.wav": (clear, -5.0),
    "attack.wav": (attack, -7.5),
    "attackstrong.wav": (attack_strong, -4.5),
    "win.wav": (win, -5.5),
    "lose.wav": (lose, -7.0),
}


def write_all(folder):
    for name, (make, peak) in EFFECTS.items():
        x = fade_edges(to_peak(make(), peak))
        write_wav(os.path.join(folder, name), x)
