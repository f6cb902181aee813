"""Builds the sniffer dog: one rig and one set of clips, three coats in three files.

blender --background --factory-startup --python scripts/make-dog-models.py [-- NAME ...]
writes assets/models/<NAME>.glb for each coat (all of them when no name is given).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

# name, head, tail, parent. The dog faces -y; its left side is +x.
BONES = [
    ("Hips", (0, 0.22, 0.5), (0, 0.05, 0.5), None),
    ("Chest", (0, 0.05, 0.5), (0, -0.15, 0.52), "Hips"),
    ("Neck", (0, -0.17, 0.56), (0, -0.24, 0.68), "Chest"),
    ("Head", (0, -0.24, 0.68), (0, -0.42, 0.68), "Neck"),
    ("Jaw", (0, -0.32, 0.64), (0, -0.46, 0.62), "Head"),
    ("Ear.L", (0.08, -0.27, 0.77), (0.11, -0.27, 0.66), "Head"),
    ("Ear.R", (-0.08, -0.27, 0.77), (-0.11, -0.27, 0.66), "Head"),
    ("Tail", (0, 0.25, 0.55), (0, 0.42, 0.72), "Hips"),
    ("FrontLeg.L", (0.09, -0.1, 0.45), (0.09, -0.1, 0.24), "Chest"),
    ("FrontPaw.L", (0.09, -0.1, 0.24), (0.09, -0.1, 0.03), "FrontLeg.L"),
    ("FrontLeg.R", (-0.09, -0.1, 0.45), (-0.09, -0.1, 0.24), "Chest"),
    ("FrontPaw.R", (-0.09, -0.1, 0.24), (-0.09, -0.1, 0.03), "FrontLeg.R"),
    ("BackLeg.L", (0.09, 0.2, 0.45), (0.09, 0.22, 0.24), "Hips"),
    ("BackPaw.L", (0.09, 0.22, 0.24), (0.09, 0.2, 0.03), "BackLeg.L"),
    ("BackLeg.R", (-0.09, 0.2, 0.45), (-0.09, 0.22, 0.24), "Hips"),
    ("BackPaw.R", (-0.09, 0.22, 0.24), (-0.09, 0.2, 0.03), "BackLeg.R"),
]

COATS = {
    "dog_brown": dict(coat=(150, 95, 50), patch=(230, 200, 160), ear=(100, 60, 30)),
    "dog_black": dict(coat=(45, 40, 40), patch=(200, 140, 80), ear=(30, 28, 28)),
    "dog_golden": dict(coat=(225, 170, 80), patch=(245, 225, 180), ear=(190, 130, 60)),
}


def build_dog(b, c):
    coat, patch, ear = (kit.material(k, c[k]) for k in ("coat", "patch", "ear"))
    dark, white = kit.material("dark", (25, 20, 20)), kit.material("white", (250, 250, 250))
    mouth, collar = kit.material("mouth", (170, 60, 70)), kit.material("collar", (200, 40, 40))
    b.capsule((0, 0.2, 0.5), (0, 0.04, 0.5), 0.13, coat, "Hips", seg=12)
    b.capsule((0, 0.04, 0.5), (0, -0.14, 0.52), 0.14, coat, "Chest", seg=12)
    b.ellipsoid((0, -0.17, 0.46), (0.1, 0.09, 0.08), patch, "Chest")
    b.capsule((0, -0.18, 0.56), (0, -0.24, 0.66), 0.08, coat, "Neck", seg=10)
    b.cylinder((0, -0.17, 0.57), (0, -0.2, 0.62), 0.088, collar, "Neck", seg=12)
    b.box((0, -0.22, 0.55), (0.04, 0.02, 0.05), kit.material("gold", (235, 195, 60)), "Neck")
    # Head: a round skull, a muzzle with a black nose, a jaw that opens to bark.
    b.ellipsoid((0, -0.28, 0.72), (0.11, 0.11, 0.1), coat, "Head", seg=14, rings=8)
    b.ellipsoid((0, -0.4, 0.68), (0.065, 0.09, 0.05), patch, "Head", seg=10)
    b.ellipsoid((0, -0.49, 0.695), (0.028, 0.02, 0.022), dark, "Head", seg=8, rings=4)
    b.ellipsoid((0, -0.4, 0.63), (0.05, 0.08, 0.025), patch, "Jaw", seg=10, rings=4)
    b.box((0, -0.44, 0.652), (0.05, 0.05, 0.01), mouth, "Jaw")
    for side in (1, -1):
        s = ".L" if side > 0 else ".R"
        x = side * 0.048
        b.ellipsoid((x, -0.365, 0.76), (0.026, 0.014, 0.03), white, "Head", seg=8, rings=4)
        b.ellipsoid((x, -0.376, 0.755), (0.015, 0.008, 0.018), dark, "Head", seg=8, rings=4)
        b.box((x, -0.37, 0.8), (0.045, 0.016, 0.012), dark, "Head", rot=(0, side * -12, 0))
        b.ellipsoid((side * 0.1, -0.27, 0.71), (0.025, 0.05, 0.08), ear, "Ear" + s, seg=8)
        for leg, y in (("Front", -0.1), ("Back", 0.21)):
            b.capsule((side * 0.09, y, 0.44), (side * 0.09, y, 0.25), 0.05, coat, leg + "Leg" + s,
                      seg=8)
            b.capsule((side * 0.09, y, 0.23), (side * 0.09, y, 0.06), 0.04, coat, leg + "Paw" + s,
                      seg=8)
            b.ellipsoid((side * 0.09, y - 0.03, 0.035), (0.045, 0.065, 0.035), patch,
                        leg + "Paw" + s, seg=8, rings=4)
    b.capsule((0, 0.26, 0.56), (0, 0.4, 0.7), 0.035, coat, "Tail", seg=8, r1=0.022)


def legs(fl, fr, bl, br, knee=0):
    """Swing of each leg about x, in degrees (negative reaches forward); a leg reaching forward is
    lifted, its paw trailing back by knee degrees."""
    swings = {"FrontLeg.L": fl, "FrontLeg.R": fr, "BackLeg.L": bl, "BackLeg.R": br}
    out = {leg: (a, 0, 0) for leg, a in swings.items()}
    out.update({leg.replace("Leg", "Paw"): (knee if a < 0 else 0, 0, 0) for leg, a in swings.items()})
    return out


def pose(*parts):
    out = {}
    for p in parts:
        out.update(p)
    return out


SIT = pose({"Hips": ((-35, 0, 0), (0, 0.02, -0.2)), "FrontLeg.L": (35, 0, 0),
            "FrontLeg.R": (35, 0, 0), "BackLeg.L": (-55, 0, 0), "BackLeg.R": (-55, 0, 0),
            "BackPaw.L": (95, 0, 0), "BackPaw.R": (95, 0, 0), "Neck": (25, 0, 0),
            "Head": (10, 0, 0), "Tail": (60, 0, 0)})

CLIPS = [
    ("Idle", True, [(1, {"Tail": (0, 0, 25), "Chest": (-1, 0, 0)}),
                    (8, {"Tail": (0, 0, -25), "Chest": (1, 0, 0)}),
                    (15, {"Tail": (0, 0, 25), "Chest": (-1, 0, 0), "Head": (0, 0, 6)}),
                    (22, {"Tail": (0, 0, -25), "Chest": (1, 0, 0), "Head": (0, 0, 6)})]),
    ("Walk", True, [(1, pose(legs(-20, 20, 20, -20, 20), {"Tail": (0, 0, 15)})),
                    (9, pose(legs(0, 0, 0, 0), {"Hips": ((0, 0, 0), (0, 0, 0.015))})),
                    (17, pose(legs(20, -20, -20, 20, 20), {"Tail": (0, 0, -15)})),
                    (25, pose(legs(0, 0, 0, 0), {"Hips": ((0, 0, 0), (0, 0, 0.015))}))]),
    ("Run", True, [(1, pose(legs(-45, -38, 40, 33, 40), {"Hips": ((5, 0, 0), (0, 0, 0)),
                                                         "Neck": (-8, 0, 0)})),
                   (5, pose(legs(0, 0, 0, 0), {"Hips": ((0, 0, 0), (0, 0, 0.06))})),
                   (9, pose(legs(40, 33, -45, -38, 40), {"Hips": ((-5, 0, 0), (0, 0, 0)),
                                                         "Neck": (8, 0, 0)})),
                   (13, pose(legs(0, 0, 0, 0), {"Hips": ((0, 0, 0), (0, 0, 0.03))}))]),
    ("Sniff", True, [(1, {"Neck": (45, 0, 0), "Head": (20, 0, 8), "Tail": (0, 0, 20),
                          "FrontLeg.L": (10, 0, 0), "FrontLeg.R": (10, 0, 0)}),
                     (7, {"Neck": (50, 0, 0), "Head": (25, 0, -8), "Tail": (0, 0, -20),
                          "FrontLeg.L": (10, 0, 0), "FrontLeg.R": (10, 0, 0)}),
                     (13, {"Neck": (45, 0, 0), "Head": (18, 0, -4), "Tail": (0, 0, 20),
                           "FrontLeg.L": (10, 0, 0), "FrontLeg.R": (10, 0, 0)}),
                     (19, {"Neck": (50, 0, 0), "Head": (25, 0, 6), "Tail": (0, 0, -20),
                           "FrontLeg.L": (10, 0, 0), "FrontLeg.R": (10, 0, 0)})]),
    ("Sit", False, [(1, {}), (15, SIT), (30, pose(SIT, {"Tail": (60, 0, 20)}))]),
    ("Bark", True, [(1, {"Jaw": (0, 0, 0), "Head": (0, 0, 0), "Ear.L": (0, 0, 0)}),
                    (4, {"Jaw": (30, 0, 0), "Head": (-15, 0, 0), "Neck": (-5, 0, 0),
                         "Ear.L": (-20, 0, 0), "Ear.R": (-20, 0, 0)}),
                    (8, {"Jaw": (5, 0, 0), "Head": (-3, 0, 0), "Ear.L": (-5, 0, 0)}),
                    (12, {"Jaw": (30, 0, 0), "Head": (-15, 0, 0), "Neck": (-5, 0, 0),
                          "Ear.L": (-20, 0, 0), "Ear.R": (-20, 0, 0)}),
                    (16, {"Jaw": (0, 0, 0), "Head": (0, 0, 0), "Ear.L": (0, 0, 0)})]),
    ("Attack", True, [(1, pose(legs(0, 0, 10, 10), {"Hips": ((0, 0, 0), (0, 0.05, -0.03)),
                                                    "Jaw": (10, 0, 0)})),
                      (6, pose(legs(-60, -55, 30, 30, 50),
                               {"Hips": ((-20, 0, 0), (0, -0.2, 0.08)), "Jaw": (40, 0, 0),
                                "Neck": (-15, 0, 0), "Head": (10, 0, 0)})),
                      (12, pose(legs(-20, -15, 15, 15), {"Hips": ((-5, 0, 0), (0, -0.1, 0)),
                                                         "Jaw": (15, 0, 0), "Head": (0, 0, 10)}))]),
]


def make(name):
    return kit.make_rigged(name, BONES, lambda b: build_dog(b, COATS[name]), CLIPS)


if __name__ == "__main__":
    kit.run(COATS, make)
