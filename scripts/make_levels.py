#!/usr/bin/env python3
"""Makes the battle's repeating templates from the compact description below.

    python3 scripts/make_levels.py [OUT]

writes, below OUT (the repository's resources/ folder by default):
    Prefab/Scene/Battle.json           camera rig, ground tiles, level holder, confetti
    Prefab/Level/Level1..4.json        the four battle grounds, one building each
    Prefab/Person/<zombie>.json        the zombie models named by refdata/corpse.txt
    Prefab/DeadBody.json               a body lying on the road
    Prefab/ShieldCorpseCollider.json   a shield zombie's aura
    Prefab/Person/people.json          a defender, with its hand gun and mounted machine gun
    Prefab/Bullet.json, MortalShell.json   a defender's bullet, a mortar shell with its trail
    Prefab/FX/ef_*.json                the battle's effects

The files are committed; a test runs this script again and expects the same bytes, so change
the description here and run it rather than editing its output.

Space: y is up; the road runs along z towards the building, which stands on the level's origin
with its front (door and windows) facing -z, where the zombies come from and the camera looks
from. Components are the engine's own, but for a few of the game's that must be there from
the start (a special zombie's actor, a window, an aura); the game adds the rest when it loads.
"""
import json
import math
import os
import sys

# --- the buildings ----------------------------------------------------------------------------

FLOOR_HEIGHT = 3.0  # every floor; floor 1 stands at the building's y = 0
HALF_WIDTH = 5.0  # the footprint is x in [-5, 5] ...
HALF_DEPTH = 4.0  # ... and z in [-4, 4]; the front face is z = -4
WALL = 0.4  # front wall thickness: the rooms start at z = -3.6
ROOF = 1.0  # roof slab and parapet above the top floor
ROOM_DEPTH = 1.3  # how far one sees into the rooms through the openings

# Per level: floors (refdata/building.txt), the wall colour and its trim, the roof.
LEVELS = {
    1: {"floors": 4, "wall": "#B65A3E", "trim": "#E6D8C0", "roof": "#5B5650"},
    2: {"floors": 6, "wall": "#D9B27C", "trim": "#F3EBDD", "roof": "#6A625A"},
    3: {"floors": 8, "wall": "#7F97AD", "trim": "#E3E8EE", "roof": "#4F5660"},
    4: {"floors": 10, "wall": "#93A79A", "trim": "#EEF0E6", "roof": "#4B524D"},
}
# The bare concrete that shows where the paint has crumbled away.
DAMAGED = "#6B625B"
CRACK_LINE = "#2E2926"
ROOM = "#2A2833"  # the dark rooms seen through the openings
ROOM_LIGHT = "#9C8452"  # a lamp-lit back wall
ROOM_FLOOR = "#3B3742"
FRAME = "#F0EEE8"
BOARD = "#7A5230"  # boards over the windows of a floor still closed

# Window openings of the front face: centre x and width. Floor 1 has a window either side of
# the door; the upper floors four windows each.
GROUND_WINDOWS = [-3.4, 3.4]
UPPER_WINDOWS = [-3.75, -1.25, 1.25, 3.75]
WINDOW_WIDTH = 1.5
SILL = 0.9  # window openings run from the sill ...
LINTEL = 2.5  # ... to the lintel, above the floor
DOOR_WIDTH = 2.0
DOOR_HEIGHT = 2.3

ESCAPE_LENGTH = 6.0  # how far the fleeing people run along a walk way before coming round again
ESCAPE_TIME = 2.5

# --- the battle ground around a building --------------------------------------------------------

ENTER_POS = (0.0, 0.0, -5.0)  # just outside the door, 1 unit off the footprint
# The spawn line: zombies climb out within 2 units of a point between these.
CREATE_POS = (-4.0, 0.0, -30.0)
CREATE_POS2 = (4.0, 0.0, -30.0)
# Standing places by the walls that face the road: six along the front either side of the door
# and two down each side, each 0.9 off the footprint.
ATTACK_POS = [(-4.4, -4.9), (-3.2, -4.9), (-2.0, -4.9), (2.0, -4.9), (3.2, -4.9), (4.4, -4.9),
              (-5.9, -3.0), (-5.9, -1.6), (5.9, -3.0), (5.9, -1.6)]
# Ground defenders behind the fences, either side of the road.
OUT_PEOPLE_POS = [(-3.6, -6.8), (3.6, -6.8), (-6.4, -6.4), (6.4, -6.4)]
# Fence parts in the order they break: from the road outwards, left and right in turn. They
# stand either side of the road's mouth, which stays open, and carry no obstacle.
FENCE_Z = -8.6
FENCE_PARTS = [-3.5, 3.5, -5.6, 5.6, -7.7, 7.7]
FENCE_LENGTH = 2.0
FENCE_FIRES = (0, 3, 4)  # the parts that burn once broken
# The navigation ground, in the level's own space: the spawn area to behind the building.
NAV_SIZE = (30.0, 52.0)
NAV_CENTER = (0.0, -16.0)
AGENT_RADIUS = 0.4
ROAD_WIDTH = 4.4

# Decoration on the grass, well off the ways to the door and the wall places (|x| <= 7).
TREES = [(11.0, -1.0), (12.5, -9.0), (10.5, -17.0), (12.0, 5.0), (11.5, -23.0), (13.0, -4.5)]
BUSHES = [(-9.0, -11.5), (9.2, -12.5), (-8.5, 3.0), (8.8, 2.0)]

# --- colours of the ground ----------------------------------------------------------------------

GRASS = ["#5F9E47", "#67A64E"]
ASPHALT = "#4B4B52"
ASPHALT_DARK = "#404046"
MARKING = "#E9E6D8"
PAVING = "#A39A8C"
TREE_GREEN = ["#3F7F34", "#4E9140"]
KERB = "#C9C3B6"

# --- the camera -----------------------------------------------------------------------------------

# One viewpoint per level: position and a look down (pitch), framing the building at its full
# height (before it sinks) and the road up from the spawn line, on a portrait screen.
VIEWPOINTS = {
    1: ((0.0, 21.5, -45.0), 34.0),
    2: ((0.0, 28.0, -49.0), 34.0),
    3: ((0.0, 35.0, -53.5), 34.0),
    4: ((0.0, 41.5, -58.0), 34.0),
}
FIELD_OF_VIEW = 60.0
SKY = "#9FCBE8"

# --- zombies ---------------------------------------------------------------------------------------

SKIN = "#8FA67A"  # green-grey
SKIN_DARK = "#6F8560"
ZOMBIES = {
    # name: the actor of a special type, shirt, trousers, skin, body scale (width, height),
    # extra parts
    "ZombieCommon1": {"shirt": "#6E6A8C", "pants": "#3F4A5C", "skin": SKIN, "scale": (1, 1)},
    "ZombieCommon2": {"shirt": "#8C5A4A", "pants": "#4C4437", "skin": SKIN_DARK, "scale": (1, 1)},
    "ZombieCommon3": {"shirt": "#7E8A5A", "pants": "#333338", "skin": "#9CAF86",
                      "scale": (1, 1)},
    # lean and quick: orange running kit
    "ZombieSpeed": {"actor": "SpeedCorpse", "shirt": "#F08A24", "pants": "#F08A24", "skin": SKIN,
                    "scale": (0.8, 1.02), "extra": "stripes"},
    # the giant: big, purple-skinned
    "ZombieHighHp": {"actor": "HighHpCorpse", "shirt": "#5A3D2E", "pants": "#2E2A26",
                     "skin": "#7F8F6A", "scale": (1.45, 1.25), "extra": "bulk"},
    # the shield bearer: a riot shield held before it
    "ZombieShield": {"actor": "ShieldCorpse", "shirt": "#3E5C3A", "pants": "#2F3A2E", "skin": SKIN,
                     "scale": (1.05, 1), "extra": "shield"},
    # the mage: a purple robe, a hat and a staff with a glowing head in its right hand
    "ZombieMage": {"actor": "MageCorpse", "shirt": "#5B2C83", "pants": "#4A2370", "skin": SKIN,
                   "scale": (1, 1), "extra": "mage"},
    # the laughing one: a clown, red nose and wild yellow hair, a loudspeaker in its right hand
    "ZombieLaugh": {"actor": "LaughCorpse", "shirt": "#E2E2E2", "pants": "#D23A3A",
                    "skin": "#A7B98F", "scale": (1, 1), "extra": "clown"},
    # the coin carrier: gold all over, a sack of coins on its back
    "ZombieCoin": {"actor": "CoinCorpse", "shirt": "#E0B62E", "pants": "#8C6D1C", "skin": SKIN,
                   "scale": (1.05, 1), "extra": "coins"},
    # the bomber: dynamite strapped round its belly, a lit fuse
    "ZombieBoom": {"actor": "BoomCorpse", "shirt": "#4E4E4E", "pants": "#3A3A3A", "skin": SKIN,
                   "scale": (1.1, 1), "extra": "dynamite"},
}

# ---------------------------------------------------------------------------------------------------


def r(v):
    """A number as written to the files: at most three decimals, whole numbers without them."""
    v = round(float(v), 3)
    if v == int(v):
        return int(v)
    return v


def vec(*vs):
    return [r(v) for v in vs]


def obj(name, pos=None, rot=None, scale=None, comps=None, children=None, tag=None, layer=None,
        active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None and any(pos):
        t["position"] = vec(*pos)
    if rot is not None and any(rot):
        t["rotation"] = vec(*rot)
    if scale is not None and tuple(scale) != (1, 1, 1):
        t["scale"] = vec(*scale)
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def shape(kind, size, color, center=None):
    s = {"type": "PrimitiveShape", "shape": kind, "size": vec(*size), "color": color}
    if center is not None and any(center):
        s["center"] = vec(*center)
    return s


def box(x0, x1, y0, y1, z0, z1, color):
    """A box by its extents."""
    return shape("Box", (x1 - x0, y1 - y0, z1 - z0), color,
                 ((x0 + x1) / 2, (y0 + y1) / 2, (z0 + z1) / 2))


def point(name, x, z, y=0.0, rot=None):
    return obj(name, (x, y, z), rot)


def particles(duration, loop=False, play_on_awake=False):
    return {"type": "ParticleSystem", "duration": duration, "loop": loop,
            "playOnAwake": play_on_awake}


def tint(color):
    """A material that tints the particles (and shapes) of its object."""
    return {"type": "Renderer", "materials": ["Material/" + color]}


# --- building -------------------------------------------------------------------------------------

def openings(floor):
    """(x0, x1, y0, y1) of the front openings of a floor, in floor space, left to right."""
    if floor == 1:
        ws = [(x - WINDOW_WIDTH / 2, x + WINDOW_WIDTH / 2, SILL, LINTEL) for x in GROUND_WINDOWS]
        ws.insert(1, (-DOOR_WIDTH / 2, DOOR_WIDTH / 2, 0.0, DOOR_HEIGHT))
        return ws
    return [(x - WINDOW_WIDTH / 2, x + WINDOW_WIDTH / 2, SILL, LINTEL) for x in UPPER_WINDOWS]


def front_wall(floor, y0, color, z0, z1):
    """The front wall of one floor around its openings, as boxes in building space: the band
    above the openings, the band below them (broken by the door on floor 1), the piers between
    them and the door's head."""
    ops = openings(floor)
    top = max(o[3] for o in ops)
    parts = [box(-HALF_WIDTH, HALF_WIDTH, y0 + top, y0 + FLOOR_HEIGHT, z0, z1, color)]
    doors = [o for o in ops if o[2] == 0]
    lows = [-HALF_WIDTH] + [e for d in doors for e in (d[0], d[1])] + [HALF_WIDTH]
    for a, b in zip(lows[0::2], lows[1::2]):
        parts.append(box(a, b, y0, y0 + SILL, z0, z1, color))
    edges = [-HALF_WIDTH] + [e for o in ops for e in (o[0], o[1])] + [HALF_WIDTH]
    for a, b in zip(edges[0::2], edges[1::2]):
        if b - a > 1e-6:
            parts.append(box(a, b, y0 + SILL, y0 + top, z0, z1, color))
    for d in doors:
        parts.append(box(d[0], d[1], y0 + d[3], y0 + top, z0, z1, color))
    return parts


def building_model(level, plan):
    n = plan["floors"]
    height = n * FLOOR_HEIGHT
    front = -HALF_DEPTH
    inner = front + WALL
    children = []
    # the rooms: one dark block behind the front wall, the side and back walls round it
    # the rooms are a dark recess behind the openings, floored at every storey
    back = inner + ROOM_DEPTH
    slabs = [box(-HALF_WIDTH + 0.3, HALF_WIDTH - 0.3, (f - 1) * FLOOR_HEIGHT - 0.05,
                 (f - 1) * FLOOR_HEIGHT + 0.05, inner, back, ROOM_FLOOR) for f in range(2, n + 1)]
    children.append(obj("Rooms", comps=slabs + [
        box(-HALF_WIDTH + 0.05, HALF_WIDTH - 0.05, 0, height, back, HALF_DEPTH - 0.05, ROOM),
        box(-HALF_WIDTH, -HALF_WIDTH + 0.3, 0, height, inner, HALF_DEPTH, plan["wall"]),
        box(HALF_WIDTH - 0.3, HALF_WIDTH, 0, height, inner, HALF_DEPTH, plan["wall"]),
        box(-HALF_WIDTH, HALF_WIDTH, 0, height, HALF_DEPTH - 0.3, HALF_DEPTH, plan["wall"]),
    ]))
    # the front walls, bare concrete with cracks: the painted skin ("Crack") lies over them
    for f in range(1, n + 1):
        y0 = (f - 1) * FLOOR_HEIGHT
        comps = front_wall(f, y0, DAMAGED, front, inner)
        # a few crack lines across the band under the windows
        for k, x in enumerate((-2.6, 0.4, 3.1)):
            if f == 1 and abs(x) < DOOR_WIDTH / 2 + 0.2:
                continue
            yy = y0 + 0.45 + 0.12 * ((f + k) % 3)
            comps.append(shape("Box", (1.1, 0.06, 0.02), CRACK_LINE, (x, yy, front - 0.005)))
        children.append(obj("Wall%02d" % f, comps=comps))
        # the ledge between floors, in the trim colour
        if f > 1:
            children.append(obj("Ledge%02d" % f, comps=[
                box(-HALF_WIDTH - 0.12, HALF_WIDTH + 0.12, y0 - 0.1, y0 + 0.1, front - 0.15,
                    HALF_DEPTH + 0.05, plan["trim"])]))
    # the lamp-lit back of each room, seen through the openings
    lights = []
    for f in range(1, n + 1):
        for k, (x0, x1, y0, y1) in enumerate(openings(f)):
            if (f * 7 + k * 3) % 4 == 0:
                continue  # some rooms stay dark
            yb = (f - 1) * FLOOR_HEIGHT
            lights.append(box(x0 + 0.1, x1 - 0.1, yb + y0 + 0.1, yb + y1 - 0.1, back - 0.05,
                              back, ROOM_LIGHT))
    children.append(obj("Lights", comps=lights))
    # the roof: slab, parapet, a water tank and a vent
    children.append(obj("Roof", comps=[
        box(-HALF_WIDTH - 0.2, HALF_WIDTH + 0.2, height, height + 0.3, front - 0.2,
            HALF_DEPTH + 0.2, plan["roof"]),
        box(-HALF_WIDTH - 0.2, HALF_WIDTH + 0.2, height + 0.3, height + ROOF, front - 0.2,
            front + 0.1, plan["trim"]),
        box(-HALF_WIDTH - 0.2, -HALF_WIDTH + 0.1, height + 0.3, height + ROOF, front - 0.2,
            HALF_DEPTH + 0.2, plan["trim"]),
        box(HALF_WIDTH - 0.1, HALF_WIDTH + 0.2, height + 0.3, height + ROOF, front - 0.2,
            HALF_DEPTH + 0.2, plan["trim"]),
        shape("Cylinder", (1.6, 1.8, 1.6), "#8A8F96", (3.2, height + 1.2, 2.4)),
        box(-4.0, -2.6, height + 0.3, height + 1.1, 2.0, 3.2, "#9AA0A6"),
    ]))
    # an awning over the door
    children.append(obj("Awning", comps=[
        box(-1.5, 1.5, DOOR_HEIGHT + 0.15, DOOR_HEIGHT + 0.35, front - 1.0, front, "#C8413B")]))
    # the boards over each closed floor's windows (hidden once the floor is open)
    for f in range(2, n + 1):
        yb = (f - 1) * FLOOR_HEIGHT
        boards = []
        for (x0, x1, y0, y1) in openings(f):
            boards.append(box(x0 - 0.1, x1 + 0.1, yb + 1.55, yb + 1.8, front - 0.12, front - 0.04,
                              BOARD))
            boards.append(box(x0 - 0.1, x1 + 0.1, yb + 2.05, yb + 2.3, front - 0.12, front - 0.04,
                              BOARD))
        children.append(obj("floor%02dGate" % f if f < 10 else "floor0%dGate" % f,
                            comps=boards))
    # The default state's name is one the renderer gives no pose: an idle pose would breathe the
    # whole tower up and down under its painted skin, which is a sibling and stays put.
    return obj("Building_%02d" % level, comps=[{
        "type": "Animator",
        "default": "buildNormal",
        "states": [
            {"name": "buildNormal", "length": 1, "loop": True},
            {"name": "buildBeActtack", "length": 0.35,
             "transitions": [{"to": "buildNormal", "exitTime": 1}]},
        ],
    }], children=children)


def crack_skin(level, plan):
    """The painted skin over the front walls; it dissolves as the building loses life."""
    n = plan["floors"]
    comps = [{"type": "Renderer", "materials": ["Material/buildChange"]}]
    for f in range(1, n + 1):
        y0 = (f - 1) * FLOOR_HEIGHT
        comps += front_wall(f, y0, plan["wall"], -HALF_DEPTH - 0.03, -HALF_DEPTH)
    return obj("Crack", comps=comps)


def window(name, floor, x0, x1, y0, y1, door=False):
    """A window of a floor, facing the road: its frame, the defender's place inside the opening
    and two places for zombies beside it."""
    cx = (x0 + x1) / 2
    w = x1 - x0
    h = y1 - y0
    # the window's own space is turned to face -z: its x runs to the left as seen from the road
    # and its +z points out of the building
    f = 0.08
    frame = [
        shape("Box", (w + 2 * f, f, 0.1), FRAME, (0, y1 + f / 2, 0.02)),
        shape("Box", (f, h, 0.1), FRAME, (w / 2 + f / 2, y0 + h / 2, 0.02)),
        shape("Box", (f, h, 0.1), FRAME, (-w / 2 - f / 2, y0 + h / 2, 0.02)),
    ]
    if not door:
        frame.append(shape("Box", (w + 0.3, 0.1, 0.25), FRAME, (0, y0 - 0.05, 0.08)))
    stand = 0.0 if door else 0.3
    children = [
        obj("Frame", comps=frame),
        obj("PeoplePos", (0, stand, -0.35)),
        obj("CorpsePos", children=[
            obj("Pos0", (0.38, stand, -0.3)),
            obj("Pos1", (-0.38, stand, -0.3)),
        ]),
    ]
    comps = [{"type": "Window", "atDoor": True}] if door else None
    return obj(name, (cx, 0, -HALF_DEPTH), (0, 180, 0), comps=comps, children=children)


def layers(plan):
    floors = []
    for f in range(1, plan["floors"] + 1):
        ws = []
        for k, (x0, x1, y0, y1) in enumerate(openings(f)):
            door = f == 1 and y0 == 0
            ws.append(window("Door" if door else "Window%d" % k, f, x0, x1, y0, y1, door))
        floors.append(obj("Layer%02d" % f, (0, (f - 1) * FLOOR_HEIGHT, 0), children=ws))
    return obj("Layers", children=floors)


def escape_routes():
    """Four walk ways from the ground floor's sides, each a fleeing person with a zombie behind."""
    routes = []
    for k, (x, z, yaw) in enumerate([(-6.6, -2.6, 250), (6.6, -2.6, 110), (-7.2, 0.8, 270),
                                     (7.2, 0.8, 90)]):
        # the pair runs off along the route and comes round again
        run = {"length": ESCAPE_TIME, "loop": True, "curves": [
            {"path": "", "property": "position",
             "keys": [[0, [0, 0, 0]], [ESCAPE_TIME, [0, 0, ESCAPE_LENGTH]]]}]}
        walk = obj("walkWay", comps=[{
            "type": "Animator", "default": "escapeRun",
            "states": [{"name": "escapeRun", "clip": run}]}],
            children=[obj("PeoplePos", (0, 0, 0.9)), obj("CorpsePos", (0, 0, -0.9))])
        routes.append(obj("Escape%d" % k, (x, 0, z), (0, yaw, 0), children=[walk]))
    return obj("Escape", children=routes)


def mortar(plan):
    top = plan["floors"] * FLOOR_HEIGHT + 0.3
    return obj("Mortar", (0, top, 1.6), comps=[
        shape("Cylinder", (1.6, 0.3, 1.6), "#5C5F52", (0, 0.15, 0)),
        shape("Box", (0.9, 0.5, 0.9), "#3F4A35", (0, 0.5, 0)),
    ], children=[
        obj("Barrel", (0, 0.7, 0), (-50, 0, 0), comps=[
            shape("Cylinder", (0.45, 1.6, 0.45), "#2F3629", (0, 0.6, 0))]),
        obj("ShotPos", (0, 2.0, -1.0)),
    ])


def top_people(plan):
    top = plan["floors"] * FLOOR_HEIGHT + 0.3
    return obj("TopPeoplePos", children=[
        obj("Top%d" % k, (x, top, -HALF_DEPTH + 0.8), (0, 180, 0))
        for k, x in enumerate((-3.4, -1.2, 1.2, 3.4))])


def fence_part(k, x):
    half = FENCE_LENGTH / 2
    rails = [shape("Box", (0.14, 1.1, 0.14), "#E7E2D6", (dx, 0.55, 0))
             for dx in (-half + 0.07, 0, half - 0.07)]
    rails += [shape("Box", (FENCE_LENGTH, 0.12, 0.08), "#F4F0E6", (0, y, 0)) for y in (0.4, 0.85)]
    pieces = [
        obj("Damage0", active=False, comps=[
            shape("Box", (0.9, 0.1, 0.12), "#BDB6A8", (-0.4, 0.05, 0.1)),
            shape("Box", (0.14, 0.5, 0.14), "#BDB6A8", (half - 0.07, 0.25, 0))]),
        obj("Damage1", active=False, comps=[
            shape("Box", (1.2, 0.1, 0.12), "#BDB6A8", (0.2, 0.05, -0.2)),
            shape("Box", (0.14, 0.35, 0.14), "#BDB6A8", (-half + 0.07, 0.17, 0))]),
    ]
    settings = {"type": "Fence", "useFire": k in FENCE_FIRES, "damageIndex": k % len(pieces)}
    return obj("Fence%d" % k, (x, 0, FENCE_Z), comps=[{"type": "Renderer"}] + rails + [settings],
               children=[
        obj("Damages", children=pieces),
        obj("ef_FireSmall", (0, 0.3, 0), active=False,
            comps=[tint("FireSmall"), particles(1.0, loop=True, play_on_awake=True)]),
        obj("fence_1Shadow", (0, 0.02, 0.25), comps=[
            shape("Plane", (FENCE_LENGTH, 0, 0.5), "#4E7F3A")]),
    ])


def life_bar():
    """The floor's life over the door, tilted to face the camera."""
    return obj("buildingHP", (0, 3.1, -5.8), (35, 0, 0), children=[
        obj("Canvas", scale=(0.016, 0.016, 0.016), comps=[
            {"type": "Canvas", "renderMode": "WorldSpace"},
            {"type": "RectTransform", "sizeDelta": [360, 110]},
        ], children=[
            obj("bg", comps=[
                {"type": "RectTransform", "anchoredPosition": [0, -22], "sizeDelta": [340, 36]},
                {"type": "Image", "color": "#3A1F1FE0", "raycastTarget": False},
            ], children=[
                obj("Image (1)", comps=[
                    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                     "offsetMin": [4, 4], "offsetMax": [-4, -4]},
                    {"type": "Image", "color": "#E8443A", "raycastTarget": False,
                     "imageType": "Filled", "fillMethod": "Horizontal", "fillOrigin": 0,
                     "fillAmount": 1},
                ]),
            ]),
            obj("Floor", comps=[
                {"type": "RectTransform", "anchoredPosition": [0, 28], "sizeDelta": [360, 50]},
                {"type": "Text", "text": "Floor 1", "fontSize": 40, "alignment": "MiddleCenter",
                 "fontStyle": "Bold", "color": "#FFFFFF", "raycastTarget": False},
            ]),
        ]),
    ])


def level_ground():
    """The level's own paving: the forecourt, the path from the street and the kerbs. It
    slides with the level; the grass and the street belong to the scene."""
    front = -HALF_DEPTH
    street_edge = CREATE_POS[2] + 4.5
    road_len = front - 3.5 - street_edge
    return obj("Paving", comps=[
        shape("Plane", (HALF_WIDTH * 2 + 8, 0, 12.5), PAVING, (0, 0.01, front + 3.25)),
        shape("Plane", (ROAD_WIDTH, 0, road_len), ASPHALT,
              (0, 0.015, street_edge + road_len / 2)),
        shape("Box", (0.25, 0.12, road_len), KERB,
              (-ROAD_WIDTH / 2 - 0.12, 0.06, street_edge + road_len / 2)),
        shape("Box", (0.25, 0.12, road_len), KERB,
              (ROAD_WIDTH / 2 + 0.12, 0.06, street_edge + road_len / 2)),
    ] + [shape("Plane", (0.25, 0, 1.6), MARKING, (0, 0.02, z))
         for z in [street_edge + 2 + 3.5 * i for i in range(int(road_len / 3.5))]])


def props(level_no):
    """Trees and bushes on the grass either side, clear of every way a zombie takes."""
    things = []
    for k, (x, z) in enumerate(TREES):
        side = 1 if (k + level_no) % 2 else -1
        x = x * side
        scale = 0.85 + 0.1 * ((k * 7 + level_no * 3) % 4)
        things.append(obj("Tree%d" % k, (x, 0, z), scale=(scale, scale, scale), comps=[
            shape("Cylinder", (0.45, 2.0, 0.45), "#6E4B2E", (0, 1.0, 0)),
            shape("Sphere", (2.6, 0, 0), TREE_GREEN[k % 2], (0, 2.9, 0)),
            shape("Sphere", (1.8, 0, 0), TREE_GREEN[(k + 1) % 2], (0.5, 3.9, 0.2))]))
    for k, (x, z) in enumerate(BUSHES):
        things.append(obj("Bush%d" % k, (x, 0, z), comps=[
            shape("Sphere", (1.3, 0, 0), TREE_GREEN[1], (0, 0.4, 0)),
            shape("Sphere", (1.0, 0, 0), TREE_GREEN[0], (0.7, 0.3, 0.2))]))
    return obj("Props", children=things)


def level(level_no):
    plan = LEVELS[level_no]
    building = obj("Building", comps=[
        {"type": "NavMeshObstacle", "size": vec(2 * HALF_WIDTH, FLOOR_HEIGHT, 2 * HALF_DEPTH),
         "center": vec(0, FLOOR_HEIGHT / 2, 0)},
    ], children=[
        building_model(level_no, plan),
        crack_skin(level_no, plan),
        layers(plan),
        escape_routes(),
        mortar(plan),
        top_people(plan),
    ])
    pos = obj("Pos", children=[
        point("CreatePos", CREATE_POS[0], CREATE_POS[2]),
        point("CreatePos2", CREATE_POS2[0], CREATE_POS2[2]),
        point("EnterPos", ENTER_POS[0], ENTER_POS[2]),
        obj("AttackPos", children=[point("Attack%d" % k, x, z)
                                   for k, (x, z) in enumerate(ATTACK_POS)]),
        obj("OutPeoplePos", children=[point("Out%d" % k, x, z, rot=(0, 180, 0))
                                      for k, (x, z) in enumerate(OUT_PEOPLE_POS)]),
    ])
    fence = obj("Fence", children=[
        obj("Parts", children=[fence_part(k, x) for k, x in enumerate(FENCE_PARTS)])])
    return obj("Level%d" % level_no, comps=[{
        "type": "NavMeshSurface", "size": vec(*NAV_SIZE), "center": vec(*NAV_CENTER),
        "agentRadius": AGENT_RADIUS, "buildOnEnable": False}],
        children=[level_ground(), props(level_no), building, pos, fence, life_bar()])


# --- the scene --------------------------------------------------------------------------------------

def battle():
    viewpoints = []
    for lv in sorted(VIEWPOINTS):
        p, pitch = VIEWPOINTS[lv]
        viewpoints.append(obj("Pos%d" % lv, p, (pitch, 0, 0)))
    p1, pitch1 = VIEWPOINTS[1]
    camera_mgr = obj("CameraMgr", comps=[{"type": "CameraMgr"}], children=[
        obj("Main Camera", p1, (pitch1, 0, 0), tag="MainCamera", comps=[
            {"type": "Camera", "fieldOfView": FIELD_OF_VIEW, "nearClipPlane": 0.5,
             "farClipPlane": 600, "backgroundColor": SKY},
            {"type": "Camera3DScale", "designWidth": 1080, "designHeight": 1920,
             "initFieldOfView": FIELD_OF_VIEW, "heightFactor": 0},
        ]),
        obj("Pos", children=viewpoints),
    ])
    # Grass tiles in a checker, wide enough for a level to slide 175 to either side, and the
    # street the zombies climb out of, running across the whole slide.
    tiles = []
    size = 40
    for iz, z in enumerate(range(-140, 80, size)):
        for ix, x in enumerate(range(-200, 201, size)):
            tiles.append(obj("Grass_%d_%d" % (ix, iz), (x, 0, z + size / 2), comps=[
                shape("Plane", (size, 0, size), GRASS[(ix + iz) % 2])]))
    # Under the tiles, out to the horizon: the ground bullets strike.
    tiles.insert(0, obj("Floor", (0, -0.02, -100), tag="Floor", comps=[
        shape("Plane", (1200, 0, 400), GRASS[0]),
        {"type": "BoxCollider", "size": [1200, 1, 400], "center": [0, -0.5, 0]}]))
    street_z = CREATE_POS[2]
    tiles.append(obj("Street", (0, 0.012, street_z), comps=[
        shape("Plane", (460, 0, 9), ASPHALT_DARK),
        shape("Box", (460, 0.14, 0.3), KERB, (0, 0.06, 4.6)),
        shape("Box", (460, 0.14, 0.3), KERB, (0, 0.06, -4.6)),
    ] + [shape("Plane", (2.2, 0, 0.25), MARKING, (x, 0.008, 0)) for x in range(-228, 229, 6)]))
    ground = obj("GroundMgr", comps=[{"type": "GroundMgr"}], children=tiles)
    # The level on screen (and the next one, as it slides in) is placed under this object.
    scene_mgr = obj("SceneMgr", comps=[{"type": "SceneMgr"}])
    confetti = obj("ef_Confetti", (0, 8, -7), comps=[
        tint("Confetti"), particles(2.0, play_on_awake=False)], children=[
        obj("Left", (-4, 0, 0), comps=[tint("ConfettiBlue"), particles(2.0, play_on_awake=False)]),
        obj("Right", (4, 0, 0), comps=[tint("ConfettiGreen"),
                                       particles(2.0, play_on_awake=False)]),
    ])
    return obj("Battle", children=[camera_mgr, ground, scene_mgr, confetti])


# --- zombies ----------------------------------------------------------------------------------------

ZOMBIE_STATES = ["zombieIdle", "zombieClimbOffTop", "zombieRun", "zombieScream", "zombieAtkWall",
                 "zombieDeath", "zombieWave", "zombieSpellChargeLoop", "zombie_loud"]


def zombie_animator():
    lengths = {"zombieIdle": 1.6, "zombieClimbOffTop": 2.0, "zombieRun": 0.7,
               "zombieScream": 1.2, "zombieAtkWall": 0.9, "zombieDeath": 1.5, "zombieWave": 1.4,
               "zombieSpellChargeLoop": 1.0, "zombie_loud": 1.0}
    loops = {"zombieIdle", "zombieRun", "zombieScream", "zombieAtkWall", "zombieWave",
             "zombieSpellChargeLoop", "zombie_loud"}
    states = []
    for s in ZOMBIE_STATES:
        st = {"name": s, "length": lengths[s], "loop": s in loops}
        if s == "zombieClimbOffTop":
            st["transitions"] = [{"to": "zombieIdle", "exitTime": 1}]
        states.append(st)
    return {"type": "Animator", "parameters": [{"name": "Run", "type": "Trigger"}],
            "default": "zombieIdle", "states": states,
            "anyState": [{"to": "zombieRun", "trigger": "Run"}]}


ZOMBIE_HAND = ["mixamorig:Hips", "mixamorig:Spine", "mixamorig:Spine1", "mixamorig:Spine2",
               "mixamorig:RightShoulder", "mixamorig:RightArm", "mixamorig:RightForeArm",
               "mixamorig:RightHand"]


def right_hand(held):
    """What a zombie holds, at the end of the bone chain down to its right hand; the bones stay
    where the model is, the held thing keeps its place in the model."""
    for bone in reversed(ZOMBIE_HAND):
        held = obj(bone, children=[held])
    return held


def zombie_model(plan):
    sw, sh = plan["scale"]
    skin, shirt, pants = plan["skin"], plan["shirt"], plan["pants"]
    extra = plan.get("extra")
    parts = [
        # legs, a little apart, one trouser leg torn short
        obj("LegL", comps=[shape("Box", (0.22, 0.8, 0.24), pants, (-0.14, 0.4, 0)),
                           shape("Box", (0.22, 0.12, 0.3), "#2B2622", (-0.14, 0.06, 0.03))]),
        obj("LegR", comps=[shape("Box", (0.22, 0.55, 0.24), pants, (0.14, 0.52, 0)),
                           shape("Box", (0.18, 0.25, 0.2), skin, (0.14, 0.13, 0)),
                           shape("Box", (0.22, 0.12, 0.3), "#2B2622", (0.14, 0.06, 0.03))]),
        # a ragged shirt: the body, a torn hem and a hole showing skin
        obj("Body", comps=[shape("Box", (0.56, 0.62, 0.32), shirt, (0, 1.1, 0)),
                           shape("Box", (0.2, 0.12, 0.33), shirt, (-0.16, 0.76, 0)),
                           shape("Box", (0.16, 0.14, 0.02), skin, (0.1, 1.02, 0.165))]),
        # a head hung forward, with sunken eyes
        obj("Head", (0, 1.55, 0.06), (12, 0, 0), comps=[
            shape("Box", (0.36, 0.38, 0.36), skin, (0, 0, 0)),
            shape("Box", (0.08, 0.06, 0.02), "#C8202A", (-0.08, 0.04, 0.18)),
            shape("Box", (0.08, 0.06, 0.02), "#C8202A", (0.08, 0.04, 0.18)),
            shape("Box", (0.2, 0.05, 0.02), "#3A2A25", (0, -0.1, 0.18))]),
        # both arms held out in front
        obj("ArmL", (-0.36, 1.32, 0), (-75, 0, 0), comps=[
            shape("Box", (0.16, 0.6, 0.16), shirt, (0, -0.18, 0)),
            shape("Box", (0.14, 0.28, 0.14), skin, (0, -0.58, 0))]),
        obj("ArmR", (0.36, 1.32, 0), (-85, 0, 0), comps=[
            shape("Box", (0.16, 0.42, 0.16), shirt, (0, -0.1, 0)),
            shape("Box", (0.14, 0.42, 0.14), skin, (0, -0.5, 0))]),
    ]
    if extra == "stripes":
        parts.append(obj("Stripes", comps=[
            shape("Box", (0.57, 0.06, 0.33), "#FFFFFF", (0, 1.18, 0)),
            shape("Box", (0.57, 0.06, 0.33), "#FFFFFF", (0, 1.02, 0)),
            shape("Box", (0.38, 0.08, 0.38), "#F2F2F2", (0, 1.72, 0.03))]))
    elif extra == "bulk":
        parts.append(obj("Bulk", comps=[
            shape("Sphere", (0.62, 0, 0), skin, (-0.34, 1.35, 0)),
            shape("Sphere", (0.62, 0, 0), skin, (0.34, 1.35, 0)),
            shape("Box", (0.62, 0.1, 0.36), "#3A2A1E", (0, 0.82, 0))]))
    elif extra == "shield":
        parts.append(obj("Shield", (0.05, 1.0, 0.42), comps=[
            shape("Box", (0.8, 1.15, 0.06), "#9FB4C4", (0, 0, 0)),
            shape("Box", (0.7, 0.12, 0.07), "#F2F2F2", (0, 0.25, 0.01)),
            shape("Box", (0.86, 0.06, 0.08), "#5A6770", (0, 0.57, 0))]))
    elif extra == "mage":
        parts.append(obj("Robe", comps=[
            shape("Box", (0.62, 0.72, 0.38), shirt, (0, 0.5, 0)),
            shape("Cylinder", (0.5, 0.1, 0.5), "#3A1A58", (0, 1.78, 0.06)),
            shape("Cylinder", (0.28, 0.42, 0.28), "#3A1A58", (0, 2.0, 0.06))]))
        parts.append(right_hand(obj("undeadStaff", (0.48, 0, 0.3), comps=[
            shape("Cylinder", (0.07, 1.9, 0.07), "#6B4A2A", (0, 0.95, 0)),
            shape("Sphere", (0.24, 0, 0), "#4EF0D0", (0, 1.95, 0))], children=[
            obj("ef_charge", (0, 1.95, 0), comps=[tint("Charge"), particles(1.0, loop=True)])])))
    elif extra == "clown":
        parts.append(obj("Clown", comps=[
            shape("Sphere", (0.12, 0, 0), "#E8242A", (0, 1.56, 0.26)),
            shape("Sphere", (0.26, 0, 0), "#F2D21A", (-0.22, 1.72, 0.02)),
            shape("Sphere", (0.26, 0, 0), "#F2D21A", (0.22, 1.72, 0.02)),
            shape("Box", (0.2, 0.14, 0.05), "#E8242A", (0, 1.3, 0.17)),
            shape("Sphere", (0.1, 0, 0), "#2A6CE8", (0, 1.15, 0.17)),
            shape("Sphere", (0.1, 0, 0), "#2A6CE8", (0, 0.98, 0.17))]))
        # held out before it, the bell towards the road
        parts.append(right_hand(obj("loudSpeaker", (0.36, 1.3, 0.62), (90, 0, 0), comps=[
            shape("Cylinder", (0.08, 0.22, 0.08), "#3A3A3A", (0, -0.12, 0)),
            shape("Cylinder", (0.3, 0.2, 0.3), "#F2F2F2", (0, 0.08, 0))], children=[
            obj("ef_loud", (0, 0.25, 0), comps=[tint("Loud"), particles(0.8, loop=True)])])))
    elif extra == "coins":
        parts.append(obj("Coins", comps=[
            shape("Sphere", (0.55, 0, 0), "#B8862A", (0, 1.15, -0.36)),
            shape("Cylinder", (0.16, 0.04, 0.16), "#FFD84A", (-0.15, 1.35, -0.6)),
            shape("Cylinder", (0.16, 0.04, 0.16), "#FFD84A", (0.12, 1.42, -0.58)),
            shape("Box", (0.4, 0.1, 0.02), "#FFD84A", (0, 1.6, 0.2))]))
    elif extra == "dynamite":
        sticks = [shape("Cylinder", (0.1, 0.42, 0.1), "#D8322A", (x, 1.0, 0.2))
                  for x in (-0.2, -0.07, 0.07, 0.2)]
        parts.append(obj("Dynamite", comps=sticks + [
            shape("Box", (0.6, 0.06, 0.36), "#2A2A2A", (0, 1.0, 0)),
            shape("Box", (0.03, 0.25, 0.03), "#222222", (0.2, 1.32, 0.2)),
            shape("Sphere", (0.1, 0, 0), "#FFB020", (0.2, 1.46, 0.2))]))
    return obj("model", scale=(sw, sh, sw), comps=[zombie_animator()], children=parts)


def zombie(name):
    plan = ZOMBIES[name]
    sw, sh = plan["scale"]
    radius = 0.4 * max(1.0, sw * 0.85)
    height = 1.8 * sh
    comps = [{"type": "CapsuleCollider", "center": vec(0, height / 2, 0), "radius": r(radius),
              "height": r(height)}]
    if "actor" in plan:
        comps.append({"type": plan["actor"]})
    return obj(name, comps=comps, children=[zombie_model(plan)])


def shield_aura():
    """A shield zombie's aura, scaled by its zombie to 11.5 units across: a trigger ball that
    meets only zombies, and a green disc on the ground with a glitter, shown while it runs."""
    return obj("ShieldCorpseCollider", layer="ShieldAura", comps=[
        {"type": "SphereCollider", "radius": 0.5, "isTrigger": True},
        {"type": "ShieldCorpseCollider"}], children=[
        obj("ef_ShieldGreen", active=False, comps=[
            shape("Cylinder", (1, 0.004, 1), "#4CE07A55", (0, 0.004, 0)),
            shape("Sphere", (1, 0, 0), "#4CE07A1C", (0, 0, 0))], children=[
            obj("Glitter", (0, 0.05, 0), scale=(0.087, 0.087, 0.087),
                comps=[tint("ShieldGreen"), particles(1.0, loop=True, play_on_awake=True)])])])


def dead_body():
    """A common zombie lying on its back: the model's parts turned flat."""
    return obj("DeadBody", layer="DeadBody", comps=[
        {"type": "SphereCollider", "center": [0, 0.3, 0], "radius": 0.6}], children=[
        obj("model", (0, 0.18, -0.8), (-90, 0, 0), children=[
            obj(p["name"], p.get("transform", {}).get("position"),
                (0, 0, 12 if p["name"] == "ArmL" else -12) if p["name"].startswith("Arm")
                else p.get("transform", {}).get("rotation"), comps=p.get("components"))
            for p in zombie_model(ZOMBIES["ZombieCommon2"])["children"]]),
        obj("Stain", (0, 0.03, 0), comps=[shape("Plane", (1.2, 0, 2.0), "#4A3A2E")]),
    ])


# --- defenders and their bullets ---------------------------------------------------------------------

PEOPLE_LOOKS = [  # shirt, trousers, hair
    ("#2F6DB5", "#2B3340", "#3A2A1A"),
    ("#C8452E", "#3A3328", "#1E1A16"),
    ("#3E8E4E", "#2E2E36", "#C9A060"),
    ("#E2B93B", "#33363D", "#6B3A22"),
]
SKIN = "#E8B894"
ARM_CHAIN = ["mixamorig:Hips", "mixamorig:Spine", "mixamorig:Spine1", "mixamorig:Spine2",
             "mixamorig:RightShoulder", "mixamorig:RightArm", "mixamorig:RightForeArm",
             "mixamorig:RightHand"]


def people_animator():
    states = [{"name": n, "length": ln, "loop": loop} for n, ln, loop in [
        ("gunShotIdle", 1.6, True), ("gunShotIdle02", 1.6, True), ("gunShot", 0.3, False),
        ("gunShot02", 0.3, False), ("peopleEscape", 0.7, True), ("peopleFear", 1.0, True),
        ("peopleDeath", 1.5, False)]]
    for st in states:
        if st["name"] in ("gunShot", "gunShot02"):
            st["transitions"] = [{"to": st["name"].replace("Shot", "ShotIdle"), "exitTime": 1}]
    return {"type": "Animator",
            "parameters": [{"name": "Fear", "type": "Trigger"}, {"name": "Death", "type": "Trigger"}],
            "default": "gunShotIdle", "states": states,
            "anyState": [{"to": "peopleFear", "trigger": "Fear"},
                         {"to": "peopleDeath", "trigger": "Death"}]}


def people_look(i, shirt, pants, hair):
    return obj("people0%d" % (i + 1), active=i == 0, children=[
        obj("Legs", comps=[shape("Box", (0.2, 0.82, 0.22), pants, (-0.12, 0.41, 0)),
                           shape("Box", (0.2, 0.82, 0.22), pants, (0.12, 0.41, 0))]),
        obj("Body", comps=[shape("Box", (0.5, 0.6, 0.28), shirt, (0, 1.12, 0)),
                           shape("Box", (0.14, 0.5, 0.14), shirt, (-0.32, 1.15, 0))]),
        obj("Head", comps=[shape("Box", (0.3, 0.32, 0.3), SKIN, (0, 1.6, 0)),
                           shape("Box", (0.32, 0.1, 0.32), hair, (0, 1.78, 0)),
                           shape("Box", (0.06, 0.05, 0.02), "#202020", (-0.07, 1.62, 0.155)),
                           shape("Box", (0.06, 0.05, 0.02), "#202020", (0.07, 1.62, 0.155))]),
    ])


def people():
    """A defender: four looks, a hand gun at the end of the right arm's chain, and a mounted
    machine gun for the last window of an upper floor."""
    gun = obj("Wep_gun", (0, -0.05, 0.25), comps=[
        shape("Box", (0.08, 0.12, 0.34), "#26282C", (0, 0, 0)),
        shape("Box", (0.06, 0.16, 0.08), "#26282C", (0, -0.1, -0.1))], children=[
        obj("ShotPos", (0, 0.02, 0.2)),
        obj("BulletFatMuzzleFire", (0, 0.02, 0.22), comps=[tint("FireSmall"), particles(0.1)]),
    ])
    chain = gun
    for k, bone in enumerate(reversed(ARM_CHAIN)):
        pos = {"mixamorig:RightHand": (0, 0, 0.34), "mixamorig:RightForeArm": (0, 0, 0.3),
               "mixamorig:RightArm": (0.3, 0, 0), "mixamorig:Hips": (0, 0.95, 0)}.get(bone)
        comps = None
        if bone == "mixamorig:RightArm":
            comps = [shape("Box", (0.14, 0.14, 0.32), SKIN, (0, 0, 0.16))]
        if bone == "mixamorig:RightForeArm":
            comps = [shape("Box", (0.12, 0.12, 0.3), SKIN, (0, 0, 0.15))]
        if bone == "mixamorig:Spine2":
            pos = (0, 0.3, 0)
        chain = obj(bone, pos, comps=comps, children=[chain])
    model = obj("model", comps=[people_animator()], children=[
        people_look(i, *look) for i, look in enumerate(PEOPLE_LOOKS)] + [chain])
    bipod = obj("BipodDown", (0, 0.95, 0.75), active=False, children=[
        obj("Minigun", comps=[
            {"type": "MiniGun"},
            shape("Cylinder", (0.16, 0.9, 0.16), "#3A3D42", (0, 0.1, 0.15)),
            shape("Box", (0.3, 0.22, 0.4), "#2A2C30", (0, 0.1, -0.2)),
            {"type": "Animator", "parameters": [{"name": "Shot", "type": "Bool"}],
             "default": "Idle", "states": [
                 {"name": "Idle", "length": 1, "loop": True,
                  "transitions": [{"to": "Shot", "bool": "Shot", "value": True}]},
                 {"name": "Shot", "length": 0.2, "loop": True,
                  "transitions": [{"to": "Idle", "bool": "Shot", "value": False}]}]}]),
        obj("Legs", comps=[shape("Box", (0.5, 0.04, 0.04), "#2A2C30", (0, -0.25, 0.3))]),
        obj("Pos", (0, 0.1, 0.65)),
    ])
    return obj("people", layer="People", children=[model, bipod])


def bullet():
    """A small bright tracer, flying along its own forward."""
    return obj("Bullet", children=[obj("Tracer", comps=[
        shape("Box", (0.06, 0.06, 0.5), "#FFE27A", (0, 0, -0.15))])])


def mortal_shell():
    """A mortar shell, nose forward, with a smoke trail behind it that lingers after it bursts."""
    return obj("MortalShell", children=[
        obj("Body", rot=(90, 0, 0), comps=[shape("Capsule", (0.4, 0.8, 0.4), "#3C4A2E")]),
        obj("Fins", (0, 0, -0.38), comps=[
            shape("Box", (0.5, 0.06, 0.16), "#2A3320"), shape("Box", (0.06, 0.5, 0.16), "#2A3320")]),
        obj("Tail", (0, 0, -0.45), children=[
            obj("ef_mortarShellTail", comps=[tint("Smoke"),
                                             particles(0.8, loop=True, play_on_awake=True)])]),
    ])


def fx(name, duration, tint_name, children=()):
    return obj(name, comps=[tint(tint_name), particles(duration)], children=list(children))


# --- output -----------------------------------------------------------------------------------------

def dumps(o, indent=""):
    """Objects one field a line; each component, and every list of plain values, on one line."""
    inner = indent + "  "
    if isinstance(o, dict) and "name" in o:
        fields = ['%s"%s": %s' % (inner, k, dumps(v, inner)) for k, v in o.items()]
        return "{\n" + ",\n".join(fields) + "\n" + indent + "}"
    if isinstance(o, list) and any(isinstance(v, dict) for v in o):
        return "[\n" + ",\n".join(inner + dumps(v, inner) for v in o) + "\n" + indent + "]"
    return json.dumps(o, ensure_ascii=False, separators=(", ", ": "))


def outputs():
    files = {"Prefab/Scene/Battle.json": battle()}
    for lv in sorted(LEVELS):
        files["Prefab/Level/Level%d.json" % lv] = level(lv)
    for name in sorted(ZOMBIES):
        files["Prefab/Person/%s.json" % name] = zombie(name)
    files["Prefab/DeadBody.json"] = dead_body()
    files["Prefab/ShieldCorpseCollider.json"] = shield_aura()
    files["Prefab/Person/people.json"] = people()
    files["Prefab/Bullet.json"] = bullet()
    files["Prefab/MortalShell.json"] = mortal_shell()
    files["Prefab/FX/ef_Bullet_Impact.json"] = fx("ef_Bullet_Impact", 0.4, "Dust")
    files["Prefab/FX/ef_explosionMortar.json"] = fx("ef_explosionMortar", 1.0, "Explosion", [
        obj("Flash", (0, 0.4, 0), scale=(2.2, 2.2, 2.2), comps=[tint("Explosion"), particles(0.5)]),
        obj("Smoke", (0, 0.8, 0), scale=(1.6, 1.6, 1.6), comps=[tint("Smoke"), particles(2.0)]),
        obj("Debris", (0, 0.2, 0), comps=[tint("Debris"), particles(1.2)])])
    files["Prefab/FX/ef_fenceExplosion.json"] = fx("ef_fenceExplosion", 1.0, "Splinters", [
        obj("Dust", (0, 0.5, 0), comps=[tint("Dust"), particles(1.5)])])
    files["Prefab/FX/ef_resurrection.json"] = fx("ef_resurrection", 2.0, "Resurrection", [
        obj("Ring", (0, 0.05, 0), comps=[tint("ResurrectionRing"), particles(1.5)])])
    files["Prefab/FX/ef_FloorBurst.json"] = fx("ef_FloorBurst", 5.0, "Dust", [
        obj("Left", (-5, 0.5, -4), comps=[tint("Dust"), particles(4.0)]),
        obj("Right", (5, 0.5, -4), comps=[tint("Dust"), particles(4.0)]),
        obj("Debris", (0, 1.5, -4.5), comps=[tint("Debris"), particles(3.0)])])
    # a mage's ball: a glowing orb with a trail, flying to the body it raises
    files["Prefab/FX/ef_resurrectionBall.json"] = obj("ef_resurrectionBall", comps=[
        tint("Resurrection"), particles(0.6, loop=True, play_on_awake=True),
        shape("Sphere", (0.5, 0, 0), "#FFFFFF", (0, 0, 0))])
    files["Prefab/FX/ef_CoinBlast.json"] = fx("ef_CoinBlast", 1.5, "CoinGold", [
        obj("Sparks", (0, 0.5, 0), comps=[tint("CoinGold"), particles(1.0)])])
    files["Prefab/FX/ef_dynamiteBurst.json"] = fx("ef_dynamiteBurst", 1.0, "FireSmall", [
        obj("Smoke", (0, 0.5, 0), comps=[tint("Dust"), particles(1.2)])])
    return files


def main(argv):
    out = argv[1] if len(argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources")
    for rel, o in outputs().items():
        path = os.path.join(out, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(dumps(o) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
