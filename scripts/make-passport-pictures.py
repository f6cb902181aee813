"""Draws the open passport each desk passenger hands over: the photo page with the passenger's own
face (rendered from their model) and name, big enough to read in the desk's close-up view.

blender --background --factory-startup --python scripts/make-passport-pictures.py [-- MODEL ...]
writes assets/textures/passport_<MODEL>.png for each model named in PASSPORTS (all of them when
no name is given). The page is laid out in front of an orthographic camera: the model stands
behind the page and shows through the photo window, the texts are Blender text objects.
"""
import math
import os
import sys

import bpy
import numpy

# Blender 3.4's glTF importer still uses numpy's removed bool alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

HERE = os.path.dirname(os.path.abspath(__file__))
MODELS = os.path.join(HERE, "..", "assets", "models")
OUT = os.path.join(HERE, "..", "assets", "textures")

# model: (surname, given names, nationality, date of birth, machine-readable line)
PASSPORTS = {
    "passenger_d": ("NOVAK", "EMMA", "ARCADIA", "14 MAR 1994", "P<ARCNOVAK<<EMMA<<<<<<<<<<"),
    "passenger_c": ("HALE", "VICTOR", "BORVANIA", "02 NOV 1961", "P<BORHALE<<VICTOR<<<<<<<<<"),
}

WIDTH, HEIGHT = 1.0, 0.7  # the page in scene units; the picture is 512 x 358 pixels
PHOTO = (-0.47, -0.2, -0.1, 0.2)  # the photo window: left, bottom, right, top


def flat(name, rgb):
    m = bpy.data.materials.new(name)
    m.diffuse_color = (*[c / 255.0 for c in rgb], 1.0)
    return m


def rect(name, x0, z0, x1, z1, y, mat):
    mesh = bpy.data.meshes.new(name)
    mesh.from_pydata([(x0, y, z0), (x1, y, z0), (x1, y, z1), (x0, y, z1)], [], [(0, 1, 2, 3)])
    mesh.materials.append(mat)
    obj = bpy.data.objects.new(name, mesh)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def text(body, x, z, size, mat, bold=False):
    curve = bpy.data.curves.new("t", "FONT")
    curve.body = body
    curve.size = size
    if bold:
        curve.offset_x = 0
        curve.extrude = 0
        curve.bevel_depth = size * 0.02
    obj = bpy.data.objects.new("t", curve)
    obj.location = (x, -0.01, z)
    obj.rotation_euler = (math.radians(90), 0, 0)
    obj.data.materials.append(mat)
    bpy.context.scene.collection.objects.link(obj)
    return obj


def make(model):
    surname, given, nation, born, mrz = PASSPORTS[model]
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.engine = "BLENDER_WORKBENCH"
    scene.display.shading.light = "FLAT"
    scene.display.shading.color_type = "MATERIAL"
    scene.view_settings.view_transform = "Standard"
    scene.render.resolution_x = 512
    scene.render.resolution_y = int(512 * HEIGHT / WIDTH)
    scene.render.image_settings.color_mode = "RGB"
    scene.render.image_settings.compression = 100
    scene.world = bpy.data.worlds.new("w")
    scene.world.color = (0.85, 0.92, 0.97)

    page = flat("page", (238, 232, 210))
    ink = flat("ink", (30, 35, 60))
    faint = flat("faint", (110, 110, 130))
    band = flat("band", (40, 70, 140))
    # The page around the photo window, in four strips; the model shows through the window.
    x0, z0, x1, z1 = PHOTO
    w, h = WIDTH / 2, HEIGHT / 2
    rect("left", -w, -h, x0, h, 0, page)
    rect("right", x1, -h, w, h, 0, page)
    rect("below", x0, -h, x1, z0, 0, page)
    rect("above", x0, z1, x1, h, 0, page)
    rect("header", -w, h - 0.1, w, h, -0.005, band)
    rect("mrz", -w, -h, w, -h + 0.1, -0.005, flat("mrzband", (225, 220, 195)))

    head = text("PASSPORT", -0.45, h - 0.075, 0.06, flat("white", (250, 250, 250)))
    head.data.body = "PASSPORT  \u2022  " + nation
    text("Surname", -0.05, 0.16, 0.035, faint)
    text(surname, -0.05, 0.085, 0.075, ink, bold=True)
    text("Given names", -0.05, 0.02, 0.035, faint)
    text(given, -0.05, -0.055, 0.075, ink, bold=True)
    text("Date of birth", -0.05, -0.12, 0.035, faint)
    text(born, -0.05, -0.18, 0.05, ink)
    text(mrz, -0.47, -h + 0.035, 0.045, ink)

    # The passenger behind the page, its face centred in the photo window.
    bpy.ops.import_scene.gltf(filepath=os.path.join(MODELS, model + ".glb"))
    roots = [o for o in scene.objects if o.parent is None and o.type in ("ARMATURE", "MESH")
             and o.name not in ("left", "right", "below", "above", "header", "mrz")]
    scale = (z1 - z0) / 0.48
    for r in roots:
        r.scale = (scale, scale, scale)
        r.location = ((x0 + x1) / 2, 0.6, ((z0 + z1) / 2) - 1.67 * scale)
    rect("backdrop", x0, z0, x1, z1, 1.5, flat("backdrop", (200, 225, 240)))

    cam_data = bpy.data.cameras.new("cam")
    cam_data.type = "ORTHO"
    cam_data.ortho_scale = WIDTH
    cam = bpy.data.objects.new("cam", cam_data)
    scene.collection.objects.link(cam)
    cam.location = (0, -5, 0)
    cam.rotation_euler = (math.radians(90), 0, 0)
    scene.camera = cam
    scene.render.filepath = os.path.join(OUT, "passport_" + model + ".png")
    bpy.ops.render.render(write_still=True)
    print("wrote", scene.render.filepath)


if __name__ == "__main__":
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for name in args or PASSPORTS:
        make(name)
