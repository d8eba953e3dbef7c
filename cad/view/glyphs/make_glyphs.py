#!/usr/bin/env python3
"""Draws the 14 x 14 glyphs of the CAD view's zoom buttons as PNG files (run in this folder)."""
import math
import struct
import zlib

N = 14
INK = (32, 48, 96, 255)
ACCENT = (200, 40, 40, 255)


class Glyph:
    def __init__(self):
        self.px = [[(0, 0, 0, 0)] * N for _ in range(N)]

    def dot(self, x, y, c=INK):
        if 0 <= x < N and 0 <= y < N:
            self.px[y][x] = c

    def line(self, x0, y0, x1, y1, c=INK):
        steps = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(steps + 1):
            self.dot(round(x0 + (x1 - x0) * i / steps), round(y0 + (y1 - y0) * i / steps), c)

    def rect(self, x0, y0, x1, y1, c=INK, dashed=False):
        for x in range(x0, x1 + 1):
            if not dashed or x % 2 == 0:
                self.dot(x, y0, c)
                self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            if not dashed or y % 2 == 0:
                self.dot(x0, y, c)
                self.dot(x1, y, c)

    def circle(self, cx, cy, r, c=INK, start=0, end=360):
        for a in range(start, end, 4):
            t = math.radians(a)
            self.dot(round(cx + r * math.cos(t)), round(cy - r * math.sin(t)), c)

    def magnifier(self):
        self.circle(5, 5, 4)
        self.line(8, 8, 12, 12)
        self.line(9, 8, 12, 11)

    def save(self, name):
        raw = b"".join(b"\x00" + b"".join(struct.pack("4B", *p) for p in row) for row in self.px)

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", N, N, 8, 6, 0, 0, 0))
        png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
        with open(name + ".png", "wb") as f:
            f.write(png)


def zoom_alles(g):
    g.magnifier()
    g.rect(3, 3, 7, 7, ACCENT)


def zoom_vorher(g):
    g.circle(7, 7, 5, INK, 0, 270)
    g.line(2, 7, 0, 5)
    g.line(2, 7, 4, 5)


def zoom_fenster(g):
    g.rect(1, 2, 12, 11, INK, dashed=True)
    g.rect(4, 5, 9, 8, ACCENT)


def zoom_groesser(g):
    g.magnifier()
    g.line(3, 5, 7, 5, ACCENT)
    g.line(5, 3, 5, 7, ACCENT)


def zoom_kleiner(g):
    g.magnifier()
    g.line(3, 5, 7, 5, ACCENT)


def pan(g):
    g.line(7, 1, 7, 12)
    g.line(1, 7, 12, 7)
    for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
        tipx, tipy = 7 + 6 * dx, 7 + 6 * dy
        g.line(tipx, tipy, tipx - 2 * dx + 2 * dy, tipy - 2 * dy + 2 * dx)
        g.line(tipx, tipy, tipx - 2 * dx - 2 * dy, tipy - 2 * dy - 2 * dx)


def rotate(g):
    g.circle(7, 7, 5, INK, 30, 330)
    g.line(11, 4, 13, 2, ACCENT)
    g.line(11, 4, 9, 2, ACCENT)
    g.dot(7, 7, ACCENT)


def origin(g):
    g.magnifier()
    g.line(5, 3, 5, 7, ACCENT)
    g.dot(4, 4, ACCENT)


def special(g):
    g.rect(1, 3, 12, 10)
    for x, y in ((3, 5), (10, 5), (3, 8), (10, 8)):
        g.dot(x, y, ACCENT)
    g.rect(5, 5, 8, 8)


for name, draw in (("ZoomAlles", zoom_alles), ("ZoomVorher", zoom_vorher), ("ZoomFenster", zoom_fenster),
                   ("ZoomGroesser", zoom_groesser), ("ZoomKleiner", zoom_kleiner), ("Pan", pan),
                   ("ZOOMROTATENEU", rotate), ("ZOOMORIGIN", origin), ("ZoomSpecial", special)):
    glyph = Glyph()
    draw(glyph)
    glyph.save(name)
