#!/usr/bin/env python3
"""Writes sailing.nmea: 25 minutes of a yacht beating to windward in the
western Baltic, as its instruments would send them once a second (RMC, GGA,
VTG, HDT, MWV, DBT). The course is computed here on a sphere, apart from the
program's code; gpsbabel and GeodSolve read the same log and positions as
the oracles of the past-track test.

Run it in this folder; it rewrites sailing.nmea.
"""
import math

EARTH_NM = 3437.746770784939  # nautical miles per radian on the program's sphere


def checksum(body):
    s = 0
    for c in body:
        s ^= ord(c)
    return "%02X" % s


def sentence(body):
    return "$%s*%s\r\n" % (body, checksum(body))


def nmea_lat(lat):
    a = abs(lat)
    d = int(a)
    return "%02d%08.5f,%s" % (d, (a - d) * 60, "N" if lat >= 0 else "S")


def nmea_lon(lon):
    a = abs(lon)
    d = int(a)
    return "%03d%08.5f,%s" % (d, (a - d) * 60, "E" if lon >= 0 else "W")


def step(lat, lon, course, nm):
    """The point `nm` along a great circle from (lat, lon) on `course`."""
    p1, l1, c, d = map(math.radians, (lat, lon, course, 0))
    d = nm / EARTH_NM
    p2 = math.asin(math.sin(p1) * math.cos(d) + math.cos(p1) * math.sin(d) * math.cos(c))
    l2 = l1 + math.atan2(math.sin(c) * math.sin(d) * math.cos(p1),
                         math.cos(d) - math.sin(p1) * math.sin(p2))
    return math.degrees(p2), math.degrees(l2)


def main():
    lat, lon = 54.4321, 10.2468
    start = 1717228800 + 9 * 3600 + 17 * 60 + 5  # 1 June 2024 17:17:05 UTC
    lines = []
    for i in range(25 * 60):
        t = start + i
        # Tacks every five minutes between 40 and 130 degrees, with the boat
        # slowing through each turn; the wind backs slowly from 355.
        leg = (i // 300) % 2
        into = i % 300
        course = 40.0 if leg == 0 else 130.0
        if into < 20:
            course = (130.0 if leg == 0 else 40.0) + (course - (130.0 if leg == 0 else 40.0)) * into / 20.0
        speed = 6.4 + 0.8 * math.sin(i / 97.0) - (2.5 * (20 - into) / 20.0 if into < 20 else 0.0)
        wind_from = (355.0 - i * 0.004) % 360
        awa = ((wind_from - course + 540.0) % 360.0) - 180.0
        aws = 14.0 + 2.0 * math.sin(i / 41.0)
        depth = 12.0 + 6.0 * math.sin(i / 180.0)
        hhmmss = __import__("time").strftime("%H%M%S", __import__("time").gmtime(t))
        ddmmyy = __import__("time").strftime("%d%m%y", __import__("time").gmtime(t))
        lines.append(sentence("GPRMC,%s.00,A,%s,%s,%.2f,%.1f,%s,3.1,E,A" %
                              (hhmmss, nmea_lat(lat), nmea_lon(lon), speed, course, ddmmyy)))
        lines.append(sentence("GPGGA,%s.00,%s,%s,1,09,0.9,4.5,M,39.2,M,," %
                              (hhmmss, nmea_lat(lat), nmea_lon(lon))))
        lines.append(sentence("GPVTG,%.1f,T,%.1f,M,%.2f,N,%.2f,K,A" %
                              (course, course - 3.1, speed, speed * 1.852)))
        lines.append(sentence("HEHDT,%.1f,T" % ((course - 4.0) % 360)))
        lines.append(sentence("WIMWV,%.1f,R,%.1f,N,A" % (awa % 360, aws)))
        lines.append(sentence("SDDBT,%.1f,f,%.1f,M,%.1f,F" %
                              (depth * 3.28084, depth, depth * 0.546807)))
        lat, lon = step(lat, lon, course, speed / 3600.0)
    with open("sailing.nmea", "w", newline="") as f:
        f.write("".join(lines))


if __name__ == "__main__":
    main()
