#!/usr/bin/env python3
"""Builds the game's glTF 2.0 models from simple shapes into assets/models/.

The graybox style composes most things from primitives in the scenes; models are for the few
shapes that primitives cannot make readable, like the airliner on the splash screen. Each model
is one .gltf file with its buffer embedded as a data URI; parts with different colours are
separate primitives with their own material. Axes follow glTF: +y up, +z towards the nose.
"""
import base64
import json
import math
import os
import struct

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")


def srgb_to_linear(c):
    return round(c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4, 5)


class Part:
    def __init__(self, color):
        self.color = color
        self.pos, self.nor, self.idx = [], [], []

    def vertex(self, p, n):
        self.pos.append(p)
        self.nor.append(n)
        return len(self.pos) - 1

    def quad(self, a, b, c, d, n):
        i = [self.vertex(p, n) for p in (a, b, c, d)]
        self.idx += [i[0], i[1], i[2], i[0], i[2], i[3]]

    def box(self, centre, size):
        cx, cy, cz = centre
        hx, hy, hz = (s / 2 for s in size)
        for axis in range(3):
            for sign in (-1, 1):
                n = [0, 0, 0]
                n[axis] = sign
                u, v = [(1, 2), (2, 0), (0, 1)][axis]
                corners = []
                for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1)):
                    p = [0, 0, 0]
                    p[axis] = sign
                    p[u], p[v] = du, dv * sign
                    corners.append((cx + p[0] * hx, cy + p[1] * hy, cz + p[2] * hz))
                self.quad(*corners, tuple(n))

    def tube(self, z0, z1, r0, r1, segments=20, y=0.0, x=0.0, squash=1.0):
        """A tapered tube along z from radius r0 at z0 to r1 at z1, with caps."""
        slope = (r0 - r1) / max(1e-6, z1 - z0)
        for s in range(segments):
            a0, a1 = 2 * math.pi * s / segments, 2 * math.pi * (s + 1) / segments
            def ring(a, r, z):
                return (x + r * math.cos(a), y + r * math.sin(a) * squash, z)
            def normal(a):
                n = (math.cos(a), math.sin(a) / squash, slope)
                l = math.sqrt(sum(c * c for c in n))
                return tuple(c / l for c in n)
            i = [self.vertex(ring(a0, r0, z0), normal(a0)), self.vertex(ring(a1, r0, z0), normal(a1)),
                 self.vertex(ring(a1, r1, z1), normal(a1)), self.vertex(ring(a0, r1, z1), normal(a0))]
            self.idx += [i[0], i[2], i[1], i[0], i[3], i[2]]
            for z, r, nz in ((z0, r0, -1), (z1, r1, 1)):
                if r <= 0:
                    continue
                c = self.vertex((x, y, z), (0, 0, nz))
                p0, p1 = self.vertex(ring(a0, r, z), (0, 0, nz)), self.vertex(ring(a1, r, z), (0, 0, nz))
                self.idx += [c, p0, p1] if nz > 0 else [c, p1, p0]


def airliner():
    body, accent, dark = Part([0.95, 0.96, 0.97, 1]), Part([0.85, 0.28, 0.23, 1]), Part([0.2, 0.24, 0.3, 1])
    metal = Part([0.62, 0.66, 0.72, 1])
    body.tube(-3.2, 2.6, 0.55, 0.55, 24)          # cabin
    body.tube(2.6, 3.6, 0.55, 0.12, 24)           # nose
    body.tube(-4.4, -3.2, 0.18, 0.55, 24, y=0.2)  # tail cone
    body.box((0, -0.15, -0.2), (7.0, 0.12, 1.3))  # wings
    body.box((0, 0.25, -3.9), (2.6, 0.08, 0.6))   # tail plane
    accent.box((0, 1.0, -3.9), (0.1, 1.5, 0.9))   # fin
    accent.box((0, -0.1, 0.2), (0.02, 0.12, 5.6)) # stripe along the cabin, both sides
    for side in (-1, 1):
        metal.tube(-0.4, 0.6, 0.22, 0.22, 16, y=-0.45, x=side * 1.6)  # engines
        for k in range(8):  # cabin windows
            dark.box((side * 0.55, 0.15, 1.8 - k * 0.55), (0.04, 0.14, 0.22))
    dark.box((0, 0.22, 2.95), (0.5, 0.14, 0.3))   # cockpit window
    return [body, accent, dark, metal]


def write_gltf(name, parts):
    blob = bytearray()
    views, accessors, primitives, materials = [], [], [], []

    def add(data, fmt, count, kind, target, extra=None):
        while len(blob) % 4:
            blob.append(0)
        offset = len(blob)
        blob.extend(data)
        views.append({"buffer": 0, "byteOffset": offset, "byteLength": len(data), "target": target})
        acc = {"bufferView": len(views) - 1, "componentType": fmt, "count": count, "type": kind}
        acc.update(extra or {})
        accessors.append(acc)
        return len(accessors) - 1

    for part in parts:
        pos = b"".join(struct.pack("<3f", *p) for p in part.pos)
        nor = b"".join(struct.pack("<3f", *n) for n in part.nor)
        idx = b"".join(struct.pack("<I", i) for i in part.idx)
        lo = [min(p[k] for p in part.pos) for k in range(3)]
        hi = [max(p[k] for p in part.pos) for k in range(3)]
        a_pos = add(pos, 5126, len(part.pos), "VEC3", 34962, {"min": lo, "max": hi})
        a_nor = add(nor, 5126, len(part.nor), "VEC3", 34962)
        a_idx = add(idx, 5125, len(part.idx), "SCALAR", 34963)
        # Colours are written here as seen (sRGB); glTF keeps the factor in linear light.
        factor = [srgb_to_linear(c) for c in part.color[:3]] + [part.color[3]]
        materials.append({"pbrMetallicRoughness": {"baseColorFactor": factor, "metallicFactor": 0, "roughnessFactor": 0.8}})
        primitives.append({"attributes": {"POSITION": a_pos, "NORMAL": a_nor}, "indices": a_idx, "material": len(materials) - 1})
    doc = {
        "asset": {"version": "2.0", "generator": "scripts/make-models.py"},
        "scene": 0, "scenes": [{"nodes": [0]}], "nodes": [{"mesh": 0, "name": name}],
        "meshes": [{"name": name, "primitives": primitives}], "materials": materials,
        "buffers": [{"byteLength": len(blob), "uri": "data:application/octet-stream;base64," + base64.b64encode(bytes(blob)).decode()}],
        "bufferViews": views, "accessors": accessors,
    }
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, name + ".gltf"), "w") as f:
        json.dump(doc, f)
        f.write("\n")


def main():
    write_gltf("airliner", airliner())
    print("make-models: models written to assets/models")


if __name__ == "__main__":
    main()
