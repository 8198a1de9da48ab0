#include "kvo/view/dialogs/rawnmea/raw_nmea_form.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <variant>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/res/string_table.h"
#include "platform/clock/system_clock.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kDifference = 36049,
    kFaster = 36064,
    kGPSTimeNotValid = 35709,
    kOutput = 36139,
    kPCAndGPSAre = 37182,
    kPCClockDifference = 37183,
    kReplayLogs = 36162,
    kSatellites = 36177,
    kSetPCClockToGPS = 35708,
    kSlower = 36195,
    kSyncPCClockToUTC = 35707,
};

// A value the hub refused is told in red, as the other failures are.
constexpr Colour kNotTakenColour = 0x0000FF;

// The GPS time, shown in its box as the C library's ctime lays it out and
// never taken back from it.
struct TimeShown {
    int64_t kvoNMEA::*member;
};

// One control bound to one member, as the framework's exchanges of its type
// show and read it: doubles with 15 significant digits, floats with 6,
// whole numbers, a letter, a text (at most `max_chars` when not 0), a time
// shown only, or a check state. A row with a label is one of the window's
// boxes of the ship's data, shown in its group.
using Member = std::variant<double kvoNMEA::*, float kvoNMEA::*, long kvoNMEA::*,
                            uint8_t kvoNMEA::*, std::string kvoNMEA::*, TimeShown, int kvoNMEA::*>;
struct Exchange {
    int id;
    Member member;
    const char* label = nullptr;
    RawNmeaForm::BoxGroup group = RawNmeaForm::kGroupOwnShip;
    size_t max_chars = 0;
};

// The window's exchanges; the check boxes are the int members. The boxes are
// laid out by group in this order.
const std::vector<Exchange>& Exchanges() {
    using H = kvoNMEA;
    constexpr auto kShip = RawNmeaForm::kGroupOwnShip;
    constexpr auto kWpt = RawNmeaForm::kGroupWaypoint;
    constexpr auto kInst = RawNmeaForm::kGroupInstruments;
    static const std::vector<Exchange> kRows = {
        {1013, &H::m_Lat, "Lat", kShip},
        {1014, &H::m_Lng, "Lng", kShip},
        {1012, &H::m_Hdg, "HDG", kShip},
        {1024, &H::m_Stw, "STW", kShip},
        {1008, &H::m_Cog, "COG", kShip},
        {1023, &H::m_Sog, "SOG", kShip},
        {1034, &H::m_WptLat, "wlat", kWpt},
        {1035, &H::m_WptLng, "wlng", kWpt},
        {1036, &H::m_WptName, "wname", kWpt},
        {1037, &H::m_WptNumber, "wnum", kWpt},
        {1039, &H::m_WptTime, "wtime", kWpt},
        {1033, &H::m_WptEta, "weta", kWpt},
        {1040, &H::m_WptTtg, "wttg", kWpt},
        {1031, &H::m_WptBearing, "wbrg", kWpt},
        {1038, &H::m_WptRange, "wrng", kWpt},
        {1041, &H::m_WptVmg, "wvmg", kWpt},
        {1042, &H::m_WptVmgText, "wvmg#", kWpt},
        {1043, &H::m_WptXte, "wxte", kWpt},
        {1022, &H::m_RteToNumber, "rTOw", kWpt},
        {1032, &H::m_WptSteer, "wdts", kWpt},
        {1030, &H::m_WptArrived, "warr", kWpt},
        {1019, &H::m_RteFromName, "rFRwname", kWpt, 10},
        {1020, &H::m_RteFromNumber, "rFRw", kWpt},
        {1021, &H::m_RteToName, "rTOwname", kWpt, 10},
        {1017, &H::m_TimeZone, "Zone", kShip},
        {kCtlUtc, TimeShown{&H::m_GpsTime}, "UTC", kShip},
        {1011, &H::m_Elapsed, "Elapsed", kShip},
        {1026, &H::m_WindAppSpeed, "AWS", kInst},
        {1027, &H::m_WindAppAngle, "AWA", kInst},
        {1028, &H::m_WindTrueSpeed, "TWS", kInst},
        {1029, &H::m_WindTrueAngle, "TWA", kInst},
        {1010, &H::m_DepthTransducer, "Below Transducer", kInst},
        {1009, &H::m_DepthKeel, "Below Keel", kInst},
        {1044, &H::m_DepthWater, "Below Surface", kInst},
        {1015, &H::m_Volts, "Volts", kInst},
        {kCtlOutAPA, &H::m_bOutAPA},
        {kCtlOutAPB, &H::m_bOutAPB},
        {kCtlOutRMCRMB, &H::m_bOutRMCRMB},
        {kCtlOutBWRBWC, &H::m_bOutBWRBWC},
        {kCtlOutBODXTE, &H::m_bOutBODXTE},
        {kCtlOutRTE, &H::m_bOutRTE},
        {kCtlOutWPL, &H::m_bOutWPL},
        {kCtlOutAllWind, &H::m_bOutAllWind},
        {kCtlLogRaw, &H::m_bLogRaw},
        {1016, &H::m_WaterTemp, "Water Temp", kInst},
        {1089, &H::m_nAisReceived, "AIS Messages", kInst},
        {1090, &H::m_nSkipped, "Skipped", kInst},
        {kCtlMultiplex, &H::m_bMultiplex},
        {kCtlAis, &H::m_bAis},
        {kCtlAutopilot, &H::m_bAutopilot},
        {kCtlGps, &H::m_bGps},
        {kCtlNasaThreshold, &H::m_NasaThreshold},
        {kCtlInsertZda, &H::m_bInsertZda},
        {1057, &H::m_Altitude, "Altitude", kInst},
        {1055, &H::m_Rudder, "Rudder", kInst},
        {1056, &H::m_Rudder2, "Rudder 2", kInst},
        {kCtlNoDblClickOpen, &H::m_bNoDblClickOpen},
        {kCtlTitleDepthKeel, &H::m_bTitleDepthKeel},
        {kCtlTitleDepthTransducer, &H::m_bTitleDepthTransducer},
        {kCtlFeetToMetres, &H::m_bFeetToMetres},
        {kCtlShowSummary, &H::m_bShowSummary},
    };
    return kRows;
}

template <class... F>
struct Overloaded : F... {
    using F::operator()...;
};
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

std::string Trimmed(const std::string& text) {
    const size_t a = text.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return text.substr(a, text.find_last_not_of(" \t") - a + 1);
}

bool ParseReal(const std::string& text, double* value) {
    const std::string t = Trimmed(text);
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &end);
    if (t.empty() || *end || errno == ERANGE || !std::isfinite(v)) return false;
    *value = v;
    return true;
}

bool ParseWhole(const std::string& text, long* value) {
    const std::string t = Trimmed(text);
    char* end = nullptr;
    errno = 0;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (t.empty() || *end || errno == ERANGE) return false;
    *value = v;
    return true;
}

// The GPS time as the C library's ctime lays it out, without its line end;
// the value is true UTC, so its UTC fields are shown.
std::string GpsTimeText(int64_t t) {
    const time_t v = static_cast<time_t>(t);
    std::tm tm{};
    gmtime_r(&v, &tm);
    char text[32];
    if (!asctime_r(&tm, text)) return {};
    std::string s = text;
    if (!s.empty() && s.back() == '\n') s.pop_back();
    return s;
}

// A control's value differs from what it was last shown (or it was never
// shown): the user changed it. Check states compare as on or off.
bool Same(const std::string& a, const std::string& b) {
    return a == b;
}
bool Same(int a, int b) {
    return (a != 0) == (b != 0);
}
template <class T>
bool Changed(const std::map<int, T>& now, const std::map<int, T>& shown, int id) {
    auto typed = now.find(id);
    if (typed == now.end()) return false;
    auto was = shown.find(id);
    return was == shown.end() || !Same(typed->second, was->second);
}

SerialPortSettings* PortSettings(kvoNMEA& hub) {
    SerialPortControl* ports = hub.m_pView ? hub.m_pView->Ports() : nullptr;
    return ports ? &ports->PortSettings() : nullptr;
}

}  // namespace

const std::vector<std::string>& RawNmeaForm::TabPages() {
    static const std::vector<std::string> kPages = {"COM", "NMEA " + ResString(kOutput),
                                                    ResString(kReplayLogs), ResString(kSatellites)};
    return kPages;
}

const std::vector<RawNmeaForm::List>& RawNmeaForm::Lists() {
    static const std::vector<std::string> kSpeeds = {"4800",  "9600",  "19200",
                                                     "38400", "57600", "115200"};
    static const std::vector<std::string> kPorts = {"Port 1", "Port 2", "Port 3", "Port 4"};
    static const std::vector<List> kLists = {
        {kCtlPort1Speed, kSpeeds},
        {kCtlPort2Speed, kSpeeds},
        {kCtlMuxPort,
         {"Port 1", "Port 2", "Port 3", "Port 4", "TCP/IP only", "IP+Port 1", "IP+Port 2",
          "IP+Port 3", "IP+Port 4"}},
        {kCtlAutopilotPort, kPorts},
        {kCtlGpsPort, kPorts},
        {kCtlAisPort, kPorts},
        {kCtlAisChannel, {"A", "B", "Switch"}},
    };
    return kLists;
}

const std::vector<std::string>& RawNmeaForm::ListItems(int id) {
    static const std::vector<std::string> kNone;
    for (const List& l : Lists())
        if (l.id == id) return l.items;
    return kNone;
}

void RawNmeaForm::OnInitDialog() {
    m_Hub.m_bShowGotoWpt = 0;
    RawNmeaWindowLink* w = m_Hub.m_pWindow;
    if (w) {
        w->SetTimer(kServiceTimerId, kServiceTimerId);
        for (int id :
             {kCtlOutAPA, kCtlOutAPB, kCtlOutBWRBWC, kCtlOutBODXTE, kCtlOutAllWind, kCtlDampen})
            w->EnableItem(id, true);
        w->EnableItem(kCtlNetworkStatus, false);
    }
    // The window is made at start-up, before any replay: only "Replay a
    // Log File" can be pressed.
    m_Hub.SetReplayButtons(false);
    // The first page (the lists are filled from Lists() as the window makes
    // them), then the status line's hint.
    m_Hub.ShowTabPage(0);
    if (w) w->SetItemText(kCtlNetworkStatus, "Select IP Output for Networking");
}

const std::vector<RawNmeaForm::ValueBox>& RawNmeaForm::ValueBoxes() {
    static const std::vector<ValueBox> kBoxes = [] {
        std::vector<ValueBox> boxes;
        for (const Exchange& row : Exchanges())
            if (row.label)
                boxes.push_back(
                    {row.id, row.label, row.group, std::holds_alternative<TimeShown>(row.member)});
        return boxes;
    }();
    return kBoxes;
}

const char* RawNmeaForm::GroupTitle(BoxGroup group) {
    switch (group) {
        case kGroupOwnShip:
            return "Own Ship";
        case kGroupWaypoint:
            return "GPS Waypoint and Route";
        case kGroupInstruments:
            return "Wind, Depth and Instruments";
    }
    return "";
}

std::string RawNmeaForm::LabelOf(int id) {
    for (const ValueBox& box : ValueBoxes())
        if (box.id == id) return box.label;
    if (id == kCtlComPort1) return "COM port 1";
    if (id == kCtlComPort2) return "COM port 2";
    return "box " + std::to_string(id);
}

bool RawNmeaForm::EditPending(int id) const {
    return Changed(m_Texts, m_Shown, id);
}

void RawNmeaForm::ShowHubValues(bool keep_edits) {
    // A box whose text the user changed since it was shown keeps that text
    // (when asked to) until it is taken: it is what they are typing.
    const auto show = [&](int id, std::string text) {
        if (!(keep_edits && EditPending(id))) m_Texts[id] = text;
        m_Shown[id] = std::move(text);
    };
    if (SerialPortSettings* ports = PortSettings(m_Hub)) {
        show(kCtlComPort1, std::to_string(ports->m_CommPort[1]));
        show(kCtlComPort2, std::to_string(ports->m_CommPort[2]));
    }
    for (const Exchange& row : Exchanges()) {
        std::visit(
            Overloaded{
                [&](double kvoNMEA::*m) { show(row.id, StrPrintf("%.*g", DBL_DIG, m_Hub.*m)); },
                [&](float kvoNMEA::*m) {
                    show(row.id, StrPrintf("%.*g", FLT_DIG, double(m_Hub.*m)));
                },
                [&](long kvoNMEA::*m) { show(row.id, std::to_string(m_Hub.*m)); },
                // The direction-to-steer and arrival letters, shown as letters.
                [&](uint8_t kvoNMEA::*m) {
                    const uint8_t c = m_Hub.*m;
                    show(row.id, c >= 32 && c < 127 ? std::string(1, char(c)) : "");
                },
                [&](std::string kvoNMEA::*m) { show(row.id, m_Hub.*m); },
                [&](TimeShown t) { show(row.id, GpsTimeText(m_Hub.*t.member)); },
                [&](int kvoNMEA::*m) {
                    const int on = m_Hub.*m ? 1 : 0;
                    if (!(keep_edits && Changed(m_Checks, m_ShownChecks, row.id)))
                        m_Checks[row.id] = on;
                    m_ShownChecks[row.id] = on;
                },
            },
            row.member);
    }
    if (m_Hub.m_pWindow) m_Hub.m_pWindow->EnableItem(kCtlInsertZda, m_Hub.m_bLogRaw != 0);
}

bool RawNmeaForm::TakeValues(std::string* reason, int* refused_id) {
    // Only what the user changed since it was shown is taken: an untouched
    // box would write back a value the hub has since moved on from, or one
    // rounded to its shown digits. Every change is checked before any member
    // changes: a refused value leaves the hub as it was.
    const auto changed = [this](int id) { return Changed(m_Texts, m_Shown, id); };
    std::string why;
    int bad = 0;
    const auto refuse = [&](int id, std::string text) {
        if (!why.empty()) return;
        why = std::move(text);
        bad = id;
    };
    for (const Exchange& row : Exchanges()) {
        if (!changed(row.id)) continue;
        const std::string& t = m_Texts[row.id];
        std::visit(Overloaded{
                       [&](double kvoNMEA::*) {
                           double v;
                           if (!ParseReal(t, &v)) refuse(row.id, "Please enter a number.");
                       },
                       [&](float kvoNMEA::*) {
                           double v;
                           if (!ParseReal(t, &v) || std::fabs(v) > FLT_MAX)
                               refuse(row.id, "Please enter a number.");
                       },
                       [&](long kvoNMEA::*) {
                           long v;
                           if (!ParseWhole(t, &v)) refuse(row.id, "Please enter an integer.");
                       },
                       [&](std::string kvoNMEA::*) {
                           if (row.max_chars && t.size() > row.max_chars)
                               refuse(row.id, StrPrintf("Enter no more than %zu characters.",
                                                        row.max_chars));
                       },
                       [&](auto) {},
                   },
                   row.member);
    }
    long com[3] = {0, 0, 0};
    SerialPortSettings* ports = PortSettings(m_Hub);
    for (int port : {1, 2}) {
        const int id = port == 1 ? kCtlComPort1 : kCtlComPort2;
        if (ports && changed(id) && !ParseWhole(m_Texts[id], &com[port]))
            refuse(id, "Please enter an integer.");
    }
    if (!why.empty()) {
        if (reason) *reason = why;
        if (refused_id) *refused_id = bad;
        return false;
    }

    for (int port : {1, 2}) {
        const int id = port == 1 ? kCtlComPort1 : kCtlComPort2;
        if (!ports || !changed(id)) continue;
        ports->m_CommPort[port] = static_cast<int>(com[port]);
        m_Shown[id] = m_Texts[id];
    }
    for (const Exchange& row : Exchanges()) {
        if (std::holds_alternative<int kvoNMEA::*>(row.member)) {
            if (!Changed(m_Checks, m_ShownChecks, row.id)) continue;
            m_Hub.*std::get<int kvoNMEA::*>(row.member) = m_Checks[row.id] ? 1 : 0;
            m_ShownChecks[row.id] = m_Checks[row.id];
            continue;
        }
        if (!changed(row.id)) continue;
        const std::string t = m_Texts[row.id];
        std::visit(Overloaded{
                       [&](double kvoNMEA::*m) { ParseReal(t, &(m_Hub.*m)); },
                       [&](float kvoNMEA::*m) {
                           double v = 0;
                           ParseReal(t, &v);
                           m_Hub.*m = static_cast<float>(v);
                       },
                       [&](long kvoNMEA::*m) { ParseWhole(t, &(m_Hub.*m)); },
                       [&](uint8_t kvoNMEA::*m) { m_Hub.*m = t.empty() ? 0 : uint8_t(t[0]); },
                       [&](std::string kvoNMEA::*m) { m_Hub.*m = t; },
                       // The UTC box is shown only: what is typed there is not taken.
                       [&](TimeShown) {},
                       [&](int kvoNMEA::*) {},
                   },
                   row.member);
        // Taken: the box is no longer the user's pending edit.
        if (!std::holds_alternative<TimeShown>(row.member)) m_Shown[row.id] = t;
    }
    if (m_Hub.m_pWindow) m_Hub.m_pWindow->EnableItem(kCtlInsertZda, m_Hub.m_bLogRaw != 0);
    return true;
}

bool RawNmeaForm::TakeValuesOrSay() {
    std::string reason;
    int id = 0;
    if (TakeValues(&reason, &id)) return true;
    const auto typed = m_Texts.find(id);
    PostMessagesPanel(
        StrPrintf("Raw NMEA Data: %s \"%s\" was not taken: %s The ship's data "
                  "keep their values.\n",
                  LabelOf(id).c_str(), typed == m_Texts.end() ? "" : typed->second.c_str(),
                  reason.c_str()),
        9, kNotTakenColour);
    return false;
}

bool RawNmeaForm::OnCheckBox(int) {
    return TakeValuesOrSay();
}

bool RawNmeaForm::OnQuit() {
    // The window hides even when a value was refused; the notice says which
    // and that the hub kept its values.
    TakeValuesOrSay();
    return HideIfShown();
}

bool RawNmeaForm::HideIfShown() {
    if (!m_Hub.m_bVisible) return false;
    m_Hub.m_bVisible = 0;
    return true;
}

bool RawNmeaForm::OnShowGotoWpt() {
    m_Hub.m_bShowGotoWpt = 1;
    return OnQuit();
}

bool RawNmeaForm::OnDampenCalibrate() {
    if (m_Hub.m_pView) m_Hub.m_pView->ShowDampeningForm();
    return HideIfShown();
}

RawNmeaForm::Box RawNmeaForm::OnSyncPc() const {
    const std::string caption = ResString(kSyncPCClockToUTC) + "?";
    if (!m_Hub.m_bFixValid) return {ResString(kGPSTimeNotValid), caption};
    // A replayed or simulated ship's time is no clock to set the PC by.
    if (m_Hub.m_ReplayProgress.timer_running)
        return {"The GPS time comes from a replayed log.\nSync function disabled.", caption};
    if (m_Hub.m_bSimulate)
        return {"The GPS time comes from the simulation.\nSync function disabled.", caption};

    CUtcClock clock;
    const int64_t now = CUtcClock::Now();
    const float zone = clock.GetOffsetHours();
    // The hub keeps the GPS time as true UTC: the difference needs no zone.
    const int64_t d = now - m_Hub.m_GpsTime;
    const double magnitude = static_cast<double>(d < 0 ? -d : d);
    std::string text = StrPrintf(
        ("PC (GMT%+.0f)\t= %s\t \n\nPC (UTC)\t\t= %s\nGPS Time\t\t= %s\n\n" +
         ResString(kDifference) + "\t= %s\n\n\n")
            .c_str(),
        double(zone), clock.FormatTimeStyle(clock.LocalNow(), 0).c_str(),
        FormatTimeValue(now, 1, 1, 1).c_str(), FormatTimeValue(m_Hub.m_GpsTime, 1, 1, 1).c_str(),
        CUtils::FormatDuration(magnitude / 3600.0, 0).c_str());
    if (d == 0) return {text + "\t" + ResString(kPCAndGPSAre) + ".", caption};
    const std::string word = ResString(d > 0 ? kFaster : kSlower);
    text +=
        "\t" + StrPrintf(ResString(kPCClockDifference).c_str(), magnitude, word.c_str()) + "\n\n";
    text += "\t" + ResString(kSetPCClockToGPS) + "?";
    return {text, caption, true};
}

std::optional<RawNmeaForm::Box> RawNmeaForm::SetPcClockToGps() const {
    std::string reason;
    if (m_Hub.m_GpsTime > 0 && kvo::clock::Clock().SetUtc(m_Hub.m_GpsTime, &reason))
        return std::nullopt;
    if (reason.empty()) reason = "there is no GPS time";
    return Box{"The PC clock was not set: " + reason +
                   ".\nSetting the clock needs the right to set the system time (the "
                   "CAP_SYS_TIME capability: run KVO as a user who holds it, or keep the clock "
                   "with a time service).",
               ResString(kSyncPCClockToUTC) + "?"};
}
