#pragma once
// Tide and tidal-stream constants read with libtcd from a harmonics file (the
// xtide-data database): the constituents' speeds, equilibrium arguments and
// node factors of every year the file covers, and the stations the chart
// objects name, with their amplitudes, epochs, datum, meridian and flood and
// ebb directions. libtcd keeps one open database in static state: the file
// is opened, read and closed again within ReadHarmonics.

#include <string>
#include <vector>

namespace kvo::chartlib {

struct StationConstituent {
    int index;         // into HarmonicsData's constituent tables
    double amplitude;  // station units (feet, metres, knots or knots squared)
    double epoch;      // degrees, against the station's meridian
};

struct TideStation {
    std::string name;
    double latitude = 0, longitude = 0;
    std::string timeZone;                        // the record's zone file (":America/New_York")
    std::string units;                           // "feet", "meters", "knots", "knots^2"
    bool current = false;                        // a tidal stream station
    double datumOffset = 0;                      // station units
    double meridianHours = 0;                    // hours east of Greenwich the epochs refer to
    int floodDirection = -1, ebbDirection = -1;  // degrees true, -1 when not given
    std::vector<StationConstituent> constituents;
};

struct HarmonicsData {
    std::string file;
    int startYear = 0;
    int years = 0;
    std::vector<std::string> names;  // constituents
    std::vector<double> speeds;      // degrees per hour
    // [constituent][year - startYear]
    std::vector<std::vector<float>> equilibrium;  // degrees at 00:00 UTC, 1 January
    std::vector<std::vector<float>> nodeFactor;
    std::vector<TideStation> stations;

    bool Covers(int year) const { return year >= startYear && year < startYear + years; }
};

// The harmonics file for the chart folders: the first "*.tcd" of the
// folders (in name order), else the newest of xtide-data's folder
// (/usr/share/xtide). "" when there is none.
std::string FindHarmonicsFile(const std::vector<std::string>& folders);
// Reads the tables and the stations of `names` (in that order; a name the
// file does not hold gives a station without constituents and a message).
// False, with a message, when the file cannot be read.
bool ReadHarmonics(const std::string& file, const std::vector<std::string>& names,
                   HarmonicsData* out, std::vector<std::string>* messages);

}  // namespace kvo::chartlib
