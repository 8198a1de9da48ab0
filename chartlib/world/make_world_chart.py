#!/usr/bin/env python3
"""Converts the world land polygons (TopoJSON of world-atlas, Natural Earth
1:10m) into the chart library's world background chart "world-land.kvw".

    python3 chartlib/world/make_world_chart.py \
        testdata/charts/land-10m.json demo/DemoCharts/world-land.kvw

File format (little-endian):
    8 bytes  "KVOWLD01"
    uint32   number of rings
    uint32   number of points in all rings
    per ring:
        uint32  number of points n (>= 3)
        int32   min easting, min northing, max easting, max northing
        int32   easting, northing of the first point
        n - 1 pairs of zig-zag varints: the difference to the previous point
Coordinates are spherical (web) Mercator metres, latitudes held within the
projection's limit of 85.0511 degrees. Rings are filled together with the
even-odd rule: holes (lakes) and islands in them come out right.
"""
import json
import math
import struct
import sys

R = 6378137.0
LAT_LIMIT = 85.05112877980659


def merc(lon, lat):
    lat = max(-LAT_LIMIT, min(LAT_LIMIT, lat))
    e = R * math.radians(lon)
    n = R * math.log(math.tan(math.pi / 4 + math.radians(lat) / 2))
    return int(round(e)), int(round(n))


def varint(v):
    z = (v << 1) ^ (v >> 63)
    out = bytearray()
    while True:
        b = z & 0x7F
        z >>= 7
        if z:
            out.append(b | 0x80)
        else:
            out.append(b)
            return bytes(out)


def main(src, dst):
    topo = json.load(open(src))
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))
        arcs.append(pts)

    def arc_points(i):
        return arcs[i] if i >= 0 else list(reversed(arcs[~i]))

    rings = []
    for geom in topo["objects"]["land"]["geometries"]:
        polys = geom["arcs"] if geom["type"] == "MultiPolygon" else [geom["arcs"]]
        for poly in polys:
            for ring in poly:
                pts = []
                for i in ring:
                    p = arc_points(i)
                    pts.extend(p if not pts else p[1:])
                m = []
                for lon, lat in pts:
                    q = merc(lon, lat)
                    if not m or q != m[-1]:
                        m.append(q)
                if len(m) > 1 and m[0] == m[-1]:
                    m.pop()
                if len(m) >= 3:
                    rings.append(m)

    out = bytearray(b"KVOWLD01")
    out += struct.pack("<II", len(rings), sum(len(r) for r in rings))
    for r in rings:
        es = [p[0] for p in r]
        ns = [p[1] for p in r]
        out += struct.pack("<I4i", len(r), min(es), min(ns), max(es), max(ns))
        out += struct.pack("<2i", *r[0])
        for (e0, n0), (e1, n1) in zip(r, r[1:]):
            out += varint(e1 - e0) + varint(n1 - n0)
    open(dst, "wb").write(out)
    print(f"{dst}: {len(rings)} rings, {sum(len(r) for r in rings)} points, {len(out)} bytes")


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
