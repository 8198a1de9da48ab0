#!/usr/bin/env python3
"""Makes the tests' harmonics file: the two Charleston, South Carolina
reference stations of Debian's xtide-data, with the constituent tables cut
to the years 1970 to 2100.

    make_harmonics_extract.py [source.tcd] [out.tcd]

Needs tcd-utils (restore_tide_db, build_tide_db). The stations are NOAA
data, in the public domain (see chartlib/testdata/LICENSE-harmonics).
"""
import glob
import os
import subprocess
import sys
import tempfile

STATIONS = [
    "Charleston, Cooper River entrance, South Carolina",
    "Charleston Harbor (off Fort Sumter), South Carolina Current",
]
FIRST_YEAR, LAST_YEAR = 1970, 2100


def is_number(token):
    try:
        float(token)
        return True
    except ValueError:
        return False


def cut_years(lines, start, years):
    """Rewrites the two year tables (equilibrium arguments, node factors)."""
    out, i = [], 0
    keep_from, keep = FIRST_YEAR - start, LAST_YEAR - FIRST_YEAR + 1
    while i < len(lines):
        line = lines[i]
        if line.strip() == str(start) and out and out[-1].startswith("# Starting year"):
            out.append(str(FIRST_YEAR))
            i += 1
            continue
        if line.strip() == str(years) and out and out[-1].startswith("# DO NOT REMOVE"):
            # One table: name lines, each followed by `years` values, up to *END*.
            out.append(str(keep))
            i += 1
            tokens = []
            while lines[i].strip() != "*END*":
                tokens += lines[i].split()
                i += 1
            j = 0
            while j < len(tokens):
                name, values = tokens[j], tokens[j + 1:j + 1 + years]
                assert not is_number(name) and len(values) == years, name
                out.append(name)
                kept = values[keep_from:keep_from + keep]
                for k in range(0, len(kept), 10):
                    out.append(" ".join(kept[k:k + 10]))
                j += 1 + years
            out.append("*END*")
            i += 1
            continue
        out.append(line)
        i += 1
    return out


def main():
    source = sys.argv[1] if len(sys.argv) > 1 else sorted(glob.glob("/usr/share/xtide/*.tcd"))[-1]
    here = os.path.dirname(os.path.abspath(__file__))
    target = sys.argv[2] if len(sys.argv) > 2 else os.path.join(here, "..", "testdata", "charleston.tcd")
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(["restore_tide_db", source, os.path.join(tmp, "all")], check=True,
                       stdout=subprocess.DEVNULL)
        with open(os.path.join(tmp, "all.txt"), encoding="latin-1") as f:
            lines = f.read().split("\n")
        constituents = int(next(lines[i + 1] for i, l in enumerate(lines)
                                if l.startswith("# Number of constituents")))
        start = int(next(lines[i + 1] for i, l in enumerate(lines)
                         if l.startswith("# Starting year")))
        years = int(lines[next(i for i, l in enumerate(lines) if l.startswith("# DO NOT REMOVE")) + 1])
        head_end = next(i for i, l in enumerate(lines) if l.startswith("# Harmonic constants."))
        # The header's comments end with the warranty lines; station blocks follow.
        body = next(i for i in range(head_end, len(lines)) if lines[i].startswith("# MERCHANTABILITY")) + 2
        header = cut_years(lines[:body], start, years)
        blocks = []
        for i in range(body, len(lines) - 1):
            if lines[i] in STATIONS and ":" in lines[i + 1]:
                first = i
                while lines[first - 1].startswith("#"):
                    first -= 1
                blocks.append(lines[first:i + 3 + constituents])
        assert len(blocks) == len(STATIONS), "stations not found in " + source
        text = os.path.join(tmp, "extract.txt")
        with open(text, "w", encoding="latin-1") as f:
            f.write("\n".join(header + sum(blocks, [])) + "\n")
        xml = os.path.join(tmp, "extract.xml")
        with open(xml, "w") as f:
            f.write('<?xml version="1.0" encoding="ISO-8859-1"?>\n<document>\n</document>\n')
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["build_tide_db", target, text, xml], check=True, stdout=subprocess.DEVNULL)
    print("wrote", target)


if __name__ == "__main__":
    main()
