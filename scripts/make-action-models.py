"""Builds the props of the hangar and the bank: one small static low-poly model each.

blender --background --factory-startup --python scripts/make-action-models.py [-- NAME ...]
writes assets/models/prop_<NAME>.glb (all of them when no name is given). Sizes are in metres; each
prop rests on the ground plane, centred on the origin, its front towards -y (+z in the game). The
helicopter's main rotor is a model of its own, so that the scene can spin it; the locker has no
door, so that the scene can show it shut or swung open.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

M = kit.material
BLUE, DARK, GLASS, RED, STEEL = (35, 60, 120), (45, 48, 55), (40, 60, 80), (200, 60, 50), (150, 155, 165)


def helicopter(b):
    b.ellipsoid((0, 0.1, 1.7), (1.2, 2.0, 1.0), M("hull", BLUE))
    b.ellipsoid((0, -1.1, 1.85), (0.95, 0.95, 0.72), M("canopy", GLASS))
    b.ellipsoid((0, 0.1, 1.35), (1.22, 1.7, 0.22), M("stripe", (60, 170, 90)))
    b.cylinder((0, 1.6, 2.0), (0, 5.3, 2.25), 0.24, M("hull", BLUE), r1=0.12)
    b.box((0, 5.25, 2.75), (0.1, 0.8, 1.2), M("fin", RED))
    b.box((0.22, 5.35, 2.6), (0.04, 0.16, 1.5), M("metal", DARK))
    b.box((0, 5.0, 2.3), (1.2, 0.4, 0.06), M("fin", RED))
    b.cylinder((0, 0, 2.55), (0, 0, 3.2), 0.13, M("metal", DARK))
    b.box((0, 0.5, 2.6), (0.8, 1.2, 0.25), M("metal", DARK))
    for x in (1.0, -1.0):
        b.cylinder((x, -1.9, 0.1), (x, 1.8, 0.1), 0.07, M("skid", STEEL))
        b.cylinder((x, -1.9, 0.1), (x, -2.15, 0.3), 0.07, M("skid", STEEL))
        for y in (-0.9, 0.9):
            b.cylinder((x, y, 0.1), (x * 0.75, y, 1.0), 0.06, M("skid", STEEL))
    b.box((1.18, 0.6, 1.5), (0.1, 0.3, 0.3), M("cap", (235, 200, 60)))
    b.box((1.12, -0.1, 1.85), (0.06, 0.9, 0.6), M("canopy", GLASS))
    b.box((-1.12, -0.1, 1.85), (0.06, 0.9, 0.6), M("canopy", GLASS))


def rotor(b):
    b.cylinder((0, 0, -0.08), (0, 0, 0.1), 0.2, M("metal", DARK))
    b.box((0, 0, 0), (10.0, 0.34, 0.05), M("blade", (60, 62, 70)))
    b.box((0, 0, 0), (0.34, 10.0, 0.05), M("blade", (60, 62, 70)))
    for x, y in ((4.8, 0), (-4.8, 0), (0, 4.8), (0, -4.8)):
        b.box((x, y, 0.001), (0.36 if y else 0.4, 0.4 if y else 0.36, 0.052), M("tip", (235, 200, 60)))


def fuel_pump(b):
    b.box((0, 0, 0.85), (0.9, 0.6, 1.7), M("cabinet", RED))
    b.box((0, 0, 1.75), (1.0, 0.7, 0.1), M("metal", DARK))
    b.box((0, -0.31, 1.35), (0.6, 0.02, 0.32), M("screen", (120, 220, 255)))
    b.box((0, -0.31, 0.9), (0.5, 0.02, 0.18), M("label", (240, 240, 240)))
    b.box((0.5, 0, 1.0), (0.1, 0.22, 0.4), M("metal", DARK))
    b.box((0.55, 0, 1.15), (0.12, 0.1, 0.25), M("nozzle", (30, 30, 30)))
    b.ellipsoid((0.62, 0, 0.6), (0.14, 0.3, 0.3), M("hose", (30, 30, 30)))
    b.box((0, 0, 0.04), (1.1, 0.8, 0.08), M("base", STEEL))


def crate(b):
    wood, slat = M("wood", (160, 110, 60)), M("slat", (120, 80, 40))
    b.box((0, 0, 0.5), (0.96, 0.96, 0.96), wood)
    for s in (-1, 1):
        b.box((0, s * 0.485, 0.5), (1.0, 0.04, 0.12), slat)
        b.box((s * 0.485, 0, 0.5), (0.04, 1.0, 0.12), slat)
        for t in (-1, 1):
            b.box((s * 0.47, t * 0.47, 0.5), (0.08, 0.08, 1.0), slat)
            b.box((s * 0.47, 0, 0.5 + t * 0.47), (0.08, 1.0, 0.08), slat)
            b.box((0, s * 0.47, 0.5 + t * 0.47), (1.0, 0.08, 0.08), slat)


def locker(b):
    body, inner = M("steel", STEEL), M("inner", (40, 70, 50))
    b.box((0, 0.1, 1.3), (4.0, 1.0, 2.6), body)
    b.box((0, -0.41, 1.3), (3.6, 0.02, 2.3), inner)
    for x in (-1.0, 0, 1.0):
        b.box((x, -0.36, 1.3), (0.04, 0.1, 2.2), M("shelf", DARK))
    for z in (0.6, 1.3, 2.0):
        b.box((0, -0.36, z), (3.5, 0.1, 0.04), M("shelf", DARK))
    b.box((0, -0.42, 2.55), (4.0, 0.04, 0.1), body)
    b.box((0, -0.42, 0.05), (4.0, 0.04, 0.1), body)


PROPS = {"helicopter": helicopter, "rotor": rotor, "fuel_pump": fuel_pump, "crate": crate,
         "locker": locker}


def make(name):
    kit.reset_scene()
    b = kit.Builder()
    PROPS[name](b)
    obj = b.build("prop_" + name)
    return kit.export_glb("prop_%s.glb" % name, [obj])


if __name__ == "__main__":
    kit.run(PROPS, make)
