#pragma once
// Sun and civil twilight times of one local day at a position, from the
// sun's position (the low-precision solar coordinates of Meeus' Astronomical
// Algorithms, chapter 25, with the equation of time; good to well under a
// minute between the polar circles). An event is the moment the sun's centre
// crosses the altitude: -0.833 degrees for sunrise and sunset (refraction and
// the sun's radius), -6 degrees for civil twilight. Of the day's crossings
// the rising ones nearest before the sun's transit and the setting ones
// nearest after it count, so polar day and night have none.

#include <cstdint>

namespace kvo::chartlib {

struct SunDay {
    // Hours after the local midnight, or -1 when the event does not happen
    // that day.
    double beginTwilight = -1, sunrise = -1, sunset = -1, endTwilight = -1;
};

// The day `year`-`month`-`day` of the zone `zoneHours` east of UTC.
SunDay SunTimes(double lat, double lon, int year, int month, int day, double zoneHours);

// The sun's altitude in degrees (no refraction) at a moment, for tests.
double SunAltitude(double lat, double lon, int64_t utc);

}  // namespace kvo::chartlib
