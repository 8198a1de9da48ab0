#!/usr/bin/python3
"""Checks NMEA 0183 sentences with an independent parser (pynmea2, Debian
package python3-nmea2): one sentence per line of the file named first, each
with its CR LF. Prints "ok TYPE FIELDS" or "bad: REASON: LINE" per sentence and
exits 1 when any is bad.

A sentence passes when it is printable ASCII, at most 82 characters with its
CR LF, has a checksum that matches (ZDA lines of the raw log carry none), is
parsed by pynmea2 and has as many fields as some edition of NMEA 0183 gives
its type (never fewer than pynmea2 names).
"""
import sys

import pynmea2

# Data fields (after the address field) per type, by NMEA 0183 edition:
# 2.0 / 2.3 (mode indicator added) / 4.1 (navigation status added). SSD and
# VSD are IEC 61162-1 sentences pynmea2 does not know.
FIELD_COUNTS = {
    "RMC": {11, 12, 13},
    "RMB": {13, 14},
    "BWR": {12, 13},
    "BWC": {12, 13},
    "BOD": {6},
    "XTE": {5, 6},
    "APA": {10},
    "APB": {14, 15},
    "WPL": {5},
    "ZDA": {5, 6},  # the raw log's line has the zone hours, not the minutes
    "SSD": {8},
    "VSD": {9},
}
NO_CHECKSUM = {"ZDA"}
PROPRIETARY = {"PMGNCMD": 1}


def check(raw):
    if not raw.endswith("\r\n") or "\r" in raw[:-2] or "\n" in raw[:-2]:
        return "no single CR LF at the end"
    if len(raw) > 82:
        return "longer than 82 characters (%d)" % len(raw)
    if any(not (0x20 <= ord(c) <= 0x7E) for c in raw[:-2]):
        return "not printable ASCII"
    line = raw[:-2]
    if not line.startswith("$"):
        return "no '$'"
    body = line[1:].split("*")[0]
    address = body.split(",")[0]
    kind = address[2:] if not address.startswith("P") else address
    if "*" in line:
        given = line.split("*", 1)[1]
        if len(given) != 2 or given.upper() != given:
            return "checksum not two upper-case digits"
        if int(given, 16) != pynmea2.NMEASentence.checksum(body):
            return "checksum does not match"
    elif kind not in NO_CHECKSUM:
        return "no checksum"
    fields = body.split(",")[1:]
    if kind in PROPRIETARY:
        msg = pynmea2.parse(line, check=True)
        if len(fields) != PROPRIETARY[kind]:
            return "%d fields" % len(fields)
        return "ok %s %d" % (kind, len(fields))
    if kind not in FIELD_COUNTS:
        return "type %s not known to this check" % kind
    if len(fields) not in FIELD_COUNTS[kind]:
        return "%d fields" % len(fields)
    try:
        msg = pynmea2.parse(line, check=kind not in NO_CHECKSUM)
    except pynmea2.SentenceTypeError:
        if kind in ("SSD", "VSD"):
            return "ok %s %d" % (kind, len(fields))
        raise
    # The raw log's ZDA line ends after the zone hours (pynmea2 names the
    # zone minutes too).
    named = len(msg.fields) - (1 if kind == "ZDA" else 0)
    if len(msg.data) < named:
        return "%d fields, pynmea2 names %d" % (len(msg.data), len(msg.fields))
    # Every named field reads: the typed ones through their converters.
    for _, name, *rest in msg.fields[: len(msg.data)]:
        getattr(msg, name)
    return "ok %s %d" % (kind, len(fields))


def main():
    bad = 0
    with open(sys.argv[1], newline="") as f:
        text = f.read()
    for raw in text.splitlines(keepends=True):
        try:
            result = check(raw)
        except Exception as e:  # a parser error is a failed sentence
            result = "%s %s" % (type(e).__name__, e)
        if not result.startswith("ok "):
            bad += 1
            result = "bad: %s: %r" % (result, raw)
        print(result)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
