"""Builds the city's vehicles as small static low-poly models: a saloon car in a few colours, the
police car with its light bar, the gangsters' black car and a motorbike.

blender --background --factory-startup --python scripts/make-vehicle-models.py [-- NAME ...]
writes assets/models/<NAME>.glb (all of them when no name is given). Sizes are in metres; each
vehicle stands on the ground plane, centred on the origin, its nose towards +Y (the game's
forward once exported), and matches the collider of its prefab (cars 1.8 x 4.2 m, the bike
0.6 x 1.9 m). The cars' wheels are not part of their bodies: car_wheel is one wheel centred on
its axle (the x axis), which the car prefabs place four times as nodes of their own, so that the
wheels can turn; car_glass holds the windows, which the prefabs draw see-through.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

M = kit.material

PAINT = {"car_red": (200, 55, 45), "car_blue": (47, 95, 168), "car_yellow": (232, 185, 49),
         "car_green": (60, 141, 90), "car_white": (238, 240, 242), "car_black": (35, 37, 42)}


WHEEL_RADIUS, WHEEL_WIDTH = 0.32, 0.24


def car_wheel(b):
    """One wheel round the x axis: the tyre, a hub on each face with a cross of spokes that shows
    the wheel turning, and a valve cap on the rim."""
    tyre, hub = M("tyre", (30, 30, 32)), M("hub", (170, 172, 178))
    spoke = M("spoke", (70, 72, 78))
    r, w = WHEEL_RADIUS, WHEEL_WIDTH
    b.cylinder((-w / 2, 0, 0), (w / 2, 0, 0), r, tyre, seg=14)
    for side in (-1, 1):
        x = side * w / 2
        b.cylinder((x, 0, 0), (x + side * 0.01, 0, 0), r * 0.55, hub, seg=10)
        b.box((x + side * 0.012, 0, 0), (0.01, r * 1.05, 0.06), spoke)
        b.box((x + side * 0.012, 0, 0), (0.01, 0.06, r * 1.05), spoke)
    b.box((w / 2 + 0.01, 0, r * 0.62), (0.03, 0.04, 0.04), M("valve", (200, 40, 40)))


def saloon(b, paint, trim=None):
    body = M(paint, PAINT[paint])
    b.box((0, 0, 0.62), (1.8, 4.2, 0.56), body)                       # lower body
    b.box((0, 1.55, 0.93), (1.76, 1.1, 0.08), body, rot=(-4, 0, 0))   # bonnet
    # The cabin is open between its roof and pillars, so that whoever sits inside shows through
    # the windows (car_glass).
    b.box((0, -0.25, 1.4), (1.6, 2.0, 0.05), body)                    # roof
    for side in (-1, 1):
        for y, depth in ((0.74, 0.06), (-0.25, 0.08), (-1.24, 0.06)):  # pillars
            b.box((side * 0.78, y, 1.15), (0.05, depth, 0.46), body)
    seat = M("seat", (45, 45, 50))
    for side in (-1, 1):
        b.box((side * 0.4, -0.55, 1.1), (0.5, 0.1, 0.4), seat)        # front seat backs
    b.box((0, -1.05, 1.0), (1.4, 0.3, 0.2), seat)                     # rear bench
    lamp, tail = M("lamp", (255, 233, 168)), M("tail", (200, 30, 30))
    for side in (-1, 1):
        b.box((side * 0.62, 2.11, 0.72), (0.36, 0.03, 0.14), lamp)
        b.box((side * 0.62, -2.11, 0.78), (0.36, 0.03, 0.12), tail)
    b.box((0, 2.12, 0.45), (1.7, 0.06, 0.16), M("bumper", (40, 40, 44)))
    b.box((0, -2.12, 0.45), (1.7, 0.06, 0.16), M("bumper", (40, 40, 44)))
    if trim:
        b.box((0, 0, 0.6), (1.82, 4.22, 0.2), M(trim[0], trim[1]))


def car_glass(b):
    """The saloon's windows, one material, which the car prefabs draw see-through."""
    glass = M("glass", (60, 80, 100))
    for side in (-1, 1):
        b.box((side * 0.8, -0.25, 1.15), (0.02, 2.0, 0.44), glass)        # side windows
    b.box((0, 0.82, 1.15), (1.5, 0.04, 0.46), glass, rot=(30, 0, 0))      # windscreen
    b.box((0, -1.32, 1.15), (1.5, 0.04, 0.44), glass, rot=(-30, 0, 0))    # rear window


def police(b):
    saloon(b, "car_white", ("police_blue", (30, 60, 140)))
    b.box((0, -0.25, 1.45), (1.2, 0.3, 0.06), M("bar", (40, 40, 44)))
    b.box((-0.3, -0.25, 1.53), (0.5, 0.28, 0.12), M("siren_red", (230, 40, 40)))
    b.box((0.3, -0.25, 1.53), (0.5, 0.28, 0.12), M("siren_blue", (60, 140, 255)))


def gangster(b):
    saloon(b, "car_black")
    b.box((0, -0.25, 1.43), (0.3, 2.1, 0.02), M("stripe", (200, 40, 40)))


def bike(b):
    red, dark = M("car_red", PAINT["car_red"]), M("dark", (35, 37, 42))
    b.box((0, 0, 0.75), (0.3, 1.3, 0.35), red)
    b.box((0, 0.25, 0.98), (0.36, 0.55, 0.22), red)
    b.box((0, -0.3, 0.98), (0.3, 0.6, 0.1), dark)
    b.box((0, 0.62, 1.18), (0.7, 0.05, 0.05), M("steel", (150, 152, 158)))
    b.box((0, 0.82, 1.0), (0.18, 0.06, 0.14), M("lamp", (255, 233, 168)))
    tyre = M("tyre", (30, 30, 32))
    for y in (0.72, -0.68):
        b.cylinder((-0.05, y, 0.34), (0.05, y, 0.34), 0.34, tyre, seg=14)


MODELS = {name: (lambda b, p=name: saloon(b, p)) for name in PAINT}
MODELS.update({"police_car": police, "gangster_car": gangster, "bike": bike,
               "car_wheel": car_wheel, "car_glass": car_glass})


def make(name):
    kit.reset_scene()
    b = kit.Builder()
    MODELS[name](b)
    obj = b.build(name)
    return kit.export_glb(name + ".glb", [obj])


if __name__ == "__main__":
    kit.run(list(MODELS), make)
