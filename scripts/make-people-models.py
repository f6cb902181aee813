"""Builds the people of the checkpoint: one rig and one set of clips shared by every variant.

blender --background --factory-startup --python scripts/make-people-models.py [-- NAME ...]
writes assets/models/<NAME>.glb for each variant (all of them when no name is given).
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import model_kit as kit  # noqa: E402

# name, head, tail, parent. The character faces -y; its left side is +x.
BONES = [
    ("Hips", (0, 0, 0.92), (0, 0, 1.04), None),
    ("Spine", (0, 0, 1.04), (0, 0, 1.24), "Hips"),
    ("Chest", (0, 0, 1.24), (0, 0, 1.46), "Spine"),
    ("Head", (0, 0, 1.47), (0, 0, 1.80), "Chest"),
    ("Mouth", (0, -0.12, 1.578), (0, -0.12, 1.62), "Head"),
    ("UpperArm.L", (0.21, 0, 1.42), (0.24, 0, 1.17), "Chest"),
    ("Forearm.L", (0.24, 0, 1.17), (0.25, 0, 0.95), "UpperArm.L"),
    ("Hand.L", (0.25, 0, 0.95), (0.25, 0, 0.86), "Forearm.L"),
    ("UpperArm.R", (-0.21, 0, 1.42), (-0.24, 0, 1.17), "Chest"),
    ("Forearm.R", (-0.24, 0, 1.17), (-0.25, 0, 0.95), "UpperArm.R"),
    ("Hand.R", (-0.25, 0, 0.95), (-0.25, 0, 0.86), "Forearm.R"),
    ("Thigh.L", (0.1, 0, 0.9), (0.1, 0, 0.5), "Hips"),
    ("Shin.L", (0.1, 0, 0.5), (0.1, 0, 0.1), "Thigh.L"),
    ("Foot.L", (0.1, 0, 0.1), (0.1, -0.14, 0.03), "Shin.L"),
    ("Thigh.R", (-0.1, 0, 0.9), (-0.1, 0, 0.5), "Hips"),
    ("Shin.R", (-0.1, 0, 0.5), (-0.1, 0, 0.1), "Thigh.R"),
    ("Foot.R", (-0.1, 0, 0.1), (-0.1, -0.14, 0.03), "Shin.R"),
]

# Each variant: colours and the extra pieces it wears.
VARIANTS = {
    "passenger_a": dict(skin=(241, 194, 160), shirt=(70, 140, 210), pants=(60, 60, 80),
                        shoes=(60, 40, 30), hair=(90, 55, 30), hair_style="short"),
    "passenger_b": dict(skin=(141, 85, 54), shirt=(230, 120, 60), pants=(200, 180, 140),
                        shoes=(240, 240, 240), hair=(30, 25, 25), hair_style="long", skirt=True),
    "passenger_c": dict(skin=(224, 172, 105), shirt=(120, 170, 90), pants=(80, 70, 60),
                        shoes=(50, 50, 50), hair=(200, 200, 205), hair_style="bald_ring",
                        belly=True),
    "passenger_d": dict(skin=(255, 219, 190), shirt=(200, 80, 120), pants=(50, 70, 120),
                        shoes=(180, 40, 40), hair=(220, 160, 60), hair_style="bun"),
    "police_officer": dict(skin=(230, 180, 140), shirt=(60, 90, 160), pants=(30, 40, 70),
                           shoes=(20, 20, 20), hair=(60, 40, 25), hair_style="short",
                           cap=(30, 40, 70), badge=True),
    "senior_officer": dict(skin=(200, 150, 110), shirt=(40, 55, 100), pants=(25, 30, 55),
                           shoes=(20, 20, 20), hair=(150, 150, 150), hair_style="short",
                           cap=(25, 30, 55), cap_band=(230, 190, 60), badge=True, tie=True,
                           epaulettes=True, moustache=True),
    "gangster": dict(skin=(210, 160, 120), shirt=(35, 35, 40), pants=(45, 45, 50),
                     shoes=(120, 30, 30), hair=(20, 20, 20), hair_style="slick",
                     sunglasses=True, stubble=True, chain=True),
    "guard": dict(skin=(160, 110, 75), shirt=(110, 120, 90), pants=(60, 65, 50),
                  shoes=(30, 30, 30), hair=(25, 20, 20), hair_style="short",
                  vest=(230, 200, 40), beret=(80, 30, 30)),
    # The six player characters of the character shop: three gangsters (no caps), three police
    # ranks (caps and badges, more gold the higher the rank).
    "player_pickpocket": dict(skin=(225, 175, 135), shirt=(90, 95, 105), pants=(40, 50, 70),
                              shoes=(230, 230, 230), hair=(70, 45, 25), hair_style="short",
                              hood=(90, 95, 105), stubble=True),
    "player_smuggler": dict(skin=(175, 120, 80), shirt=(200, 190, 170), pants=(60, 50, 40),
                            shoes=(70, 45, 30), hair=(25, 20, 20), hair_style="slick",
                            jacket=(95, 60, 35), sleeves=(95, 60, 35), chain=True),
    "player_boss": dict(skin=(235, 190, 155), shirt=(235, 235, 235), pants=(30, 30, 35),
                        shoes=(15, 15, 15), hair=(40, 35, 35), hair_style="slick",
                        jacket=(30, 30, 35), sleeves=(30, 30, 35), tie=True, sunglasses=True,
                        chain=True, moustache=True),
    "player_officer": dict(skin=(230, 180, 140), shirt=(60, 90, 160), pants=(30, 40, 70),
                           shoes=(20, 20, 20), hair=(60, 40, 25), hair_style="short",
                           cap=(30, 40, 70), badge=True),
    "player_sergeant": dict(skin=(150, 100, 70), shirt=(60, 90, 160), pants=(30, 40, 70),
                            shoes=(20, 20, 20), hair=(20, 15, 15), hair_style="short",
                            cap=(30, 40, 70), badge=True, stripes=(240, 240, 240),
                            sleeves=(60, 90, 160)),
    "player_chief": dict(skin=(245, 205, 170), shirt=(35, 45, 85), pants=(25, 30, 55),
                         shoes=(20, 20, 20), hair=(190, 190, 190), hair_style="short",
                         cap=(240, 240, 240), cap_band=(230, 190, 60), badge=True, tie=True,
                         epaulettes=True, stripes=(230, 190, 60), sleeves=(35, 45, 85)),
    # The bank: a crowd of customers and the manager in his suit.
    "bank_crowd_a": dict(skin=(200, 145, 100), shirt=(150, 60, 60), pants=(70, 60, 50),
                         shoes=(50, 35, 25), hair=(50, 30, 20), hair_style="bun", skirt=True,
                         sleeves=(150, 60, 60)),
    "bank_crowd_b": dict(skin=(250, 215, 185), shirt=(230, 200, 90), pants=(45, 60, 90),
                         shoes=(90, 90, 95), hair=(160, 80, 40), hair_style="short",
                         glasses=True, belly=True),
    "bank_crowd_c": dict(skin=(120, 75, 50), shirt=(80, 150, 140), pants=(60, 60, 65),
                         shoes=(240, 240, 240), hair=(15, 15, 15), hair_style="long",
                         jacket=(60, 60, 70), sleeves=(60, 60, 70)),
    "bank_manager": dict(skin=(215, 165, 125), shirt=(240, 240, 245), pants=(50, 55, 65),
                         shoes=(25, 20, 20), hair=(110, 110, 115), hair_style="bald_ring",
                         jacket=(50, 55, 65), sleeves=(50, 55, 65), tie=True, glasses=True),
}

DARK = (30, 25, 30)
WHITE = (250, 250, 250)
MOUTH = (150, 50, 60)


def darker(rgb, f=0.8):
    return tuple(int(c * f) for c in rgb)


def build_body(b, v):
    m = {k: kit.material(k, v[k]) for k in ("skin", "shirt", "pants", "shoes", "hair")}
    dark, white, mouth = kit.material("dark", DARK), kit.material("white", WHITE), \
        kit.material("mouth", MOUTH)
    nose = kit.material("nose", darker(v["skin"], 0.88))
    # Torso and hips: a chunky capsule with a belt line.
    belly = 0.03 if v.get("belly") else 0.0
    b.capsule((0, 0, 1.08), (0, 0, 1.36), 0.19 + belly, m["shirt"], "Spine", seg=12)
    b.capsule((-0.12, 0, 1.40), (0.12, 0, 1.40), 0.08, m["shirt"], "Chest", seg=10)
    b.box((0, 0, 0.93), (0.36, 0.24, 0.16), m["pants"], "Hips")
    if v.get("skirt"):
        b.cylinder((0, 0, 0.98), (0, 0, 0.62), 0.2, m["pants"], "Hips", seg=12, r1=0.27,
                   smooth=False)
    # Neck and head: a big friendly head.
    b.capsule((0, 0, 1.46), (0, 0, 1.52), 0.055, m["skin"], "Head", seg=8)
    b.ellipsoid((0, 0, 1.66), (0.14, 0.13, 0.16), m["skin"], "Head", seg=14, rings=10)
    b.ellipsoid((0.14, 0, 1.65), (0.025, 0.03, 0.04), m["skin"], "Head")
    b.ellipsoid((-0.14, 0, 1.65), (0.025, 0.03, 0.04), m["skin"], "Head")
    build_face(b, v, m, dark, white, mouth, nose)
    build_hair(b, v, m)
    # Arms: sleeves down to the elbow, bare forearms, round hands.
    for side in (1, -1):
        s = ".L" if side > 0 else ".R"
        b.capsule((side * 0.22, 0, 1.40), (side * 0.24, 0, 1.19), 0.062,
                  kit.material("sleeves", v["sleeves"]) if "sleeves" in v else m["shirt"],
                  "UpperArm" + s, seg=8)
        sleeve = kit.material("sleeves", v["sleeves"]) if "sleeves" in v else m["skin"]
        b.capsule((side * 0.24, 0, 1.16), (side * 0.25, 0, 0.98), 0.05, sleeve,
                  "Forearm" + s, seg=8, r1=0.045)
        b.ellipsoid((side * 0.25, 0, 0.91), (0.045, 0.05, 0.06), m["skin"], "Hand" + s, seg=8)
        b.capsule((side * 0.1, 0, 0.86), (side * 0.1, 0, 0.52), 0.09, m["pants"], "Thigh" + s,
                  seg=8)
        b.capsule((side * 0.1, 0, 0.48), (side * 0.1, 0, 0.12), 0.075, m["pants"], "Shin" + s,
                  seg=8)
        b.box((side * 0.1, -0.04, 0.05), (0.11, 0.26, 0.1), m["shoes"], "Foot" + s)
    build_uniform(b, v, m)
    # Elbows, knees and shoulders bend smoothly: the two bones share the skin near the joint.
    for side in (1, -1):
        s = ".L" if side > 0 else ".R"
        b.blend("UpperArm" + s, "Forearm" + s, (side * 0.24, 0, 1.17), (0, 0, -1), 0.07)
        b.blend("Thigh" + s, "Shin" + s, (side * 0.1, 0, 0.5), (0, 0, -1), 0.09)
        b.blend("Chest", "UpperArm" + s, (side * 0.21, 0, 1.42), (side, 0, -1), 0.06)


def build_face(b, v, m, dark, white, mouth, nose):
    front = -0.125
    for side in (1, -1):
        x = side * 0.052
        if v.get("sunglasses"):
            b.box((x, front - 0.005, 1.69), (0.07, 0.02, 0.04), dark, "Head")
        else:
            b.ellipsoid((x, front + 0.003, 1.685), (0.03, 0.014, 0.036), white, "Head", seg=8,
                        rings=4)
            b.ellipsoid((x, front - 0.008, 1.68), (0.017, 0.01, 0.022), dark, "Head", seg=8,
                        rings=4)
        b.box((x, front - 0.002, 1.74), (0.06, 0.02, 0.014), m["hair"], "Head",
              rot=(0, side * -8, 0))
        if v.get("glasses"):
            # Thin frames round each eye, the eye itself still showing through.
            frames = kit.material("frames", (40, 40, 45))
            for dz in (0.03, -0.03):
                b.box((x, front - 0.014, 1.685 + dz), (0.075, 0.01, 0.008), frames, "Head")
            for dx in (0.036, -0.036):
                b.box((x + dx, front - 0.014, 1.685), (0.008, 0.01, 0.06), frames, "Head")
    if v.get("glasses"):
        b.box((0, front - 0.014, 1.69), (0.03, 0.01, 0.008), kit.material("frames", (40, 40, 45)),
              "Head")
    if v.get("sunglasses"):
        b.box((0, front - 0.008, 1.695), (0.05, 0.012, 0.012), dark, "Head")
    b.ellipsoid((0, front - 0.012, 1.635), (0.022, 0.03, 0.026), nose, "Head", seg=8, rings=4)
    b.box((0, front + 0.01, 1.578), (0.08, 0.03, 0.022), mouth, "Mouth")
    if v.get("moustache"):
        b.box((0, front - 0.004, 1.6), (0.08, 0.02, 0.018), m["hair"], "Head")
    if v.get("stubble"):
        b.ellipsoid((0, -0.01, 1.548), (0.1, 0.1, 0.035), kit.material(
            "stubble", darker(v["skin"], 0.7)), "Head", seg=12, rings=6)


def build_hair(b, v, m):
    style = v["hair_style"]
    hair = m["hair"]
    if style in ("short", "slick", "bun", "long"):
        b.ellipsoid((0, 0.012, 1.715), (0.15, 0.14, 0.125), hair, "Head", seg=14, rings=8)
    if style == "slick":
        b.ellipsoid((0, 0.04, 1.74), (0.145, 0.13, 0.1), hair, "Head", seg=12, rings=6)
    if style == "bun":
        b.ellipsoid((0, 0.09, 1.83), (0.06, 0.06, 0.055), hair, "Head", seg=10)
    if style == "long":
        b.box((0, 0.09, 1.56), (0.3, 0.08, 0.3), hair, "Head")
    if style == "bald_ring":
        b.ellipsoid((0, 0.035, 1.67), (0.158, 0.14, 0.075), hair, "Head", seg=12, rings=6)


def build_uniform(b, v, m):
    if "cap" in v:
        cap = kit.material("cap", v["cap"])
        b.cylinder((0, 0.005, 1.76), (0, 0.005, 1.86), 0.152, cap, "Head", seg=14, r1=0.165)
        b.box((0, -0.15, 1.77), (0.22, 0.1, 0.02), kit.material("visor", (20, 20, 20)), "Head",
              rot=(-10, 0, 0))
        band = kit.material("cap_band", v.get("cap_band", (240, 240, 240)))
        b.box((0, -0.155, 1.81), (0.05, 0.02, 0.045), band, "Head")
        if "cap_band" in v:
            b.cylinder((0, 0.005, 1.765), (0, 0.005, 1.79), 0.156, band, "Head", seg=14)
    if "beret" in v:
        b.ellipsoid((0.02, 0.01, 1.79), (0.16, 0.15, 0.05), kit.material("beret", v["beret"]),
                    "Head", seg=12, rings=6, rot=(0, 10, 0))
    if v.get("badge"):
        gold = kit.material("gold", (235, 195, 60))
        b.box((0.09, -0.19, 1.32), (0.06, 0.03, 0.07), gold, "Chest")
    if v.get("tie"):
        b.box((0, -0.225 if "jacket" in v else -0.195, 1.24), (0.05, 0.02, 0.22),
              kit.material("tie", (150, 30, 40)),
              "Spine")
    if v.get("epaulettes"):
        gold = kit.material("gold", (235, 195, 60))
        for side in (1, -1):
            b.box((side * 0.2, 0, 1.49), (0.12, 0.1, 0.025), gold, "Chest")
    if "vest" in v:
        b.cylinder((0, 0, 1.02), (0, 0, 1.4), 0.205, kit.material("vest", v["vest"]), "Spine",
                   seg=12, smooth=False)
    if "jacket" in v:
        # An open jacket: the body and shoulders in the jacket colour, the shirt showing in front.
        jacket = kit.material("jacket", v["jacket"])
        b.cylinder((0, 0.01, 1.0), (0, 0.01, 1.42), 0.2, jacket, "Spine", seg=12, r1=0.215,
                   smooth=False)
        b.box((0, -0.2, 1.26), (0.1, 0.04, 0.3), m["shirt"], "Spine")
        for side in (1, -1):
            b.box((side * 0.075, -0.2, 1.33), (0.05, 0.02, 0.16), jacket, "Chest",
                  rot=(0, side * 18, 0))
    if "hood" in v:
        hood = kit.material("hood", darker(v["hood"], 0.85))
        b.ellipsoid((0, 0.11, 1.5), (0.17, 0.1, 0.1), hood, "Chest", seg=12, rings=6)
        for side in (1, -1):
            b.cylinder((side * 0.05, -0.2, 1.42), (side * 0.05, -0.2, 1.28), 0.008,
                       kit.material("white", WHITE), "Chest", seg=6)
    if "stripes" in v:
        stripe = kit.material("stripes", v["stripes"])
        for side in (1, -1):
            for i in range(2 if "cap_band" not in v else 3):
                b.box((side * 0.285, 0, 1.33 - i * 0.035), (0.012, 0.1, 0.018), stripe,
                      "UpperArm" + (".L" if side > 0 else ".R"), rot=(0, side * 8, 0))
    if v.get("chain"):
        b.cylinder((0, -0.05, 1.43), (0, -0.07, 1.41), 0.12, kit.material("gold", (235, 195, 60)),
                   "Chest", seg=12)


def mirror(pose):
    """The same pose with the sides swapped (for the other arm or leg)."""
    out = {}
    for bone, value in pose.items():
        name = bone[:-2] + (".R" if bone.endswith(".L") else ".L") if bone[-2:] in (".L", ".R") \
            else bone
        rot, off = (value, (0, 0, 0)) if not isinstance(value[0], tuple) else value
        out[name] = ((rot[0], -rot[1], -rot[2]), (-off[0], off[1], off[2]))
    return out


def both(pose):
    out = dict(pose)
    out.update({k: v for k, v in mirror(pose).items() if k not in pose})
    return out


REST = both({"UpperArm.L": (0, -6, 0)})
OPEN = ((0, 0, 0), (0, 0, -0.006), (1.0, 2.6, 1.0))  # the mouth drops open, taller
SHUT = ((0, 0, 0), (0, 0, 0), (1.0, 1.0, 1.0))


def gait(swing, knee, arm, elbow, bob, lean, frames):
    """Two strides: the left leg forward, then the right."""
    a = {"Thigh.L": (-swing, 0, 0), "Shin.L": (knee * 0.3, 0, 0),
         "Thigh.R": (swing, 0, 0), "Shin.R": (knee, 0, 0),
         "UpperArm.L": (arm, -6, 0), "Forearm.L": (-elbow, 0, 0),
         "UpperArm.R": (-arm, 6, 0), "Forearm.R": (-elbow, 0, 0),
         "Spine": (lean, 0, 4), "Hips": ((0, 0, -4), (0, 0, -bob))}
    up = {"Thigh.L": (0, 0, 0), "Shin.L": (knee * 0.8, 0, 0), "Thigh.R": (0, 0, 0),
          "Shin.R": (knee * 0.2, 0, 0), "UpperArm.L": (0, -6, 0), "Forearm.L": (-elbow, 0, 0),
          "UpperArm.R": (0, 6, 0), "Forearm.R": (-elbow, 0, 0), "Spine": (lean, 0, 0),
          "Hips": ((0, 0, 0), (0, 0, bob * 0.5))}
    q = frames // 4
    return [(1, a), (1 + q, up), (1 + 2 * q, mirror(a)), (1 + 3 * q, mirror(up))]


CLIPS = [
    ("Idle", True, [(1, REST), (31, both({"UpperArm.L": (0, -8, 0), "Chest": (-3, 0, 0),
                                          "Head": (2, 0, 0)}))]),
    ("Walk", True, gait(25, 35, 20, 15, 0.02, 4, 32)),
    ("Run", True, gait(45, 80, 45, 80, 0.05, 14, 20)),
    ("Talk", True, [
        (1, dict(REST, **{"Mouth": OPEN, "Head": (5, 0, 5), "UpperArm.R": (-30, 10, 0),
                          "Forearm.R": (-60, 0, 0)})),
        (13, dict(REST, **{"Mouth": SHUT, "Head": (-3, 0, -4), "UpperArm.R": (-20, 20, 0),
                           "Forearm.R": (-80, 0, 30), "UpperArm.L": (-20, -15, 0),
                           "Forearm.L": (-50, 0, 0)})),
        (25, dict(REST, **{"Mouth": OPEN, "Head": (6, 0, 0), "UpperArm.L": (-30, -10, 0),
                           "Forearm.L": (-70, 0, -20)})),
        (37, dict(REST, **{"Mouth": SHUT, "Head": (-2, 0, 6), "UpperArm.R": (-35, 15, 0),
                           "Forearm.R": (-50, 0, 0)}))]),
    ("HandsUp", False, [
        (1, REST),
        (10, both({"UpperArm.L": (-10, -160, 0), "Forearm.L": (0, 20, 0), "Head": (-5, 0, 0)})),
        (30, both({"UpperArm.L": (-10, -165, 0), "Forearm.L": (0, 25, 0), "Head": (-5, 0, 0)}))]),
    ("Arrested", False, [
        (1, REST),
        (12, both({"UpperArm.L": (30, 20, 0), "Forearm.L": (70, 60, 0), "Head": (15, 0, 0),
                   "Chest": (8, 0, 0)})),
        (30, both({"UpperArm.L": (30, 20, 0), "Forearm.L": (70, 60, 0), "Head": (18, 0, 0),
                   "Chest": (8, 0, 0)}))]),
    ("Sit", False, [
        (1, REST),
        (15, both({"Hips": ((0, 0, 0), (0, 0.18, -0.44)), "Thigh.L": (-90, 0, 0),
                   "Shin.L": (90, 0, 0), "UpperArm.L": (-30, -5, 0), "Forearm.L": (-40, 0, 0)})),
        (30, both({"Hips": ((0, 0, 0), (0, 0.18, -0.44)), "Thigh.L": (-90, 0, 0),
                   "Shin.L": (90, 0, 0), "UpperArm.L": (-30, -5, 0), "Forearm.L": (-40, 0, 0),
                   "Chest": (-3, 0, 0)}))]),
    ("Punch", False, [
        (1, REST),
        (6, dict(REST, **{"Chest": (0, 0, -25), "UpperArm.R": (-40, 30, 0),
                          "Forearm.R": (-110, 0, 0), "UpperArm.L": (-40, -20, 0),
                          "Forearm.L": (-100, 0, 0)})),
        (11, dict(REST, **{"Chest": (0, 0, 30), "UpperArm.R": (-88, 0, 0),
                           "Forearm.R": (0, 0, 0), "UpperArm.L": (-30, -20, 0),
                           "Forearm.L": (-110, 0, 0), "Thigh.L": (-15, 0, 0)})),
        (22, REST)]),
    ("BatSwing", False, [
        (1, REST),
        (10, dict(REST, **{"Chest": (0, 0, -60), "UpperArm.R": (-120, 30, 0),
                           "Forearm.R": (-60, 0, 0), "UpperArm.L": (-110, -10, 0),
                           "Forearm.L": (-70, 0, 0)})),
        (16, dict(REST, **{"Chest": (5, 0, 55), "UpperArm.R": (-80, 0, 0),
                           "Forearm.R": (-10, 0, 0), "UpperArm.L": (-80, 10, 0),
                           "Forearm.L": (-20, 0, 0), "Thigh.L": (-15, 0, 0)})),
        (30, REST)]),
    ("Hit", False, [
        (1, REST),
        (4, both({"Chest": (-22, 0, 8), "Head": (-20, 0, 0), "UpperArm.L": (-20, -35, 0),
                  "Forearm.L": (-20, 0, 0), "Hips": ((0, 0, 0), (0, 0.05, 0))})),
        (16, REST)]),
    ("Fall", False, [
        (1, REST),
        (8, both({"Chest": (-20, 0, 0), "Head": (-15, 0, 0), "UpperArm.L": (-60, -40, 0),
                  "Thigh.L": (-20, 0, 0), "Shin.L": (40, 0, 0),
                  "Hips": ((-30, 0, 0), (0, 0.1, -0.2))})),
        (20, both({"Hips": ((-88, 0, 0), (0, 0.75, -0.76)), "UpperArm.L": (-10, -60, 0),
                   "Head": (10, 0, 0), "Thigh.L": (-10, 0, 0), "Shin.L": (10, 0, 0)})),
        (30, both({"Hips": ((-90, 0, 0), (0, 0.78, -0.8)), "UpperArm.L": (0, -70, 0),
                   "Head": (8, 0, 0)}))]),
    ("Terrified", True, [
        (1, both({"UpperArm.L": (-45, -35, 0), "Forearm.L": (-130, 40, 0), "Head": (12, 0, 0),
                  "Chest": (10, 0, 0), "Thigh.L": (-12, 0, 0), "Shin.L": (25, 0, 0),
                  "Hips": ((0, 0, 0), (0, 0, -0.03))})),
        (4, both({"UpperArm.L": (-48, -32, 0), "Forearm.L": (-128, 40, 0), "Head": (14, 0, 4),
                  "Chest": (12, 0, 3), "Thigh.L": (-12, 0, 0), "Shin.L": (25, 0, 0),
                  "Hips": ((0, 0, 0), (0, 0, -0.035))})),
        (7, both({"UpperArm.L": (-45, -35, 0), "Forearm.L": (-130, 40, 0), "Head": (12, 0, -4),
                  "Chest": (10, 0, -3), "Thigh.L": (-12, 0, 0), "Shin.L": (25, 0, 0),
                  "Hips": ((0, 0, 0), (0, 0, -0.03))}))]),
    ("PickUp", False, [
        (1, REST),
        (14, both({"Spine": (35, 0, 0), "Chest": (30, 0, 0), "Thigh.L": (-50, 0, 0),
                   "Shin.L": (80, 0, 0), "Hips": ((0, 0, 0), (0, 0.08, -0.2)),
                   "UpperArm.L": (-50, -10, 0), "UpperArm.R": (-70, 5, 0)})),
        (22, both({"Spine": (35, 0, 0), "Chest": (30, 0, 0), "Thigh.L": (-50, 0, 0),
                   "Shin.L": (80, 0, 0), "Hips": ((0, 0, 0), (0, 0.08, -0.2)),
                   "UpperArm.L": (-50, -10, 0), "UpperArm.R": (-75, 5, 0),
                   "Forearm.R": (-20, 0, 0)})),
        (40, REST)]),
]


SEATED = {"Hips": ((0, 0, 0), (0, 0.18, -0.44)), "Thigh.L": (-90, 0, 0), "Shin.L": (90, 0, 0)}


def wheel(turn):
    """Seated with both hands on a steering wheel in front of the chest, turned by `turn`."""
    pose = both(dict(SEATED, **{"UpperArm.L": (-72, 0, -20), "Forearm.L": (-12, 0, -25)}))
    pose["UpperArm.L"] = (-72 - turn, 0, -20)
    pose["UpperArm.R"] = (-72 + turn, 0, 20)
    pose["Head"] = (0, 0, turn * 0.4)
    return pose


def splash(up):
    """Bent over a basin, both palms at the face (`up` 1) or down at the water (`up` 0)."""
    return both({"Spine": (18, 0, 0), "Chest": (12, 0, 0), "Head": (15 - 5 * up, 0, 0),
                 "UpperArm.L": (-30 - 50 * up, 0, -22), "Forearm.L": (-50 - 80 * up, 0, -30)})


def mirror_look(turn, hand):
    """Standing close to a mirror, the head turned by `turn`, the right hand at the hair."""
    pose = dict(REST, **{"Head": (-4, 0, turn), "Chest": (-2, 0, turn * 0.3)})
    pose["UpperArm.R"] = (-100 - 20 * hand, 40, 0)
    pose["Forearm.R"] = (-100, 0, 0)
    return pose


def led_away(frames):
    """Walking with both hands held behind the back, head down: a suspect being led away."""
    cuffed = both({"UpperArm.L": (30, 20, 0), "Forearm.L": (70, 60, 0), "Head": (15, 0, 0),
                   "Chest": (8, 0, 0)})
    keys = gait(22, 30, 0, 0, 0.015, 6, frames)
    return [(f, dict(pose, **cuffed)) for f, pose in keys]


CLIPS += [
    ("ArrestedWalk", True, led_away(36)),
    ("Point", False, [
        (1, REST),
        (8, dict(REST, **{"UpperArm.R": (-88, 8, 0), "Forearm.R": (-4, 0, 0), "Head": (0, 0, -8),
                          "Chest": (0, 0, -10)})),
        (30, dict(REST, **{"UpperArm.R": (-86, 8, 0), "Forearm.R": (-4, 0, 0),
                           "Head": (0, 0, -8), "Chest": (0, 0, -10)}))]),
    ("SitDrive", True, [(1, wheel(0)), (21, wheel(12)), (41, wheel(0)), (61, wheel(-12))]),
    ("WashFace", True, [(1, splash(0)), (12, splash(1)), (20, splash(1)), (32, splash(0))]),
    ("LookInMirror", True, [(1, mirror_look(0, 0)), (20, mirror_look(18, 1)),
                            (40, mirror_look(0, 0)), (60, mirror_look(-18, 1))]),
]


def make(name):
    return kit.make_rigged(name, BONES, lambda b: build_body(b, VARIANTS[name]), CLIPS)


if __name__ == "__main__":
    kit.run(VARIANTS, make)
