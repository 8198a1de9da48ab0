#!/usr/bin/env python3
"""Writes the demo data root's past track: a yacht coming in from Charleston's
sea buoy to the harbour, along the demo route "Charleston Harbour Exit"
sailed backwards, one point every 20 seconds in the track-file format (the
line writer of kvo/weather/pasttrack/testdata/make_track_fixtures.py).
Depth, boat speed and wind change along the way, so every shading of the
PastTrack Settings window shows something.

  demo/PastTracks/!LastTrack.trk                       the track shown at start
  demo/PastTracks/Track (2026-01-17) 001.txt           the same voyage, listed

Run it from the repository's top folder; it rewrites both files.
"""
import calendar
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "kvo", "weather", "pasttrack", "testdata"))
from make_track_fixtures import f32, line  # noqa: E402

EARTH_NM = 3437.746770784939  # nautical miles per radian
# The demo route's marks, from the sea buoy in: latitude, longitude, depth (m).
MARKS = [(32.6917, -79.7361, 14.0), (32.7450, -79.8300, 9.5), (32.7570, -79.8780, 12.5),
         (32.7700, -79.9050, 7.0), (32.7765, -79.9253, 4.5)]
START = calendar.timegm((2026, 1, 17, 14, 0, 0))  # a winter afternoon: no daylight hour
STEP = 20  # seconds between points
ZONE = 5 * 3600  # Eastern Standard Time, seconds west of Greenwich


def distance_bearing(a, b):
    la1, lo1, la2, lo2 = map(math.radians, (a[0], a[1], b[0], b[1]))
    d = 2 * math.asin(math.sqrt(math.sin((la2 - la1) / 2) ** 2 +
                                math.cos(la1) * math.cos(la2) * math.sin((lo2 - lo1) / 2) ** 2))
    y = math.sin(lo2 - lo1) * math.cos(la2)
    x = math.cos(la1) * math.sin(la2) - math.sin(la1) * math.cos(la2) * math.cos(lo2 - lo1)
    return d * EARTH_NM, (math.degrees(math.atan2(y, x)) + 360) % 360


def points():
    t, trip, k = START, 0.0, 0
    for (a, b) in zip(MARKS, MARKS[1:]):
        leg, course = distance_bearing(a, b)
        run = 0.0
        while run < leg:
            f = run / leg
            # The sea breeze backs and freshens towards the land; the boat
            # slows in the narrows.
            tws = 8.0 + 7.0 * (k % 180) / 180.0
            twd = (140.0 + 20.0 * math.sin(k / 40.0)) % 360
            sog = 4.5 + 2.5 * math.sin(k / 25.0) ** 2
            yield dict(time=t, lat=a[0] + (b[0] - a[0]) * f, lon=a[1] + (b[1] - a[1]) * f,
                       mode=0, cog=course, sog=sog, depth=a[2] + (b[2] - a[2]) * f,
                       awd=(twd - course) % 360, aws=tws + sog * 0.6, twd=twd, tws=tws,
                       temp=14.5, alt=0.0, trip=trip, spd=sog * 0.97, hdg=course, zone=ZONE,
                       dst=0)
            step = sog * STEP / 3600.0
            run += step
            trip += step
            t += STEP
            k += 1


def write(path, lines):
    text = "# Logging %i points. All times are UTC.\n" % len(lines) + "".join(
        l + "\n" for l in lines)
    with open(path, "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("cp1252"))


def main():
    lines = [line(p) for p in points()]
    folder = os.path.join("demo", "PastTracks")
    write(os.path.join(folder, "!LastTrack.trk"), lines)
    write(os.path.join(folder, "Track (2026-01-17) 001.txt"), lines)


if __name__ == "__main__":
    main()
