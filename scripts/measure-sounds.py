#!/usr/bin/env python3
"""Prints the level of every sound in assets/sounds/ (or of the files named on the command line):
the peak and two RMS figures in dBFS, so that effects can be matched to each other and kept
below the music.

  peak   the largest sample
  rms    over the whole file (a long decay lowers it)
  loud   the RMS of the loudest 100 ms, which is how loud a short effect sounds

OGG files are decoded with oggdec (Debian package vorbis-tools). Standard library only.
"""
import array
import math
import os
import subprocess
import sys
import tempfile
import wave

SOUNDS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sounds")


def read_wav(path):
    """The samples of a 16-bit WAV as floats in -1..1, channels mixed to mono, and the rate."""
    with wave.open(path, "rb") as w:
        if w.getsampwidth() != 2:
            raise ValueError(f"{path}: only 16-bit WAV is measured")
        channels, rate = w.getnchannels(), w.getframerate()
        data = array.array("h")
        data.frombytes(w.readframes(w.getnframes()))
    if sys.byteorder == "big":
        data.byteswap()
    if channels == 1:
        return [v / 32768 for v in data], rate
    return [sum(data[i:i + channels]) / (channels * 32768) for i in range(0, len(data), channels)], rate


def read(path):
    if path.endswith(".ogg"):
        with tempfile.TemporaryDirectory() as tmp:
            out = os.path.join(tmp, "decoded.wav")
            subprocess.run(["oggdec", "--quiet", "-o", out, path], check=True)
            return read_wav(out)
    return read_wav(path)


def db(v):
    return 20 * math.log10(v) if v > 1e-9 else -120.0


def measure(samples, rate):
    peak = max((abs(v) for v in samples), default=0.0)
    squares = [v * v for v in samples]
    rms = math.sqrt(sum(squares) / max(1, len(squares)))
    window = max(1, int(0.1 * rate))
    running = sum(squares[:window])
    loudest = running
    for i in range(window, len(squares)):
        running += squares[i] - squares[i - window]
        loudest = max(loudest, running)
    loud = math.sqrt(loudest / min(window, max(1, len(squares))))
    return peak, rms, loud


def main():
    paths = sys.argv[1:] or sorted(
        os.path.join(SOUNDS, f) for f in os.listdir(SOUNDS) if f.endswith((".wav", ".ogg")))
    print(f"{'file':32} {'seconds':>8} {'peak dB':>8} {'rms dB':>8} {'loud dB':>8}")
    for path in paths:
        samples, rate = read(path)
        peak, rms, loud = measure(samples, rate)
        print(f"{os.path.basename(path):32} {len(samples) / rate:8.2f} {db(peak):8.1f} {db(rms):8.1f} {db(loud):8.1f}")


if __name__ == "__main__":
    main()
