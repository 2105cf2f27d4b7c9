#!/usr/bin/env python3
"""Writes the two commando maps (content/scenes/Smokefactory.json and DustIndia.json) and the templates
they share: the mission controller with its HUD and screens (content/templates/mission.json), the
player rig with its weapons (player.json) and the enemy soldier (enemy.json).

The maps share one layout rule: fifteen spawn points on a ring, each level's enemies gathered in
front of its spawn point, ten waves of two near the middle. What differs is each map's environment
and colours. Each map keeps its play content under one root, "Gameplay"; a map with an opening cut
scene hides that root in the file and lets the cut scene show it. Edit this file and run it again
rather than editing the generated scenes by hand.
"""

import json
import math
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
LEVELS = 15
RING = 60.0
PLAYER = "templates/player.json#FPS Player"
ENEMY = "templates/enemy.json#Enemy"
MISSION = "templates/mission.json#GameController"
AMBIENT = "templates/ambient.json#"
PICKUPS = "templates/pickups.json#"
CUTSCENE = "templates/cutscene.json#OpeningCutScene"
PICKUP_SPAWNS = (0, 5, 10)


def kills_needed(level):
    return 5 if level == 0 else level + 7


def box(name, position, scale, color, layer=0, tag=None, trigger=False):
    o = {"name": name, "position": position, "scale": scale, "layer": layer,
         "components": [{"type": "ShapeRenderer", "fields": {"shape": "box", "color": color}},
                        {"type": "BoxCollider", "fields": {"isTrigger": trigger}}]}
    if tag:
        o["tag"] = tag
    return o


def environment(m):
    ground = box("Ground", [0, -0.5, 0], [220, 1, 220], m["ground"])
    parts = [ground]
    for i, (x, z, w, h, d) in enumerate(m["buildings"]):
        parts.append(box("Building %d" % i, [x, h / 2, z], [w, h, d], m["building"]))
    for i in range(12):
        a = i * math.tau / 12 + 0.3
        parts.append(box("Crate %d" % i, [round(35 * math.cos(a), 2), 0.6, round(35 * math.sin(a), 2)],
                         [1.2, 1.2, 1.2], m["crate"], layer=1))
    parts.append(box("Water", [m["water"][0], 0.02, m["water"][1]], [18, 0.05, 12], [0.15, 0.35, 0.6, 0.8],
                     layer=18, tag="Water", trigger=True))
    for i, (x, z) in enumerate([(-110, 0), (110, 0), (0, -110), (0, 110)]):
        along_x = z != 0
        parts.append(box("Wall %d" % i, [x, 3, z], [220 if along_x else 1, 6, 1 if along_x else 220],
                         m["building"]))
    return {"name": m["scene"] + " Environment", "id": "env", "children": parts}


def ring_point(level, radius):
    a = level * math.tau / LEVELS
    return [round(radius * math.cos(a), 2), 0, round(radius * math.sin(a), 2)]


def enemy(name, position):
    return {"use": ENEMY, "name": name, "position": position}


def level_group(level):
    spawn = ring_point(level, RING)
    inward = [-spawn[0] / RING, 0, -spawn[2] / RING]
    side = [-inward[2], 0, inward[0]]
    enemies = []
    n = kills_needed(level)
    for e in range(n):
        row, col = divmod(e, 6)
        along = 18 + row * 5
        across = (col - 2.5) * 3.5
        p = [round(spawn[0] + inward[0] * along + side[0] * across, 2), 0,
             round(spawn[2] + inward[2] * along + side[2] * across, 2)]
        enemies.append(enemy("Enemy %d" % e, p))
    return {"name": "Level%d" % level, "id": "level%d" % level, "active": False, "children": enemies}


def place(template, name, position, rotation=None, overrides=None, ident=None):
    o = {"use": template, "name": name, "position": position}
    if rotation:
        o["rotation"] = rotation
    if overrides:
        o["overrides"] = overrides
    if ident:
        o["id"] = ident
    return o


def offset(p, dx, dz, y=None):
    return [round(p[0] + dx, 2), p[1] if y is None else y, round(p[2] + dz, 2)]


def pickups():
    # In a line ahead of a spawn point (the player spawns facing +z), one after another.
    placed = []
    for i in PICKUP_SPAWNS:
        spawn = ring_point(i, RING)
        placed += [place(PICKUPS + "GrenadePickup", "Grenade Pickup %d" % i, offset(spawn, 0, 4, 1)),
                   place(PICKUPS + "HealthPickup", "Health Pickup %d" % i, offset(spawn, 0, 7, 1)),
                   place(PICKUPS + "GunPickup", "Gun Pickup %d" % i, offset(spawn, 0, 10, 0.5))]
    return {"name": "Pickups", "children": placed}


def ambience(m):
    fans, edges = [], []
    for i, (x, z, w, h, d) in enumerate(m["buildings"][:3]):
        front = [x, 0, round(z - d / 2, 2)]
        fans.append(place(AMBIENT + "Fan", "Fan %d" % i, offset(front, 0, -0.3, round(h * 0.6, 2))))
        edges.append(place(PICKUPS + "ClimbEdge", "Climb Edge %d" % i, offset(front, w / 4, -0.6, 0.5)))
    x, z, w, h, d = m["buildings"][1]
    # The helicopter's beat is centred on the map, high above the roofs; the car's triangle runs
    # round the open ground south of the ring.
    return [
        {"name": "Helicopter Path", "position": [-48.8, 45, -14],
         "children": [place(AMBIENT + "Helicopter", "Helicopter", [0, 0, 0])]},
        {"name": "Patrol Route", "position": [65.7, 0, -271.8],
         "children": [place(AMBIENT + "PatrolCar", "Patrol Car", [0, 0, 0])]},
        {"name": "Fans", "children": fans},
        place(AMBIENT + "FlickeringLight", "Flickering Light", [x, round(h + 1, 2), round(z - d / 2 - 1, 2)]),
        {"name": "Climb Edges", "children": edges},
    ]


def hazards(m):
    x, z = m["launcher"]
    return [
        {"name": "Instaniateobjects"},
        place(PICKUPS + "RocketLauncher", "Rocket Launcher", [x, 3, z]),
        place(PICKUPS + "BlastZone", "Blast Zone", [x, 3, z + 10]),
    ]


def squad():
    # Two riflemen who fall in behind the player wherever the level starts.
    members = [{"name": "Squad Member %d" % i, "id": "member%d" % i, "position": [3 + 2 * i, 0, -3],
                "components": [{"type": "NavAgent", "fields": {"speed": 5}}, {"type": "SquadFollower"}],
                "children": [{"name": "Model", "position": [0, 0.9, 0], "scale": [0.6, 1.8, 0.4],
                              "components": [{"type": "ShapeRenderer", "fields": {
                                  "shape": "capsule", "color": [0.25, 0.4, 0.3, 1]}}]}]}
               for i in range(2)]
    return {"name": "Squad", "components": [{"type": "SquadMemberSetter", "fields": {
        "captain": "#player:SquadLeader", "squadMembers": ["#member%d:SquadFollower" % i for i in range(2)]}}],
        "children": members}


def scene(m):
    waves = []
    for w in range(10):
        p = ring_point(w * 1.5, 12)
        waves.append({"name": "Wave%d" % w, "id": "wave%d" % w, "active": False,
                      "children": [enemy("Enemy 0", [p[0] - 1.5, 0, p[2]]),
                                   enemy("Enemy 1", [p[0] + 1.5, 0, p[2]])]})
    play = [
        {"name": "MapSpawn", "id": "mapspawn"},
        {"use": PLAYER, "name": "FPS Player", "id": "player", "position": [0, 1, 0]},
        {"name": "Spawnpoints", "children": [
            {"name": "Spawnpoint%d" % i, "id": "spawn%d" % i, "position": [p[0], 1, p[2]]}
            for i, p in ((i, ring_point(i, RING)) for i in range(LEVELS))]},
        {"name": "Levels", "children": [level_group(i) for i in range(LEVELS)]},
        {"name": "Wave Manager", "components": [
            {"type": "WaveSpawner", "fields": {"waves": ["#wave%d" % w for w in range(10)]}}],
         "children": waves},
        {"name": "Companion", "id": "companion", "active": False, "layer": 13,
         "components": [{"type": "NpcHealth", "fields": {"isCompanion": True, "hitPoints": 300}},
                        {"type": "CapsuleCollider"},
                        {"type": "ShapeRenderer", "fields": {"shape": "capsule", "color": [0.2, 0.45, 0.85, 1]}}],
         "children": [{"name": "Body", "tag": "CompanionHitBox", "layer": 13,
                       "components": [{"type": "HitBox"}, {"type": "BoxCollider", "fields": {"isTrigger": True}}]}]},
        {"use": MISSION, "name": "GameController", "overrides": {
            "GameController.MapSpawn": "#mapspawn",
            "GameController.Env": "#env",
            "GameController.Levels": ["#level%d" % i for i in range(LEVELS)],
            "GameController.Spawnpoints": ["#spawn%d" % i for i in range(LEVELS)],
            "GameController.FpsPlyer": "#player",
            "GameController.CurrentWeapon": "#player",
            "GameController.fpsWeapon": "#player/Camera Holder/Main Camera/FPS Weapons",
            "GameController.CompanionAi": "#companion"}},
        place(PICKUPS + "CompanionMarker", "Companion Marker", [0, 0, 0],
              overrides={"CompanionScript.Companion": "#companion"}),
        *hazards(m), pickups(), squad(), *ambience(m),
    ]
    objects = [
        {"name": "Directional Light", "rotation": [50, -30, 0],
         "components": [{"type": "Light", "fields": {"type": "directional", "intensity": 1.1, "color": m["sun"]}}]},
        {"name": "Gameplay", "id": "gameplay", "active": not m["cutscene"], "children": play},
    ]
    if m["cutscene"]:
        objects.append(place(CUTSCENE, "Opening Cut Scene", [0, 0, 0], overrides={
            "cutsceneHandler.gameplay": "#gameplay", "CutScene/Script/CutSceneScript.Gameplay": "#gameplay"}))
    return {"scene": m["scene"], "templates": [environment(m)], "objects": objects}


MAPS = [
    {"scene": "Smokefactory", "ground": [0.33, 0.31, 0.29, 1], "building": [0.45, 0.4, 0.36, 1],
     "crate": [0.55, 0.38, 0.2, 1], "sun": [1, 0.93, 0.85, 1], "water": [-20, 30],
     "cutscene": True, "launcher": (-70, -80),
     "buildings": [(25, 25, 14, 9, 10), (-30, 20, 10, 14, 18), (-25, -30, 20, 7, 8), (30, -22, 8, 18, 8),
                   (0, 48, 26, 6, 6), (5, -50, 12, 10, 12)]},
    {"scene": "DustIndia", "ground": [0.76, 0.64, 0.45, 1], "building": [0.84, 0.74, 0.56, 1],
     "crate": [0.6, 0.42, 0.25, 1], "sun": [1, 0.88, 0.7, 1], "water": [24, -32],
     "cutscene": False, "launcher": (75, 70),
     "buildings": [(20, 30, 12, 6, 12), (-28, 26, 16, 8, 10), (-22, -26, 10, 12, 10), (26, -26, 14, 5, 14),
                   (-48, 0, 6, 10, 30), (48, 4, 6, 8, 24)]},
]


WHITE = [1, 1, 1, 1]
GC = "#gc:GameController"


def rect(anchor, position, size, pivot=None):
    r = {"anchor": anchor, "position": position, "size": size}
    if pivot:
        r["pivot"] = pivot
    return r


def label(name, text, anchor, position, size, font=24, color=WHITE, ident=None, active=True):
    o = {"name": name, "rect": rect(anchor, position, size),
         "components": [{"type": "Text", "fields": {"text": text, "fontSize": font, "color": color}}]}
    if ident:
        o["id"] = ident
    if not active:
        o["active"] = False
    return o


def button(op, text, anchor, position, size=(220, 60), color=(0.15, 0.42, 0.78, 1), ident=None,
           target=GC, active=True):
    o = {"name": op, "rect": rect(anchor, position, list(size)),
         "components": [{"type": "Image", "fields": {"color": list(color)}},
                        {"type": "Button", "fields": {"onClick": [{"target": target, "op": op}]}}],
         "children": [label("Label", text, [0.5, 0.5], [0, 0], [size[0], size[1]], font=22)]}
    if ident:
        o["id"] = ident
    if not active:
        o["active"] = False
    return o


def panel(name, ident, color, children, active=False, anchor=(0.5, 0.5), size=(1280, 720), position=(0, 0)):
    return {"name": name, "id": ident, "active": active, "rect": rect(list(anchor), list(position), list(size)),
            "components": [{"type": "Image", "fields": {"color": color}}], "children": children}


def banner(name, ident, text, y, color=(0.95, 0.75, 0.1, 1)):
    return label(name, text, [0.5, 0.5], [0, y], [700, 70], font=44, color=list(color), ident=ident, active=False)


def totals(names):
    rows = []
    for i, (title, name) in enumerate(zip(("KILLS", "HEADSHOTS", "COINS"), names)):
        rows.append(label(title.title() + " Title", title, [0.5, 0.5], [-120, 90 - 60 * i], [220, 50], font=28))
        rows.append(label(name, "0", [0.5, 0.5], [120, 90 - 60 * i], [220, 50], font=28, ident=name))
    return rows


def mission_template():
    touch = []
    for i, (control, text, x, y) in enumerate([("fire", "FIRE", -110, 150), ("reload", "R", -230, 90),
                                              ("jump", "JUMP", -110, 290), ("crouch", "C", -230, 210),
                                              ("scope", "AIM", -250, 330), ("grenade", "G", -340, 150)]):
        touch.append({"name": "Touch " + text.title(), "rect": rect([1, 0], [x, y], [100, 100]),
                      "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.25]}},
                                     {"type": "TouchButton", "fields": {"control": control}}],
                      "children": [label("Label", text, [0.5, 0.5], [0, 0], [100, 100], font=22)]})
    touch.insert(0, {"name": "Move Stick", "rect": rect([0, 0], [170, 170], [220, 220]),
                     "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.18]}},
                                    {"type": "MoveStick", "fields": {"radius": 110}}]})
    touch.insert(1, {"name": "Look Area", "rect": rect([0.62, 0.5], [0, 0], [640, 720]),
                     "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}, {"type": "LookArea"}]})
    success = panel("SuccessScreen", "success", [0.05, 0.12, 0.08, 0.92], [
        label("Title", "MISSION COMPLETE", [0.5, 0.5], [0, 230], [800, 80], font=52, color=[0.4, 1, 0.5, 1]),
        *totals(("Victrykills", "VictoryHead", "VictoryCoins")),
        button("moveToNextLevel", "NEXT", [0.5, 0.5], [-250, -180]),
        button("replay", "REPLAY", [0.5, 0.5], [0, -180]),
        button("moveToHome", "HOME", [0.5, 0.5], [250, -180]),
        button("RateUs", "RATE US", [0.5, 0.5], [0, -260], size=(180, 50))])
    failed = panel("LevelFail", "failed", [0.14, 0.04, 0.04, 0.92], [
        label("Title", "MISSION FAILED", [0.5, 0.5], [0, 230], [800, 80], font=52, color=[1, 0.35, 0.3, 1]),
        label("FailedReasonText", "YOU KILLED AN INNOCENT", [0.5, 0.5], [0, 160], [800, 50], font=26,
              ident="reason", active=False),
        *totals(("FailedKills", "FailedHead", "FailedCoins")),
        button("replay", "RETRY", [0.5, 0.5], [-250, -180]),
        button("ModeSelection", "MODES", [0.5, 0.5], [0, -180]),
        button("moveToHome", "HOME", [0.5, 0.5], [250, -180]),
        button("ShowRewardedVideo", "WATCH VIDEO", [0.5, 0.5], [0, -260], size=(240, 50))])
    paused = panel("PauseScreen", "pause", [0, 0, 0, 0.75], [
        label("Title", "PAUSED", [0.5, 0.5], [0, 220], [600, 80], font=56),
        button("ResumeGame", "RESUME", [0.5, 0.5], [0, 90]),
        button("Goback", "LEVELS", [0.5, 0.5], [0, 10]),
        button("moveToHome", "HOME", [0.5, 0.5], [0, -70]),
        {"name": "Sound", "id": "pausesound", "rect": rect([0.5, 0.5], [0, -170], [300, 60]),
         "components": [{"type": "PauseSoundOnOff", "fields": {"SoundOn": "#pauseon", "SoundOff": "#pauseoff"}}],
         "children": [button("SoundOFFF", "SOUND: ON", [0.5, 0.5], [0, 0], ident="pauseon",
                             target="#pausesound:PauseSoundOnOff"),
                      button("SoundOnn", "SOUND: OFF", [0.5, 0.5], [0, 0], ident="pauseoff",
                             target="#pausesound:PauseSoundOnOff", color=(0.4, 0.4, 0.4, 1))]}])
    hud = [
        label("Clock", "00 : 00", [0.5, 1], [0, -40], [260, 56], font=40, ident="clock"),
        label("Kills Title", "KILLS", [0, 1], [110, -40], [160, 40], font=22),
        label("DeadEnemiesCount", "0", [0, 1], [210, -40], [60, 40], font=30, ident="dead"),
        label("Of", "/", [0, 1], [245, -40], [20, 40], font=30),
        label("TotalEnemies", "0", [0, 1], [285, -40], [60, 40], font=30, ident="total"),
        label("Mission Title", "MISSION", [0, 1], [110, -85], [160, 36], font=20),
        label("Currentmission", "1", [0, 1], [210, -85], [60, 36], font=24, ident="mission"),
        label("Coins", "0", [1, 1], [-230, -40], [160, 40], font=28, ident="coins", color=[1, 0.85, 0.2, 1]),
        {"name": "Health", "rect": rect([0, 1], [210, -130], [300, 22]),
         "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}],
         "children": [{"name": "HEALTHbAR", "id": "health", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                    "size": [0, 0]},
                       "components": [{"type": "Image", "fields": {"color": [0.85, 0.1, 0.1, 1]}}]}]},
        label("AmmoTexting", "0", [1, 0], [-90, 30], [140, 44], font=34, ident="ammo"),
        {"name": "Crosshair", "id": "crosshair", "rect": rect([0.5, 0.5], [0, 0], [16, 16]),
         "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.8]}}]},
        {"name": "MiniMap", "id": "minimap", "rect": rect([1, 1], [-90, -150], [150, 150]),
         "components": [{"type": "Image", "fields": {"color": [0.1, 0.2, 0.1, 0.6]}}]},
        {"name": "Touch-Panel", "id": "controls", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "children": touch},
        button("PauseGame", "II", [0, 1], [40, -40], size=(60, 60)),
        button("SoundOn", "SOUND OFF", [1, 1], [-90, -260], size=(150, 44), ident="soundon", active=False,
               color=(0.4, 0.4, 0.4, 1)),
        button("SoundOff", "SOUND ON", [1, 1], [-90, -260], size=(150, 44), ident="soundoff"),
        button("MusicOn", "MUSIC OFF", [1, 1], [-90, -310], size=(150, 44), ident="musicon", active=False,
               color=(0.4, 0.4, 0.4, 1)),
        button("MusicOff", "MUSIC ON", [1, 1], [-90, -310], size=(150, 44), ident="musicoff"),
        button("GiveKnife", "KNIFE", [0, 0.5], [80, 60], size=(120, 44)),
        button("GivePistol", "PISTOL", [0, 0.5], [80, 10], size=(120, 44)),
        button("SelectDefaultWeapon", "GUN", [0, 0.5], [80, -40], size=(120, 44)),
        button("ShowRewardedVideo", "+HEALTH", [0, 0.5], [80, -110], size=(120, 44), ident="watch"),
        banner("Coins500", "coins500", "+500", 120),
        banner("LowAmmo", "lowammo", "LOW AMMO", -120, color=(1, 0.3, 0.2, 1)),
        banner("CompanionDeatheffect", "companiondead", "YOUR PARTNER IS DOWN", 200, color=(1, 0.4, 0.3, 1)),
        *[banner("Kill Effect %d" % i, "kill%d" % i, text, 60)
          for i, text in enumerate(["ENEMY DOWN", "NICE SHOT", "TARGET NEUTRALISED", "KILL CONFIRMED"])],
        banner("HeadshotImage", "headshot", "HEADSHOT", 10, color=(1, 0.2, 0.2, 1)),
        banner("DefeatEffect", "defeat", "YOU ARE DOWN", 0, color=(1, 0.2, 0.2, 1)),
        banner("VictoryEffect", "victory", "AREA CLEARED", 0, color=(0.4, 1, 0.5, 1)),
        success, failed, paused]
    fields = {
        "InstanceObjects": "#instances", "Coins500": "#coins500", "LowAmmo": "#lowammo",
        "CompanionDeatheffect": "#companiondead", "Killeffects": ["#kill%d" % i for i in range(4)],
        "WhatisThat": "what_is_that", "DefeatEffect": "#defeat", "VictoryEffect": "#victory",
        "SoundOnOFF": ["#soundon", "#soundoff"], "MusicOnOff": ["#musicon", "#musicoff"],
        "FailedKills": "#FailedKills:Text", "FailedHead": "#FailedHead:Text", "FailedCoins": "#FailedCoins:Text",
        "Victrykills": "#Victrykills:Text", "VictoryHead": "#VictoryHead:Text",
        "VictoryCoins": "#VictoryCoins:Text", "ControllerPanel": "#controls", "HeadshotImage": "#headshot",
        "WatchVideoButton": "#watch", "CrosshairCanvs": "#crosshair", "time": "#clock",
        "DeadEnemiesCount": "#dead:Text", "TotalEnemies": "#total:Text", "SuccessScreen": "#success",
        "LevelFail": "#failed", "PauseScreen": "#pause", "MiniMap": "#minimap", "HEALTHbAR": "#health:Image",
        "FailedReasonText": "#reason", "AmmoTexting": "#ammo:Text", "Coins": "#coins:Text",
        "Currentmission": "#mission:Text"}
    root = {"name": "GameController", "id": "gc",
            "components": [{"type": "AudioSource", "enabled": False,
                            "fields": {"clip": "mission_click", "playOnAwake": True}},
                           {"type": "GameController", "fields": fields}],
            "children": [{"name": "InstanceObjects", "id": "instances"},
                         {"name": "HUD", "components": [{"type": "Canvas"}], "children": hud}]}
    return {"templates": [root]}


BULLETS = [0, 1, 13, 18]

# Slot: (name, shot sound, what differs from an automatic rifle). Slots missing here hold an empty
# placeholder so that slot numbers stay child indices.
WEAPONS = {
    1: ("Knife", "knife_swing", {"meleeSwingDelay": 0.25, "damage": 60, "range": 2.2, "fireRate": 0.6,
                                 "bulletsPerClip": 1}),
    2: ("Pistol", "shot_pistol", {"semiAuto": True, "damage": 25, "bulletsPerClip": 12, "ammo": 96,
                                  "fireRate": 0.18}),
    3: ("Carbine", "shot_rifle", {"damage": 22, "fireRate": 0.1}),
    4: ("Battle Rifle", "shot_rifle", {"damage": 30, "fireRate": 0.13, "bulletsPerClip": 20}),
    7: ("Assault Rifle", "shot_rifle", {"damage": 24, "fireRate": 0.095}),
    12: ("Grenade", "grenade_throw", {"fireOnRelease": True, "pullProjectileForce": True, "doReload": False,
                                      "nonReloadWeapon": True, "projectilePoolIndex": 1, "projectileForce": 18,
                                      "ammo": 3, "bulletsPerClip": 1, "fireRate": 0.8}),
    14: ("Field Rifle", "shot_rifle", {"damage": 26, "fireRate": 0.11}),
    15: ("Scout Rifle", "shot_rifle", {"damage": 24, "fireRate": 0.1}),
    16: ("Burst Rifle", "shot_rifle", {"burstFire": True, "damage": 26, "fireRate": 0.08}),
    17: ("Combat Shotgun", "shot_shotgun", {"projectileCount": 8, "bulletsToReload": 1, "bulletsPerClip": 8,
                                            "ammo": 64, "damage": 14, "fireRate": 0.7, "semiAuto": True,
                                            "shotSpread": 0.06, "range": 40}),
    18: ("Select Rifle", "shot_rifle", {"fireModeSelectable": True, "burstAndAuto": True, "damage": 26}),
    19: ("Heavy Rifle", "shot_rifle", {"damage": 34, "fireRate": 0.14}),
    20: ("Light Machine Gun", "shot_rifle", {"damage": 22, "fireRate": 0.08, "bulletsPerClip": 60, "ammo": 300}),
    21: ("Marksman Rifle", "shot_sniper", {"semiAuto": True, "damage": 60, "fireRate": 0.4, "bulletsPerClip": 10}),
    22: ("Compact SMG", "shot_pistol", {"damage": 16, "fireRate": 0.07, "bulletsPerClip": 32}),
    23: ("Storm Rifle", "shot_rifle", {"damage": 28, "fireRate": 0.1}),
    24: ("Elite Rifle", "shot_rifle", {"damage": 32, "fireRate": 0.09, "bulletsPerClip": 35}),
    25: ("Reserve Rifle", "shot_rifle", {"damage": 24, "fireRate": 0.1}),
}


def weapon(slot):
    if slot not in WEAPONS:
        return {"name": "Slot %d" % slot, "active": False}
    name, shot, extra = WEAPONS[slot]
    fields = {"weaponNumber": slot, "haveWeapon": True, "weaponMesh": "#mesh%d" % slot,
              "muzzleFlash": "#flash%d" % slot, "muzzleLightObj": "#light%d" % slot, "bulletMask": BULLETS, "fireSnd": shot, "reloadSnd": "reload",
              "reloadLastSnd": "reload", "noammoSnd": "empty_click", "readySnd": "weapon_ready",
              "pullSnd": "weapon_pull", "meleeSnd": "knife_swing", "spawnShell": False,
              "ammo": 240, "bulletsLeft": 30, "bulletsPerClip": 30, "barrelSmokeDuration": 0.6}
    fields.update(extra)
    fields["bulletsLeft"] = fields["bulletsPerClip"]
    length = 0.25 if slot in (1, 12) else 0.7
    return {"name": name, "active": False,
            "components": [{"type": "Animator", "fields": {"states": [{"name": "Idle", "length": 0.5, "loop": True}]}},
                           {"type": "WeaponBehavior", "fields": fields}],
            "children": [{"name": "Mesh", "id": "mesh%d" % slot, "position": [0.22, -0.2, 0.45],
                          "components": [{"type": "Animator"}],
                          "children": [{"name": "Body", "scale": [0.07, 0.1, length],
                                        "components": [{"type": "ShapeRenderer",
                                                        "fields": {"shape": "box", "color": [0.12, 0.12, 0.13, 1]}}]},
                                       {"name": "Muzzle Flash", "id": "flash%d" % slot, "position": [0, 0.02, length / 2 + 0.05],
                                        "scale": [0.12, 0.12, 0.12],
                                        "components": [{"type": "ShapeRenderer",
                                                        "fields": {"shape": "quad", "color": [1, 0.8, 0.3, 1]}}]},
                                       {"name": "Muzzle Light", "id": "light%d" % slot, "position": [0, 0.02, length / 2 + 0.1],
                                        "components": [{"type": "Light", "fields": {"range": 6, "intensity": 0}}]}]}]}


def effect(name, ident, color):
    return {"name": name, "id": ident, "components": [
        {"type": "ParticleSystem", "fields": {"playOnAwake": False, "startColor": color}}]}


def player_template():
    hud = {"name": "Ammo Displays", "children": [
        {"name": "Ammo Display", "id": "ammo", "components": [{"type": "AmmoDisplay"}]},
        {"name": "Ammo Display Shadow", "id": "ammoshadow", "components": [{"type": "AmmoDisplay"}]}]}
    rig = {"name": "FPS Player", "tag": "Player", "layer": 8,
           "components": [{"type": "InputState"},
                          {"type": "PlayerController", "fields": {"ammoDisplayObj": "#ammo",
                                                                  "ammoDisplayShadowObj": "#ammoshadow",
                                                                  "view": "#camera"}},
                          {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
                          {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                          {"type": "PlayerWalker", "fields": {"cameraHolder": "#holder"}},
                          {"type": "ViewAnimOffsets"}, {"type": "AimState"}, {"type": "SquadLeader"}],
           "children": [
               {"name": "Camera Holder", "id": "holder", "position": [0, 1.6, 0], "components": [{"type": "MouseLook"}],
                "children": [{"name": "Main Camera", "id": "camera", "tag": "MainCamera",
                              "components": [{"type": "Camera", "fields": {"fieldOfView": 65, "nearClipPlane": 0.05}},
                                             {"type": "Animator"}, {"type": "PlayerCamera"}],
                              "children": [{"name": "FPS Weapons",
                                            "components": [{"type": "AudioSource"}, {"type": "AudioSource"},
                                                           {"type": "AudioSource"},
                                                           {"type": "WeaponInventory",
                                                            "fields": {"weaponHolder": "#pivot", "switchTime": 0.3,
                                                                       "grenadeWeapon": 12}}],
                                            "children": [{"name": "Weapon Pivot V Bob", "id": "pivot",
                                                          "components": [{"type": "WeaponMount"}],
                                                          "children": [weapon(i) for i in range(26)]}]}]}]},
               {"name": "Impact Effects", "components": [
                   {"type": "ImpactEffects", "fields": {"bloodEffect": "#blood:ParticleSystem",
                                                        "sparkEffect": "#sparks:ParticleSystem",
                                                        "waterEffect": "#splash:ParticleSystem"}}],
                "children": [effect("Blood", "blood", [0.6, 0.05, 0.05, 1]),
                             effect("Sparks", "sparks", [1, 0.85, 0.4, 1]),
                             effect("Splash", "splash", [0.7, 0.8, 1, 1])]},
               {"name": "Object Pool", "components": [{"type": "ObjectPool", "fields": {
                   "registrations": [None, "Thrown Grenade"]}}]},
               hud]}
    grenade = {"name": "Thrown Grenade", "layer": 2, "scale": [0.15, 0.15, 0.15],
               "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                              {"type": "Rigidbody", "fields": {"mass": 0.4}},
                              {"type": "GrenadeProjectile", "fields": {"blastRadius": 6, "blastDamage": 150}},
                              {"type": "ShapeRenderer", "fields": {"shape": "sphere", "color": [0.2, 0.3, 0.15, 1]}}]}
    return {"templates": [rig, grenade]}


def enemy_template():
    part = lambda name, ident, pos, size, mult: {
        "name": name, "id": ident, "layer": 13, "tag": "Flesh", "position": pos,
        "components": [{"type": "BoxCollider", "fields": {"size": size}},
                       {"type": "HitBox", "fields": {"damageMultiplier": mult, "health": "#soldier:NpcHealth"}},
                       {"type": "BodyPartDamage", "fields": {"health": "#soldier:NpcHealth", "brain": "#soldier:NpcBrain"}}]}
    soldier = {"name": "Enemy", "id": "soldier", "tag": "Enemy",
               "components": [{"type": "NpcHealth", "fields": {"hitPoints": 100, "maxHitPoints": 100}},
                              {"type": "NavAgent", "fields": {"speed": 3, "stoppingDistance": 8}},
                              {"type": "NpcBrain", "fields": {"shootRange": 30, "attackRange": 25, "listenRange": 25,
                                                              "sightRange": 45, "shotDamage": 2, "shotInterval": 1.6, "shotSpread": 0.07,
                                                              "sightMask": [0, 8, 13], "agent": "#soldier:NavAgent"}},
                              {"type": "AudioSource", "fields": {"clip": "shot_rifle", "spatialBlend": 1}},
                              {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}}],
               "children": [
                   {"name": "Model", "position": [0, 0.9, 0], "scale": [0.6, 1.8, 0.4],
                    "components": [{"type": "ShapeRenderer", "fields": {"shape": "capsule", "color": [0.35, 0.3, 0.22, 1]}}]},
                   {"name": "Helmet", "position": [0, 1.72, 0], "scale": [0.32, 0.3, 0.32],
                    "components": [{"type": "ShapeRenderer", "fields": {"shape": "sphere", "color": [0.2, 0.24, 0.16, 1]}}]},
                   part("Body", "body", [0, 1.0, 0], [0.6, 1.3, 0.4], 1),
                   part("Head", "head", [0, 1.72, 0], [0.3, 0.3, 0.3], 10),
                   {"use": PICKUPS + "EnemyHealthBar", "name": "Health Bar",
                    "overrides": {"Background/Bar/EnemyHealthbar.healthScript": "#soldier"}}]}
    return {"templates": [soldier]}


def write(rel, doc):
    with open(os.path.join(ROOT, rel), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("templates/mission.json", mission_template())
    write("templates/player.json", player_template())
    write("templates/enemy.json", enemy_template())
    for m in MAPS:
        write("scenes/%s.json" % m["scene"], scene(m))


if __name__ == "__main__":
    main()
