#!/usr/bin/env python3
"""Writes the demo data root's replayable raw log: a yacht's short voyage in
from the entrance channel of Charleston Harbor, South Carolina, past Fort
Sumter and across the harbour to the city's waterfront at the mouth of the
Cooper River, near the tide station there.

    python3 kvo/hub/demo/make_demo_voyage.py "demo/LogFiles/!autoplay.log"

The chart view replays "logfiles\\!autoplay.log" of the data root by itself
at start-up. Every line is a real NMEA 0183 sentence with its checksum, as an
instrument bus on board records it, a second apart: RMC, GGA, VTG (GPS),
HDT (gyro), DPT (sounder), MWV (wind), GSA and GSV (the GPS's satellites),
and the AIS reports of three ships about (types 1, 5, 18 and 24, with their
6-bit payloads), CR LF line ends. The voyage is steered, not drawn: the own
ship turns at most 3 degrees a second towards the next waypoint of the
channel's middle, and a flood tide sets it a little off its heading. Every
number comes from this script alone (no random source), so a run gives the
same file byte for byte. Invented ships and soundings: NOT FOR NAVIGATION.
"""
import math
import sys

START = (2026, 5, 16, 14, 0, 0)  # UTC: 10:00 local (EDT) on a May morning
EARTH_NM_PER_DEG = 60.0

# The way in: the channel's middle between the buoy pairs of the demo chart
# (demo/DemoCharts/charleston.kvc), up past Fort Sumter and across the
# harbour to the waterfront. (latitude, longitude, knots from here on)
ROUTE = [
    (32.7175, -79.8040, 8.0),  # between buoys 7 and 8, inside the jetties
    (32.7400, -79.8450, 8.0),
    (32.7560, -79.8680, 7.5),  # between Fort Sumter and Fort Moultrie
    (32.7660, -79.8960, 6.0),  # the harbour
    (32.7750, -79.9150, 3.0),  # off the waterfront, at the Cooper River's mouth
]
ARRIVED_METRES = 40.0

# The tide: a flood setting up the harbour.
CURRENT_SET, CURRENT_KNOTS = 300.0, 0.6
# The true wind: south-westerly.
WIND_FROM, WIND_KNOTS = 215.0, 12.0

# The GPS's satellites: PRN, elevation, azimuth at the start, SNR.
SATELLITES = [
    (2, 71, 310, 47), (5, 14, 42, 23), (10, 35, 130, 38), (12, 57, 256, 44),
    (13, 22, 180, 31), (15, 48, 62, 41), (18, 9, 291, 19), (23, 29, 223, 35),
    (24, 63, 15, 50), (25, 17, 342, 26), (29, 41, 98, 39), (32, 6, 150, 0),
]


class Lcg:
    """The script's own small noise source, the same on every Python."""

    def __init__(self, seed):
        self.state = seed

    def unit(self):
        self.state = (self.state * 1103515245 + 12345) % 2147483648
        return self.state / 2147483648.0 - 0.5


NOISE = Lcg(20260516)


def checksum(body):
    c = 0
    for ch in body:
        c ^= ord(ch)
    return "%02X" % c


def sentence(body, lead="$"):
    return "%s%s*%s\r\n" % (lead, body, checksum(body))


def civil_to_days(y, m, d):
    y -= m <= 2
    era = y // 400
    yoe = y - era * 400
    doy = (153 * (m + (-3 if m > 2 else 9)) + 2) // 5 + d - 1
    doe = yoe * 365 + yoe // 4 - yoe // 100 + doy
    return era * 146097 + doe - 719468


def days_to_civil(z):
    z += 719468
    era = z // 146097
    doe = z - era * 146097
    yoe = (doe - doe // 1460 + doe // 36524 - doe // 146096) // 365
    y = yoe + era * 400
    doy = doe - (365 * yoe + yoe // 4 - yoe // 100)
    mp = (5 * doy + 2) // 153
    d = doy - (153 * mp + 2) // 5 + 1
    m = mp + (3 if mp < 10 else -9)
    return y + (m <= 2), m, d


START_SECONDS = civil_to_days(*START[:3]) * 86400 + START[3] * 3600 + START[4] * 60 + START[5]


def utc_fields(t):
    days, rest = divmod(t, 86400)
    y, m, d = days_to_civil(days)
    return y, m, d, rest // 3600, rest // 60 % 60, rest % 60


def nmea_lat(lat):
    a = abs(lat)
    deg = int(a)
    return "%02d%07.4f,%s" % (deg, (a - deg) * 60.0, "N" if lat >= 0 else "S")


def nmea_lon(lon):
    a = abs(lon)
    deg = int(a)
    return "%03d%07.4f,%s" % (deg, (a - deg) * 60.0, "E" if lon >= 0 else "W")


def move(lat, lon, bearing, nm):
    """Plane sailing over a small step: good to centimetres at these sizes."""
    b = math.radians(bearing)
    dlat = nm * math.cos(b) / EARTH_NM_PER_DEG
    dlon = nm * math.sin(b) / (EARTH_NM_PER_DEG * math.cos(math.radians(lat + dlat / 2)))
    return lat + dlat, lon + dlon


def bearing_and_nm(lat1, lon1, lat2, lon2):
    dn = (lat2 - lat1) * EARTH_NM_PER_DEG
    de = (lon2 - lon1) * EARTH_NM_PER_DEG * math.cos(math.radians((lat1 + lat2) / 2))
    return math.degrees(math.atan2(de, dn)) % 360.0, math.hypot(dn, de)


def add_vectors(b1, v1, b2, v2):
    n = v1 * math.cos(math.radians(b1)) + v2 * math.cos(math.radians(b2))
    e = v1 * math.sin(math.radians(b1)) + v2 * math.sin(math.radians(b2))
    return math.degrees(math.atan2(e, n)) % 360.0, math.hypot(n, e)


def turn_towards(heading, wanted, most):
    diff = (wanted - heading + 540.0) % 360.0 - 180.0
    return (heading + max(-most, min(most, diff))) % 360.0


# --- AIS: 6-bit payloads ----------------------------------------------------

class Bits:
    def __init__(self):
        self.bits = []

    def uint(self, value, width):
        for i in range(width - 1, -1, -1):
            self.bits.append((value >> i) & 1)

    def int(self, value, width):
        self.uint(value & ((1 << width) - 1), width)

    def text(self, value, chars):
        value = value.upper().ljust(chars, "@")[:chars]
        for ch in value:
            code = ord(ch)
            self.uint(code - 64 if code >= 64 else code, 6)

    def armour(self):
        fill = (-len(self.bits)) % 6
        bits = self.bits + [0] * fill
        out = []
        for i in range(0, len(bits), 6):
            v = 0
            for b in bits[i:i + 6]:
                v = v * 2 + b
            out.append(chr(v + 48 if v < 40 else v + 56))
        return "".join(out), fill


def ais_position(bits, lat, lon):
    bits.int(int(round(lon * 600000)), 28)
    bits.int(int(round(lat * 600000)), 27)


def ais_type1(ship, lat, lon, sog, cog, hdg, second):
    b = Bits()
    b.uint(1, 6)
    b.uint(0, 2)
    b.uint(ship["mmsi"], 30)
    b.uint(ship["status"], 4)
    b.int(0, 8)  # not turning
    b.uint(int(round(sog * 10)), 10)
    b.uint(1, 1)  # high accuracy
    ais_position(b, lat, lon)
    b.uint(int(round(cog * 10)) % 3600, 12)
    b.uint(int(round(hdg)) % 360, 9)
    b.uint(second, 6)
    b.uint(0, 2)
    b.uint(0, 3)
    b.uint(0, 1)
    b.uint(0x1234 + second, 19)  # SOTDMA state
    return b.armour()


def ais_type18(ship, lat, lon, sog, cog, hdg, second):
    b = Bits()
    b.uint(18, 6)
    b.uint(0, 2)
    b.uint(ship["mmsi"], 30)
    b.uint(0, 8)
    b.uint(int(round(sog * 10)), 10)
    b.uint(1, 1)
    ais_position(b, lat, lon)
    b.uint(int(round(cog * 10)) % 3600, 12)
    b.uint(int(round(hdg)) % 360, 9)
    b.uint(second, 6)
    b.uint(0, 2)
    b.uint(1, 1)  # a carrier-sense unit
    b.uint(0, 1)
    b.uint(1, 1)
    b.uint(1, 1)
    b.uint(1, 1)
    b.uint(0, 1)
    b.uint(0, 1)
    b.uint(0b1100000000000000110, 20)
    return b.armour()


def ais_type5(ship):
    b = Bits()
    b.uint(5, 6)
    b.uint(0, 2)
    b.uint(ship["mmsi"], 30)
    b.uint(0, 2)
    b.uint(ship["imo"], 30)
    b.text(ship["callsign"], 7)
    b.text(ship["name"], 20)
    b.uint(ship["type"], 8)
    bow, stern, port, starboard = ship["dims"]
    b.uint(bow, 9)
    b.uint(stern, 9)
    b.uint(port, 6)
    b.uint(starboard, 6)
    b.uint(1, 4)  # GPS
    month, day, hour, minute = ship["eta"]
    b.uint(month, 4)
    b.uint(day, 5)
    b.uint(hour, 5)
    b.uint(minute, 6)
    b.uint(int(round(ship["draught"] * 10)), 8)
    b.text(ship["destination"], 20)
    b.uint(0, 1)
    b.uint(0, 1)
    return b.armour()


def ais_type24(ship, part):
    b = Bits()
    b.uint(24, 6)
    b.uint(0, 2)
    b.uint(ship["mmsi"], 30)
    b.uint(part, 2)
    if part == 0:
        b.text(ship["name"], 20)
        b.uint(0, 8)
    else:
        b.uint(ship["type"], 8)
        b.text(ship["vendor"], 3)
        b.uint(1, 4)  # unit model
        b.uint(4711, 20)  # serial number
        b.text(ship["callsign"], 7)
        bow, stern, port, starboard = ship["dims"]
        b.uint(bow, 9)
        b.uint(stern, 9)
        b.uint(port, 6)
        b.uint(starboard, 6)
        b.uint(0, 6)
    return b.armour()


def vdm_lines(payload_fill, channel, sequence):
    payload, fill = payload_fill
    parts = [payload[i:i + 60] for i in range(0, len(payload), 60)]
    lines = []
    for n, part in enumerate(parts, 1):
        last = n == len(parts)
        seq = str(sequence) if len(parts) > 1 else ""
        body = "AIVDM,%d,%d,%s,%s,%s,%d" % (len(parts), n, seq, channel, part, fill if last else 0)
        lines.append(sentence(body, "!"))
    return lines


# Ships about, each on a straight track at a steady speed: a container ship
# outbound in the channel, a tug at her berth in the Cooper River, and a
# yacht reaching across the harbour. Names, numbers and calls are invented.
SHIPS = [
    {"mmsi": 636092418, "class": "A", "status": 0, "imo": 9811000, "callsign": "D5QX7",
     "name": "ATLANTIC HERON", "type": 71, "dims": (210, 40, 16, 16), "draught": 11.4,
     "destination": "ROTTERDAM", "eta": (5, 29, 6, 0),
     "from": (32.7655, -79.8990), "to": (32.6990, -79.7640), "knots": 11.0, "every": 10},
    {"mmsi": 367402150, "class": "A", "status": 5, "imo": 0, "callsign": "WDE4417",
     "name": "COOPER", "type": 52, "dims": (12, 18, 5, 5), "draught": 4.2,
     "destination": "CHARLESTON", "eta": (5, 16, 18, 0),
     "from": (32.7890, -79.9225), "to": (32.7890, -79.9225), "knots": 0.0, "every": 30},
    {"mmsi": 338217654, "class": "B", "imo": 0, "callsign": "WSW1234",
     "name": "SEA WISP", "type": 36, "dims": (7, 4, 2, 2), "vendor": "KVO",
     "from": (32.7600, -79.9100), "to": (32.7760, -79.8790), "knots": 5.5, "every": 30},
]
STATIC_EVERY = 360


def ship_at(ship, t):
    brg, nm = bearing_and_nm(*ship["from"], *ship["to"])
    run = min(nm, ship["knots"] * t / 3600.0)
    lat, lon = move(*ship["from"], brg, run)
    sog = ship["knots"] if run < nm else 0.0
    return lat, lon, sog, brg


def satellites_at(t):
    sats = []
    for prn, elev, azim, snr in SATELLITES:
        # The sky turns slowly; signals wander a few dB.
        az = (azim + t / 240.0) % 360
        s = 0 if snr == 0 else max(12, min(52, snr + int(round(3 * math.sin(t / 97.0 + prn)))))
        sats.append((prn, elev, int(az), s))
    return sats


def gsv_lines(sats):
    lines = []
    total = (len(sats) + 3) // 4
    for n in range(total):
        fields = ["GPGSV", str(total), str(n + 1), "%02d" % len(sats)]
        for prn, elev, azim, snr in sats[n * 4:n * 4 + 4]:
            fields += ["%02d" % prn, "%02d" % elev, "%03d" % azim, "%02d" % snr if snr else ""]
        lines.append(sentence(",".join(fields)))
    return lines


def gsa_line(sats):
    used = ["%02d" % prn for prn, _, _, snr in sats if snr >= 25][:12]
    used += [""] * (12 - len(used))
    return sentence(",".join(["GPGSA", "A", "3"] + used + ["1.6", "0.9", "1.3"]))


def depth_at(nm_to_go):
    """The sounding under the keel: the dredged channel, then the harbour
    shoaling towards the waterfront."""
    if nm_to_go > 4.0:
        return 14.8
    if nm_to_go > 1.0:
        return 10.5 + (nm_to_go - 1.0) * 1.4
    return 6.5 + nm_to_go * 4.0


def main():
    out = []
    out.append("# Tidewisp demo: a short voyage into Charleston Harbor, South Carolina.\r\n")
    out.append("# Made by kvo/hub/demo/make_demo_voyage.py. NOT FOR NAVIGATION.\r\n")

    lat, lon, _ = ROUTE[0]
    leg = 1
    heading = bearing_and_nm(lat, lon, ROUTE[1][0], ROUTE[1][1])[0]
    speed = ROUTE[0][2]
    sequence = 0
    t = 0
    while True:
        to_lat, to_lon, _ = ROUTE[leg]
        wanted, nm = bearing_and_nm(lat, lon, to_lat, to_lon)
        if nm * 1852.0 < ARRIVED_METRES:
            if leg + 1 == len(ROUTE):
                break
            leg += 1
            continue
        heading = turn_towards(heading, wanted, 3.0)
        # Speed eases towards the leg's own by at most 0.1 kn a second, and
        # towards the next leg's in the last quarter mile before its start.
        target = ROUTE[leg - 1][2] if nm > 0.25 else ROUTE[leg][2]
        speed += max(-0.1, min(0.1, target - speed))
        cog, sog = add_vectors(heading, speed, CURRENT_SET, CURRENT_KNOTS)
        lat, lon = move(lat, lon, cog, sog / 3600.0)

        y, mo, d, h, mi, s = utc_fields(START_SECONDS + t)
        hms = "%02d%02d%02d.00" % (h, mi, s)
        date = "%02d%02d%02d" % (d, mo, y % 100)
        fix_lat = lat + NOISE.unit() * 0.000004
        fix_lon = lon + NOISE.unit() * 0.000004
        noisy_cog = (cog + NOISE.unit() * 1.2) % 360
        noisy_sog = max(0.0, sog + NOISE.unit() * 0.15)
        out.append(sentence("GPRMC,%s,A,%s,%s,%.1f,%.1f,%s,8.4,W,A" % (
            hms, nmea_lat(fix_lat), nmea_lon(fix_lon), noisy_sog, noisy_cog, date)))
        out.append(sentence("GPGGA,%s,%s,%s,1,09,0.9,3.2,M,-33.1,M,," % (
            hms, nmea_lat(fix_lat), nmea_lon(fix_lon))))
        out.append(sentence("HEHDT,%.1f,T" % ((heading + NOISE.unit() * 0.4) % 360)))
        if t % 2 == 0:
            out.append(sentence("GPVTG,%.1f,T,%.1f,M,%.1f,N,%.1f,K,A" % (
                noisy_cog, (noisy_cog + 8.4) % 360, noisy_sog, noisy_sog * 1.852)))
            remaining = nm
            for k in range(leg, len(ROUTE) - 1):
                remaining += bearing_and_nm(*ROUTE[k][:2], *ROUTE[k + 1][:2])[1]
            depth = depth_at(remaining) + NOISE.unit() * 0.3
            out.append(sentence("SDDPT,%.1f,0.4," % depth))
            # The apparent wind: the true wind less the boat's own motion.
            wind_to = (WIND_FROM + 180.0) % 360
            app_to, app_knots = add_vectors(wind_to, WIND_KNOTS, (cog + 180.0) % 360, sog)
            angle = ((app_to + 180.0) - heading) % 360
            out.append(sentence("WIMWV,%.1f,R,%.1f,N,A" % (
                angle, app_knots + NOISE.unit() * 0.6)))
        if t % 10 == 0:
            sats = satellites_at(t)
            out.append(gsa_line(sats))
            out.extend(gsv_lines(sats))
        for i, ship in enumerate(SHIPS):
            channel = "AB"[i % 2]
            if (t + 3 * i) % ship["every"] == 0:
                slat, slon, ssog, scog = ship_at(ship, t)
                hdg = scog if ssog > 0 else 118
                report = ais_type1 if ship["class"] == "A" else ais_type18
                out.extend(vdm_lines(report(ship, slat, slon, ssog, scog, hdg, s), channel, 0))
            if (t - 5 - 7 * i) % STATIC_EVERY == 0:
                if ship["class"] == "A":
                    sequence = sequence % 9 + 1
                    out.extend(vdm_lines(ais_type5(ship), channel, sequence))
                else:
                    out.extend(vdm_lines(ais_type24(ship, 0), channel, 0))
                    out.extend(vdm_lines(ais_type24(ship, 1), channel, 0))
        t += 1

    text = "".join(out)
    if len(sys.argv) > 1:
        with open(sys.argv[1], "w", newline="") as f:
            f.write(text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
