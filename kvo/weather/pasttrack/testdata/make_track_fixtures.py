#!/usr/bin/env python3
"""Makes the track-line fixtures from the file format's own rules, written
here apart from the program's code (Python's % formatting rounds as C's
printf does):

  forms.trk            one line of each accepted form (19, 16, 14 and 11
                       columns) as the program writes them: CR LF, the
                       Windows-1252 bytes 0xB0 and 0xB1
  forms_utf8_lf.trk    the same lines with LF ends and UTF-8 signs
  forms_rewritten.trk  the quick-save file a load of forms.trk writes back:
                       every point in the 19-column form

Run it in this folder; it rewrites the three files.
"""
import calendar
import math

DAYS = ["Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"]
MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
MINUTE = 0.01666666753590107  # one sixtieth in single precision, as the reader multiplies


def utc_text(t):
    tm = __import__("time").gmtime(t)
    return "%s %s %02d %02d:%02d.%02d %d" % (DAYS[tm.tm_wday], MONTHS[tm.tm_mon - 1], tm.tm_mday,
                                            tm.tm_hour, tm.tm_min, tm.tm_sec, tm.tm_year)


def lat_long(v, lat):
    if v == 0 or abs(v) > 180:
        return "\xb100\xb000.00"
    mag = abs(v)
    d = math.floor(mag)
    m = "%.4f" % ((mag - d) * 60.0)
    if float(m) >= 60:
        d += 1
        m = "0.0000"
    if m.index(".") < 2:
        m = "0" + m
    return ("-" if v < 0 else "") + (("%02i" if lat else "%03i") % d) + "\xb0" + m + "'"


def f32(x):
    import struct
    return struct.unpack("f", struct.pack("f", x))[0]


def line(p, columns=19):
    cells = [utc_text(p["time"]), lat_long(p["lat"], True), lat_long(p["lon"], False),
             "%i" % p["mode"], "%05.2f" % f32(p["cog"]), "%5.2f" % f32(p["sog"]),
             "%5.2f" % (0.0 if p["depth"] == -99999 else f32(p["depth"])),
             "%05.2f" % f32(p["awd"]), "%5.2f" % f32(p["aws"]), "%05.2f" % f32(p["twd"]),
             "%5.2f" % f32(p["tws"]), "%5.2f" % f32(p["temp"]), "%5.2f" % f32(p["alt"]),
             "%5.2f" % f32(p["trip"]), "%5.2f" % f32(p["spd"]), "%5.2f" % f32(p["hdg"]),
             "%i" % p["time"], "%i" % p["zone"], "%i" % p["dst"]]
    return "\t".join(cells[:columns])


def read_back(p, columns):
    """The point a reader makes of a line of `columns` columns."""
    q = dict(p)
    # Positions come back through degrees and 4-decimal minutes.
    for key, is_lat in (("lat", True), ("lon", False)):
        text = lat_long(p[key], is_lat)
        if text.startswith("\xb1"):
            q[key] = 0.0
        else:
            sign = -1.0 if text.startswith("-") else 1.0
            d, m = text.lstrip("-").rstrip("'").split("\xb0")
            q[key] = (int(d) + float(m) * MINUTE) * sign
    order = ["mode", "cog", "sog", "depth", "awd", "aws", "twd", "tws", "temp", "alt", "trip",
             "spd", "hdg", "time", "zone", "dst"]
    for i, key in enumerate(order):
        if i + 4 > columns:  # column i + 4 (1-based) is not in the line
            q[key] = 0
    q["time"] = p["time"]
    # Without its zone columns a line takes the zone of its longitude, 15
    # degrees an hour, counted west, and no daylight rules.
    if columns < 18:
        q["zone"] = int(-q["lon"] * 240.0) if abs(q["lon"]) <= 180 else 0
        q["dst"] = 0
    if q["depth"] == -99999:
        q["depth"] = 0
    # Values come back as read from their two-decimal text.
    for key in ("cog", "sog", "depth", "awd", "aws", "twd", "tws", "temp", "alt", "trip", "spd",
                "hdg"):
        q[key] = float("%.2f" % f32(q[key]))
    return q


POINTS = [
    # A full line: a summer morning in the Baltic, in a zone with daylight rules.
    (19, dict(time=calendar.timegm((2009, 7, 5, 14, 3, 22)), lat=54.5123456, lon=10.25,
              mode=0, cog=5.5, sog=6.25, depth=-99999, awd=35.0, aws=14.2, twd=270.5,
              tws=11.75, temp=17.5, alt=12.0, trip=3.14, spd=5.5, hdg=5.5, zone=-3600, dst=1)),
    # Ends after HDG: west and south, dead reckoning.
    (16, dict(time=calendar.timegm((2011, 1, 31, 23, 59, 59)), lat=-33.8688, lon=-151.2093,
              mode=1, cog=359.99, sog=12.005, depth=4.2, awd=-120.0, aws=22.0, twd=88.0,
              tws=18.0, temp=21.25, alt=0.0, trip=120.5, spd=11.0, hdg=355.0, zone=0, dst=0)),
    # Ends after TRIP: just west of Greenwich, minutes that round up to 60.
    (14, dict(time=calendar.timegm((2015, 3, 1, 0, 0, 0)), lat=49.99999999, lon=-0.5,
              mode=2, cog=180.0, sog=0.0, depth=0.0, awd=0.0, aws=0.0, twd=0.0, tws=0.0,
              temp=0.0, alt=0.0, trip=0.0, spd=0.0, hdg=0.0, zone=0, dst=0)),
    # Ends after TWS, on the equator (written as no position).
    (11, dict(time=calendar.timegm((2020, 2, 29, 12, 30, 45)), lat=0.0, lon=123.456789,
              mode=0, cog=45.0, sog=7.5, depth=15.5, awd=60.0, aws=9.0, twd=30.0, tws=6.5,
              temp=0.0, alt=0.0, trip=0.0, spd=0.0, hdg=0.0, zone=0, dst=0)),
]


def main():
    lines = [line(p, n) for n, p in POINTS]
    head = "# One line of each accepted form\n"
    with open("forms.trk", "wb") as f:
        f.write((head + "".join(l + "\n" for l in lines)).replace("\n", "\r\n").encode("cp1252"))
    with open("forms_utf8_lf.trk", "wb") as f:
        f.write((head + "".join(l + "\n" for l in lines)).encode("utf-8"))
    back = [line(read_back(p, n)) for n, p in POINTS]
    text = "# Logging %i points. All times are UTC.\n" % len(back) + "".join(l + "\n" for l in back)
    with open("forms_rewritten.trk", "wb") as f:
        f.write(text.replace("\n", "\r\n").encode("cp1252"))


if __name__ == "__main__":
    main()
