#!/usr/bin/env python3
"""Draws the tattoo studio's design pictures (assets/sprites/tattoo/*.png): ink shapes on a
transparent ground, used by the design buttons and, as textures, by the design models."""
import math
import os
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "sprites", "tattoo")


def star(x, y):
    a = math.atan2(y, x)
    r = math.hypot(x, y)
    edge = 0.55 + 0.35 * math.cos(5 * a) ** 2 * (1 if math.cos(5 * a) > 0 else 0.3)
    return r < edge * 0.9


def heart(x, y):
    y = -y * 1.1 + 0.25
    x *= 1.1
    return (x * x + y * y - 0.5) ** 3 - x * x * y ** 3 < 0


def anchor(x, y):
    r = math.hypot(x, y + 0.05)
    ring = abs(math.hypot(x, y - 0.62) - 0.14) < 0.05
    shaft = abs(x) < 0.06 and -0.6 < y < 0.5
    bar = abs(y - 0.3) < 0.05 and abs(x) < 0.35
    hook = abs(r - 0.62) < 0.06 and y < -0.1
    return ring or shaft or bar or hook


DESIGNS = {
    "star": (star, (20, 24, 60)),
    "heart": (heart, (150, 20, 40)),
    "anchor": (anchor, (15, 60, 70)),
}


def png(pixels):
    raw = b"".join(b"\x00" + bytes(row) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9))
            + chunk(b"IEND", b""))


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, (inside, colour) in DESIGNS.items():
        rows = []
        for j in range(SIZE):
            row = []
            for i in range(SIZE):
                x = (i + 0.5) / SIZE * 2 - 1
                y = 1 - (j + 0.5) / SIZE * 2
                row += list(colour) + [235 if inside(x, y) else 0]
            rows.append(row)
        with open(os.path.join(OUT, name + ".png"), "wb") as f:
            f.write(png(rows))


if __name__ == "__main__":
    main()
