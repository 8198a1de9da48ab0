#!/usr/bin/env python3
"""Writes the two GRIB look-up table files of the data root,
GRIBS/TABLES/KVO_GRIB_TABLE.txt and KVO_GRIB_TABLE1.txt, from the WMO code
tables as Debian's ecCodes data (libeccodes-data) lists them.

Format of the files: lines "number  name  units" (two blanks between the
fields) after a "====" line, one section per table, each ended by a line
holding "GRIB Table ". Run: make_grib_tables.py [definitions folder] [output folder]
"""
import os
import re
import sys

DEFS = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/eccodes/definitions"
OUT = sys.argv[2] if len(sys.argv) > 2 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "demo", "GRIBS", "TABLES")

# The six parameter sections: WMO table 2 (version 3) first, the only one
# looked up; then the tables of ECMWF and NCEP that e-mail services send.
PARAMETER_TABLES = [
    ("WMO standard, version 3", "grib1/2.0.3.table"),
    ("WMO standard, version 2", "grib1/2.0.2.table"),
    ("WMO standard, version 1", "grib1/2.0.1.table"),
    ("ECMWF local, version 128", "grib1/2.98.128.table"),
    ("ECMWF local, version 140 (waves)", "grib1/2.98.140.table"),
    ("ECMWF local, version 210", "grib1/2.98.210.table"),
]

UNIT_ATOM = re.compile(
    r"^\(?(K|m|s|Pa|hPa|kg|J|W|N|gpm|%|Dobson|deg|degree|degrees|true|Numeric|Code|"
    r"Proportion|Fraction|Integer|ppm|kPa|mm|cm|km|Bq|Ohm|Sv|dB|dBZ|-|~|psu|day|days|"
    r"[A-Za-z]+\*\*-?\d+|10\*\*-?\d+|radian[s]?|sr|mol|Gy|Hz|C|V|A)\)?,?$", re.IGNORECASE)


def rows(path):
    with open(os.path.join(DEFS, path), encoding="utf-8", errors="replace") as f:
        for line in f:
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            parts = line.split(" ", 2)
            if len(parts) < 3 or not parts[0].isdigit():
                continue
            yield int(parts[0]), parts[1], parts[2]


def split_units(text):
    words = text.split()
    n = len(words)
    k = n
    while k > 1 and UNIT_ATOM.match(words[k - 1]):
        k -= 1
    # Never split inside parentheses: "(to 500 hPa)" belongs to the name.
    def balanced(ws):
        text = " ".join(ws)
        return text.count("(") == text.count(")")
    while k < n and not (balanced(words[:k]) and balanced(words[k:])):
        k += 1
    if k == n:  # no known unit at the end: the last word
        k = n - 1
    name, units = " ".join(words[:k]), " ".join(words[k:])
    return name.strip(), units.strip() or "-"


def parameter_section(title, path):
    out = ["GRIB Table 2: parameters, " + title, "=" * 60]
    ecmwf = "2.98." in path
    for number, _, rest in rows(path):
        if ecmwf:
            # "name (units)": the last parenthesised group holds the units.
            depth, at = 0, -1
            for i in range(len(rest) - 1, -1, -1):
                depth += {")": 1, "(": -1}.get(rest[i], 0)
                if depth == 0 and rest[i] == "(":
                    at = i
                    break
            if rest.endswith(")") and at > 0:
                name, units = rest[:at].strip(), rest[at + 1:-1].strip() or "-"
            else:
                name, units = rest.strip(), "-"
        else:
            # WMO lists "ABBR name units" (ABBR "None" when there is none).
            words = rest.split(" ", 1)
            if len(words) == 2:
                rest = words[1]
            name, units = split_units(rest)
        if 0 <= number <= 255 and name:
            out.append("%-3d  %s  %s" % (number, name[:74], units[:68]))
    return out


# Code table 3: level types whose level is a layer of two one-octet values,
# and those that carry no value at all.
LAYERS = {101, 104, 106, 108, 110, 112, 114, 116, 120, 121, 128, 141}
NO_VALUE = {1, 2, 3, 4, 5, 6, 7, 8, 9, 102, 200, 201}


def level_section():
    out = ["GRIB Table 3: fixed levels or layers", "Line 3: type  octets  description"]
    for number, _, rest in rows("grib1/3.table"):
        desc = re.sub(r"\s*\(2 octets\)\s*", " ", rest).strip()
        if number in LAYERS:
            out.append("%d 1 %s" % (number, desc[:99]))
            out.append("top of the layer")
            out.append("bottom of the layer")
        elif number in NO_VALUE or number == 0:
            out.append("%d 0 %s" % (number, desc[:99]))
        else:
            out.append("%d 2 %s" % (number, desc[:99]))
            out.append("level value")
    return out


# Generating processes and grids of the US National Weather Service (NCEP
# Office Note 388, tables A and B), whose files most e-mail services relay.
MODELS = [
    (2, "Ultra Violet Index Model"), (10, "Global Wind-Wave Forecast Model"),
    (11, "Global Multi-Grid Wave Model (WAVEWATCH III)"), (44, "Sea Surface Temperature Analysis"),
    (70, "Quasi-Lagrangian Hurricane Model (QLM)"), (77, "126 wave triangular, 28-layer Spectral model"),
    (81, "Analysis from GFS (Global Forecast System)"), (82, "Analysis from GDAS (Global Data Assimilation System)"),
    (84, "MESO NAM Model"), (89, "Non-hydrostatic Meso Model (NMM)"),
    (96, "Global Forecast System Model (GFS)"), (105, "RUC Model"),
    (107, "Global Ensemble Forecast System (GEFS)"), (120, "Ice Concentration Analysis"),
    (121, "Western North Atlantic Regional Wave Model"), (122, "Alaska Waters Regional Wave Model"),
    (123, "North Atlantic Hurricane Wave Model"), (124, "Eastern North Pacific Regional Wave Model"),
    (125, "North Pacific Hurricane Wave Model"), (145, "Global Real-Time Ocean Forecast System (RTOFS)"),
    (255, "Missing"),
]
GRIDS = [
    (2, "2.5 x 2.5 degree global latitude/longitude grid"),
    (3, "1 x 1 degree global latitude/longitude grid"),
    (4, "0.5 x 0.5 degree global latitude/longitude grid"),
    (45, "1.25 x 1.25 degree global latitude/longitude grid"),
    (255, "Non-defined grid (specified in the grid section)"),
]


def name_section(title, entries):
    out = [title, "=" * 60]
    out += ["%-3d  %s" % (n, name[:60]) for n, name in entries]
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["GRIB edition 1 look-up tables", "Made by make_grib_tables.py from the WMO code tables.",
             "# number  name  units (two blanks between the fields)"]
    for title, path in PARAMETER_TABLES:
        section = parameter_section(title, path)
        lines += section
    lines += level_section()
    lines += name_section("GRIB Table A: generating processes", MODELS)
    lines += name_section("GRIB Table B: grid identification", GRIDS)
    with open(os.path.join(OUT, "KVO_GRIB_TABLE.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")

    centres = ["GRIB originating centres (WMO common code table C-1)", "=" * 60]
    for number, _, name in rows("common/c-1.table"):
        if 0 <= number <= 255:
            centres.append("%-3d  %s" % (number, name[:99]))
    with open(os.path.join(OUT, "KVO_GRIB_TABLE1.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(centres) + "\n")


if __name__ == "__main__":
    main()
