"""Renders a quick preview of an exported model, to look at it without the game.

blender --background --factory-startup --python scripts/render-model-preview.py -- \
    assets/models/police_officer.glb /tmp/police.png [CLIP FRAME ...]
Without a clip it shows the rest pose from the front and three-quarter side; each CLIP FRAME pair
adds a view of that clip at that frame, turned by PREVIEW_TURN degrees (default 30; 90 shows
the left side, 180 the back).
"""
import math
import os
import sys

import bpy
import numpy
from mathutils import Vector

# Blender 3.4's glTF importer still uses numpy's removed bool alias.
if not hasattr(numpy, "bool"):
    numpy.bool = bool

args = sys.argv[sys.argv.index("--") + 1:]
src, out = args[0], args[1]
poses = [(args[i], int(args[i + 1])) for i in range(2, len(args) - 1, 2)]

bpy.ops.wm.read_factory_settings(use_empty=True)
bpy.ops.import_scene.gltf(filepath=src)
scene = bpy.context.scene
scene.render.engine = "BLENDER_WORKBENCH"
scene.display.shading.light = "STUDIO"
scene.display.shading.color_type = "MATERIAL"
scene.display.shading.show_object_outline = True
scene.render.film_transparent = False
scene.world = bpy.data.worlds.new("w")
scene.world.color = (0.6, 0.65, 0.7)
turn = float(os.environ.get("PREVIEW_TURN", "30"))  # degrees the posed views are turned by
views = [(None, 0, 0), (None, 0, 35)] if not poses else [(c, f, turn) for c, f in poses]
scene.render.resolution_x = 320 * len(views)
scene.render.resolution_y = 500

meshes = [o for o in scene.objects if o.type == "MESH"]
rigs = [o for o in scene.objects if o.type == "ARMATURE"]
lo = Vector((min(v[i] for o in meshes for v in o.bound_box) for i in range(3)))
hi = Vector((max(v[i] for o in meshes for v in o.bound_box) for i in range(3)))
size = max(hi - lo) * 1.3

# Lay the views side by side: one copy of the model per view, each posed on its own.
spacing = max(hi.x - lo.x, hi.y - lo.y, (hi.z - lo.z) * 0.5) * 1.6
copies = []
for i, (clip, frame, turn) in enumerate(views):
    if i > 0:
        new = {}
        for o in [o for o in scene.objects if o in all_objects]:
            c = o.copy()
            if o.data is not None:
                c.data = o.data
            scene.collection.objects.link(c)
            new[o] = c
        for o, c in new.items():
            if o.parent in new:
                c.parent = new[o.parent]
            for m in c.modifiers:
                if m.type == "ARMATURE" and m.object in new:
                    m.object = new[m.object]
        roots = [c for o, c in new.items() if o.parent is None]
    else:
        all_objects = list(scene.objects)
        roots = [o for o in all_objects if o.parent is None]
    for r in roots:
        r.location.x += i * spacing
        r.rotation_mode = "XYZ"
        r.rotation_euler.z = math.radians(turn)
        if r.type == "ARMATURE" and clip:
            r.animation_data_create()
            r.animation_data.action = next(a for a in bpy.data.actions
                                           if a.name == clip or a.name.startswith(clip + "_"))
            for t in list(r.animation_data.nla_tracks):
                r.animation_data.nla_tracks.remove(t)
    copies.append((roots, frame))
# Evaluate each copy at its own frame by baking the pose in place.
for roots, frame in copies:
    for r in roots:
        if r.type == "ARMATURE" and r.animation_data and r.animation_data.action:
            action = r.animation_data.action
            r.animation_data.action = None
            for pb in r.pose.bones:
                for attr in ("location", "rotation_quaternion", "scale"):
                    for k in range(4 if attr == "rotation_quaternion" else 3):
                        fc = action.fcurves.find('pose.bones["%s"].%s' % (pb.name, attr), index=k)
                        if fc is not None:
                            getattr(pb, attr)[k] = fc.evaluate(frame)

cam_data = bpy.data.cameras.new("cam")
cam_data.type = "ORTHO"
cam_data.ortho_scale = max(spacing * len(views), (hi.z - lo.z) * 1.2 * 320 * len(views) / 500)
cam = bpy.data.objects.new("cam", cam_data)
scene.collection.objects.link(cam)
centre = (lo + hi) / 2
# Flat things (items on a table) are seen from above at an angle, standing ones from the front.
tilt = math.radians(40 if hi.z - lo.z < 0.5 * max(hi.x - lo.x, hi.y - lo.y) else 90)
cam.location = (centre.x + spacing * (len(views) - 1) / 2, centre.y - 10 * math.sin(tilt),
                centre.z + 10 * math.cos(tilt))
cam.rotation_euler = (tilt, 0, 0)
scene.camera = cam
scene.render.filepath = out
bpy.ops.render.render(write_still=True)
