#!/bin/bash
# Makes the GRIB file of the file-operation tests with ecCodes: wind (U, V)
# and pressure issued on 5 March 2007 00 UTC, forecasts 0, 6 and 12 hours,
# on a small lat/lon grid.
#
#   kvo/weather/testdata/make_file_fixtures.sh      (needs libeccodes-tools, -data)
set -euo pipefail
cd "$(dirname "$0")"
LL=/usr/share/eccodes/samples/regular_ll_sfc_grib1.tmpl
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
: > wind_pressure_20070305.grib1
for hours in 0 6 12; do
  for parameter in 33 34 2; do
    cat > "$tmp/rules" <<R
set Ni = 5; set Nj = 4;
set latitudeOfFirstGridPointInDegrees = -20; set longitudeOfFirstGridPointInDegrees = 150;
set latitudeOfLastGridPointInDegrees = -26; set longitudeOfLastGridPointInDegrees = 158;
set iDirectionIncrementInDegrees = 2; set jDirectionIncrementInDegrees = 2;
set dataDate = 20070305; set dataTime = 0;
set indicatorOfParameter = $parameter; set indicatorOfTypeOfLevel = 1;
set timeRangeIndicator = 0; set P1 = $hours; set unitOfTimeRange = 1;
set values = {1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20};
write "$tmp/m.grib1";
R
    rm -f "$tmp/m.grib1"
    grib_filter "$tmp/rules" "$LL"
    cat "$tmp/m.grib1" >> wind_pressure_20070305.grib1
  done
done
