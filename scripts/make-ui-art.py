#!/usr/bin/env python3
"""Draws the game's own UI sprites and surface textures into assets/ (PNG, RGBA).

Everything is drawn here from simple shapes, with Python's standard library only: rounded
panels and buttons (white, so that the UI tints them, with nine-slice borders written beside
them as <name>.sprite.json), a disc and a ring for sliders and the on-screen joystick, and the
tiling textures of the graybox look (floor tiles, a prototype grid, hazard stripes), the plain
white cross of the REJECT button and the walking guide's edge arrow in its eight directions.
"""
import json
import math
import os
import random
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a) with channels 0..255; y counts from the top."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(max(0, min(255, int(round(c)))) for c in pixel(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(png)


def write_border(path, border):
    full = os.path.join(ROOT, path[: -len(".png")] + ".sprite.json")
    with open(full, "w") as f:
        f.write(json.dumps({"border": border}) + "\n")


def rounded_rect_distance(x, y, w, h, r):
    """Signed distance from pixel centre (x, y) to a w×h rounded rectangle (negative inside)."""
    px, py = abs(x + 0.5 - w / 2) - (w / 2 - r), abs(y + 0.5 - h / 2) - (h / 2 - r)
    outside = math.hypot(max(px, 0), max(py, 0))
    return outside + min(max(px, py), 0) - r


def coverage(d):
    return max(0.0, min(1.0, 0.5 - d))


def panel(path, size, radius):
    write_png(path, size, size, lambda x, y: (255, 255, 255, 255 * coverage(rounded_rect_distance(x, y, size, size, radius))))
    b = radius + 4
    write_border(path, [b, b, b, b])


def button(path, size, radius, lip):
    # A face with a slightly darker lip along the bottom edge, so that a flat tint still reads as
    # a raised key.
    def px(x, y):
        a = coverage(rounded_rect_distance(x, y, size, size, radius))
        face = coverage(rounded_rect_distance(x, y, size, size - lip, radius)) if y < size - lip / 2 else 0
        shade = 255 * (0.78 + 0.22 * face)
        return (shade, shade, shade, 255 * a)

    write_png(path, size, size, px)
    b = radius + 6
    write_border(path, [b, b + lip // 2, b, b])


def pill(path, width, height):
    r = height / 2
    write_png(path, width, height, lambda x, y: (255, 255, 255, 255 * coverage(rounded_rect_distance(x, y, width, height, r))))
    write_border(path, [int(r), int(r), int(r), int(r)])


def disc(path, size):
    c = size / 2
    write_png(path, size, size, lambda x, y: (255, 255, 255, 255 * coverage(math.hypot(x + 0.5 - c, y + 0.5 - c) - (c - 1))))


def ring(path, size, thickness, fill_alpha):
    c = size / 2

    def px(x, y):
        d = math.hypot(x + 0.5 - c, y + 0.5 - c)
        edge = coverage(abs(d - (c - 1 - thickness / 2)) - thickness / 2)
        inside = coverage(d - (c - 1)) * fill_alpha
        return (255, 255, 255, 255 * max(edge, inside))

    write_png(path, size, size, px)


def floor_tiles(path, size, tiles, base, line, seed):
    rng = random.Random(seed)
    step = size // tiles
    # Each tile gets its own slight shade, like real terrazzo slabs.
    shades = [[rng.uniform(-6, 6) for _ in range(tiles)] for _ in range(tiles)]
    noise = [[rng.uniform(-3, 3) for _ in range(size)] for _ in range(size)]

    def px(x, y):
        if x % step < 2 or y % step < 2:
            return (*line, 255)
        s = shades[y // step][x // step] + noise[y][x]
        return (base[0] + s, base[1] + s, base[2] + s, 255)

    write_png(path, size, size, px)


def grid(path, size, cells, base, minor, major):
    step = size // cells

    def px(x, y):
        if x % (step * 4) < 3 or y % (step * 4) < 3:
            return (*major, 255)
        if x % step < 1 or y % step < 1:
            return (*minor, 255)
        return (*base, 255)

    write_png(path, size, size, px)


def stripes(path, size, a, b, width):
    write_png(path, size, size, lambda x, y: (*(a if ((x + y) // width) % 2 == 0 else b), 255))


def segment_distance(x, y, a, b):
    """Distance from point (x, y) to the segment a-b."""
    ax, ay, bx, by = x - a[0], y - a[1], b[0] - a[0], b[1] - a[1]
    t = max(0.0, min(1.0, (ax * bx + ay * by) / (bx * bx + by * by)))
    return math.hypot(ax - bx * t, ay - by * t)


def supersampled(shade, x, y, n=4):
    """Averages shade(px, py) -> (r, g, b, a) or None over n×n points of pixel (x, y)."""
    r = g = b = a = 0.0
    for sy in range(n):
        for sx in range(n):
            c = shade(x + (sx + 0.5) / n, y + (sy + 0.5) / n)
            if c:
                r, g, b, a = r + c[0] * c[3], g + c[1] * c[3], b + c[2] * c[3], a + c[3]
    return (r / a, g / a, b / a, a / (n * n)) if a > 0 else (0, 0, 0, 0)


def cross(path, size):
    """A white cross with a faint dark rim on a clear ground, for buttons that bring a colour."""
    lo, hi = size * 0.27, size * 0.73

    def shade(x, y):
        d = min(segment_distance(x, y, (lo, lo), (hi, hi)), segment_distance(x, y, (hi, lo), (lo, hi)))
        return (255, 255, 255, 255) if d <= size * 0.08 else (40, 20, 20, 90) if d <= size * 0.11 else None

    write_png(path, size, size, lambda x, y: supersampled(shade, x, y))


def edge_arrows(prefix, size):
    """White arrowheads with a dark rim, pointing right and then every 45° anticlockwise on the
    screen: <prefix>_right, _upright, _up, _upleft, _left, _downleft, _down, _downright."""
    names = ["right", "upright", "up", "upleft", "left", "downleft", "down", "downright"]
    for k, name in enumerate(names):
        # Image rows run downward, so anticlockwise on the screen is a negative image angle.
        c, s = math.cos(-math.radians(45 * k)), math.sin(-math.radians(45 * k))
        pts = [(size / 2 + px * c - py * s, size / 2 + px * s + py * c)
               for px, py in ((size * 0.354, 0), (-size * 0.229, -size * 0.3125), (-size * 0.229, size * 0.3125))]

        def shade(x, y, pts=pts):
            sides = [(b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]) for a, b in zip(pts, pts[1:] + pts[:1])]
            inside = all(v >= 0 for v in sides) or all(v <= 0 for v in sides)
            d = min(segment_distance(x, y, a, b) for a, b in zip(pts, pts[1:] + pts[:1]))
            rim = size / 24
            return (255, 255, 255, 255) if inside and d > rim else (20, 28, 40, 230) if inside or d <= rim else None

        write_png(f"{prefix}_{name}.png", size, size, lambda x, y, shade=shade: supersampled(shade, x, y))


def main():
    panel("sprites/ui/panel.png", 96, 24)
    panel("sprites/ui/panel_small.png", 48, 10)
    button("sprites/ui/button.png", 96, 22, 8)
    pill("sprites/ui/pill.png", 64, 24)
    disc("sprites/ui/circle.png", 64)
    ring("sprites/ui/ring.png", 192, 8, 0.18)
    floor_tiles("textures/floor_tiles.png", 256, 4, (214, 210, 202), (176, 172, 165), 7)
    grid("textures/proto_grid.png", 256, 16, (205, 207, 210), (185, 187, 191), (150, 153, 158))
    stripes("textures/hazard_stripes.png", 128, (232, 197, 71), (45, 46, 52), 16)
    cross("sprites/icons/reject.png", 128)
    edge_arrows("sprites/icons/guide_arrow", 96)
    print("make-ui-art: sprites and textures written under assets/")


if __name__ == "__main__":
    main()
