"""Builds the things found in bags, the bomb and the passport: one small static model each.

blender --background --factory-startup --python scripts/make-item-models.py [-- NAME ...]
writes assets/models/item_<NAME>.glb (all of them when no name is given). Sizes are in metres and
each item rests on the ground plane, centred on the origin.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

M = kit.material


def shoes(b):
    for side in (1, -1):
        x = side * 0.065
        b.box((x, 0, 0.02), (0.1, 0.28, 0.04), M("sole", (240, 240, 240)))
        b.box((x, 0.03, 0.065), (0.095, 0.2, 0.06), M("upper", (200, 50, 50)))
        b.ellipsoid((x, -0.09, 0.055), (0.048, 0.06, 0.04), M("upper", (200, 50, 50)))
        b.box((x, -0.02, 0.097), (0.05, 0.06, 0.01), M("lace", (250, 250, 250)))


def book(b):
    b.box((0, 0, 0.02), (0.16, 0.23, 0.04), M("cover", (40, 110, 170)))
    b.box((0.004, 0, 0.02), (0.158, 0.22, 0.034), M("pages", (245, 240, 225)))
    b.box((-0.079, 0, 0.02), (0.006, 0.232, 0.042), M("cover", (40, 110, 170)))
    b.box((0.01, -0.03, 0.0405), (0.1, 0.03, 0.002), M("title", (240, 200, 60)))


def laptop(b):
    b.box((0, 0, 0.01), (0.32, 0.22, 0.02), M("case", (170, 175, 185)))
    b.box((0, -0.03, 0.0205), (0.28, 0.1, 0.002), M("keys", (40, 40, 45)))
    b.box((0, 0.05, 0.0205), (0.08, 0.05, 0.002), M("pad", (140, 145, 155)))
    b.box((0, 0.12, 0.11), (0.32, 0.015, 0.21), M("case", (170, 175, 185)), rot=(-15, 0, 0))
    b.box((0, 0.111, 0.11), (0.29, 0.002, 0.18), M("screen", (40, 80, 130)), rot=(-15, 0, 0))


def shirt(b):
    c = M("cloth", (90, 170, 120))
    b.box((0, 0, 0.015), (0.3, 0.34, 0.03), c)
    for side in (1, -1):
        b.box((side * 0.2, -0.1, 0.015), (0.14, 0.1, 0.025), c, rot=(0, 0, side * -25))
    b.box((0, -0.165, 0.032), (0.12, 0.03, 0.005), M("collar", (245, 245, 245)))
    for i in range(4):
        b.box((0, -0.11 + i * 0.07, 0.032), (0.012, 0.012, 0.004), M("button", (245, 245, 245)))


def drugs(b):
    b.box((0, 0, 0.025), (0.14, 0.1, 0.05), M("powder", (245, 245, 245)))
    b.box((0, 0, 0.025), (0.145, 0.03, 0.052), M("tape", (190, 150, 80)))
    b.box((0, 0, 0.025), (0.03, 0.105, 0.053), M("tape", (190, 150, 80)))


def water_bottle(b):
    b.cylinder((0, 0, 0), (0, 0, 0.18), 0.035, M("water", (120, 190, 240)), seg=12)
    b.cylinder((0, 0, 0.18), (0, 0, 0.21), 0.035, M("water", (120, 190, 240)), seg=12, r1=0.015)
    b.cylinder((0, 0, 0.21), (0, 0, 0.23), 0.016, M("lid", (30, 90, 200)), seg=10)
    b.cylinder((0, 0, 0.07), (0, 0, 0.12), 0.036, M("label", (250, 250, 250)), seg=12)


def knife(b):
    b.box((0, -0.05, 0.01), (0.028, 0.1, 0.02), M("handle", (40, 30, 25)))
    b.box((0, 0.07, 0.006), (0.03, 0.14, 0.006), M("blade", (200, 205, 215)))
    b.box((0, 0.0, 0.01), (0.045, 0.012, 0.024), M("guard", (150, 150, 160)))


def gun(b):
    dark = M("metal", (45, 45, 50))
    b.box((0, 0.04, 0.1), (0.03, 0.18, 0.035), dark)
    b.box((0, -0.03, 0.05), (0.028, 0.04, 0.1), M("grip", (90, 60, 40)), rot=(-15, 0, 0))
    b.box((0, 0.0, 0.065), (0.01, 0.035, 0.01), dark)
    b.cylinder((0, 0.13, 0.1), (0, 0.135, 0.1), 0.008, M("muzzle", (10, 10, 10)), seg=8)


def wine_bottle(b):
    glass = M("glass", (40, 90, 50))
    b.cylinder((0, 0, 0), (0, 0, 0.2), 0.038, glass, seg=12)
    b.cylinder((0, 0, 0.2), (0, 0, 0.24), 0.038, glass, seg=12, r1=0.014)
    b.cylinder((0, 0, 0.24), (0, 0, 0.3), 0.014, glass, seg=10)
    b.cylinder((0, 0, 0.28), (0, 0, 0.305), 0.016, M("foil", (140, 20, 40)), seg=10)
    b.cylinder((0, 0, 0.07), (0, 0, 0.14), 0.039, M("label", (240, 230, 200)), seg=12)


def money(b):
    b.box((0, 0, 0.015), (0.16, 0.07, 0.03), M("notes", (110, 170, 100)))
    b.box((0, 0, 0.015), (0.03, 0.072, 0.032), M("band", (240, 220, 120)))
    b.ellipsoid((0.05, 0, 0.0305), (0.015, 0.015, 0.001), M("print", (60, 110, 60)), seg=8,
                rings=4)


def key_card(b):
    b.box((0, 0, 0.0015), (0.086, 0.054, 0.003), M("card", (250, 250, 250)))
    b.box((0, 0.012, 0.0032), (0.086, 0.014, 0.0005), M("stripe", (30, 100, 200)))
    b.box((-0.025, -0.01, 0.0032), (0.014, 0.012, 0.0005), M("chip", (230, 190, 60)))


def bomb(b):
    for i, x in enumerate((-0.06, 0, 0.06)):
        b.cylinder((x, -0.09, 0.035), (x, 0.09, 0.035), 0.032, M("dynamite", (200, 50, 40)),
                   seg=10)
    b.box((0, 0, 0.035), (0.2, 0.04, 0.075), M("strap", (40, 40, 40)))
    b.box((0, 0, 0.09), (0.11, 0.07, 0.035), M("timer", (30, 30, 35)))
    b.box((0, 0.01, 0.1085), (0.08, 0.03, 0.002), M("display", (60, 220, 80)))
    # Four wires in clearly different colours, each from the timer down into the sticks.
    for i, rgb in enumerate(((220, 40, 40), (40, 90, 220), (240, 210, 40), (40, 170, 70))):
        x = -0.045 + i * 0.03
        wire = M("wire%d" % i, rgb)
        b.cylinder((x, -0.025, 0.105), (x, -0.05, 0.13), 0.006, wire, seg=6)
        b.cylinder((x, -0.05, 0.13), (x, -0.075, 0.11), 0.006, wire, seg=6)
        b.cylinder((x, -0.075, 0.11), (x, -0.085, 0.06), 0.006, wire, seg=6)


def passport(b):
    b.box((0, 0, 0.005), (0.088, 0.125, 0.01), M("cover", (120, 30, 50)))
    b.box((0.002, 0, 0.005), (0.086, 0.12, 0.008), M("pages", (245, 240, 225)))
    b.ellipsoid((0, 0.01, 0.0102), (0.02, 0.02, 0.0005), M("crest", (230, 190, 60)), seg=10,
                rings=4)
    b.box((0, -0.035, 0.0102), (0.05, 0.008, 0.0005), M("crest", (230, 190, 60)))


ITEMS = {f.__name__: f for f in (shoes, book, laptop, shirt, drugs, water_bottle, knife, gun,
                                 wine_bottle, money, key_card, bomb, passport)}


def make(name):
    kit.reset_scene()
    b = kit.Builder()
    ITEMS[name](b)
    obj = b.build("item_" + name)
    return kit.export_glb("item_%s.glb" % name, [obj])


if __name__ == "__main__":
    kit.run(ITEMS, make)
