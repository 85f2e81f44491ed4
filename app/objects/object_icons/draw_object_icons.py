#!/usr/bin/env python3
# Draws the object list's eleven 12 x 12 kind icons as opaque RGB PNG files beside
# this script, one grid of characters per icon (the key below names the colours).
# Run it again after changing a grid; the PNGs are what the resources hold.
import os
import struct
import zlib

COLOURS = {
    '.': (255, 255, 255),  # paper
    '#': (40, 40, 40),     # outline
    'b': (70, 130, 200),   # fill blue
    'l': (170, 205, 240),  # light blue
    'r': (210, 60, 50),    # red
    'g': (60, 150, 70),    # green
    'y': (235, 190, 40),   # yellow
    'o': (120, 120, 120),  # grey
}

ICONS = {
    '00_text': [
        "............",
        ".##########.",
        ".#...##...#.",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        ".....##.....",
        "....####....",
        "............",
    ],
    '01_rect': [
        "............",
        ".##########.",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        ".##########.",
        "............",
        "............",
    ],
    '02_polygon': [
        "............",
        ".....##.....",
        "....#bb#....",
        "...#bbbb#...",
        "..#bbbbbb#..",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        "..#bbbbbb#..",
        "..#bbbbbb#..",
        "...#bbbb#...",
        "...######...",
        "............",
    ],
    '03_ellipse': [
        "............",
        "....####....",
        "..##bbbb##..",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        "#bbbbbbbbbb#",
        "#bbbbbbbbbb#",
        ".#bbbbbbbb#.",
        ".#bbbbbbbb#.",
        "..##bbbb##..",
        "....####....",
        "............",
    ],
    '04_image': [
        "............",
        "############",
        "#llllllllll#",
        "#lllllllyyl#",
        "#lllllllyyl#",
        "#llllglllll#",
        "#lllgggllll#",
        "#llggggglll#",
        "#lgggggggll#",
        "#gggggggggg#",
        "############",
        "............",
    ],
    '05_stroke': [
        "............",
        "..........#.",
        ".........##.",
        "..##....##..",
        ".####..###..",
        ".##.####.#..",
        ".#...##.....",
        "............",
        "............",
        "............",
        "............",
        "............",
    ],
    '06_frame': [
        "............",
        "############",
        "#....#.....#",
        "#....#.....#",
        "#....#.....#",
        "############",
        "#...#......#",
        "#...#......#",
        "#...#......#",
        "#...#......#",
        "############",
        "............",
    ],
    '07_line': [
        "............",
        "..........##",
        ".........##.",
        "........##..",
        ".......##...",
        "......##....",
        ".....##.....",
        "....##......",
        "...##.......",
        "..##........",
        ".##.........",
        "............",
    ],
    '08_comic': [
        "o..........o",
        ".##########.",
        ".#........#.",
        ".#.r....r.#.",
        ".#........#.",
        ".#........#.",
        ".#........#.",
        ".#........#.",
        ".#.r....r.#.",
        ".#........#.",
        ".##########.",
        "o..........o",
    ],
    '09_3d': [
        "............",
        "....######..",
        "...#....##..",
        "..#....#.#..",
        ".######..#..",
        ".#....#..#..",
        ".#....#..#..",
        ".#....#.#...",
        ".#....##....",
        ".######.....",
        "............",
        "............",
    ],
    '10_frame_rect': [
        "............",
        "############",
        "############",
        "##........##",
        "##........##",
        "##........##",
        "##........##",
        "##........##",
        "##........##",
        "############",
        "############",
        "............",
    ],
}


def write_png(path, rows):
    raw = b''.join(b'\x00' + bytes(c for ch in row for c in COLOURS[ch]) for row in rows)
    def chunk(kind, data):
        return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', 12, 12, 8, 2, 0, 0, 0))
    png += chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b'')
    with open(path, 'wb') as f:
        f.write(png)


here = os.path.dirname(os.path.abspath(__file__))
for name, rows in ICONS.items():
    assert len(rows) == 12 and all(len(r) == 12 for r in rows), name
    write_png(os.path.join(here, name + '.png'), rows)
