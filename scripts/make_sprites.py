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



if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Atlas", "UI"))
