"""The in-game tune: 32 bars at 120 bpm (64 s) in C major, made to loop.

Lead, bass, arpeggio and drums are rendered with the additive synth, the
note tails that run past the end are folded back onto the start so the loop
point is seamless, and the result is encoded with lame.
"""
import os
import subprocess
import tempfile

import numpy as np

from synth import SR, adsr, band, midi_hz, noise, place, tone, write_wav

BPM = 120
EIGHTH = 60.0 / BPM / 2
BAR = 8 * EIGHTH
BARS = 32
NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

CHORDS = ("C Am F G C Am Dm G "
          "C Am F G C Em G C "
          "F G Em Am F G Am G "
          "C Am F G C Am Dm G").split()
TRIADS = {"C": (0, 4, 7), "Am": (9, 12, 16), "F": (5, 9, 12), "G": (7, 11, 14), "Dm": (2, 5, 9), "Em": (4, 7, 11)}

# Each bar is eight eighth-notes long; "r" is a rest.
THEME = [
    "E5:2 G5:1 A5:1 G5:2 E5:2", "C5:2 E5:1 D5:1 C5:2 A4:2", "F5:2 A5:1 G5:1 F5:2 C5:2", "D5:3 E5:1 D5:2 B4:2",
    "E5:2 G5:1 A5:1 G5:2 C6:2", "B5:2 A5:1 G5:1 E5:4", "F5:2 E5:1 D5:1 A5:2 F5:2",
]
MELODY = THEME + ["D5:4 r:2 B4:1 D5:1"] + [
    "E5:2 G5:1 A5:1 G5:2 E5:2", "C5:2 E5:1 D5:1 C5:2 E5:2", "F5:2 A5:1 C6:1 A5:2 F5:2", "G5:3 A5:1 G5:2 D5:2",
    "E5:1 F5:1 G5:2 C6:2 G5:2", "B5:2 G5:1 E5:1 B4:2 E5:2", "D5:2 F5:1 E5:1 D5:2 B4:2", "C5:6 r:2",
    "A5:3 G5:1 F5:2 A5:2", "G5:3 F5:1 D5:2 B4:2", "E5:3 D5:1 E5:2 G5:2", "A5:4 E5:2 C5:2",
    "F5:2 G5:2 A5:2 C6:2", "B5:2 A5:2 G5:2 D5:2", "E5:2 A5:2 C6:2 B5:2", "G5:4 r:2 F5:1 G5:1",
] + THEME + ["D5:2 E5:1 F5:1 G5:2 F5:1 D5:1"]

LEAD = [1, 0.42, 0.26, 0.12, 0.08, 0.04, 0.025]
BASS = [1, 0.3, 0.12, 0.05]
ARP = [1, 0.5, 0.3, 0.18, 0.1]


def parse(bar):
    out, pos = [], 0
    for tok in bar.split():
        name, dur = tok.split(":")
        dur = int(dur)
        if name != "r":
            out.append((pos, dur, 12 * (int(name[-1]) + 1) + NAMES[name[0]]))
        pos += dur
    assert pos == 8, bar
    return out


def voice(midi, dur, harmonics, a=0.008, d=0.15, s=0.65, r=0.08, vib=0.0):
    n = int((dur + r) * SR)
    env = adsr(n, a, d, s, r, hold=dur)
    return env * tone(midi_hz(midi), n, harmonics, vib_rate=5.2, vib_depth=vib, vib_delay=0.18)


def kick(n=int(0.35 * SR)):
    t = np.arange(n) / SR
    f = 48 + 110 * np.exp(-t / 0.035)
    return tone(f, n, [1]) * np.exp(-t / 0.11) * adsr(n, 0.001, 1, 1, 0.03)


def snare(n=int(0.22 * SR)):
    t = np.arange(n) / SR
    hiss = band(noise(n, 7), 1200, 7000)
    hiss /= np.max(np.abs(hiss))
    body = tone(190, n, [1, 0.3]) * np.exp(-t / 0.05)
    return (0.7 * hiss * np.exp(-t / 0.07) + 0.5 * body) * adsr(n, 0.001, 1, 1, 0.02)


def hat(n=int(0.06 * SR)):
    t = np.arange(n) / SR
    h = band(noise(n, 9), 7000, 13000)
    return h / np.max(np.abs(h)) * np.exp(-t / 0.018)


def render():
    length = int(BARS * BAR * SR)
    tail = int(3 * SR)
    lead = np.zeros(length + tail)
    bass = np.zeros(length + tail)
    arp = np.zeros(length + tail)
    drums = np.zeros(length + tail)
    K, S, Hh = kick(), snare(), hat()

    for b in range(BARS):
        t0 = b * BAR
        section = b // 8
        for pos, dur, m in parse(MELODY[b]):
            place(lead, voice(m, dur * EIGHTH - 0.02, LEAD, vib=0.004 if dur >= 3 else 0.0), (t0 + pos * EIGHTH) * SR)

        chord = CHORDS[b]
        root = 36 + TRIADS[chord][0] % 12
        if section == 2:
            pattern = [root, root + 12] * 4
            steps = [(i, 1, p) for i, p in enumerate(pattern)]
        else:
            fifth = root + 7
            steps = [(0, 2, root), (2, 2, fifth), (4, 2, root + 12), (6, 2, fifth)]
        for pos, dur, m in steps:
            place(bass, voice(m, dur * EIGHTH - 0.03, BASS, a=0.005, d=0.2, s=0.55, r=0.05), (t0 + pos * EIGHTH) * SR)

        if section > 0:
            tones = [60 + x for x in TRIADS[chord]]
            seq = tones + [tones[0] + 12] + tones[::-1][:-1] + [tones[0]] + tones[1:] + [tones[0] + 12, tones[1] + 12]
            for i in range(16):
                m = seq[i % len(seq)]
                place(arp, voice(m, EIGHTH / 2 * 0.6, ARP, a=0.003, d=0.05, s=0.3, r=0.06),
                      (t0 + i * EIGHTH / 2) * SR)

        for beat in range(4):
            at = (t0 + beat * 2 * EIGHTH) * SR
            if beat in (0, 2) or (section == 2 and beat == 3 and b % 2):
                place(drums, K, at + (EIGHTH * SR if (section == 2 and beat == 3) else 0))
            if section > 0 and beat in (1, 3):
                place(drums, S * 0.55, at)
            for half in (0, 1):
                place(drums, Hh * (0.14 if half else 0.22), at + half * EIGHTH * SR)
        if b == BARS - 1:
            # A small snare run leads back round to the top.
            for i in range(4):
                place(drums, S * (0.25 + 0.08 * i), (t0 + 6 * EIGHTH + i * EIGHTH / 2) * SR)

    mix = 0.30 * lead + 0.34 * bass + 0.075 * arp + 0.42 * drums
    loop = mix[:length].copy()
    loop[:tail] += mix[length:]
    # A soft dotted-eighth echo on the whole mix, wrapped round the loop.
    d = int(3 * EIGHTH * SR)
    wet = 0.16 * np.roll(loop, d) + 0.06 * np.roll(loop, 2 * d)
    loop = loop + band(wet, 150, 5000)
    return loop


def master(x, rms_db=-13.4, ceiling_db=-1.5):
    x = x - x.mean()
    x = x * (10 ** (rms_db / 20) / np.sqrt(np.mean(x * x)))
    c = 10 ** (ceiling_db / 20)
    # Gentle soft knee above 70% of the ceiling instead of hard clipping.
    k = 0.7 * c
    over = np.abs(x) > k
    y = x.copy()
    y[over] = np.sign(x[over]) * (k + (c - k) * np.tanh((np.abs(x[over]) - k) / (c - k)))
    return y


def write_all(folder):
    x = master(render())
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "tune.wav")
        write_wav(wav, x)
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-b", "96", "-q", "2",
                        wav, os.path.join(folder, "music1.mp3")], check=True)
