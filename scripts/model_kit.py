"""Shared pieces for the Blender model scripts: low-poly shapes, flat materials, rigs, clips, export.

Every character is built from capsules, ellipsoids and boxes gathered into one mesh. Each shape
follows one bone fully (weight 1), which keeps the low-poly look crisp and the skin small; near a
joint that bends a lot (elbows, knees, shoulders) `Builder.blend` shares the weights of the two
bones so the skin bends there instead of folding. Blender
axes are used while building: +z up, the character faces -y, its left is +x; the glTF exporter
turns that into +y up with the character facing +z.

Run only inside Blender: blender --background --factory-startup --python scripts/<script>.py
"""
import math
import os
import sys

import bpy
from mathutils import Euler, Matrix, Quaternion, Vector

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "models")
FPS = 30


def reset_scene():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    bpy.context.scene.render.fps = FPS


def material(name, rgb):
    m = bpy.data.materials.get(name)
    if m is None:
        m = bpy.data.materials.new(name)
        m.use_nodes = True
        bsdf = m.node_tree.nodes["Principled BSDF"]
        bsdf.inputs["Base Color"].default_value = (*srgb_to_linear(rgb), 1.0)
        bsdf.inputs["Roughness"].default_value = 0.85
        bsdf.inputs["Specular"].default_value = 0.1
        m.diffuse_color = (*srgb_to_linear(rgb), 1.0)
        m["srgb"] = list(rgb)  # kept for _paint_palette, which paints the colours in a picture
    return m


def srgb_to_linear(rgb):
    def one(c):
        c = c / 255.0
        return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4
    return tuple(one(c) for c in rgb)


class Builder:
    """Collects shapes into one mesh; each shape has a colour and the bone it follows."""

    def __init__(self):
        self.verts, self.faces, self.face_mat, self.face_smooth = [], [], [], []
        self.vert_bone = []
        self.vert_weights = {}  # vertex index -> {bone: weight} where blend() shared it
        self.mats = []

    def _mat_index(self, mat):
        if mat not in self.mats:
            self.mats.append(mat)
        return self.mats.index(mat)

    def _add(self, verts, faces, mat, bone, smooth, xf):
        base = len(self.verts)
        self.verts += [tuple(xf @ Vector(v)) for v in verts]
        self.vert_bone += [bone] * len(verts)
        mi = self._mat_index(mat)
        for f in faces:
            self.faces.append(tuple(base + i for i in f))
            self.face_mat.append(mi)
            self.face_smooth.append(smooth)

    @staticmethod
    def _xf(center, rot=(0, 0, 0)):
        r = Euler(tuple(math.radians(a) for a in rot)).to_matrix().to_4x4()
        return Matrix.Translation(Vector(center)) @ r

    def box(self, center, size, mat, bone=None, rot=(0, 0, 0)):
        hx, hy, hz = (s / 2 for s in size)
        v = [(x * hx, y * hy, z * hz) for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]
        f = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]
        self._add(v, f, mat, bone, False, self._xf(center, rot))

    def ellipsoid(self, center, radii, mat, bone=None, rot=(0, 0, 0), seg=10, rings=6, smooth=True):
        v, f = _sphere(seg, rings, 0.0)
        v = [(x * radii[0], y * radii[1], z * radii[2]) for x, y, z in v]
        self._add(v, f, mat, bone, smooth, self._xf(center, rot))

    def capsule(self, p0, p1, r, mat, bone=None, seg=10, rings=6, r1=None):
        """A capsule from p0 to p1 (centres of its end caps); r1 tapers the p1 end."""
        p0, p1 = Vector(p0), Vector(p1)
        length = (p1 - p0).length
        v, f = _sphere(seg, rings, length / r)
        k = (r if r1 is None else r1) / r - 1.0
        v = [(x * r * (1 + k * t), y * r * (1 + k * t), z * r) for (x, y, z), t in
             ((p, _along(p[2] * r, length)) for p in v)]
        rot = Vector((0, 0, 1)).rotation_difference((p1 - p0).normalized()).to_matrix().to_4x4()
        self._add(v, f, mat, bone, True, Matrix.Translation(p0) @ rot)

    def cylinder(self, p0, p1, r, mat, bone=None, seg=10, r1=None, smooth=True):
        p0, p1 = Vector(p0), Vector(p1)
        length = (p1 - p0).length
        r1 = r if r1 is None else r1
        v = []
        for z, rr in ((0.0, r), (length, r1)):
            for s in range(seg):
                a = 2 * math.pi * s / seg
                v.append((rr * math.cos(a), rr * math.sin(a), z))
        f = [(s, (s + 1) % seg, seg + (s + 1) % seg, seg + s) for s in range(seg)]
        f.append(tuple(reversed(range(seg))))
        f.append(tuple(range(seg, 2 * seg)))
        rot = Vector((0, 0, 1)).rotation_difference((p1 - p0).normalized()).to_matrix().to_4x4()
        self._add(v, f, mat, bone, smooth, Matrix.Translation(p0) @ rot)

    def blend(self, parent, child, joint, axis, radius):
        """Shares the weights of the vertices of `parent` and `child` within `radius` of `joint`
        between the two bones, so the skin bends smoothly there instead of folding. `axis` points
        from the joint into the child; a vertex's share of the child grows along it."""
        joint, axis = Vector(joint), Vector(axis).normalized()
        for i, bone in enumerate(self.vert_bone):
            if bone not in (parent, child) or not isinstance(bone, str):
                continue
            offset = Vector(self.verts[i]) - joint
            if offset.length > radius:
                continue
            t = min(1.0, max(0.0, 0.5 + 0.5 * offset.dot(axis) / radius))
            self.vert_weights[i] = {parent: 1.0 - t, child: t}

    def build(self, name, armature=None, palette=False):
        """The mesh of every shape, rigged to `armature` when given. With `palette`, its flat
        colours become one small picture and each face points at its colour there: one
        material, so a renderer draws the whole model at once instead of once per colour."""
        mesh = bpy.data.meshes.new(name)
        mesh.from_pydata(self.verts, [], self.faces)
        if palette:
            _paint_palette(mesh, name, self.mats, self.face_mat)
        else:
            for m in self.mats:
                mesh.materials.append(m)
        for poly, mi, sm in zip(mesh.polygons, self.face_mat, self.face_smooth):
            poly.material_index = 0 if palette else mi
            poly.use_smooth = sm
        mesh.validate()
        obj = bpy.data.objects.new(name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        if armature is not None:
            groups = {}
            for i, bone in enumerate(self.vert_bone):
                for b, w in self.vert_weights.get(i, {bone: 1.0}).items():
                    if w <= 0.0:
                        continue
                    if b not in groups:
                        groups[b] = obj.vertex_groups.new(name=b)
                    groups[b].add([i], w, "REPLACE")
            obj.parent = armature
            mod = obj.modifiers.new("Armature", "ARMATURE")
            mod.object = armature
        return obj


PALETTE_CELL = 4  # pixels a side of each colour's square in a palette picture


def _paint_palette(mesh, name, mats, face_mat):
    """One picture holding each colour of `mats` in its own square, one material showing it, and
    texture coordinates putting every face of material i at the centre of square i."""
    per_row = 1
    while per_row * per_row < len(mats):
        per_row *= 2
    size = per_row * PALETTE_CELL
    image = bpy.data.images.new(name + "_palette", size, size, alpha=False)
    pixels = [1.0] * (size * size * 4)
    for i, m in enumerate(mats):
        rgb = [c / 255.0 for c in m["srgb"]]
        cx, cy = i % per_row, i // per_row
        for y in range(cy * PALETTE_CELL, (cy + 1) * PALETTE_CELL):
            for x in range(cx * PALETTE_CELL, (cx + 1) * PALETTE_CELL):
                at = (y * size + x) * 4
                pixels[at:at + 3] = rgb
    image.pixels = pixels
    image.pack()
    mat = bpy.data.materials.new(name + "_look")
    mat.use_nodes = True
    nodes = mat.node_tree.nodes
    bsdf = nodes["Principled BSDF"]
    bsdf.inputs["Roughness"].default_value = 0.85
    bsdf.inputs["Specular"].default_value = 0.1
    tex = nodes.new("ShaderNodeTexImage")
    tex.image = image
    tex.interpolation = "Closest"
    mat.node_tree.links.new(tex.outputs["Color"], bsdf.inputs["Base Color"])
    mesh.materials.append(mat)
    layer = mesh.uv_layers.new(name="UVMap")
    for poly, mi in zip(mesh.polygons, face_mat):
        u = ((mi % per_row) + 0.5) / per_row
        v = ((mi // per_row) + 0.5) / per_row
        for loop in poly.loop_indices:
            layer.data[loop].uv = (u, v)


def _along(z, length):
    if length <= 0:
        return 0.0
    return min(1.0, max(0.0, z / length))


def _sphere(seg, rings, stretch):
    """A UV sphere of radius 1 whose upper half is lifted by stretch (a capsule when > 0)."""
    levels = []
    for r in range(1, rings):
        phi = math.pi * r / rings - math.pi / 2
        if abs(phi) < 1e-9:
            levels.append((0.0, 1.0))
            if stretch > 0:
                levels.append((stretch, 1.0))
        else:
            levels.append((math.sin(phi) + (stretch if phi > 0 else 0.0), math.cos(phi)))
    v = [(0.0, 0.0, -1.0)]
    for z, radius in levels:
        for s in range(seg):
            a = 2 * math.pi * s / seg
            v.append((radius * math.cos(a), radius * math.sin(a), z))
    v.append((0.0, 0.0, 1.0 + stretch))
    top = len(v) - 1
    f = [(0, (s + 1) % seg + 1, s + 1) for s in range(seg)]
    for r in range(len(levels) - 1):
        a, b = 1 + r * seg, 1 + (r + 1) * seg
        f += [(a + s, a + (s + 1) % seg, b + (s + 1) % seg, b + s) for s in range(seg)]
    last = 1 + (len(levels) - 1) * seg
    f += [(last + s, last + (s + 1) % seg, top) for s in range(seg)]
    return v, f


def make_armature(name, bones):
    """bones: list of (name, head, tail, parent or None). Returns the armature object."""
    arm = bpy.data.armatures.new(name + "Rig")
    obj = bpy.data.objects.new(name + "Rig", arm)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    for bname, head, tail, parent in bones:
        eb = arm.edit_bones.new(bname)
        eb.head, eb.tail = Vector(head), Vector(tail)
        eb.roll = 0.0
        if parent:
            eb.parent = arm.edit_bones[parent]
            eb.use_connect = False
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def add_clip(rig, name, keys, loop):
    """keys: list of (frame, {bone: (rx, ry, rz) degrees, ((rx, ry, rz), (dx, dy, dz)) or
    ((rx, ry, rz), (dx, dy, dz), (sx, sy, sz))}); a scale is along the bone's own axes (y runs
    from its head to its tail).

    Rotations are about the armature's axes at each bone's head, relative to its parent, so a pose
    reads the same whichever way the bone points; offsets move the bone in armature space.
    A looping clip repeats its first key at the end so it plays without a seam.
    """
    if loop:
        keys = list(keys) + [(keys[-1][0] + (keys[1][0] - keys[0][0] if len(keys) > 1 else 10),
                              keys[0][1])]
    first = keys[0][0]
    keys = [(frame - first, pose) for frame, pose in keys]  # every clip starts at time 0
    action = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = action
    touched = sorted({b for _, pose in keys for b in pose})
    scaled = {b for _, pose in keys for b, v in pose.items() if len(v) == 3 and
              isinstance(v[0], tuple)}
    for frame, pose in keys:
        for bname in touched:
            pb = rig.pose.bones[bname]
            rest = pb.bone.matrix_local.to_quaternion()
            value = pose.get(bname, (0, 0, 0))
            if not isinstance(value[0], tuple):
                value = (value,)
            rot, off, scale = (tuple(value) + ((0, 0, 0), (1, 1, 1))[len(value) - 1:])[:3]
            q_arm = Euler(tuple(math.radians(a) for a in rot), "XYZ").to_quaternion()
            pb.rotation_quaternion = rest.inverted() @ q_arm @ rest
            pb.location = rest.inverted() @ Vector(off)
            pb.keyframe_insert("rotation_quaternion", frame=frame)
            pb.keyframe_insert("location", frame=frame)
            if bname in scaled:
                pb.scale = Vector(scale)
                pb.keyframe_insert("scale", frame=frame)
    for fc in action.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, action)
    rig.animation_data.action = None
    for pb in rig.pose.bones:
        pb.rotation_quaternion = Quaternion()
        pb.location = Vector()
        pb.scale = Vector((1, 1, 1))


def export_glb(filename, objects, texcoords=False):
    """Exports `objects` as assets/models/<filename>; texture coordinates only when asked, as
    the flat-coloured models have none worth their bytes."""
    bpy.ops.object.select_all(action="DESELECT")
    for o in objects:
        o.select_set(True)
    path = os.path.join(OUT, filename)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", use_selection=True,
                              export_animations=True, export_nla_strips=True,
                              export_force_sampling=False, export_skins=True,
                              export_all_influences=False, export_apply=False,
                              export_yup=True, export_texcoords=texcoords, export_colors=False,
                              export_optimize_animation_size=True, export_cameras=False,
                              export_lights=False)
    print("wrote", path, os.path.getsize(path), "bytes")
    return path


def make_rigged(name, bones, build, clips):
    """Builds one rigged model: the armature of `bones`, the body `build(builder)` makes in one
    palette picture (one part to draw), every clip of `clips` ((name, loop, keys) each),
    exported as <name>.glb."""
    reset_scene()
    rig = make_armature(name, bones)
    b = Builder()
    build(b)
    body = b.build(name, rig, palette=True)
    for clip, loop, keys in clips:
        add_clip(rig, clip, keys, loop)
    return export_glb(name + ".glb", [rig, body], texcoords=True)


def run(names, make):
    """Makes the models named after "--" on Blender's command line, or all of `names`."""
    args = sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
    for n in args or names:
        make(n)
