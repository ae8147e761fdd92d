#!/usr/bin/env python3
"""Synthesises the game's sound files into assets/sounds/ (mono, 16-bit, 44100 Hz).

Every sound is built from oscillators, filtered noise and envelopes with a fixed random seed, so
running this again gives the same files byte for byte. Standard library only.

The clips are mixed by what they are for: each is brought to its category's loudness (CATEGORIES),
so the shot and the rewards come forward and the failures are clear without being the loudest.
Loudness here is the loudest 400 ms window's RMS in dBFS (the whole clip when it is shorter),
unweighted; `--table` prints it for every clip as a Markdown table.

    python3 tools/make_sounds.py            # writes assets/sounds/*.wav
    python3 tools/make_sounds.py --out DIR  # somewhere else
"""

import argparse
import math
import os
import random
import struct
import wave

SR = 44100
TAU = 2.0 * math.pi


# ---------------------------------------------------------------------------------------------
# Building blocks


def samples(seconds):
    return int(round(seconds * SR))


def silence(seconds):
    return [0.0] * samples(seconds)


def noise(rng, seconds):
    return [rng.uniform(-1.0, 1.0) for _ in range(samples(seconds))]


def envelope(n, attack, decay, hold=0.0):
    """Linear attack, optional hold, then exponential decay with time constant `decay` (s)."""
    a = max(1, samples(attack))
    h = samples(hold)
    out = []
    k = math.exp(-1.0 / (decay * SR)) if decay > 0 else 0.0
    level = 1.0
    for i in range(n):
        if i < a:
            out.append(i / a)
        elif i < a + h:
            out.append(1.0)
        else:
            level *= k
            out.append(level)
    return out


def fade(x, fade_in=0.003, fade_out=0.01):
    """Short ramps at both ends so nothing starts or stops with a click."""
    n = len(x)
    fi, fo = min(n, samples(fade_in)), min(n, samples(fade_out))
    for i in range(fi):
        x[i] *= i / fi
    for i in range(fo):
        x[n - 1 - i] *= i / fo
    return x


def shape(x, attack, decay, hold=0.0):
    """`x` under an envelope, with its very end faded so a cut-off tail cannot click."""
    return fade(mul(x, envelope(len(x), attack, decay, hold)), 0.0, 0.004)


def mul(x, y):
    return [a * b for a, b in zip(x, y)]


def gain(x, g):
    return [a * g for a in x]


def mix_into(buf, sig, start_seconds=0.0, g=1.0, wrap=False):
    """Adds `sig` into `buf` from a start time; with `wrap` the part past the end comes round
    to the beginning (what makes a loop seamless)."""
    start = samples(start_seconds)
    n = len(buf)
    for i, v in enumerate(sig):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        buf[j] += v * g
    return buf


def lowpass(x, cutoff):
    a = math.exp(-TAU * cutoff / SR)
    y, out = 0.0, []
    for v in x:
        y = (1.0 - a) * v + a * y
        out.append(y)
    return out


def highpass(x, cutoff):
    return [v - l for v, l in zip(x, lowpass(x, cutoff))]


def biquad_coeffs(kind, f0, q):
    w = TAU * f0 / SR
    alpha = math.sin(w) / (2.0 * q)
    cw = math.cos(w)
    if kind == "band":
        b0, b1, b2 = alpha, 0.0, -alpha
    elif kind == "low":
        b0, b1, b2 = (1 - cw) / 2, 1 - cw, (1 - cw) / 2
    else:  # high
        b0, b1, b2 = (1 + cw) / 2, -(1 + cw), (1 + cw) / 2
    a0, a1, a2 = 1 + alpha, -2 * cw, 1 - alpha
    return b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0


def biquad(x, kind, f0, q=0.707, f0_of_time=None):
    """RBJ biquad; `f0_of_time(t)` sweeps the centre (coefficients renewed every 32 samples)."""
    b0, b1, b2, a1, a2 = biquad_coeffs(kind, f0, q)
    x1 = x2 = y1 = y2 = 0.0
    out = []
    for i, v in enumerate(x):
        if f0_of_time and i % 32 == 0:
            b0, b1, b2, a1, a2 = biquad_coeffs(kind, min(f0_of_time(i / SR), SR * 0.45), q)
        y = b0 * v + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2
        x2, x1, y2, y1 = x1, v, y1, y
        out.append(y)
    return out


def sine_sweep(seconds, f_start, f_end, curve=1.0):
    """A sine whose frequency glides from f_start to f_end (exponential glide when curve > 0)."""
    n = samples(seconds)
    phase, out = 0.0, []
    for i in range(n):
        t = i / max(1, n - 1)
        f = f_start * (f_end / f_start) ** (t ** curve)
        phase += TAU * f / SR
        out.append(math.sin(phase))
    return out


def tone(seconds, freq, partials=((1, 1.0),), vibrato=0.0, vibrato_rate=5.5, detune=0.0):
    """Sum of sine partials (ratio, weight) at `freq`, with optional vibrato (in semitones)."""
    n = samples(seconds)
    phases = [0.0] * len(partials)
    out = []
    for i in range(n):
        t = i / SR
        f = freq * (1.0 + detune) * 2 ** (vibrato * math.sin(TAU * vibrato_rate * t) / 12.0)
        v = 0.0
        for k, (ratio, weight) in enumerate(partials):
            phases[k] += TAU * f * ratio / SR
            v += weight * math.sin(phases[k])
        out.append(v)
    return out


def saw(seconds, freq_of_time):
    """Band-limited sawtooth (polyBLEP) following a frequency curve."""
    n = samples(seconds)
    phase, out = 0.0, []
    for i in range(n):
        f = freq_of_time(i / SR)
        dt = f / SR
        phase += dt
        if phase >= 1.0:
            phase -= 1.0
        v = 2.0 * phase - 1.0
        if phase < dt:
            p = phase / dt
            v -= p + p - p * p - 1.0
        elif phase > 1.0 - dt:
            p = (phase - 1.0) / dt
            v -= p * p + p + p + 1.0
        out.append(v)
    return out


def pluck(rng, seconds, freq, brightness=0.5, damping=0.996):
    """Karplus-Strong plucked string."""
    period = max(2, int(round(SR / freq)))
    line = [rng.uniform(-1.0, 1.0) for _ in range(period)]
    line = lowpass(line, 1000 + 9000 * brightness)
    out = []
    idx = 0
    for _ in range(samples(seconds)):
        nxt = (idx + 1) % period
        v = line[idx]
        line[idx] = damping * 0.5 * (line[idx] + line[nxt])
        out.append(v)
        idx = nxt
    return out


def soft_clip(x, drive=1.0):
    if drive <= 0:
        return x
    norm = math.tanh(drive)
    return [math.tanh(v * drive) / norm for v in x]


def normalize(x, peak):
    m = max(1e-9, max(abs(v) for v in x))
    return [v * peak / m for v in x]


WINDOW = 0.4  # seconds: the loudness window
HOP = 0.05
CEILING = 0.97  # the highest sample a clip may reach after levelling (-0.26 dBFS)


def loudness(x):
    """The loudest WINDOW's RMS, dBFS (a clip shorter than the window is measured whole)."""
    win = max(1, min(len(x), samples(WINDOW)))
    hop = max(1, samples(HOP))
    squares = [v * v for v in x]
    total = sum(squares[:win])
    best = total
    for start in range(hop, len(x) - win + 1, hop):
        # Running sums drift; a fresh sum per window keeps the figure exact.
        total = sum(squares[start:start + win])
        best = max(best, total)
    return 10.0 * math.log10(max(best / win, 1e-12))


def peak_db(x):
    return 20.0 * math.log10(max(1e-9, max(abs(v) for v in x)))


def level_to(x, target):
    """`x` scaled to `target` dBFS of loudness. Where its peaks would pass CEILING first, it is
    softly limited (a tanh curve of rising drive) until the level fits under the ceiling."""
    x = normalize(x, 1.0)
    drive = 0.0
    while True:
        y = soft_clip(x, drive) if drive > 0 else x
        y = normalize(y, CEILING)
        room = target - loudness(y)
        if room <= 0.0 or drive >= 8.0:
            return gain(y, 10 ** (min(room, 0.0) / 20.0))
        drive += 0.25


def note(name):
    """Frequency of a note such as "A3", "F#4", "Bb2"."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[name[0]]
    rest = name[1:]
    if rest[0] in "#b":
        semis += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2 ** ((semis + 12 * (octave - 4)) / 12.0)


def write(out_dir, name, x):
    path = os.path.join(out_dir, name)
    frames = bytearray()
    for v in x:
        frames += struct.pack("<h", max(-32767, min(32767, int(round(v * 32767)))))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(bytes(frames))
    return path, len(x) / SR


# ---------------------------------------------------------------------------------------------
# Weapons and impacts


def gunshot(rng, length, crack, body_tau, boom_from, boom_to, boom_tau, tail_tau, echoes,
            distance_lp=None, drive=1.6):
    n = samples(length)
    out = [0.0] * n
    # The supersonic crack: bright, very short.
    c = highpass(noise(rng, 0.05), 1800)
    mix_into(out, shape(c, 0.0004, 0.010), 0.0, crack)
    # The muzzle blast: broadband noise, darker as it dies.
    body = noise(rng, body_tau * 6)
    body = biquad(body, "low", 3000, 0.6, f0_of_time=lambda t: 3200 * math.exp(-t / (body_tau * 2)) + 500)
    mix_into(out, shape(body, 0.001, body_tau), 0.0, 0.9)
    # The low boom that gives it weight.
    boom = sine_sweep(boom_tau * 5, boom_from, boom_to, curve=0.5)
    mix_into(out, shape(boom, 0.002, boom_tau), 0.0, 0.9)
    # The room: a dark noise tail and a few slap-back echoes off the scenery.
    tail = lowpass(lowpass(noise(rng, tail_tau * 5), 900), 1400)
    mix_into(out, shape(tail, 0.02, tail_tau), 0.01, 0.55)
    dry = list(out)
    for delay, g in echoes:
        mix_into(out, lowpass(dry, 1500), delay, g)
    if distance_lp:
        out = lowpass(lowpass(out, distance_lp), distance_lp * 1.5)
    out = soft_clip(normalize(out, 1.0), drive)
    return fade(out, 0.0005, 0.05)


def pistol_shot(rng):
    return normalize(gunshot(rng, 0.55, crack=1.0, body_tau=0.035, boom_from=190, boom_to=60,
                             boom_tau=0.05, tail_tau=0.12, echoes=[(0.085, 0.22), (0.19, 0.1)]),
                     0.89)


def rifle_shot(rng):
    return normalize(gunshot(rng, 1.1, crack=1.2, body_tau=0.06, boom_from=140, boom_to=42,
                             boom_tau=0.09, tail_tau=0.28, drive=2.0,
                             echoes=[(0.14, 0.3), (0.31, 0.18), (0.52, 0.09)]), 0.95)


def enemy_shot(rng):
    # The same kind of blast heard from down range: dull, with more of the echo.
    return normalize(gunshot(rng, 1.0, crack=0.35, body_tau=0.05, boom_from=150, boom_to=45,
                             boom_tau=0.08, tail_tau=0.3, distance_lp=1700, drive=1.2,
                             echoes=[(0.11, 0.45), (0.27, 0.3), (0.46, 0.16)]), 0.7)


def glass_break(rng):
    n = samples(1.0)
    out = [0.0] * n
    # The crash of the pane going.
    crash = highpass(noise(rng, 0.25), 2500)
    mix_into(out, shape(crash, 0.0008, 0.045), 0.0, 0.9)
    thud = sine_sweep(0.08, 320, 140)
    mix_into(out, shape(thud, 0.001, 0.02), 0.0, 0.35)
    # Shards: ringing, slightly inharmonic pings that fall off in a shower.
    for i in range(46):
        onset = min(0.75, rng.expovariate(1 / 0.13)) if i > 4 else rng.uniform(0, 0.02)
        f = rng.uniform(2300, 7800)
        dur = rng.uniform(0.05, 0.22)
        shard = tone(dur, f, partials=((1, 1.0), (2.76, 0.35), (5.4, 0.15)))
        amp = rng.uniform(0.15, 0.5) * math.exp(-onset / 0.45)
        mix_into(out, shape(shard, 0.0005, dur / 4), onset, amp)
        # Each shard lands with a small tick of noise.
        tick = highpass(noise(rng, 0.01), 4000)
        mix_into(out, shape(tick, 0.0002, 0.002), onset, amp * 0.8)
    return fade(normalize(out, 0.85), 0.0005, 0.08)


def stone_hit(rng):
    n = samples(0.5)
    out = [0.0] * n
    thud = sine_sweep(0.12, 110, 55)
    mix_into(out, shape(thud, 0.001, 0.03), 0.0, 0.8)
    chip = biquad(noise(rng, 0.15), "band", 1800, 0.9)
    mix_into(out, shape(chip, 0.0005, 0.025), 0.0, 2.2)
    crack = highpass(noise(rng, 0.02), 3000)
    mix_into(out, shape(crack, 0.0002, 0.004), 0.0, 0.7)
    # Grit falling back.
    for _ in range(9):
        t = rng.uniform(0.03, 0.3)
        grit = biquad(noise(rng, 0.02), "band", rng.uniform(2500, 5000), 2.0)
        mix_into(out, shape(grit, 0.0002, 0.004), t, rng.uniform(0.3, 0.8) * math.exp(-t / 0.15))
    # A faint ricochet whine.
    whine = sine_sweep(0.3, 2900, 1700, curve=0.7)
    mix_into(out, shape(whine, 0.01, 0.09), 0.02, 0.12)
    return fade(normalize(out, 0.85), 0.0005, 0.05)


def person_cry(rng):
    """A short cry of pain ("aah!"): a voice-like pulse train through moving formants."""
    length = 0.95
    def pitch(t):
        # Breaks up from the chest, peaks, then sags as the breath runs out.
        base = 230 + 110 * math.sin(min(1.0, t / 0.18) * math.pi / 2) - 150 * max(0.0, t - 0.25) / 0.7
        wobble = 1 + 0.025 * math.sin(TAU * 6.5 * t) + 0.01 * math.sin(TAU * 23 * t)
        return max(120.0, base) * wobble
    src = saw(length, pitch)
    src = [v + 0.08 * rng.uniform(-1, 1) for v in src]  # breath in the voice
    # Formants glide from a tight "u"-like shape into an open "a".
    def formant(f_from, f_to):
        return lambda t: f_from + (f_to - f_from) * min(1.0, t / 0.12)
    f1 = biquad(src, "band", 400, 6, f0_of_time=formant(420, 780))
    f2 = biquad(src, "band", 900, 8, f0_of_time=formant(900, 1220))
    f3 = biquad(src, "band", 2500, 10, f0_of_time=formant(2300, 2600))
    voice = [a + 0.6 * b + 0.25 * c for a, b, c in zip(f1, f2, f3)]
    env = envelope(len(voice), 0.035, 0.22, hold=0.28)
    out = mul(voice, env)
    gasp = biquad(noise(rng, 0.12), "band", 1600, 1.2)
    mix_into(out, shape(gasp, 0.01, 0.03), 0.0, 0.25)
    return fade(normalize(soft_clip(normalize(out, 1.0), 1.3), 0.8), 0.002, 0.06)


# ---------------------------------------------------------------------------------------------
# Interface and outcome sounds


def time_alarm(rng):
    """Two-tone alarm, three rounds of 0.8 s; each round ends in a gap, so it loops cleanly."""
    del rng
    out = silence(2.4)
    square = ((1, 1.0), (3, 0.3), (5, 0.12), (7, 0.05))
    for r in range(3):
        t0 = r * 0.8
        for k, f in enumerate((1046.5, 784.0)):
            beep = tone(0.34, f, partials=square)
            beep = fade(shape(beep, 0.004, 0.5, hold=0.2), 0.004, 0.02)
            mix_into(out, beep, t0 + k * 0.4, 0.5)
    # A steady square tone sounds far louder than its peak says: about 10 dB under the level the
    # shots peak at, so that it warns without drowning every other sound.
    return normalize(out, 0.45 * 10 ** (-10 / 20))


def bell(seconds, freq, decay):
    partials = ((1, 1.0), (2.0, 0.45), (3.0, 0.2), (4.2, 0.1), (5.4, 0.05))
    t = tone(seconds, freq, partials=partials)
    return shape(t, 0.003, decay)


def level_finish(rng):
    out = silence(2.4)
    run = [("G4", 0.0), ("C5", 0.11), ("E5", 0.22), ("G5", 0.33)]
    for name, t in run:
        mix_into(out, bell(0.6, note(name), 0.18), t, 0.5)
    # The arrival: a bright major chord with a bass under it.
    for name, g in (("C6", 0.55), ("G5", 0.35), ("E5", 0.35), ("C5", 0.3)):
        mix_into(out, bell(1.9, note(name), 0.6), 0.48, g)
    bass = tone(1.8, note("C3"), partials=((1, 1.0), (2, 0.3)))
    mix_into(out, shape(bass, 0.01, 0.5), 0.48, 0.45)
    # Sparkle.
    for _ in range(14):
        t = rng.uniform(0.55, 1.5)
        f = note(rng.choice(["C7", "E7", "G7", "C8"]))
        s = tone(0.2, f)
        mix_into(out, shape(s, 0.001, 0.04), t, 0.08)
    return fade(normalize(out, 0.85), 0.002, 0.2)


def level_lost(rng):
    """A falling, muted brass figure that settles on a low wavering note."""
    del rng
    out = silence(2.4)
    figure = [("E4", 0.0, 0.36), ("D#4", 0.38, 0.36), ("D4", 0.76, 0.36), ("C#4", 1.14, 1.15)]
    for name, t0, dur in figure:
        f = note(name)
        last = dur > 1.0
        def freq(t, f=f, last=last):
            vib = 0.35 * min(1.0, t / 0.4) * math.sin(TAU * 5.0 * t) if last else 0.0
            return f * 2 ** ((vib - 0.3 * max(0.0, t - 0.7)) / 12.0) if last else f
        s = saw(dur, freq)
        # A mute opening and closing on every note.
        wah = lambda t, dur=dur: 350 + 1500 * math.sin(math.pi * min(1.0, t / min(dur, 0.34))) ** 2
        s = biquad(s, "low", 800, 2.5, f0_of_time=wah)
        s = shape(s, 0.02, 0.5 if last else 0.3, hold=0.4 if last else 0.15)
        mix_into(out, fade(s, 0.01, 0.08), t0, 0.5)
    low = tone(1.4, note("C#2"), partials=((1, 1.0), (2, 0.4)))
    mix_into(out, shape(low, 0.05, 0.45), 1.14, 0.35)
    return fade(normalize(soft_clip(normalize(out, 1.0), 1.2), 0.8), 0.002, 0.2)


def button_click(rng):
    out = silence(0.07)
    tick = tone(0.05, 1900, partials=((1, 1.0), (2.3, 0.3)))
    mix_into(out, shape(tick, 0.0003, 0.006), 0.0, 0.8)
    pop = tone(0.05, 700)
    mix_into(out, shape(pop, 0.0005, 0.012), 0.0, 0.5)
    snap = highpass(noise(rng, 0.005), 3500)
    mix_into(out, shape(snap, 0.0001, 0.0015), 0.0, 0.5)
    return fade(normalize(out, 0.6), 0.0003, 0.01)


def hit_click(rng):
    """The hit marker's click: higher and drier than a button, so a break reads at once."""
    out = silence(0.05)
    tick = tone(0.03, 3200, partials=((1, 1.0), (1.5, 0.4)))
    mix_into(out, shape(tick, 0.0002, 0.004), 0.0, 0.9)
    snap = highpass(noise(rng, 0.004), 5000)
    mix_into(out, shape(snap, 0.0001, 0.001), 0.0, 0.4)
    return fade(normalize(out, 0.5), 0.0002, 0.008)


def scope_zoom(rng):
    out = silence(0.32)
    def click(t0, ring, g):
        n = highpass(noise(rng, 0.02), 3000)
        mix_into(out, shape(n, 0.0002, 0.003), t0, g)
        r = tone(0.06, ring, partials=((1, 1.0), (2.7, 0.3)))
        mix_into(out, shape(r, 0.0005, 0.012), t0, g * 0.6)
    click(0.0, 3300, 0.9)
    # The lens barrel turning.
    whir = saw(0.2, lambda t: 380 + 500 * t)
    whir = lowpass(biquad(whir, "band", 900, 1.5), 2500)
    am = [0.6 + 0.4 * math.sin(TAU * 55 * i / SR) for i in range(len(whir))]
    whir = mul(mul(whir, am), envelope(len(whir), 0.03, 0.5, hold=0.1))
    mix_into(out, fade(whir, 0.02, 0.05), 0.02, 0.35)
    click(0.23, 2600, 0.6)
    return fade(normalize(out, 0.7), 0.0003, 0.02)


# ---------------------------------------------------------------------------------------------
# Background music: four bars at 100 beats a minute (9.6 s) in A minor, Am - F - C - G, with a
# pad, a bass line, a plucked arpeggio and a beat. Everything is mixed round the loop, so notes
# that ring past the end sound at its start and the loop has no seam.

BPM = 100
BEAT = 60.0 / BPM
BAR = 4 * BEAT
CHORDS = [
    ("A", ["A3", "C4", "E4"], ["A4", "C5", "E5", "A5"]),
    ("F", ["F3", "A3", "C4"], ["F4", "A4", "C5", "F5"]),
    ("C", ["G3", "C4", "E4"], ["C5", "E5", "G5", "C6"]),
    ("G", ["G3", "B3", "D4"], ["G4", "B4", "D5", "G5"]),
]
BASS_ROOTS = {"A": "A1", "F": "F1", "C": "C2", "G": "G1"}


def kick():
    k = sine_sweep(0.35, 150, 42, curve=0.35)
    k = shape(k, 0.001, 0.09)
    return soft_clip(k, 1.5)


def snare(rng):
    body = tone(0.2, 190, partials=((1, 1.0), (1.6, 0.4)))
    body = shape(body, 0.001, 0.04)
    rattle = biquad(noise(rng, 0.25), "band", 3500, 0.7)
    rattle = shape(rattle, 0.001, 0.07)
    return [0.6 * a + 1.3 * b for a, b in zip(body, rattle[: len(body)])] + rattle[len(body):]


def hat(rng, open_hat=False):
    h = highpass(highpass(noise(rng, 0.3 if open_hat else 0.06), 7000), 7000)
    return shape(h, 0.0005, 0.09 if open_hat else 0.012)


def pad_note(seconds, freq, attack=0.3, release=0.5):
    """Two detuned saws, softened: swells in, holds for `seconds`, then dies away over `release`."""
    total = seconds + release
    a = saw(total, lambda t: freq * 1.003)
    b = saw(total, lambda t: freq * 0.997)
    s = lowpass(lowpass([x + y for x, y in zip(a, b)], 1100), 1800)
    env = []
    for i in range(len(s)):
        t = i / SR
        if t < attack:
            env.append(t / attack)
        elif t < seconds:
            env.append(1.0)
        else:
            env.append(0.5 + 0.5 * math.cos(math.pi * min(1.0, (t - seconds) / release)))
    return mul(s, env)


def bass_note(seconds, freq):
    s = saw(seconds, lambda t: freq)
    s = biquad(s, "low", 500, 1.2, f0_of_time=lambda t: 250 + 900 * math.exp(-t / 0.06))
    sub = tone(seconds, freq)
    s = [0.7 * a + 0.6 * b for a, b in zip(s, sub)]
    return fade(shape(s, 0.004, 0.35, hold=seconds * 0.4), 0.002, 0.03)


def music_loop(rng, chords=None, drums_on=True, arp_gain=0.9):
    chords = chords or CHORDS
    length = 4 * BAR
    drums = silence(length)
    bass = silence(length)
    pad = silence(length)
    arp = silence(length)

    k, s = kick(), snare(rng)
    closed = [hat(rng) for _ in range(4)]
    opened = hat(rng, open_hat=True)
    for bar in range(4 if drums_on else 0):
        t0 = bar * BAR
        mix_into(drums, k, t0, 1.0, wrap=True)
        mix_into(drums, k, t0 + 2 * BEAT, 1.0, wrap=True)
        if bar % 2 == 1:  # a pushed kick on the "and" of 3 every other bar
            mix_into(drums, k, t0 + 2.5 * BEAT, 0.7, wrap=True)
        mix_into(drums, s, t0 + BEAT, 0.55, wrap=True)
        mix_into(drums, s, t0 + 3 * BEAT, 0.55, wrap=True)
        for e in range(8):
            if bar == 3 and e == 7:
                mix_into(drums, opened, t0 + e * BEAT / 2, 0.3, wrap=True)
            else:
                mix_into(drums, rng.choice(closed), t0 + e * BEAT / 2, 0.28 if e % 2 else 0.18, wrap=True)
        if bar == 3:  # a snare pick-up into the top of the loop
            mix_into(drums, s, t0 + 3.75 * BEAT, 0.3, wrap=True)

    bass_pattern = [(0.0, 0, 0.45), (0.75, 0, 0.2), (1.0, 0, 0.45), (2.0, 0, 0.45), (2.5, 12, 0.4),
                    (3.0, 0, 0.45), (3.5, 7, 0.4)]
    for bar, (root, triad, arp_notes) in enumerate(chords):
        t0 = bar * BAR
        rf = note(BASS_ROOTS[root])
        for beat, semis, dur in bass_pattern:
            mix_into(bass, bass_note(dur, rf * 2 ** (semis / 12.0)), t0 + beat * BEAT, 0.55, wrap=True)
        for name in triad:
            mix_into(pad, pad_note(BAR, note(name)), t0, 0.1, wrap=True)
        order = [0, 1, 2, 3, 2, 1, 2, 3] if bar % 2 == 0 else [3, 2, 1, 2, 0, 1, 2, 1]
        for e, idx in enumerate(order):
            p = pluck(rng, 1.2, note(arp_notes[idx]), brightness=0.55, damping=0.995)
            p = shape(p, 0.001, 0.35)
            mix_into(arp, p, t0 + e * BEAT / 2, arp_gain, wrap=True)

    # A dotted-eighth echo on the arpeggio, also round the loop.
    dry = list(arp)
    for rep, g in ((1, 0.35), (2, 0.15)):
        mix_into(arp, lowpass(dry, 3000), rep * 0.75 * BEAT, g, wrap=True)

    out = [d + b + p + a for d, b, p, a in zip(drums, bass, pad, arp)]
    return normalize(soft_clip(normalize(out, 1.0), 1.1), 0.8)


# The main menu's loop: the same four bars' length, in C major (C - Am - F - G), a pad, bass and a
# gentle arpeggio with no beat, so it sits under the menus without pushing.
MENU_CHORDS = [
    ("C", ["G3", "C4", "E4"], ["C5", "E5", "G5", "C6"]),
    ("A", ["A3", "C4", "E4"], ["A4", "C5", "E5", "A5"]),
    ("F", ["F3", "A3", "C4"], ["F4", "A4", "C5", "F5"]),
    ("G", ["G3", "B3", "D4"], ["G4", "B4", "D5", "G5"]),
]


def menu_music(rng):
    return music_loop(rng, MENU_CHORDS, drums_on=False, arp_gain=0.6)


def civilian_hit(rng):
    """The sting when a shot strikes someone who must not be shot: two low, falling, buzzing
    notes, a semitone apart, that say "wrong" at once and leave room for the person's cry."""
    out = silence(0.7)
    for t0, f, dur in ((0.0, 233.1, 0.22), (0.24, 220.0, 0.42)):
        s = saw(dur, lambda t, f=f: f * 2 ** (-0.6 * t / 12.0))
        s = biquad(s, "low", 1400, 1.4)
        s = shape(s, 0.004, dur * 0.6, hold=dur * 0.3)
        mix_into(out, fade(s, 0.004, 0.03), t0, 0.6)
    thump = sine_sweep(0.15, 120, 60)
    mix_into(out, shape(thump, 0.001, 0.04), 0.0, 0.5)
    del rng
    return fade(out, 0.002, 0.05)


# The loudness, dBFS, each kind of sound is brought to, loudest first.
CATEGORIES = {
    "shot": -11.0,      # the player's own shot: the loudest thing in the game
    "reward": -12.0,    # a bottle breaking, the level won
    "threat": -14.0,    # a gunman's shot
    "failure": -16.0,   # a person's cry, the civilian sting, the level lost: clear, not louder
    "impact": -18.0,    # a round striking stone
    "feedback": -20.0,  # taps, the hit marker's click, the scope
    "warning": -21.0,   # the time alarm (a steady tone sounds louder than its level)
    "music": -22.0,     # the loops under the menus and the play
}


SOUNDS = [
    ("pistol_shot.wav", pistol_shot, "shot"),
    ("rifle_shot.wav", rifle_shot, "shot"),
    ("enemy_shot.wav", enemy_shot, "threat"),
    ("glass_break.wav", glass_break, "reward"),
    ("stone_hit.wav", stone_hit, "impact"),
    ("person_cry.wav", person_cry, "failure"),
    ("time_alarm.wav", time_alarm, "warning"),
    ("level_finish.wav", level_finish, "reward"),
    ("level_lost.wav", level_lost, "failure"),
    ("button_click.wav", button_click, "feedback"),
    ("music_loop.wav", music_loop, "music"),
    ("scope_zoom.wav", scope_zoom, "feedback"),
    ("hit_click.wav", hit_click, "feedback"),
    ("menu_music.wav", menu_music, "music"),
    ("civilian_hit.wav", civilian_hit, "failure"),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "assets", "sounds"))
    parser.add_argument("--table", action="store_true",
                        help="print each clip's category, loudness and peak as a Markdown table")
    args = parser.parse_args()
    os.makedirs(args.out, exist_ok=True)
    total = 0
    rows = []
    for i, (name, make, category) in enumerate(SOUNDS):
        rng = random.Random(1000 + i)
        clip = level_to(make(rng), CATEGORIES[category])
        path, seconds = write(args.out, name, clip)
        size = os.path.getsize(path)
        total += size
        rows.append((name, category, seconds, loudness(clip), peak_db(clip)))
        if not args.table:
            print(f"{name:20s} {seconds:5.2f} s {size / 1024:7.1f} KiB")
    if args.table:
        print("| Clip | Category | Length | Loudness (dBFS) | Peak (dBFS) |")
        print("|---|---|---:|---:|---:|")
        for name, category, seconds, level, peak in sorted(rows, key=lambda r: -r[3]):
            print(f"| {name} | {category} | {seconds:.2f} s | {level:.1f} | {peak:.1f} |")
    else:
        print(f"{'total':20s}         {total / 1024:7.1f} KiB")


if __name__ == "__main__":
    main()
