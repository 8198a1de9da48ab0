#!/usr/bin/env python3
"""Draws the demo harbour's picture of Charleston Light (Sullivan's Island):
a tower white below and black above on a dune, sea and sky, as an 8-bit
binary PPM for the chart file's "picture" line.

    make_demo_picture.py [out.ppm]   (default demo/DemoCharts/charleston-light.ppm)
"""
import os
import sys

W, H = 160, 220


def pixel(x, y):
    horizon = 150
    # The tower: a tapering shaft from y 40 to 150, centred on x 80.
    top, bottom = 40, 150
    if top <= y < bottom:
        half = 9 + (y - top) * 8 // (bottom - top)
        if abs(x - 80) <= half:
            shade = 255 if x < 80 else 215  # the sun from the left
            if y < 90:
                return (shade // 8, shade // 8, shade // 8)  # black upper part
            return (shade, shade, shade - 10)
    # Lantern and gallery.
    if 26 <= y < 40 and abs(x - 80) <= 7:
        return (250, 230, 120) if 29 <= y < 37 else (40, 40, 40)
    if 37 <= y < 40 and abs(x - 80) <= 12:
        return (30, 30, 30)
    # A beam to the right of the lantern.
    if x > 88 and 27 <= y <= 36 + (x - 88) // 3 and y >= 33 - (x - 88) // 3:
        return (255, 248, 200)
    if y < horizon:
        f = y / horizon
        return (int(110 + 90 * f), int(160 + 70 * f), 235)
    # Dune in front, sea behind it.
    dune = 168 + ((x - 80) ** 2) // 400
    if y >= dune:
        return (222, 200, 150)
    f = (y - horizon) / (H - horizon)
    return (int(20 + 30 * f), int(80 + 40 * f), int(150 + 30 * f))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        here, "..", "..", "demo", "DemoCharts", "charleston-light.ppm")
    data = bytearray()
    for y in range(H):
        for x in range(W):
            data += bytes(pixel(x, y))
    with open(out, "wb") as f:
        f.write(b"P6\n# Charleston Light, drawn by chartlib/demo/make_demo_picture.py\n")
        f.write(b"%d %d\n255\n" % (W, H))
        f.write(data)
    print("wrote", out)


if __name__ == "__main__":
    main()
