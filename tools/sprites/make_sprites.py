#!/usr/bin/env python3
"""Draws the game's UI pictures into assets/sprites/ as white-on-transparent PNGs.

White so that the image's colour tints them: a gate's icon takes its gate's colour. Each
picture is a union of simple shapes described in a 128x128 space (x right, y down), sampled
4x4 times per pixel for smooth edges. Only the standard library is used (zlib and struct write
the PNG), so the art can be redrawn on any machine: python3 tools/sprites/make_sprites.py
"""
import math
import os
import struct
import sys
import zlib

SIZE = 128
SAMPLES = 4  # per axis, per pixel


# Shapes: each is a function (x, y) -> bool, in pixel units with y down.

def disc(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def segment(ax, ay, bx, by, half_width):
    """A thick line with round ends."""
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / length2))
        px, py = ax + t * dx - x, ay + t * dy - y
        return px * px + py * py <= half_width * half_width
    return inside


def polygon(points):
    def inside(x, y):
        result = False
        j = len(points) - 1
        for i in range(len(points)):
            xi, yi = points[i]
            xj, yj = points[j]
            if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                result = not result
            j = i
        return result
    return inside


def union(*shapes):
    return lambda x, y: any(shape(x, y) for shape in shapes)


def minus(shape, hole):
    return lambda x, y: shape(x, y) and not hole(x, y)


def within(shape, clip):
    return lambda x, y: shape(x, y) and clip(x, y)


# Pictures.

def arrow(cx, top, bottom, pointing_up, shaft=6.0, head=16.0, head_length=22.0):
    """A vertical arrow between `top` and `bottom`."""
    if pointing_up:
        tip, base = top, top + head_length
        body = segment(cx, base - 1, cx, bottom, shaft)
    else:
        tip, base = bottom, bottom - head_length
        body = segment(cx, top, cx, base + 1, shaft)
    return union(body, polygon([(cx, tip), (cx + head, base), (cx - head, base)]))


def drop(cx, cy, r, tip_y):
    """A water drop: a disc drawn up to a point above it."""
    d = cy - tip_y
    a = math.acos(r / d)  # angle at the centre between the tip and a tangent point
    left = (cx - r * math.sin(a), cy - r * math.cos(a))
    right = (cx + r * math.sin(a), cy - r * math.cos(a))
    return union(disc(cx, cy, r), polygon([(cx, tip_y), right, left]))


def people():
    head = disc(64, 33, 18)
    shoulders = within(ellipse(64, 104, 40, 46), box(0, 58, SIZE, 118))
    return union(head, shoulders)


def damage(up):
    water = minus(drop(50, 80, 32, 14), ellipse(38, 84, 7, 12))  # a highlight keeps it a drop
    return union(water, arrow(104, 24, 104, up))


def distance(bonus):
    y = 90
    shaft = segment(26, y, 102, y, 6)
    heads = union(polygon([(8, y), (30, y - 18), (30, y + 18)]),
                  polygon([(120, y), (98, y - 18), (98, y + 18)]))
    sign = segment(40, 36, 88, 36, 8)
    if bonus:
        sign = union(sign, segment(64, 12, 64, 60, 8))
    return union(shaft, heads, sign)


def coin():
    rim = minus(disc(64, 64, 58), disc(64, 64, 49))
    face = minus(disc(64, 64, 42), box(59, 36, 69, 92))
    return union(rim, face)


def ring_arc(cx, cy, r, half_width, half_angle):
    """Part of a ring facing right (+x), within +-half_angle radians of the axis."""
    def inside(x, y):
        dx, dy = x - cx, y - cy
        if dx <= 0 or abs(math.atan2(dy, dx)) > half_angle:
            return False
        return abs(math.hypot(dx, dy) - r) <= half_width
    return inside


def speaker(sounding):
    """The mute button's icon: a speaker with sound waves, or crossed out."""
    body = union(box(14, 46, 40, 82), polygon([(34, 46), (66, 20), (66, 108), (34, 82)]))
    if sounding:
        waves = union(ring_arc(66, 64, 22, 5, 0.9), ring_arc(66, 64, 42, 5, 0.9))
    else:
        waves = union(segment(80, 44, 116, 84, 6), segment(80, 84, 116, 44, 6))
    return union(body, waves)


PICTURES = {
    "People": people(),
    "DamageBonus": damage(True),
    "DamageMalus": damage(False),
    "DistanceBonus": distance(True),
    "DistanceMalus": distance(False),
    "Coin": coin(),
    "SoundOn": speaker(True),
    "SoundOff": speaker(False),
}


def render(shape):
    offsets = [(i + 0.5) / SAMPLES for i in range(SAMPLES)]
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            hits = sum(1 for oy in offsets for ox in offsets if shape(px + ox, py + oy))
            alpha = (hits * 255 + SAMPLES * SAMPLES // 2) // (SAMPLES * SAMPLES)
            row += bytes((255, 255, 255, alpha))
        rows.append(bytes(row))
    return rows


def png(rows):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    raw = b"".join(b"\x00" + row for row in rows)  # filter 0 on every row
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "sprites")
    os.makedirs(root, exist_ok=True)
    names = sys.argv[1:] or list(PICTURES)
    for name in names:
        path = os.path.normpath(os.path.join(root, name + ".png"))
        with open(path, "wb") as out:
            out.write(png(render(PICTURES[name])))
        print("wrote", path)


if __name__ == "__main__":
    main()
