#!/bin/sh
# Makes gpsbabel_waypoints.gpx, GPX 1.1 as GPSBabel writes it, from the
# waypoints of gpsbabel_waypoints.csv (positions to nine decimals, symbol
# names, UTC times). Run from this folder after changing the CSV file.
set -e
gpsbabel -i unicsv -f gpsbabel_waypoints.csv -o gpx,gpxver=1.1 -F gpsbabel_waypoints.gpx
