#!/usr/bin/env python3
"""Draws the main screen's icons as PNG files under resources/Atlas/UI (or the folder given).

Each icon is a few shapes measured as signed distances and smoothed over a pixel's width, so the
edges stay clean when the UI scales them. White shapes are tinted by the images that show them.
"""
import math
import os
import struct
import sys
import zlib


def png(path, w, h, pixel):
    rows = bytearray()
    for y in range(h):
        rows.append(0)
        for x in range(w):
            r, g, b, a = pixel(x + 0.5, y + 0.5)
            rows += bytes((round(r * 255), round(g * 255), round(b * 255), round(a * 255)))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    data += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(data)


def cover(d):
    """Coverage of a pixel by a shape whose signed distance at its centre is d (pixels)."""
    return max(0.0, min(1.0, 0.5 - d))


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, cx, cy, hw, hh, r=0.0):
    qx, qy = abs(x - cx) - hw + r, abs(y - cy) - hh + r
    return math.hypot(max(qx, 0), max(qy, 0)) + min(max(qx, qy), 0) - r


def polygon(x, y, pts):
    """Signed distance to a convex polygon, its corners in either winding."""
    pos = neg = False
    best = 1e9
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        px, py = x - ax, y - ay
        t = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
        best = min(best, math.hypot(px - ex * t, py - ey * t))
        cross = ex * py - ey * px
        pos, neg = pos or cross > 0, neg or cross < 0
    return best if (pos and neg) else -best


def layers(*shapes):
    """Paints (distance, colour) layers bottom to top; the colours are (r, g, b, a)."""
    def pixel(x, y):
        r = g = b = a = 0.0
        for dist, col in shapes:
            c = cover(dist(x, y)) * col[3]
            if c <= 0:
                continue
            na = c + a * (1 - c)
            r = (col[0] * c + r * a * (1 - c)) / na
            g = (col[1] * c + g * a * (1 - c)) / na
            b = (col[2] * c + b * a * (1 - c)) / na
            a = na
        return r, g, b, a
    return pixel


WHITE = (1, 1, 1, 1)


def main(out):
    os.makedirs(out, exist_ok=True)
    S = 128
    c = S / 2
    # A white disc and a white rounded panel, tinted by the images that use them.
    png(f"{out}/circle.png", S, S, layers((lambda x, y: circle(x, y, c, c, 62), WHITE)))
    png(f"{out}/panel.png", S, S, layers((lambda x, y: box(x, y, c, c, 62, 62, 30), WHITE)))
    # A gold coin with a raised rim and a bar across its face.
    gold, dark, light = (1.0, 0.78, 0.18, 1), (0.80, 0.52, 0.06, 1), (1.0, 0.92, 0.55, 1)
    png(f"{out}/coin.png", S, S, layers(
        (lambda x, y: circle(x, y, c, c, 60), dark),
        (lambda x, y: circle(x, y, c, c - 3, 56), gold),
        (lambda x, y: circle(x, y, c, c - 3, 40) if circle(x, y, c, c - 3, 34) > 0 else 1, dark),
        (lambda x, y: box(x, y, c, c - 3, 8, 24, 4), light)))
    # A cut diamond: a crown and a pavilion with lighter facets.
    blue, deep, pale = (0.30, 0.80, 1.0, 1), (0.10, 0.50, 0.90, 1), (0.75, 0.95, 1.0, 1)
    crown = [(20, 46), (40, 22), (88, 22), (108, 46)]
    pav = [(20, 50), (108, 50), (64, 112)]
    png(f"{out}/diamond.png", S, S, layers(
        (lambda x, y: polygon(x, y, [(14, 46), (36, 16), (92, 16), (114, 46), (64, 118)]), deep),
        (lambda x, y: polygon(x, y, crown), pale),
        (lambda x, y: polygon(x, y, pav), blue),
        (lambda x, y: polygon(x, y, [(44, 50), (84, 50), (64, 104)]), pale)))
    # A zombie's head: green, with hollow eyes and a crooked mouth.
    green, shade, eye = (0.45, 0.80, 0.35, 1), (0.25, 0.55, 0.20, 1), (0.12, 0.10, 0.10, 1)
    png(f"{out}/zombie.png", S, S, layers(
        (lambda x, y: box(x, y, c, c + 2, 50, 54, 34), shade),
        (lambda x, y: box(x, y, c, c - 2, 46, 50, 30), green),
        (lambda x, y: min(circle(x, y, 44, 54, 13), circle(x, y, 86, 58, 10)), eye),
        (lambda x, y: circle(x, y, 46, 52, 4), (1, 0.35, 0.3, 1)),
        (lambda x, y: box(x, y, 64, 92, 22, 5, 3), eye)))
    # A hand pointing down for the guide: the finger at the bottom, the fist above it.
    skin, edge = (1.0, 0.88, 0.74, 1), (0.35, 0.25, 0.2, 1)
    png(f"{out}/hand.png", S, S, layers(
        (lambda x, y: min(box(x, y, 64, 28, 26, 20, 12), box(x, y, 52, 72, 11, 40, 10)), edge),
        (lambda x, y: min(box(x, y, 64, 28, 22, 16, 10), box(x, y, 52, 72, 7, 36, 7)), skin)))
    # Up arrow (upgrades), a clipboard tick (tasks), a star (special zombies), a bolt (boost).
    png(f"{out}/arrow.png", S, S, layers(
        (lambda x, y: min(polygon(x, y, [(64, 12), (16, 64), (112, 64)]),
                          box(x, y, 64, 88, 20, 30, 4)), WHITE)))
    png(f"{out}/task.png", S, S, layers(
        (lambda x, y: box(x, y, 64, 68, 40, 50, 10), WHITE),
        (lambda x, y: box(x, y, 64, 20, 18, 8, 4), (0.6, 0.6, 0.6, 1)),
        (lambda x, y: min(polygon(x, y, [(34, 70), (44, 62), (62, 82), (54, 92)]),
                          polygon(x, y, [(54, 92), (46, 82), (86, 42), (94, 52)])),
         (0.2, 0.7, 0.3, 1))))
    star = []
    for i in range(10):
        ang = -math.pi / 2 + i * math.pi / 5
        rad = 60 if i % 2 == 0 else 26
        star.append((c + rad * math.cos(ang), c + 4 + rad * math.sin(ang)))

    def star_d(x, y):
        # a star is not convex: the union of the five kite-shaped points round the centre
        d = 1e9
        for i in range(0, 10, 2):
            kite = [(c, c + 4), star[(i - 1) % 10], star[i], star[(i + 1) % 10]]
            d = min(d, polygon(x, y, kite))
        return d

    png(f"{out}/star.png", S, S, layers((star_d, WHITE)))
    png(f"{out}/bolt.png", S, S, layers(
        (lambda x, y: min(polygon(x, y, [(74, 6), (30, 70), (62, 70)]),
                          polygon(x, y, [(66, 58), (98, 58), (54, 122)])), WHITE)))
    # The reward dialogs: a light bulb for plain tips, a play button for videos, a stack of
    # coins and a heap of diamonds for the bigger grants.
    glass, base = (1.0, 0.86, 0.30, 1), (0.55, 0.58, 0.66, 1)
    png(f"{out}/bulb.png", S, S, layers(
        (lambda x, y: circle(x, y, 64, 52, 42), (0.85, 0.62, 0.10, 1)),
        (lambda x, y: circle(x, y, 64, 52, 37), glass),
        (lambda x, y: circle(x, y, 50, 40, 11), (1, 0.97, 0.8, 1)),
        (lambda x, y: box(x, y, 64, 98, 20, 14, 4), base),
        (lambda x, y: box(x, y, 64, 100, 20, 2, 1), (0.35, 0.37, 0.44, 1)),
        (lambda x, y: box(x, y, 64, 116, 10, 5, 4), base)))
    png(f"{out}/video.png", S, S, layers(
        (lambda x, y: box(x, y, c, c, 58, 44, 14), WHITE),
        (lambda x, y: polygon(x, y, [(50, 40), (50, 88), (90, 64)]), (0.85, 0.45, 0.1, 1))))

    def coin_at(cx, cy, r):
        return [(lambda x, y: circle(x, y, cx, cy, r), dark),
                (lambda x, y: circle(x, y, cx, cy - 2, r - 4), gold),
                (lambda x, y: box(x, y, cx, cy - 2, r * 0.14, r * 0.42, 2), light)]

    stack = []
    for i, cy in enumerate((104, 92, 80, 68)):  # a pile of coin edges, then two coins on top
        stack += [(lambda x, y, cy=cy: box(x, y, 40, cy, 30, 7, 6), dark),
                  (lambda x, y, cy=cy: box(x, y, 40, cy - 2, 28, 5, 5), gold)]
    png(f"{out}/coin_02.png", S, S, layers(
        *stack, *coin_at(84, 86, 34), *coin_at(52, 42, 32)))

    def gem(dx, dy, k):
        pts = lambda ps: [(dx + px * k, dy + py * k) for px, py in ps]
        return [(lambda x, y: polygon(x, y, pts([(14, 46), (36, 16), (92, 16), (114, 46),
                                                 (64, 118)])), deep),
                (lambda x, y: polygon(x, y, pts(crown)), pale),
                (lambda x, y: polygon(x, y, pts(pav)), blue)]

    png(f"{out}/diamond_11.png", S, S, layers(
        *gem(0, 52, 0.55), *gem(58, 52, 0.55), *gem(26, 4, 0.6)))

    dialog_sprites(out)


def heart(x, y, cx, cy, r):
    """A heart of about 2r across: two discs over a point."""
    lobes = min(circle(x, y, cx - r * 0.5, cy - r * 0.25, r * 0.55),
                circle(x, y, cx + r * 0.5, cy - r * 0.25, r * 0.55))
    point = polygon(x, y, [(cx - r * 1.02, cy - r * 0.05), (cx + r * 1.02, cy - r * 0.05),
                           (cx, cy + r * 1.0)])
    return min(lobes, point)


def ring(x, y, cx, cy, r, w):
    return abs(circle(x, y, cx, cy, r)) - w


def tile(colour, rim):
    """The rounded square an upgrade icon stands on."""
    return [(lambda x, y: box(x, y, 64, 64, 62, 62, 26), rim),
            (lambda x, y: box(x, y, 64, 64, 56, 56, 22), colour)]


def glyph(kind):
    """The white mark of an upgrade icon, by what the upgrade does."""
    if kind == "life":
        return lambda x, y: heart(x, y, 64, 60, 36)
    if kind == "attack":  # a sword, point up
        return lambda x, y: min(polygon(x, y, [(56, 80), (56, 30), (64, 14), (72, 30), (72, 80)]),
                                box(x, y, 64, 86, 26, 6, 3), box(x, y, 64, 102, 6, 12, 3),
                                circle(x, y, 64, 116, 6))
    if kind == "revenue":  # a coin with a bar
        return lambda x, y: (ring(x, y, 64, 64, 32, 7) if abs(x - 64) > 7 or abs(y - 64) > 20
                             else -1)
    if kind == "growspeed":  # a bolt
        return lambda x, y: min(polygon(x, y, [(72, 18), (36, 70), (62, 70)]),
                                polygon(x, y, [(64, 60), (92, 60), (54, 112)]))
    if kind == "runbonus":  # two chevrons pointing ahead, each of two convex strokes
        def chevron(x, y, dx):
            return min(polygon(x, y, [(28 + dx, 34), (46 + dx, 34), (72 + dx, 64), (54 + dx, 64)]),
                       polygon(x, y, [(54 + dx, 64), (72 + dx, 64), (46 + dx, 94), (28 + dx, 94)]))
        return lambda x, y: min(chevron(x, y, 0), chevron(x, y, 30))
    if kind == "extra":  # a plus
        return lambda x, y: min(box(x, y, 64, 64, 34, 10, 4), box(x, y, 64, 64, 10, 34, 4))
    if kind == "capacity":  # three stacked bars
        return lambda x, y: min(box(x, y, 64, 38, 34, 9, 4), box(x, y, 64, 64, 34, 9, 4),
                                box(x, y, 64, 90, 34, 9, 4))
    if kind == "videotime":  # a clock face with its hands
        return lambda x, y: min(ring(x, y, 64, 64, 32, 6), box(x, y, 64, 52, 5, 16, 3),
                                box(x, y, 74, 66, 14, 5, 3))
    if kind == "unlockcost":  # a price tag with its hole
        def tag(x, y):
            body = polygon(x, y, [(28, 56), (52, 30), (100, 30), (100, 98), (52, 98), (28, 72)])
            return max(body, -circle(x, y, 48, 64, 8))
        return tag
    raise ValueError(kind)


# The upgrade table's icons (its Icon column): common ones on blue, epic ones on purple with gold.
UPGRADE_ICONS = [
    ("upgrade_life", "life"), ("upgrade_attack", "attack"), ("upgrade_revenue", "revenue"),
    ("upgrade_growspeed", "growspeed"), ("upgrade_runbonus", "runbonus"),
    ("upgrade_extra", "extra"), ("upgrade_capacity", "capacity"),
    ("epic_revenue", "revenue"), ("epic_attack", "attack"), ("epic_life", "life"),
    ("epic_growspeed", "growspeed"), ("epic_runbonus", "runbonus"),
    ("epic_videotime", "videotime"), ("epic_unlockcost", "unlockcost")]
COMMON_TILE = ((0.20, 0.52, 0.95, 1), (0.12, 0.30, 0.62, 1))
EPIC_TILE = ((0.58, 0.30, 0.90, 1), (1.0, 0.78, 0.18, 1))


def upgrade_sprites(out):
    os.makedirs(out, exist_ok=True)
    for name, kind in UPGRADE_ICONS:
        colour, rim = EPIC_TILE if name.startswith("epic") else COMMON_TILE
        png(f"{out}/{name}.png", 128, 128, layers(*tile(colour, rim), (glyph(kind), WHITE)))


# The zombie table's icons (its Icon column): a head in the type's colours with its mark.
ZOMBIE_ICONS = [
    ("icon_zombie_common", (0.45, 0.80, 0.35, 1), None),
    ("icon_zombie_speed", (0.94, 0.54, 0.14, 1), "speed"),
    ("icon_zombie_highhp", (0.70, 0.25, 0.25, 1), "highhp"),
    ("icon_zombie_shield", (0.35, 0.55, 0.90, 1), "shield"),
    ("icon_zombie_mage", (0.55, 0.35, 0.80, 1), "mage"),
    ("icon_zombie_laugh", (0.95, 0.80, 0.25, 1), "laugh"),
    ("icon_zombie_coin", (0.85, 0.65, 0.15, 1), "coin"),
    ("icon_zombie_boom", (0.85, 0.20, 0.15, 1), "boom")]


def zombie_icon(path, colour, mark):
    skin, eye = (0.56, 0.68, 0.48, 1), (0.12, 0.10, 0.10, 1)
    shapes = [(lambda x, y: circle(x, y, 64, 64, 62), colour),
              (lambda x, y: box(x, y, 64, 70, 36, 38, 20), skin),
              (lambda x, y: min(circle(x, y, 50, 62, 8), circle(x, y, 78, 64, 7)), eye),
              (lambda x, y: box(x, y, 64, 90, 16, 4, 2), eye)]
    gold = (1.0, 0.84, 0.25, 1)
    if mark == "speed":  # speed lines beside the head
        shapes.append((lambda x, y: min(box(x, y, 16, 50, 10, 3, 2), box(x, y, 12, 66, 10, 3, 2),
                                        box(x, y, 16, 82, 10, 3, 2)), WHITE))
    elif mark == "highhp":  # a heart on the brow
        shapes.append((lambda x, y: heart(x, y, 64, 40, 12), (1, 0.3, 0.35, 1)))
    elif mark == "shield":  # a shield in front of the chin
        shapes.append((lambda x, y: polygon(x, y, [(80, 84), (112, 84), (112, 100), (96, 118),
                                                   (80, 100)]), WHITE))
    elif mark == "mage":  # a pointed hat
        shapes.append((lambda x, y: polygon(x, y, [(30, 40), (98, 40), (70, 4)]),
                       (0.30, 0.18, 0.55, 1)))
    elif mark == "laugh":  # a wide open mouth
        shapes.append((lambda x, y: box(x, y, 64, 92, 20, 10, 8), (0.55, 0.10, 0.10, 1)))
    elif mark == "coin":  # a coin on the cheek
        shapes.append((lambda x, y: circle(x, y, 100, 96, 18), gold))
        shapes.append((lambda x, y: box(x, y, 100, 96, 4, 10, 2), (0.8, 0.52, 0.06, 1)))
    elif mark == "boom":  # a fuse with its spark
        shapes.append((lambda x, y: box(x, y, 64, 24, 4, 12, 2), (0.2, 0.2, 0.2, 1)))
        shapes.append((lambda x, y: circle(x, y, 64, 10, 8), gold))
    png(path, 128, 128, layers(*shapes))


def dialog_sprites(out):
    """The zombie dialog's icons of the group "UI", one per zombie type (the buy buttons' currency
    marks are "coin_02" and "diamond_11" above)."""
    for name, colour, mark in ZOMBIE_ICONS:
        zombie_icon(f"{out}/{name}.png", colour, mark)


if __name__ == "__main__":
    # make_sprites.py [OUT] [GROUP]: GROUP "UI" (the default) or "提升" (the upgrade icons).
    group = sys.argv[2] if len(sys.argv) > 2 else "UI"
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Atlas", group)
    if group == "提升":
        upgrade_sprites(out)
    else:
        main(out)
