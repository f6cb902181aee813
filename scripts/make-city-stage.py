#!/usr/bin/env python3
"""Writes the city stage (assets/prefabs/stages/City.json) and the vehicle prefabs
(assets/prefabs/vehicles/Car.json, PoliceCar.json, Bike.json): a grid of streets with lanes for
the traffic, blocks of buildings with rows of windows, street lights, parked cars, the
hijackers' dead-end street and the level of the chase. Run it again after changing the layout; the files are committed.

The city owns the world region x 100..400, z -150..150. Avenues run north (+z) at AVENUES,
streets east (+x) at STREETS; traffic keeps to the right: northbound at x + 3, southbound at
x - 3, eastbound at z - 3, westbound at z + 3."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")
AVENUES = [120, 200, 280, 360]
STREETS = [-100, 0, 100]
X0, X1, Z0, Z1 = 100, 400, -150, 150
ROAD = 12        # road width
WALK = 4         # pavement width beside a road


def box(name, pos, scale, material, collider=False, rot=None, shadows=True):
    o = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": "box", "materials": [f"materials/{material}.json"]}]}
    if not shadows:
        o["components"][0]["castShadows"] = False
    if rot:
        o["rotation"] = rot
    if collider:
        o["components"].append({"type": "BoxCollider"})
    return o


def model(name, glb, pos=None):
    """A static model built by scripts/make-vehicle-models.py."""
    o = {"name": name, "components": [{"type": "MeshRenderer", "mesh": f"models/{glb}.glb"}]}
    if pos:
        o["position"] = pos
    return o


# The four wheels of a car, named as the prefab's Wheels children; the traffic's overrides and the
# police car's events switch their tyre spinners by these names.
WHEELS = ["FrontLeft", "FrontRight", "RearLeft", "RearRight"]


def wheels():
    """The wheel nodes at the vehicle's axles, each spinning its tyre once its RotateTyre is on."""
    out = []
    for name in WHEELS:
        x = -0.85 if name.endswith("Left") else 0.85
        z = 1.35 if name.startswith("Front") else -1.35
        out.append({"name": name, "position": [x, 0.32, z], "components": [
            {"type": "MeshRenderer", "mesh": "models/car_wheel.glb"},
            {"type": "RotateTyre", "enabled": False}],
            "children": [{"name": "Rim", "position": [0, 0.3, 0]}]})
    return {"name": "Wheels", "children": out}


def tyre_overrides():
    """Prefab overrides that start a placed car's tyres spinning."""
    return {f"Wheels/{name}#RotateTyre": {"enabled": True} for name in WHEELS}


def tyre_calls(car, on):
    """Event calls that start (on) or stop the tyres of the car at path `car`."""
    return [{"target": f"{car}/Wheels/{name}#RotateTyre", "call": "Behaviour.enabled", "arg": on} for name in WHEELS]


def car_children(paint):
    glass = {"name": "Glass", "components": [
        {"type": "MeshRenderer", "mesh": "models/car_glass.glb", "materials": ["materials/glass.json"],
         "castShadows": False}]}
    return [model("Model", paint), glass, wheels()]


def car_prefab():
    return {"name": "Car", "tag": "Vehicle", "components": [
        {"type": "BoxCollider", "center": [0, 0.85, 0], "size": [1.8, 0.9, 4.2]},
        {"type": "Rigidbody", "mass": 1200},
        {"type": "RaycastVehicle", "wheelRadius": 0.32, "mountHeight": 0.5, "suspensionRestLength": 0.25,
         "axleFront": 1.35, "axleRear": -1.35, "halfTrack": 0.8},
        {"type": "CarController"},
        {"type": "NavigationMarker", "enabled": False}],
        "children": car_children("car_white")}


def police_car_prefab():
    car = car_prefab()
    car["name"] = "PoliceCar"
    car["children"] = car_children("police_car")
    return car


def bike_prefab():
    """A motorbike on the same controller: four wheels set close together under a narrow body (two
    of them hidden inside the visible ones), leaning into the turns."""
    return {"name": "Bike", "tag": "Vehicle", "components": [
        {"type": "BoxCollider", "center": [0, 0.75, 0], "size": [0.6, 0.7, 1.9]},
        {"type": "Rigidbody", "mass": 260},
        {"type": "RaycastVehicle", "wheelRadius": 0.34, "mountHeight": 0.55, "suspensionRestLength": 0.25,
         "axleFront": 0.72, "axleRear": -0.68, "halfTrack": 0.3, "rollInfluence": 0},
        {"type": "CarController", "enabled": False, "motorForce": 1500, "brakeForce": 2600, "topSpeed": 24,
         "maxSteerAngle": 28, "leanModel": "Body", "leanAngle": 18},
        {"type": "NavigationMarker", "enabled": False}],
        "children": [
            {"name": "Body", "children": [model("Model", "bike")]},
            {"name": "Saddle", "position": [0, 0.55, -0.3]},
            {"name": "ExitMark", "position": [-1.2, -0.05, 0]}]}


def colour(name, paint, extra=None):
    o = {"Model#MeshRenderer": {"mesh": f"models/{paint}.glb"}}
    if extra:
        o.update(extra)
    return o


def streets():
    parts = [
        {"name": "Ground", "position": [(X0 + X1) / 2, -0.5, (Z0 + Z1) / 2],
         "components": [{"type": "BoxCollider", "size": [X1 - X0, 1, Z1 - Z0]}]},
        box("Grass", [(X0 + X1) / 2, -0.01, (Z0 + Z1) / 2], [X1 - X0, 0.02, Z1 - Z0], "grass", shadows=False),
    ]
    for i, x in enumerate(AVENUES):
        parts.append(box(f"Avenue{i}", [x, 0.005, 0], [ROAD + 2 * WALK, 0.01, Z1 - Z0], "pavement", shadows=False))
        parts.append(box(f"Avenue{i}Road", [x, 0.01, 0], [ROAD, 0.01, Z1 - Z0], "asphalt", shadows=False))
        for k in range(int((Z1 - Z0) / 10)):
            parts.append(box(f"Avenue{i}Dash{k}", [x, 0.018, Z0 + 5 + 10 * k], [0.15, 0.004, 4], "lane_paint", shadows=False))
    for j, z in enumerate(STREETS):
        parts.append(box(f"Street{j}", [(X0 + X1) / 2, 0.006, z], [X1 - X0, 0.01, ROAD + 2 * WALK], "pavement", shadows=False))
        parts.append(box(f"Street{j}Road", [(X0 + X1) / 2, 0.012, z], [X1 - X0, 0.01, ROAD], "asphalt", shadows=False))
        for k in range(int((X1 - X0) / 10)):
            parts.append(box(f"Street{j}Dash{k}", [X0 + 5 + 10 * k, 0.02, z], [4, 0.004, 0.15], "lane_paint", shadows=False))
    return {"name": "Streets", "children": parts}


def hijackers():
    x, z0, z1 = 240, -150, -106
    zone = {"name": "Zone", "active": False, "position": [x, 1.5, -118], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [12, 3, 20]},
        {"type": "InRangeOfHijackers", "InRangePanel": "ChaseUI/Warning"}]}
    return {"name": "HijackersStreet", "children": [
        box("Road", [x, 0.012, (z0 + z1) / 2], [ROAD, 0.01, z1 - z0], "asphalt", shadows=False),
        box("Stripes", [x, 0.02, -107.5], [ROAD, 0.004, 1.2], "hazard_stripes", shadows=False),
        box("SignPost", [x + 7, 1.5, -106.5], [0.15, 3, 0.15], "steel_dark"),
        box("Sign", [x + 7, 3.2, -106.5], [2.6, 1.0, 0.1], "hazard_yellow"),
        box("WreckA", [x - 3, 0.7, -128], [1.9, 1.4, 4.3], "car_black", collider=True, rot=[0, 20, 0]),
        box("WreckB", [x + 2, 0.7, -138], [1.9, 1.4, 4.3], "steel_dark", collider=True, rot=[0, -35, 0]),
        box("BarrelA", [x - 5, 0.5, -119], [0.8, 1.0, 0.8], "hazard_yellow", collider=True),
        zone,
        {"name": "Entrance", "position": [x - 3, 0, -112]}]}


def buildings():
    mats = ["building_sand", "building_grey", "building_brick", "building_teal"]
    out = []
    n = 0
    xs = [X0] + AVENUES + [X1]
    zs = [Z0] + STREETS + [Z1]
    for a in range(len(xs) - 1):
        for b in range(len(zs) - 1):
            bx0 = xs[a] + (ROAD / 2 + WALK + 2 if a > 0 else 4)
            bx1 = xs[a + 1] - (ROAD / 2 + WALK + 2 if a + 1 < len(xs) - 1 else 4)
            bz0 = zs[b] + (ROAD / 2 + WALK + 2 if b > 0 else 4)
            bz1 = zs[b + 1] - (ROAD / 2 + WALK + 2 if b + 1 < len(zs) - 1 else 4)
            if bx1 - bx0 < 8 or bz1 - bz0 < 8:
                continue
            # The hijackers' street cuts through the block south of street -100 between 200 and 280.
            if a == 2 and b == 0:
                halves = [(bx0, 240 - 10), (240 + 10, bx1)]
            else:
                halves = [(bx0, (bx0 + bx1) / 2 - 1), ((bx0 + bx1) / 2 + 1, bx1)]
            for (hx0, hx1) in halves:
                if hx1 - hx0 < 6:
                    continue
                for (hz0, hz1) in [(bz0, (bz0 + bz1) / 2 - 1), ((bz0 + bz1) / 2 + 1, bz1)]:
                    if hz1 - hz0 < 6:
                        continue
                    if (hx0 + hx1) / 2 < 140 and (hz0 + hz1) / 2 > 105:
                        continue  # the airport's forecourt
                    h = 8 + (n * 7) % 22
                    cx, cz = (hx0 + hx1) / 2, (hz0 + hz1) / 2
                    sx, sz = hx1 - hx0, hz1 - hz0
                    mat = mats[n % len(mats)]
                    kids = [box("Block", [0, h / 2, 0], [sx, h, sz], mat, collider=True)]
                    floors = int((h - 3) // 3.2)
                    for f in range(floors):
                        kids.append(box(f"Windows{f}", [0, 2.4 + 3.2 * f, 0], [sx + 0.08, 1.3, sz + 0.08],
                                        "glass_dark", shadows=False))
                    kids.append(box("Roof", [0, h + 0.1, 0], [sx + 0.3, 0.2, sz + 0.3], "steel_dark"))
                    out.append({"name": f"Building{n}", "position": [cx, 0, cz], "children": kids})
                    n += 1
    return {"name": "Buildings", "children": out}


def lights():
    out = []
    n = 0
    for x in AVENUES:
        for z in range(Z0 + 15, Z1, 40):
            for side in (-1, 1):
                px = x + side * (ROAD / 2 + 1)
                out.append({"name": f"Lamp{n}", "position": [px, 0, z], "children": [
                    {"name": "Pole", "position": [0, 2.5, 0], "scale": [0.16, 2.5, 0.16],
                     "components": [{"type": "MeshRenderer", "mesh": "cylinder", "materials": ["materials/steel_dark.json"]}]},
                    box("Arm", [-side * 0.6, 4.95, 0], [1.2, 0.1, 0.12], "steel_dark"),
                    {"name": "Lamp", "position": [-side * 1.1, 4.85, 0], "scale": [0.45, 0.22, 0.45],
                     "components": [{"type": "MeshRenderer", "mesh": "sphere", "materials": ["materials/lamp_glow.json"], "castShadows": False}]}]})
                n += 1
    return {"name": "Lights", "children": out}


def lane(name, points, closed=True):
    return {"name": name, "components": [{"type": "TrafficLane", "closed": closed}],
            "children": [{"name": f"P{i}", "position": [p[0], 0, p[1]]} for i, p in enumerate(points)]}


def block_loop(x0, x1, z0, z1):
    """A clockwise loop of right turns round the block between avenues x0, x1 and streets z0, z1."""
    return [(x0 + 3, z0 + 3), (x0 + 3, z1 - 3), (x1 - 3, z1 - 3), (x1 - 3, z0 + 3)]


LOOPS = [block_loop(120, 200, -100, 0), block_loop(120, 200, 0, 100),
         block_loop(280, 360, -100, 0), block_loop(280, 360, 0, 100)]
# The gangster's way out: once round the block between avenues 200 and 280 north of street 0
# (north up avenue 200, east along street 100, south down avenue 280, west along street 0), then
# north up avenue 200 again and out of the city up avenue 280.
GETAWAY = [(203, -70), (203, 92), (208, 97), (272, 97), (277, 92), (277, 8), (272, 3), (208, 3),
           (203, 8), (203, 92), (208, 97), (275, 97), (283, 104), (283, 148)]
TRAFFIC_COLOURS = ["car_red", "car_blue", "car_yellow", "car_green", "car_white"]


def heading(a, b):
    import math
    return math.degrees(math.atan2(b[0] - a[0], b[1] - a[1]))


def traffic(count_per_loop=2):
    out = [lane(f"Lane{i}", pts) for i, pts in enumerate(LOOPS)]
    out.append(lane("Getaway", GETAWAY, closed=False))
    n = 0
    for i, pts in enumerate(LOOPS):
        for k in range(count_per_loop):
            a, b = pts[k % 4], pts[(k + 1) % 4]
            t = 0.35
            pos = [a[0] + (b[0] - a[0]) * t, 0.05, a[1] + (b[1] - a[1]) * t]
            out.append({"name": f"TrafficCar{n}", "prefab": "prefabs/vehicles/Car.json", "tag": "Traffic",
                        "position": pos, "rotation": [0, heading(a, b), 0],
                        "overrides": colour(f"TrafficCar{n}", TRAFFIC_COLOURS[n % len(TRAFFIC_COLOURS)],
                                            tyre_overrides()),
                        "components": [{"type": "TrafficAIDriver", "lane": f"Traffic/Lane{i}#TrafficLane",
                                        "cruiseSpeed": 8}]})
            n += 1
    return {"name": "Traffic", "children": out}


def parked():
    spots = [(193.6, -60, 0), (193.6, -40, 0), (206.4, 40, 180), (286.4, 60, 180), (273.6, -30, 0)]
    out = []
    for i, (x, z, r) in enumerate(spots):
        out.append({"name": f"Parked{i}", "prefab": "prefabs/vehicles/Car.json", "tag": "Untagged",
                    "position": [x, 0.05, z], "rotation": [0, r, 0],
                    "overrides": colour("", TRAFFIC_COLOURS[(i + 2) % len(TRAFFIC_COLOURS)],
                                        {"#Rigidbody": {"isKinematic": True},
                                         "#CarController": {"enabled": False}})})
    return {"name": "Parked", "children": out}


def panel(name, pos, size, anchor, colour_hex, text, font_size, active=False, pivot=(0.5, 0.5)):
    return {"name": name, "active": active, "components": [
        {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
         "sizeDelta": size, "pivot": list(pivot)},
        {"type": "Image", "color": colour_hex, "raycastTarget": False, "sprite": "sprites/ui/panel.png"}],
        "children": [{"name": "Text", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [-24, -12]},
            {"type": "Text", "text": text, "fontSize": font_size, "color": "#FFFFFF", "alignment": "MiddleCenter",
             "raycastTarget": False, "font": "fonts/Inter-Bold.otf"}]}]}


def radar_dot(name, colour_hex, size):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": [0, 0],
         "sizeDelta": [size, size]},
        {"type": "Image", "color": colour_hex, "raycastTarget": False, "sprite": "sprites/ui/circle.png"}]}


def drive_radar():
    """The radar of level 1's drive, on the driving canvas: the airport's drop-off bay as a yellow dot."""
    return {"name": "Radar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [24, -168],
         "sizeDelta": [170, 170], "pivot": [0, 1]},
        {"type": "Image", "color": "#0A101ACC", "raycastTarget": False, "sprite": "sprites/ui/circle.png"},
        {"type": "NavigationDisplay", "range": 150, "targets": ["Drive/DropOff"],
         "dots": ["Drive/DriveUI/Radar/Airport#RectTransform"]}],
        "children": [
            {"name": "Ring", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                {"type": "Image", "color": "#5CB85C80", "raycastTarget": False, "sprite": "sprites/ui/ring.png"}]},
            radar_dot("Airport", "#E8B931", 20), radar_dot("You", "#FFFFFF", 14)]}


def chase_ui():
    bar = {"name": "CarHealth", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "anchoredPosition": [0, -96],
         "sizeDelta": [360, 30], "pivot": [0.5, 1]},
        {"type": "Image", "color": "#0A101ACC", "raycastTarget": False, "sprite": "sprites/ui/button.png"},
        {"type": "Slider", "interactable": False, "minValue": 0, "maxValue": 1, "value": 1,
         "fillRect": "ChaseUI/CarHealth/Fill"}],
        "children": [
            {"name": "Fill", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                 "sizeDelta": [0, 0], "pivot": [0, 0.5]},
                {"type": "Image", "color": "#D9534F", "raycastTarget": False, "sprite": "sprites/ui/button.png"}]},
            {"name": "Label", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                {"type": "Text", "text": "GANGSTER'S CAR", "fontSize": 20, "color": "#FFFFFF", "alignment": "MiddleCenter",
                 "raycastTarget": False, "font": "fonts/Inter-Bold.otf"}]}]}
    timer = panel("TimerPanel", [0, -140], [300, 96], [0.5, 1], "#1B2A3FE6", "0:45", 54, pivot=(0.5, 1))
    timer["children"].insert(0, panel("Caption", [0, 46], [300, 36], [0.5, 1], "#00000000", "ARREST HIM", 22, active=True, pivot=(0.5, 1)))
    timer["children"][1]["name"] = "Time"
    warning = panel("Warning", [0, 0], [640, 120], [0.5, 0.5], "#B3261ECC",
                    "HIJACKERS' STREET! You are in their range.", 30)
    dot = radar_dot
    radar = {"name": "Radar", "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": [24, -168],
         "sizeDelta": [170, 170], "pivot": [0, 1]},
        {"type": "Image", "color": "#0A101ACC", "raycastTarget": False, "sprite": "sprites/ui/circle.png"},
        {"type": "NavigationDisplay", "range": 150,
         "targets": ["Level8/GangsterCar", "Level8/GangsterCar/Gangster", "HijackersStreet/Zone"],
         "dots": ["ChaseUI/Radar/Gangster#RectTransform", "ChaseUI/Radar/Arrest#RectTransform",
                  "ChaseUI/Radar/Hijackers#RectTransform"]}],
        "children": [
            {"name": "Ring", "components": [
                {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                {"type": "Image", "color": "#5CB85C80", "raycastTarget": False, "sprite": "sprites/ui/ring.png"}]},
            dot("Hijackers", "#E8B931", 16), dot("Gangster", "#FF3B30", 16), dot("Arrest", "#FF3B30", 22),
            dot("You", "#FFFFFF", 14)]}
    return {"name": "ChaseUI", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": -1}],
        "children": [radar, bar, timer, warning]}


def level8():
    start = {"name": "Start", "position": [208.5, 0, -118], "rotation": [0, 0, 0]}
    player_car = {"name": "PlayerCar", "prefab": "prefabs/vehicles/Car.json", "position": [203, 0.05, -112],
                  "overrides": colour("", "car_blue", {"#Rigidbody": {"isKinematic": True}}),
                  "components": [
                      {"type": "TrafficAIDriver", "enabled": False, "lane": "Traffic/Lane0#TrafficLane"},
                      {"type": "VehicleParts", "Door": "Level8/PlayerCar/Door", "DoorHandle": "Level8/PlayerCar/Handle",
                       "SeatPoint": "Level8/PlayerCar/Seat"}],
                  "children": [
                      {"name": "Door", "position": [0.9, 0.8, 0.3]},
                      {"name": "Handle", "position": [2.2, 0, 0.3], "rotation": [0, 0, 0]},
                      {"name": "Seat", "position": [-0.4, -0.45, -0.1]},
                      {"name": "Bumper", "tag": "PlayerCar", "components": [
                          {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.85, 0], "size": [1.9, 1.0, 4.4]}]}]}
    stop = {"name": "TaxiStop", "position": [206.6, 0, -111.7], "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [2.4, 2, 3.2]},
        {"type": "SitInVehicle", "Interacted": True, "ModeCar": True, "Car": "Level8/PlayerCar",
         "actionbtn": "Level8/TaxiStop/NoButton#Button",
         "TriggerEvents": [
             {"target": "Level8/TaxiStop#SitInVehicle", "call": "SitInVehicle.GetInCarBike"},
             {"target": "Level8/TaxiStop#GuideTarget", "call": "Behaviour.enabled", "arg": False},
             {"target": "Level8/GangsterCar/Marker", "call": "GameObject.SetActive", "arg": True},
             {"target": "Level8/GangsterCar#TrafficAIDriver", "call": "Behaviour.enabled", "arg": True},
             {"target": "ChaseUI/CarHealth", "call": "GameObject.SetActive", "arg": True}]},
        {"type": "GuideTarget", "Objective": "Take the car and chase the gangster", "ActionLabel": "GET IN"}],
        "children": [{"name": "NoButton", "active": False, "components": [{"type": "Button"}]}]}
    gangster_car = {"name": "GangsterCar", "prefab": "prefabs/vehicles/Car.json", "tag": "EnemyCar",
                    "position": [203, 0.05, -78],
                    "overrides": colour("", "gangster_car", {"#CarController": {"topSpeed": 12}}),
                    "components": [{"type": "TrafficAIDriver", "enabled": False, "lane": "Traffic/Getaway#TrafficLane",
                                    "cruiseSpeed": 6.5, "stopDistance": 3}],
                    "children": [
                        {"name": "RamZone", "components": [
                            {"type": "BoxCollider", "isTrigger": True, "center": [0, 0.85, 0], "size": [2.3, 1.2, 4.9]},
                            {"type": "AICarHealth", "AiCarHealth": 1, "AICarHealSlider": "ChaseUI/CarHealth#Slider",
                             "CarChaseEvent": [
                                 {"target": "Level8/Chase", "call": "GameObject.SetActive", "arg": True},
                                 {"target": "Level8/GangsterCar/Gangster", "call": "GameObject.SetActive", "arg": True},
                                 {"target": "Level8/GangsterCar/Marker", "call": "GameObject.SetActive", "arg": False},
                                 {"target": "Level8/GangsterCar#TrafficAIDriver", "call": "Behaviour.enabled", "arg": False},
                                 {"target": "ChaseUI/CarHealth", "call": "GameObject.SetActive", "arg": False}]}]},
                        {"name": "Marker", "active": False, "components": [{"type": "GuideTarget", "Objective": "Ram the gangster's car off the road",
                                                            "BeaconHeight": 2}]}]}
    gangster = {"name": "Gangster", "prefab": "prefabs/graybox/Guard.json", "tag": "AI", "active": False,
                "position": [2.6, -0.05, 0.6], "rotation": [0, 70, 0],
                "overrides": {"Body#SkinnedMeshRenderer": {"mesh": "models/gangster.glb"}},
                "components": [
                    {"type": "Animator", "runtimeAnimatorController": "animators/Gangster.json"},
                    # Out of the wreck he runs for the alley on foot, a little slower than the
                    # player, until he is caught or the arrest countdown runs out.
                    {"type": "NavMeshAgent", "speed": 2.4, "radius": 0.35, "height": 1.8, "angularSpeed": 360},
                    {"type": "AICharacterControl", "target": "Level8/GangsterCar/Hideout"},
                    {"type": "ThirdPersonCharacter"},
                    {"type": "CapsuleCollider", "center": [0, 0.9, 0], "radius": 0.3, "height": 1.8},
                    {"type": "CapsuleCollider", "isTrigger": True, "center": [0, 0.9, 0], "radius": 1.4, "height": 2.4},
                    {"type": "GangsterEnterInPoliceRange"},
                    {"type": "CarTrigger", "ObjectsToShow": ["Level8/Chase/Lines/Arrested"]},
                    {"type": "GuideTarget", "Objective": "Arrest the gangster on foot", "BeaconHeight": 2.2}]}
    gangster_car["children"].append(gangster)
    # Where he runs once out of the wreck: on down the road ahead of his car.
    gangster_car["children"].append({"name": "Hideout", "position": [0, -0.05, 35]})
    chase = {"name": "Chase", "active": False, "children": [
        {"name": "ArrestClock", "components": [
            {"type": "GangsterArrestTimer", "timerText": "ChaseUI/TimerPanel/Time#Text", "TimerPanel": "ChaseUI/TimerPanel",
             "GangsterArrestTime": 45}]},
        {"name": "Lines", "children": [
            {"name": "OutOfTheCar", "components": [{"type": "Dialogue", "_Dialogue": "His car is wrecked! Get out and arrest him on foot before he gets away."}]},
            {"name": "Arrested", "active": False, "components": [{"type": "Dialogue", "_Dialogue": "Got him! The gangster is under arrest."}]},
            ]}]}
    edge = {"name": "RangeEdge", "position": [283, 1.5, 132], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [14, 3, 6]}, {"type": "GangsterCarRunAway"}]}
    lines = {"name": "Lines", "children": [
        {"name": "Briefing", "active": False, "components": [{"type": "Dialogue", "_Dialogue": "Control: the gangsters' black car is heading north. Take the blue car and ram it off the road. Keep out of the hijackers' street!"}]}]}
    marks = {"name": "Marks", "children": [
        {"name": "Junction", "position": [203, 0, -98]},
        {"name": "EastStreet", "position": [232, 0, -103]}]}
    return {"name": "Level8", "active": False, "children": [start, player_car, stop, gangster_car, chase, edge, lines, marks]}


def pedal(name, anchor, pos, colour_hex, label, pivot):
    return {"name": name, "components": [
        {"type": "RectTransform", "anchorMin": anchor, "anchorMax": anchor, "anchoredPosition": pos,
         "sizeDelta": [130, 130], "pivot": pivot},
        {"type": "Image", "color": colour_hex, "raycastTarget": True, "sprite": "sprites/ui/circle.png"},
        {"type": "Button"}],
        "children": [{"name": "Label", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
            {"type": "Text", "text": label, "fontSize": 26, "color": "#1B2A3F", "alignment": "MiddleCenter",
             "raycastTarget": False, "font": "fonts/Inter-Bold.otf"}]}]}


def pill_button(name, pos, label, colour_hex="#1B2A3FE6", active=True, on_click=None):
    button = {"type": "Button"}
    if on_click:
        button["onClick"] = on_click
    return {"name": name, "active": active, "components": [
        {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "anchoredPosition": pos,
         "sizeDelta": [170, 56], "pivot": [0, 1]},
        {"type": "Image", "color": colour_hex, "raycastTarget": True, "sprite": "sprites/ui/pill.png"},
        button],
        "children": [{"name": "Text", "components": [
            {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
            {"type": "Text", "text": label, "fontSize": 24, "color": "#FFFFFF", "alignment": "MiddleCenter",
             "raycastTarget": False, "font": "fonts/Inter-Bold.otf"}]}]}


# The seated models of the character shop's six player characters, in the shop's order.
PLAYER_MODELS = ["player_pickpocket", "player_smuggler", "player_boss", "player_officer", "player_sergeant",
                 "player_chief"]


def driver():
    """The chosen character at the police car's wheel, seen through its windows while it is driven."""
    seats = [{"name": f"Character{i}", "active": False, "prefab": "prefabs/graybox/Guard.json",
              "overrides": {"Body#SkinnedMeshRenderer": {"mesh": f"models/{glb}.glb"}},
              "components": [{"type": "Animator", "runtimeAnimatorController": "animators/Driver.json"}]}
             for i, glb in enumerate(PLAYER_MODELS)]
    return {"name": "Driver", "active": False, "position": [-0.4, -0.08, -0.1],
            "components": [{"type": "CheckActivePlayer"}], "children": seats}


def drive():
    """Level 1's drive: from the officer's home street up avenue 120 to the airport's forecourt."""
    hide_driver = {"target": "Drive/PoliceCar/Driver", "call": "GameObject.SetActive", "arg": False}
    ui = {"name": "DriveUI", "active": False, "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
        {"type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 0.5, "sortingOrder": -1},
        {"type": "DrivingControls", "SteerLeft": "Drive/DriveUI/Left#Button", "SteerRight": "Drive/DriveUI/Right#Button",
         "Accelerate": "Drive/DriveUI/Accelerate#Button", "Brake": "Drive/DriveUI/Brake#Button"}],
        "children": [
            pedal("Left", [0, 0], [60, 60], "#FFFFFFB3", "LEFT", [0, 0]),
            pedal("Right", [0, 0], [220, 60], "#FFFFFFB3", "RIGHT", [0, 0]),
            pedal("Brake", [1, 0], [-220, 60], "#D9534FB3", "BRAKE", [1, 0]),
            pedal("Accelerate", [1, 0], [-60, 60], "#5CB85CB3", "GAS", [1, 0]),
            pill_button("Exit", [24, -24], "GET OUT",
                        on_click=[hide_driver] + tyre_calls("Drive/PoliceCar", False)),
            pill_button("Siren", [24, -96], "SIREN", "#2F5FA8E6", active=False),
            drive_radar()]}
    car = {"name": "PoliceCar", "prefab": "prefabs/vehicles/PoliceCar.json", "position": [116.5, 0.05, -128],
           "overrides": {"#Rigidbody": {"isKinematic": True}, "#CarController": {"enabled": False,
                         "controls": "Drive/DriveUI#DrivingControls", "engineSound": "Drive/PoliceCar/Engine#AudioSource"}},
           "components": [
               {"type": "AudioSource", "enabled": False, "clip": "sounds/siren.wav", "loop": True, "playOnAwake": True,
                "volume": 0.6},
               {"type": "CarEnterExit", "Car": "Drive/PoliceCar", "vehicleController": "Drive/PoliceCar#CarController",
                "vehicleCamera": "DriveCamera#DrivingCamera", "vehicleCanvas": "Drive/DriveUI",
                "PlayerPosition": "Drive/PoliceCar/ExitMark", "CarExitButton": "Drive/DriveUI/Exit#Button",
                "IsPoliceCar": True, "SirenButton": "Drive/DriveUI/Siren#Button",
                "asource": "Drive/PoliceCar/Engine#AudioSource"}],
           "children": [
               {"name": "ExitMark", "position": [-2.2, -0.05, 0.3], "rotation": [0, -90, 0]},
               {"name": "Engine", "components": [{"type": "AudioSource", "enabled": False, "clip": "sounds/engine.wav",
                                                  "loop": True, "playOnAwake": True, "volume": 0.5}]},
               driver()]}
    board = {"name": "CarDoor", "position": [114, 0, -127.7], "components": [
        {"type": "BoxCollider", "isTrigger": True, "center": [0, 1, 0], "size": [2.4, 2, 3]},
        {"type": "WaitTrigger", "Interacted": True,
         "TriggerEvents": [{"target": "Drive/PoliceCar#CarEnterExit", "call": "CarEnterExit.EnterCar"},
                           {"target": "Drive/PoliceCar/Driver", "call": "GameObject.SetActive", "arg": True},
                           {"target": "Drive/Lines/Siren", "call": "GameObject.SetActive", "arg": True},
                           {"target": "Drive/DropOff", "call": "GameObject.SetActive", "arg": True}]
         + tyre_calls("Drive/PoliceCar", True)},
        {"type": "GuideTarget", "Objective": "Get in the police car", "ActionLabel": "DRIVE"}]}
    forecourt = {"name": "Forecourt", "children": [
        box("Terminal", [120, 5, 149], [44, 10, 2], "wall_light", collider=True),
        box("Glass", [120, 4, 147.9], [30, 6, 0.1], "glass", shadows=False),
        box("Canopy", [120, 6.2, 143], [34, 0.3, 10], "steel"),
        box("Sign", [120, 8.6, 147.8], [12, 1.4, 0.1], "sign_green", shadows=False),
        box("Kerb", [120, 0.08, 141], [34, 0.16, 0.3], "pavement"),
        box("Bay", [120, 0.02, 136], [12, 0.01, 8], "hazard_stripes", shadows=False)]}
    arrive = {"name": "DropOff", "active": False, "position": [120, 1.5, 136], "components": [
        {"type": "BoxCollider", "isTrigger": True, "size": [12, 3, 8]},
        {"type": "WaitTrigger",
         "TriggerEvents": [{"target": "Drive/Lines/Siren", "call": "GameObject.SetActive", "arg": False},
                           {"target": "Drive/Lines/Arrived", "call": "GameObject.SetActive", "arg": True},
                           {"target": "Drive/Arrived", "call": "GameObject.SetActive", "arg": True}]
         + tyre_calls("Drive/PoliceCar", False),
         "mideventwait": 1.5,
         "MidEvent": [{"target": "Drive/PoliceCar#CarEnterExit", "call": "CarEnterExit.ExitCar"}, hide_driver]},
        {"type": "GuideTarget", "Objective": "Drive to the airport with the siren on", "BeaconHeight": 3}]}
    home = {"name": "Home", "children": [
        box("House", [104, 3, -128], [8, 6, 10], "building_sand", collider=True),
        box("Roof", [104, 6.4, -128], [8.6, 0.8, 10.6], "building_brick"),
        box("Door", [108.05, 1.1, -128], [0.1, 2.2, 1.2], "wood_desk"),
        box("Path", [110, 0.015, -128], [4, 0.01, 1.6], "pavement", shadows=False)]}
    lines = {"name": "Lines", "children": [
        {"name": "Siren", "active": False, "components": [{"type": "Dialogue", "_Dialogue": "Control: you're needed at the airport. Siren on, and drive north up the avenue!"}]},
        {"name": "Arrived", "active": False, "components": [{"type": "Dialogue", "_Dialogue": "Right on time. Park at the terminal and head inside."}]}]}
    marks = {"name": "Marks", "children": [
        {"name": "South", "position": [120, 0, -60]}, {"name": "Middle", "position": [120, 0, 40]},
        {"name": "North", "position": [120, 0, 118]}]}
    start = {"name": "Start", "position": [112.8, 0, -127.7], "rotation": [0, 90, 0]}
    # On foot at the drop-off: the terminal's automatic doors open as the officer walks up, and
    # stepping through them ends the morning (the gameplay scene wires what the level does then).
    arrived = {"name": "Arrived", "active": False, "children": [
        {"name": "Doors", "prefab": "prefabs/graybox/Door.json", "position": [120, 0, 147.7], "components": [
            {"type": "Animator", "runtimeAnimatorController": "animators/SlidingDoor.json"},
            {"type": "BoxCollider", "isTrigger": True, "center": [0, 1.1, -2], "size": [3, 2.2, 5]},
            # The whoosh that the opening and closing doors play through their animation's event.
            {"type": "AudioSource", "clip": "sounds/whoosh.wav", "volume": 0.7},
            {"type": "DoorAutomatic", "Door": "Drive/Arrived/Doors"}]},
        {"name": "Inside", "position": [120, 1, 146.9], "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": [2.4, 2, 0.8]},
            {"type": "WaitTrigger", "TriggerEvents": []},
            {"type": "GuideTarget", "Objective": "Head inside through the terminal doors", "BeaconHeight": 3}]}]}
    return {"name": "Drive", "active": False, "children": [start, home, car, board, forecourt, arrive, lines, marks,
                                                            arrived, ui]}


def city():
    level = level8()
    cam = {"name": "DriveCamera", "active": False, "components": [
        {"type": "Camera", "fieldOfView": 60, "depth": 2}, {"type": "DrivingCamera"}]}
    control = {"name": "TrafficControl", "components": [
        {"type": "TrafficGameControl", "drivingCamera": "DriveCamera#DrivingCamera"}]}
    # The streets are wide and the city is large: half-metre cells keep its navigation mesh
    # quick to build when the stage is switched on.
    nav = {"type": "NavMeshSettings", "cellSize": 0.5}
    return {"name": "City", "components": [nav], "children": [streets(), hijackers(), buildings(), lights(), traffic(), parked(),
                                          cam, control, chase_ui(), level, drive()]}


def write(path, obj):
    with open(os.path.join(ROOT, path), "w") as f:
        f.write(json.dumps(obj, indent=1) + "\n")


if __name__ == "__main__":
    write("prefabs/vehicles/Car.json", car_prefab())
    write("prefabs/vehicles/PoliceCar.json", police_car_prefab())
    write("prefabs/vehicles/Bike.json", bike_prefab())
    write("prefabs/stages/City.json", city())
