#!/usr/bin/env python3
# Draws the five 30 x 30 icons of the material bar (rotate, move up, move down,
# delete, properties) as PNG files beside this script: dark-grey strokes on a light
# tile with a grey border. Run it again after changing a shape; the PNGs are what
# the resources hold.
import math
import os
import struct
import zlib

N = 30
BG = (236, 236, 236)
BORDER = (150, 150, 150)
INK = (40, 40, 40)
RED = (200, 40, 40)


class Icon:
    def __init__(self):
        self.px = {}

    def dot(self, x, y, c, r=1):
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if dx * dx + dy * dy <= r * r:
                    px, py = int(round(x + dx)), int(round(y + dy))
                    if 0 <= px < N and 0 <= py < N:
                        self.px[(px, py)] = c

    def line(self, x0, y0, x1, y1, c=INK, r=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, c, r)

    def arrow(self, x, y0, y1, c=INK):
        self.line(x, y0, x, y1, c)
        d = 1 if y1 > y0 else -1
        self.line(x, y1, x - 6, y1 - 6 * d, c)
        self.line(x, y1, x + 6, y1 - 6 * d, c)

    def png(self, path):
        rows = []
        for y in range(N):
            row = bytearray([0])
            for x in range(N):
                if x in (0, N - 1) or y in (0, N - 1):
                    c = BORDER
                else:
                    c = self.px.get((x, y), BG)
                row += bytes(c)
            rows.append(bytes(row))

        def chunk(tag, data):
            c = struct.pack(">I", len(data)) + tag + data
            return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 2, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


def rot():
    i = Icon()
    pts = []
    for k in range(0, 271, 5):
        a = math.radians(k - 90)
        pts.append((15 + 8 * math.cos(a), 15 + 8 * math.sin(a)))
    for a, b in zip(pts, pts[1:]):
        i.line(a[0], a[1], b[0], b[1])
    # the head at the open end (the left of the circle), pointing up
    i.line(7, 15, 4, 19)
    i.line(7, 15, 10, 19)
    return i


def up():
    i = Icon()
    i.arrow(15, 24, 6)
    return i


def down():
    i = Icon()
    i.arrow(15, 6, 24)
    return i


def delete():
    i = Icon()
    i.line(8, 8, 22, 22, RED)
    i.line(22, 8, 8, 22, RED)
    return i


def prop():
    i = Icon()
    # a sheet with three text lines
    i.line(8, 5, 22, 5, INK, 0)
    i.line(8, 25, 22, 25, INK, 0)
    i.line(8, 5, 8, 25, INK, 0)
    i.line(22, 5, 22, 25, INK, 0)
    for y in (10, 15, 20):
        i.line(11, y, 19, y, INK, 0)
    return i


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for name, make in (("ROT", rot), ("UP", up), ("DOWN", down), ("DELETE", delete), ("PROP", prop)):
        make().png(os.path.join(here, name + ".png"))
