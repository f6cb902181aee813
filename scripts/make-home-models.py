"""Builds the props of the officer's home, the salon, the tattoo studio and the office: one small
static low-poly model each.

blender --background --factory-startup --python scripts/make-home-models.py [-- NAME ...]
writes assets/models/prop_<NAME>.glb (all of them when no name is given). Sizes are in metres; each
prop rests on the ground plane, centred on the origin, its front towards -y (+z in the game). The
mirror hangs on a wall: its origin is the middle of its back, so the scene places it where the
wall is.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

M = kit.material
BLACK, DARK, STEEL, WHITE = (30, 30, 34), (45, 48, 55), (150, 155, 165), (235, 238, 240)
GLASS, LEAF, LEAF_DARK, TERRACOTTA = (150, 200, 225), (70, 150, 60), (45, 110, 45), (180, 95, 60)
LEATHER_RED, LEATHER_BLACK, CHROME = (170, 40, 45), (35, 35, 40), (190, 195, 205)


def computer(b):
    """A monitor on its foot and a keyboard in front of it: about 0.6 wide, 0.5 tall."""
    b.box((0, 0.02, 0.01), (0.26, 0.18, 0.02), M("plastic", DARK))
    b.box((0, 0.05, 0.14), (0.06, 0.04, 0.25), M("plastic", DARK))
    b.box((0, 0.02, 0.34), (0.58, 0.04, 0.36), M("plastic", DARK))
    b.box((0, -0.001, 0.345), (0.53, 0.01, 0.30), M("screen", (60, 130, 200)))
    b.box((0, -0.26, 0.012), (0.46, 0.16, 0.024), M("plastic", DARK))
    b.box((0, -0.27, 0.026), (0.42, 0.12, 0.006), M("keys", (200, 200, 205)))


def plant(b):
    """A clay pot with a bush of leaves: 0.4 across at the pot, 1.15 tall."""
    b.cylinder((0, 0, 0), (0, 0, 0.4), 0.16, M("pot", TERRACOTTA), r1=0.21, smooth=False)
    b.cylinder((0, 0, 0.36), (0, 0, 0.42), 0.225, M("rim", (160, 80, 50)), smooth=False)
    b.cylinder((0, 0, 0.39), (0, 0, 0.41), 0.19, M("soil", (80, 55, 35)), smooth=False)
    b.ellipsoid((0, 0, 0.78), (0.3, 0.3, 0.36), M("leaf", LEAF), seg=8, rings=5, smooth=False)
    for x, y, z, r in ((0.17, 0.1, 0.7, 0.2), (-0.16, -0.12, 0.72, 0.2), (0.05, -0.18, 0.95, 0.16),
                       (-0.08, 0.15, 0.98, 0.16)):
        b.ellipsoid((x, y, z), (r, r, r * 1.1), M("leaf_dark", LEAF_DARK), seg=7, rings=4,
                    smooth=False)


def watering_can(b):
    """A round can with a handle over the top and a long spout to the front."""
    blue = M("can", (40, 90, 170))
    b.cylinder((0, 0, 0), (0, 0, 0.26), 0.12, blue, seg=12)
    b.cylinder((0, 0, 0.26), (0, 0, 0.28), 0.09, M("rim", (30, 70, 140)), seg=12)
    b.cylinder((0, -0.08, 0.06), (0, -0.3, 0.3), 0.025, blue, r1=0.018, seg=8)
    b.cylinder((0, -0.3, 0.3), (0, -0.33, 0.33), 0.04, M("rose", STEEL), seg=8)
    b.box((0, 0.06, 0.34), (0.03, 0.16, 0.03), blue)
    b.box((0, 0.13, 0.25), (0.03, 0.03, 0.2), blue)


def fridge(b):
    """A tall white fridge, 1.1 wide, 0.9 deep and 2 tall, a freezer door above the main one; the
    handles are on its -x side."""
    body = M("enamel", WHITE)
    b.box((0, 0, 1.0), (1.1, 0.9, 2.0), body)
    b.box((0, -0.455, 1.42), (1.06, 0.02, 0.02), M("seam", (150, 155, 160)))
    b.box((-0.42, -0.48, 0.95), (0.05, 0.05, 0.6), M("handle", STEEL))
    b.box((-0.42, -0.48, 1.68), (0.05, 0.05, 0.3), M("handle", STEEL))
    b.box((0, 0, 0.03), (1.06, 0.86, 0.06), M("base", DARK))


def mirror(b):
    """A wall mirror, 1.25 wide and 1.05 tall, its glass towards -y."""
    b.box((0, -0.01, 0), (1.25, 0.02, 1.05), M("frame", (120, 90, 55)))
    b.box((0, -0.025, 0), (1.1, 0.01, 0.9), M("glass", GLASS))
    b.box((-0.3, -0.031, 0.2), (0.08, 0.002, 0.4), M("shine", (220, 240, 250)), rot=(0, 30, 0))


def sink(b):
    """A washstand, 1.2 wide, 0.8 deep and 0.9 tall, with a basin, a tap and two cupboard doors."""
    b.box((0, 0, 0.43), (1.2, 0.8, 0.86), M("cupboard", (230, 228, 220)))
    b.box((0, 0, 0.88), (1.24, 0.84, 0.04), M("top", (200, 200, 200)))
    b.box((0, -0.05, 0.905), (0.7, 0.45, 0.02), M("basin", (250, 252, 255)))
    b.box((0, -0.05, 0.91), (0.6, 0.36, 0.02), M("water", (170, 210, 230)))
    b.cylinder((0, 0.25, 0.9), (0, 0.25, 1.12), 0.025, M("tap", CHROME), seg=8)
    b.box((0, 0.17, 1.11), (0.03, 0.16, 0.03), M("tap", CHROME))
    b.box((-0.3, -0.41, 0.43), (0.56, 0.02, 0.76), M("door", (205, 200, 190)))
    b.box((0.3, -0.41, 0.43), (0.56, 0.02, 0.76), M("door", (205, 200, 190)))
    for x in (-0.06, 0.06):
        b.box((x, -0.43, 0.65), (0.03, 0.02, 0.12), M("knob", CHROME))


def salon_chair(b):
    """A padded armchair on one chrome post: 0.6 square, seat at 0.45, back up to 1.0."""
    pad = M("leather", LEATHER_RED)
    b.cylinder((0, 0, 0), (0, 0, 0.03), 0.28, M("chrome", CHROME), seg=12)
    b.cylinder((0, 0, 0.03), (0, 0, 0.33), 0.04, M("chrome", CHROME), seg=8)
    b.box((0, 0, 0.39), (0.56, 0.56, 0.12), pad)
    b.box((0, 0.25, 0.72), (0.56, 0.1, 0.58), pad, rot=(-8, 0, 0))
    for x in (-0.29, 0.29):
        b.box((x, 0, 0.57), (0.06, 0.5, 0.06), M("arm", LEATHER_BLACK))
        b.box((x, 0.1, 0.5), (0.04, 0.04, 0.14), M("chrome", CHROME))


def tattoo_chair(b):
    """A reclining couch, 0.7 wide and 1.8 long, head end raised towards +y."""
    pad, frame = M("leather", LEATHER_BLACK), M("chrome", CHROME)
    b.box((0, 0, 0.03), (0.5, 1.2, 0.06), frame)
    b.cylinder((0, 0, 0.06), (0, 0, 0.5), 0.06, frame, seg=8)
    b.box((0, -0.15, 0.55), (0.66, 0.8, 0.12), pad)
    b.box((0, 0.5, 0.72), (0.66, 0.6, 0.12), pad, rot=(30, 0, 0))
    b.box((0, -0.7, 0.45), (0.62, 0.5, 0.1), pad, rot=(-20, 0, 0))
    b.box((0, 0.86, 0.93), (0.3, 0.15, 0.1), M("headrest", (60, 60, 66)), rot=(30, 0, 0))
    for x in (-0.4, 0.4):
        b.box((x, 0.05, 0.68), (0.1, 0.45, 0.06), pad)
        b.box((x, 0.05, 0.6), (0.03, 0.03, 0.12), frame)


def gym_bench(b):
    """A flat weight bench, 0.4 wide, 1.2 long and 0.45 tall, on two steel feet."""
    steel = M("steel", DARK)
    b.box((0, 0, 0.41), (0.34, 1.2, 0.08), M("pad", LEATHER_BLACK))
    b.box((0, 0, 0.34), (0.08, 1.1, 0.06), steel)
    for y in (-0.45, 0.45):
        b.box((0, y, 0.17), (0.06, 0.06, 0.32), steel)
        b.box((0, y, 0.02), (0.46, 0.08, 0.04), steel)


def exercise_bike(b):
    """A stationary bike, 0.5 wide, 1.1 long and 1.1 tall, the handlebars towards -y."""
    steel, black = M("steel", DARK), M("black", BLACK)
    b.box((0, 0, 0.03), (0.5, 0.08, 0.06), steel)
    b.box((0, 0.45, 0.03), (0.5, 0.08, 0.06), steel)
    b.box((0, -0.45, 0.03), (0.5, 0.08, 0.06), steel)
    b.box((0, 0, 0.04), (0.08, 0.95, 0.06), steel)
    b.cylinder((-0.04, -0.25, 0.36), (0.04, -0.25, 0.36), 0.22, M("flywheel", (180, 40, 40)),
               seg=14, smooth=False)
    b.cylinder((0, -0.42, 0.05), (0, -0.38, 0.95), 0.035, steel, seg=8)
    b.box((0, -0.38, 1.02), (0.5, 0.05, 0.04), black)
    b.box((0, -0.36, 0.92), (0.14, 0.1, 0.08), M("display", (60, 130, 200)))
    b.cylinder((0, 0.25, 0.05), (0, 0.2, 0.8), 0.035, steel, seg=8)
    b.box((0, 0.2, 0.85), (0.2, 0.3, 0.08), black)
    b.cylinder((0, 0.05, 0.45), (0, -0.25, 0.36), 0.03, steel, seg=8)
    for x, z in ((-0.1, 0.28), (0.1, 0.44)):
        b.box((x, -0.05, z), (0.06, 0.1, 0.03), black)


PROPS = {"computer": computer, "plant": plant, "watering_can": watering_can, "fridge": fridge,
         "mirror": mirror, "sink": sink, "salon_chair": salon_chair,
         "tattoo_chair": tattoo_chair, "gym_bench": gym_bench, "exercise_bike": exercise_bike}


def make(name):
    kit.reset_scene()
    b = kit.Builder()
    PROPS[name](b)
    obj = b.build("prop_" + name)
    return kit.export_glb("prop_%s.glb" % name, [obj])


if __name__ == "__main__":
    kit.run(PROPS, make)
