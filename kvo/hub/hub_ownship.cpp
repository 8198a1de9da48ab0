// Heading, speed, position and time sentences: HDT, HDM, HCC, HCD, HDG, VHW,
// RMC, VTG, GGA, GLL, GLP, GSA, GSV, ZDA and ZTG. Lines from a network
// connection describe a remote ship and go into a target report instead.

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/raw_window_ids.h"

namespace {

// km/h to knots.
constexpr double kKmhToKnots = 0.5399568034557235;
// Two stored fixes closer than this in both coordinates are one repeated fix.
constexpr double kRepeatDegrees = 0.000001;
// A repeated fix is dropped this many times in a row, then taken.
constexpr int kMaxRepeats = 5;

int TruncateToInt(double v) {
    if (!(v > -2147483648.0 && v < 2147483648.0)) return 0;
    return static_cast<int>(v);
}

}  // namespace

double NmeaLatLonToDegrees(const std::string& text, const std::string& hemisphere) {
    const double sign = (hemisphere == "S" || hemisphere == "W") ? -1.0 : 1.0;
    // Degrees are everything before the two whole-minute digits; without a
    // "." the whole text is ddmm or dddmm.
    size_t p = text.find('.');
    if (p == std::string::npos) p = text.size();
    const size_t minutes_at = p >= 2 ? p - 2 : 0;
    const double degrees = std::trunc(NmeaValue(text.substr(0, minutes_at)));
    const double minutes = NmeaValue(text.substr(minutes_at));
    return (minutes * 0.016666666666666666 + degrees) * sign;
}

bool IsOnTheGlobe(double lat, double lng) {
    return std::fabs(lat) <= 90.0 && std::fabs(lng) <= 180.0;
}

uint8_t kvoNMEA::SetOwnPosition(const std::string& lat_text, char ns, const std::string& lng_text,
                                char ew, int port) {
    // Every position sentence from a serial port feeds the fix watchdog,
    // stored or not; replayed and network lines never do.
    if (port >= 1 && port <= 4) m_FixClock = ClockMs();
    if ((ns != 'N' && ns != 'S') || (ew != 'W' && ew != 'E')) return 0;

    const double lat = NmeaLatLonToDegrees(lat_text, std::string(1, ns));
    const double lng = NmeaLatLonToDegrees(lng_text, std::string(1, ew));
    if (lat == 0.0 && lng == 0.0) {
        m_bFixValid = 0;
        return 1;
    }
    // Latitudes beyond 80 degrees are refused, as the charts end there. A
    // refused position leaves the shown one behind, which is then no valid
    // fix whatever the sentence's status said.
    if (lat == 0.0 || lng == 0.0 || (std::fabs(lat) < 0.00001 && std::fabs(lng) < 0.00001) ||
        std::fabs(lat) > 80.0 || std::fabs(lng) > 180.0) {
        m_bFixValid = 0;
        return 1;
    }

    // A fix repeated in both coordinates is taken only every sixth time; a
    // ship on a meridian or a parallel repeats one coordinate and must not
    // lose its fixes.
    const bool repeat = std::fabs(lat - m_LastStoredLat) < kRepeatDegrees &&
                        std::fabs(lng - m_LastStoredLng) < kRepeatDegrees;
    if (repeat && m_PositionRepeats < kMaxRepeats) {
        ++m_PositionRepeats;
        return 1;
    }
    m_Lat = Filters().m_FilterFix.DampenValue(lat, CDampenFilter::kPlain);
    m_Lng = Filters().m_FilterFix.DampenValue(lng, CDampenFilter::kSecond);
    m_LastStoredLat = m_Lat;
    m_LastStoredLng = m_Lng;
    m_PositionRepeats = 0;
    return 1;
}

int kvoNMEA::SetSogCog(const std::string& sog, const std::string& cog) {
    const double speed = NmeaValue(sog);
    if (Reportable(speed, 0.0, kMaxSpeedKnots))
        m_Sog = static_cast<float>(Filters().m_FilterSog.DampenValue(speed, CDampenFilter::kPlain));
    // An empty course field is no course: the last one stands.
    if (!cog.empty())
        m_Cog = static_cast<float>(Filters().m_FilterCog.DampenValue(
            CUtils::ReduceAngle(NmeaValue(cog)), CDampenFilter::kAngle));
    return 1;
}

std::unique_ptr<CTargets> kvoNMEA::RemoteRecord(const NmeaSentence& s) const {
    auto record = std::make_unique<CTargets>();
    if (s.net_target) {
        record->m_Mmsi = s.net_target->m_Mmsi;
        record->m_Kind = s.net_target->m_Kind;
        record->m_Name = s.net_target->m_Name;
        record->m_Altitude = s.net_target->m_Altitude;
    }
    return record;
}

void kvoNMEA::SendRemoteReport(NmeaSentence& s, std::unique_ptr<CTargets> record) {
    UpdateTarget(std::move(record), "WAN");
    s.net_target.reset();
}

namespace {

void RecordPosition(CTargets& record, CWanTarget* connection, const NmeaSentence& s, size_t lat,
                    size_t lng) {
    record.m_Lat = NmeaLatLonToDegrees(s.Text(lat), std::string(1, s.First(lat + 1)));
    record.m_Lon = NmeaLatLonToDegrees(s.Text(lng), std::string(1, s.First(lng + 1)));
    if (connection) {
        connection->m_Lat = record.m_Lat;
        connection->m_Lon = record.m_Lon;
    }
}

}  // namespace

int kvoNMEA::OnHDT(NmeaSentence& s) {
    if (s.connection) {
        auto record = RemoteRecord(s);
        record->m_Heading = static_cast<float>(s.Value(1));
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    // A heading of exactly 0 is north; only an empty field keeps the old one.
    double h;
    if (s.Number(1, &h))
        m_Hdg = static_cast<float>(
            Filters().m_FilterHdg.DampenValue(CUtils::ReduceAngle(h), CDampenFilter::kAngle));
    return 1;
}

int kvoNMEA::OnHDM(NmeaSentence& s) {
    if (s.connection) {
        auto record = RemoteRecord(s);
        // Every heading of a target is true, as the own ship's is.
        record->m_Heading = static_cast<float>(TrueFromMagnetic(CUtils::ReduceAngle(s.Value(1))));
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    double h;
    if (s.Number(1, &h))
        m_Hdg = static_cast<float>(Filters().m_FilterHdg.DampenValue(
            TrueFromMagnetic(CUtils::ReduceAngle(h)), CDampenFilter::kAngle));
    return 1;
}

int kvoNMEA::OnHDG(NmeaSentence& s) {
    double h;
    if (!s.Number(1, &h)) return 1;
    // Deviation (fields 2, 3), then variation (fields 4, 5); east adds.
    if (s.n() >= 4) {
        if (s.First(3) == 'E') h += s.Value(2);
        if (s.First(3) == 'W') h -= s.Value(2);
    }
    const bool has_variation = s.n() >= 6 && (s.First(5) == 'E' || s.First(5) == 'W');
    if (has_variation) {
        if (s.First(5) == 'E') h += s.Value(4);
        if (s.First(5) == 'W') h -= s.Value(4);
    }
    if (s.connection) {
        // A target's heading is true: without the sender's variation, the
        // variation at the own position stands in.
        auto record = RemoteRecord(s);
        h = CUtils::ReduceAngle(h);
        record->m_Heading = static_cast<float>(has_variation ? h : TrueFromMagnetic(h));
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    m_Hdg = static_cast<float>(
        Filters().m_FilterHdg.DampenValue(CUtils::ReduceAngle(h), CDampenFilter::kAngle));
    return 1;
}

int kvoNMEA::OnVHW(NmeaSentence& s) {
    if (s.connection) {
        auto record = RemoteRecord(s);
        const double heading = TrueFromMagnetic(CUtils::ReduceAngle(s.Value(3)));
        record->m_Sog = static_cast<float>(s.Value(5));
        record->m_Heading = static_cast<float>(heading);
        s.connection->m_Sog = s.Value(5);
        s.connection->m_Cog = heading;
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    double stw;
    if (s.Number(5, &stw) && Reportable(stw, 0.0, kMaxSpeedKnots))
        m_Stw = static_cast<float>(Filters().m_FilterStw.DampenValue(stw, CDampenFilter::kPlain));
    double h;
    if (s.Number(1, &h)) {
        m_Hdg = static_cast<float>(
            Filters().m_FilterHdg.DampenValue(CUtils::ReduceAngle(h), CDampenFilter::kAngle));
    } else if (s.Number(3, &h)) {
        m_Hdg = static_cast<float>(Filters().m_FilterHdg.DampenValue(
            TrueFromMagnetic(CUtils::ReduceAngle(h)), CDampenFilter::kAngle));
    }
    return 1;
}

int kvoNMEA::OnRMC(NmeaSentence& s) {
    const std::string& date = s.Text(9);
    const std::string& time = s.Text(1);
    if (m_bSimulate) {
        m_GpsTime = NmeaDateTimeToTime(date, time, 0);
        return 1;
    }
    if (s.connection) {
        auto record = RemoteRecord(s);
        RecordPosition(*record, s.connection, s, 3, 5);
        record->m_Sog = static_cast<float>(s.Value(7));
        record->m_Cog = static_cast<float>(s.Value(8));
        record->m_LastUpdate = NmeaDateTimeToTime(date, time, 0);
        s.connection->m_Sog = s.Value(7);
        s.connection->m_Cog = s.Value(8);
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    // Status "V" still moves the ship and sets the speeds; only the fix flag
    // tells the rest of the program not to trust them.
    m_bFixValid = (s.Text(2) == "A") ? 1 : 0;
    if (m_bFixValid) m_bFixLost = 0;
    m_GpsTime = NmeaDateTimeToTime(date, time, 0);
    SetOwnPosition(s.Text(3), s.First(4), s.Text(5), s.First(6), s.port);
    SetSogCog(s.Text(7), s.empty[8] ? std::string() : s.Text(8));
    return 1;
}

int kvoNMEA::OnVTG(NmeaSentence& s) {
    // Course: true (field 1) unless it reads 0 while a magnetic course
    // (field 3) is given; with neither field filled there is no course.
    double course_true = 0, course_mag = 0;
    const bool has_true = s.Number(1, &course_true);
    const bool has_mag = s.Number(3, &course_mag);
    bool has_course = true;
    double course = course_true;
    if ((!has_true || course_true == 0) && has_mag && course_mag != 0) {
        course = TrueFromMagnetic(course_mag);
    } else if (!has_true && !has_mag) {
        has_course = false;
    }
    double speed = s.Value(5);
    if (speed == 0 && s.Value(7) != 0) speed = s.Value(7) * kKmhToKnots;

    if (s.connection) {
        auto record = RemoteRecord(s);
        record->m_Sog = static_cast<float>(speed);
        record->m_Cog = static_cast<float>(course);
        s.connection->m_Sog = speed;
        s.connection->m_Cog = course;
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    char sog[48], cog[48];
    std::snprintf(sog, sizeof sog, "%f", speed);
    std::snprintf(cog, sizeof cog, "%f", course);
    SetSogCog(sog, has_course ? cog : "");
    return 1;
}

int kvoNMEA::OnGGA(NmeaSentence& s) {
    if (m_bSimulate) return 1;
    if (s.connection) {
        auto record = RemoteRecord(s);
        record->m_Altitude = TruncateToInt(s.Value(9));
        RecordPosition(*record, s.connection, s, 2, 4);
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    // The quality first, so that a fix at exactly 0,0 ends up not valid.
    m_bFixValid = (s.Text(6) == "0") ? 0 : 1;
    if (m_bFixValid) m_bFixLost = 0;
    SetOwnPosition(s.Text(2), s.First(3), s.Text(4), s.First(5), s.port);
    m_Altitude = static_cast<float>(s.Value(9));
    return 1;
}

int kvoNMEA::OnGLL(NmeaSentence& s) {
    if (m_bSimulate || s.empty[4]) return 1;
    if (s.connection) {
        auto record = RemoteRecord(s);
        RecordPosition(*record, s.connection, s, 1, 3);
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    SetOwnPosition(s.Text(1), s.First(2), s.Text(3), s.First(4), s.port);
    return 1;
}

int kvoNMEA::OnGLP(NmeaSentence& s) {
    if (m_bSimulate) return 1;
    if (s.connection) {
        auto record = RemoteRecord(s);
        RecordPosition(*record, s.connection, s, 2, 4);
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    SetOwnPosition(s.Text(2), s.First(3), s.Text(4), s.First(5), s.port);
    // Field 6 is taken as the waypoint number only when it reads 0 or
    // repeats the number already shown.
    if (s.n() >= 7 && (s.Value(6) == 0 || s.Text(6) == m_WptNumber)) m_WptNumber = s.Text(6);
    return 1;
}

int kvoNMEA::OnGSA(NmeaSentence&) {
    return 1;
}

int kvoNMEA::OnGSV(NmeaSentence& s) {
    // The table is kept only while the satellite page is shown.
    if (!m_pWindow || m_pWindow->SelectedPage() != kPageSatellites) return 1;
    if (s.Text(2) == "1") {
        m_nSatellites = 0;
        for (SatelliteRecord& sat : m_SatelliteTable) {
            sat.prn = 0;
            sat.snr = 0;
        }
    }
    for (size_t k = 0; k < 4; ++k) {
        if (s.n() < 4 * k + 8 || m_nSatellites >= kMaxSatellites) break;
        SatelliteRecord& sat = m_SatelliteTable[m_nSatellites++];
        sat.prn = s.Int(4 * k + 4);
        sat.elevation = s.Int(4 * k + 5);
        sat.azimuth = s.Int(4 * k + 6);
        sat.snr = s.Int(4 * k + 7);
    }
    if (s.Text(1) == s.Text(2) && m_pWindow->SelectedPage() == kPageSatellites)
        m_pWindow->RedrawSatellites();
    return 1;
}

int kvoNMEA::OnZDA(NmeaSentence& s) {
    const std::string& year = s.Text(4);
    std::string date = s.Text(2);
    date.append(s.Text(3)).append(year, year.size() > 2 ? year.size() - 2 : 0);
    std::string time = s.Text(1);
    time.append(".00");
    const int64_t t = NmeaDateTimeToTime(date, time, 0);
    if (s.connection) {
        auto record = RemoteRecord(s);
        record->m_LastUpdate = t;
        SendRemoteReport(s, std::move(record));
        return 1;
    }
    m_GpsTime = t;
    m_TimeZone = static_cast<float>(s.Value(5));
    return 1;
}

int kvoNMEA::OnZTG(NmeaSentence& s) {
    const std::string& ttg = s.Text(2);
    // hhmmss[.ss] as "hh:mm:ss".
    std::string text;
    for (size_t at = 0; at < 6; at += 2) {
        if (at > 0) text.push_back(':');
        if (at < ttg.size()) text.append(ttg, at, 2);
    }
    m_WptTtg = text;
    m_WptNumber = s.Text(3);
    return 1;
}
