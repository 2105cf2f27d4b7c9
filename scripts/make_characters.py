#!/usr/bin/env python3
"""Writes content/templates/characters.json: every humanoid of the game, one template per variant,
all built on one body.

The body is a tree of joint objects with the root at the feet:

  Hips -> Spine -> Chest -> {Neck -> Head, UpperArm_L -> LowerArm_L -> Hand_L,
                             UpperArm_R -> LowerArm_R -> Hand_R}
  Hips -> UpperLeg_L -> LowerLeg_L -> Foot_L
  Hips -> UpperLeg_R -> LowerLeg_R -> Foot_R

Each joint carries its part's box collider (the hit box). The character's one skinned mesh
(content/models/VARIANT.glb, built round these very boxes by scripts/make_art.py from this file)
follows the joint objects, and its animator poses them from the model's clips, so what is drawn is
what is hit. The character faces +z; its left is -x. Edit BODY or the variants and run this again,
then scripts/make_art.py, rather than editing the generated files by hand.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.humanoid import CLIP_RULES  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
PICKUPS = "templates/pickups.json#"

# name, parent, joint position in the parent joint's space, box size, box centre in the joint's
# space, damage multiplier (10 or more is a head).
BODY = [
    ("Hips", None, [0, 0.95, 0], [0.34, 0.2, 0.22], [0, 0, 0], 1),
    ("Spine", "Hips", [0, 0.1, 0], [0.32, 0.2, 0.2], [0, 0.1, 0], 1),
    ("Chest", "Spine", [0, 0.2, 0], [0.4, 0.3, 0.24], [0, 0.15, 0], 1),
    ("Neck", "Chest", [0, 0.3, 0], [0.1, 0.08, 0.1], [0, 0.04, 0], 1),
    ("Head", "Neck", [0, 0.08, 0], [0.22, 0.26, 0.24], [0, 0.13, 0.01], 10),
    ("UpperArm_L", "Chest", [-0.26, 0.26, 0], [0.1, 0.3, 0.1], [0, -0.15, 0], 0.75),
    ("LowerArm_L", "UpperArm_L", [0, -0.3, 0], [0.09, 0.26, 0.09], [0, -0.13, 0], 0.75),
    ("Hand_L", "LowerArm_L", [0, -0.26, 0], [0.08, 0.16, 0.06], [0, -0.08, 0], 0.5),
    ("UpperArm_R", "Chest", [0.26, 0.26, 0], [0.1, 0.3, 0.1], [0, -0.15, 0], 0.75),
    ("LowerArm_R", "UpperArm_R", [0, -0.3, 0], [0.09, 0.26, 0.09], [0, -0.13, 0], 0.75),
    ("Hand_R", "LowerArm_R", [0, -0.26, 0], [0.08, 0.16, 0.06], [0, -0.08, 0], 0.5),
    ("UpperLeg_L", "Hips", [-0.1, -0.03, 0], [0.16, 0.42, 0.16], [0, -0.21, 0], 0.75),
    ("LowerLeg_L", "UpperLeg_L", [0, -0.42, 0], [0.12, 0.42, 0.12], [0, -0.21, 0], 0.75),
    ("Foot_L", "LowerLeg_L", [0, -0.42, 0], [0.1, 0.08, 0.24], [0, -0.04, 0.05], 0.5),
    ("UpperLeg_R", "Hips", [0.1, -0.03, 0], [0.16, 0.42, 0.16], [0, -0.21, 0], 0.75),
    ("LowerLeg_R", "UpperLeg_R", [0, -0.42, 0], [0.12, 0.42, 0.12], [0, -0.21, 0], 0.75),
    ("Foot_R", "LowerLeg_R", [0, -0.42, 0], [0.1, 0.08, 0.24], [0, -0.04, 0.05], 0.5),
]

# The volume round the whole body that the player's look ray meets (the auto-fire looks for its
# tag); on a layer no bullet, sight line or walker checks, so it blocks nothing.
LOOK_LAYER = 15
LOOK_VOLUME = {"size": [0.8, 1.9, 0.6], "center": [0, 1.0, 0]}


def joint(name, position, size, center, multiplier, part):
    if part is None:
        return {"name": name, "position": position, "children": []}
    components = [{"type": "BoxCollider", "fields": {"size": size, "center": center, "isTrigger": part["trigger"]}},
                  {"type": "HitBox", "fields": {"damageMultiplier": multiplier}}]
    if part["receiver"]:
        components.append({"type": "BodyPartDamage"})
    return {"name": name, "layer": part["layer"], "tag": part["tag"], "position": position,
            "components": components, "children": []}


def body(part):
    """The joint tree, each joint with its part's hit box; with no part, the bare joints, for
    characters whose hit volumes are their own."""
    made = {}
    roots = []
    for name, parent, position, size, center, multiplier in BODY:
        o = joint(name, position, size, center, multiplier, part)
        made[name] = o
        (made[parent]["children"] if parent else roots).append(o)
    return roots


# Enemies' parts take the player's shots on the characters' layer and bleed. The companion's are
# plain hit boxes that the player's weapon spares (their tag says so); they are trigger volumes, so
# a stray shot leaves no bullet mark on a friend.
ENEMY_PART = {"layer": 13, "tag": "Flesh", "receiver": True, "trigger": False}
COMPANION_PART = {"layer": 0, "tag": "CompanionHitBox", "receiver": False, "trigger": True}
# The people of the sniper missions: their parts are hit on the characters' layer, and what a hit
# does is the mission's to add.
PERSON_PART = {"layer": 13, "tag": "Flesh", "receiver": False, "trigger": False}

# The health's own topple is left out: the model's "dead" clip lays the body down.
DEAD_RULE = {"when": "Dead", "clip": "dead", "priority": 10, "loop": False, "fade": 0.15}


def joint_path(name):
    """The joint's path below the character, as overrides and scripts name it."""
    parents = {n: p for n, p, *_ in BODY}
    path = [name]
    while parents[path[0]]:
        path.insert(0, parents[path[0]])
    return "/".join(path)


def box_center(name):
    """The middle of the joint's hit box in the joint's own space."""
    return next(c for n, _, _, _, c, _ in BODY if n == name)


def joint_height(name):
    """How high above the feet the middle of the joint's hit box stands in the rest pose."""
    parents = {n: (p, pos) for n, p, pos, *_ in BODY}
    height = box_center(name)[1]
    while name:
        name, position = parents[name]
        height += position[1]
    return round(height, 4)


def look(model):
    """The drawn body and what poses it."""
    return [{"type": "MeshRenderer", "fields": {"model": "models/%s.glb" % model}},
            {"type": "Animator", "fields": {"clips": CLIP_RULES + [DEAD_RULE]}}]


def character(name, model, part, components, extra_children=(), look_volume=False):
    children = body(part)
    if look_volume:
        children.append({"name": "Look Volume", "tag": "HitBox", "layer": LOOK_LAYER, "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": True, **LOOK_VOLUME}}]})
    children += list(extra_children)
    return {"name": name, "components": components + look(model), "children": children}


def marker(color):
    """The character's dot on the mini map; its health hides it at death."""
    return {"name": "MiniMap Marker", "id": "marker", "components": [
        {"type": "MiniMapMarker", "fields": {"color": color}}]}


# The ordinary soldier of the commando maps: he answers as far as he sees (his give-up distance,
# `attackRange`, beyond that), remembers where he last saw the player for `memorySeconds`, fires his
# first shot a reaction time after he sees him and aims better the longer he holds a still target.
# The maps' generator sets each level's own accuracy, damage, reaction and health over these; the
# companion fights with these very values, never better.
SOLDIER_BRAIN = {"soldierFight": True, "shootRange": 45, "attackRange": 60, "listenRange": 40, "sightRange": 45,
                 "fieldOfView": 120, "shotDamage": 6, "shotInterval": 1.2, "shotSpread": 0.06, "settledSpread": 0.6,
                 "reactionTime": 0.7, "memorySeconds": 12, "magazine": 12, "reloadTime": 2.5,
                 "sightMask": [0, 8, 13]}


# The other kinds, what sets each apart from the ordinary soldier: the rifleman keeps his post on a
# roof and fires far and true but slowly; the shotgunner rushes in and hits hard close up; the
# grenadier lobs grenades at a player who stays behind cover.
KINDS = {
    "Enemy": ("soldier", {}, 100, "shot_rifle"),
    "Rifleman": ("rifleman", {"holdsPost": True, "usesCover": False, "shootRange": 44, "sightRange": 44,
                              "attackRange": 90, "shotInterval": 2.4, "shotSpread": 0.025, "shotDamage": 7,
                              "settleTime": 3.5}, 80, "shot_sniper"),
    "Shotgunner": ("shotgunner", {"rushes": True, "usesCover": False, "shootRange": 12, "huntSpeed": 5,
                                  "shotInterval": 1.1, "shotSpread": 0.09, "shotDamage": 10, "magazine": 6,
                                  "reactionTime": 0.5}, 120, "shot_shotgun"),
    "Grenadier": ("grenadier", {"grenades": 3}, 110, "shot_rifle"),
}


def soldier(name="Enemy"):
    model, brain, health, clip = KINDS[name]
    t = character(name, model, ENEMY_PART, [
        {"type": "NpcHealth", "fields": {"hitPoints": health, "maxHitPoints": health, "fallTime": 0,
                                         "miniMapMarker": "#marker"}},
        {"type": "NavAgent", "fields": {"speed": 3, "stoppingDistance": 8}},
        {"type": "NpcBrain", "fields": {**SOLDIER_BRAIN, **brain}},
        {"type": "AudioSource", "fields": {"clip": clip, "spatialBlend": 1}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
        extra_children=[marker([0.95, 0.2, 0.15, 1]),
                        {"use": PICKUPS + "EnemyHealthBar", "name": "Health Bar",
                         "overrides": {"Background/Bar/EnemyHealthbar.healthScript": "#soldier"}}],
        look_volume=True)
    t["id"] = "soldier"
    t["tag"] = "Enemy"
    return t


def companion():
    # Follows the player and fights the enemies it sees; enemies fight it back.
    return character("Companion", "companion", COMPANION_PART, [
        {"type": "NpcHealth", "fields": {"isCompanion": True, "hitPoints": 200, "maxHitPoints": 200, "fallTime": 0,
                                         "miniMapMarker": "#marker"}},
        {"type": "NavAgent", "fields": {"speed": 5, "stoppingDistance": 3}},
        {"type": "NpcBrain", "fields": {**SOLDIER_BRAIN, "friendly": True, "huntSpeed": 5, "shotInterval": 0.4,
                                        "magazine": 30, "sightMask": [0, 13]}},
        {"type": "AudioSource", "fields": {"clip": "shot_rifle", "spatialBlend": 1}},
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
        extra_children=[marker([0.3, 0.6, 1, 1])])


# The people of the streets, one template per look.
PEOPLE = {"Police": "police", "Civilian": "civilian", "CivilianWoman": "civilian_woman", "CivilianSuit": "civilian_suit"}


def person(name, model):
    return character(name, model, PERSON_PART, [{"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}])


def main():
    doc = {"templates": [soldier(name) for name in KINDS] + [companion()] + [person(n, m) for n, m in PEOPLE.items()]}
    with open(os.path.join(ROOT, "templates", "characters.json"), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
