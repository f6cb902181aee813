#!/usr/bin/env python3
"""Synthesises the game's sounds and music loops into assets/sounds/ (16-bit mono WAV).

Every sound is made here from oscillators, noise and envelopes with Python's standard library:
UI blips and clicks, the scanner's beep, a siren sweep, an explosion, coins, and three music
loops (menu, level selection, gameplay) built from a chord progression, a bass line and drums.
A fixed seed makes every run write the same files.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
rng = random.Random(1234)


def write(name, samples):
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, 0.89 / peak)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s * gain)) * 32767)) for s in samples))


def seconds(t):
    return int(t * RATE)


def env(i, n, attack=0.005, release=0.05):
    t, total = i / RATE, n / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    r = min(1.0, (total - t) / release) if release > 0 else 1.0
    return max(0.0, min(a, r))


def osc(kind, phase):
    p = phase % 1.0
    if kind == "sine":
        return math.sin(2 * math.pi * p)
    if kind == "square":
        return 1.0 if p < 0.5 else -1.0
    if kind == "triangle":
        return 4 * abs(p - 0.5) - 1
    return 2 * p - 1  # saw


def tone(kind, freq_at, length, volume=0.5, attack=0.005, release=0.05):
    n = seconds(length)
    out, phase = [], 0.0
    for i in range(n):
        phase += freq_at(i / RATE) / RATE
        out.append(osc(kind, phase) * volume * env(i, n, attack, release))
    return out


def noise(length, volume, decay, smooth=0.0):
    n, out, last = seconds(length), [], 0.0
    for i in range(n):
        last = last * smooth + rng.uniform(-1, 1) * (1 - smooth)
        out.append(last * volume * math.exp(-decay * i / RATE))
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2 ** ((n - 69) / 12)


def effects():
    write("click.wav", mix(noise(0.025, 0.6, 180, 0.3), tone("sine", lambda t: 2200, 0.02, 0.4, 0.001, 0.015)))
    write("blip.wav", tone("square", lambda t: 880 + 440 * min(1, t / 0.05), 0.08, 0.35, 0.002, 0.03))
    write("confirm.wav", concat(*(tone("triangle", lambda t, f=note(m): f, 0.09, 0.6, 0.003, 0.04) for m in (84, 88, 91))))
    write("error.wav", tone("saw", lambda t: 140 + 6 * math.sin(2 * math.pi * 30 * t), 0.35, 0.45, 0.005, 0.08))
    write("scanner_beep.wav", tone("sine", lambda t: 1800, 0.16, 0.6, 0.003, 0.03))
    write("coin.wav", concat(tone("square", lambda t: note(83), 0.06, 0.3, 0.001, 0.01),
                             tone("square", lambda t: note(88), 0.22, 0.3, 0.001, 0.18)))
    write("whoosh.wav", [s * math.sin(math.pi * i / seconds(0.4)) for i, s in enumerate(noise(0.4, 0.8, 0, 0.85))])
    # Two full rises and falls, so that the file loops seamlessly.
    write("siren.wav", tone("triangle", lambda t: 900 + 320 * math.sin(2 * math.pi * t), 2.0, 0.55, 0, 0))
    thump = tone("sine", lambda t: 70 * math.exp(-3 * t) + 35, 0.8, 0.9, 0.002, 0.3)
    write("explosion.wav", mix(noise(1.6, 0.9, 2.6, 0.82), noise(0.3, 0.5, 12, 0.2), thump))
    write("bark.wav", concat(*(mix(tone("saw", lambda t: 520 - 900 * t, 0.12, 0.5, 0.004, 0.05), noise(0.12, 0.25, 20, 0.6))
                               + [0.0] * seconds(0.08) for _ in range(2))))


def music(name, bpm, chords, bass_kind, lead, swing=0.0):
    beat = 60.0 / bpm
    bars = len(chords)
    total = seconds(bars * 4 * beat)
    out = [0.0] * total

    def add(start, samples, volume=1.0):
        s = seconds(start)
        for i, v in enumerate(samples):
            if s + i < total:
                out[s + i] += v * volume

    for bar, chord in enumerate(chords):
        t0 = bar * 4 * beat
        root = chord[0]
        for m in chord:  # a soft pad for the whole bar
            add(t0, tone("triangle", lambda t, f=note(m): f, 4 * beat, 0.08, 0.2, 0.4))
        for step in range(8):  # bass on every half beat
            f = note(root - 24 + (12 if step % 4 == 2 else 0))
            add(t0 + step * beat / 2 + (swing if step % 2 else 0), tone(bass_kind, lambda t, f=f: f, beat / 2 * 0.9, 0.22, 0.005, 0.05))
        for step in range(4):  # kick on the beat, hats between
            add(t0 + step * beat, tone("sine", lambda t: 110 * math.exp(-25 * t) + 45, 0.18, 0.55, 0.001, 0.08))
            add(t0 + step * beat + beat / 2, noise(0.05, 0.12, 60, 0.1))
        if bar % 2 == 1:
            add(t0 + 1 * beat, noise(0.15, 0.25, 18, 0.4))  # snare
            add(t0 + 3 * beat, noise(0.15, 0.25, 18, 0.4))
        for step, offset in enumerate(lead[bar % len(lead)]):  # a short melody over each bar
            if offset is None:
                continue
            add(t0 + step * beat / 2, tone("square", lambda t, f=note(root + 12 + offset): f, beat / 2 * 0.8, 0.07, 0.005, 0.06))
    write(name, out)


def main():
    os.makedirs(OUT, exist_ok=True)
    effects()
    # Chords as MIDI notes; leads as semitone offsets from each bar's root (None: rest).
    music("music_menu.wav", 104, [[60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62]], "triangle",
          [[0, None, 4, 7, None, 7, 4, None], [7, None, 4, None, 0, 2, 4, None]])
    music("music_levelselection.wav", 96, [[57, 60, 64], [53, 57, 60], [60, 64, 67], [55, 59, 62]], "triangle",
          [[0, 4, 7, 12, None, 7, 4, None], [None, 4, None, 7, 9, 7, 4, 2]])
    music("music_gameplay.wav", 122, [[62, 65, 69], [58, 62, 65], [60, 64, 67], [57, 61, 64]], "square",
          [[0, None, 3, 5, 7, None, 5, 3], [7, 5, 3, None, 0, None, 3, None]], swing=0.02)
    print("make-sounds: sounds written to assets/sounds")


if __name__ == "__main__":
    main()
