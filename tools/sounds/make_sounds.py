#!/usr/bin/env python3
"""Synthesises the game's sounds into assets/sounds/ as 16-bit mono 48 kHz WAV files.

Every sound is built from a few sines, a little noise and envelopes, so the set can be made
again on any machine with the standard library only (wave, math, struct, random with a fixed
seed): python3 tools/sounds/make_sounds.py [NAME ...]

48 kHz is the mixer's own rate, so the clips play without resampling. The loops (Jet, Music)
end where they begin: their last sample leads smoothly into their first.
"""
import math
import os
import random
import struct
import sys
import wave

RATE = 48000
PEAK = 0.8  # of full scale; the mixer adds several sounds together


def silence(seconds):
    return [0.0] * int(round(seconds * RATE))


def note(freq):
    """Frequency of a note name like 'A4' or 'C#5' (equal temperament, A4 = 440 Hz)."""
    names = {"C": -9, "D": -7, "E": -5, "F": -4, "G": -2, "A": 0, "B": 2}
    semis = names[freq[0]]
    rest = freq[1:]
    if rest.startswith("#"):
        semis += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        semis -= 1
        rest = rest[1:]
    semis += (int(rest) - 4) * 12
    return 440.0 * 2.0 ** (semis / 12.0)


def envelope(n, attack, release, curve=1.0):
    """Linear attack over `attack` s, then a decay to zero over the rest, shaped by `curve`."""
    a = max(1, int(attack * RATE))
    out = []
    for i in range(n):
        if i < a:
            out.append(i / a)
        else:
            t = (i - a) / max(1, n - a)
            out.append((1.0 - t) ** curve)
    if release > 0:
        r = min(n, int(release * RATE))
        for i in range(r):
            out[n - 1 - i] *= i / r
    return out


def tone(freq_start, seconds, freq_end=None, harmonics=(1.0,), attack=0.005, curve=2.0, vibrato=0.0):
    """A pitched sound gliding from freq_start to freq_end, with the given harmonic weights."""
    n = int(round(seconds * RATE))
    freq_end = freq_start if freq_end is None else freq_end
    env = envelope(n, attack, 0.004, curve)
    phase = 0.0
    out = []
    total = sum(abs(h) for h in harmonics)
    for i in range(n):
        t = i / n
        f = freq_start * (freq_end / freq_start) ** t
        if vibrato:
            f *= 1.0 + vibrato * math.sin(2 * math.pi * 6.0 * i / RATE)
        phase += 2 * math.pi * f / RATE
        s = sum(h * math.sin(phase * (k + 1)) for k, h in enumerate(harmonics)) / total
        out.append(s * env[i])
    return out


def noise(seconds, seed, smooth=0.0, attack=0.002, curve=1.5):
    """White noise through a one-pole low-pass (smooth 0 = none, towards 1 = darker)."""
    rng = random.Random(seed)
    n = int(round(seconds * RATE))
    env = envelope(n, attack, 0.004, curve)
    out, y = [], 0.0
    for i in range(n):
        y = smooth * y + (1.0 - smooth) * rng.uniform(-1.0, 1.0)
        out.append(y * env[i])
    return out


def mix(*parts):
    """Sums (offset seconds, gain, samples) parts into one sound."""
    length = max(int(round(off * RATE)) + len(s) for off, _, s in parts)
    out = [0.0] * length
    for off, gain, samples in parts:
        start = int(round(off * RATE))
        for i, v in enumerate(samples):
            out[start + i] += gain * v
    return out


def normalise(samples, peak=PEAK):
    top = max(abs(v) for v in samples) or 1.0
    return [v * peak / top for v in samples]


def loop_seamless(samples, fade_seconds):
    """Folds the tail over the head with a crossfade, so the end runs into the start."""
    f = int(fade_seconds * RATE)
    body = samples[:len(samples) - f]
    tail = samples[len(samples) - f:]
    for i in range(f):
        w = i / f
        body[i] = body[i] * w + tail[i] * (1.0 - w)
    return body


# The sounds.

def start_touch():
    return normalise(mix((0.0, 1.0, tone(420, 0.16, 980, (1.0, 0.3), curve=1.5)),
                         (0.0, 0.25, noise(0.08, 1, smooth=0.6))))


def jet():
    # Water under pressure: a steady hiss with a slow swell, one second round.
    hiss = noise(1.25, 2, smooth=0.55, attack=0.0, curve=0.0)
    rumble = noise(1.25, 3, smooth=0.97, attack=0.0, curve=0.0)
    body = [h * (0.8 + 0.2 * math.sin(2 * math.pi * 4 * i / RATE)) + 4.0 * r
            for i, (h, r) in enumerate(zip(hiss, rumble))]
    return normalise(loop_seamless(body, 0.25), 0.45)


def coin():
    return normalise(mix((0.0, 0.8, tone(note("B5"), 0.08, harmonics=(1.0, 0.2), curve=1.0)),
                         (0.07, 1.0, tone(note("E6"), 0.30, harmonics=(1.0, 0.25, 0.1), curve=2.5))))


def door_bonus():
    notes = ["C5", "E5", "G5", "C6"]
    return normalise(mix(*[(0.06 * k, 1.0, tone(note(n), 0.22, harmonics=(1.0, 0.5, 0.25), curve=2.0))
                           for k, n in enumerate(notes)]))


def door_malus():
    return normalise(mix((0.0, 1.0, tone(note("G4"), 0.18, harmonics=(1.0, 0.6, 0.4), curve=1.0)),
                         (0.14, 1.0, tone(note("D4"), 0.32, note("C4"), harmonics=(1.0, 0.6, 0.4),
                                          curve=1.5, vibrato=0.01))))


def bot_join():
    return normalise(mix((0.0, 0.6, noise(0.03, 4, smooth=0.3)),
                         (0.02, 1.0, tone(300, 0.22, 1200, (1.0, 0.35), curve=1.2))))


def bot_death():
    return normalise(mix((0.0, 1.0, tone(900, 0.35, 110, (1.0, 0.5, 0.3), curve=1.2)),
                         (0.0, 0.35, noise(0.3, 5, smooth=0.5))))


def obstacle_destroyed():
    return normalise(mix((0.0, 1.0, noise(0.45, 6, smooth=0.82, attack=0.003, curve=2.0)),
                         (0.0, 0.9, tone(140, 0.3, 55, (1.0, 0.4), curve=2.0)),
                         (0.05, 0.3, noise(0.35, 7, smooth=0.2, curve=3.0))))


def level_completed():
    parts = []
    for k, n in enumerate(["C5", "E5", "G5"]):
        parts.append((0.12 * k, 1.0, tone(note(n), 0.2, harmonics=(1.0, 0.5, 0.3), curve=1.5)))
    for n in ["C5", "E5", "G5", "C6"]:
        parts.append((0.38, 0.7, tone(note(n), 1.0, harmonics=(1.0, 0.4, 0.2), attack=0.01, curve=1.8,
                                      vibrato=0.004)))
    return normalise(mix(*parts))


def level_failed():
    parts = [(0.3 * k, 1.0, tone(note(n), 0.34, harmonics=(1.0, 0.7, 0.4, 0.2), attack=0.01, curve=0.8))
             for k, n in enumerate(["G4", "F#4", "F4"])]
    parts.append((0.9, 1.0, tone(note("E4"), 0.8, note("D#4"), harmonics=(1.0, 0.7, 0.4, 0.2),
                                 attack=0.01, curve=1.5, vibrato=0.012)))
    return normalise(mix(*parts))


def music():
    # Four bars at 120 beats per minute, I-vi-IV-V in C: a bass, soft chords and a short tune.
    beat = 0.5
    bars = [("C3", ["C4", "E4", "G4"]), ("A2", ["A3", "C4", "E4"]),
            ("F2", ["F3", "A3", "C4"]), ("G2", ["G3", "B3", "D4"])]
    tune = ["E5", "G5", "A5", "G5", "E5", "D5", "C5", "D5",
            "E5", "E5", "D5", "C5", "A4", "C5", "D5", "B4"]
    parts = []
    for b, (bass, chord) in enumerate(bars):
        bar = 4 * beat * b
        for k in range(4):
            parts.append((bar + k * beat, 0.55, tone(note(bass), beat * 0.9, harmonics=(1.0, 0.5, 0.2), curve=1.2)))
            for n in chord:
                parts.append((bar + k * beat + beat / 2, 0.12,
                              tone(note(n), beat * 0.45, harmonics=(1.0, 0.3), curve=1.5)))
        for k in range(4):
            n = tune[4 * b + k]
            parts.append((bar + k * beat, 0.3, tone(note(n), beat * 0.8, harmonics=(1.0, 0.25), attack=0.01,
                                                     curve=1.3)))
    total = int(round(16 * beat * RATE))
    out = mix(*parts)
    out += [0.0] * max(0, total - len(out))
    # Anything ringing past the end wraps to the start, so the loop never clicks.
    for i in range(total, len(out)):
        out[i - total] += out[i]
    return normalise(out[:total], 0.5)


SOUNDS = {
    "StartTouch": start_touch,
    "Jet": jet,
    "Coin": coin,
    "DoorBonus": door_bonus,
    "DoorMalus": door_malus,
    "BotJoin": bot_join,
    "BotDeath": bot_death,
    "ObstacleDestroyed": obstacle_destroyed,
    "LevelCompleted": level_completed,
    "LevelFailed": level_failed,
    "Music": music,
}


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        frames = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(v * 32767))))) for v in samples)
        out.writeframes(frames)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sounds")
    os.makedirs(root, exist_ok=True)
    names = sys.argv[1:] or list(SOUNDS)
    for name in names:
        if name not in SOUNDS:
            sys.exit(f"no sound named {name}; the sounds are: {', '.join(SOUNDS)}")
        path = os.path.normpath(os.path.join(root, name + ".wav"))
        write(path, SOUNDS[name]())
        print("wrote", path)


if __name__ == "__main__":
    main()
