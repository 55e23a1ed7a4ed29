"""Small additive synthesiser shared by the sound effects and the music.

Tones are sums of sine harmonics, so nothing aliases and no filter state is
needed; noise is filtered in the frequency domain.  Every random source is
seeded, so output is identical from run to run.
"""
import wave

import numpy as np

SR = 44100


def midi_hz(n):
    return 440.0 * 2.0 ** ((n - 69) / 12.0)


def seconds(n):
    return np.arange(int(round(n * SR))) / SR


def adsr(n, a, d, s, r, hold=None):
    """Envelope of n samples: attack, decay to sustain level s, release over the last r seconds."""
    t = np.arange(n) / SR
    hold = n / SR - r if hold is None else hold
    env = np.where(t < a, t / max(a, 1e-9), s + (1 - s) * np.exp(-(t - a) / max(d, 1e-9)))
    rel = np.clip((t - hold) / max(r, 1e-9), 0, 1)
    return env * (1 - rel) ** 2


def tone(freq, n, harmonics, vib_rate=0.0, vib_depth=0.0, vib_delay=0.0, phase0=0.0):
    """freq: a number or a per-sample array; harmonics: amplitudes of partials 1, 2, 3..."""
    f = np.broadcast_to(np.asarray(freq, float), (n,)).copy()
    if vib_depth:
        t = np.arange(n) / SR
        ramp = np.clip((t - vib_delay) / 0.15, 0, 1)
        f *= 1 + vib_depth * ramp * np.sin(2 * np.pi * vib_rate * t)
    ph = 2 * np.pi * np.cumsum(f) / SR + phase0
    out = np.zeros(n)
    top = f.max()
    for k, a in enumerate(harmonics, 1):
        if a and k * top < 16000:
            out += a * np.sin(k * ph)
    return out


def noise(n, seed):
    return np.random.default_rng(seed).standard_normal(n)


def band(x, lo, hi, order=2):
    """Butterworth-shaped band-pass between lo and hi Hz (0 / Nyquist to skip a side)."""
    X = np.fft.rfft(x)
    f = np.maximum(np.fft.rfftfreq(len(x), 1 / SR), 1e-3)
    g = np.ones_like(f)
    if lo > 0:
        g /= np.sqrt(1 + (lo / f) ** (2 * order))
    if hi < SR / 2:
        g /= np.sqrt(1 + (f / hi) ** (2 * order))
    return np.fft.irfft(X * g, len(x))


def place(buf, sig, start):
    """Add sig into buf at sample start (clipped at the end)."""
    start = int(round(start))
    end = min(len(buf), start + len(sig))
    if end > start:
        buf[start:end] += sig[:end - start]


def to_peak(x, dbfs):
    return x * (10 ** (dbfs / 20) / np.max(np.abs(x)))


def fade_edges(x, ms_in=2.0, ms_out=8.0):
    """Short fades so a sound never starts or stops with a click."""
    x = x.copy()
    a, b = int(SR * ms_in / 1000), int(SR * ms_out / 1000)
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def write_wav(path, x):
    data = np.clip(np.rint(x * 32767), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(data.tobytes())
