#!/usr/bin/env python3
# Draws the canvas window's tool cursors as 32 x 32 PNG files beside this script:
# black strokes with a white rim, so that they show on light and dark canvases.
# Run it again after changing a shape; the PNGs are what the resources hold.
import math
import os
import struct
import zlib

N = 32


class Glyph:
    def __init__(self):
        self.ink = set()

    def dot(self, x, y, r=0):
        for dy in range(-r, r + 1):
            for dx in range(-r, r + 1):
                if dx * dx + dy * dy <= r * r + r:
                    px, py = int(round(x + dx)), int(round(y + dy))
                    if 0 <= px < N and 0 <= py < N:
                        self.ink.add((px, py))

    def line(self, x0, y0, x1, y1, r=0):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            self.dot(x0 + (x1 - x0) * t, y0 + (y1 - y0) * t, r)

    def poly(self, pts, closed=True, r=0):
        for i in range(len(pts) - (0 if closed else 1)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], r)

    def rect(self, x0, y0, x1, y1, r=0):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], True, r)

    def fill_rect(self, x0, y0, x1, y1):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y)

    def ellipse(self, cx, cy, rx, ry, r=0, a0=0.0, a1=360.0):
        steps = 96
        pts = []
        for i in range(steps + 1):
            a = math.radians(a0 + (a1 - a0) * i / steps)
            pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
        self.poly(pts, False, r)

    def cross(self, cx=15, cy=15, size=7, gap=2):
        self.line(cx - size, cy, cx - gap, cy)
        self.line(cx + gap, cy, cx + size, cy)
        self.line(cx, cy - size, cx, cy - gap)
        self.line(cx, cy + gap, cx, cy + size)

    def plus(self, cx=25, cy=25):
        self.line(cx - 3, cy, cx + 3, cy, 0)
        self.line(cx, cy - 3, cx, cy + 3, 0)

    def minus(self, cx=25, cy=25):
        self.line(cx - 3, cy, cx + 3, cy, 0)

    def arrow(self, x0, y0, x1, y1):
        self.line(x0, y0, x1, y1)
        a = math.atan2(y1 - y0, x1 - x0)
        for s in (-1, 1):
            self.line(x1, y1, x1 - 4 * math.cos(a + s * 0.6), y1 - 4 * math.sin(a + s * 0.6))

    def pointer(self, x=2, y=2):
        self.poly([(x, y), (x, y + 14), (x + 4, y + 10), (x + 7, y + 16), (x + 9, y + 15),
                   (x + 6, y + 9), (x + 11, y + 9)])

    def brush(self):
        self.line(3, 28, 8, 23, 1)
        self.poly([(8, 21), (10, 23), (24, 9), (22, 7)])
        self.line(22, 7, 27, 2, 1)

    def four_arrows(self, cx=15, cy=15, s=10):
        self.arrow(cx, cy, cx + s, cy)
        self.arrow(cx, cy, cx - s, cy)
        self.arrow(cx, cy, cx, cy + s)
        self.arrow(cx, cy, cx, cy - s)

    def hand(self):
        self.rect(9, 14, 22, 26)
        for x in (10, 14, 18):
            self.rect(x, 5, x + 3, 14)
        self.line(22, 18, 26, 12, 0)

    def nib(self, x=2, y=2):
        self.poly([(x, y), (x + 12, y + 5), (x + 9, y + 9), (x + 5, y + 12)])
        self.line(x, y, x + 6, y + 6)
        self.line(x + 9, y + 9, x + 16, y + 16, 1)

    def png(self, path):
        rows = []
        rim = set()
        for (x, y) in self.ink:
            for dy in (-1, 0, 1):
                for dx in (-1, 0, 1):
                    q = (x + dx, y + dy)
                    if 0 <= q[0] < N and 0 <= q[1] < N and q not in self.ink:
                        rim.add(q)
        for y in range(N):
            row = bytearray([0])
            for x in range(N):
                if (x, y) in self.ink:
                    row += bytes((0, 0, 0, 255))
                elif (x, y) in rim:
                    row += bytes((255, 255, 255, 255))
                else:
                    row += bytes((0, 0, 0, 0))
            rows.append(bytes(row))

        def chunk(tag, data):
            c = struct.pack(">I", len(data)) + tag + data
            return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
        data += chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as f:
            f.write(data)


def make(name):
    g = Glyph()
    badge = None
    base = name
    for suffix, kind in (("PLUS2", "plus"), ("MINUS2", "minus"), ("PLUS", "plus"), ("MINUS", "minus")):
        if name.endswith(suffix):
            base = name[: -len(suffix)] + ("2" if suffix.endswith("2") else "")
            badge = kind
            break
    if base in ("SELECT",):
        g.cross()
    elif base == "BRUSH":
        g.brush()
    elif base == "ERASER":
        g.poly([(4, 27), (10, 21), (24, 7), (28, 11), (14, 25), (8, 31)])
        g.line(10, 21, 18, 29)
    elif base == "BUCKET":
        g.poly([(10, 8), (24, 16), (18, 28), (4, 20)])
        g.line(10, 8, 4, 20)
        g.line(4, 20, 4, 26, 1)
    elif base == "SELECTWAND":
        g.line(6, 6, 19, 19, 1)
        for a in range(0, 360, 45):
            g.line(3, 3, 3 + 3 * math.cos(math.radians(a)), 3 + 3 * math.sin(math.radians(a)))
    elif base in ("ZOOMIN", "ZOOMOUT"):
        g.ellipse(12, 12, 8, 8)
        g.line(18, 18, 28, 28, 1)
        g.line(8, 12, 16, 12)
        if base == "ZOOMIN":
            g.line(12, 8, 12, 16)
    elif base == "SPOIT":
        g.line(2, 29, 16, 15, 0)
        g.poly([(14, 13), (18, 17), (22, 13), (18, 9)])
        g.ellipse(24, 7, 4, 4)
        g.line(20, 11, 22, 9, 1)
    elif base == "RULER":
        g.cross()
        g.rect(18, 22, 30, 28)
        for x in (20, 23, 26, 29):
            g.line(x, 22, x, 24)
    elif base in ("STAMP", "STAMPGET", "STAMPTEX"):
        g.cross()
        g.rect(20, 20, 30, 30)
        if base == "STAMPGET":
            g.arrow(29, 29, 22, 22)
        elif base == "STAMPTEX":
            g.line(22, 25, 28, 25)
            g.line(25, 22, 25, 28)
    elif base == "BRUSHDIS":
        g.brush()
        g.ellipse(24, 24, 6, 6)
        g.line(20, 28, 28, 20)
    elif base == "SELECTMOVE":
        g.cross(10, 10, 6, 2)
        g.four_arrows(22, 22, 7)
    elif base in ("BRUSHRULER", "BRUSHV", "BRUSHSTR"):
        g.brush()
        if base == "BRUSHRULER":
            g.rect(20, 24, 30, 29)
        elif base == "BRUSHV":
            g.poly([(20, 21), (25, 30), (30, 21)], False)
        else:
            g.line(18, 27, 30, 27, 0)
    elif base == "GRADATION":
        g.cross()
        g.rect(18, 20, 30, 30)
        g.fill_rect(18, 20, 21, 30)
        g.fill_rect(22, 24, 24, 30)
    elif base == "MYCROSS":
        g.cross(15, 15, 9, 2)
    elif base in ("MOVESELECT", "MOVESELECTCOPY"):
        g.four_arrows(13, 13, 10)
        g.rect(20, 20, 30, 30)
        if base == "MOVESELECTCOPY":
            g.plus(25, 25)
    elif base == "LAYERACTIVE":
        g.pointer()
        for y in (18, 22, 26):
            g.poly([(14, y), (22, y - 3), (30, y), (22, y + 3)])
    elif base == "SELECTROPE":
        g.ellipse(16, 11, 12, 8)
        g.poly([(8, 17), (5, 22), (3, 28)], False)
    elif base == "SELECTPOLYGON":
        g.cross(15, 15, 5, 2)
        g.poly([(18, 18), (29, 20), (26, 30), (19, 28)])
    elif base == "SELECTELLIPSE":
        g.cross(15, 15, 5, 2)
        g.ellipse(23, 22, 6, 5)
    elif base in ("PATH", "PATH2"):
        g.nib()
        if base == "PATH2":
            g.rect(22, 4, 28, 10)
    elif base in ("PATHMOVE", "PATHMOVE2"):
        g.pointer()
        g.four_arrows(23, 23, 6)
    elif base == "PATHWIDTH":
        g.nib()
        g.arrow(24, 24, 30, 18)
        g.arrow(24, 24, 18, 30)
    elif base == "MOVE":
        g.four_arrows()
    elif base == "ROT":
        g.ellipse(15, 15, 10, 10, 0, 20, 320)
        a = math.radians(320)
        tip = (15 + 10 * math.cos(a), 15 + 10 * math.sin(a))
        g.line(tip[0], tip[1], tip[0] + 5, tip[1])
        g.line(tip[0], tip[1], tip[0] + 1, tip[1] - 5)
    elif base == "PATHLR":
        g.arrow(15, 15, 27, 15)
        g.arrow(15, 15, 3, 15)
    elif base == "PATHUD":
        g.arrow(15, 15, 15, 27)
        g.arrow(15, 15, 15, 3)
    elif base == "HANDMOVE":
        g.hand()
    elif base == "HANDROT":
        g.hand()
        g.ellipse(15, 15, 14, 14, 0, 200, 290)
    elif base == "SELECTRANGE":
        # The layer list's selection from a layer: a pointer and a marquee.
        g.pointer()
        for x in range(15, 28, 2):
            g.dot(x, 14)
            g.dot(x, 26)
        for y in range(14, 27, 2):
            g.dot(15, y)
            g.dot(27, y)
    elif base in ("CLIP_ENABLE", "CLIP_DISABLE"):
        # Clipping: the hooked arrow that points down onto the layer below.
        g.pointer()
        g.line(19, 13, 19, 25)
        g.arrow(19, 25, 28, 25)
        badge = "plus" if base.endswith("ENABLE") else "minus"
    elif base in ("MASK_ENABLE", "MASK_DISABLE"):
        # Masking: a frame half filled.
        g.pointer()
        g.rect(17, 14, 28, 25)
        g.fill_rect(17, 14, 22, 25)
        badge = "plus" if base.endswith("ENABLE") else "minus"
    elif base in ("LAYERLINK_ENABLE", "LAYERLINK_DISABLE"):
        # Linking: two links of a chain.
        g.pointer()
        g.ellipse(19, 18, 4, 3)
        g.ellipse(25, 22, 4, 3)
        badge = "plus" if base.endswith("ENABLE") else "minus"
    elif base == "MOVELINK":
        g.four_arrows(13, 13, 10)
        g.ellipse(23, 26, 4, 3)
        g.ellipse(28, 22, 3, 4)
    else:
        raise SystemExit("no shape for " + name)
    # The layer list's cursors carry their badge under the pointer, clear of the symbol.
    at = (6, 27) if base.startswith(("SELECTRANGE", "CLIP_", "MASK_", "LAYERLINK_")) else (25, 25)
    if badge == "plus":
        g.plus(*at)
    elif badge == "minus":
        g.minus(*at)
    return g


NAMES = """BRUSH ERASER SELECT SELECTPLUS SELECTMINUS BUCKET SELECTWAND SELECTWANDPLUS
SELECTWANDMINUS ZOOMIN ZOOMOUT SPOIT RULER STAMP STAMPGET BRUSHDIS SELECTMOVE BRUSHRULER
GRADATION BRUSHV MYCROSS BRUSHSTR MOVESELECT MOVESELECTCOPY LAYERACTIVE SELECTROPE
SELECTROPEPLUS SELECTROPEMINUS SELECTPOLYGON SELECTPOLYGONPLUS SELECTPOLYGONMINUS
SELECTELLIPSE SELECTELLIPSEPLUS SELECTELLIPSEMINUS PATH PATHMOVE PATHPLUS PATHMINUS
PATHWIDTH PATH2 PATHMOVE2 PATHPLUS2 PATHMINUS2 MOVE ROT PATHLR PATHUD STAMPTEX HANDMOVE
HANDROT MOVELINK SELECTRANGE SELECTRANGEPLUS CLIP_ENABLE CLIP_DISABLE MASK_ENABLE MASK_DISABLE
LAYERLINK_ENABLE LAYERLINK_DISABLE""".split()

if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for n in NAMES:
        make(n).png(os.path.join(here, n + ".png"))
