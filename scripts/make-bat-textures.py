#!/usr/bin/env python3
"""Draws the looks of the baseball bat sold in the main menu's bat shop into assets/textures/.

Six tiling 128 x 128 RGBA textures, drawn from simple patterns with Python's standard library
only: wood grain (the free look), flames, camouflage, stars and stripes, brushed gold and a
police checker. The bat model and the shop's swatches both show them.
"""
import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "textures")
SIZE = 128


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with channels 0..255; y counts from the top."""
    rows = b"".join(
        b"\x00" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(v)))


def wood(x, y):
    ring = math.sin((x * 0.09 + 2.2 * math.sin(y * 0.05)) * 3.0) * 0.5 + 0.5
    shade = 0.75 + 0.25 * ring
    return (clamp(196 * shade), clamp(140 * shade), clamp(86 * shade), 255)


def flames(x, y):
    height = y / SIZE + 0.18 * math.sin(x * 0.15) + 0.08 * math.sin(x * 0.41 + 1)
    if height > 0.78:
        return (24, 24, 28, 255)
    if height > 0.55:
        return (232, 88, 28, 255)
    if height > 0.35:
        return (246, 170, 40, 255)
    return (252, 226, 110, 255)


random.seed(3)
BLOBS = [(random.uniform(0, SIZE), random.uniform(0, SIZE), random.uniform(10, 24),
          random.choice([(74, 92, 52), (120, 108, 70), (40, 52, 34)])) for _ in range(40)]


def camo(x, y):
    colour = (96, 118, 64)
    for bx, by, radius, blob in BLOBS:
        # Distances wrap around the edges so that the texture tiles.
        dx = min(abs(x - bx), SIZE - abs(x - bx))
        dy = min(abs(y - by), SIZE - abs(y - by))
        if dx * dx + dy * dy * 1.6 < radius * radius:
            colour = blob
    return colour + (255,)


def stars(x, y):
    cx, cy = (x % 32) - 16, (y % 32) - 16
    radius, angle = math.hypot(cx, cy), math.atan2(cy, cx)
    if radius < 7 + 4 * math.cos(5 * angle):
        return (250, 250, 250, 255)
    return (30, 58, 140, 255) if (y // 32) % 2 == 0 else (200, 40, 48, 255)


def gold(x, y):
    sheen = 0.72 + 0.28 * math.cos(x / SIZE * 2 * math.pi * 2)
    sparkle = 1.0 if (x * 7 + y * 13) % 97 == 0 else 0
    return (clamp(230 * sheen + 40 * sparkle), clamp(184 * sheen + 60 * sparkle),
            clamp(64 * sheen + 80 * sparkle), 255)


def checker(x, y):
    return (28, 52, 120, 255) if ((x // 16) + (y // 16)) % 2 else (236, 240, 246, 255)


if __name__ == "__main__":
    for name, pattern in [("wood", wood), ("flames", flames), ("camo", camo), ("stars", stars),
                          ("gold", gold), ("checker", checker)]:
        write_png(os.path.join(OUT, f"bat_{name}.png"), SIZE, SIZE, pattern)
