#!/usr/bin/env python3
"""Writes content/templates/cutscene.json: the opening cut scene of the commando maps.

The shot: a transport helicopter hovers over the map's origin, its tail to +z, a scout helicopter
crossing the sky behind it. The outside camera flies in from the clouds; then the camera behind the
transport watches its ramp come down and a soldier walk out to the hinge, wait, and on NEXT jump
off the ramp to the ground. The soldiers are the humanoid of scripts/make_characters.py (its joint
tree, drawn by models/soldier.glb and posed by its clips); the helicopters and the ramp are models
of scripts/art/props.py. The timing and the moves are game/commando/CutScene.cpp's. Edit this and
run it again rather than editing the generated file.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art import props  # noqa: E402
from art.humanoid import CLIP_RULES  # noqa: E402
from make_characters import BODY  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")

HOVER = 0.3  # the transport's skids above the ground
FLOOR = props.TRANSPORT_FLOOR + HOVER  # its cabin floor, where the soldier walks
# The jump lands the jumper's object at y = -0.778 (CutScene.cpp): its figure stands that much above it.
JUMP_DROP = 0.778
# Stands a y-up model upright under an object turned to (-90, 0, z), as the helicopters' paths turn them.
UPRIGHT = (0, -90, -90)


def model(name, path, position=(0, 0, 0), rotation=None, extra=()):
    o = {"name": name, "position": list(position),
         "components": [{"type": "MeshRenderer", "fields": {"model": path}}] + list(extra)}
    if rotation:
        o["rotation"] = list(rotation)
    return o


def figure(position):
    """The soldier's body: the humanoid's joint objects under the skinned model they pose."""
    made, roots = {}, []
    for name, parent, at, _, _, _ in BODY:
        o = {"name": name, "position": at, "children": []}
        made[name] = o
        (made[parent]["children"] if parent else roots).append(o)
    return {"name": "Figure", "position": list(position),
            "components": [{"type": "MeshRenderer", "fields": {"model": "models/soldier.glb", "castShadows": True}}],
            "children": roots}


def rotor(position, rotation, speed):
    """Blades turning about the world's vertical: FanRotation turns about its own z, which `rotation`
    stands up; the blades lie back in the model's x-z plane below it."""
    return {"name": "Rotor", "position": list(position), "rotation": list(rotation),
            "components": [{"type": "FanRotation", "fields": {"SpinSpeed": speed}}],
            "children": [model("Blades", "models/helicopter_rotor.glb", rotation=(90, 0, 0))]}


def transport():
    # Turned round (y 180): the model's (x, y, z) is (-x, y + HOVER, -z) here.
    hx, hy, hz = props.TRANSPORT_HUB
    return {"name": "Transport", "children": [
        model("Body", "models/transport_helicopter.glb", (0, HOVER, 0), (0, 180, 0)),
        rotor((-hx, hy + HOVER, -hz), (-90, 0, 0), 900),
        # The cabin's lamp, so the soldier reads against its dark walls.
        {"name": "Cabin light", "position": [0, FLOOR + 1.9, 3.5], "components": [
            {"type": "Light", "fields": {"type": "point", "range": 7, "intensity": 1.6, "color": [1, 0.9, 0.75, 1]}}]}]}


def door():
    x, y, z = props.TRANSPORT_HINGE
    # The ramp hangs from its hinge; CutScene.cpp turns it from upright (x -90) to flat (x 0).
    return {"name": "Door", "id": "door", "position": [-x, y + HOVER, -z], "rotation": [-90, 0, 0],
            "children": [model("Panel", "models/helicopter_ramp.glb")]}


def ship():
    # MoveForCutScene turns the object to (-90, 0, z) on each leg: its z is the sky's up. The upright
    # child turns the model (y up, nose +z) back, so the helicopter flies level and nose first; it maps
    # the model's (x, y, z) to (-z, -x, y) here.
    x, y, z = props.ROTOR_HUB
    return {"name": "Ship", "position": [0, 30, 0], "components": [{"type": "MoveForCutScene"}], "children": [
        model("Upright", "models/helicopter.glb", rotation=UPRIGHT),
        rotor((-z, -x, y), (0, 0, 0), 1000)]}


def walker():
    return {"name": "Character", "id": "walker", "active": False, "position": [0, FLOOR, 0],
            "components": [{"type": "Animator", "fields": {
                "states": [{"name": "Walk", "length": 1.0}, {"name": "Idle", "length": 2.0}],
                "clips": CLIP_RULES}}],
            "children": [figure((0, 0, 0))]}


def jumper():
    return {"name": "Jumper", "id": "jumper", "active": False, "position": [0, round(FLOOR - JUMP_DROP, 3), 6],
            "components": [{"type": "Animator", "fields": {"clips": [{"clip": "jump", "loop": False, "fade": 0}]}}],
            "children": [figure((0, JUMP_DROP, 0))]}


# Round the apron: (model, position, turn about y). The camera flies in from +x +z over the field,
# so the buildings stand beyond the transport, to -z.
SCENERY = [
    ("airfield", (0, 0, 0), 0),
    ("building_wide", (-22, 0, -34), 10), ("building_tall", (16, 0, -48), -8), ("building_small", (-44, 0, -6), 90),
    ("building_wide", (42, 0, -20), -80), ("building_small", (-30, 0, 30), 180),
    ("truck", (-11, 0, -8), 35), ("car", (12, 0, 4), -60),
    ("crate", (8, 0, -10), 0), ("crate", (9.2, 0, -10.4), 20), ("crate", (8.5, 1, -10.2), 45),
    ("barrel", (-6, 0, 10), 0), ("barrel", (-6.7, 0, 10.5), 0), ("sandbags", (14, 0, -3), 90),
]


def scenery():
    return {"name": "Scenery", "children": [
        model("%s %d" % (name, i), "models/%s.glb" % name, position, (0, turn, 0) if turn else None)
        for i, (name, position, turn) in enumerate(SCENERY)]}


def camera(name, position, rotation, fov, id=None):
    o = {"name": name, "tag": "MainCamera", "position": position, "rotation": rotation,
         "components": [{"type": "Camera", "fields": {"fieldOfView": fov}}]}
    if id:
        o["id"] = id
    return o


def canvas():
    label = {"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
             "components": [{"type": "Text", "fields": {"text": "NEXT", "fontSize": 28, "color": [1, 1, 1, 1]}}]}
    button = {"name": "jumpAndmove", "id": "next", "active": False,
              "rect": {"anchor": [1, 0], "pivot": [1, 0], "position": [-40, 40], "size": [220, 64]},
              "components": [{"type": "Image", "fields": {"color": [0.15, 0.42, 0.78, 1]}},
                             {"type": "Button", "fields": {"onClick": [{"target": "#script:CutSceneScript",
                                                                        "op": "jumpAndmove"}]}}],
              "children": [label]}
    return {"name": "Cut scene canvas", "id": "canvas", "active": False, "components": [{"type": "Canvas"}],
            "children": [button]}


def clouds():
    return {"name": "Clouds", "id": "clouds", "position": [20, 12, 40], "components": [
        {"type": "ParticleSystem", "fields": {"emissionRate": 20, "startLifetime": 6, "startSpeed": 0.5, "startSize": 3,
                                              "startColor": [1, 1, 1, 0.35], "spreadAngle": 90}}]}


def script():
    return {"name": "Script", "id": "script", "components": [
        {"type": "cutscenemanger"},
        {"type": "CutSceneScript", "fields": {
            "CutScene": "#cut", "Gameplay": None, "jumpingCharacter": "#jumper", "Nextbutton": "#next",
            "Cloudparticles": "#clouds", "Character": "#walker", "Door": "#door", "Canvas": "#canvas",
            "Outsidecamera": "#outside"}}]}


def opening():
    cut = {"name": "CutScene", "id": "cut", "active": False, "children": [
        # The outside camera is first, so it is the main camera while it is shown.
        camera("Outside camera", [40, 18, 60], [15, -160, 0], 55, id="outside"),
        # Behind the transport and off to its side: into the open cabin, and the whole jump.
        camera("Inside camera", [8, 2.2, 14], [4, -131, 0], 50),
        clouds(), scenery(), transport(), door(), walker(), jumper(), ship(), canvas(), script()]}
    return {"name": "OpeningCutScene", "id": "set",
            "components": [{"type": "cutsceneHandler", "fields": {"CutScene": "#cut", "gameplay": None}}],
            "children": [cut]}


def main():
    with open(os.path.join(ROOT, "templates", "cutscene.json"), "w", encoding="utf-8") as f:
        json.dump({"templates": [opening()]}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
