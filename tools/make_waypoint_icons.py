#!/usr/bin/env python3
"""Draws the 40 waypoint symbol pictures (32 x 32) and writes them as
kvo/res/waypoint_icons.inc: one KVO_ICON(number, rows...) entry each, a row
of 32 palette letters from the top ('.' leaves the chart showing through).

Run from the repository root: python3 tools/make_waypoint_icons.py
"""
import math

N = 32


class Pic:
    def __init__(self):
        self.p = [['.'] * N for _ in range(N)]

    def put(self, x, y, c):
        x, y = int(round(x)), int(round(y))
        if 0 <= x < N and 0 <= y < N:
            self.p[y][x] = c

    def disc(self, cx, cy, r, c):
        for y in range(N):
            for x in range(N):
                if (x - cx) ** 2 + (y - cy) ** 2 <= r * r:
                    self.p[y][x] = c

    def ring(self, cx, cy, r, w, c):
        for y in range(N):
            for x in range(N):
                d = math.hypot(x - cx, y - cy)
                if r - w <= d <= r:
                    self.p[y][x] = c

    def rect(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, c)

    def line(self, x0, y0, x1, y1, c, w=1):
        steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
        for i in range(steps + 1):
            t = i / steps
            x, y = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dx in range(-(w // 2), w - w // 2):
                for dy in range(-(w // 2), w - w // 2):
                    self.put(x + dx, y + dy, c)

    def poly(self, pts, c):
        for y in range(N):
            for x in range(N):
                inside = False
                j = len(pts) - 1
                for i in range(len(pts)):
                    xi, yi = pts[i]
                    xj, yj = pts[j]
                    if (yi > y + 0.5) != (yj > y + 0.5):
                        xc = xi + (y + 0.5 - yi) * (xj - xi) / (yj - yi)
                        if x + 0.5 < xc:
                            inside = not inside
                    j = i
                if inside:
                    self.p[y][x] = c

    def outline(self, pts, c, w=1):
        for i in range(len(pts)):
            a, b = pts[i], pts[(i + 1) % len(pts)]
            self.line(a[0], a[1], b[0], b[1], c, w)


def circle(fill):
    def f(p):
        p.disc(15.5, 15.5, 11, 'b' if fill else '.')
        p.ring(15.5, 15.5, 12, 2.5, 'k')
    return f


def cross(p):
    p.line(6, 6, 25, 25, 'r', 4)
    p.line(25, 6, 6, 25, 'r', 4)


def triangle(p):
    p.poly([(16, 4), (28, 27), (4, 27)], 'y')
    p.outline([(16, 4), (28, 27), (4, 27)], 'k', 2)


def arrow(dx):
    def f(p):
        if dx == 0:
            p.poly([(16, 3), (27, 16), (20, 16), (20, 28), (12, 28), (12, 16), (5, 16)], 'g')
            p.outline([(16, 3), (27, 16), (20, 16), (20, 28), (12, 28), (12, 16), (5, 16)], 'k')
        else:
            pts = [(3, 16), (16, 5), (16, 12), (28, 12), (28, 20), (16, 20), (16, 27)]
            if dx > 0:
                pts = [(31 - x, y) for x, y in pts]
            p.poly(pts, 'g')
            p.outline(pts, 'k')
    return f


def box(p):
    p.rect(6, 6, 25, 25, 'b')
    p.outline([(5, 5), (26, 5), (26, 26), (5, 26)], 'k', 2)


def tent(p):
    p.poly([(16, 4), (29, 27), (3, 27)], 'o')
    p.poly([(16, 14), (20, 27), (12, 27)], 'k')
    p.line(3, 27, 29, 27, 'k', 2)


def flag(p):
    p.line(8, 3, 8, 29, 'k', 2)
    p.poly([(9, 4), (27, 9), (9, 15)], 'r')


def anchor(p):
    p.ring(16, 6, 3.5, 1.6, 'd')
    p.line(16, 9, 16, 27, 'd', 3)
    p.line(9, 13, 23, 13, 'd', 2)
    for a in range(200, 341, 4):
        t = math.radians(a)
        p.put(16 + 11 * math.cos(t), 16 - 11 * math.sin(t), 'd')
        p.put(16 + 10 * math.cos(t), 16 - 10 * math.sin(t), 'd')
    p.poly([(4, 20), (9, 19), (6, 24)], 'd')
    p.poly([(28, 20), (23, 19), (26, 24)], 'd')


def house(p):
    p.poly([(16, 4), (29, 15), (3, 15)], 'r')
    p.rect(6, 15, 25, 28, 'w')
    p.outline([(6, 15), (25, 15), (25, 28), (6, 28)], 'k')
    p.rect(14, 20, 18, 28, 'm')


def buoy(colour):
    def f(p):
        p.poly([(16, 4), (24, 24), (8, 24)], colour)
        p.outline([(16, 4), (24, 24), (8, 24)], 'k')
        p.rect(5, 24, 26, 27, 'k')
    return f


def fish(p):
    p.disc(14, 16, 8, 'c')
    p.poly([(20, 16), (29, 9), (29, 23)], 'c')
    p.put(10, 14, 'k')
    p.put(11, 14, 'k')


def danger(p):
    p.poly([(16, 3), (30, 28), (2, 28)], 'y')
    p.outline([(16, 3), (30, 28), (2, 28)], 'r', 2)
    p.rect(15, 10, 17, 20, 'k')
    p.rect(15, 23, 17, 25, 'k')


def bell(p):
    p.poly([(16, 4), (23, 10), (25, 23), (7, 23), (9, 10)], 'y')
    p.outline([(16, 4), (23, 10), (25, 23), (7, 23), (9, 10)], 'k')
    p.disc(16, 26, 2.5, 'k')


def diamond(p):
    pts = [(16, 3), (29, 16), (16, 29), (3, 16)]
    p.poly(pts, 'b')
    p.outline(pts, 'k', 2)


def lighthouse(p):
    p.poly([(12, 8), (20, 8), (23, 28), (9, 28)], 'w')
    p.rect(11, 14, 20, 17, 'r')
    p.rect(10, 22, 22, 25, 'r')
    p.outline([(12, 8), (20, 8), (23, 28), (9, 28)], 'k')
    p.rect(13, 3, 19, 7, 'y')
    p.line(4, 4, 11, 6, 'y')
    p.line(28, 4, 21, 6, 'y')


def wreck(p):
    p.line(3, 18, 29, 18, 'k', 2)
    p.line(16, 8, 16, 28, 'k', 2)
    for x in (9, 23):
        p.line(x, 13, x, 23, 'k', 2)


def emergency(p):
    p.disc(15.5, 15.5, 13, 'r')
    p.rect(13, 6, 18, 25, 'w')
    p.rect(6, 13, 25, 18, 'w')


def square(colour):
    def f(p):
        p.rect(7, 7, 24, 24, colour)
        p.outline([(6, 6), (25, 6), (25, 25), (6, 25)], 'k')
    return f


def scuba(style):
    def f(p):
        if style == 0:
            p.rect(3, 6, 28, 25, 'r')
            p.line(3, 6, 28, 25, 'w', 4)
        elif style == 1:
            p.rect(3, 6, 28, 25, 'd')
            p.line(3, 6, 28, 25, 'w', 4)
        else:
            p.rect(3, 6, 28, 25, 'w')
            p.outline([(3, 6), (28, 6), (28, 25), (3, 25)], 'k')
            p.line(3, 6, 28, 25, 'r', 4)
    return f


def car(p):
    p.poly([(4, 18), (9, 10), (22, 10), (28, 18), (28, 24), (4, 24)], 'r')
    p.rect(10, 12, 21, 17, 'c')
    p.disc(10, 24, 3, 'k')
    p.disc(22, 24, 3, 'k')


def sailboat(p):
    p.poly([(15, 3), (15, 22), (5, 22)], 'w')
    p.outline([(15, 3), (15, 22), (5, 22)], 'k')
    p.poly([(17, 6), (27, 22), (17, 22)], 'w')
    p.outline([(17, 6), (27, 22), (17, 22)], 'k')
    p.poly([(3, 24), (29, 24), (25, 29), (7, 29)], 'm')


def aeroplane(p):
    p.line(16, 3, 16, 29, 'd', 4)
    p.poly([(3, 16), (29, 16), (29, 19), (3, 19)], 'd')
    p.poly([(10, 26), (22, 26), (22, 28), (10, 28)], 'd')


def light(p):
    p.disc(16, 12, 7, 'y')
    p.ring(16, 12, 8, 1.5, 'k')
    p.rect(13, 20, 19, 27, 'n')


def mob(p):
    p.ring(15.5, 15.5, 13, 5, 'r')
    for a in (45, 135, 225, 315):
        t = math.radians(a)
        p.line(15.5 + 8 * math.cos(t), 15.5 + 8 * math.sin(t),
               15.5 + 13 * math.cos(t), 15.5 + 13 * math.sin(t), 'w', 3)


def info(p):
    p.disc(15.5, 15.5, 13, 'd')
    p.rect(14, 6, 17, 9, 'w')
    p.rect(14, 12, 17, 25, 'w')


def clock(p):
    p.disc(15.5, 15.5, 13, 'w')
    p.ring(15.5, 15.5, 13.5, 2, 'k')
    p.line(16, 16, 16, 6, 'k', 2)
    p.line(16, 16, 23, 19, 'k', 2)


def cardinal(kind):
    # Black and yellow bands with the two cones of the mark.
    def f(p):
        top = 'k' if kind in ('N', 'E') else 'y'
        bottom = 'k' if kind in ('S', 'E') else 'y'
        mid = 'k' if kind == 'W' else 'y'
        if kind == 'E':
            mid = 'y'
        p.rect(11, 13, 20, 17, top)
        p.rect(11, 18, 20, 22, mid if kind in ('E', 'W') else top)
        p.rect(11, 23, 20, 28, bottom)
        up = (lambda y: [(16, y), (21, y + 5), (11, y + 5)])
        down = (lambda y: [(11, y), (21, y), (16, y + 5)])
        cones = {'N': (up(1), up(6)), 'S': (down(1), down(6)),
                 'E': (up(1), down(7)), 'W': (down(1), up(7))}[kind]
        for c in cones:
            p.poly(c, 'k')
    return f


def isolated(p):
    p.rect(11, 13, 20, 17, 'k')
    p.rect(11, 18, 20, 22, 'r')
    p.rect(11, 23, 20, 28, 'k')
    p.disc(16, 4, 3, 'k')
    p.disc(16, 10, 3, 'k')


# Symbol number -> (icon number, drawing), as the waypoint table lists them.
ICONS = [
    (408, circle(False)), (407, circle(False)), (416, circle(True)), (415, cross),
    (414, triangle), (409, arrow(0)), (412, box), (405, tent), (411, flag), (147, anchor),
    (152, house), (145, buoy('o')), (150, fish), (149, danger), (146, bell), (148, diamond),
    (419, lighthouse), (420, wreck), (151, emergency), (143, buoy('r')), (144, buoy('g')),
    (421, square('r')), (422, square('g')), (427, scuba(0)), (417, scuba(1)), (418, scuba(2)),
    (426, car), (425, sailboat), (423, aeroplane), (424, light), (410, arrow(-1)),
    (413, arrow(1)), (428, mob), (429, info), (430, clock), (162, cardinal('N')),
    (163, cardinal('S')), (165, cardinal('W')), (164, cardinal('E')), (166, isolated),
]


def main():
    out = ['// Made by tools/make_waypoint_icons.py: do not edit by hand.',
           '// KVO_ICON(icon number, 32 rows of 32 palette letters from the top).']
    for number, draw in ICONS:
        p = Pic()
        draw(p)
        rows = ['"' + ''.join(r) + '"' for r in p.p]
        out.append('KVO_ICON(%d,' % number)
        out.extend('         ' + r + ',' for r in rows[:-1])
        out.append('         ' + rows[-1] + ')')
    with open('kvo/res/waypoint_icons.inc', 'w') as f:
        f.write('\n'.join(out) + '\n')


if __name__ == '__main__':
    main()
