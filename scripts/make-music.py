#!/usr/bin/env python3
"""Composes the game's music as Standard MIDI Files and renders them to looping OGG Vorbis.

Each piece is written here note by note (chord progressions, bass lines, drum grooves and
melodies built from motifs over the chords) into a type-1 MIDI file under build/music/, then
rendered with fluidsynth and the General MIDI sound font to 44.1 kHz stereo, trimmed to whole
bars and encoded with oggenc into assets/sounds/music_*.ogg.

A loop is cut seamlessly: the piece is rendered three times over and the middle pass is kept,
so the reverb and note tails that ring across the seam are already in its first bar, and the
sample after its last one is exactly the sample its first one continues. Every bar lasts a
whole number of milliseconds (the MIDI player's clock) and each pass a whole number of
64-sample synth blocks, so every pass lands on the same grid and renders to the same samples;
the script checks that the middle pass and the one after it start identically.

The two stings (level won, level failed) are rendered once with their tail and faded out.
A fixed seed makes every run write the same notes.

Needs (for generating only): apt-get install fluidsynth fluid-soundfont-gm vorbis-tools
Usage: python3 scripts/make-music.py [--midi-only]
"""
import array
import os
import random
import struct
import subprocess
import sys
import wave

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "assets", "sounds")
WORK = os.path.join(ROOT, "build", "music")
SOUNDFONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
RATE = 44100
PPQ = 480
DRUMS = 9  # the General MIDI percussion channel

# General MIDI drum keys.
KICK, SNARE, RIM, CLAP, HAT, HAT_OPEN, RIDE, CRASH, SHAKER, TAMB, TOM_LO, TOM_HI = (
    36, 38, 37, 39, 42, 46, 51, 49, 82, 54, 45, 50)

NOTE_NAMES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def chord(name, octave=4):
    """'C', 'Am', 'F/A', 'G7', 'Dm7', 'Bb', 'Esus' -> MIDI pitches, root first (plus the bass)."""
    bass = None
    if "/" in name:
        name, b = name.split("/")
        bass = NOTE_NAMES[b[0]] + (1 if b[1:2] == "#" else -1 if b[1:2] == "b" else 0)
    root = NOTE_NAMES[name[0]]
    rest = name[1:]
    if rest[:1] in ("#", "b"):
        root += 1 if rest[0] == "#" else -1
        rest = rest[1:]
    minor = rest.startswith("m") and not rest.startswith("maj")
    if minor:
        rest = rest[1:]
    third = 3 if minor else 4
    tones = [0, third, 7]
    if rest.startswith("sus"):
        tones = [0, 5, 7]
    elif rest == "7":
        tones.append(10)
    elif rest == "maj7":
        tones.append(11)
    elif rest == "dim":
        tones = [0, 3, 6]
    base = 12 * (octave + 1) + root
    pitches = [base + t for t in tones]
    bass_pc = (bass if bass is not None else root) % 12
    return pitches, bass_pc


class Song:
    def __init__(self, name, bpm, beats_per_bar=4):
        self.name, self.bpm, self.bpb = name, bpm, beats_per_bar
        self.tracks = []  # (channel, program, volume, pan, reverb, events)

    def track(self, channel, program, volume=100, pan=64, reverb=40):
        events = []
        self.tracks.append((channel, program, volume, pan, reverb, events))
        return events

    def bar_seconds(self):
        return 60.0 / self.bpm * self.bpb

    def write(self, path, repeats=1, bars=0):
        """Writes the song; with repeats > 1 its `bars` bars are played that many times over."""
        span = bars * self.bpb * PPQ
        chunks = [self._tempo_track(span * repeats)]
        for channel, program, volume, pan, reverb, events in self.tracks:
            out = []
            for r in range(repeats):
                for tick, dur, pitch, vel in events:
                    start = tick + r * span
                    out.append((start, 1, pitch, vel))
                    out.append((start + max(1, dur - 4), 0, pitch, 0))
            out.sort(key=lambda e: (e[0], e[1]))
            data = bytearray()
            data += varlen(0) + bytes([0xC0 | channel, program])
            for cc, value in ((7, volume), (10, pan), (91, reverb), (93, 0)):
                data += varlen(0) + bytes([0xB0 | channel, cc, value])
            last = 0
            for tick, on, pitch, vel in out:
                data += varlen(tick - last)
                data += bytes([(0x90 if on else 0x80) | channel, pitch, vel])
                last = tick
            data += varlen(PPQ * self.bpb * 2) + b"\xff\x2f\x00"  # room for tails
            chunks.append(bytes(data))
        with open(path, "wb") as f:
            f.write(b"MThd" + struct.pack(">IHHH", 6, 1, len(chunks), PPQ))
            for c in chunks:
                f.write(b"MTrk" + struct.pack(">I", len(c)) + c)

    def _tempo_track(self, length):
        us = round(60_000_000 / self.bpm)
        data = bytearray()
        data += varlen(0) + b"\xff\x51\x03" + us.to_bytes(3, "big")
        data += varlen(0) + b"\xff\x58\x04" + bytes([self.bpb, 2, 24, 8])
        data += varlen(length) + b"\xff\x2f\x00"
        return bytes(data)


def varlen(value):
    out = [value & 0x7F]
    value >>= 7
    while value:
        out.append(0x80 | (value & 0x7F))
        value >>= 7
    return bytes(reversed(out))


def note(events, beat, length, pitch, vel):
    events.append((round(beat * PPQ), max(1, round(length * PPQ)), pitch, max(1, min(127, vel))))


# ---------------------------------------------------------------------------------------------
# Building blocks: each writes one bar (or a phrase) at `beat` into a track's events.

def pad_bar(ev, beat, name, bpb, vel=60, octave=4):
    tones, _ = chord(name, octave)
    for p in tones:
        note(ev, beat, bpb, p, vel)


def arpeggio_bar(ev, beat, name, bpb, rng, vel=70, octave=4, pattern=(0, 1, 2, 1, 3, 1, 2, 1)):
    tones, _ = chord(name, octave)
    tones = tones + [tones[0] + 12]
    steps = bpb * 2
    for i in range(steps):
        p = tones[pattern[i % len(pattern)] % len(tones)]
        accent = 10 if i % 4 == 0 else 0
        note(ev, beat + i * 0.5, 0.45, p, vel + accent + rng.randint(-4, 4))


def comp_bar(ev, beat, name, bpb, rng, vel=62, octave=4, hits=(0, 1.5, 2.5, 3)):
    """Chord stabs, e.g. an electric piano's off-beat comping."""
    tones, _ = chord(name, octave)
    for h in hits:
        if h >= bpb:
            continue
        for p in tones:
            note(ev, beat + h, 0.45, p, vel + rng.randint(-5, 5))


def bass_bar(ev, beat, name, bpb, rng, vel=88, style="root5", octave=2):
    tones, bass_pc = chord(name, octave)
    root = 12 * (octave + 1) + bass_pc
    fifth = root + 7
    if style == "root5":
        pat = [(0, 1.5, root), (1.5, 0.5, root), (2, 1.5, fifth), (3.5, 0.5, root + 12)]
    elif style == "walk":
        third = tones[1] - tones[0] + root
        pat = [(0, 1, root), (1, 1, third), (2, 1, fifth), (3, 1, third)]
    elif style == "long":
        pat = [(0, 2, root), (2, 2, fifth if rng.random() < 0.5 else root)]
    elif style == "drive":
        pat = [(i * 0.5, 0.4, root if i % 4 != 3 else root + 12) for i in range(8)]
    else:  # "pulse": dotted crotchets
        pat = [(0, 1.4, root), (1.5, 1.4, root), (3, 0.9, fifth)]
    for start, length, p in pat:
        if start < bpb:
            note(ev, beat + start, min(length, bpb - start), p, vel + rng.randint(-5, 5))


def drum_bar(ev, beat, bpb, rng, style, fill=False, vel=90):
    def hit(b, key, v):
        note(ev, beat + b, 0.25, key, v + rng.randint(-6, 6))

    if style == "none":
        return
    if style == "light":
        for i in range(bpb * 2):
            hit(i * 0.5, SHAKER, 50 if i % 2 else 64)
        hit(0, KICK, vel - 20)
        hit(2, RIM, vel - 30)
    elif style == "pop":
        for i in range(bpb * 2):
            hit(i * 0.5, HAT, 58 if i % 2 else 72)
        hit(0, KICK, vel)
        hit(1.5, KICK, vel - 20)
        hit(2, KICK, vel - 8)
        hit(1, SNARE, vel - 10)
        hit(3, SNARE, vel - 6)
    elif style == "swing":
        for b in range(bpb):
            hit(b, RIDE, 60)
            if b % 2:
                hit(b + 0.66, RIDE, 48)
        hit(0, KICK, vel - 25)
        hit(2.5, KICK, vel - 35)
        hit(1, RIM, vel - 35)
        hit(3, RIM, vel - 30)
    elif style == "drive":
        for i in range(bpb * 4):
            hit(i * 0.25, HAT, 70 if i % 4 == 0 else 50)
        for b in (0, 0.75, 2, 2.5):
            hit(b, KICK, vel)
        hit(1, SNARE, vel - 5)
        hit(3, SNARE, vel)
    elif style == "half":
        for i in range(bpb * 2):
            hit(i * 0.5, HAT, 55 if i % 2 else 66)
        hit(0, KICK, vel - 10)
        hit(2, RIM, vel - 25)
    if fill:
        for i, key in enumerate((TOM_HI, TOM_HI, TOM_LO, TOM_LO)):
            hit(bpb - 1 + i * 0.25, key, vel - 10 + i * 4)


def melody_phrase(ev, beat, bars, progression, bpb, rng, scale, vel=84, octave=5, density=0.6,
                  motif=None):
    """A phrase over `bars` chords: chord tones on strong beats, steps of the scale between.

    `motif` (a list of (beat offset, length, scale step)) starts the phrase, so phrases that
    share it sound related; the rest is drawn from the seeded generator.
    """
    pcs = [(NOTE_NAMES[s[0]] + (1 if s[1:] == "#" else -1 if s[1:] == "b" else 0)) % 12
           for s in scale]
    lo, hi = 12 * (octave + 1) - 3, 12 * (octave + 1) + 16
    pool = [p for p in range(lo, hi + 1) if p % 12 in pcs]
    current = pool[len(pool) // 2]
    t = 0.0
    total = bars * bpb
    placed = []
    if motif:
        for off, length, step in motif:
            idx = max(0, min(len(pool) - 1, pool.index(current) + step))
            placed.append((off, length, pool[idx]))
        t = motif[-1][0] + motif[-1][1]
        current = placed[-1][2]
    while t < total - 0.01:
        bar = int(t // bpb)
        in_bar = t - bar * bpb
        tones, _ = chord(progression[bar % len(progression)], octave)
        chord_pcs = {p % 12 for p in tones}
        strong = abs(in_bar - round(in_bar)) < 1e-6 and round(in_bar) % 2 == 0
        last = t + 2 >= total
        if rng.random() > density and not strong and not last:
            t += 0.5
            continue
        if strong or last:
            cands = [p for p in pool if p % 12 in chord_pcs and abs(p - current) <= 7]
            if not cands:
                cands = [p for p in pool if p % 12 in chord_pcs]
            if last:
                root = tones[0] % 12
                cands = [p for p in pool if p % 12 == root] or cands
            current = min(cands, key=lambda p: abs(p - current) + rng.random() * 3)
        else:
            i = pool.index(current)
            i = max(0, min(len(pool) - 1, i + rng.choice((-2, -1, -1, 1, 1, 2))))
            current = pool[i]
        if last:
            length = total - t
        else:
            length = rng.choice((0.5, 0.5, 1.0, 1.0, 1.5)) if strong else rng.choice((0.5, 0.5, 1.0))
        length = min(length, total - t)
        placed.append((t, length, current))
        t += length
    for off, length, p in placed:
        accent = 8 if abs(off % bpb) < 1e-6 else 0
        note(ev, beat + off, length * 0.95, p, vel + accent + rng.randint(-6, 4))
    return placed


# ---------------------------------------------------------------------------------------------
# The pieces. Each returns (song, bars) for loops or (song, None) for stings.

def menu():
    """Bright and welcoming: electric piano, vibraphone tune, fingered bass, light pop kit."""
    rng = random.Random(11)
    s = Song("menu", 100)
    keys = s.track(0, 4, volume=82, pan=52, reverb=50)        # electric piano
    lead = s.track(1, 11, volume=96, pan=74, reverb=60)       # vibraphone
    bass = s.track(2, 33, volume=96, pan=64, reverb=20)       # fingered bass
    pad = s.track(3, 89, volume=58, pan=64, reverb=80)        # warm pad
    drums = s.track(DRUMS, 0, volume=78, reverb=30)
    scale = ["C", "D", "E", "F", "G", "A", "B"]
    A = ["C", "G/B", "Am", "F", "C", "G/B", "F", "G"]
    B = ["Am", "Em", "F", "C", "Dm", "Em", "F", "G"]
    C = ["F", "G", "Em", "Am", "Dm7", "G", "Csus", "C"]
    sections = [("A", A, "light"), ("A2", A, "pop"), ("B", B, "pop"), ("A3", A, "pop"),
                ("C", C, "light")]
    motif_a = [(0, 1, 0), (1, 0.5, 1), (1.5, 0.5, 2), (2, 1.5, 4), (3.5, 0.5, 2)]
    motif_b = [(0, 1.5, 2), (1.5, 0.5, 1), (2, 1, -1), (3, 1, 0)]
    bar = 0
    for name, prog, groove in sections:
        for i, ch in enumerate(prog):
            b = bar * 4
            if name == "C":
                pad_bar(pad, b, ch, 4, vel=58)
                arpeggio_bar(keys, b, ch, 4, rng, vel=56)
            else:
                comp_bar(keys, b, ch, 4, rng, vel=60)
                if name != "A":
                    pad_bar(pad, b, ch, 4, vel=44)
            bass_bar(bass, b, ch, 4, rng, style="long" if name in ("A", "C") else "root5")
            drum_bar(drums, b, 4, rng, groove, fill=(i == 7 and name != "C"))
            bar += 1
        start = (bar - len(prog)) * 4
        if name == "A":
            continue  # the first pass is the accompaniment alone: the tune enters after
        motif = motif_b if name == "B" else motif_a
        for half in (0, 4):
            melody_phrase(lead, start + half * 4, 4, prog[half:half + 4], 4, rng, scale,
                          vel=82, motif=motif if half == 0 or name != "C" else None,
                          density=0.5 if name == "C" else 0.65)
    return s, bar


def level_selection():
    """Playful and moving along: marimba riff, pizzicato strings, bass and a shaker."""
    rng = random.Random(22)
    s = Song("levelselection", 120)
    marimba = s.track(0, 12, volume=92, pan=44, reverb=40)
    pizz = s.track(1, 45, volume=84, pan=86, reverb=50)
    bass = s.track(2, 32, volume=100, reverb=20)             # acoustic bass
    lead = s.track(3, 72, volume=74, pan=64, reverb=60)      # clarinet
    drums = s.track(DRUMS, 0, volume=76, reverb=25)
    scale = ["F", "G", "A", "Bb", "C", "D", "E"]
    A = ["F", "Dm", "Bb", "C", "F", "Dm", "Gm", "C"]
    B = ["Bb", "C", "Am", "Dm", "Gm", "C", "F", "C"]
    C = ["Dm", "Am", "Bb", "F", "Gm", "Am", "Bb", "C"]
    sections = [("A", A), ("B", B), ("A2", A), ("C", C)]
    riff = (0, 2, 1, 2, 3, 2, 1, 2)
    bar = 0
    for name, prog in sections:
        for i, ch in enumerate(prog):
            b = bar * 4
            arpeggio_bar(marimba, b, ch, 4, rng, vel=72, pattern=riff if name != "C" else
                         (3, 2, 1, 0, 1, 2, 3, 2))
            if name in ("B", "C"):
                comp_bar(pizz, b, ch, 4, rng, vel=66, octave=4, hits=(0, 1, 2, 3))
            bass_bar(bass, b, ch, 4, rng, style="walk" if name == "B" else "root5")
            drum_bar(drums, b, 4, rng, "light" if name == "A" else "swing", fill=(i == 7))
            bar += 1
        if name != "A":
            start = (bar - len(prog)) * 4
            melody_phrase(lead, start, 8, prog, 4, rng, scale, vel=78, density=0.55,
                          motif=[(0, 1, 0), (1, 1, 2), (2, 2, 4)])
    return s, bar


def gameplay_calm():
    """Relaxed working music that stays under the game: guitar, soft pad, flute now and then."""
    rng = random.Random(33)
    s = Song("gameplay_calm", 96)
    guitar = s.track(0, 25, volume=86, pan=48, reverb=50)    # steel-string guitar
    pad = s.track(1, 89, volume=62, reverb=90)
    bass = s.track(2, 33, volume=90, reverb=20)
    flute = s.track(3, 73, volume=70, pan=80, reverb=70)
    keys = s.track(4, 0, volume=66, pan=70, reverb=60)       # piano
    drums = s.track(DRUMS, 0, volume=66, reverb=30)
    scale = ["D", "E", "F#", "G", "A", "B", "C#"]
    A = ["D", "A/C#", "Bm", "G", "D", "A", "G", "A"]
    B = ["Em", "G", "D", "A", "Em", "G", "Bm", "A"]
    C = ["G", "A", "F#m", "Bm", "G", "A", "Bsus", "A"]
    sections = [("A", A), ("B", B), ("A2", A), ("C", C)]
    bar = 0
    for name, prog in sections:
        for i, ch in enumerate(prog):
            b = bar * 4
            pattern = (0, 2, 1, 3, 2, 1, 3, 2) if name != "C" else (0, 1, 2, 3, 2, 1, 2, 1)
            arpeggio_bar(guitar, b, ch, 4, rng, vel=64, octave=3, pattern=pattern)
            pad_bar(pad, b, ch, 4, vel=40 if name == "A" else 50)
            bass_bar(bass, b, ch, 4, rng, vel=80, style="long" if name != "B" else "pulse")
            drum_bar(drums, b, 4, rng, "half" if name != "A" else "light", vel=70,
                     fill=(i == 7 and name == "C"))
            bar += 1
        start = (bar - len(prog)) * 4
        if name in ("B", "C"):
            melody_phrase(flute, start, 8, prog, 4, rng, scale, vel=74, density=0.45,
                          motif=[(0, 2, 0), (2, 1, 1), (3, 1, 2)])
        if name == "A2":
            melody_phrase(keys, start, 8, prog, 4, rng, scale, vel=66, density=0.5)
    return s, bar


def gameplay_tension():
    """Something is wrong: driving minor-key strings, synth bass, brass stabs, busy drums."""
    rng = random.Random(44)
    s = Song("gameplay_tension", 120)
    strings = s.track(0, 48, volume=88, pan=50, reverb=50)
    bass = s.track(1, 38, volume=96, reverb=15)              # synth bass
    brass = s.track(2, 61, volume=80, pan=76, reverb=50)     # brass section
    lead = s.track(3, 81, volume=64, pan=64, reverb=40)      # saw lead
    pad = s.track(4, 49, volume=66, reverb=80)               # slow strings
    drums = s.track(DRUMS, 0, volume=84, reverb=25)
    scale = ["A", "B", "C", "D", "E", "F", "G#"]
    A = ["Am", "Am", "F", "F", "Dm", "Dm", "E", "E"]
    B = ["Am", "G", "F", "E", "Dm", "F", "E", "E7"]
    C = ["F", "G", "Am", "Am", "F", "G", "E", "E"]
    sections = [("A", A, "half"), ("A2", A, "drive"), ("B", B, "drive"), ("C", C, "drive"),
                ("A3", A, "half")]
    bar = 0
    for name, prog, groove in sections:
        for i, ch in enumerate(prog):
            b = bar * 4
            tones, _ = chord(ch, 4)
            for k in range(8):  # staccato quavers, the chord's lowest two notes
                for p in tones[:2] + [tones[0] + 12]:
                    note(strings, b + k * 0.5, 0.3, p, (70 if k % 2 == 0 else 56) +
                         rng.randint(-4, 4))
            bass_bar(bass, b, ch, 4, rng, style="drive", vel=92)
            if name in ("A", "A3"):
                pad_bar(pad, b, ch, 4, vel=52)
            if name in ("B", "C") and i % 2 == 1:
                for p in tones:
                    note(brass, b + 2.5, 0.5, p, 84)
                    note(brass, b + 3, 1.0, p, 90)
            drum_bar(drums, b, 4, rng, groove, fill=(i == 7), vel=92)
            bar += 1
        start = (bar - len(prog)) * 4
        if name in ("A2", "C"):
            melody_phrase(lead, start, 8, prog, 4, rng, scale, vel=70, octave=5, density=0.75,
                          motif=[(0, 0.5, 0), (0.5, 0.5, 1), (1, 0.5, 2), (1.5, 1.5, 3)])
    return s, bar


def win_sting():
    """Level complete: a rising brass fanfare over a timpani roll, ending on a bright chord."""
    rng = random.Random(55)
    s = Song("win", 120)
    brass = s.track(0, 56, volume=100, reverb=60)           # trumpet
    horns = s.track(1, 61, volume=88, reverb=60)
    strings = s.track(2, 48, volume=80, reverb=70)
    bells = s.track(3, 9, volume=78, reverb=70)              # glockenspiel
    drums = s.track(DRUMS, 0, volume=90, reverb=40)
    for i, (b, p) in enumerate([(0, 67), (0.5, 72), (1, 76), (1.5, 79)]):
        note(brass, b, 0.45, p, 96 + i * 4)
    note(brass, 2, 2.5, 84, 110)
    for p in (60, 64, 67, 72):
        note(horns, 2, 2.5, p, 92)
        note(strings, 2, 3, p - 12, 80)
    for i, p in enumerate((84, 88, 91, 96)):
        note(bells, 2 + i * 0.25, 1.5, p, 80)
    for i in range(8):
        note(drums, i * 0.25, 0.2, TOM_LO, 60 + i * 5 + rng.randint(-3, 3))
    note(drums, 2, 0.5, CRASH, 100)
    note(drums, 2, 0.5, KICK, 110)
    return s, None


def fail_sting():
    """Level failed: a sighing trombone line falling by semitones onto a soft low chord."""
    s = Song("fail", 84)
    trombone = s.track(0, 57, volume=100, reverb=60)
    strings = s.track(1, 49, volume=72, reverb=80)
    keys = s.track(2, 0, volume=70, reverb=60)
    for i, p in enumerate((62, 61, 60)):
        note(trombone, i * 0.75, 0.7, p, 88 - i * 4)
    note(trombone, 2.25, 2.0, 59, 80)
    for p in (47, 50, 53, 56):
        note(strings, 2.25, 2.5, p, 62)
    for p in (59, 62, 65):
        note(keys, 2.25, 1.5, p, 58)
    return s, None


# ---------------------------------------------------------------------------------------------
# Rendering.

def render(mid, wav):
    subprocess.run(["fluidsynth", "-ni", "-q", "-r", str(RATE), "-g", "0.6",
                    "-o", "synth.chorus.active=0", "-o", "synth.polyphony=1024", "-o", "synth.reverb.active=1",
                    "-F", wav, SOUNDFONT, mid], check=True, stdout=subprocess.DEVNULL)


def read_wav(path):
    with wave.open(path, "rb") as w:
        assert w.getnchannels() == 2 and w.getframerate() == RATE and w.getsampwidth() == 2
        data = w.readframes(w.getnframes())
    samples = array.array("h")
    samples.frombytes(data)
    return samples


def write_wav(path, samples):
    with wave.open(path, "wb") as w:
        w.setnchannels(2)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(samples.tobytes())


def normalise(samples, peak_db):
    peak = max(1, max(samples), -min(samples))
    gain = 32767 * 10 ** (peak_db / 20) / peak
    return array.array("h", (int(round(s * gain)) for s in samples))


def encode(wav, ogg):
    subprocess.run(["oggenc", "-Q", "-q", "4", "-o", ogg, wav], check=True)


def check_ogg(ogg, frames):
    """Decodes `ogg` again and checks it keeps every frame; returns the largest step between
    its last and first frame, which a seamless loop keeps within an ordinary step of the music."""
    wav = ogg.replace(".ogg", "_decoded.wav")
    subprocess.run(["oggdec", "-Q", "-o", wav, ogg], check=True)
    samples = read_wav(wav)
    os.remove(wav)
    assert len(samples) == 2 * frames, f"{ogg}: {len(samples) // 2} frames, not {frames}"
    steps = sorted(abs(samples[i + 2] - samples[i]) for i in range(0, len(samples) - 2, 2))
    seam = max(abs(samples[0] - samples[-2]), abs(samples[1] - samples[-1]))
    assert seam <= steps[int(len(steps) * 0.99)], f"{ogg}: the seam jumps by {seam}"
    return seam


def build_loop(song, bars, peak_db=-3.0):
    frames = round(song.bar_seconds() * RATE) * bars
    assert abs(song.bar_seconds() * RATE * bars - frames) < 1e-6, "bars must be whole samples"
    assert frames % 64 == 0, "each pass must start on the synth's block grid"
    assert (60_000_000 / song.bpm) % 1 == 0 and (song.bar_seconds() * 1000) % 1 == 0
    mid = os.path.join(WORK, song.name + ".mid")
    song.write(mid)
    looped = os.path.join(WORK, song.name + "_x3.mid")
    song.write(looped, repeats=3, bars=bars)
    wav = os.path.join(WORK, song.name + "_x3.wav")
    render(looped, wav)
    samples = read_wav(wav)
    loop = samples[2 * frames:4 * frames]  # the middle pass (two channels a frame)
    # What follows the middle pass in the continuous render is what its start has to be.
    drift = max(abs(a - b) for a, b in zip(samples[2 * frames:2 * frames + 2 * RATE],
                                            samples[4 * frames:4 * frames + 2 * RATE]))
    # A few units of rounding in the synth's clock (-70 dB) are far under the encoder's noise.
    assert drift <= 16, f"{song.name}: passes differ by {drift}: the loop would not be seamless"
    loop = normalise(loop, peak_db)
    out = os.path.join(WORK, song.name + ".wav")
    write_wav(out, loop)
    ogg = os.path.join(OUT, "music_" + song.name + ".ogg")
    encode(out, ogg)
    return frames, check_ogg(ogg, frames), drift


def build_sting(song, seconds, peak_db=-3.0):
    mid = os.path.join(WORK, song.name + ".mid")
    song.write(mid)
    wav = os.path.join(WORK, song.name + "_raw.wav")
    render(mid, wav)
    samples = read_wav(wav)[:2 * int(seconds * RATE)]
    n = len(samples) // 2
    fade = int(0.6 * RATE)
    for i in range(max(0, n - fade), n):
        g = (n - i) / fade
        samples[2 * i] = int(samples[2 * i] * g)
        samples[2 * i + 1] = int(samples[2 * i + 1] * g)
    samples = normalise(samples, peak_db)
    out = os.path.join(WORK, song.name + ".wav")
    write_wav(out, samples)
    encode(out, os.path.join(OUT, "music_" + song.name + ".ogg"))
    return n


def main():
    os.makedirs(WORK, exist_ok=True)
    loops = [menu(), level_selection(), gameplay_calm(), gameplay_tension()]
    stings = [(win_sting()[0], 4.0), (fail_sting()[0], 4.0)]
    if "--midi-only" in sys.argv:
        for song, _ in loops:
            song.write(os.path.join(WORK, song.name + ".mid"))
        for song, _ in stings:
            song.write(os.path.join(WORK, song.name + ".mid"))
        return
    for song, bars in loops:
        frames, seam, drift = build_loop(song, bars)
        print(f"music_{song.name}.ogg: {bars} bars, {frames / RATE:.1f} s loop, "
              f"step across the seam {seam} once encoded, passes differ by {drift}")
    for song, seconds in stings:
        n = build_sting(song, seconds)
        print(f"music_{song.name}.ogg: {n / RATE:.1f} s sting")


if __name__ == "__main__":
    main()
