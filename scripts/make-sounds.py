#!/usr/bin/env python3
"""Synthesises the game's sounds and music loops into assets/sounds/ (16-bit mono WAV).

Every sound is made here from oscillators, noise and envelopes with Python's standard library:
UI blips and clicks, the scanner's beep, a siren sweep, an explosion, coins, and the sounds of
the terminal (footsteps, the scanner's hum, the belt, doors, a wire cut, hits, a car engine, the
dog's bark and sniff). Loops (siren, belt, engine, scanner hum) are whole periods long, so they
repeat without a click. A fixed seed makes every run write the same files.
The music is composed and rendered by scripts/make-music.py.
"""
import math
import os
import random
import struct
import wave

RATE = 22050
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
rng = random.Random(1234)


def write(name, samples, level=0.89):
    """Writes a sound peaking at most at `level` of full scale: busy world sounds sit lower than the
    UI's, so that they never cover the dialogue's blips or each other."""
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(1.0, level / peak)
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


def lowpass(samples, smooth):
    out, last = [], 0.0
    for v in samples:
        last = last * smooth + v * (1 - smooth)
        out.append(last)
    return out


def looped_noise(length, smooth):
    """Filtered noise whose end runs into its start: the last 0.2 s are cross-faded over the
    first, so a looping source never clicks."""
    fade = seconds(0.2)
    raw = lowpass([rng.uniform(-1, 1) for _ in range(seconds(length) + fade)], smooth)
    n = seconds(length)
    out = raw[:n]
    for i in range(fade):
        g = i / fade
        out[i] = raw[n + i] * (1 - g) + raw[i] * g
    return out


def world():
    """The terminal's sounds, mixed lower than the UI so the dialogue's cues stay on top."""
    # A footstep: a soft heel thud and the scuff of a sole.
    step = mix(tone("sine", lambda t: 90 * math.exp(-30 * t) + 60, 0.09, 0.7, 0.001, 0.05),
               lowpass(noise(0.07, 0.5, 45), 0.55))
    write("footstep.wav", step, 0.45)
    # The scanner's hum as a bag passes: a steady loop of two detuned tones and a soft buzz.
    hum = [0.5 * math.sin(2 * math.pi * 120 * i / RATE) + 0.25 * math.sin(2 * math.pi * 240 * i / RATE)
           + 0.12 * math.sin(2 * math.pi * 1000 * i / RATE) for i in range(seconds(1.0))]
    write("scanner_hum.wav", mix(hum, [v * 0.15 for v in looped_noise(1.0, 0.3)]), 0.3)
    # The belt: a rumbling loop of rollers (periodic knocks every 1/8 s) over motor noise.
    rumble = looped_noise(2.0, 0.95)
    knocks = [0.0] * seconds(2.0)
    for k in range(16):
        for i, v in enumerate(tone("sine", lambda t: 180, 0.03, 0.35, 0.001, 0.025)):
            knocks[(seconds(k / 8) + i) % len(knocks)] += v
    motor = [0.3 * math.sin(2 * math.pi * 50 * i / RATE) for i in range(seconds(2.0))]
    write("belt.wav", mix(rumble, knocks, motor), 0.35)
    # A door: the latch's click, the swing's creak and the frame's thump.
    creak = tone("saw", lambda t: 320 + 90 * math.sin(2 * math.pi * 7 * t), 0.35, 0.12, 0.05, 0.1)
    thump = tone("sine", lambda t: 75 * math.exp(-8 * t) + 45, 0.25, 0.8, 0.001, 0.15)
    write("door.wav", concat(noise(0.02, 0.5, 100, 0.1), lowpass(creak, 0.7),
                             mix(thump, lowpass(noise(0.1, 0.6, 30), 0.6))), 0.55)
    # A wire cut: the snap of the cutters and a short metallic ring.
    snap = noise(0.015, 1.0, 250, 0.0)
    ring = mix(tone("sine", lambda t: 3100, 0.25, 0.25, 0.001, 0.2),
               tone("sine", lambda t: 4650, 0.18, 0.15, 0.001, 0.15))
    write("wire_cut.wav", mix(snap, [v * math.exp(-14 * i / RATE) for i, v in enumerate(ring)]), 0.6)
    # A hit: a dull punch with a slap on top.
    punch = tone("sine", lambda t: 140 * math.exp(-20 * t) + 55, 0.2, 0.9, 0.001, 0.12)
    write("hit.wav", mix(punch, lowpass(noise(0.06, 0.7, 60), 0.3)), 0.7)
    # A car engine idling: firing pulses at 25 Hz with their harmonics; 1 s is 25 whole cycles.
    engine = []
    for i in range(seconds(1.0)):
        t = i / RATE
        p = (25 * t) % 1.0
        engine.append(0.6 * math.exp(-9 * p) * math.sin(2 * math.pi * 50 * t)
                      + 0.3 * math.sin(2 * math.pi * 25 * t) + 0.15 * math.sin(2 * math.pi * 100 * t))
    write("engine.wav", mix(engine, [v * 0.2 for v in looped_noise(1.0, 0.9)]), 0.45)
    # The dog sniffing: three quick breaths in through the nose.
    sniff = []
    for _ in range(3):
        breath = lowpass(noise(0.09, 0.8, 0, 0.2), 0.35)
        sniff += [v * math.sin(math.pi * i / len(breath)) for i, v in enumerate(breath)] + [0.0] * seconds(0.06)
    write("sniff.wav", sniff, 0.4)


def main():
    os.makedirs(OUT, exist_ok=True)
    effects()
    world()
    print("make-sounds: sounds written to assets/sounds")


if __name__ == "__main__":
    main()
