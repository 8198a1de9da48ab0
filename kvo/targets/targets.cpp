#include "kvo/targets/targets.h"

#include <cmath>
#include <ctime>

#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kNotReceived = 36131,
};

TargetClockFn g_clock = nullptr;

// The value a point takes from an update. A source that always carries the
// motion (`given`) says what it knows now: its "not available" is stored, so
// the collision check never runs on motion the ship no longer reports. From
// a source that may leave a field out, 0 and "not available" mean "not in
// this report" and the target keeps its present value.
float ChooseSog(float update, float present, bool given) {
    if (!given && (IsSogNotAvailable(update) || update == 0.0f)) return present;
    return update;
}
float ChooseCog(float update, float present, bool given) {
    if (!given && (IsCogNotAvailable(update) || update == 0.0f)) return present;
    return update;
}
float ChooseHeading(float update, float present, bool given) {
    if (!given && (update == kHeadingNotAvailable || update == 0.0f)) return present;
    return update;
}
// A coordinate of exactly 0 is how every source says "no position".
double ChooseCoordinate(double update, double present) {
    return update == 0.0 ? present : update;
}

bool BeginsWithBrace(const std::string& text) {
    return !text.empty() && text[0] == '{';
}

}  // namespace

bool IsSogNotAvailable(float sog) {
    return std::fabs(sog - kAisSogNotAvailable) < 0.001f || sog <= kSogNotAvailable;
}

bool IsCogNotAvailable(float cog) {
    return !(cog >= 0.0f && cog < kAisCogNotAvailable);
}

void SetTargetClock(TargetClockFn clock) {
    g_clock = clock;
}

int64_t TargetClockNow() {
    return g_clock ? g_clock() : static_cast<int64_t>(std::time(nullptr));
}

std::string CTargets::NotReceivedText() {
    return "{" + ResString(kNotReceived) + "}";
}

CTargets::CTargets() {
    m_Name = NotReceivedText();
    m_CallSign = m_Name;
    m_Destination = m_Name;
    m_Created = TargetClockNow();
    m_LastUpdate = m_Created;
}

CTargets::~CTargets() = default;

int CTargets::AddHistoryPoint(const CTargets& update) {
    // Read the update first: a new target adds its own first point.
    const int64_t time = update.m_LastUpdate != 0 ? update.m_LastUpdate : TargetClockNow();
    const bool given = update.m_KinematicsGiven != 0;
    const float cog = ChooseCog(update.m_Cog, m_Cog, given);
    const float sog = ChooseSog(update.m_Sog, m_Sog, given);
    const float heading = ChooseHeading(update.m_Heading, m_Heading, given);
    const double lat = ChooseCoordinate(update.m_Lat, m_Lat);
    const double lon = ChooseCoordinate(update.m_Lon, m_Lon);
    const int32_t rot = update.m_Rot;

    // A report that repeats the newest point (after the "not available"
    // values have been resolved) adds no point. It still tells that the
    // target is there, so the newest point takes the report's time: a moored
    // ship or a fixed aid to navigation repeating its position never ages
    // into "inactive".
    if (!m_History.empty()) {
        CTargetPoint& last = m_History.back();
        if (last.m_Lat == lat && last.m_Lon == lon && last.m_Cog == cog && last.m_Sog == sog) {
            // A heading of its own (a compass sentence of another
            // installation) is still the newest heading.
            last.m_Heading = m_Heading = heading;
            if (time > last.m_Time) {
                last.m_Time = time;
                m_LastUpdate = time;
            }
            return -1;
        }
    }

    CTargetPoint point;
    point.m_Time = time;
    point.m_Cog = m_Cog = cog;
    point.m_Sog = m_Sog = sog;
    point.m_Heading = m_Heading = heading;
    point.m_Lat = m_Lat = lat;
    point.m_Lon = m_Lon = lon;
    point.m_Rot = static_cast<float>(rot);
    m_Rot = rot;
    m_LastUpdate = time;

    m_History.push_back(point);
    if (m_History.size() == 1) {
        m_FirstLat = m_Lat;
        m_FirstLon = m_Lon;
    }
    return static_cast<int>(m_History.size());
}

void CTargets::MergeStaticData(const CTargets& update) {
    if (&update == this) return;
    // Once static data has been received it stays received: a report
    // without any (a position-only line of another source) must not clear
    // the flag that shows the name.
    if (update.m_StaticReceived != 0) m_StaticReceived = update.m_StaticReceived;
    // Neither the {not received} default nor the "{" of a message 24 part B
    // may overwrite a received name.
    if (!update.m_Name.empty() && !BeginsWithBrace(update.m_Name)) m_Name = update.m_Name;
    // A text still at its default was not in the message: a class B part A
    // or a message 19 carries no call sign, and must not turn the one of
    // part B back into {not received}; no message but 5 carries an ETA.
    if (!update.m_CallSign.empty() && !BeginsWithBrace(update.m_CallSign)) {
        m_CallSign = update.m_CallSign;
    }
    if (!update.m_Destination.empty() && !BeginsWithBrace(update.m_Destination)) {
        m_Destination = update.m_Destination;
    }
    if (!update.m_Eta.empty() && update.m_Eta != kEtaNotReceived) m_Eta = update.m_Eta;
    if (update.m_Imo != 0) m_Imo = update.m_Imo;
    if (update.m_DteReady != 0) m_DteReady = update.m_DteReady;
    if (update.m_ShipType != 0) m_ShipType = update.m_ShipType;
    if (update.m_DimBow != 0) m_DimBow = update.m_DimBow;
    if (update.m_DimStern != 0) m_DimStern = update.m_DimStern;
    if (update.m_DimPort != 0) m_DimPort = update.m_DimPort;
    if (update.m_DimStarboard != 0) m_DimStarboard = update.m_DimStarboard;
    if (update.m_Epfd != 0) m_Epfd = update.m_Epfd;
    if (update.m_Altitude != 0) m_Altitude = update.m_Altitude;
    if (update.m_Draught != 0.0f) m_Draught = update.m_Draught;
    if (update.m_NavStatus != -1) m_NavStatus = update.m_NavStatus;
}

void CTargets::PruneHistory(int64_t oldestTime) {
    if (m_History.size() < 2) return;
    // The newest point always stays, so a target keeps its last position.
    TargetHistory kept;
    kept.reserve(m_History.size());
    for (size_t i = 0; i + 1 < m_History.size(); ++i) {
        if (m_History[i].m_Time >= oldestTime) kept.push_back(m_History[i]);
    }
    kept.push_back(m_History.back());
    m_History.swap(kept);
}

int64_t CTargets::GetLastPointTime() const {
    return m_History.empty() ? 0 : m_History.back().m_Time;
}

int64_t CTargets::GetAgeSeconds() const {
    return TargetClockNow() - (m_History.empty() ? m_Created : m_History.back().m_Time);
}

std::string CTargets::GetSourceText() const {
    switch (m_Kind) {
        case kTargetKindAis:
            switch (m_ClassLetter) {
                case 'B':
                    return "[Class B] AIS";
                case 'N':
                    return "[NavAid] AIS";
                case 'A':
                    return "[Class A] AIS";
                case 'S':
                    return "[SAR] AIS";
                case 'P':
                    return "[BASE] AIS";
                case 'M':
                    return "Manual";
                default:
                    return "AIS";
            }
        case kTargetKindArpa:
            return "ARPA";
        case kTargetKindRadar:
            return "RADAR";
        case kTargetKindManual:
            return "Manual";
        case kTargetKindRemote:
            return "Remote";
        case kTargetKindGpsGate:
            return "GpsGate";
        case kTargetKindDsc:
            return "DSC";
        default:
            return "Unknown";
    }
}

std::string CTargets::GetMmsiText() const {
    // An identity above nine digits (a target without an MMSI) is no MMSI:
    // cut to nine it would name another target.
    if (m_Mmsi > 999999999) return std::to_string(m_Mmsi);
    const std::string text = "000000000" + std::to_string(m_Mmsi);
    return text.substr(text.size() - 9);
}

bool HasPosition(const CTargets& t) {
    return t.m_Lat != 0.0 || t.m_Lon != 0.0;
}
