// Radar and ARPA target sentences: the radar's cursor and range markers
// (RSD), and the targets it tracks as range and bearing (TTM) or as a
// position (TLL). Markers and tracked targets become target records.

#include <cmath>
#include <cstdio>

#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/targets.h"

namespace {

// Ranges in statute miles ("S") or kilometres ("K") to nautical miles; the
// same factor turns the speeds of that unit into knots.
double UnitFactor(const NmeaSentence& s, size_t field) {
    switch (s.First(field)) {
        case 'S':
            return static_cast<double>(1.15078f);
        case 'K':
            return 1.852;
        default:
            return 1.0;
    }
}

// A field of any size is reduced at once: stepping 1e13 down by 360s would
// hold the UI thread for minutes.
double ReduceBearing(double bearing) {
    return CUtils::ReduceAngle(bearing);
}

// Whole degrees of an own-ship angle: one beyond a turn is reduced first,
// and one that is no number is none (0), so the conversion is always defined.
int WholeDegrees(float angle) {
    const double a = std::fabs(angle) <= 360.0f ? angle : CUtils::ReduceAngle(angle);
    return std::isfinite(a) ? static_cast<int>(a) : 0;
}

struct Position {
    double lat = 0.0;
    double lon = 0.0;
};

Position Destination(double lat, double lon, double distance, double bearing) {
    Position p;
    CUtils::GreatCircleDestination(lat, lon, distance, bearing, &p.lat, &p.lon);
    return p;
}

bool DiffersFrom(const Position& p, double lat, double lon) {
    return std::fabs(p.lat - lat) >= 1e-9 && std::fabs(p.lon - lon) >= 1e-9;
}

// A radar numbers its targets 00 to 99; the identity is a base plus the
// number, so any other number would land on some other ship's identity.
bool IsRadarTargetNumber(int number) {
    return number >= 0 && number <= 99;
}

std::string ArpaName(int number, const std::string& label) {
    char name[96];
    std::snprintf(name, sizeof name, "ARPA%i-%s", number, label.c_str());
    return name;
}

}  // namespace

int kvoNMEA::HandToTargetList(std::unique_ptr<CTargets> record, const char* tag, bool lost) {
    const int32_t mmsi = record->m_Mmsi;
    if (lost) record->m_Visible = 0;
    const int merged = UpdateTarget(std::move(record), tag);
    // A target the radar has lost is hidden, whether it is new or known.
    if (merged && lost) {
        if (CTargets* known = FindTarget(mmsi)) known->m_Visible = 0;
    }
    return 1;
}

int kvoNMEA::OnRSD(NmeaSentence& s) {
    const double factor = UnitFactor(s, 12);
    // Bearings are relative to the ship's head (its course when there is no
    // heading), in whole degrees.
    int base = WholeDegrees(m_Hdg);
    if (base == 0) base = WholeDegrees(m_Cog);
    auto bearing = [&](size_t field) { return ReduceBearing(s.Value(field) + base); };

    m_Radar.m_RadarTime = TargetClockNow();
    m_Radar.m_RadarRangeScale = s.Value(11);

    const Position cursor = Destination(m_Lat, m_Lng, s.Value(9) / factor, bearing(10));
    m_Radar.m_RadarCursorLat = cursor.lat;
    m_Radar.m_RadarCursorLng = cursor.lon;
    m_Radar.m_bRadarCursorMoved = 1;
    if (DiffersFrom(cursor, m_Lat, m_Lng)) m_Radar.m_bRadarValid = 1;

    // Each marker lies on its bearing line, which starts at the own ship or
    // at an origin offset from it.
    auto marker = [&](size_t originField) {
        Position origin{m_Lat, m_Lng};
        const double originBearing = bearing(originField + 1);
        if (s.Value(originField) != 0.0 || originBearing != 0.0) {
            origin = Destination(m_Lat, m_Lng, s.Value(originField) / factor, originBearing);
        }
        return Destination(origin.lat, origin.lon, s.Value(originField + 2) / factor,
                           bearing(originField + 3));
    };
    const Position mark1 = marker(1);
    const Position mark2 = marker(5);
    m_Radar.m_RadarMark1Lat = mark1.lat;
    m_Radar.m_RadarMark1Lng = mark1.lon;
    m_Radar.m_RadarMark2Lat = mark2.lat;
    m_Radar.m_RadarMark2Lng = mark2.lon;

    struct {
        const Position& mark;
        int32_t mmsi;
        const char* name;
    } markers[] = {{mark1, kRadarMarker1Mmsi, "RADAR-1"}, {mark2, kRadarMarker2Mmsi, "RADAR-2"}};
    for (const auto& m : markers) {
        if (m.mark.lat == 0.0 || m.mark.lon == 0.0 || !DiffersFrom(m.mark, m_Lat, m_Lng)) continue;
        m_Radar.m_bRadarValid = 1;
        auto record = std::make_unique<CTargets>();
        record->m_Kind = kTargetKindRadar;
        record->m_Mmsi = m.mmsi;
        record->m_Name = m.name;
        record->m_StaticReceived = 1;
        record->m_LastUpdate = m_Radar.m_RadarTime;
        record->m_Lat = m.mark.lat;
        record->m_Lon = m.mark.lon;
        HandToTargetList(std::move(record), "RSD", false);
    }
    return 1;
}

int kvoNMEA::OnTTM(NmeaSentence& s) {
    // Used only with a right checksum, whatever the port's setting.
    if (CheckNmeaChecksum(*s.line) != 1) return 0;
    const int number = s.Int(1);
    if (!IsRadarTargetNumber(number)) return 0;

    const double factor = UnitFactor(s, 10);
    const double distance = s.Value(2) / factor;
    double bearing = s.Value(3);
    // A relative bearing is measured from the ship's head: the heading makes
    // it true; the course stands in only when there is no heading (0).
    if (s.First(4) == 'R') bearing += m_Hdg != 0.0f ? m_Hdg : m_Cog;
    bearing = ReduceBearing(bearing);
    const Position position = Destination(m_Lat, m_Lng, distance, bearing);

    auto record = std::make_unique<CTargets>();
    record->m_LastUpdate = NmeaDateTimeToTime("", s.Text(14), 1);
    record->m_Kind = kTargetKindArpa;
    record->m_Mmsi = kArpaMmsiBase + number;
    record->m_Name = ArpaName(number, s.Text(11));
    record->m_StaticReceived = 1;
    record->m_Lat = position.lat;
    record->m_Lon = position.lon;
    // The speed is in the unit of the distance: knots, km/h or mph.
    const double speed = s.Value(5) / factor;
    record->m_Sog =
        Reportable(speed, 0.0, kMaxSpeedKnots) ? static_cast<float>(speed) : kSogNotAvailable;
    double course = s.Value(6);
    if (s.First(7) == 'R') course += m_Cog;
    record->m_Cog = static_cast<float>(ReduceBearing(course));
    // TTM always carries speed and course: a 0 is a stopped target.
    record->m_KinematicsGiven = 1;
    return HandToTargetList(std::move(record), "TTM", s.First(12) == 'L');
}

int kvoNMEA::OnTLL(NmeaSentence& s) {
    const int number = s.Int(1);
    if (!IsRadarTargetNumber(number)) return 0;
    auto record = std::make_unique<CTargets>();
    record->m_LastUpdate = NmeaDateTimeToTime("", s.Text(7), 1);
    record->m_StaticReceived = 1;
    record->m_Lat = NmeaLatLonToDegrees(s.Text(2), std::string(1, s.First(3)));
    record->m_Lon = NmeaLatLonToDegrees(s.Text(4), std::string(1, s.First(5)));
    if (s.connection && s.net_target) {
        // Another installation's radar target: an identity of its own for
        // each target number of the connection, from the reserved range, so
        // it meets no vessel and no other connection's target. The key
        // starts with a control character, which no buddy's name carries.
        record->m_Mmsi = ReservedIdentityForName("\x1f" + std::to_string(s.net_target->m_Mmsi) +
                                                 " radar " + std::to_string(number));
        record->m_Kind = s.net_target->m_Kind;
        record->m_Name = s.net_target->m_Name;
        s.connection->m_Lat = record->m_Lat;
        s.connection->m_Lon = record->m_Lon;
    } else {
        record->m_Kind = kTargetKindArpa;
        record->m_Mmsi = kArpaMmsiBase + number;
        record->m_Name = ArpaName(number, s.Text(6));
    }
    // No speed or course here: the target keeps those a TTM gave it.
    return HandToTargetList(std::move(record), "TLL", s.First(8) == 'L');
}
