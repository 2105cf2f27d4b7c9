#!/usr/bin/env python3
"""Writes the two commando maps (content/scenes/Smokefactory.json and DustIndia.json) and the templates
they share: the mission controller with its HUD and screens (content/templates/mission.json) and the
player rig with its weapons (player.json). The people on them come from characters.json
(scripts/make_characters.py).

The maps share one layout (fifteen yards, one a level; see "the layout" below): what differs is each
map's buildings and cover, its colours and its air (the sky, fog and sun of one of
content/templates/environment.json). Props go through the shared templates of content/templates/props.json,
one per kind, written here too. Each map keeps its play content under one root, "Gameplay"; a map with
an opening cut scene hides that root in the file and lets the cut scene show it. Edit this file and run it again
rather than editing the generated scenes by hand.
"""

import json
import math
import os
import random
import re
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from art.guns import barrels, kind_of, sights, slug  # noqa: E402
from make_characters import KINDS, body as joint_tree, look  # noqa: E402

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content")
LEVELS = 15
PLAYER = "templates/player.json#FPS Player"
CHARACTERS = "templates/characters.json#"
ENEMY = CHARACTERS + "Enemy"
COMPANION = "templates/characters.json#Companion"
MISSION = "templates/mission.json#GameController"
AMBIENT = "templates/ambient.json#"
PICKUPS = "templates/pickups.json#"
CUTSCENE = "templates/cutscene.json#OpeningCutScene"
PICKUP_SPAWNS = (0, 5, 10)


PROPS = "templates/props.json#"


def kills_needed(level):
    return 5 if level == 0 else level + 7


def box(name, position, scale, color, layer=0, tag=None, trigger=False):
    o = {"name": name, "position": position, "scale": scale, "layer": layer,
         "components": [{"type": "ShapeRenderer", "fields": {"shape": "box", "color": color}},
                        {"type": "BoxCollider", "fields": {"isTrigger": trigger}}]}
    if tag:
        o["tag"] = tag
    return o


def r2(v):
    return round(v, 2)


# ---- props ---------------------------------------------------------------------------------------
# One shared template per kind (content/templates/props.json). Each stands on its origin, faces +z, and
# has one box collider of its bounds on its root; its look is the child "Model", so the art can be
# swapped in one place: the Model child draws models/KIND.glb (scripts/make_art.py). (size [w, h, d], layer, tag)
PROP_KINDS = {
    "Crate": ((1, 1, 1), 1, None),
    "Barrel": ((0.6, 1, 0.6), 0, "Metal"),
    "ConcreteWall": ((4, 3.1, 0.5), 0, None),
    "Sandbags": ((2.4, 0.8, 0.45), 0, None),
    "Car": ((1.8, 1.3, 4.2), 0, "Metal"),
    "Truck": ((2.3, 3.1, 6.6), 0, "Metal"),
    "StreetLamp": ((0.3, 6, 0.3), 0, "Metal"),
    "BuildingSmall": ((8.3, 6.5, 8.3), 0, None),
    "BuildingWide": ((16.3, 9.5, 10.3), 0, None),
    "BuildingTall": ((10.3, 18.5, 10.3), 0, None),
}
BUILDINGS = ("BuildingSmall", "BuildingWide", "BuildingTall")
PLANT_ROOM = (2, 0.9, 2)  # on each building's roof, a fifth of the way along and back a little
# A ramp up to a small building's roof, 3 m wide, rising along +z from the template's origin to the
# roof's edge. Steeper than 27 degrees a walker's path would not climb it.
RAMP_WIDTH, RAMP_THICKNESS, RAMP_SLOPE = 3.0, 0.3, 27
RAMP_HEIGHT = PROP_KINDS["BuildingSmall"][0][1]
RAMP_RUN = RAMP_HEIGHT / math.tan(math.radians(RAMP_SLOPE))


def solid_part(name, size, center, shape=None, color=None):
    """A box collider, drawn by a shape unless the model round it draws it."""
    w, h, d = size
    drawn = [{"name": "Model", "scale": [w, h, d],
              "components": [{"type": "ShapeRenderer", "fields": {"shape": shape, "color": color}}]}] if shape else []
    return {"name": name, "position": center, "components": [
        {"type": "BoxCollider", "fields": {"size": [w, h, d]}}], "children": drawn}


def model_path(kind):
    """The generated model of a prop kind (scripts/make_art.py): "StreetLamp" is models/street_lamp.glb."""
    return "models/" + re.sub(r"(?<!^)(?=[A-Z])", "_", kind).lower() + ".glb"


def prop_template(kind):
    (w, h, d), layer, tag = PROP_KINDS[kind]
    o = {"name": kind, "layer": layer,
         "components": [{"type": "BoxCollider", "fields": {"size": [w, h, d], "center": [0, r2(h / 2), 0]}}],
         "children": [{"name": "Model", "components": [{"type": "MeshRenderer", "fields": {"model": model_path(kind)}}]}]}
    if tag:
        o["tag"] = tag
    if kind in BUILDINGS:
        pw, ph, pd = PLANT_ROOM
        o["children"].append(solid_part("Plant Room", PLANT_ROOM, [r2(w * 0.2), r2(h + ph / 2), r2(-d * 0.15)]))
    return o


def ramp_template():
    # The slab's top face runs from the origin to the roof's edge; its foot sinks into the ground.
    a = math.radians(RAMP_SLOPE)
    length = math.hypot(RAMP_RUN, RAMP_HEIGHT)
    centre = [0, r2(RAMP_HEIGHT / 2 - RAMP_THICKNESS / 2 * math.cos(a)), r2(RAMP_RUN / 2 + RAMP_THICKNESS / 2 * math.sin(a))]
    slab = solid_part("Slope", (RAMP_WIDTH, RAMP_THICKNESS, r2(length)), centre, "box", [0.5, 0.48, 0.45, 1])
    slab["rotation"] = [-RAMP_SLOPE, 0, 0]
    return {"name": "Ramp", "children": [slab]}


def props_templates():
    return {"templates": [prop_template(k) for k in PROP_KINDS] + [ramp_template()]}


# ---- the layout ----------------------------------------------------------------------------------
# Fifteen yards, one a level, five across and three deep. A level starts at the south end of its
# yard facing north (+z): the first dozen metres ahead stay open (pickups lie there); then bands of
# cover (sandbags, crates, cars, walls, trucks) with enemies at posts behind them, a patrol beat, and
# a row of buildings at the north end, a small one with a ramp to its roof where more enemies keep
# watch. Level 0 has no cover between the player and its five enemies. The yards join each other, so
# enemies of the waves can walk from the middle to wherever the player is.
COLUMNS = (-80, -40, 0, 40, 80)
ROWS = (-70, 0, 70)
YARD_HALF_WIDTH = 18
SPAWN_BACK = 28    # the spawn point, this far south of the yard's centre
OPEN_AHEAD = 12    # open ground ahead of the spawn, this far north of the yard's centre's south end
BUILDING_BACK = 33  # the buildings' backs, this far north of the centre
GAP = 3.2          # the narrowest way left between two solids: a walker fits through


def yard_centre(level):
    return COLUMNS[level % len(COLUMNS)], ROWS[level // len(COLUMNS)]


def spawn_point(level):
    cx, cz = yard_centre(level)
    return [cx, 1, cz - SPAWN_BACK]


class Layout:
    """The solids placed so far (footprints and tops) and the checks that keep things apart."""

    def __init__(self):
        self.solids = []  # (x0, z0, x1, z1, top)
        self.clear = []   # footprints kept open

    @staticmethod
    def footprint(x, z, w, d, turned):
        if turned:
            w, d = d, w
        return (x - w / 2, z - d / 2, x + w / 2, z + d / 2)

    @staticmethod
    def apart(a, b, gap):
        return a[2] + gap <= b[0] or b[2] + gap <= a[0] or a[3] + gap <= b[1] or b[3] + gap <= a[1]

    def fits(self, rect, gap=GAP):
        return (all(self.apart(rect, s, gap) for s in self.solids) and
                all(self.apart(rect, c, 0) for c in self.clear))

    def add(self, rect, top):
        self.solids.append((*rect, top))

    def free(self, x, z, radius=1.0):
        return self.fits((x - radius, z - radius, x + radius, z + radius), 0)


# How the fight climbs from level 0 to 14: the enemies' aim, damage, reaction, health and how many of
# them fire at once, as shares of the way from the first level to the last. Level 0 is a gentle
# start: slow to react, poor shots, two at a time.
def level_fight(level, kind="Enemy"):
    t = level / (LEVELS - 1)
    _, brain, health, _ = KINDS[kind]
    damage = brain.get("shotDamage", 6) * (0.5 + 0.4 * t)
    spread = brain.get("shotSpread", 0.06) * (1.5 - 0.45 * t)
    reaction = brain.get("reactionTime", 0.7) * (1.4 - 0.6 * t)
    hp = round(health * (1 + 0.5 * t))
    return {"NpcBrain.shotDamage": r2(damage), "NpcBrain.shotSpread": round(spread, 4),
            "NpcBrain.reactionTime": r2(reaction), "NpcBrain.fightingAtOnce": 2 + round(t),
            "NpcHealth.hitPoints": hp, "NpcHealth.maxHitPoints": hp}


# Which kind stands at the i-th place of a level: the roofs get riflemen from level 3; from level 5
# every fourth of the rest is a shotgunner, from level 8 every fifth a grenadier.
def kind_at(level, what, i):
    if what == "roof" and level >= 3:
        return "Rifleman"
    if level >= 5 and i % 4 == 3:
        return "Shotgunner"
    if level >= 8 and i % 5 == 1:
        return "Grenadier"
    return "Enemy"


def enemy(name, position, facing=180, children=None, overrides=None, kind="Enemy"):
    o = {"use": CHARACTERS + kind, "name": name, "position": [r2(v) for v in position]}
    if facing:
        o["rotation"] = [0, facing, 0]
    if children:
        o["children"] = children
    if overrides:
        o["overrides"] = overrides
    return o


# The enemies of a wave come for the player from the middle of the map, wherever the level is: they
# hunt from the moment they are shown and keep on across the whole map.
WAVE_HUNT = {"NpcBrain.huntPlayer": True, "NpcBrain.attackRange": 300}


def patrol(points):
    return [{"name": "Patrol", "components": [
        {"type": "NpcPatrol", "fields": {"points": [[r2(v) for v in p] for p in points]}}]}]


class Yard:
    def __init__(self, layout, level, m):
        self.layout, self.level, self.m = layout, level, m
        self.cx, self.cz = yard_centre(level)
        self.rng = random.Random("%s/%d" % (m["scene"], level))
        self.props, self.posts, self.roof_posts, self.patrols = [], [], [], []
        self.buildings = []
        sx, _, sz = spawn_point(level)
        self.layout.clear.append((sx - 5, sz - 6, sx + 5, self.cz - SPAWN_BACK + OPEN_AHEAD + 4))

    def put(self, kind, x, z, turned=False, y=0, gap=GAP, count=True):
        (w, h, d), *_ = PROP_KINDS[kind]
        rect = Layout.footprint(x, z, w, d, turned)
        if y == 0 and not self.layout.fits(rect, gap):
            return None
        self.layout.add(rect, y + h)
        n = sum(1 for p in self.props if p["use"] == PROPS + kind)
        o = {"use": PROPS + kind, "name": "%s %d" % (kind, n), "position": [r2(x), r2(y), r2(z)]}
        if turned:
            o["rotation"] = [0, 90, 0]
        self.props.append(o)
        return rect

    def building_row(self):
        kinds = self.m["buildings"]
        x = self.cx - YARD_HALF_WIDTH
        back = self.cz + BUILDING_BACK
        first_small = True
        while True:
            kind = kinds[self.rng.randrange(len(kinds))]
            (w, h, d), *_ = PROP_KINDS[kind]
            if x + w > self.cx + YARD_HALF_WIDTH:
                break
            bx, bz = x + w / 2, back - d / 2
            rect = Layout.footprint(bx, bz, w, d, False)
            self.layout.add(rect, h)
            n = sum(1 for p in self.props if p["use"] == PROPS + kind)
            self.props.append({"use": PROPS + kind, "name": "%s %d" % (kind, n), "position": [r2(bx), 0, r2(bz)],
                               "rotation": [0, 180, 0]})
            self.buildings.append((kind, bx, bz, w, h, d))
            front = bz - d / 2
            if kind == "BuildingSmall" and first_small and self.level > 0:
                first_small = False
                self.ramp(bx, front)
                # Watchers on the roof, clear of its edges, its plant room and the top of the ramp.
                for dx, dz in ((2.4, -2.3), (2.4, 2.4), (-2.6, -1.2)):
                    self.roof_posts.append([bx + dx, h, bz + dz])
            else:
                self.posts.append([bx + self.rng.uniform(-1.5, 1.5), 0, front - 1.4])
            x += w + self.rng.uniform(GAP + 0.8, GAP + 3)

    def ramp(self, bx, front):
        rx = bx - 2.2
        rect = (rx - RAMP_WIDTH / 2, front - RAMP_RUN, rx + RAMP_WIDTH / 2, front)
        self.layout.add(rect, RAMP_HEIGHT)
        self.props.append({"use": PROPS + "Ramp", "name": "Ramp", "position": [r2(rx), 0, r2(front - RAMP_RUN)]})

    def cover_band(self, dz, kinds):
        x = self.cx - YARD_HALF_WIDTH + self.rng.uniform(0, 3)
        while x < self.cx + YARD_HALF_WIDTH:
            kind = kinds[self.rng.randrange(len(kinds))]
            turned = kind in ("Car", "Truck") and self.rng.random() < 0.6
            (w, h, d), *_ = PROP_KINDS[kind]
            width = d if turned else w
            depth = w if turned else d
            px, pz = x + width / 2, self.cz + dz + self.rng.uniform(-1.5, 1.5)
            if px + width / 2 > self.cx + YARD_HALF_WIDTH:
                break
            if kind == "Crate":
                placed = self.crate_stack(px, pz)
            else:
                placed = self.put(kind, px, pz, turned)
            if placed:
                # A post behind it, facing the way in.
                self.posts.append([px + self.rng.uniform(-0.4, 0.4) * width, 0, pz + depth / 2 + 1.1])
            x += width + self.rng.uniform(GAP + 0.5, GAP + 4)

    def crate_stack(self, x, z):
        rect = Layout.footprint(x, z, 2.1, 1, False)
        if not self.layout.fits(rect):
            return None
        for dx in (-0.55, 0.55):
            self.put("Crate", x + dx, z, gap=0)
        self.put("Crate", x + self.rng.choice((-0.55, 0.55)), z, y=1)
        self.layout.add(rect, 2)
        return rect

    def patrol_beats(self, count):
        # Across the yard between the cover and the buildings, where both ends and the middle are open.
        used = []
        for dz in (17, 19.5, 15, 21, 13.5, 22.5):
            for half in (14, 11, 8):
                z = self.cz + dz
                a, b = [self.cx - half, 0, z], [self.cx + half, 0, z]
                if len(self.patrols) < count and all(abs(z - u) > 2 for u in used) and \
                        all(self.layout.free(x, z) for x in (a[0], self.cx, b[0])):
                    self.patrols.append((a, b) if len(used) % 2 == 0 else (b, a))
                    used.append(z)

    def build(self):
        self.building_row()
        if self.level == 0:
            # A single band behind the first level's enemies, for them to fall back to under fire.
            self.cover_band(2, self.m["cover"])
        if self.level > 0:
            kinds = self.m["cover"]
            for dz in (-6, 3, 11):
                self.cover_band(dz, kinds)
            self.patrol_beats(1 + self.level // 5)
        return self

    def enemies(self):
        n = kills_needed(self.level)
        placed = []
        if self.level == 0:
            # In the open ahead of the player, a clear line to each, looking the other way: the first
            # level is won by walking up on them.
            # They stand either side of the line of pickups ahead of the spawn point.
            for i, dx in enumerate((-14, -9, -5, 5, 10)[:n]):
                placed.append(enemy("Enemy %d" % i, [self.cx + dx, 0, self.cz - 9 + (i % 2) * 2], facing=0,
                                    overrides=level_fight(0)))
            return placed
        spots = [("roof", p) for p in self.roof_posts] + [("patrol", p) for p in self.patrols]
        posts = [p for p in self.posts if self.layout.free(p[0], p[2], 0.9)]
        self.rng.shuffle(posts)
        spots += [("post", p) for p in posts]
        # More enemies than posts: the rest stand about the yard's open ground.
        tries = 0
        while len(spots) < n and tries < 500:
            tries += 1
            x = self.cx + self.rng.uniform(-YARD_HALF_WIDTH + 1, YARD_HALF_WIDTH - 1)
            z = self.cz + self.rng.uniform(-3, 26)
            if self.layout.free(x, z, 1.4) and all(abs(x - p[0]) + abs(z - p[2]) > 2.5 for _, p in spots if _ != "patrol"):
                spots.append(("post", [x, 0, z]))
        for i, (what, p) in enumerate(spots[:n]):
            kind = kind_at(self.level, what, i)
            fight = level_fight(self.level, kind)
            if what == "patrol":
                a, b = p
                placed.append(enemy("Enemy %d" % i, a, facing=90 if b[0] > a[0] else 270, children=patrol([a, b]),
                                    overrides=fight))
            else:
                placed.append(enemy("Enemy %d" % i, p, overrides=fight, kind=kind))
        assert len(placed) == n, "%s level %d: %d of %d enemies placed" % (self.m["scene"], self.level, len(placed), n)
        return placed


def layout(m):
    """Every yard's props and enemies, the street furniture and the free spots the rest needs."""
    plan = Layout()
    yards = [Yard(plan, level, m) for level in range(LEVELS)]
    for y in yards:
        y.build()
    lamps = []
    for row in ROWS:
        # Along the streets behind the buildings, clear of the alleys between yards.
        for x in range(-90, 91, 20):
            z = row + BUILDING_BACK + 1.2
            if plan.free(x, z, 0.8):
                plan.add(Layout.footprint(x, z, 0.3, 0.3, False), 6)
                lamps.append({"use": PROPS + "StreetLamp", "name": "StreetLamp %d" % len(lamps), "position": [x, 0, r2(z)]})
    return plan, yards, lamps


def free_spot(plan, x, z, radius=1.2):
    """The nearest spot to (x, z) with room round it, searched outwards."""
    for ring in range(0, 40):
        for k in range(max(1, ring * 6)):
            a = k * math.tau / max(1, ring * 6)
            px, pz = x + ring * 0.5 * math.cos(a), z + ring * 0.5 * math.sin(a)
            if plan.free(px, pz, radius):
                return [r2(px), 0, r2(pz)]
    raise ValueError("no room near %s" % ((x, z),))


def environment(m, plan, yards, lamps):
    ground = box("Ground", [0, -0.5, 0], [220, 1, 220], m["ground"])
    parts = [ground]
    wx, wz = m["water"]
    parts.append(box("Water", [wx, 0.02, wz], [18, 0.05, 12], [0.15, 0.35, 0.6, 0.8],
                     layer=18, tag="Water", trigger=True))
    for i, (x, z) in enumerate([(-110, 0), (110, 0), (0, -110), (0, 110)]):
        along_x = z != 0
        parts.append(box("Wall %d" % i, [x, 3, z], [220 if along_x else 1, 6, 1 if along_x else 220],
                         m["wall"]))
    for y in yards:
        parts.append({"name": "Yard %d" % y.level, "children": y.props})
    parts.append({"name": "Street Lamps", "children": lamps})
    return {"name": m["scene"] + " Environment", "id": "env", "children": parts}


def level_group(yard):
    return {"name": "Level%d" % yard.level, "id": "level%d" % yard.level, "active": False,
            "children": yard.enemies()}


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


PICKUP_LAYER = 3  # their volumes stop no bullet and hide nobody: outside the shots' and the eyes' masks


PICKUP_SIDE = -1.8  # metres left of the way ahead, so none sits under the crosshair at the start


def pickups():
    # In a line ahead of a spawn point (the player spawns facing +z), one after another, a step to
    # the left of the line the player looks along.
    placed = []
    for i in PICKUP_SPAWNS:
        spawn = spawn_point(i)
        placed += [place(PICKUPS + "GrenadePickup", "Grenade Pickup %d" % i, offset(spawn, PICKUP_SIDE, 4, 1)),
                   place(PICKUPS + "HealthPickup", "Health Pickup %d" % i, offset(spawn, PICKUP_SIDE, 7, 1)),
                   place(PICKUPS + "GunPickup", "Gun Pickup %d" % i, offset(spawn, PICKUP_SIDE, 10, 0.5))]
    for p in placed:
        p["layer"] = PICKUP_LAYER
    return {"name": "Pickups", "children": placed}


def ambience(m, yards):
    fans, edges = [], []
    buildings = [b for y in yards for b in y.buildings]
    for i, (kind, x, z, w, h, d) in enumerate(buildings[:3]):
        front = [x, 0, round(z - d / 2, 2)]
        fans.append(place(AMBIENT + "Fan", "Fan %d" % i, offset(front, 0, -0.3, round(h * 0.6, 2))))
        # The edge's climb volume starts 2 m above the ground (its place in the template) and is
        # stretched from the ground to a metre above the roof.
        edges.append(place(PICKUPS + "ClimbEdge", "Climb Edge %d" % i, offset(front, w / 4, -0.6, 0.5), overrides={
            "Climb trigger/BoxCollider.size": [3, h + 1, 1],
            "Climb trigger/BoxCollider.center": [0, round((h + 1) / 2 - 2, 2), 0]}))
    kind, x, z, w, h, d = buildings[1]
    # The helicopter's beat is centred on the map, high above the roofs; the car's triangle runs
    # round the open ground south of the yards.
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


def squad(plan):
    # Two riflemen who fall in behind the player wherever the level starts.
    members = [{"name": "Squad Member %d" % i, "id": "member%d" % i, "position": free_spot(plan, 3 + 2 * i, -3),
                "components": [{"type": "NavAgent", "fields": {"speed": 5}}, {"type": "SquadFollower"}],
                "children": [{"name": "Model", "position": [0, 0.9, 0], "scale": [0.6, 1.8, 0.4],
                              "components": [{"type": "ShapeRenderer", "fields": {
                                  "shape": "capsule", "color": [0.25, 0.4, 0.3, 1]}}]}]}
               for i in range(2)]
    return {"name": "Squad", "components": [{"type": "SquadMemberSetter", "fields": {
        "captain": "#player:SquadLeader", "squadMembers": ["#member%d:SquadFollower" % i for i in range(2)]}}],
        "children": members}


def scene(m):
    plan, yards, lamps = layout(m)
    waves = []
    for w in range(10):
        a = w * 1.5 * math.tau / LEVELS
        p = free_spot(plan, 12 * math.cos(a), 12 * math.sin(a), 2.8)
        waves.append({"name": "Wave%d" % w, "id": "wave%d" % w, "active": False,
                      "children": [enemy("Enemy 0", [p[0] - 1.5, 0, p[2]], facing=0, overrides=WAVE_HUNT),
                                   enemy("Enemy 1", [p[0] + 1.5, 0, p[2]], facing=0, overrides=WAVE_HUNT)]})
    play = [
        {"name": "MapSpawn", "id": "mapspawn"},
        {"use": PLAYER, "name": "FPS Player", "id": "player", "position": [0, 1, 0], "overrides": {
            "PlayerController.autoFireOnButton": "#gc/HUD/Safe Area/Auto Fire/AutoFireOn",
            "PlayerController.autoFireOffButton": "#gc/HUD/Safe Area/Auto Fire/AutoFireOff",
             "PlayerController.crosshair": "#gc/HUD/Crosshair:Crosshair"}},
        {"name": "Spawnpoints", "children": [
            {"name": "Spawnpoint%d" % i, "id": "spawn%d" % i, "position": spawn_point(i)} for i in range(LEVELS)]},
        {"name": "Levels", "children": [level_group(y) for y in yards]},
        {"name": "Wave Manager", "components": [
            {"type": "WaveSpawner", "fields": {"waves": ["#wave%d" % w for w in range(10)]}}],
         "children": waves},
        {**place(COMPANION, "Companion", [0, 0, 0], ident="companion"), "active": False},
        {"use": MISSION, "name": "GameController", "id": "gc", "overrides": {
            "HUD/Safe Area/Auto Fire/AutoFireOn/Button.onClick": [{"target": "#player:PlayerController", "op": "AutoFireOn"}],
            "HUD/Safe Area/Auto Fire/AutoFireOff/Button.onClick": [{"target": "#player:PlayerController", "op": "AutoFireOff"}],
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
        *hazards(m), pickups(), squad(plan), *ambience(m, yards),
    ]
    objects = [
        {"use": "templates/environment.json#" + m["air"], "name": "Environment"},
        {"name": "Gameplay", "id": "gameplay", "active": not m["cutscene"], "children": play},
    ]
    if m["cutscene"]:
        objects.append(place(CUTSCENE, "Opening Cut Scene", [0, 0, 0], overrides={
            "cutsceneHandler.gameplay": "#gameplay", "CutScene/Script/CutSceneScript.Gameplay": "#gameplay"}))
    return {"scene": m["scene"], "templates": [environment(m, plan, yards, lamps)], "objects": objects}


# A factory district of warehouses, trucks and crates; a dusty village of small houses, walls and
# sandbags. Water and the rocket launcher sit in the alleys between yards.
MAPS = [
    {"scene": "Smokefactory", "ground": [0.33, 0.31, 0.29, 1], "wall": [0.45, 0.4, 0.36, 1],
     "air": "Day", "water": [-60, -35], "cutscene": True, "launcher": (-60, -42),
     "buildings": ["BuildingWide", "BuildingSmall", "BuildingTall", "BuildingSmall"],
     "cover": ["Crate", "Crate", "Truck", "Barrel", "ConcreteWall", "Car", "Sandbags"]},
    {"scene": "DustIndia", "ground": [0.76, 0.64, 0.45, 1], "wall": [0.84, 0.74, 0.56, 1],
     "air": "Dusk", "water": [20, -35], "cutscene": False, "launcher": (60, 28),
     "buildings": ["BuildingSmall", "BuildingSmall", "BuildingWide"],
     "cover": ["Sandbags", "Sandbags", "ConcreteWall", "Car", "Crate", "Barrel"]},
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
           target=GC, active=True, font=22):
    """A button of the screens over the level, rounded like the menus' (templates/ui.json)."""
    o = {"name": op, "rect": rect(anchor, position, list(size)),
         "components": [{"type": "Image", "fields": {"color": list(color), "sprite": "menu/button", "slice": 14}},
                        {"type": "Button", "fields": {"onClick": [{"target": target, "op": op}]}}],
         "children": [label("Label", text, [0.5, 0.5], [0, 0], [size[0], size[1]], font=font)]}
    if ident:
        o["id"] = ident
    if not active:
        o["active"] = False
    return o


def hit_marker():
    # Four ticks round the crosshair, shown for a moment after each hit.
    ticks = [{"name": "Tick %d" % i, "rect": rect([0.5, 0.5], [x * 11, y * 11], [5, 5]),
              "components": [{"type": "Image", "fields": {"color": [1, 0.25, 0.2, 1], "raycastTarget": False}}]}
             for i, (x, y) in enumerate([(-1, 1), (1, 1), (-1, -1), (1, -1)])]
    return {"name": "Hit Marker", "id": "hitmarker", "active": False, "rect": rect([0.5, 0.5], [0, 0], [28, 28]),
            "children": ticks}


def panel(name, ident, color, children, active=False):
    """A screen over the level: its shade fills the whole screen, whatever its shape."""
    return {"name": name, "id": ident, "active": active,
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Image", "fields": {"color": color}}], "children": children}


def banner(name, ident, text, y, color=(0.95, 0.75, 0.1, 1), font=44):
    return label(name, text, [0.5, 0.5], [0, y], [700, font + 26], font=font, color=list(color), ident=ident,
                 active=False)


def totals(names):
    rows = []
    for i, (title, name) in enumerate(zip(("KILLS", "HEADSHOTS", "COINS"), names)):
        rows.append(label(title.title() + " Title", title, [0.5, 0.5], [-120, 90 - 60 * i], [220, 50], font=28))
        rows.append(label(name, "0", [0.5, 0.5], [120, 90 - 60 * i], [220, 50], font=28, ident=name))
    return rows


# Icons of the icon font the HUD labels its controls with.
ICON = {"fire": "\ue1b3", "reload": "\ue5d5", "jump": "\ue5d8", "crouch": "\ue5db", "aim": "\ue8ff",
        "grenade": "\ue80e", "prone": "\ue630", "view": "\ue41e", "pause": "\ue034", "health": "\ue87d",
        "sound": "\ue050", "sound_off": "\ue04f", "music": "\ue405", "music_off": "\ue440", "auto": "\ue863",
        "heal": "\ue548"}

# Every target of the HUD is at least this big: 48 dp on an 800x480 phone, where the layout is
# scaled by 0.625.
TARGET = 118
FACE = [1, 1, 1, 0.9]  # the controls' faces carry their own see-through look


def icon(glyph, size, color=WHITE):
    return label("Icon", glyph, [0.5, 0.5], [0, 0], [size, size], font=int(size * 0.42), color=color)


def control(control, word, anchor, position, size=TARGET, latch=False, face="touch/button", name=None, drag_looks=False):
    """A round on-screen control with its icon. A latched one is held from a tap to the next; one
    that drags to look turns the view while a thumb slides on from it."""
    fields = {"control": control}
    if latch:
        fields["latch"] = True
    if drag_looks:
        fields["dragLooks"] = True
    return {"name": name or "Touch " + word.title(), "rect": rect(anchor, position, [size, size]),
            "components": [{"type": "Image", "fields": {"color": FACE, "sprite": face}},
                           {"type": "TouchButton", "fields": fields}],
            "children": [icon(ICON[control], size)]}


def icon_button(op, glyph, anchor, position, size=TARGET, ident=None, target=GC, active=True, face="touch/button",
                color=FACE, icon_color=WHITE, word=None):
    """A round HUD button showing an icon (and a short word under it)."""
    children = [icon(glyph, size, icon_color)]
    if word:
        children[0]["rect"]["position"] = [0, size * 0.08]
        # A longer word sits a little smaller, so it keeps inside the ring where the ring narrows.
        font = size * (0.14 if len(word) <= 5 else 0.12)
        children.append(label("Label", word, [0.5, 0.5], [0, -size * 0.25], [size * 0.8, size * 0.2],
                              font=int(font)))
    o = {"name": op, "rect": rect(anchor, position, [size, size]),
         "components": [{"type": "Image", "fields": {"color": list(color), "sprite": face}},
                        {"type": "Button", "fields": {"onClick": [{"target": target, "op": op}]} if target else {}}],
         "children": children}
    if ident:
        o["id"] = ident
    if not active:
        o["active"] = False
    return o


def weapon_slot(op, picture, x, word, carried=False):
    """A slot of the weapon bar: the weapon's picture over its word; the carried gun's slot shows the
    picture of the gun the player took in the store."""
    shown = [{"type": "Image", "fields": {"color": WHITE, "sprite": picture, "raycastTarget": False}}]
    if carried:
        shown.append({"type": "GunPicture"})
    return {"name": op, "rect": rect([0.5, 0.5], [x, 0], [TARGET, TARGET]),
            "components": [{"type": "Image", "fields": {"color": FACE, "sprite": "touch/slot"}},
                           {"type": "Button", "fields": {"onClick": [{"target": GC, "op": op}]}}],
            "children": [{"name": "Picture", "rect": rect([0.5, 0.5], [0, 10], [104, 52]),
                          "components": shown},
                         label("Label", word, [0.5, 0.5], [0, -36], [100, 24], font=16)]}


def touch_controls():
    """The on-screen controls in their default layout. Left thumb: a floating stick anywhere on the
    left; right thumb: the view, a big FIRE and the actions round it. A second FIRE on the left fires
    while the right thumb aims."""
    return [
        {"name": "Move Stick", "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1], "size": [0, 0]},
         "components": [{"type": "MoveStick", "fields": {
             "radius": 100, "floating": True, "restPosition": [150, 150],
             "baseSprite": "touch/stick_base", "knobSprite": "touch/stick_knob"}}]},
        {"name": "Look Area", "rect": {"anchorMin": [0.5, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0]}}, {"type": "LookArea"}]},
        control("fire", "FIRE", [1, 0], [-140, 170], size=190, face="touch/fire", drag_looks=True),
        control("fire", "FIRE", [0, 0], [100, 350], size=140, face="touch/fire", name="Touch Fire Left",
                drag_looks=True),
        control("reload", "RELOAD", [1, 0], [-330, 66]), control("grenade", "GRENADE", [1, 0], [-460, 66]),
        control("aim", "AIM", [1, 0], [-194, 340], latch=True), control("jump", "JUMP", [1, 0], [-64, 340]),
        control("prone", "PRONE", [1, 0], [-194, 470]), control("crouch", "CROUCH", [1, 0], [-64, 470]),
        # The view's switch sits left of the clock, the top bar's sound and music switches right of it.
        control("view", "VIEW", [0, 1], [480, -70])]


def arranged(o, mirrors=True):
    """Lets the player arrange a part of the HUD like an on-screen control; one that doesn't mirror
    keeps its side in the left hand's layout."""
    o["components"] = o.get("components", []) + [{"type": "Arranged", "fields": {"mirrors": mirrors}}]
    return o


def group(name, anchor, position, size, children, mirrors=True):
    """Parts of the HUD arranged as one (a pair of switches in one place, the weapon bar)."""
    return arranged({"name": name, "rect": rect(anchor, position, list(size)), "children": children}, mirrors)


def fixed_hud():
    """What the HUD shows in the places the player does not arrange: the clock, the coins, the kill
    count, the mission, the health bar and the mini map."""
    return [
        label("Clock", "00 : 00", [0.5, 1], [0, -40], [160, 56], font=40, ident="clock"),
        label("Coins", "0", [0.5, 1], [0, -92], [160, 36], font=28, ident="coins", color=[1, 0.85, 0.2, 1]),
        label("Kills Title", "KILLS", [0, 1], [200, -40], [100, 40], font=22),
        label("DeadEnemiesCount", "0", [0, 1], [275, -40], [50, 40], font=30, ident="dead"),
        label("Of", "/", [0, 1], [310, -40], [20, 40], font=30),
        label("TotalEnemies", "0", [0, 1], [345, -40], [50, 40], font=30, ident="total"),
        label("Mission Title", "MISSION", [0, 1], [200, -85], [100, 36], font=18),
        label("Currentmission", "1", [0, 1], [275, -85], [50, 36], font=24, ident="mission"),
        label("Health Icon", ICON["health"], [0, 1], [162, -125], [30, 30], font=24, color=[1, 0.35, 0.3, 1]),
        {"name": "Health", "rect": rect([0, 1], [290, -125], [200, 16]),
         "components": [{"type": "Image", "fields": {"color": [0, 0, 0, 0.5]}}],
         "children": [{"name": "HEALTHbAR", "id": "health", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                    "size": [0, 0]},
                       "components": [{"type": "Image", "fields": {"color": [0.85, 0.1, 0.1, 1]}}]}]},
        {"name": "MiniMap", "id": "minimap", "rect": rect([1, 1], [-90, -90], [150, 150]),
         "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.92]}}, {"type": "MiniMap"}],
         # Its rim, under the dots and the arrow the map adds at its start.
         "children": [{"name": "Frame", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [6, 6]},
                       "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 1], "sprite": "menu/frame",
                                                                   "slice": 14, "raycastTarget": False}}]}]},
    ]


def arranged_hud():
    """The parts of the HUD the player arranges besides the on-screen controls: the top bar's buttons
    (which keep their side for either hand), the weapon bar and the left column's switches."""
    # The weapon bar: the knife, the pistol and the gun chosen in the store, the magazine beside it.
    bar = [weapon_slot("GiveKnife", "gun_combat_knife", -175, "KNIFE"),
           weapon_slot("GivePistol", "gun_service_pistol", -55, "PISTOL"),
           weapon_slot("SelectDefaultWeapon", "gun_scout_rifle", 65, "GUN", carried=True),
           label("Ammo Title", "AMMO", [0.5, 0.5], [185, 34], [100, 24], font=16),
           label("AmmoTexting", "0", [0.5, 0.5], [185, -4], [100, 48], font=36, ident="ammo")]
    return [
        arranged(icon_button("PauseGame", ICON["pause"], [0, 1], [70, -70]), mirrors=False),
        # The sound and music switches: each pair shows the button that turns it the other way.
        group("Sound Switch", [1, 1], [-240, -70], [TARGET, TARGET], [
            icon_button("SoundOn", ICON["sound_off"], [0.5, 0.5], [0, 0], ident="soundon", active=False),
            icon_button("SoundOff", ICON["sound"], [0.5, 0.5], [0, 0], ident="soundoff")], mirrors=False),
        group("Music Switch", [1, 1], [-370, -70], [TARGET, TARGET], [
            icon_button("MusicOn", ICON["music_off"], [0.5, 0.5], [0, 0], ident="musicon", active=False),
            icon_button("MusicOff", ICON["music"], [0.5, 0.5], [0, 0], ident="musicoff")], mirrors=False),
        group("Weapon Bar", [0.5, 0], [-135, 66], [470, TARGET], bar),
        arranged(icon_button("ShowRewardedVideo", ICON["heal"], [0, 0], [194, 490], ident="watch", word="+HEALTH",
                             icon_color=[1, 0.45, 0.4, 1])),
        # The auto-fire switch is the player's: the map binds these to the player it places.
        group("Auto Fire", [0, 0], [64, 490], [TARGET, TARGET], [
            icon_button("AutoFireOn", ICON["auto"], [0.5, 0.5], [0, 0], target=None, word="AUTO",
                        color=[0.7, 0.7, 0.7, 0.8]),
            icon_button("AutoFireOff", ICON["auto"], [0.5, 0.5], [0, 0], target=None, word="AUTO", active=False,
                        color=[0.5, 0.85, 1, 1], icon_color=[0.6, 0.9, 1, 1])]),
    ]


STAND_IN_WORDS = {"Touch Fire": "FIRE", "Touch Fire Left": "LEFT FIRE", "Move Stick": "MOVE STICK",
                  "PauseGame": "PAUSE", "Sound Switch": "SOUND", "Music Switch": "MUSIC", "Weapon Bar": "WEAPONS",
                  "ShowRewardedVideo": "+HEALTH", "Auto Fire": "AUTO"}


def still(o):
    """A copy of a part of the HUD that shows as it does and takes no press: the editor's finger
    goes to the stand-in that holds it."""
    c = dict(o)
    c["components"] = [k for k in o.get("components", []) if k["type"] in ("Image", "Text")]
    c.pop("id", None)
    if "children" in o:
        c["children"] = [still(k) for k in o["children"]]
    return c


def stand_in(o):
    """The editor's copy of an on-screen control: the same place, face and icon, dragged by a finger
    instead of pressed."""
    name = o["name"]
    if name == "Move Stick":
        fields = o["components"][0]["fields"]
        r = fields["radius"]
        return {"name": name, "rect": rect([0, 0], fields["restPosition"], [2 * r, 2 * r]),
                "components": [{"type": "Image", "fields": {"color": [1, 1, 1, 0.8], "sprite": fields["baseSprite"]}},
                               {"type": "LayoutHandle", "fields": {"label": "MOVE STICK"}}]}
    components = [c for c in o["components"] if c["type"] == "Image"]
    word = STAND_IN_WORDS.get(name, name.replace("Touch ", "").upper())
    mirrors = all(c["fields"].get("mirrors", True) for c in o["components"] if c["type"] == "Arranged")
    return {"name": name, "rect": o["rect"], "children": [still(c) for c in o.get("children", [])],
            "components": components + [{"type": "LayoutHandle", "fields": {"label": word, "mirrors": mirrors}}]}


def slider(name, ident, low, high, value, op, y):
    return [label(name + " Title", name.upper(), [0.5, 0.5], [-200, y], [140, 40], font=20),
            {"name": name, "id": ident, "rect": rect([0.5, 0.5], [60, y], [340, 36]),
             "components": [{"type": "Slider", "fields": {"minValue": low, "maxValue": high, "value": value,
                                                          "wholeNumbers": True,
                                                          "onValueChanged": [{"target": "#editor:LayoutEditor",
                                                                              "op": op}]}}]}]


def controls_editor_template():
    """The layout editor of the settings: the controls' stand-ins over a still of a level, and a panel
    in the middle (where no control belongs) with the selected control's size and opacity, RESET,
    the hand and DONE."""
    # The HUD's fixed parts as they show in a level, so that nothing is put over them unawares.
    fixed = [still(o) for o in fixed_hud()]
    for o in fixed:
        if o["name"] == "MiniMap":
            o["components"][0]["fields"]["color"] = [0.1, 0.2, 0.1, 0.6]
    hud = {"name": "Fixed HUD", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
           "components": [{"type": "SafeAreaFrame"}], "children": fixed}
    area = {"name": "Area", "id": "editorarea", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "SafeAreaFrame"}],
            "children": [stand_in(o) for o in touch_controls() + arranged_hud() if o["name"] != "Look Area"]}
    editor_op = "#editor:LayoutEditor"
    panel_children = [
        label("Title", "CONTROLS", [0.5, 0.5], [0, 120], [300, 44], font=30),
        label("Selected", "TOUCH A CONTROL", [0.5, 0.5], [0, 78], [400, 30], font=20, ident="editorselected",
              color=[1, 0.85, 0.3, 1]),
        *slider("Size", "editorsize", 118, 300, 118, "Resize", 30),
        *slider("Opacity", "editoropacity", 15, 100, 90, "Fade", -20),
        button("Reset", "RESET", [0.5, 0.5], [-185, -85], size=(170, 56), target=editor_op),
        button("LeftHanded", "RIGHT-HANDED", [0.5, 0.5], [0, -85], size=(190, 56), target=editor_op,
               font=18, ident="editorhand"),
        button("Done", "DONE", [0.5, 0.5], [185, -85], size=(170, 56), target=editor_op, color=(0.2, 0.62, 0.3, 1)),
        label("Warning", "IN THE MIDDLE OF THE VIEW", [0.5, 0.5], [0, -140], [500, 34], font=20,
              color=[1, 0.45, 0.3, 1], ident="editorwarning", active=False)]
    panel_box = {"name": "Panel", "rect": rect([0.5, 0.5], [0, 0], [560, 330]),
                 "components": [{"type": "Image", "fields": {"color": [0.06, 0.08, 0.11, 0.85]}}],
                 "children": panel_children}
    root = {"name": "ControlsEditor", "id": "editor", "active": False,
            "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
            "components": [{"type": "Image", "fields": {"color": [0.75, 0.75, 0.75, 1], "sprite": "mission_smokefactory"}},
                           {"type": "LayoutEditor", "fields": {
                               "area": "#editorarea", "sizeSlider": "#editorsize:Slider",
                               "opacitySlider": "#editoropacity:Slider", "warning": "#editorwarning",
                               "handLabel": "#editorhand/Label:Text", "selectedLabel": "#editorselected:Text"}}],
            "children": [hud, area, panel_box]}
    return {"templates": [root]}


def mission_template():
    touch = touch_controls()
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
    safe = [
        {"name": "Touch-Panel", "id": "controls", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "size": [0, 0]},
         "components": [{"type": "ControlLayout"}], "children": touch},
        *fixed_hud(),
        *arranged_hud(),
    ]
    hud = [
        {"name": "Safe Area", "components": [{"type": "SafeAreaFrame"},
                                             {"type": "ControlLayout", "fields": {"mirrorRest": False}}], "rect": {"anchorMin": [0, 0],
                                                                                  "anchorMax": [1, 1], "size": [0, 0]},
         "children": safe},
        {"name": "Crosshair", "id": "crosshair", "rect": rect([0.5, 0.5], [0, 0], [16, 16]),
         "components": [{"type": "Crosshair"}, {"type": "CrosshairPlacer"},
                        {"type": "HitMarker", "fields": {"marker": "#hitmarker"}}],
         "children": [hit_marker()]},
        {"name": "Damage Mark", "id": "damagemark", "active": False, "rect": rect([0.5, 0.5], [0, 300], [96, 96]),
         "components": [{"type": "Image", "fields": {"color": [1, 0.15, 0.08, 1], "sprite": "damage_arrow",
                                                     "raycastTarget": False}}]},
        # The banners stack above and below the middle, never over the crosshair and what it aims at.
        banner("Coins500", "coins500", "+500", 200, font=36),
        banner("LowAmmo", "lowammo", "LOW AMMO", -130, color=(1, 0.3, 0.2, 1), font=34),
        banner("CompanionDeatheffect", "companiondead", "YOUR PARTNER IS DOWN", 250, color=(1, 0.4, 0.3, 1), font=34),
        *[banner("Kill Effect %d" % i, "kill%d" % i, text, 150, font=40)
          for i, text in enumerate(["ENEMY DOWN", "NICE SHOT", "TARGET NEUTRALISED", "KILL CONFIRMED"])],
        banner("HeadshotImage", "headshot", "HEADSHOT", 105, color=(1, 0.2, 0.2, 1), font=32),
        banner("DefeatEffect", "defeat", "YOU ARE DOWN", -190),
        banner("VictoryEffect", "victory", "AREA CLEARED", -190, color=(0.4, 1, 0.5, 1)),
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
                         {"name": "HUD", "components": [{"type": "Canvas", "fields": {"designSize": [1280, 720]}},
                                                        {"type": "DamageIndicator", "fields": {"mark": "#damagemark"}}],
                          "children": hud}]}
    return {"templates": [root]}


BULLETS = [0, 1, 13, 18]

# The guns come from the gun table (content/guns.json): each slot listed there gets a weapon object
# named after its gun, which takes the table's stats when it is created (GunSpec). Slots missing from
# the table hold an empty placeholder so that slot numbers stay child indices.
GUNS = {g["slot"]: g for g in json.load(open(os.path.join(ROOT, "guns.json"), encoding="utf-8"))["guns"]}
# What the player carries from the start; the gun stored by the gun screens and the guns picked up
# join them in play.
CARRIED = (1, 2, 12)


# Where each weapon's model sits in the weapon, right of and below the eye and ahead of it.
MESH_AT = (0.22, -0.2, 0.45)
# How far ahead of the eye the rear sight comes when aiming: a scope's eyepiece close, a red dot or
# a notch at the cheek, a pistol at arm's length.
EYE_RELIEF = {"sniper": 0.08, "rifle": 0.2, "smg": 0.16, "shotgun": 0.16, "lmg": 0.16, "pistol": 0.35,
              "revolver": 0.35}


def weapon(slot):
    if slot not in GUNS:
        return {"name": "Slot %d" % slot, "active": False}
    gun = GUNS[slot]
    fields = {"weaponNumber": slot, "haveWeapon": slot in CARRIED, "weaponMesh": "#mesh%d" % slot,
              "muzzleFlash": "#flash%d" % slot, "muzzleLightObj": "#light%d" % slot, "bulletMask": BULLETS,
              "reloadSnd": "reload", "reloadLastSnd": "reload", "noammoSnd": "empty_click", "readySnd": "weapon_ready",
              "pullSnd": "weapon_pull", "meleeSnd": "knife_swing", "barrelSmokeDuration": 0.6, "barrelSmokeShots": 5,
              # Held at the hip where the model sits.
              "unzoomXPosition": 0, "unzoomYPosition": 0, "backstabXPosition": -0.05, "backstabYPosition": -0.06,
              "backstabZPosition": 0.08, "sprintXPosition": 0.06, "sprintYPosition": -0.04,
              # The third-person body acts with its own animator.
              "PlayerModelAnim": "#tpmodel:Animator"}
    melee = gun["fields"].get("meleeSwingDelay", 0) > 0
    thrown = gun["fields"].get("projectilePoolIndex", 0) != 0
    length = 0.25 if melee or thrown else 0.7
    points = sights(kind_of(gun), slot)
    sight_marks = []
    if points:
        # Aimed, the rear sight comes to the eye and both sights onto the line of view; the gun
        # holds still there, so the sight picture stays on the target.
        rear, front = points
        relief = EYE_RELIEF[kind_of(gun)]
        fields.update({"zoomXPosition": round(-(MESH_AT[0] + rear[0]), 4),
                       "zoomYPosition": round(-(MESH_AT[1] + rear[1]), 4),
                       "zoomZPosition": round(relief - (MESH_AT[2] + rear[2]), 4), "zoomIdleSwayAmt": 0.02})
        sight_marks = [{"name": "Rear Sight", "position": list(rear)}, {"name": "Front Sight", "position": list(front)}]
    else:
        fields.update({"zoomXPosition": -0.22, "zoomYPosition": 0.11, "zoomZPosition": 0.1})
    if not melee and not thrown:
        fields["TPmuzzleRenderer"] = "#tpflash%d:ShapeRenderer" % slot  # the flash at the body's gun
    effects = []
    if not melee and not thrown:
        # Every gun throws shells from its right side and smokes at the muzzle and, after a string,
        # along the barrel.
        fields.update({"spawnShell": True, "shellRBPoolIndex": SHELL_POOL, "shellEjectPosition": "#eject%d" % slot,
                       "shellScale": [0.012, 0.012, 0.035], "shellForce": 0.03, "shellDuration": 3,
                       "muzzleSmokeParticles": "#msmoke%d:ParticleSystem" % slot,
                       "barrelSmokeParticles": "#bsmoke%d:ParticleSystem" % slot,
                       "tracerDist": 0.3, "tracerSwimDist": 0.3, "tracerPoolIndex": TRACER_POOL,
                       # Smoke and tracers start at the muzzle: right, up and along the view from the eye.
                       "muzzleSmokeOffset": [0.22, -0.17, 0.85], "barrelSmokeOffset": [0.22, -0.16, 0.7],
                       "tracerOffset": [0.22, -0.17, 0.85], "muzzleSmokeAlpha": 0.2})
        effects = [{"name": "Shell Port", "id": "eject%d" % slot, "position": [0.05, 0.03, 0.05]},
                   effect("Muzzle Smoke", "msmoke%d" % slot, [0.85, 0.85, 0.85, 0.2], startSpeed=0.5,
                          startSize=0.04, startLifetime=0.5, spreadAngle=30, emissionRate=4),
                   effect("Barrel Smoke", "bsmoke%d" % slot, [0.8, 0.8, 0.8, 0.15], startSpeed=0.25,
                          startSize=0.03, startLifetime=1, spreadAngle=15, gravityModifier=-0.2, emissionRate=1)]
    else:
        fields["spawnShell"] = False
    # One flash at each barrel's muzzle; the first barrel's is the weapon's muzzle flash.
    offsets = barrels(kind_of(gun))
    flashes = [{"name": "Muzzle Flash" + (" %d" % (k + 1) if k else ""), "id": "flash%d" % slot + ("_%d" % k if k else ""),
                "position": [x, 0.02 + y, length / 2 + 0.05], "scale": [0.26, 0.26, 0.26],
                "components": [{"type": "ShapeRenderer",
                                "fields": {"shape": "sprite", "color": [1, 0.8, 0.3, 1],
                                           "materials": [{"_EmissionColor": [2.2, 1.6, 0.8]}]}}]}
               for k, (x, y) in enumerate(offsets)]
    if len(offsets) > 1:
        fields["barrelFlashes"] = ["#" + f["id"] for f in flashes[1:]]
    return {"name": gun["name"], "active": False,
            "components": [{"type": "GunSpec"},
                           {"type": "Animator", "fields": {"states": [{"name": "Idle", "length": 0.5, "loop": True}]}},
                           {"type": "WeaponBehavior", "fields": fields}],
            "children": [{"name": "Mesh", "id": "mesh%d" % slot, "position": list(MESH_AT),
                          "components": [{"type": "Animator"}],
                          "children": [{"name": "Body",
                                        "components": [{"type": "MeshRenderer", "fields": {
                                            "model": "models/guns/%s.glb" % slug(gun["name"]), "castShadows": False}}]},
                                       {"name": "Arms",
                                        "components": [{"type": "MeshRenderer", "fields": {
                                            "model": "models/arms/%s.glb" % slug(gun["name"]), "castShadows": False}},
                                                       {"type": "HiddenWhileSighted"}]},
                                       *sight_marks, *flashes,
                                       {"name": "Muzzle Light", "id": "light%d" % slot, "position": [0, 0.02, length / 2 + 0.1],
                                        # A shot lights it at 8: a dim warm colour keeps that a flash
                                        # on the ground and walls near by, not a white glare.
                                        "components": [{"type": "Light", "fields": {"range": 3.5, "intensity": 0,
                                                                                   "color": [0.4, 0.28, 0.14, 1]}}]},
                                       *effects]}]}


def effect(name, ident, color, **fields):
    return {"name": name, "id": ident, "components": [
        {"type": "ParticleSystem", "fields": {"playOnAwake": False, "startColor": color, **fields}}]}


# Object-pool registrations of the rig (0 stays empty: the weapon reads it as "none").
POOL = [None, "Thrown Grenade", "Bullet Mark", "Shell", "Tracer"]
GRENADE_POOL, MARK_POOL, SHELL_POOL, TRACER_POOL = 1, 2, 3, 4


def hand_gun(slot):
    """Slot `slot`'s weapon in the third-person body's right hand, its barrel along the hand (the
    arm's -y), with a muzzle flash for a gun; the body shows the one of the current slot."""
    if slot not in GUNS:
        return {"name": "Slot %d" % slot, "active": False}
    gun = GUNS[slot]
    melee = gun["fields"].get("meleeSwingDelay", 0) > 0
    thrown = gun["fields"].get("projectilePoolIndex", 0) != 0
    flash = [] if melee or thrown else [
        {"name": "Muzzle Flash", "id": "tpflash%d" % slot, "position": [0, 0.02, 0.4], "scale": [0.35, 0.35, 0.35],
         "components": [{"type": "ShapeRenderer", "fields": {"shape": "sprite", "color": [1, 0.8, 0.3, 1],
                                                             "materials": [{"_EmissionColor": [2.2, 1.6, 0.8]}]}}]}]
    return {"name": gun["name"], "active": False, "position": [0, -0.1, 0.03], "rotation": [90, 0, 0],
            "components": [{"type": "MeshRenderer", "fields": {"model": "models/guns/%s.glb" % slug(gun["name"])}}],
            "children": flash}


def third_person_body():
    """The player as the third-person view shows it: the soldiers' rigged body (no hit boxes: the
    player is hit through its controller), posed by its animator, with the current weapon in its hands."""
    joints = joint_tree(None)

    def attach(nodes):
        for n in nodes:
            if n["name"] == "Hand_R":
                n["children"].append({"name": "Guns", "id": "tpguns", "children": [hand_gun(i) for i in range(26)]})
            attach(n.get("children", []))
    attach(joints)
    return {"name": "Third Person Body", "components": [{"type": "ThirdPersonCharacter", "fields": {
                "model": "#tpmodel", "guns": "#tpguns", "animator": "#tpmodel:Animator", "camera": "#camera:PlayerCamera"}}],
            "children": [{"name": "Model", "id": "tpmodel", "active": False, "components": look("soldier"),
                          "children": joints}]}


def player_template():
    hud = {"name": "Ammo Displays", "children": [
        {"name": "Ammo Display", "id": "ammo", "components": [{"type": "AmmoDisplay"}]},
        {"name": "Ammo Display Shadow", "id": "ammoshadow", "components": [{"type": "AmmoDisplay"}]}]}
    rig = {"name": "FPS Player", "tag": "Player", "layer": 8,
           "components": [{"type": "InputState", "fields": {"lockCursor": True, "scopeAims": True}},
                          {"type": "PlayerController", "fields": {"ammoDisplayObj": "#ammo",
                                                                  "ammoDisplayShadowObj": "#ammoshadow",
                                                                  "view": "#camera"}},
                          {"type": "CapsuleCollider", "fields": {"radius": 0.4, "height": 1.8, "center": [0, 0.9, 0]}},
                          {"type": "Rigidbody", "fields": {"isKinematic": True, "useGravity": False}},
                          {"type": "PlayerWalker", "fields": {"cameraHolder": "#holder"}},
                          {"type": "ViewAnimOffsets"}, {"type": "AimState"}, {"type": "SquadLeader"}],
           "children": [
               # The effects and the pool come first: the weapons below link to them as they are made.
               {"name": "Impact Effects", "components": [
                   {"type": "ImpactEffects", "fields": {"bloodEffect": "#blood:ParticleSystem",
                                                        "sparkEffect": "#sparks:ParticleSystem",
                                                        "waterEffect": "#splash:ParticleSystem",
                                                        "bulletMarkPoolIndex": MARK_POOL}}],
                "children": [effect("Blood", "blood", [0.6, 0.05, 0.05, 1], startSpeed=2.5, startSize=0.06,
                                    startLifetime=0.5, gravityModifier=1, spreadAngle=35),
                             effect("Sparks", "sparks", [1, 0.85, 0.4, 1], startSpeed=4, startSize=0.04,
                                    startLifetime=0.3, gravityModifier=1, spreadAngle=45),
                             effect("Splash", "splash", [0.7, 0.8, 1, 1], startSpeed=3, startSize=0.08,
                                    startLifetime=0.6, gravityModifier=1.5, spreadAngle=20)]},
               {"name": "Object Pool", "components": [{"type": "ObjectPool", "fields": {"registrations": POOL}}]},
               third_person_body(),
               {"name": "Camera Holder", "id": "holder", "position": [0, 1.6, 0], "components": [{"type": "MouseLook"}],
                "children": [{"name": "Main Camera", "id": "camera", "tag": "MainCamera",
                              "components": [{"type": "Camera", "fields": {"fieldOfView": 65, "nearClipPlane": 0.05}},
                                             {"type": "Animator"}, {"type": "PlayerCamera", "fields": {"zoomDistance": 3.2}}],
                              "children": [{"name": "FPS Weapons",
                                            "components": [{"type": "AudioSource"}, {"type": "AudioSource"},
                                                           {"type": "AudioSource"},
                                                           {"type": "WeaponInventory",
                                                            "fields": {"weaponHolder": "#pivot", "switchTime": 0.3,
                                                                       "grenadeWeapon": 12}}],
                                            "children": [{"name": "Weapon Pivot V Bob", "id": "pivot",
                                                          "components": [{"type": "WeaponMount"}],
                                                          "children": [weapon(i) for i in range(26)]}]}]}]},
               hud]}
    grenade = {"name": "Thrown Grenade", "layer": 2, "scale": [0.15, 0.15, 0.15],
               "components": [{"type": "SphereCollider", "fields": {"radius": 0.5}},
                              {"type": "Rigidbody", "fields": {"mass": 0.4}},
                              {"type": "GrenadeProjectile", "fields": {"blastRadius": 6, "blastDamage": 150}},
                              {"type": "ShapeRenderer", "fields": {"shape": "sphere", "color": [0.2, 0.3, 0.15, 1]}}]}
    # A scorched hole lying flat on what was struck (the pool keeps the latest 32).
    mark = {"name": "Bullet Mark", "scale": [0.15, 0.15, 0.15],
            "components": [{"type": "MeshRenderer", "fields": {"model": "models/effects/bullet_mark.glb",
                                                               "castShadows": False}}]}
    # A thin glowing line down the shot's line, in five pieces that TracerStreak stretches, turns
    # and widens with the distance from the eye.
    piece = {"components": [{"type": "ShapeRenderer", "fields": {"shape": "quad", "color": [1, 0.85, 0.5, 0.9],
                                                                 "materials": [{"_EmissionColor": [3, 2.3, 1.1]}]}}]}
    tracer = {"name": "Tracer", "components": [{"type": "TracerStreak"}],
              "children": [{"name": "Piece %d" % i, **piece} for i in range(5)]}
    # A brass case, one unit each way: the weapon scales it to its calibre (`shellScale`).
    shell = {"name": "Shell", "layer": 2,
             "components": [{"type": "BoxCollider", "fields": {"size": [1, 1, 1]}},
                            {"type": "Rigidbody", "fields": {"mass": 0.01}}, {"type": "ShellEjector"},
                            {"type": "MeshRenderer", "fields": {"model": "models/shell_casing.glb",
                                                               "castShadows": False}}]}
    return {"templates": [rig, grenade, mark, shell, tracer]}


def write(rel, doc):
    with open(os.path.join(ROOT, rel), "w", encoding="utf-8") as f:
        json.dump(doc, f, indent=1)
        f.write("\n")


def main():
    write("templates/mission.json", mission_template())
    write("templates/controls_editor.json", controls_editor_template())
    write("templates/player.json", player_template())
    write("templates/props.json", props_templates())
    for m in MAPS:
        write("scenes/%s.json" % m["scene"], scene(m))


if __name__ == "__main__":
    main()
