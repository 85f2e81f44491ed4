#!/usr/bin/env python3
# Draws the tool bar's 26 icons as 24 x 24 PNG files beside this script, in the
# palette pictures' encoding: red holds the coverage, green the grey (blue unused).
# Shapes are sampled 4 x 4 per pixel for smooth edges. Run it again after changing a
# shape; the PNGs are what the resources hold.
import math
import os
import struct
import zlib

N = 24
S = 4  # samples per pixel side


class Icon:
    def __init__(self):
        self.cov = [[0.0] * (N * S) for _ in range(N * S)]
        self.grey = [[0.0] * (N * S) for _ in range(N * S)]

    def put(self, sx, sy, g):
        if 0 <= sx < N * S and 0 <= sy < N * S:
            self.cov[sy][sx] = 1.0
            self.grey[sy][sx] = g

    def shape(self, inside, g=0.15):
        for sy in range(N * S):
            for sx in range(N * S):
                x, y = (sx + 0.5) / S, (sy + 0.5) / S
                if inside(x, y):
                    self.put(sx, sy, g)

    def line(self, x0, y0, x1, y1, w=1.6, g=0.15):
        dx, dy = x1 - x0, y1 - y0
        ll = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / ll))
            px, py = x0 + t * dx - x, y0 + t * dy - y
            return px * px + py * py <= (w / 2) ** 2
        self.shape(inside, g)

    def poly(self, pts, g=0.15, w=1.6, close=True):
        for i in range(len(pts) - (0 if close else 1)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], w, g)

    def fill_poly(self, pts, g=0.5):
        def inside(x, y):
            c = False
            j = len(pts) - 1
            for i in range(len(pts)):
                xi, yi = pts[i]
                xj, yj = pts[j]
                if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
                    c = not c
                j = i
            return c
        self.shape(inside, g)

    def rect(self, x0, y0, x1, y1, g=0.15, w=1.6):
        self.poly([(x0, y0), (x1, y0), (x1, y1), (x0, y1)], g, w)

    def fill_rect(self, x0, y0, x1, y1, g=0.5):
        self.shape(lambda x, y: x0 <= x <= x1 and y0 <= y <= y1, g)

    def ellipse(self, cx, cy, rx, ry, g=0.15, w=1.6, fill=None):
        def ring(x, y):
            d = math.hypot((x - cx) / rx, (y - cy) / ry)
            return abs(d - 1.0) * min(rx, ry) <= w / 2
        if fill is not None:
            self.shape(lambda x, y: math.hypot((x - cx) / rx, (y - cy) / ry) <= 1.0, fill)
        self.shape(ring, g)

    def dashed_rect(self, x0, y0, x1, y1, g=0.15):
        for (a, b) in [((x0, y0), (x1, y0)), ((x1, y0), (x1, y1)), ((x1, y1), (x0, y1)), ((x0, y1), (x0, y0))]:
            n = 6
            for i in range(n):
                if i % 2 == 0:
                    t0, t1 = i / n, (i + 1) / n
                    self.line(a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0,
                              a[0] + (b[0] - a[0]) * t1, a[1] + (b[1] - a[1]) * t1, 1.4, g)

    def dashed_ellipse(self, cx, cy, rx, ry, g=0.15):
        n = 16
        for i in range(0, n, 2):
            a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
            self.line(cx + rx * math.cos(a0), cy + ry * math.sin(a0), cx + rx * math.cos(a1), cy + ry * math.sin(a1), 1.4, g)

    def text(self):
        self.line(6, 5, 18, 5, 2.4)
        self.line(12, 5, 12, 19, 2.4)

    def pixels(self):
        out = []
        for y in range(N):
            row = []
            for x in range(N):
                c = g = 0.0
                for sy in range(y * S, y * S + S):
                    for sx in range(x * S, x * S + S):
                        c += self.cov[sy][sx]
                        g += self.grey[sy][sx] * self.cov[sy][sx]
                cov = c / (S * S)
                grey = g / c if c else 0.0
                row.append((int(round(cov * 255)), int(round(grey * 255)), 0))
            out.append(row)
        return out


def brush(i):
    i.fill_poly([(17, 3), (21, 7), (11, 17), (7, 13)], 0.55)
    i.poly([(17, 3), (21, 7), (11, 17), (7, 13)], 0.15, 1.2)
    i.fill_poly([(7, 13), (11, 17), (6, 21), (3, 21), (3, 18)], 0.1)


def eraser(i):
    i.fill_poly([(13, 4), (21, 12), (12, 21), (4, 13)], 0.9)
    i.fill_poly([(4, 13), (8.5, 8.5), (16.5, 16.5), (12, 21)], 0.45)
    i.poly([(13, 4), (21, 12), (12, 21), (4, 13)], 0.15, 1.2)


def dot(i):
    i.line(4, 20, 18, 6, 1.2)
    i.fill_rect(15, 3, 21, 9, 0.15)


def stamp(i):
    i.fill_rect(4, 15, 20, 20, 0.4)
    i.rect(4, 15, 20, 20, 0.15, 1.2)
    i.fill_rect(10, 6, 14, 15, 0.3)
    i.ellipse(12, 5, 4, 2.5, 0.15, 1.2, 0.6)


def fill_rect(i):
    i.fill_rect(4, 6, 20, 18, 0.35)
    i.rect(4, 6, 20, 18, 0.1, 1.2)


def fill_ellipse(i):
    i.ellipse(12, 12, 8.5, 6.5, 0.1, 1.2, 0.35)


def fill_poly(i):
    pts = [(4, 18), (9, 4), (20, 9), (16, 20)]
    i.fill_poly(pts, 0.35)
    i.poly(pts, 0.1, 1.2)


def fill_line(i):
    i.line(4, 19, 20, 5, 2.6, 0.15)


def frame(i):
    i.rect(3, 3, 21, 21, 0.15, 1.4)
    i.line(3, 11, 21, 11, 1.4)
    i.line(12, 11, 12, 21, 1.4)


def frame_rect(i):
    i.rect(3, 3, 21, 21, 0.15, 1.4)
    i.rect(6, 6, 18, 18, 0.15, 1.4)


def obj(i):
    pts = [(4 + t * 16, 18 - math.sin(t * math.pi) * 12) for t in [k / 12 for k in range(13)]]
    i.poly(pts, 0.15, 1.4, close=False)
    for (x, y) in [(4, 18), (12, 6), (20, 18)]:
        i.fill_rect(x - 2, y - 2, x + 2, y + 2, 0.9)
        i.rect(x - 2, y - 2, x + 2, y + 2, 0.1, 1.0)


def knife(i):
    i.fill_poly([(4, 20), (18, 4), (20, 6), (8, 20)], 0.8)
    i.poly([(4, 20), (18, 4), (20, 6), (8, 20)], 0.1, 1.2)
    i.line(14, 13, 20, 19, 2.4, 0.15)


def bucket(i):
    i.fill_poly([(5, 10), (13, 4), (20, 12), (12, 19)], 0.7)
    i.poly([(5, 10), (13, 4), (20, 12), (12, 19)], 0.1, 1.2)
    i.ellipse(5, 17, 2, 3, 0.1, 1.0, 0.1)


def grad(i):
    for k in range(8):
        i.fill_rect(4 + k * 2, 5, 6 + k * 2, 19, 0.1 + k * 0.11)
    i.rect(4, 5, 20, 19, 0.1, 1.0)


def move(i):
    i.line(12, 3, 12, 21, 1.4)
    i.line(3, 12, 21, 12, 1.4)
    for (a, b, c) in [((12, 2), (9, 6), (15, 6)), ((12, 22), (9, 18), (15, 18)),
                      ((2, 12), (6, 9), (6, 15)), ((22, 12), (18, 9), (18, 15))]:
        i.fill_poly([a, b, c], 0.15)


def select_rect(i):
    i.dashed_rect(4, 6, 20, 18)


def select_ellipse(i):
    i.dashed_ellipse(12, 12, 8.5, 6.5)


def select_poly(i):
    pts = [(4, 18), (9, 4), (20, 9), (16, 20)]
    for k in range(4):
        a, b = pts[k], pts[(k + 1) % 4]
        for s in range(0, 6, 2):
            t0, t1 = s / 6, (s + 1) / 6
            i.line(a[0] + (b[0] - a[0]) * t0, a[1] + (b[1] - a[1]) * t0, a[0] + (b[0] - a[0]) * t1,
                   a[1] + (b[1] - a[1]) * t1, 1.4)


def lasso(i):
    i.ellipse(13, 9, 8, 5, 0.15, 1.4)
    i.line(7, 13, 6, 19, 1.4)
    i.ellipse(6, 20, 1.5, 1.5, 0.15, 1.2)


def wand(i):
    i.line(4, 20, 15, 9, 2.2, 0.15)
    for (x0, y0, x1, y1) in [(18, 2, 18, 8), (15, 5, 21, 5), (16, 3, 20, 7), (20, 3, 16, 7)]:
        i.line(x0, y0, x1, y1, 1.0, 0.4)


def select_pen(i):
    i.dashed_rect(3, 3, 21, 21, 0.5)
    brush(i)


def spoit(i):
    i.fill_poly([(15, 4), (20, 9), (17, 12), (12, 7)], 0.15)
    i.poly([(13, 9), (15, 11), (7, 19), (4, 20), (5, 17)], 0.15, 1.2)


def ruler(i):
    pts = [(3, 16), (16, 3), (21, 8), (8, 21)]
    i.fill_poly(pts, 0.75)
    i.poly(pts, 0.1, 1.2)
    for k in range(1, 6):
        x, y = 3 + k * 2.2, 16 - k * 2.2
        i.line(x, y, x + 2, y + 2, 1.0)


def hand(i):
    for k, h in enumerate([9, 5, 5, 7]):
        x = 7 + k * 3.2
        i.fill_rect(x - 1.2, h, x + 1.2, 14, 0.85)
        i.rect(x - 1.2, h, x + 1.2, 14, 0.15, 0.9)
    i.fill_poly([(5, 13), (18, 13), (17, 20), (8, 21), (4, 16)], 0.85)
    i.poly([(5, 13), (18, 13), (17, 20), (8, 21), (4, 16)], 0.15, 1.0)


def hand_rot(i):
    hand(i)
    pts = [(12 + 10 * math.cos(a), 12 + 10 * math.sin(a)) for a in [math.pi * (1.1 + k * 0.05) for k in range(14)]]
    i.poly(pts, 0.15, 1.2, close=False)
    i.fill_poly([(pts[-1][0] - 2, pts[-1][1] - 3), (pts[-1][0] + 3, pts[-1][1]), (pts[-1][0] - 2, pts[-1][1] + 3)], 0.15)


ICONS = [
    ("brush_brush", brush), ("brush_erase", eraser), ("brush_dot", dot), ("brush_stamp", stamp),
    ("fill_rect", fill_rect), ("fill_ellipse", fill_ellipse), ("fill_poly", fill_poly), ("fill_line", fill_line),
    ("fill_frame", frame), ("fill_frame_rect", frame_rect), ("path_object", obj), ("knife", knife),
    ("fill_bucket", bucket), ("material_grad", grad), ("text", lambda i: i.text()), ("move", move),
    ("select_rect", select_rect), ("select_ellipse", select_ellipse), ("select_poly", select_poly),
    ("select_nawa", lasso), ("select_wand", wand), ("select_pen", select_pen), ("view_spoit", spoit),
    ("view_ruler", ruler), ("view_move", hand), ("view_rot", hand_rot),
]


def write_png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    for k, (name, draw) in enumerate(ICONS):
        icon = Icon()
        draw(icon)
        write_png(os.path.join(here, "%02d_%s.png" % (k, name)), icon.pixels())
