// Digital selective calls from a VHF radio: DSC distress alerts go to the
// Messages panel with the distress signal, DSC position reports and the DSE
// expansions that follow a call become DSC targets.
//
// A DSC position is ten digits qAAaaBBBbb: quadrant q (0 north-east, 1
// north-west, 2 south-east, 3 south-west), latitude AA degrees aa minutes,
// longitude BBB degrees bb minutes. "9999999999" is the radio's "no
// position" and "8888" its "no time".

#include <cmath>
#include <cstdlib>
#include <optional>

#include "kvo/core/alarms/signals.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_message_line.h"
#include "kvo/hub/hub_sentence.h"
#include "kvo/hub/hub_text_fields.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/targets.h"

namespace {

constexpr int kStrAlarm = 36007;
constexpr int kPositionReport = 21;

struct DistressNature {
    int code;
    const char* text;  // for the message
    const char* tag;   // for the DSC record and the target's name
};

const DistressNature kNatures[] = {
    {0, "\"Fire/Explosion\"", "!DSC DISTRESS -FIRE"},
    {1, "\"Flooding\"", "!DSC DISTRESS -FLOOD"},
    {2, "\"Collision\"", "!DSC DISTRESS -CRASH"},
    {3, "\"Grounding\"", "!DSC DISTRESS -AGROUND"},
    {4, "\"Listing, in danger of capsize\"", "!DSC DISTRESS -SINKING"},
    {5, "\"Sinking\"", "!DSC DISTRESS -SINKING"},
    {6, "\"Disabled & adrift\"", "!DSC DISTRESS -ADRIFT"},
    {7, "\"Undesignated distress\"", "!DSC DISTRESS"},
    {8, "\"Abandoning ship\"", "!DSC DISTRESS -ABANDONING"},
    {9, "\"Piracy/Armed Robbery attack\"", "!DSC DISTRESS -PIRATES"},
    {10, "\"Man Overboard MOB\"", "!DSC DISTRESS -MOB"},
    {12, "\"EPIRB emission\"", "!DSC DISTRESS -EPIRB"},
};
constexpr DistressNature kOtherDistress = {-1, "\"Distress\"", "!DSC DISTRESS"};

const DistressNature& NatureOf(int code) {
    for (const DistressNature& n : kNatures)
        if (n.code == code) return n;
    return kOtherDistress;
}

struct Position {
    double lat;
    double lng;
};

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

int Digits(const std::string& text, size_t at, size_t count) {
    return std::atoi(text.substr(at, count).c_str());
}

// The position of a DSC position field; none for the radio's "no
// position", a field that is not ten digits, a quadrant other than 0 to 3
// and degrees or minutes no position has.
std::optional<Position> DscPosition(const std::string& field) {
    if (field.size() != 10 || !AllDigits(field) || field == "9999999999") return std::nullopt;
    const int quadrant = field[0] - '0';
    const int lat_degrees = Digits(field, 1, 2), lat_minutes = Digits(field, 3, 2);
    const int lng_degrees = Digits(field, 5, 3), lng_minutes = Digits(field, 8, 2);
    if (quadrant > 3 || lat_minutes > 59 || lng_minutes > 59) return std::nullopt;
    const double lat = lat_degrees + lat_minutes / 60.0;
    const double lng = lng_degrees + lng_minutes / 60.0;
    if (lat > 90.0 || lng > 180.0) return std::nullopt;
    return Position{quadrant > 1 ? -lat : lat, (quadrant == 0 || quadrant == 2) ? lng : -lng};
}

// The calling station of an address field: its first nine digits.
int32_t CallerMmsi(const std::string& field) {
    return static_cast<int32_t>(std::labs(std::strtol(field.substr(0, 9).c_str(), nullptr, 10)));
}

std::unique_ptr<CTargets> DscRecord(int32_t mmsi) {
    auto record = std::make_unique<CTargets>();
    record->m_Mmsi = mmsi;
    record->m_Kind = kTargetKindDsc;
    record->m_ClassLetter = 'D';
    record->m_StaticReceived = 1;
    return record;
}

// The DSC position refined by a DSE's ten-thousandths of a minute, away
// from the equator and the prime meridian.
double Refined(double degrees, int ten_thousandths) {
    const double magnitude = std::fabs(degrees) + ten_thousandths * 0.0001 / 60.0;
    return degrees < 0.0 ? -magnitude : magnitude;
}

}  // namespace

int kvoNMEA::OnDSC(NmeaSentence& s) {
    if (s.n() != 12) return kGoOn;
    DscCall& call = m_DscCall;
    call.Clear();
    call.format = s.Text(1);
    call.mmsi = CallerMmsi(s.Text(2));
    call.category = s.Int(3);
    call.nature = s.Int(4);
    call.communication = s.Int(5);
    call.position = s.Text(6);
    call.time = s.Text(7);
    call.acknowledgement = s.Text(10);
    call.expansion = NameField(s, 11);
    const std::optional<Position> where = DscPosition(call.position);

    if (call.nature == kPositionReport) {
        // A report without a usable position makes no target.
        if (!where) return kGoOn;
        // The DSE sentences that follow make the target.
        if (call.expansion == "E") return 1;
        auto record = DscRecord(call.mmsi);
        record->m_Name = "DSC";
        record->m_Lat = where->lat;
        record->m_Lon = where->lng;
        // "8888" (no time) and any other unreadable time give now.
        record->m_LastUpdate = NmeaDateTimeToTime("", call.time, 0);
        UpdateTarget(std::move(record), "DSC");
        return kGoOn;
    }

    // A distress alert is always shown and sounded, with or without a
    // position; it becomes a target only through its DSE.
    const DistressNature& nature = NatureOf(call.nature);
    call.tag = nature.tag;
    std::string text = nature.text;
    if (const int i = FindFriend(call.mmsi, 1); i >= 0)
        text += "\n" + m_FriendsList[size_t(i)]->m_Name;
    const std::string fix =
        where ? CUtils::FormatPosition(where->lat, where->lng, 1, 2) : "position unknown";
    PostMessageLine(StrPrintf(
        "DSC %s : UTC %s\n%s\nMMSI:\t%i\nFIX:\t%s\n---\n", ResString(kStrAlarm).c_str(),
        FormatTimeValue(m_pWallClock(), 2, 1, 1).c_str(), text.c_str(), call.mmsi, fix.c_str()));
    ShowMessagesPanel();
    PlaySignal(9, g_NavTools.DistressMsgRec, 0);
    return kGoOn;
}

int kvoNMEA::OnDSE(NmeaSentence& s) {
    DscCall& call = m_DscCall;
    if (call.mmsi == 0 || CallerMmsi(s.Text(4)) != call.mmsi) return kGoOn;
    const bool last = s.Text(1) == s.Text(2);
    const std::string data = NameField(s, 6);
    const std::optional<Position> where = DscPosition(call.position);

    auto record = DscRecord(call.mmsi);
    std::string name;
    bool made = false;
    switch (s.Int(5)) {
        case 0:
            // Four digits for the latitude, four for the longitude; anything
            // shorter is refused, never read past.
            if (where && data.size() >= 8 && AllDigits(data)) {
                record->m_Lat = Refined(where->lat, Digits(data, 0, 4));
                record->m_Lon = Refined(where->lng, Digits(data, data.size() - 4, 4));
                made = true;
            }
            break;
        case 2:
            record->m_Sog = static_cast<float>(NmeaValue(data) * 0.1);
            made = true;
            break;
        case 3:
            record->m_Cog = static_cast<float>(NmeaValue(data) * 0.1);
            made = true;
            break;
        case 4:
            name = data;
            for (char& c : name)
                if (c == '\'') c = ',';
            made = true;
            break;
        default:
            break;
    }
    // Speed, course and name alone carry no position: they complete a
    // target the list has, and make none.
    const bool has_position = record->m_Lat != 0.0 || record->m_Lon != 0.0;
    if (made && (has_position || FindTarget(call.mmsi))) {
        record->m_Name = call.tag.empty() ? "DSC " + name : call.tag;
        UpdateTarget(std::move(record), "DSC");
    }
    if (!last) return 1;
    call.Clear();
    return kGoOn;
}
