"""Builds the baseball bat the bat shop shows and the player swings: assets/models/item_bat.glb.

blender --background --factory-startup --python scripts/make-bat-model.py

The bat is a lathe of one profile along its length (+z in Blender, +y in the file), knob at the
origin. Its wood is white with texture coordinates (u around the bat, v along it), so the shop's
looks (assets/textures/bat_*.png, drawn by make-bat-textures.py) wrap around it when a material
puts one on it; the taped grip keeps its own dark colour. The wood comes first in the file, so it
is the renderer's first material slot, the one the shop changes.
"""
import math
import os
import sys

import bpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

LENGTH = 0.84
# (height, radius) from the knob to the end of the barrel.
PROFILE = [(0.0, 0.0), (0.0, 0.021), (0.012, 0.022), (0.02, 0.013), (0.22, 0.013),
           (0.32, 0.015), (0.5, 0.024), (0.64, 0.032), (0.8, 0.033), (0.83, 0.029),
           (LENGTH, 0.02), (LENGTH, 0.0)]
GRIP = 0.22  # the tape runs from the knob to here
SIDES = 16
REPEAT = 3  # the look repeats this many times along the bat, so it is not stretched


def lathe(name, profile, mat_of):
    """One mesh turned around z; each ring band takes the material mat_of(z0, z1) names."""
    verts, faces, uvs, mats = [], [], [], []
    rings = []
    for z, r in profile:
        ring = []
        for s in range(SIDES + 1):  # the seam repeats its first column for the texture
            a = 2 * math.pi * s / SIDES
            ring.append(len(verts))
            verts.append((r * math.cos(a), r * math.sin(a), z))
        rings.append(ring)
    materials = []
    for i in range(len(profile) - 1):
        z0, z1 = profile[i][0], profile[i + 1][0]
        m = mat_of(z0, z1)
        if m not in materials:
            materials.append(m)
        for s in range(SIDES):
            a, b = rings[i][s], rings[i][s + 1]
            c, d = rings[i + 1][s + 1], rings[i + 1][s]
            faces.append((a, b, c, d))
            mats.append(materials.index(m))
            u0, u1 = s / SIDES, (s + 1) / SIDES
            v0, v1 = z0 / LENGTH * REPEAT, z1 / LENGTH * REPEAT
            uvs.append([(u0, v0), (u1, v0), (u1, v1), (u0, v1)])
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata(verts, [], faces)
    for m in materials:
        mesh.materials.append(m)
    layer = mesh.uv_layers.new(name="UVMap")
    for poly, mi, face_uv in zip(mesh.polygons, mats, uvs):
        poly.material_index = mi
        poly.use_smooth = True
        for loop, uv in zip(poly.loop_indices, face_uv):
            layer.data[loop].uv = uv
    mesh.validate()
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def make():
    kit.reset_scene()
    wood = kit.material("wood", (255, 255, 255))
    tape = kit.material("tape", (35, 35, 40))
    # The first band that is not grip is the wood, so it is made first.
    bat = lathe("item_bat", [(z, r) for z, r in PROFILE],
                lambda z0, z1: tape if z1 <= GRIP + 1e-6 else wood)
    # The wood must be the first material in the file: swap the slots if the tape came first.
    if bat.data.materials[0] == tape:
        bat.data.materials[0], bat.data.materials[1] = wood, tape
        for poly in bat.data.polygons:
            poly.material_index = 1 - poly.material_index
    return kit.export_glb("item_bat.glb", [bat], texcoords=True)


if __name__ == "__main__":
    make()
