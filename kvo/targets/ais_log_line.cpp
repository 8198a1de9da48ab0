// One line of the AIS data log "logfiles\\!AIS_DATA.txt": a removed target's
// acquisition, loss, average speed and course.
#include <algorithm>
#include <cstdio>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/utils.h"
#include "kvo/targets/targets.h"

namespace {

constexpr int kLogTimeStyle = 4;  // the platform's date and time ("%c")
constexpr int kLogDecimals = 3;

std::string Coordinate(double value, const char* kind) {
    return CUtils::FormatCoordinate(value, kind, g_NavTools.Coordinates, kLogDecimals);
}

}  // namespace

std::string CTargets::GetAisLogLine() const {
    const int64_t lost = GetLastPointTime();
    double distance = 0.0;
    double course = 0.0;
    CUtils::DistanceBearing(m_FirstLat, m_FirstLon, m_Lat, m_Lon, &distance, &course);
    // Acquired and lost in the same second: the distance over itself (1.00
    // for any distance). With no distance either, the average is 0.
    const double hours = lost > 0 ? static_cast<double>(lost - m_Created) / 3600.0 : 0.0;
    double speed = 0.0;
    if (hours != 0.0) {
        speed = distance / hours;
    } else if (distance != 0.0) {
        speed = distance / distance;
    }

    const std::string created = FormatTimeValue(m_Created, kLogTimeStyle, 0, 0);
    const std::string lostText = FormatTimeValue(lost, kLogTimeStyle, 0, 0);
    const std::string shipType = GetShipTypeText(m_ShipType, 0);
    const std::string texts[] = {Coordinate(m_FirstLat, "lat"), Coordinate(m_FirstLon, "long"),
                                 Coordinate(m_Lat, "lat"), Coordinate(m_Lon, "long")};
    // Names and destinations are received text: they go in as %s arguments,
    // never as the format.
    std::string line;
    line.resize(512 + m_Name.size() + m_CallSign.size() + m_Destination.size());
    const int n = std::snprintf(
        line.data(), line.size(), "%i\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%.2f\t%.1f\t%s\t%s\n",
        m_Mmsi, m_Name.c_str(), m_CallSign.c_str(), created.c_str(), texts[0].c_str(),
        texts[1].c_str(), lostText.c_str(), texts[2].c_str(), texts[3].c_str(), speed, course,
        m_Destination.c_str(), shipType.c_str());
    line.resize(n > 0 ? std::min(static_cast<size_t>(n), line.size() - 1) : 0);
    return line;
}
