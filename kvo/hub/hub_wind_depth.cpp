// Wind, depth and water sentences: VPW, VWR, VWT, MWD, MWV, DBK, DBS, DBT,
// DPT, MTW, VLW and XDR. Never parsed for lines from a network connection.

#include <cmath>

#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/res/string_table.h"

namespace {

constexpr double kFeetToMetres = 0.3048;
constexpr double kFathomsToMetres = 1.8288;
constexpr double kKmhToKnots = 0.5399568;
constexpr double kMsToKnots = 1.9438444924406046;
constexpr double kMphToKnots = 1609.344 / 1852.0;
// A stored VWR keeps priority over MWV and MWD for this long.
constexpr int64_t kVwrPriorityMs = 20000;
// A depth below the surface older than this no longer keeps keel and
// transducer depths out of m_DepthWater (the depths' own age-out time).
constexpr int64_t kSurfaceDepthAgeMs = 5000;
constexpr int kStrDptOffsetWarning = 37173;
// A heading this close to 0 is no heading (no compass on board).
constexpr float kNoHeadingBelow = 0.001f;

// A speed field with its unit field: "K" km/h, "M" m/s, "S" statute miles
// per hour, anything else knots.
double SpeedWithUnit(const NmeaSentence& s, size_t value, size_t unit) {
    const double v = s.Value(value);
    switch (s.First(unit)) {
        case 'K':
        case 'k':
            return v * kKmhToKnots;
        case 'M':
        case 'm':
            return v * kMsToKnots;
        case 'S':
        case 's':
            return v * kMphToKnots;
        default:
            return v;
    }
}

// The depth of DBK, DBS and DBT: the first depth-and-unit pair (fields 1-2,
// 3-4, 5-6) that gives a value other than 0; 0 when none does.
double DepthFromPairs(const NmeaSentence& s) {
    // Some sounders send a status letter first and the depth in feet after it.
    if (s.Text(1) == "A" || s.Text(1) == "V") return s.Value(2) * kFeetToMetres;
    for (size_t at = 1; at <= 5; at += 2) {
        if (s.n() < at + 2) break;
        const double v = s.Value(at);
        double metres;
        switch (s.First(at + 1)) {
            case 'f':
                metres = v * kFeetToMetres;
                break;
            case 'M':
            case 'm':
                metres = v;
                break;
            case 'F':
                metres = v * kFathomsToMetres;
                break;
            default:
                continue;
        }
        if (metres != 0) return metres;
    }
    return 0;
}

// Folds an angle into -180..180.
double FoldAngle(double a) {
    a = std::fmod(a, 360.0);
    if (a > 180) a -= 360;
    if (a < -180) a += 360;
    return a;
}

std::string TrimmedLineEnd(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && (text[end - 1] == '\r' || text[end - 1] == '\n' || text[end - 1] == ' '))
        --end;
    return text.substr(0, end);
}

}  // namespace

void kvoNMEA::StoreAppWind(double angle, double speed) {
    if (!Reportable(speed, 0.0, kMaxSpeedKnots)) return;
    // An angle of any size is folded at once into -180..180 off the bow.
    angle = FoldAngle(angle);
    m_WindAppAngle =
        static_cast<float>(Filters().m_FilterWindAngle.DampenValue(angle, CDampenFilter::kAngle));
    m_WindAppSpeed =
        static_cast<float>(Filters().m_FilterWindSpeed.DampenValue(speed, CDampenFilter::kPlain));
    UpdateTrueWind();
}

void kvoNMEA::StoreTrueWindAsApparent(double angle_from_bow, double speed) {
    // The ship state keeps the apparent wind and derives the true wind from
    // it: add the head wind of the boat's own motion to the true wind.
    const double boat = m_Stw > 0 ? m_Stw : (m_Sog > 0 ? m_Sog : 0.0);
    const double rad = angle_from_bow * M_PI / 180.0;
    const double ahead = speed * std::cos(rad) + boat;
    const double across = speed * std::sin(rad);
    const double app_speed = std::hypot(ahead, across);
    if (app_speed == 0) return;
    StoreAppWind(std::atan2(across, ahead) * 180.0 / M_PI, app_speed);
}

bool kvoNMEA::VwrHasPriority() {
    // A VWR stored lately wins over MWV and MWD; when VWR sentences stop,
    // the priority ages out instead of lasting the whole run.
    if (m_bVwrFresh && ClockMs() - m_VwrClock > kVwrPriorityMs) m_bVwrFresh = 0;
    return m_bVwrFresh != 0;
}

int kvoNMEA::CheckWindRange(float speed, float /*angle*/) {
    // Repairs a stored value that no instrument can have sent; the given
    // angle plays no part in the answer.
    if (m_WindAppSpeed > 300) m_WindAppSpeed = 0;
    if (std::fabs(m_WindAppAngle) > 180) m_WindAppAngle = 0;
    return (speed >= 0 && speed <= 300) ? 1 : 0;
}

int kvoNMEA::SetAppWind(const std::string& speed, const std::string& angle, char side) {
    float a = static_cast<float>(NmeaValue(angle));
    if (side == 'L') a = -a;
    return CheckWindRange(static_cast<float>(NmeaValue(speed)), a);
}

int kvoNMEA::OnRecognisedOnly(NmeaSentence&) {
    return 1;
}

int kvoNMEA::OnVWR(NmeaSentence& s) {
    if (m_bOutAllWind) ForwardWindToAutopilot(*s.line);
    const int64_t now = ClockMs();
    if (!m_bVwrSeen) {
        m_bVwrSeen = true;
        m_VwrClock = now;
    }
    if (s.n() >= 5) {
        double angle;
        const bool has_angle = s.Number(1, &angle);
        if (has_angle && s.Text(2) == "L") angle = -angle;
        double speed = SpeedWithUnit(s, 3, 4);
        if (speed == 0 && s.n() >= 7) speed = SpeedWithUnit(s, 5, 6);
        if (speed == 0 && s.n() >= 9) speed = SpeedWithUnit(s, 7, 8);
        // Wind from dead ahead (angle 0) is a value; an empty angle is not.
        if (has_angle && speed != 0) {
            StoreAppWind(angle, speed);
            m_bVwrFresh = 1;
            m_VwrClock = now;
        }
    }
    if (now - m_VwrClock > kVwrPriorityMs) {
        m_bVwrFresh = 0;
        m_VwrClock = now;
    }
    return 1;
}

int kvoNMEA::OnMWV(NmeaSentence& s) {
    if (m_bOutAllWind) ForwardWindToAutopilot(*s.line);
    if (VwrHasPriority() || s.n() < 5) return 1;
    double angle;
    if (!s.Number(1, &angle)) return 1;
    const double speed = SpeedWithUnit(s, 3, 4);
    if (speed == 0) return 1;
    if (s.Text(2) == "R") {
        StoreAppWind(angle, speed);
    } else if (s.Text(2) == "T") {
        // True wind angle relative to the bow and true wind speed.
        StoreTrueWindAsApparent(FoldAngle(angle), speed);
    }
    return 1;
}

int kvoNMEA::OnMWD(NmeaSentence& s) {
    if (m_bOutAllWind) ForwardWindToAutopilot(*s.line);
    if (VwrHasPriority() || s.n() < 7 || s.Text(2) != "T") return 1;
    if (s.First(6) != 'N' && s.First(6) != 'n') return 1;
    double direction;
    if (!s.Number(1, &direction)) return 1;
    const double speed = s.Value(5);
    if (speed == 0) return 1;
    // True direction the wind comes from, turned into an angle off the bow;
    // without a compass the bow is taken to point along the course, as the
    // true wind is worked out then.
    const double bow = std::fabs(m_Hdg) < kNoHeadingBelow ? m_Cog : m_Hdg;
    StoreTrueWindAsApparent(FoldAngle(direction - bow), speed);
    return 1;
}

void kvoNMEA::EnableDepthControl(int id) {
    if (m_pWindow) m_pWindow->EnableItem(id, true);
}

void kvoNMEA::SetSurfaceDepth(float depth) {
    m_DepthWater = depth;
    m_bHaveSurfaceDepth = 1;
    m_SurfaceDepthClock = ClockMs();
}

void kvoNMEA::AgeSurfaceDepth() {
    // When the surface depth stops (or all depths aged out), keel and
    // transducer depths feed m_DepthWater again.
    if (m_bHaveSurfaceDepth &&
        (m_DepthWater == kNoDepth || ClockMs() - m_SurfaceDepthClock > kSurfaceDepthAgeMs))
        m_bHaveSurfaceDepth = 0;
}

int kvoNMEA::OnDBK(NmeaSentence& s) {
    const double depth = s.n() < 3 ? 0.0 : DepthFromPairs(s);
    if (!Reportable(depth, 0.0, kMaxDepthMetres)) return 1;
    m_DepthKeel = CheckDepthAlarms(static_cast<float>(depth), 3);
    EnableDepthControl(kCtlTitleDepthKeel);
    AgeSurfaceDepth();
    if (!m_bHaveSurfaceDepth) m_DepthWater = m_DepthKeel;
    return 1;
}

int kvoNMEA::OnDBS(NmeaSentence& s) {
    const double depth = s.n() < 3 ? 0.0 : DepthFromPairs(s);
    if (!Reportable(depth, 0.0, kMaxDepthMetres)) return 1;
    SetSurfaceDepth(CheckDepthAlarms(static_cast<float>(depth), 1));
    return 1;
}

int kvoNMEA::OnDBT(NmeaSentence& s) {
    const bool status_form = s.Text(1) == "A" || s.Text(1) == "V";
    const double depth = DepthFromPairs(s);
    if (!Reportable(depth, 0.0, kMaxDepthMetres)) return 1;
    m_DepthTransducer = CheckDepthAlarms(static_cast<float>(depth), 2);
    if (!status_form && m_bFeetToMetres)
        m_DepthTransducer = static_cast<float>(m_DepthTransducer * kFeetToMetres);
    EnableDepthControl(kCtlTitleDepthTransducer);
    AgeSurfaceDepth();
    if (!m_bHaveSurfaceDepth) m_DepthWater = m_DepthTransducer;
    return 1;
}

int kvoNMEA::OnDPT(NmeaSentence& s) {
    if (!Reportable(s.Value(1), 0.0, kMaxDepthMetres)) return 1;
    m_DepthTransducer = CheckDepthAlarms(static_cast<float>(s.Value(1)), 2);
    if (m_DepthTransducer == 0) return 1;
    EnableDepthControl(kCtlTitleDepthTransducer);
    // Offset: positive from the transducer up to the waterline, negative
    // from the transducer down to the keel.
    const double offset = s.Value(2);
    const double scale = m_bFeetToMetres ? kFeetToMetres : 1.0;
    if (offset < 0) {
        EnableDepthControl(kCtlTitleDepthKeel);
        m_DepthKeel = static_cast<float>((m_DepthTransducer - std::fabs(offset)) * scale);
        AgeSurfaceDepth();
        if (!m_bHaveSurfaceDepth) m_DepthWater = m_DepthTransducer;
    } else {
        SetSurfaceDepth(static_cast<float>((std::fabs(offset) + m_DepthTransducer) * scale));
    }
    if (offset == 0 && !m_bDptWarned) {
        m_bDptWarned = true;
        PostMessagesPanel(ResString(kStrDptOffsetWarning), 8, static_cast<Colour>(-1), false);
    }
    return 1;
}

int kvoNMEA::OnMTW(NmeaSentence& s) {
    if (s.First(2) == 'C' && Reportable(s.Value(1), kMinWaterTempC, kMaxWaterTempC))
        m_WaterTemp = static_cast<float>(s.Value(1));
    return 1;
}

int kvoNMEA::OnXDR(NmeaSentence& s) {
    if (s.Text(1) != "G") return 1;
    // A generic transducer named after its tank: "...1" to "...3".
    const std::string name = TrimmedLineEnd(s.Text(4));
    if (name.empty()) return 1;
    const char last = name.back();
    if (last < '1' || last > '3') return 1;
    FuelTank& tank = m_Fuel.m_Tanks[last - '1'];
    tank.name = name;
    tank.remaining = static_cast<float>(s.Value(2));
    return 1;
}
