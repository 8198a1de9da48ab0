#pragma once
// For the tests that draw the targets of the mixed NMEA and AIS receiver
// log of the test data: the log fed line by line through a hub, and the
// positions and courses gpsd's decoder gives for its ships (the .chk
// reference).

#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "kvo/hub/hub.h"
#include "testing/test_support.h"

namespace targettest {

inline bool JsonNumber(const std::string& line, const std::string& key, double& value) {
    const std::string tag = "\"" + key + "\":";
    const size_t at = line.find(tag);
    if (at == std::string::npos) return false;
    value = std::strtod(line.c_str() + at + tag.size(), nullptr);
    return true;
}

struct Reference {
    double lat = 0.0, lon = 0.0, course = 360.0;
};

// gpsd's last reported position and course of every ship that sent one
// (raw units: 1/600000 degree, 1/10 degree; the "not available" values
// 91 and 181 degrees and 3600 left out).
inline std::map<long, Reference> ReferencePositions() {
    std::istringstream in(
        kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log.chk")));
    std::map<long, Reference> out;
    std::string line;
    while (std::getline(in, line)) {
        if (line.find("\"class\":\"AIS\"") == std::string::npos) continue;
        double type = 0, mmsi = 0, lat = 0, lon = 0, course = 3600;
        if (!JsonNumber(line, "type", type) || !JsonNumber(line, "mmsi", mmsi)) continue;
        const int t = static_cast<int>(type);
        if (!(t <= 3 || t == 18 || t == 19)) continue;
        if (!JsonNumber(line, "lat", lat) || !JsonNumber(line, "lon", lon)) continue;
        if (std::fabs(lat) == 54600000 || std::fabs(lon) == 108600000) continue;
        Reference& r = out[static_cast<long>(mmsi)];
        r.lat = lat / 600000.0;
        r.lon = lon / 600000.0;
        r.course = JsonNumber(line, "course", course) && course < 3600 ? course / 10.0 : 360.0;
    }
    return out;
}

// The receiver log, line by line as the replay hands it to the hub.
inline void FeedTheLog(kvoNMEA& hub) {
    std::istringstream log(
        kvo::testing::ReadFileText(kvo::testing::TestDataFile("ais/ais-nmea.log")));
    std::string line;
    while (std::getline(log, line)) hub.ReceiveText(line + "\n", 0);
}

}  // namespace targettest
