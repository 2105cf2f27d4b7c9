#!/usr/bin/env python3
"""Writes the sniper missions' scene, content/scenes/NightSniper.json, and the templates it places:
the sniper's rig with one rifle per armoury entry (content/templates/sniper.json), the people of the
missions (people.json) and the props of the night city (city.json).

The city is a five by five grid of blocks. Each mission owns one block: an open square in its
middle where its people stand and walk, and a tower on the square's west side whose roof is the
player's vantage point. The square's corners hold the block's other buildings, low enough and far
enough aside that every target can be seen from the roof. Titles and briefings come from
content/sniper_missions.json, the table the sniper hub reads too. Edit this file and run it again
rather than editing the generated files by hand.
"""

import json
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_characters as characters  # noqa: E402  the humanoid every person is
import make_maps  # noqa: E402  the widgets and the writer the maps use
from art import city as city_art  # noqa: E402  the night city's buildings
from art import rifles  # noqa: E402  the armoury's rifle models
from art.guns import slug  # noqa: E402
from make_maps import ROOT, WHITE, label, rect, write  # noqa: E402
MISSIONS = 25
BLOCK = 90.0
RIFLES = 6
CITY = "templates/city.json#"
PEOPLE = "templates/people.json#"
RIG = "templates/sniper.json#FPS Player"
BULLETS = [0, 1, 13]
EYE = 1.6
HIPS = characters.joint_height("Hips")
HEAD = characters.joint_height("Head")  # the middle of a standing person's head
HEAD_CENTER = characters.box_center("Head")  # in the head joint's space
# Where a person's two hit volumes sit below the person, as overrides name them.
HEAD_PATH = characters.joint_path("Head")
BODY_PATH = characters.joint_path("Hips") + "/Body"
SC = "#sc:SniperController"
GPM = "#sc:gamePlayManager"
GM = "#sc:gameManager"
DESIGN = [1280, 720]  # the screen the missions' canvases are laid out for

FAIL_REASONS = [
    "YOU WERE KILLED",
    "OUT OF BULLETS",
    "YOU SHOT AN INNOCENT",
    "THE TARGET ESCAPED",
    "YOU SHOT A POLICE OFFICER",
    "THE POLICE WERE OVERRUN",
    "AN INNOCENT WAS KILLED",
    "THE BOMB WENT OFF",
]


def r2(v):
    return round(v, 2)


def vec(*v):
    return [r2(x) for x in v]


# ---- shared templates ---------------------------------------------------------------------------

def shape(name, shape_kind, position, scale, color, rotation=None):
    o = {"name": name, "position": position, "scale": scale,
         "components": [{"type": "ShapeRenderer", "fields": {"shape": shape_kind, "color": color}}]}
    if rotation:
        o["rotation"] = rotation
    return o


def glowing(o, emission):
    """Lit from within: lamps and windows give off their light in the dark (templates/environment.json's Night)."""
    o["components"][0]["fields"]["materials"] = [{"_EmissionColor": emission}]
    return o


def solid(name, color, trigger=False):
    # One unit across; placements scale it.
    return {"name": name, "components": [
        {"type": "ShapeRenderer", "fields": {"shape": "box", "color": color}},
        {"type": "BoxCollider", "fields": {"isTrigger": trigger}}]}


def buildings():
    """A template per building model of models/city: the model on a box collider of its footprint and
    height, standing on its origin (the roofs are where the collider's top is)."""
    out = []
    for name, (w, d, h, *_rest) in city_art.MODELS.items():
        out.append({"name": name, "components": [
            {"type": "BoxCollider", "fields": {"size": [w, h, d], "center": [0, h / 2, 0]}}],
            "children": [{"name": "Model", "components": [
                {"type": "MeshRenderer", "fields": {"model": "models/city/%s.glb" % name}}]}]})
    return out


def city_templates():
    # The lamp of models/street_lamp.glb: its glowing head hangs on an arm 1.15 m out along +z, with a
    # halo round it and the pool of light it leaves on the street under it. The spot light shining
    # down is the mission's (lamp_light): only the lamps of the square being played light anything,
    # so those are the ones the drawing keeps, and the pools show the city's other lamps.
    head = LAMP_HEAD
    lamp = {"name": "StreetLamp", "children": [
        {"name": "Post", "position": [0, 2.5, 0], "scale": [0.15, 5, 0.15], "components": [{"type": "BoxCollider"}]},
        {"name": "Model", "components": [{"type": "MeshRenderer", "fields": {"model": "models/street_lamp.glb"}}]},
        {"name": "Pool", "position": [0, 0, head[2]], "components": [
            {"type": "MeshRenderer", "fields": {"model": "models/light_pool.glb", "castShadows": False}}]},
        glowing(shape("Halo", "sprite", head, [1.8, 1.8, 1.8], [1, 0.85, 0.5, 0.5]), [0.6, 0.48, 0.26])]}
    car = {"name": "Car", "children": [
        {"name": "Chassis", "position": [0, 0.6, 0], "scale": [4.2, 0.8, 1.9],
         "components": [{"type": "ShapeRenderer", "fields": {"shape": "box", "color": [0.35, 0.36, 0.4, 1]}},
                        {"type": "BoxCollider"}]},
        shape("Cabin", "box", [-0.3, 1.25, 0], [2.2, 0.55, 1.7], [0.15, 0.18, 0.22, 1])]
        + [{"name": "Wheel %d" % i, "position": [x, 0.35, z], "rotation": [90, 0, 0], "children": [
            dict(shape("Tyre", "cylinder", [0, 0, 0], [0.7, 0.12, 0.7], [0.05, 0.05, 0.05, 1]))],
            "components": [{"type": "rotateWheels"}]}
           for i, (x, z) in enumerate([(1.4, 1), (1.4, -1), (-1.4, 1), (-1.4, -1)])]}
    return {"templates": [
        *buildings(), lamp, car,
        solid("Crate", [0.42, 0.3, 0.17, 1]),
        solid("Barrel", [0.25, 0.3, 0.2, 1]),
        solid("Wall", [0.3, 0.3, 0.32, 1]),
        {"name": "Street", "components": [{"type": "ShapeRenderer", "fields": {"shape": "box",
                                                                             "color": [0.09, 0.09, 0.1, 1]}}]},
        {"name": "Volume", "components": [{"type": "BoxCollider", "fields": {"isTrigger": True}}]},
        {"name": "Explosion", "scale": [4, 4, 4], "components": [
            {"type": "ShapeRenderer", "fields": {"shape": "sphere", "color": [1, 0.5, 0.1, 0.8]}},
            {"type": "Light", "fields": {"type": "point", "range": 25, "intensity": 3, "color": [1, 0.6, 0.2, 1]}}]},
    ]}


LAMP_HEAD = [0, 5.85, 1.15]  # a street lamp's glowing head, from the foot of its post


def lamp_light(name, x, z):
    """The light of the street lamp whose post stands at (x, z): a spot shining down from its head."""
    return {"name": name, "position": vec(x, 5.7, z + LAMP_HEAD[2]), "rotation": [90, 0, 0], "components": [
        {"type": "Light", "fields": {"type": "spot", "range": 14, "spotAngle": 120, "intensity": 2.4,
                                     "color": [1, 0.8, 0.5, 1]}}]}


def held(gun):
    """A gun model in a person's right hand, as the third-person body holds one."""
    return {"name": "Held Gun", "position": [0, -0.1, 0.03], "rotation": [90, 0, 0],
            "components": [{"type": "MeshRenderer", "fields": {"model": "models/guns/%s.glb" % gun}}]}


def person(name, model, role=None, health=False, agent=True, body=True, root_tag=None, extra=(), gun=None):
    """A character standing with its feet at its origin: the game's rigged humanoid in one of its
    looks, posed by its clips, and two hit volumes on the characters' layer that ride on its joints
    (a body capsule on the hips, a head capsule on the head), both carrying the mark of its role. A
    target's head is marked as a head and both parts carry a target's health, so a miss is only ever
    a miss. The joints carry no hit boxes of their own: one person is these two volumes."""
    body_marks = [{"type": role}] if role else []
    head_marks = list(body_marks)
    if health:
        body_marks = [{"type": "enemyHealth", "fields": {"health": 100}}]
        head_marks = [{"type": "headShot"}, {"type": "enemyHealth", "fields": {"health": 50}}]
    joints = characters.body(None)
    by_name = {}
    stack = list(joints)
    while stack:
        o = stack.pop()
        by_name[o["name"]] = o
        stack += o["children"]
    if gun:
        by_name["Hand_R"]["children"].append(held(gun))
    head = by_name["Head"]
    head.update({"layer": 13, "tag": "Flesh", "components": [
        {"type": "CapsuleCollider", "fields": {"radius": 0.15, "height": 0.32, "center": HEAD_CENTER}}] + head_marks})
    # First among the hips' children, so the body is what a look at the person finds first.
    hips = by_name["Hips"]
    hips["children"].insert(0, {"name": "Body", "layer": 13, "tag": "Flesh", "position": [0, r2(0.9 - HIPS), 0],
                                "components": [{"type": "CapsuleCollider", "fields": {"radius": 0.28, "height": 1.5}}]
                                + body_marks})
    components = characters.look(model)
    if agent:
        components.append({"type": "NavAgent", "fields": {"speed": 0, "stoppingDistance": 0.2}})
    if body:
        components.append({"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}})
    components += list(extra)
    o = {"name": name, "layer": 13, "components": components, "children": joints}
    if root_tag:
        o["tag"] = root_tag
    return o


def target(name, ident, model="gangster", extra=(), root_tag=None, gun="service_pistol"):
    # A wanted man shows his weapon: a pistol in hand, a rifle for the armed ones. His jacket (the
    # model's first material) gives off a little of its own colour, so he is never black on black
    # wherever the lamps are, whichever lights the view keeps.
    t = person(name, model, health=True, root_tag=root_tag, extra=extra, gun=gun)
    look = next(c for c in t["components"] if c["type"] == "MeshRenderer")
    look["fields"]["materials"] = [{"_EmissionColor": GLOW[model]}]
    t["components"].insert(0, {"type": "falseColliders", "fields": {"blood": "#" + ident}})
    # A small warm light over his shoulders, wherever he stands or walks: his cap, shoulders and arms
    # catch it, so through the scope he stands out of the dark and from those round him.
    t["children"].append({"name": "Rim Light", "position": [0, 2.3, -0.4], "components": [
        {"type": "Light", "fields": {"type": "point", "range": 3.2, "intensity": 2.6, "color": [1, 0.9, 0.75, 1]}}]})
    t["children"].append({"name": "Blood", "id": ident, "position": [0.5, 0.02, 0.3], "scale": [0, 0, 0],
                          "components": [{"type": "ShapeRenderer", "fields": {
                              "shape": "cylinder", "color": [0.4, 0.02, 0.02, 1]}}]})
    return t


WALK = {"type": "enemyNPC", "fields": {"setAnim": 0.3}}
GLOW = {"gangster": [0.35, 0.06, 0.03]}  # a target's jacket by night


def people_templates():
    armed = target("ArmedTarget", "armedblood", gun="storm_rifle")
    # An armed target turns on the player once alerted and shoots from where it stands.
    armed["children"].append({"name": "Brain", "components": [
        {"type": "NpcBrain", "fields": {"shootRange": 20, "attackRange": 30, "listenRange": 20,
                                        "sightRange": 25, "shotDamage": 25, "shotInterval": 0.8,
                                        "shotSpread": 0.005, "sightMask": [0, 8]}},
        {"type": "AudioSource", "fields": {"clip": "shot_rifle"}}]})
    hostage = person("Hostage", "civilian_woman", role="innocent", agent=False, body=False, root_tag="innocent")
    return {"templates": [
        target("Target", "blood"),
        target("WalkingTarget", "walkerblood", extra=[WALK]),
        armed,
        target("Attacker", "attackerblood", root_tag="enemyAttack", extra=[
            {"type": "enemyNPC2", "fields": {"setAnim": 0.5}},
            {"type": "AudioSource", "fields": {"clip": "shot_rifle"}}]),
        person("Bystander", "civilian", role="innocent", root_tag="innocent"),
        person("WalkingBystander", "civilian_suit", role="innocent", root_tag="innocent", extra=[WALK]),
        person("Officer", "police", role="police", root_tag="police"),
        # Hostages stand still and have no body of their own, so they set off no volume they stand in.
        hostage,
    ]}


def rifle(slot):
    fov = [20, 18, 16, 15, 14, 12][slot - 1]
    fields = {"weaponNumber": slot, "haveWeapon": True, "isSniperMode": True, "weaponMesh": "#mesh%d" % slot,
              "muzzleFlash": "#flash%d" % slot, "muzzleLightObj": "#light%d" % slot, "bulletMask": BULLETS, "fireSnd": "shot_sniper",
              "reloadSnd": "reload", "reloadLastSnd": "reload", "noammoSnd": "empty_click", "readySnd": "weapon_ready",
              "pullSnd": "weapon_pull", "spawnShell": False, "semiAuto": True, "ammo": 0, "bulletsLeft": 1,
              "bulletsPerClip": 1, "bulletsToReload": 1, "maxAmmo": 99, "damage": 100, "range": 400,
              "shotSpread": 0, "useWeaponKick": False, "fireRate": 0.3, "reloadTime": 1.0, "zoomFOV": fov, "useTracers": False}
    # The rifle's model and the arms holding it, both hidden by the scope; the flash at its muzzle.
    name = rifle_file(slot)
    tip = rifles.muzzle(slot - 1)
    model = lambda part, path: {"name": part, "components": [
        {"type": "MeshRenderer", "fields": {"model": path, "castShadows": False}}, {"type": "Remove"}]}
    return {"name": "Rifle %d" % slot, "active": False,
            "components": [{"type": "Animator", "fields": {"states": [{"name": "Idle", "length": 0.5, "loop": True}]}},
                           {"type": "AudioSource", "fields": {"clip": "hit"}},
                           {"type": "WeaponBehavior", "fields": fields}],
            # Low and to the right, clear of the view's middle: the scope and what it aims at stay in sight.
            "children": [{"name": "Mesh", "id": "mesh%d" % slot, "position": [0.34, -0.3, 0.42],
                          "components": [{"type": "Animator"}],
                          "children": [model("Body", "models/guns/%s.glb" % name),
                                       model("Arms", "models/arms/%s.glb" % name),
                                       {"name": "Muzzle Flash", "id": "flash%d" % slot, "position": [0, 0.01, r2(tip + 0.05)],
                                        "scale": [0.3, 0.3, 0.3],
                                        "components": [{"type": "ShapeRenderer",
                                                        "fields": {"shape": "sprite", "color": [1, 0.8, 0.3, 1],
                                                                   "materials": [{"_EmissionColor": [2.2, 1.6, 0.8]}]}}]},
                                       {"name": "Muzzle Light", "id": "light%d" % slot, "position": [0, 0.01, r2(tip + 0.1)],
                                        "components": [{"type": "Light", "fields": {"range": 6, "intensity": 0,
                                                                                   "color": [0.4, 0.28, 0.14, 1]}}]}]}]}


def rifle_file(slot):
    """The file name of rifle `slot`'s model and arms: the armoury's name of it (make_sniper_hub.RIFLES)."""
    import make_sniper_hub
    return slug(make_sniper_hub.RIFLES[slot - 1][0])


def commando_rig():
    """The commando rig's templates by name: the sniper's rig shares its impact effects, its object
    pool and the bullet mark the pool makes."""
    return {t["name"]: t for t in make_maps.player_template()["templates"]}


def rig_part(rig, name):
    return next(c for c in rig["children"] if c["name"] == name)


def sniper_rig():
    slots = [{"name": "Slot 0", "active": False}] + [rifle(i) for i in range(1, RIFLES + 1)]
    hud = {"name": "Ammo Displays", "children": [
        {"name": "Ammo Display", "id": "ammo", "components": [{"type": "AmmoDisplay"}]},
        {"name": "Ammo Display Shadow", "id": "ammoshadow", "components": [{"type": "AmmoDisplay"}]}]}
    shared = commando_rig()
    rig = {"name": "FPS Player", "tag": "Player", "layer": 8,
           "components": [{"type": "InputState"},
                          {"type": "PlayerController", "fields": {"ammoDisplayObj": "#ammo", "sniperMode": True,
                                                                  "ammoDisplayShadowObj": "#ammoshadow",
                                                                  "view": "#camera"}},
                          {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
                          {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                          {"type": "PlayerWalker", "fields": {"cameraHolder": "#holder"}},
                          {"type": "ViewAnimOffsets"}, {"type": "AimState", "fields": {"zoomSpeed": 12}}],
           "children": [
               # The effects and the pool come first: the rifles below link to them as they are made.
               rig_part(shared["FPS Player"], "Impact Effects"), rig_part(shared["FPS Player"], "Object Pool"),
               {"name": "FPS Camera", "id": "holder", "position": [0, EYE, 0],
                "components": [{"type": "MouseLook", "fields": {"minimumY": -60, "maximumY": 40}}],
                "children": [{"name": "Main Camera", "id": "camera", "tag": "MainCamera",
                              "components": [{"type": "Camera", "fields": {"fieldOfView": 65, "nearClipPlane": 0.05,
                                                                           "farClipPlane": 600,
                                                                           "clearColor": [0.02, 0.03, 0.07, 1]}},
                                             {"type": "Animator"}, {"type": "PlayerCamera"}],
                              "children": [{"name": "FPS Weapons",
                                            "components": [{"type": "AudioSource"}, {"type": "AudioSource"},
                                                           {"type": "AudioSource"},
                                                           {"type": "WeaponInventory",
                                                            "fields": {"weaponHolder": "#pivot", "switchTime": 0.3,
                                                                       "sniperMode": True, "grenadeWeapon": -1}}],
                                            "children": [{"name": "Weapon Pivot V Bob", "id": "pivot",
                                                          "components": [{"type": "WeaponMount"}],
                                                          "children": slots}]}]}]},
               hud]}
    # Only the bullet mark of the pool's registrations is made here: the rifles throw no grenades,
    # eject no shells and draw no tracers, and an empty registration spawns nothing.
    pool = rig_part(rig, "Object Pool")
    pool["components"][0]["fields"]["registrations"] = [
        name if name == "Bullet Mark" else None for name in make_maps.POOL]
    return {"templates": [rig, shared["Bullet Mark"]]}


# ---- the head-up display ------------------------------------------------------------------------

def full():
    return {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]}


def button(op, text, anchor, position, size=(220, 60), target=GM, ident=None, interactable=True):
    o = make_maps.button(op, text, anchor, position, size=size, ident=ident, target=target)
    if not interactable:
        o["components"][1]["fields"]["interactable"] = False
    return o


def panel(name, ident, color, children, size=(760, 520)):
    return {"name": name, "id": ident, "rect": rect([0.5, 0.5], [0, 0], list(size)),
            "components": [{"type": "Image", "fields": {"color": color}}], "children": children}


def image(name, anchor, position, size, color, ident=None, active=True, extra=(), sprite=None):
    fields = {"color": color, "raycastTarget": False}
    if sprite:
        fields["sprite"] = sprite
    o = {"name": name, "rect": rect(anchor, position, size), "components": [{"type": "Image", "fields": fields}] + list(extra)}
    if ident:
        o["id"] = ident
    if not active:
        o["active"] = False
    return o


def scope_overlay(slot):
    # The scope's round view: dark all round, its reticle in the rifle's colour, a red dot in the middle.
    tint = [[0, 0, 0, 0.9], [1, 0.1, 0.1, 1], [0.2, 1, 0.3, 1], [1, 1, 1, 1], [1, 0.8, 0.2, 1], [0.3, 0.8, 1, 1]][slot - 1]
    return {"name": "Scope %d" % slot, "id": "scope%d" % slot, "active": False, "rect": full(),
            "components": [{"type": "ScopeOverlay", "fields": {"reticleColor": tint}}],
            "children": [image("Centre", [0.5, 0.5], [0, 0], [6, 6], [1, 0.2, 0.2, 1])]}


def hud():
    bullets = [image("Bullet %d" % i, [0, 1], [40 + 22 * i, -40], [14, 40], [0.85, 0.7, 0.3, 1], ident="bullet%d" % i)
               for i in range(10)]
    touch = {"name": "Touch-Panel", "id": "touch", "rect": full(), "children": [
        {"name": "Look Area", "rect": full(),
         "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}, {"type": "LookArea"}]},
        {"name": "Fire", "rect": rect([1, 0], [-120, 130], [150, 150]),
         "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.9], "sprite": "touch/fire"}},
                        {"type": "TouchButton", "fields": {"control": "fire"}}],
         "children": [label("Label", "FIRE", [0.5, 0.5], [0, 0], [150, 150], font=28)]},
        {"name": "Scope", "id": "scopebutton", "rect": rect([1, 0], [-280, 84], [110, 110]),
         "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.9], "sprite": "touch/button"}},
                        {"type": "TouchButton", "fields": {"control": "aim"}}],
         "children": [label("Label", "SCOPE", [0.5, 0.5], [0, 0], [110, 110], font=22)]},
        # With the controls of play: gone with them under the briefing, the result panels and the pause.
        button("gamePause", "\ue034", [0, 1], [300, -40], size=(60, 60))]}
    zoom = {"name": "Zoom Slider", "id": "zoom", "rect": rect([0.5, 0], [0, 50], [420, 36]),
            "children": [{"name": "Zoom", "id": "zoomslider", "rect": full(),
                          "components": [{"type": "Image", "fields": {"color": [0.1, 0.1, 0.1, 0.6]}},
                                         {"type": "Slider", "fields": {"minValue": 5, "maxValue": 30, "value": 20}}]},
                         label("Label", "ZOOM", [0, 0.5], [-50, 0], [90, 30], font=18)]}
    mission = panel("Mission Panel", "missionpanel", [0.03, 0.05, 0.1, 0.94], [
        label("Title", "", [0.5, 1], [0, -60], [700, 60], font=40, color=[1, 0.85, 0.4, 1], ident="title"),
        label("Briefing", "", [0.5, 0.5], [0, 30], [660, 220], font=24, ident="briefing"),
        button("startMission", "START", [0.5, 0], [0, 70], target=GPM)])
    pause = panel("Pause Panel", "pausepanel", [0, 0, 0, 0.85], [
        label("Title", "", [0.5, 1], [0, -60], [700, 60], font=36, ident="ptitle"),
        label("Briefing", "", [0.5, 1], [0, -150], [660, 120], font=20, ident="pbrief"),
        button("pauseCancel", "RESUME", [0.5, 0.5], [0, 0]),
        button("restartGame", "RESTART", [0.5, 0.5], [0, -70]),
        button("upgradesRifle", "UPGRADE", [0.5, 0.5], [0, -140]),
        button("gameExit", "EXIT", [0.5, 0.5], [0, -210])])
    failed = panel("Mission Failed Panel", "failpanel", [0.16, 0.03, 0.03, 0.93], [
        label("Title", "MISSION FAILED", [0.5, 1], [0, -70], [700, 70], font=48, color=[1, 0.35, 0.3, 1]),
        label("missionFailHeader", "", [0.5, 1], [0, -150], [700, 50], font=28),
        button("restartGame", "RETRY", [0.5, 0.5], [0, -20]),
        button("upgradesRifle", "UPGRADE", [0.5, 0.5], [0, -90]),
        button("gameExit", "EXIT", [0.5, 0.5], [0, -160])])
    complete = panel("gameCompletePanel", "completepanel", [0.03, 0.14, 0.06, 0.93], [
        label("Title", "MISSION COMPLETE", [0.5, 1], [0, -70], [700, 70], font=48, color=[0.4, 1, 0.5, 1]),
        label("Reward Title", "MISSION CASH", [0.5, 0.5], [-140, 110], [320, 44], font=24),
        label("missionReward", "0", [0.5, 0.5], [160, 110], [200, 44], font=28),
        label("Headshot Title", "HEADSHOT BONUS", [0.5, 0.5], [-140, 60], [320, 44], font=24),
        label("headshots", "0", [0.5, 0.5], [160, 60], [200, 44], font=28),
        label("Total Title", "TOTAL CASH", [0.5, 0.5], [-140, 10], [320, 44], font=26, color=[1, 0.85, 0.4, 1]),
        label("total", "0", [0.5, 0.5], [160, 10], [200, 44], font=30, color=[1, 0.85, 0.4, 1]),
        # Every line is cash: the note in front of each amount says so.
        *[image("Cash Note %d" % k, [0.5, 0.5], [48, y], [40, 40], [1, 1, 1, 1], sprite="cash")
          for k, y in enumerate((110, 60, 10))],
        button("loadMenu", "NEXT", [0.5, 0.5], [-130, -140], target=GPM),
        button("restartGame", "REPLAY", [0.5, 0.5], [130, -140])])
    banner = label("Headshot", "HEADSHOT", [0.5, 0.5], [0, 120], [500, 60], font=40, color=[1, 0.25, 0.2, 1],
                   ident="headshot", active=False)
    banner["components"].append({"type": "Animator"})
    children = [scope_overlay(i) for i in range(1, RIFLES + 1)] + [
        image("Crosshair", [0.5, 0.5], [0, 0], [8, 8], [1, 1, 1, 0.8], extra=[{"type": "sniperAim"}]),
        {"name": "Bullets", "rect": full(), "children": bullets},
        touch, zoom,
        banner,
        label("Help Text", "DRAG TO LOOK, SCOPE TO ZOOM", [0.5, 1], [0, -40], [700, 40], font=20, ident="help"),
        label("Help Text Shadow", "", [0.5, 1], [2, -42], [700, 40], font=20, ident="helpshadow"),
        label("Ammo Text", "", [1, 1], [-80, -40], [120, 40]),
        label("Ammo Text Shadow", "", [1, 1], [-78, -42], [120, 40]),
        label("Health Text", "", [1, 1], [-80, -80], [120, 40]),
        label("Health Text Shadow", "", [1, 1], [-78, -82], [120, 40]),
        label("Cash", "", [1, 1], [-140, -40], [240, 40], font=22, color=[1, 0.85, 0.4, 1], ident="cash"),
        mission, pause, failed, complete]
    # Laid out for 1280 x 720 and scaled to the screen, so the panels fit a small phone.
    return {"name": "HUD", "components": [{"type": "Canvas", "fields": {"designSize": DESIGN}}], "children": children}


# ---- the city -----------------------------------------------------------------------------------

def centre(i):
    row, col = divmod(i, 5)
    return (col * BLOCK - 2 * BLOCK, row * BLOCK - 2 * BLOCK)


def tower_height(i):
    return 12 + (i % 4) * 3


TOWER = (-40, -10)
LAMPS = [(-21, -21), (21, -21), (-21, 21), (21, 21)]  # the square's street lamps, at its corners


def place(use, name, position, scale=None, ident=None, overrides=None, rotation=None, active=True):
    o = make_maps.place(use, name, position, rotation, overrides, ident)
    if scale:
        o["scale"] = scale
    if not active:
        o["active"] = False
    return o


def block(i):
    cx, cz = centre(i)
    h = tower_height(i)
    parts = [place(CITY + "tower_%d" % h, "Tower", vec(cx + TOWER[0], 0, cz + TOWER[1])),
             {"name": "Square", "position": vec(cx, 0.005, cz), "scale": [46, 0.01, 46],
              "components": [{"type": "ShapeRenderer", "fields": {"shape": "box", "color": [0.17, 0.17, 0.19, 1]}}]}]
    for k, (dx, dz) in enumerate([(-30, -30), (30, -30), (-30, 30), (30, 30)]):
        bh = 8 + ((i * 7 + k * 5) % 5) * 4
        wall = ("brick", "concrete")[(i + k * 3) % 2]
        # Front doors face the square.
        parts.append(place(CITY + "block_%d_%s" % (bh, wall), "Building %d" % k, vec(cx + dx, 0, cz + dz),
                           rotation=[0, 180, 0] if dz > 0 else None))
    for k, (dx, dz) in enumerate(LAMPS):
        parts.append(place(CITY + "StreetLamp", "Lamp %d" % k, vec(cx + dx, 0, cz + dz)))
    return {"name": "Block %d" % (i + 1), "children": parts}


def city():
    streets = []
    for k in range(6):
        at = (k - 2.5) * BLOCK
        streets.append(place(CITY + "Street", "Street X %d" % k, vec(0, 0.01, at), [5 * BLOCK + 20, 0.02, 9]))
        streets.append(place(CITY + "Street", "Street Z %d" % k, vec(at, 0.011, 0), [9, 0.02, 5 * BLOCK + 20]))
    ground = {"name": "Ground", "position": [0, -0.5, 0], "scale": [6 * BLOCK, 1, 6 * BLOCK],
              "components": [{"type": "ShapeRenderer", "fields": {"shape": "box", "color": [0.07, 0.08, 0.07, 1]}},
                             {"type": "BoxCollider"}]}
    return {"name": "City", "children": [ground] + streets + [block(i) for i in range(MISSIONS)]}


# ---- the missions -------------------------------------------------------------------------------

class Mission:
    """One mission root, built around its square: its people, volumes and props, positions in the
    square's coordinates (x grows away from the tower)."""

    def __init__(self, i, bullets):
        self.i = i
        self.bullets = bullets
        self.children = []
        self.targets = []
        self.seen = []  # points the player must be able to look at: people and where they go
        self.turn = 0  # degrees the view starts turned from the middle of what the mission shows
        self.used = set()

    def ident(self, name):
        base = "m%d_%s" % (self.i, "".join(ch for ch in name.lower() if ch.isalnum()))
        assert base not in self.used, base
        self.used.add(base)
        return base

    def person(self, kind, name, x, z, y=0, yaw=0, walk_to=None, overrides=None, children=None, active=True):
        ident = self.ident(name)
        o = place(PEOPLE + kind, name, vec(x, y, z), ident=ident, rotation=[0, yaw, 0] if yaw else None,
                  active=active)
        o["overrides"] = dict(overrides or {})
        if walk_to is not None:
            goal = self.point("Goal " + name, walk_to[0], walk_to[1])
            o["overrides"]["enemyNPC.destination"] = "#" + goal
            self.seen.append((walk_to[0], HEAD + y, walk_to[1]))
        if not o["overrides"]:
            del o["overrides"]
        if children:
            o["children"] = children
        self.children.append(o)
        self.seen.append((x, HEAD + y, z))
        if kind in ("Target", "WalkingTarget", "ArmedTarget", "Attacker"):
            self.targets.append(name)
        return ident

    def point(self, name, x, z, y=0):
        ident = self.ident(name)
        self.children.append({"name": name, "id": ident, "position": vec(x, y, z)})
        return ident

    def prop(self, kind, name, x, z, scale=None, y=0, yaw=0, ident=None, overrides=None):
        self.children.append(place(CITY + kind, name, vec(x, y, z), scale=scale, rotation=[0, yaw, 0] if yaw else None,
                                   ident=ident and self.ident(ident), overrides=overrides))

    def volume(self, name, x, z, size, tag=None, components=(), height=1.2):
        # Low volumes: only the body capsules of the people reach into them, never the heads, so one
        # person makes one contact.
        ident = self.ident(name)
        o = {"use": CITY + "Volume", "name": name, "id": ident, "position": vec(x, height / 2, z),
             "scale": [size[0], height, size[1]]}
        if tag:
            o["tag"] = tag
        self.children.append(o)
        if components:
            # A placement has no components of its own: the volume's behaviour sits on a child of the
            # same size, which is the trigger the people meet.
            o["children"] = [{"name": name + " Trigger", "id": ident + "t", "tag": tag or "Untagged",
                              "components": [{"type": "BoxCollider", "fields": {"isTrigger": True}}] + list(components)}]
        return ident


def m_informant(m):
    # The teaching mission: the view starts a short turn left of the agent, and a hint over the view
    # says what to do.
    m.person("Target", "Agent", -6, 0, yaw=-60)
    m.person("Bystander", "Contact", -4.6, 1.2, yaw=120)
    m.turn = -16
    hint = label("Hint", "DRAG TO TURN TO THE AGENT, TAP SCOPE, THEN DRAG THE ZOOM BAR TO ZOOM IN",
                 [0.5, 1], [0, -86], [1000, 28], font=20, color=[1, 0.9, 0.5, 1])
    shadow = label("Hint Shadow", hint["components"][0]["fields"]["text"], [0.5, 1], [2, -88], [1000, 28], font=20,
                   color=[0, 0, 0, 0.8])
    m.children.append({"name": "Hint Canvas", "components": [{"type": "Canvas", "fields": {"sortOrder": -1,
                                                                                         "designSize": DESIGN}}],
                       "children": [shadow, hint]})


def m_docks(m):
    # The smugglers carry the last of the weapons across the quay to the boat moored at its far
    # edge; the first to reach its gangway and the boat leaves (about 40 s at a walk).
    m.prop("Wall", "Boat", 21.5, 0, scale=[3, 1.6, 14], y=0.8)
    m.person("WalkingTarget", "Smuggler A", -19, -15, walk_to=(18, -3))
    m.person("WalkingTarget", "Smuggler B", -19, 13, walk_to=(18, 3))
    for k, (x, z) in enumerate([(2, -9), (3, -8), (8, 7)]):
        m.prop("Crate", "Crate %d" % k, x, z, scale=[1.2, 1.2, 1.2], y=0.6)
    m.volume("Gangway", 18, 0, (2, 8), tag="escape", components=[{"type": "enemyEscape"}])


def m_courier(m):
    m.person("WalkingTarget", "Courier", -6, -16, walk_to=(14, 16))
    m.volume("Far Roof", 14, 16, (3, 3), tag="escape", components=[{"type": "enemyEscape"}])


def m_convoy(m):
    m.prop("Car", "Truck", 3, 0)
    m.prop("Car", "Jeep", 3, -6)
    m.person("Target", "Guard 1", -2, -3, yaw=90)
    m.person("Target", "Guard 2", 8, -4, yaw=-90)
    m.person("Target", "Guard 3", 6, 4, yaw=180)
    m.person("Bystander", "Driver 1", 0, 2.5)
    m.person("Bystander", "Driver 2", 1, -8.5)


def m_market(m):
    m.person("ArmedTarget", "Gunman 1", -3, 6, yaw=120)
    m.person("ArmedTarget", "Gunman 2", 5, -7, yaw=-30)
    m.person("ArmedTarget", "Gunman 3", 10, 6, yaw=200)
    for k, (a, b) in enumerate([((-12, -2), (14, -2)), ((14, 12), (-12, 12)), ((2, -16), (2, 16)), ((-8, 16), (16, -14))]):
        m.person("WalkingBystander", "Shopper %d" % (k + 1), a[0], a[1], walk_to=b)


def m_hostage(m, hostages):
    m.prop("Wall", "Gate", 12, 0, scale=[0.5, 3, 14], y=1.5)
    m.person("Target", "Gunman", 4, 0, yaw=90)
    for k, (x, z) in enumerate(hostages):
        m.person("Hostage", "Hostage %d" % (k + 1), x, z, yaw=-90)


def m_bridge(m):
    m.prop("Wall", "Bridge", 1, 0, scale=[6, 0.2, 40], y=0.1, yaw=-40)
    m.person("WalkingTarget", "Commander", -10, -14, walk_to=(12, 14))
    m.person("Target", "Bodyguard", 2, -9, yaw=60)
    m.person("Bystander", "Fisherman", 16, 9, yaw=-90)
    m.volume("Far Bank", 12, 14, (3, 3), tag="escape", components=[{"type": "enemyEscape"}])


def m_shootout(m, officers, robbers, split, countdown):
    m.prop("Car", "Police Car", officers[0][0] - 2, officers[0][1] + 1)
    cops = [m.person("Officer", "Officer %d" % (k + 1), x, z, yaw=90) for k, (x, z) in enumerate(officers)]
    names = [m.person("ArmedTarget", "Robber %d" % (k + 1), x, z, yaw=-90) for k, (x, z) in enumerate(robbers)]
    m.children.append({"name": "npcBadController", "components": [{"type": "npcBadController", "fields": {
        "npc1": ["#%s/Brain" % n for n in names[:split]], "npc2": ["#%s/Brain" % n for n in names[split:]],
        "police": ["#" + c for c in cops], "time": countdown}}]})


def m_runners(m):
    for k, z in enumerate((-16, 0, 16)):
        m.person("WalkingTarget", "Saboteur %d" % (k + 1), -8, z, walk_to=(18, z + 2))
    m.person("Bystander", "Station Guard 1", 20, -9, yaw=-90)
    m.person("Bystander", "Station Guard 2", 20, 9, yaw=-90)


def m_bomb(m):
    m.prop("Car", "Car Bomb", 5, -6)
    m.person("Target", "Bomb Maker", 8, -4, yaw=60)
    m.person("Bystander", "Passer-by", 14, 12, yaw=200)
    m.person("WalkingTarget", "Bomb Carrier", -15, 15, walk_to=(6, 4))
    effect = m.ident("Blast")
    m.children.append(place(CITY + "Explosion", "Blast", [5, 1, -6], ident=effect, active=False))
    m.volume("Bomb Trigger", 6, 4, (2, 2), components=[{"type": "bombBlast", "fields": {"bombEffect": "#" + effect}}])


def m_nest(m):
    m.prop("water_tower", "Water Tower", 12, 4)
    m.person("ArmedTarget", "Marksman", 12, 4, y=10, yaw=-100)
    m.person("Target", "Spotter", 9, -9, yaw=-90)
    m.person("Bystander", "Late Walker", 4, 12, yaw=150)
    m.person("Bystander", "Night Owl", 18, -4, yaw=-120)


def m_train(m):
    for k, x in enumerate((-8, 6)):
        m.prop("Wall", "Wagon %d" % k, x, 19, scale=[12, 3, 3], y=1.5)
    m.person("Target", "Seller 1", 8, -3, yaw=45)
    m.person("Target", "Seller 2", 13, -1, yaw=225)
    m.person("Bystander", "Yard Hand", 16, 8, yaw=-100)
    m.person("WalkingBystander", "Worker 1", -10, 11, walk_to=(15, 11))
    m.person("WalkingBystander", "Worker 2", 15, -14, walk_to=(-10, -14))


def m_panic(m):
    m.person("WalkingTarget", "Armed Man 1", -12, -10, walk_to=(15, 12))
    m.person("WalkingTarget", "Armed Man 2", 15, -12, walk_to=(-12, 10))
    for k, (a, b) in enumerate([((-10, 14), (14, 14)), ((10, 16), (10, -16)), ((-14, 0), (16, 2))]):
        m.person("WalkingBystander", "Runner %d" % (k + 1), a[0], a[1], walk_to=b)


def m_embassy(m):
    m.prop("Wall", "Post Wall", 17, 0, scale=[0.5, 2.5, 8], y=1.25)
    m.person("Hostage", "Post Guard 1", 15, -1.2, yaw=-90)
    m.person("Hostage", "Post Guard 2", 15, 1.2, yaw=-90)
    gun = lambda name, active: {"name": name, "id": m.ident(name), "active": active, "position": [0.3, 1.1, 0.3],
                                "scale": [0.06, 0.08, 0.6], "components": [{"type": "ShapeRenderer", "fields": {
                                    "shape": "box", "color": [0.05, 0.05, 0.05, 1]}}]}
    runner_gun, idle_gun = gun("Runner Gun", True), gun("Idle Gun", False)
    m.person("WalkingTarget", "Intruder", -14, -14, walk_to=(12, 0), children=[runner_gun, idle_gun])
    m.person("Target", "Lookout", -4, 8, yaw=90)
    ident = m.volume("Guard Post", 12, 0, (3, 4), components=[
        {"type": "gunExchange", "fields": {"runnerGun": "#" + runner_gun["id"], "idleGun": "#" + idle_gun["id"],
                                           "innocent": ["#m%d_postguard1:Animator" % m.i, "#m%d_postguard2:Animator" % m.i],
                                           "ad": "#m%d_guardpostshots:AudioSource" % m.i}}])
    m.children.append({"name": "Guard Post Shots", "id": m.ident("Guard Post Shots"),
                       "components": [{"type": "AudioSource", "fields": {"clip": "shot_rifle"}}]})
    del ident


def m_getaway(m):
    # The car comes down the street at 2 m/s, stops 17.5 s in to let the man with the case out,
    # drives on 5 s later and is out of town at the square's west edge 10 s after that; the man
    # walks for the alley on the north side.
    car = m.ident("Getaway Car")
    wheels = ["#%s/Car/Wheel %d:rotateWheels" % (car, k) for k in range(4)]
    courier = m.person("WalkingTarget", "Case Man", 3, 9, walk_to=(-14, 16), active=False)
    m.children.append({"name": "Getaway Car", "id": car, "position": [36, 0, 6], "components": [
        {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
        {"type": "BoxCollider", "fields": {"size": [4.2, 1.2, 1.9], "center": [0, 0.6, 0]}},
        {"type": "carMover", "fields": {"speed": 2, "wheels": wheels, "enemySuitCase": "#" + courier}}],
        "children": [place(CITY + "Car", "Car", [0, 0, 0]),
                     place(PEOPLE + "Target", "Driver", [0.3, 0.3, -0.4], ident=m.ident("Driver"))]})
    m.targets.append("Driver")
    m.seen += [(30, 2, 6), (4, 2, 6), (-19, 2, 6)]
    m.person("Bystander", "Onlooker 1", 10, -4, yaw=20)
    m.person("Bystander", "Onlooker 2", -6, -6, yaw=-30)
    m.volume("Car Stop", 1, 6, (1, 4), tag="carStop")
    m.volume("Town Edge", -19, 6, (2, 5), tag="escape", components=[{"type": "enemyEscape"}])
    m.volume("Alley", -14, 16, (2, 2), tag="escape", components=[{"type": "enemyEscape"}])


def m_museum(m):
    m.prop("Car", "Van", -6, 12)
    guard = m.person("WalkingBystander", "Night Guard", 12, 6, walk_to=(2, -6))
    thief = m.ident("Thief")
    m.children.append(place(PEOPLE + "Attacker", "Thief", [10, 0, -8], ident=thief, rotation=[0, -90, 0], overrides={
        "enemyNPC2.destination": "#m%d_goalnightguard" % m.i, "enemyNPC2.innocentAnim": "#%s:Animator" % guard,
        "enemyNPC2.bulletFire": "#%s:AudioSource" % thief}))
    m.targets.append("Thief")
    m.seen.append((10, HEAD, -8))
    m.person("Target", "Loader", -2, 12, yaw=90)
    m.person("Bystander", "Cleaner", 16, 14, yaw=-150)
    # The guard's round ends at the gallery door, where the thief waits for him.
    m.volume("Gallery Door", 2, -6, (3, 3), components=[{"type": "enemyAttack"}])


def m_suicide(m):
    m.prop("Wall", "Checkpoint", 16, 8, scale=[0.5, 1.2, 8], y=0.6)
    bomber = m.ident("Bomber")
    m.children.append(place(PEOPLE + "WalkingTarget", "Bomber", [-14, 0, -16], ident=bomber, overrides={
        "enemyNPC.destination": "#" + m.point("Goal Bomber", 12, 8),
        BODY_PATH + "/enemyHealth.parent": "#" + bomber, HEAD_PATH + "/enemyHealth.parent": "#" + bomber,
        BODY_PATH + "/enemyHealth.blast": CITY + "Explosion", HEAD_PATH + "/enemyHealth.blast": CITY + "Explosion"}))
    m.targets.append("Bomber")
    m.seen += [(-14, HEAD, -16), (12, HEAD, 8)]
    m.person("Bystander", "Soldier 1", 14, 9.5, yaw=-90)
    m.person("Bystander", "Soldier 2", 14, 6, yaw=-90)
    m.person("Bystander", "Traveller", 17, -6, yaw=-90)
    m.volume("Checkpoint Gate", 12, 8, (2, 2), tag="sucide")


def m_prison(m):
    m.prop("Wall", "Fence", 20.5, 0, scale=[0.3, 3, 40], y=1.5)
    for k, z in enumerate((-12, 0, 12)):
        m.person("WalkingTarget", "Prisoner %d" % (k + 1), -8, z, walk_to=(18, z))
        m.volume("Fence Gap %d" % (k + 1), 18, z, (2, 2), tag="escape")
    for k, z in enumerate((-6, 6)):
        m.person("Officer", "Prison Guard %d" % (k + 1), 22.5, z, yaw=-90)


def m_sprint(m):
    # A yard of warehouses fenced in waist high: three lanes joined at alternate ends, so a scout
    # runs the whole length three times (about 40 s at a sprint) to the door he vanishes through.
    fence = lambda name, x, z, sx, sz: m.prop("Wall", name, x, z, scale=[sx, 1.2, sz], y=0.6)
    fence("Yard South", 0, -20.5, 41, 0.4)
    fence("Yard North", 0, 20.5, 41, 0.4)
    fence("Yard West", -20.5, 0, 0.4, 41)
    fence("Yard East", 20.5, 0, 0.4, 41)
    fence("Row 1", -3.5, -7, 34, 0.4)
    fence("Row 2", 3.5, 7, 34, 0.4)
    m.person("WalkingTarget", "Scout 1", -18, -17, walk_to=(18, 10))
    m.person("WalkingTarget", "Scout 2", 18, 17, walk_to=(-18, -10))
    for k, (x, z) in enumerate([(18, 10), (-18, -10)]):
        m.volume("Warehouse Door %d" % (k + 1), x, z, (2, 2), tag="escape", components=[{"type": "enemyEscape"}])
    # Two night workers outside the yard's far fence, in the line of a shot gone long.
    m.person("Bystander", "Night Worker 1", 22.5, -13, yaw=-90)
    m.person("Bystander", "Night Worker 2", 22.5, 14, yaw=-90)


def m_patrol(m):
    for k, (a, b) in enumerate([((-2, -12), (18, -12)), ((18, 0), (-2, 0)), ((-2, 12), (18, 12))]):
        m.person("WalkingTarget", "Patrol %d" % (k + 1), a[0], a[1], walk_to=b)
    m.person("Bystander", "Resident 1", 12, -6, yaw=-90)
    m.person("Bystander", "Resident 2", 8, 6, yaw=-90)


def m_harbour(m):
    case = lambda name, active: {"name": name, "id": m.ident(name), "active": active, "position": [0.35, 0.5, 0],
                                 "scale": [0.12, 0.35, 0.45], "components": [{"type": "suitCase"}, {
                                     "type": "ShapeRenderer", "fields": {"shape": "box", "color": [0.3, 0.2, 0.1, 1]}}]}
    mine, theirs = case("Money Case", True), case("Arms Case", False)
    # The cases change hands in passing at the meeting point; each dealer walks on with his side of
    # the deal, one to a boat, one to a car, and the deal is done when the first gets there.
    m.person("WalkingTarget", "Dealer A", -18, -14, walk_to=(19, 10), children=[mine])
    m.person("WalkingTarget", "Dealer B", 20, 8, walk_to=(-19, -11.5), children=[theirs])
    m.person("Bystander", "Harbour Hand 1", 12, -12, yaw=-60)
    m.person("Bystander", "Harbour Hand 2", -6, 14, yaw=120)
    m.volume("Meeting Point", 4, 0, (2.4, 2), components=[{"type": "suitCaseExchange", "fields": {
        "innocentSuitCase": "#" + mine["id"], "enemySuitCase": "#" + theirs["id"]}}])
    for k, (x, z) in enumerate([(19, 10), (-19, -11.5)]):
        m.volume("Getaway %d" % (k + 1), x, z, (2, 2), tag="escape", components=[{"type": "enemyEscape"}])


def m_airfield(m):
    m.prop("Wall", "Plane", 19, 0, scale=[6, 2, 12], y=1)
    for k, (x, z) in enumerate([(-12, -14), (-14, 0), (-12, 14)]):
        m.person("WalkingTarget", "Pilot %d" % (k + 1), x, z, walk_to=(15, z * 0.2))
    m.volume("Plane Door", 15.5, 0, (3, 10), tag="escape", components=[{"type": "enemyEscape"}])
    m.person("Bystander", "Ground Crew 1", 20, -10, yaw=-90)
    m.person("Bystander", "Ground Crew 2", 21, 9, yaw=-90)


def m_last(m):
    people = m.ident("People")
    group = {"name": "People", "id": people, "active": False, "children": []}
    before = len(m.children)
    m.person("Target", "Leader", 16, 0, yaw=-90)
    m.person("Target", "Bodyguard 1", 13, -4, yaw=-90)
    m.person("Target", "Bodyguard 2", 13, 4, yaw=-90)
    m.person("Bystander", "Aide 1", 18, -9, yaw=-90)
    m.person("Bystander", "Aide 2", 18, 9, yaw=-90)
    group["children"] = m.children[before:]
    del m.children[before:]
    m.children.append(group)
    screen, text, nxt = m.ident("Intercept"), m.ident("Intercept Text"), m.ident("Intercept Next")
    m.children.append({"name": "Intercept Canvas", "components": [{"type": "Canvas", "fields": {"sortOrder": 5,
                                                                                              "designSize": DESIGN}}],
                       "children": [{"name": "Intercept", "id": screen, "rect": full(), "components": [
                           {"type": "Image", "fields": {"color": [0, 0.02, 0, 0.96]}},
                           {"type": "textTyper", "fields": {
                               "message": ["INTERCEPT: THE LEADER IS OUT. GO."], "textComp": "#%s:Text" % text,
                               "NextButton": "#%s:Button" % nxt, "MissionScreen": "#" + screen,
                               "GameplayOBJ": "#" + people}}],
                           "children": [
                               {"name": "Message", "id": text, "rect": rect([0.5, 0.6], [0, 0], [900, 120]),
                                "components": [{"type": "Text", "fields": {"fontSize": 34, "color": [0.3, 1, 0.4, 1]}}]},
                               button("Next", "NEXT", [0.5, 0.3], [0, 0], target="#%s:textTyper" % screen,
                                      ident=nxt, interactable=False)]}]})


def shootout_a(m):
    m_shootout(m, [(-6, 6), (-6, -6)], [(10, 7), (13, -1), (9, -9)], 2, 45)


def shootout_b(m):
    m_shootout(m, [(-6, -12), (-6, 12)], [(12, -9), (15, -2), (12, 5), (15, 12)], 2, 50)


# Mission by index, with its bullets.
BUILDERS = [
    (m_informant, 3), (m_docks, 4), (m_courier, 3), (m_convoy, 5), (m_market, 5),
    (lambda m: m_hostage(m, [(5.2, 1.0)]), 2), (m_bridge, 4), (shootout_a, 5), (m_runners, 5), (m_bomb, 4),
    (m_nest, 4), (m_train, 4), (m_panic, 4), (m_embassy, 4), (m_getaway, 4),
    (m_museum, 4), (lambda m: m_hostage(m, [(5.2, 1.0), (5.2, -1.0)]), 2), (m_suicide, 3), (shootout_b, 6),
    (m_prison, 5), (m_sprint, 5), (m_patrol, 5), (m_harbour, 4), (m_airfield, 5), (m_last, 4),
]


def look_settings(i, points, turn=0):
    """The start angles face the middle of what the mission shows, turned by `turn` degrees; the yaw
    limits leave room on both sides of its widest points and of the start."""
    h = tower_height(i)
    eye = (TOWER[0] + 3.3, h + EYE, TOWER[1])
    yaws, pitches = [], []
    for x, y, z in points:
        dx, dy, dz = x - eye[0], y - eye[1], z - eye[2]
        yaws.append(math.degrees(math.atan2(dx, dz)))
        pitches.append(math.degrees(math.atan2(dy, math.hypot(dx, dz))))
    lo, hi = min(yaws), max(yaws)
    yaw = (lo + hi) / 2 + turn
    return {"min": r2(min(lo, yaw) - 25), "max": r2(max(hi, yaw) + 25), "yaw": r2(yaw),
            "pitch": r2(sum(pitches) / len(pitches))}


SCENE_LIGHTS = 8  # the most lights the drawing keeps at once: the moon's, the lamps' and the targets'


def lit_lamps(m):
    """The lights of the square's street lamps: as many as the drawing keeps besides the moon and a
    rim light on each target, those nearest what the mission shows first."""
    room = min(len(LAMPS), SCENE_LIGHTS - 1 - len(m.targets))
    near = lambda lamp: min(math.hypot(lamp[0] - x, lamp[1] - z) for x, _y, z in m.seen)
    return [lamp_light("Lamp Light %d" % k, x, z) for k, (x, z) in enumerate(sorted(LAMPS, key=near)[:room])]


def mission(i):
    builder, bullets = BUILDERS[i]
    m = Mission(i, bullets)
    builder(m)
    h = tower_height(i)
    cx, cz = centre(i)
    start = m.ident("Start")  # at the roof's edge, so a steep shot clears the roof
    cam = m.ident("Kill Camera")
    m.children += lit_lamps(m)
    root = {"name": "Mission %d" % (i + 1), "id": "mission%d" % i, "active": False, "position": [cx, 0, cz],
            "components": [{"type": "checkEnemyDead", "fields": {
                "totalEnemies": len(m.targets), "levelIndex": i + 2, "camera": "#" + cam}}],
            "children": [{"name": "Start", "id": start, "position": vec(TOWER[0] + 3.3, h, TOWER[1])},
                         {"name": "Kill Camera", "id": cam, "tag": "cutScene", "active": False,
                          "position": [0, 6, 0], "components": [{"type": "lookAt"}],
                          "children": [{"name": "Lens", "tag": "MainCamera", "components": [
                              {"type": "Camera", "fields": {"fieldOfView": 50, "farClipPlane": 600,
                                                            "clearColor": [0.02, 0.03, 0.07, 1]}}]}]}] + m.children}
    return root, m, look_settings(i, m.seen, m.turn)


def read_table():
    with open(os.path.join(ROOT, "sniper_missions.json"), encoding="utf-8") as f:
        table = json.load(f)["missions"]
    assert len(table) == MISSIONS, "sniper_missions.json lists %d missions, the scene has %d" % (len(table), MISSIONS)
    return table


def scene():
    table = read_table()
    built = [mission(i) for i in range(MISSIONS)]
    looks = [b[2] for b in built]
    pivot = "#player/FPS Camera/Main Camera/FPS Weapons/Weapon Pivot V Bob/Rifle %d"
    rifle_overrides = {"FPS Camera/Main Camera/FPS Weapons/Weapon Pivot V Bob/Rifle %d/WeaponBehavior.headShot" % k:
                       "#headshot" for k in range(1, RIFLES + 1)}
    manager = {"name": "SniperController", "id": "sc", "components": [
        {"type": "gamePlayManager", "fields": {
            "levelTrue": ["#mission%d" % i for i in range(MISSIONS)],
            "headerString": [t["title"] for t in table], "discriptionString": [t["briefing"] for t in table],
            "headerText": "#title:Text", "discriptionText": "#briefing:Text",
            "pauseHeaderText": "#ptitle:Text", "pauseDiscriptionText": "#pbrief:Text",
            "missionPanel": "#missionpanel", "player": "#player",
            "playerPositions": ["#m%d_start" % i for i in range(MISSIONS)],
            "minimumX": [l["min"] for l in looks], "maximumX": [l["max"] for l in looks],
            "rotaionsX": [l["yaw"] for l in looks], "rotatiosY": [l["pitch"] for l in looks],
            "TouchButtonScript": "#scopebutton", "touchPanel": "#touch",
            "helpText": "#help", "helpTextShadow": "#helpshadow"}},
        {"type": "SniperController", "fields": {
            "fpsWeapon": "#player/FPS Camera/Main Camera/FPS Weapons",
            "sniper": [pivot % k for k in range(1, RIFLES + 1)],
            "sniperImage": ["#scope%d" % k for k in range(1, RIFLES + 1)],
            "slider": "#zoom", "zoomSlider": "#zoomslider:Slider",
            "levelBullets": [b[1].bullets for b in built],
            "bullets": ["#bullet%d" % k for k in range(10)],
            "missionFailedPanel": "#failpanel", "missionFailedString": FAIL_REASONS,
            "afterShot": [{"target": SC, "op": "sliderHide2"}]}},
        {"type": "gameManager", "fields": {"pausePanel": "#pausepanel", "coveredControls": ["#touch", "#zoom"]}},
        {"type": "CoinsManager", "fields": {"cashText": "#cash:Text"}}]}
    objects = [
        {"use": "templates/environment.json#Night", "name": "Environment",
         # A deep blue night over the city's glow at the horizon, fog that swallows the far blocks
         # but leaves a mission's square clear, and a cold moon.
         "overrides": {"Moon/Light.intensity": 0.8, "Moon/Light.color": [0.62, 0.72, 1, 1],
                       "Environment.ambientIntensity": 0.85,
                       "Environment.skyColor": [0.008, 0.012, 0.04, 1],
                       "Environment.horizonColor": [0.1, 0.1, 0.17, 1],
                       "Environment.fogStart": 70, "Environment.fogEnd": 360, "Environment.shadowDistance": 90}},
        city(),
        {"name": "Missions", "children": [b[0] for b in built]},
        place(RIG, "FPS Player", [0, 20, 0], ident="player", overrides=rifle_overrides),
        hud(),
        manager,
        {"name": "fireAudio", "components": [{"type": "AudioSource", "fields": {"clip": "shot_pistol"}}]},
    ]
    return {"scene": "NightSniper", "objects": objects}



def main():
    write("templates/city.json", city_templates())
    write("templates/people.json", people_templates())
    write("templates/sniper.json", sniper_rig())
    write("scenes/NightSniper.json", scene())


if __name__ == "__main__":
    main()
