#!/usr/bin/python3
"""Sun and civil twilight times from Debian's python3-astral, for the tests.

Reads lines "latitude longitude year month day zone_hours_east" and prints
"dawn sunrise sunset dusk" for each, in hours after that day's local midnight
(the fixed zone), or -1 where astral says the event does not happen.
"""
import datetime
import sys

from astral import Astral, AstralError


def hours(event, midnight):
    try:
        t = event()
    except AstralError:
        return -1.0
    return (t - midnight).total_seconds() / 3600.0


def main():
    a = Astral()
    for line in sys.stdin:
        if not line.strip():
            continue
        lat, lon, y, m, d, zone = line.split()
        lat, lon, zone = float(lat), float(lon), float(zone)
        day = datetime.date(int(y), int(m), int(d))
        midnight = datetime.datetime(day.year, day.month, day.day,
                                     tzinfo=datetime.timezone.utc) - datetime.timedelta(hours=zone)
        times = [
            hours(lambda: a.dawn_utc(day, lat, lon, depression=6), midnight),
            hours(lambda: a.sunrise_utc(day, lat, lon), midnight),
            hours(lambda: a.sunset_utc(day, lat, lon), midnight),
            hours(lambda: a.dusk_utc(day, lat, lon, depression=6), midnight),
        ]
        print(" ".join("%.6f" % t for t in times))


if __name__ == "__main__":
    main()
