#!/usr/bin/env python3
"""Writes polar_track.txt: a past track for the wind polar tests. A yacht
sails 600 points in winds of 6 to 18 knots on both tacks, up and down wind,
so several knot rows and angles get samples; among them are points the
polars must refuse: speeds beyond 30 % of a cell's mean, a missing true
wind (-99999), boat speed far from SOG (the speed filter) and a slow drift.
The speeds are a fixed pseudo-random sequence, so the file is the same on
every run.

Run it from this folder; it rewrites the file.
"""
import calendar

from make_track_fixtures import line

START = calendar.timegm((2026, 3, 5, 10, 0, 0))


def main():
    seed = 12345
    rows = []
    for i in range(600):
        seed = (seed * 1103515245 + 12345) % 2**31
        r = seed / 2**31
        tws = 6 + (i % 13)
        twd = 200.0
        angle = [40, 45, 52, 90, 135, 150, -45, -52, -90, -150][i % 10]
        cog = (twd + angle) % 360
        sog = 3.0 + tws * 0.25 + (r - 0.5) * 1.2
        if i % 37 == 0:
            sog *= 1.8  # far beyond the cell's mean
        spd = sog + (r - 0.5) * 0.4
        if i % 53 == 0:
            spd = sog + 3.0  # the speed filter drops it
        if i % 61 == 0:
            sog, spd = 1.2, 1.2  # drifting
        p = {"time": START + 20 * i, "lat": 32.70 + i * 1e-4, "lon": -79.80 - i * 1e-4,
             "mode": 0, "cog": cog, "sog": sog, "depth": 12.0, "awd": 30.0, "aws": tws + 3,
             "twd": twd, "tws": -99999 if i % 71 == 0 else tws, "temp": 15.0, "alt": 0.0,
             "trip": i * 0.03, "spd": spd, "hdg": cog, "zone": 18000, "dst": 0}
        rows.append(line(p))
    with open("polar_track.txt", "w", encoding="latin-1", newline="\r\n") as out:
        out.write("# A sailing test track\n")
        for r in rows:
            out.write(r + "\n")


if __name__ == "__main__":
    main()
