#!/bin/bash
# Makes the GRIB edition 1 fixtures of the weather tests with ecCodes and
# records what ecCodes decodes from each (grib_get_data), so the tests compare
# against an independent decoder without needing ecCodes at test time.
#
#   kvo/weather/testdata/make_fixtures.sh      (needs libeccodes-tools, -data)
#
# Outputs: *.grib1 and, beside each one-message file, *.grib1.txt with
# "lat lon value" lines of its points (missing points as "missing"); samples/ holds copies of the
# ecCodes GRIB 1 samples with the same oracle files for the decodable ones.
set -euo pipefail
cd "$(dirname "$0")"
SAMPLES=/usr/share/eccodes/samples
LL=$SAMPLES/regular_ll_sfc_grib1.tmpl
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# values N EXPR: N comma-separated values of an awk expression in k (0..N-1).
values() {
    awk -v n="$1" "BEGIN{for(k=0;k<n;k++){v=$2; printf \"%s%.6f\", (k?\",\":\"\"), v}}"
}

# grid Ni Nj La1 Lo1 La2 Lo2 Di Dj: the geometry keys of a lat/lon grid.
grid() {
    cat <<G
set Ni = $1; set Nj = $2;
set latitudeOfFirstGridPointInDegrees = $3; set longitudeOfFirstGridPointInDegrees = $4;
set latitudeOfLastGridPointInDegrees = $5; set longitudeOfLastGridPointInDegrees = $6;
set iDirectionIncrementInDegrees = $7; set jDirectionIncrementInDegrees = $8;
G
}

# make NAME FILTER-TEXT: runs the rules on the lat/lon sample into NAME.
make() {
    printf '%s\nwrite "%s";\n' "$2" "$tmp/out.grib1" > "$tmp/rules"
    rm -f "$tmp/out.grib1"
    grib_filter "$tmp/rules" "$LL"
    mv "$tmp/out.grib1" "$1"
}

# oracle FILE: ecCodes' points of FILE; a field of more than 2000 points
# keeps an even spread of about 2000 of them.
oracle() {
    grib_get_data -m missing -F "%.10e" -L "%.6f %.6f" "$1" | grep -v '^Latitude' > "$tmp/o"
    local lines step
    lines=$(wc -l < "$tmp/o")
    step=$(( (lines + 1999) / 2000 ))
    awk -v s="$step" '(NR - 1) % s == 0' "$tmp/o" > "$1.txt"
}

T="set table2Version = 3; set centre = 7; set generatingProcessIdentifier = 81;"

# Packing widths and decimal scale factors on a 16 x 31 grid (60N..0, 0..30E).
make ll_8bit.grib1 "$T set indicatorOfParameter = 11; set bitsPerValue = 8;
set values = {$(values 496 '273.15+25*sin(k*0.05)')};"
make ll_12bit.grib1 "$T set indicatorOfParameter = 11; set bitsPerValue = 12;
set values = {$(values 496 '260+40*cos(k*0.031)')};"
make ll_16bit_d2.grib1 "$T set indicatorOfParameter = 2; set decimalScaleFactor = 2;
set bitsPerValue = 16; set values = {$(values 496 '1013.25+20*sin(k*0.02)')};"
make ll_24bit.grib1 "$T set indicatorOfParameter = 7; set bitsPerValue = 24;
set values = {$(values 496 '5500+150*sin(k*0.013)+k*0.001')};"
make ll_16bit_dneg.grib1 "$T set indicatorOfParameter = 2; set decimalScaleFactor = -1;
set bitsPerValue = 16; set values = {$(values 496 '101325+900*sin(k*0.02)')};"

# A bitmap with missing points (every seventh point and a block of land).
make ll_bitmap.grib1 "$T set indicatorOfParameter = 80; set bitmapPresent = 1;
set missingValue = 9999; set bitsPerValue = 12;
set values = {$(values 496 '(k%7==3 || (k>=200 && k<230)) ? 9999 : 283+5*sin(k*0.1)')};"

# A bitmap padded to an even section length: 20 points need 3 octets, the
# section takes 4, so 12 bits at its end are unused (more than one octet).
make ll_bitmap_padded.grib1 "$T set indicatorOfParameter = 11; $(grid 5 4 60 0 54 8 2 2)
set bitmapPresent = 1; set missingValue = 9999; set bitsPerValue = 12;
set values = {$(values 20 '(k%7==0) ? 9999 : 281+k')};"

# Scanning modes: i negative (east to west), j positive (south to north),
# j consecutive (columns first), and all three.
make scan_ineg.grib1 "$T set indicatorOfParameter = 11; $(grid 16 31 60 30 0 0 2 2)
set iScansNegatively = 1; set bitsPerValue = 16; set values = {$(values 496 '250+k*0.1')};"
make scan_jpos.grib1 "$T set indicatorOfParameter = 11; $(grid 16 31 0 0 60 30 2 2)
set jScansPositively = 1; set bitsPerValue = 16; set values = {$(values 496 '250+k*0.1')};"
make scan_jcons.grib1 "$T set indicatorOfParameter = 11; $(grid 16 31 60 0 0 30 2 2)
set jPointsAreConsecutive = 1; set bitsPerValue = 16; set values = {$(values 496 '250+k*0.1')};"
make scan_all.grib1 "$T set indicatorOfParameter = 11; $(grid 16 31 0 30 60 0 2 2)
set iScansNegatively = 1; set jScansPositively = 1; set jPointsAreConsecutive = 1;
set bitsPerValue = 16; set values = {$(values 496 '250+k*0.1')};"

# Across the 180 degree meridian, and a grid round the globe (wider than 180).
make antimeridian.grib1 "$T set indicatorOfParameter = 11; $(grid 21 11 50 170 40 -170 1 1)
set bitsPerValue = 12; set values = {$(values 231 '273.15+15*sin(k*0.37)+k*0.01')};"
make antimeridian_west.grib1 "$T set indicatorOfParameter = 11; $(grid 21 11 50 -170 40 170 1 1)
set iScansNegatively = 1; set bitsPerValue = 12; set values = {$(values 231 '280+k*0.05')};"
make global.grib1 "$T set indicatorOfParameter = 11; $(grid 120 11 75 0 -75 357 3 15)
set bitsPerValue = 16; set values = {$(values 1320 '250+40*cos(k*0.002)')};"

# A wind pair (U 33, V 34) in one file, for the pairing and the conversion.
for p in 33 34; do
    make "wind_$p.part" "$T set indicatorOfParameter = $p; set indicatorOfTypeOfLevel = 105;
set level = 10; set P1 = 6; set bitsPerValue = 12;
set values = {$(values 496 "($p==33 ? 8*sin(k*0.05) : 6*cos(k*0.04)) + 0.5")};"
done
cat wind_33.part wind_34.part > wind_pair.grib1
rm -f wind_33.part wind_34.part

# Wind pairs in which one component is a constant field (0 bits per value):
# U of 5 m/s with a varying V, and a varying U with V of -3 m/s.
for c in u v; do
    if [ $c = u ]; then u="5"; v="6*cos(k*0.04)+0.5"; else u="8*sin(k*0.05)+0.5"; v="-3"; fi
    make wind_const_33.part "$T set indicatorOfParameter = 33; set indicatorOfTypeOfLevel = 105;
set level = 10; set P1 = 6; set bitsPerValue = 12; set values = {$(values 496 "$u")};"
    make wind_const_34.part "$T set indicatorOfParameter = 34; set indicatorOfTypeOfLevel = 105;
set level = 10; set P1 = 6; set bitsPerValue = 12; set values = {$(values 496 "$v")};"
    cat wind_const_33.part wind_const_34.part > "wind_pair_constant_$c.grib1"
    rm -f wind_const_33.part wind_const_34.part
done

# Dates, forecast time units and layer levels, one message each, in one file.
: > times.grib1
n=0
for spec in "21 26 1 9" "21 26 0 90" "21 26 2 2" "21 26 10 4" "21 26 11 2" "21 26 12 1" \
            "21 26 13 6" "21 26 14 3" "20 99 1 12" "21 0 1 0" "21 100 1 0"; do
    set -- $spec
    make "$tmp/t$n" "$T set indicatorOfParameter = 11; set bitsPerValue = 8;
set centuryOfReferenceTimeOfData = $1; set yearOfCentury = $2; set month = 3; set day = 14;
set hour = 18; set minute = 30; set unitOfTimeRange = $3; set P1 = $4;
set values = {$(values 496 '280+k*0.01')};"
    cat "$tmp/t$n" >> times.grib1
    n=$((n + 1))
done
# Time range indicator 10: P1 in two octets (1 * 256 + 44 = 300 hours).
make "$tmp/tri10" "$T set indicatorOfParameter = 11; set bitsPerValue = 8;
set timeRangeIndicator = 10; set P1 = 1; set P2 = 44; set values = {$(values 496 '280')};"
cat "$tmp/tri10" >> times.grib1
for lt in 112 116 120 105; do
    if [ "$lt" = 105 ]; then lev="set level = 1000;"; else lev="set topLevel = 10; set bottomLevel = 40;"; fi
    make "$tmp/l$lt" "$T set indicatorOfParameter = 11; set bitsPerValue = 8;
set indicatorOfTypeOfLevel = $lt; $lev set values = {$(values 496 '280+k*0.01')};"
    cat "$tmp/l$lt" >> times.grib1
done

for f in *.grib1; do [ "$f" = times.grib1 ] || oracle "$f"; done

# The ecCodes GRIB 1 samples, with oracles for those whose grids are decoded
# (regular latitude/longitude and Gaussian).
mkdir -p samples
for f in "$SAMPLES"/*grib1.tmpl "$SAMPLES"/GRIB1.tmpl; do
    b=$(basename "$f" .tmpl)
    cp "$f" "samples/$b.grib1"
    case $(grib_get -p gridType "$f") in
        regular_ll|regular_gg) oracle "samples/$b.grib1" ;;
    esac
done
echo "fixtures made in $(pwd)"
