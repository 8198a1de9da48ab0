#!/bin/bash
# Makes the GRIB edition 1 files of the weather overlay with ecCodes:
#
# - demo/GRIBS/INBOX/: the demo data root's forecasts for the demo voyage
#   into Charleston Harbor, so a fresh checkout has weather to show where the
#   boat is: a 10 m wind pair and mean sea level pressure on a 0.05 degree
#   grid round the harbour (32.2N..33.2N, 80.5W..79.1W), wave height,
#   direction and period and 2 m temperature on a 0.25 degree grid off the
#   Carolinas (30N..36N, 83W..75W), issued 16 May 2026 12:00 UTC, the
#   voyage's morning, forecasts every 3 hours. A south-westerly freshens
#   through the day and a sea breeze sets in across the coast in the
#   afternoon.
#   The demo mailbox holds a reply with the temperature forecast.
# - kvo/weather/testdata/tasman/: the weather tests' forecasts over the
#   Tasman Sea (20S..60S, 120E..160E): a 10 m wind pair and mean sea level
#   pressure on a 0.5 degree grid, wave height, direction and period and 2 m
#   temperature on a 1 degree grid, issued 6 April 2024 12:00 UTC (the night
#   Sydney leaves daylight saving), forecasts every 6 hours. A deepening low
#   crosses the area with its winds turning clockwise round it.
# - kvo/weather/testdata/overlay/: small fields for the drawing tests: wind
#   at chosen speeds and directions, rows beyond 80 degrees north, a grid of
#   one point and a field with one value everywhere.
#
#   kvo/weather/testdata/make_overlay_fixtures.sh   (needs libeccodes-tools)
#
# The tests compare the drawing with what grib_get_data and gdal_contour
# read from these same files, at test time.
set -euo pipefail
cd "$(dirname "$0")"
ROOT=$(cd ../../.. && pwd)
LL=/usr/share/eccodes/samples/regular_ll_sfc_grib1.tmpl
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# field NI NJ LAT1 LON1 D H EXPR: the NI x NJ values, row by row from the
# north-west corner, of an awk expression in lat, lon (degrees) and h
# (forecast hour); the functions below are at hand in EXPR.
field() {
    awk -v ni="$1" -v nj="$2" -v la1="$3" -v lo1="$4" -v d="$5" -v h="$6" "
    function centre() { clat = -46 + 0.15 * h; clon = 132 + 0.75 * h }
    # Distance in degrees of latitude from the low's centre.
    function dist(lat, lon) { centre(); dx = (lon - clon) * cos(lat * 3.14159265 / 180); dy = lat - clat;
                              return sqrt(dx * dx + dy * dy) + 1e-9 }
    # Speed (m/s) of the circulation round the low: solid rotation inside
    # 3.5 degrees, then falling off; it deepens with time.
    function swirl(r) { vmax = 16 + 0.5 * h; return r < 3.5 ? vmax * r / 3.5 : vmax * (3.5 / r) ^ 0.7 }
    # Clockwise round the low (southern hemisphere), on a westerly.
    function u(lat, lon) { r = dist(lat, lon); return swirl(r) * dy / r + 6 }
    function v(lat, lon) { r = dist(lat, lon); return -swirl(r) * dx / r }
    function pa(lat, lon) { r = dist(lat, lon);
        hi = exp(-((lat + 27) ^ 2 + (lon - 150) ^ 2) / 50);
        return 100 * (1015.7 + 0.05 * (lon - 140) - (22 + 0.6 * h) * exp(-r * r / 32) + 9 * hi) }
    # Charleston: degrees inland of the coast line through the harbour
    # mouth (32.75N, 79.87W), which runs north-east (52 degrees true).
    function inland(lat, lon) { return -0.616 * (lon + 79.87) * 0.841 + 0.788 * (lat - 32.75) }
    # The sea breeze (m/s) across the coast, strongest in the afternoon.
    # (Extra parameters are awk's local variables: d and h are the grid's.)
    function breeze(lat, lon,    q) { q = inland(lat, lon);
        return (0.5 + 4 * sin(3.14159265 * h / 14)) * exp(-q * q / 0.02) }
    # A south-westerly freshening through the day, slowed over land.
    function drag(lat, lon) { return inland(lat, lon) > 0 ? 0.75 : 1 }
    function cu(lat, lon,    w) { w = 0.4 * sin(lat * 40) * cos(lon * 30);
        return drag(lat, lon) * ((5.1 + 0.15 * h) * 0.707 - 0.616 * breeze(lat, lon)) + w }
    function cv(lat, lon) { return drag(lat, lon) * ((5.1 + 0.15 * h) * 0.707 + 0.788 * breeze(lat, lon)) }
    # Falling to the north-west of the wind, and a heat low inland.
    function cpa(lat, lon,    q, heat, slope) { q = inland(lat, lon);
        heat = q > 0 ? (q < 0.3 ? q / 0.3 : 1) : 0;
        slope = 2.1 * ((lat - 32.75) - (lon + 79.87) * 0.841);
        return 100 * (1017.5 - slope - 0.05 * h - sin(3.14159265 * h / 14) * heat) }
    function offshore(lat, lon,    q) { q = -inland(lat, lon); return q > 0 ? q : 0 }
    BEGIN {
        for (j = 0; j < nj; j++) for (i = 0; i < ni; i++) {
            lat = la1 - j * d; lon = lo1 + i * d;
            x = $7;
            printf \"%s%.5f\", (i || j) ? \",\" : \"\", x
        }
    }"
}

# message OUT RULES: one message from the latitude/longitude sample.
message() {
    printf '%s\nwrite "%s";\n' "$2" "$1" > "$tmp/rules"
    rm -f "$1"
    grib_filter "$tmp/rules" "$LL"
}

# grid NI NJ LAT1 LON1 D: the geometry keys, first point north-west.
grid() {
    local la2 lo2
    la2=$(awk -v a="$3" -v n="$2" -v d="$5" 'BEGIN{print a - (n - 1) * d}')
    lo2=$(awk -v a="$4" -v n="$1" -v d="$5" 'BEGIN{print a + (n - 1) * d}')
    cat <<G
set Ni = $1; set Nj = $2;
set latitudeOfFirstGridPointInDegrees = $3; set longitudeOfFirstGridPointInDegrees = $4;
set latitudeOfLastGridPointInDegrees = $la2; set longitudeOfLastGridPointInDegrees = $lo2;
set iDirectionIncrementInDegrees = $5; set jDirectionIncrementInDegrees = $5;
G
}

# head DATE: the keys every message shares, issued at DATE 12:00 UTC.
head() {
    echo "set table2Version = 3; set centre = 7; set generatingProcessIdentifier = 81;
set dataDate = $1; set dataTime = 1200; set unitOfTimeRange = 1; set timeRangeIndicator = 0;"
}
HEAD=$(head 20240406)

# forecast-file OUT PARAM LEVELTYPE LEVEL BITS GRID-ARGS EXPR HOURS...: one
# message per forecast hour.
forecasts() {
    local out=$1 param=$2 lt=$3 lev=$4 bits=$5 geo=$6 expr=$7
    shift 7
    : > "$out"
    for h in "$@"; do
        set -- $geo
        message "$tmp/m" "$HEAD set indicatorOfParameter = $param;
set indicatorOfTypeOfLevel = $lt; set level = $lev; set P1 = $h; $(grid $geo)
set bitsPerValue = $bits; set values = {$(field "$1" "$2" "$3" "$4" "$5" "$h" "$expr")};"
        cat "$tmp/m" >> "$out"
    done
}

INBOX=tasman
mkdir -p "$INBOX"
HOURS="0 6 12 18 24"
FINE="81 81 -20 120 0.5"
COARSE="41 41 -20 120 1"

# The wind pair: U then V of each forecast, side by side as services send them.
: > "$INBOX/tasman_wind.grb"
for h in $HOURS; do
    forecasts "$tmp/u" 33 105 10 12 "$FINE" 'u(lat, lon)' "$h"
    forecasts "$tmp/v" 34 105 10 12 "$FINE" 'v(lat, lon)' "$h"
    cat "$tmp/u" "$tmp/v" >> "$INBOX/tasman_wind.grb"
done
forecasts "$INBOX/tasman_pressure.grb" 2 102 0 16 "$FINE" 'pa(lat, lon)' $HOURS
: > "$INBOX/tasman_waves.grb"
for h in 0 12 24; do
    forecasts "$tmp/a" 100 1 0 10 "$COARSE" '0.6 + 0.16 * sqrt(u(lat, lon) ^ 2 + v(lat, lon) ^ 2)' "$h"
    forecasts "$tmp/b" 101 1 0 10 "$COARSE" \
        '(atan2(-u(lat, lon), -v(lat, lon)) * 180 / 3.14159265 + 360) % 360' "$h"
    forecasts "$tmp/c" 103 1 0 10 "$COARSE" '5 + 0.4 * sqrt(u(lat, lon) ^ 2 + v(lat, lon) ^ 2)' "$h"
    cat "$tmp/a" "$tmp/b" "$tmp/c" >> "$INBOX/tasman_waves.grb"
done
forecasts "$INBOX/tasman_temperature.grb" 11 105 2 12 "$COARSE" \
    '273.15 + 29 + 0.55 * (lat + 20) - 0.04 * (lon - 140) ^ 2 / 4 - 0.1 * h' 0 12 24

# The demo data root's forecasts round Charleston.
DEMO=$ROOT/demo/GRIBS/INBOX
TASMAN_HEAD=$HEAD
HEAD=$(head 20260516)
HOURS="0 3 6 9 12"
FINE="29 21 33.2 -80.5 0.05"
COARSE="33 25 36 -83 0.25"
: > "$DEMO/charleston_wind.grb"
for h in $HOURS; do
    forecasts "$tmp/u" 33 105 10 12 "$FINE" 'cu(lat, lon)' "$h"
    forecasts "$tmp/v" 34 105 10 12 "$FINE" 'cv(lat, lon)' "$h"
    cat "$tmp/u" "$tmp/v" >> "$DEMO/charleston_wind.grb"
done
forecasts "$DEMO/charleston_pressure.grb" 2 102 0 16 "$FINE" 'cpa(lat, lon)' $HOURS
: > "$DEMO/charleston_waves.grb"
for h in 0 6 12; do
    forecasts "$tmp/a" 100 1 0 10 "$COARSE" '0.4 + 1.2 * (1 - exp(-offshore(lat, lon) / 0.5)) + 0.05 * h' "$h"
    forecasts "$tmp/b" 101 1 0 10 "$COARSE" '150 + 25 * sin(lat * 2) + 2 * h' "$h"
    forecasts "$tmp/c" 103 1 0 10 "$COARSE" '6 + 2 * (1 - exp(-offshore(lat, lon))) + 0.1 * h' "$h"
    cat "$tmp/a" "$tmp/b" "$tmp/c" >> "$DEMO/charleston_waves.grb"
done
forecasts "$DEMO/charleston_temperature.grb" 11 105 2 12 "$COARSE" \
    '273.15 + 24 + 3 * sin(3.14159265 * h / 14) * (inland(lat, lon) > 0 ? 1 : 0.3) - 0.6 * (lat - 32.75)' \
    0 6 12
# The demo mailbox's one GRIB reply (what `make run` lists without a
# Maildir of the user's own) carries the temperature forecast.
rm -f "$ROOT"/demo/Maildir/new/*.demo
{
    cat <<MAIL
From: Saildocs Query Reply <query-reply@saildocs.com>
To: boat@example.org
Subject: Saildocs GRIB reply: temperature off the Carolinas
Date: Sat, 16 May 2026 12:25:00 +0000
Message-ID: <demo-1@saildocs.example>
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="demo"

--demo
Content-Type: text/plain; charset=us-ascii

The GRIB file you asked for is attached (a demo reply of the KVO demo data).
--demo
Content-Type: application/octet-stream; name="charleston_reply.grb"
Content-Disposition: attachment; filename="charleston_reply.grb"
Content-Transfer-Encoding: base64

MAIL
    base64 -w 76 "$DEMO/charleston_temperature.grb"
    echo "--demo--"
} > "$ROOT/demo/Maildir/new/1778934300.M1P1.demo"
HEAD=$TASMAN_HEAD

# Wind at chosen speeds (knots) and directions (degrees true the wind comes
# from), one per point of a 4 x 3 grid, U and V.
OUT=overlay
mkdir -p "$OUT"
KNOTS="0 4 5 20 26 50 65 103 12.6 37.4 8 20"
DIRS="0 0 90 180 270 0 45 225 300 135 0 359"
wind_values() {
    awk -v which="$1" -v k="$KNOTS" -v d="$DIRS" 'BEGIN {
        n = split(k, ks, " "); split(d, ds, " ");
        for (i = 1; i <= n; i++) {
            s = ks[i] / 1.9438444924406046; a = ds[i] * 3.14159265358979 / 180;
            # The wind comes from a: it blows towards a + 180.
            x = which == "u" ? -s * sin(a) : -s * cos(a);
            printf "%s%.6f", (i > 1 ? "," : ""), x
        }
    }'
}
: > "$OUT/barbs.grib1"
for c in u v; do
    p=$([ $c = u ] && echo 33 || echo 34)
    message "$tmp/m" "$HEAD set indicatorOfParameter = $p; set indicatorOfTypeOfLevel = 105;
set level = 10; set P1 = 0; $(grid 4 3 -30 150 1) set decimalScaleFactor = 3;
set bitsPerValue = 24; set values = {$(wind_values $c)};"
    cat "$tmp/m" >> "$OUT/barbs.grib1"
done

# Temperature rows from 88N to 70N: the rows beyond 80N are not drawn.
message "$OUT/polar_rows.grib1" "$HEAD set indicatorOfParameter = 11;
set indicatorOfTypeOfLevel = 105; set level = 2; set P1 = 0; $(grid 5 10 88 0 2)
set bitsPerValue = 12; set values = {$(field 5 10 88 0 2 0 '250 + lat - lon')};"
# A grid of one point.
message "$OUT/one_point.grib1" "$HEAD set indicatorOfParameter = 2;
set indicatorOfTypeOfLevel = 102; set level = 0; set P1 = 0;
set Ni = 1; set Nj = 1; set latitudeOfFirstGridPointInDegrees = -34;
set longitudeOfFirstGridPointInDegrees = 151; set latitudeOfLastGridPointInDegrees = -34;
set longitudeOfLastGridPointInDegrees = 151; set iDirectionIncrementInDegrees = 1;
set jDirectionIncrementInDegrees = 1; set bitsPerValue = 16; set values = {101325};"
# One value everywhere: the shading's range is 0.
message "$OUT/flat_field.grib1" "$HEAD set indicatorOfParameter = 11;
set indicatorOfTypeOfLevel = 105; set level = 2; set P1 = 0; $(grid 6 5 -30 150 1)
set bitsPerValue = 12; set values = {$(field 6 5 -30 150 1 0 '290.15')};"

echo "demo inbox: $(ls "$DEMO")"
echo "Tasman Sea forecasts: $(ls "$INBOX")"
echo "overlay fixtures: $(ls "$OUT")"
