#!/usr/bin/env python3
"""Synthesises the game's sound clips into assets/Sounds/ (mono, 22050 Hz, 16-bit WAV).

Every clip the game plays by name is made here from sine tones, shaped noise and envelopes, so
the sounds need no recording session and no outside files, and rebuilding them gives the same
bytes each time (the noise comes from fixed seeds).

Rerun after changing a sound:
    python3 tools/make_sounds.py            # writes into the repository's assets/Sounds/
    python3 tools/make_sounds.py --out DIR  # somewhere else, e.g. to listen before replacing

Only the Python 3 standard library is used (wave, math, struct, random).

Sections: building blocks (tones, noise, filters, envelopes, WAV output); the sounds, one
function each, in the order of the SOUNDS table; main.
"""

import argparse
import math
import os
import random
import struct
import wave

RATE = 22050
TAU = 2.0 * math.pi


# ---- Building blocks ---------------------------------------------------------------------------


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def mix_into(target, source, start_seconds=0.0, gain=1.0, wrap=False):
    """Adds `source` into `target` from a start time; with `wrap`, what runs past the end comes
    back in at the beginning (for seamless loops)."""
    start = int(round(start_seconds * RATE))
    n = len(target)
    for i, value in enumerate(source):
        j = start + i
        if j >= n:
            if not wrap:
                break
            j %= n
        target[j] += value * gain
    return target


def envelope(n, attack, release, curve=1.0, hold=None):
    """Attack-hold-release amplitude shape over n samples; times in seconds. The release is an
    exponential-looking fall (raised to `curve`) that reaches silence at the end."""
    a = max(1, int(attack * RATE))
    out = []
    h = n - int(release * RATE) if hold is None else a + int(hold * RATE)
    h = max(a, min(h, n))
    r = max(1, n - h)
    for i in range(n):
        if i < a:
            out.append(math.sin(0.5 * math.pi * i / a))
        elif i < h:
            out.append(1.0)
        else:
            t = (i - h) / r
            out.append((1.0 - t) ** curve)
    return out


def decay(n, seconds_to_silence, power=3.0):
    """A fall from 1 to 0 over n samples shaped like a struck object's ring."""
    total = max(1, int(seconds_to_silence * RATE))
    return [max(0.0, 1.0 - i / total) ** power for i in range(n)]


def tone(freq, seconds, partials=((1, 1.0),), phase=0.0, vibrato=0.0, vibrato_rate=5.0):
    """A pitched tone from harmonic partials ((multiple, amplitude), ...); freq may be a function
    of time in seconds for glides."""
    n = int(round(seconds * RATE))
    out = [0.0] * n
    pos = phase
    for i in range(n):
        t = i / RATE
        f = freq(t) if callable(freq) else freq
        if vibrato:
            f *= 1.0 + vibrato * math.sin(TAU * vibrato_rate * t)
        pos += f / RATE
        out[i] = sum(amp * math.sin(TAU * mult * pos) for mult, amp in partials)
    return out


def noise(seconds, seed):
    rng = random.Random(seed)
    return [rng.uniform(-1.0, 1.0) for _ in range(int(round(seconds * RATE)))]


def lowpass(signal, cutoff):
    """One-pole low-pass; cutoff (Hz) may be a function of time for sweeps."""
    out = []
    y = 0.0
    for i, x in enumerate(signal):
        fc = cutoff(i / RATE) if callable(cutoff) else cutoff
        a = 1.0 - math.exp(-TAU * fc / RATE)
        y += a * (x - y)
        out.append(y)
    return out


def bandpass(signal, centre, q=4.0):
    """State-variable band-pass; centre (Hz) may be a function of time."""
    out = []
    low = band = 0.0
    damp = 1.0 / q
    for i, x in enumerate(signal):
        fc = centre(i / RATE) if callable(centre) else centre
        f = 2.0 * math.sin(math.pi * min(fc, RATE / 6.0) / RATE)
        high = x - low - damp * band
        band += f * high
        low += f * band
        out.append(band)
    return out


def highpass(signal, cutoff):
    low = lowpass(signal, cutoff)
    return [x - l for x, l in zip(signal, low)]


def shape(signal, env):
    return [s * e for s, e in zip(signal, env)]


def normalise(signal, peak):
    top = max(1e-9, max(abs(s) for s in signal))
    return [s * peak / top for s in signal]


def fade_edges(signal, seconds=0.003):
    """Short fades at both ends so no clip starts or stops with a click."""
    n = min(len(signal) // 2, int(seconds * RATE))
    for i in range(n):
        g = i / n
        signal[i] *= g
        signal[-1 - i] *= g
    return signal


def note(name):
    """Frequency of a note name like 'C5' or 'F#4' (A4 = 440 Hz)."""
    steps = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    base = steps[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    octave = int(rest)
    return 440.0 * 2.0 ** ((base + 12 * (octave - 4)) / 12.0)


def write_wav(path, signal):
    frames = bytearray()
    for s in signal:
        frames += struct.pack("<h", int(round(max(-1.0, min(1.0, s)) * 32767)))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(bytes(frames))


# ---- The sounds --------------------------------------------------------------------------------


def button():
    """A short, soft click for every button press: a bright tick over a tiny body."""
    n = int(0.07 * RATE)
    tick = shape(tone(2200, 0.07, ((1, 1.0), (2.01, 0.3))), decay(n, 0.035, 4))
    body = shape(tone(lambda t: 900 - 3000 * t, 0.07), decay(n, 0.06, 3))
    snap = shape(highpass(noise(0.07, 11), 3000), decay(n, 0.008, 2))
    out = [a * 0.6 + b * 0.5 + c * 0.4 for a, b, c in zip(tick, body, snap)]
    return normalise(out, 0.55)


def whoosh(index):
    """The knife's flip through the air: noise through a band that sweeps up and back down;
    each of the four is a little higher and shorter, so a run of launches sounds alive."""
    length = 0.34 - 0.03 * index
    low, high = 500 + 120 * index, 1900 + 350 * index
    n = int(length * RATE)

    def centre(t):
        x = t / length
        return low + (high - low) * math.sin(math.pi * min(1.0, x)) ** 1.5

    air = bandpass(noise(length, 100 + index), centre, q=2.5)
    env = [math.sin(math.pi * (i / n)) ** 2.2 for i in range(n)]
    return normalise(shape(air, env), 0.6)


def hit_brick():
    """The blade sinking into wood: a woody thunk, a crunchy splinter and the blade's ring."""
    length = 0.45
    n = int(length * RATE)
    thunk = shape(tone(lambda t: 210 * math.exp(-t * 9) + 95, length, ((1, 1.0), (2, 0.25))),
                  decay(n, 0.16, 2.5))
    crunch = shape(bandpass(noise(length, 21), 1400, q=1.5), decay(n, 0.05, 2))
    ring = shape(tone(1750, length, ((1, 1.0), (2.76, 0.4)), vibrato=0.004, vibrato_rate=31),
                 decay(n, 0.42, 2))
    out = [a * 1.0 + b * 0.55 + c * 0.16 for a, b, c in zip(thunk, crunch, ring)]
    return normalise(out, 0.8)


def hit_wood():
    """The knife's handle bumping wood: a dull, hollow knock with no ring."""
    length = 0.2
    n = int(length * RATE)
    knock = shape(tone(lambda t: 320 * math.exp(-t * 14) + 140, length, ((1, 1.0), (2.3, 0.3))),
                  decay(n, 0.12, 3))
    tap = shape(lowpass(noise(length, 31), 1800), decay(n, 0.02, 2))
    out = [a + b * 0.6 for a, b in zip(knock, tap)]
    return normalise(out, 0.7)


def hit_die_obstacle():
    """The blade striking metal: a harsh clang of inharmonic partials with a grinding edge."""
    length = 0.7
    n = int(length * RATE)
    partials = ((1, 1.0), (2.41, 0.7), (3.93, 0.45), (5.4, 0.3))
    clang = shape(tone(430, length, partials, vibrato=0.003, vibrato_rate=23), decay(n, 0.68, 2.2))
    grit = shape(highpass(noise(length, 41), 2500), decay(n, 0.09, 2))
    thud = shape(tone(lambda t: 160 * math.exp(-t * 6) + 60, length), decay(n, 0.15, 2))
    out = [a * 0.7 + b * 0.4 + c * 0.6 for a, b, c in zip(clang, grit, thud)]
    return normalise(out, 0.8)


def hit_fruit():
    """A breakable obstacle burst open: a wet pop with a short splash of juice."""
    length = 0.42
    n = int(length * RATE)
    pop = shape(tone(lambda t: 150 + 750 * math.exp(-t * 35), length), decay(n, 0.09, 2))
    splash = shape(lowpass(noise(length, 51), lambda t: 900 + 5200 * math.exp(-t * 9)),
                   envelope(n, 0.006, 0.38, curve=2.5))
    drops = [0.0] * n
    rng = random.Random(52)
    for _ in range(7):
        start = rng.uniform(0.06, 0.3)
        f = rng.uniform(900, 1700)
        d = tone(lambda t, f=f: f + 1800 * t, 0.05)
        d = shape(d, decay(len(d), 0.045, 2))
        mix_into(drops, d, start, rng.uniform(0.08, 0.18))
    out = [a * 0.9 + b * 0.7 + c for a, b, c in zip(pop, splash, drops)]
    return normalise(out, 0.75)


def hit_slice():
    """A clean cut through something crisp: a quick bright swish with a snap at the start."""
    length = 0.22
    n = int(length * RATE)
    swish = shape(bandpass(noise(length, 61), lambda t: 2500 + 9000 * t, q=1.8),
                  envelope(n, 0.004, 0.2, curve=2.0))
    snap = shape(tone(lambda t: 1300 - 2500 * t, length), decay(n, 0.03, 2))
    out = [a + b * 0.5 for a, b in zip(swish, snap)]
    return normalise(out, 0.65)


def bell(freq, seconds, ring):
    n = int(seconds * RATE)
    partials = ((1, 1.0), (2.0, 0.35), (3.0, 0.18), (4.2, 0.12), (5.4, 0.06))
    return shape(tone(freq, seconds, partials), decay(n, ring, 2.5))


def coin_reward():
    """A bright two-note coin ding (a rising fourth), the second note ringing out."""
    out = silence(0.75)
    mix_into(out, bell(note("B5"), 0.12, 0.11), 0.0, 0.7)
    mix_into(out, bell(note("E6"), 0.7, 0.68), 0.075, 1.0)
    return normalise(fade_edges(out), 0.7)


def brass(freq, seconds, release=0.12):
    """A soft brassy note: a few odd-leaning harmonics with a gentle attack and a little vibrato."""
    n = int(seconds * RATE)
    partials = ((1, 1.0), (2, 0.5), (3, 0.35), (4, 0.15), (5, 0.1))
    body = tone(freq, seconds, partials, vibrato=0.004, vibrato_rate=5.5)
    return shape(body, envelope(n, 0.02, release, curve=1.5))


def level_win():
    """A short victory fanfare: a rising arpeggio landing on a held major chord with a sparkle."""
    out = silence(1.9)
    steps = ["G4", "C5", "E5", "G5"]
    for i, name in enumerate(steps):
        mix_into(out, brass(note(name), 0.16), 0.12 * i, 0.8)
    chord_start = 0.12 * len(steps)
    for name in ("C5", "E5", "G5", "C6"):
        mix_into(out, brass(note(name), 1.3, release=0.9), chord_start, 0.45)
    mix_into(out, brass(note("C4"), 1.3, release=0.9), chord_start, 0.5)
    for i, name in enumerate(("C7", "G6", "E7")):
        mix_into(out, bell(note(name), 0.5, 0.45), chord_start + 0.08 + 0.09 * i, 0.18)
    return normalise(fade_edges(out), 0.8)


def level_failed():
    """The level lost: a sad descending 'wah-wah-wah-waaah' on a muted buzzy horn."""
    out = silence(1.9)
    notes = [("E4", 0.0, 0.3), ("D#4", 0.33, 0.3), ("D4", 0.66, 0.3), ("C#4", 0.99, 0.85)]
    for i, (name, start, length) in enumerate(notes):
        f0 = note(name)
        last = i == len(notes) - 1
        glide = (lambda t, f0=f0: f0 * (1.0 - 0.05 * t)) if last else f0
        n = int(length * RATE)
        partials = [(k, 1.0 / k) for k in range(1, 9)]  # sawtooth-like buzz
        body = tone(glide, length, partials, vibrato=0.012 if last else 0.0, vibrato_rate=6)
        # The 'wah': the tone opens and closes like a hand over a horn's bell.
        body = lowpass(body, lambda t, L=length: 400 + 1600 * math.sin(math.pi * min(1.0, t / L)))
        mix_into(out, shape(body, envelope(n, 0.03, 0.12 if not last else 0.5)), start, 1.0)
    return normalise(fade_edges(out), 0.6)  # a dense buzz: kept lower to sit with the rest


def treasure_found():
    """Something won: a glittering rising run of bells over a warm chord swell."""
    out = silence(1.6)
    run = ["C6", "E6", "G6", "C7", "E7", "G7"]
    for i, name in enumerate(run):
        mix_into(out, bell(note(name), 0.6, 0.55), 0.07 * i, 0.35)
    for name in ("C4", "G4", "E5"):
        n = int(1.4 * RATE)
        pad = shape(tone(note(name), 1.4, ((1, 1.0), (2, 0.3))), envelope(n, 0.25, 0.9, curve=2))
        mix_into(out, pad, 0.1, 0.25)
    shimmer = shape(highpass(noise(1.2, 71), 6000), envelope(int(1.2 * RATE), 0.3, 0.8, curve=2))
    mix_into(out, shimmer, 0.2, 0.05)
    return normalise(fade_edges(out), 0.7)


def explosion():
    """A treasure chest bursting open: a boom with a rumble and scattered crackle."""
    length = 1.3
    n = int(length * RATE)
    blast = shape(lowpass(noise(length, 81), lambda t: 200 + 3800 * math.exp(-t * 6)),
                  envelope(n, 0.004, 1.25, curve=3.0))
    boom = shape(tone(lambda t: 40 + 90 * math.exp(-t * 8), length), decay(n, 0.9, 2))
    crackle = [0.0] * n
    rng = random.Random(82)
    for _ in range(40):
        start = rng.uniform(0.02, 0.8)
        burst = highpass(noise(0.012, rng.randrange(1 << 30)), 2000)
        mix_into(crackle, shape(burst, decay(len(burst), 0.012, 2)), start, rng.uniform(0.1, 0.35))
    out = [a * 1.0 + b * 0.9 + c for a, b, c in zip(blast, boom, crackle)]
    return normalise(fade_edges(out), 0.85)


def bg():
    """Background music: a calm 12-second loop over C - G - Am - F with soft pads, a round bass
    and a gentle plucked arpeggio. Notes that ring past the end wrap into the beginning, so the
    clip loops without a seam."""
    beat = 0.5  # 120 beats a minute; each chord lasts six beats
    bar = 6 * beat
    chords = [
        ("C3", ["C4", "E4", "G4"], ["C5", "E5", "G5", "E5", "C5", "G4"]),
        ("G2", ["B3", "D4", "G4"], ["B4", "D5", "G5", "D5", "B4", "G4"]),
        ("A2", ["C4", "E4", "A4"], ["A4", "C5", "E5", "C5", "A4", "E4"]),
        ("F2", ["C4", "F4", "A4"], ["A4", "C5", "F5", "C5", "A4", "F4"]),
    ]
    out = silence(bar * len(chords))
    for index, (bass, pad, arpeggio) in enumerate(chords):
        start = index * bar
        # Pads swell in and overlap the next chord a little, so changes are soft.
        for name in pad:
            length = bar + 0.8
            n = int(length * RATE)
            body = tone(note(name), length, ((1, 1.0), (2, 0.18), (3, 0.05)), vibrato=0.002,
                        vibrato_rate=4.5)
            mix_into(out, shape(body, envelope(n, 0.6, 1.2, curve=2)), start, 0.16, wrap=True)
        # A round bass note on the first and fourth beat.
        for b in (0, 3):
            length = 3 * beat
            n = int(length * RATE)
            body = tone(note(bass), length, ((1, 1.0), (2, 0.25)))
            mix_into(out, shape(body, envelope(n, 0.02, 1.2, curve=2.5)), start + b * beat, 0.3,
                     wrap=True)
        # A plucked arpeggio, one note a beat, each ringing into the next.
        for b, name in enumerate(arpeggio):
            length = 1.1
            n = int(length * RATE)
            pluck = shape(tone(note(name), length, ((1, 1.0), (2, 0.3), (3, 0.12), (4, 0.05))),
                          decay(n, 1.05, 3))
            mix_into(out, pluck, start + b * beat + 0.01, 0.22 if b else 0.27, wrap=True)
    # A slow swell of soft air behind it all, looping with the music.
    air = bandpass(noise(len(out) / RATE, 91), 900, q=0.8)
    n = len(out)
    mix_into(out, [a * (0.5 + 0.5 * math.sin(TAU * i / n)) for i, a in enumerate(air)], 0.0, 0.01)
    return normalise(out, 0.85)


SOUNDS = {
    "button": button,
    "whoosh_0": lambda: whoosh(0),
    "whoosh_1": lambda: whoosh(1),
    "whoosh_2": lambda: whoosh(2),
    "whoosh_3": lambda: whoosh(3),
    "hit_brick": hit_brick,
    "hit_wood": hit_wood,
    "hit_die_obstacle": hit_die_obstacle,
    # For breakable obstacles: their HitSound names one of these.
    "hit_fruit": hit_fruit,
    "hit_slice": hit_slice,
    "coin_reward": coin_reward,
    "level_win": level_win,
    "level_failed": level_failed,
    "treasure_found": treasure_found,
    "explosion": explosion,
    "bg": bg,
}


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(os.path.dirname(here), "assets", "Sounds")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="folder to write the WAV files into")
    parser.add_argument("names", nargs="*", help="only these sounds (default: all)")
    args = parser.parse_args()
    unknown = [n for n in args.names if n not in SOUNDS]
    if unknown:
        parser.error("unknown sound(s): " + ", ".join(unknown))
    os.makedirs(args.out, exist_ok=True)
    for name in args.names or SOUNDS:
        signal = fade_edges(SOUNDS[name]()) if name != "bg" else SOUNDS[name]()
        path = os.path.join(args.out, name + ".wav")
        write_wav(path, signal)
        print("%-18s %6.2f s  %s" % (name, len(signal) / RATE, path))


if __name__ == "__main__":
    main()
