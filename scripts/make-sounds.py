#!/usr/bin/env python3
"""Synthesises the game's sound effects into assets/sounds/ (16-bit mono WAV, 22.05 kHz).

Every sound is made here from oscillators, filtered noise and envelopes with Python's standard
library: UI clicks, blips and coins, the scanner's beep and hum, the belt, footsteps (four
variants, so walking never repeats one sample), doors, the wire cut, hits, a two-tone siren, an
explosion, a car engine, the dog's bark and sniff. Loops (siren, belt, engine, scanner hum) are
whole periods long, so they repeat without a click. A fixed seed makes every run write the same
files. The music is composed and rendered by scripts/make-music.py.

The helicopter's rotor loop is the General MIDI "Helicopter" sound effect, rendered with
fluidsynth and the FluidR3 GM sound font (Debian packages fluidsynth and fluid-soundfont-gm);
it is shipped as OGG Vorbis (with vorbis-tools' oggenc); without these tools the committed file
is kept.

Levels: each effect is scaled so that its loudest 100 ms reach the loudness of its group
(LOUDNESS below, in dBFS RMS) with the peak held under PEAK_CEILING. The music's loudest 100 ms
sit near -14 dBFS; cues the player must notice (UI, coins, the scanner's alarm, the dog's bark)
stay a few dB under it and the world's sounds (steps, belt, hum, engine) lower still, so that
neither covers the dialogue's blips. scripts/measure-sounds.py prints the figures.
"""
import array
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

RATE = 22050
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")
rng = random.Random(1234)

PEAK_CEILING = -3.0  # dBFS: no effect peaks above this
LOUDNESS = {  # dBFS RMS of the loudest 100 ms, per group
    "cue": -17.0,    # UI clicks, confirm, error, coins, the dialogue's blip
    "alarm": -16.0,  # the scanner's beep, the siren, the explosion: short and meant to be heard
    "event": -19.0,  # doors, wire cuts, hits, the dog
    "bed": -24.0,    # steps, the belt, the scanner's hum, the engine: heard under everything
}


def loudest_rms(samples, window=0.1):
    n = max(1, min(len(samples), int(window * RATE)))
    squares = [v * v for v in samples]
    running = sum(squares[:n])
    best = running
    for i in range(n, len(squares)):
        running += squares[i] - squares[i - n]
        best = max(best, running)
    return math.sqrt(best / n)


def write(name, samples, group):
    """Writes a sound at its group's loudness, its peak held under the ceiling."""
    target = 10 ** (LOUDNESS[group] / 20)
    ceiling = 10 ** (PEAK_CEILING / 20)
    peak = max(1e-9, max(abs(s) for s in samples))
    gain = min(target / max(1e-9, loudest_rms(samples)), ceiling / peak)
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


def white(length):
    return [rng.uniform(-1, 1) for _ in range(seconds(length))]


def decay(samples, rate, attack=0.001):
    """An exponential fall of `rate` per second after a short linear attack."""
    a = max(1, seconds(attack))
    return [v * min(1.0, i / a) * math.exp(-rate * i / RATE) for i, v in enumerate(samples)]


def biquad(samples, kind, freq, q=0.707):
    """A second-order filter (lowpass, highpass or bandpass) after the audio-EQ cookbook."""
    w = 2 * math.pi * freq / RATE
    alpha, cos = math.sin(w) / (2 * q), math.cos(w)
    if kind == "lowpass":
        b = [(1 - cos) / 2, 1 - cos, (1 - cos) / 2]
    elif kind == "highpass":
        b = [(1 + cos) / 2, -(1 + cos), (1 + cos) / 2]
    else:  # bandpass, 0 dB at the centre
        b = [alpha, 0.0, -alpha]
    a0, a1, a2 = 1 + alpha, -2 * cos, 1 - alpha
    out, x1, x2, y1, y2 = [], 0.0, 0.0, 0.0, 0.0
    for x in samples:
        y = (b[0] * x + b[1] * x1 + b[2] * x2 - a1 * y1 - a2 * y2) / a0
        out.append(y)
        x2, x1, y2, y1 = x1, x, y1, y
    return out


def mix(*tracks):
    n = max(len(t) for t in tracks)
    return [sum(t[i] for t in tracks if i < len(t)) for i in range(n)]


def concat(*parts):
    out = []
    for p in parts:
        out.extend(p)
    return out


def silence(length):
    return [0.0] * seconds(length)


def delayed(samples, by):
    return silence(by) + samples


def note(n):
    """Frequency of MIDI note n."""
    return 440.0 * 2 ** ((n - 69) / 12)


def looped(samples, fade=0.2):
    """Makes a sound loop: its last `fade` seconds are cross-faded over its start, so a looping
    source never clicks. The result is `fade` seconds shorter."""
    f = seconds(fade)
    n = len(samples) - f
    out = samples[:n]
    for i in range(f):
        g = i / f
        out[i] = samples[n + i] * (1 - g) + samples[i] * g
    return out


def ui():
    # A click: a short tick of band-passed noise over a high, fast-decaying tone.
    write("click.wav", mix(decay(biquad(white(0.03), "bandpass", 3500, 1.5), 160),
                           decay(tone("sine", lambda t: 2400, 0.03, 0.4, 0.0005, 0.01), 120)), "cue")
    # The dialogue's blip and the other cues keep their lengths (the blip is 80 ms).
    write("blip.wav", biquad(tone("square", lambda t: 880 + 440 * min(1, t / 0.05), 0.08, 0.35, 0.002, 0.03),
                             "lowpass", 3000), "cue")
    write("confirm.wav", biquad(concat(*(tone("triangle", lambda t, f=note(m): f, 0.09, 0.6, 0.003, 0.04)
                                         for m in (84, 88, 91))), "lowpass", 5000), "cue")
    buzz = tone("saw", lambda t: 140 + 6 * math.sin(2 * math.pi * 30 * t), 0.35, 0.45, 0.005, 0.08)
    write("error.wav", biquad(buzz, "lowpass", 1400, 0.9), "cue")
    # A coin: two bright bell partials a fourth apart, the second ringing out.
    def bell(freq, length, rate):
        return decay(mix(tone("sine", lambda t: freq, length, 0.6, 0.001, 0.02),
                         tone("sine", lambda t: freq * 2.76, length, 0.25, 0.001, 0.02),
                         tone("sine", lambda t: freq * 5.4, length, 0.1, 0.001, 0.02)), rate)
    write("coin.wav", concat(bell(note(83), 0.07, 20), bell(note(88), 0.3, 9)), "cue")
    air = biquad(white(0.4), "bandpass", 900, 0.7)
    write("whoosh.wav", [v * math.sin(math.pi * i / len(air)) ** 2 for i, v in enumerate(air)], "event")


def alarms():
    # The scanner's alarm beep: two detuned sines, so it sounds electronic but not harsh.
    write("scanner_beep.wav", mix(tone("sine", lambda t: 1800, 0.16, 0.6, 0.003, 0.03),
                                  tone("sine", lambda t: 1806, 0.16, 0.3, 0.003, 0.03)), "alarm")
    # A two-tone siren: 0.5 s high, 0.5 s low, with short glides between; a band-limited square
    # (odd harmonics) through a horn-like band-pass. Two whole cycles, so it loops seamlessly.
    def pitch(t):
        p = (t % 1.0) / 1.0
        high, low, glide = 960.0, 770.0, 0.04
        if p < glide:
            return low + (high - low) * p / glide
        if p < 0.5:
            return high
        if p < 0.5 + glide:
            return high - (high - low) * (p - 0.5) / glide
        return low
    horn, phase = [], 0.0
    for i in range(seconds(2.0)):
        phase += pitch(i / RATE) / RATE
        horn.append(sum(math.sin(2 * math.pi * k * phase) / k for k in (1, 3, 5, 7)))
    write("siren.wav", biquad(biquad(horn, "bandpass", 1500, 0.6), "highpass", 400), "alarm")
    # An explosion: a low boom falling in pitch, a crack on top and a long filtered rumble.
    boom = decay(tone("sine", lambda t: 60 * math.exp(-3 * t) + 30, 1.2, 0.9, 0.002, 0.3), 3)
    crack = decay(biquad(white(0.25), "highpass", 1500), 25)
    rumble = decay(biquad(white(1.8), "lowpass", 400, 0.8), 2.2, 0.01)
    write("explosion.wav", mix(boom, crack, [v * 2.5 for v in rumble]), "alarm")


def steps():
    """Four footsteps on a hard terminal floor: a heel strike (a low thump and a band of noise)
    and the sole's toe slap a moment later. Each differs in pitch, brightness and timing, so a
    walk that takes them in turn sounds like feet, not a drum machine."""
    for k, (thump_hz, bright, gap, heel) in enumerate([(95, 1800, 0.055, 1.0), (85, 1500, 0.065, 0.85),
                                                       (105, 2100, 0.05, 0.95), (90, 1650, 0.07, 0.9)]):
        thud = decay(tone("sine", lambda t, f=thump_hz: f * math.exp(-25 * t) + 50, 0.12, 0.8, 0.001, 0.04), 40)
        strike = decay(biquad(white(0.08), "bandpass", bright, 1.2), 70)
        toe = decay(biquad(white(0.06), "bandpass", bright * 1.3, 1.5), 90)
        scuff = decay(biquad(white(0.12), "bandpass", bright * 2, 0.8), 30, 0.01)
        step = mix([v * heel for v in thud], [v * heel for v in strike], delayed([v * 0.6 for v in toe], gap),
                   delayed([v * 0.12 for v in scuff], gap))
        write(f"footstep_{k + 1}.wav", step + silence(0.02), "bed")


def terminal():
    # The scanner's hum as a bag passes: a steady loop of mains hum and a soft filtered buzz.
    hum = [0.5 * math.sin(2 * math.pi * 120 * i / RATE) + 0.25 * math.sin(2 * math.pi * 240 * i / RATE)
           + 0.08 * math.sin(2 * math.pi * 1000 * i / RATE) for i in range(seconds(1.0))]
    buzz = looped(biquad(white(1.2), "bandpass", 600, 0.8))
    write("scanner_hum.wav", mix(hum, [v * 0.3 for v in buzz]), "bed")
    # The belt: motor noise with rollers knocking every 1/8 s, lowered a little at random.
    knocks = [0.0] * seconds(2.0)
    for k in range(16):
        level = 0.25 + 0.1 * rng.random()
        for i, v in enumerate(decay(tone("sine", lambda t: 170, 0.04, level, 0.001, 0.02), 80)):
            knocks[(seconds(k / 8) + i) % len(knocks)] += v
    motor = [0.25 * math.sin(2 * math.pi * 50 * i / RATE) + 0.1 * math.sin(2 * math.pi * 100 * i / RATE)
             for i in range(seconds(2.0))]
    rumble = looped(biquad(white(2.2), "lowpass", 250))
    write("belt.wav", mix([v * 1.5 for v in rumble], knocks, motor), "bed")
    # A door: the latch's click, the swing's creak and the frame's thump.
    latch = decay(biquad(white(0.03), "bandpass", 2500, 2), 150)
    creak = biquad(tone("saw", lambda t: 300 + 80 * math.sin(2 * math.pi * 6 * t), 0.35, 0.12, 0.05, 0.1),
                   "bandpass", 900, 2)
    thump = mix(decay(tone("sine", lambda t: 75 * math.exp(-8 * t) + 45, 0.3, 0.8, 0.001, 0.15), 10),
                decay(biquad(white(0.15), "lowpass", 600), 30))
    write("door.wav", concat(latch, [v * 2 for v in creak], thump), "event")
    # A wire cut: the cutters' snap and a short metallic ring of the wire.
    snap = decay(biquad(white(0.02), "highpass", 2000), 220)
    ring = decay(mix(tone("sine", lambda t: 3100, 0.25, 0.25, 0.001, 0.2),
                     tone("sine", lambda t: 4650, 0.18, 0.12, 0.001, 0.15)), 14)
    write("wire_cut.wav", mix([v * 0.5 for v in snap], ring), "event")
    # A hit: a dull punch with a slap on top.
    punch = tone("sine", lambda t: 140 * math.exp(-20 * t) + 55, 0.2, 0.9, 0.001, 0.12)
    write("hit.wav", mix(punch, decay(biquad(white(0.06), "bandpass", 1200, 0.8), 60)), "event")
    # A car engine idling: firing pulses at 25 Hz with their harmonics; 1 s is 25 whole cycles.
    engine = []
    for i in range(seconds(1.0)):
        t = i / RATE
        p = (25 * t) % 1.0
        engine.append(0.6 * math.exp(-9 * p) * math.sin(2 * math.pi * 50 * t)
                      + 0.3 * math.sin(2 * math.pi * 25 * t) + 0.15 * math.sin(2 * math.pi * 100 * t))
    write("engine.wav", mix(engine, [v * 0.4 for v in looped(biquad(white(1.2), "lowpass", 300))]), "bed")


def dog():
    # A bark: a voiced burst whose pitch drops, shaped by two mouth resonances, with breath noise;
    # two barks, the second a little lower.
    def one_bark(f0, length):
        voice = tone("saw", lambda t: f0 * (1.15 - 0.5 * t / length), length, 0.6, 0.004, 0.04)
        mouth = mix(biquad(voice, "bandpass", 700, 2.5), [v * 0.6 for v in biquad(voice, "bandpass", 1600, 3)])
        breath = decay(biquad(white(length), "bandpass", 1200, 0.7), 18)
        return [v * (1 - math.exp(-60 * i / RATE)) for i, v in enumerate(mix([v * 3 for v in mouth],
                                                                             [v * 0.3 for v in breath]))]
    write("bark.wav", concat(one_bark(480, 0.14), silence(0.1), one_bark(440, 0.16)), "event")
    # Sniffing: three quick breaths in through the nose, each rising and cut off.
    sniff = []
    for k in range(3):
        length = 0.08 + 0.015 * k
        breath = biquad(white(length), "bandpass", 2200 + 300 * k, 1.2)
        sniff += [v * (i / len(breath)) ** 1.5 for i, v in enumerate(breath)] + silence(0.07)
    write("sniff.wav", sniff, "event")


def gm_effect(program, pitch, length, velocity=110):
    """One held note of General MIDI `program` (0-based) rendered by fluidsynth: `length` seconds
    of mono samples, or None when fluidsynth or the sound font is missing."""
    if not shutil.which("fluidsynth") or not os.path.exists(SOUNDFONT):
        return None
    ticks = 480  # per beat, at the default 120 beats a minute: one second is 960 ticks

    def varlen(v):
        out = [v & 0x7F]
        v >>= 7
        while v:
            out.append(0x80 | (v & 0x7F))
            v >>= 7
        return bytes(reversed(out))

    hold = int(length * 2 * ticks)
    track = (b"\x00\xc0" + bytes([program]) + b"\x00\x90" + bytes([pitch, velocity]) + varlen(hold)
             + b"\x80" + bytes([pitch, 0]) + b"\x00\xff\x2f\x00")
    midi = (b"MThd" + struct.pack(">IHHH", 6, 0, 1, ticks) + b"MTrk" + struct.pack(">I", len(track)) + track)
    with tempfile.TemporaryDirectory() as tmp:
        mid, wav = os.path.join(tmp, "effect.mid"), os.path.join(tmp, "effect.wav")
        with open(mid, "wb") as f:
            f.write(midi)
        subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(RATE), "-o", "synth.reverb.active=0",
                        "-o", "synth.chorus.active=0", "-F", wav, SOUNDFONT, mid],
                       check=True, stdout=subprocess.DEVNULL)
        with wave.open(wav, "rb") as w:
            channels = w.getnchannels()
            data = array.array("h")
            data.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    mono = [sum(data[i:i + channels]) / (channels * 32768) for i in range(0, len(data), channels)]
    return mono[:seconds(length)]


def machines():
    # The helicopter: the steady part of a held GM "Helicopter" note (2.0 to 4.4 s, after its
    # swell and before it fades), cross-faded into a 2.2-s loop.
    rotor = gm_effect(125, 60, 5.0)
    if rotor is None:
        print("make-sounds: fluidsynth or the FluidR3 GM sound font missing; helicopter.ogg kept")
        return
    # Shipped as OGG Vorbis (a fifth of the WAV's size); the WAV is only the encoder's input.
    if not shutil.which("oggenc"):
        print("make-sounds: oggenc missing; helicopter.ogg kept")
        return
    write("helicopter.wav", looped(rotor[seconds(2.0):seconds(4.4)]), "event")
    wav = os.path.join(OUT, "helicopter.wav")
    subprocess.run(["oggenc", "-Q", "-q", "4", "-o", os.path.join(OUT, "helicopter.ogg"), wav], check=True)
    os.remove(wav)


def main():
    os.makedirs(OUT, exist_ok=True)
    ui()
    alarms()
    steps()
    terminal()
    dog()
    machines()
    print("make-sounds: sounds written to assets/sounds")


if __name__ == "__main__":
    main()
