#include "kvo/view/dialogs/rawnmea/raw_nmea_form.h"

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <variant>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/res/string_table.h"
#include "platform/clock/system_clock.h"

namespace {

// One control bound to one member, as the framework's exchanges of its type
// show and read it: doubles with 15 significant digits, floats with 6,
// whole numbers, a letter, a text (at most `max_chars` when not 0) or a
// check state.
using Member = std::variant<double kvoNMEA::*, float kvoNMEA::*, long kvoNMEA::*,
                            uint8_t kvoNMEA::*, std::string kvoNMEA::*, int kvoNMEA::*>;
struct Exchange {
    int id;
    Member member;
    size_t max_chars = 0;
};

// The window's exchanges in their order; the check boxes are the int members.
const std::vector<Exchange>& Exchanges() {
    using H = kvoNMEA;
    static const std::vector<Exchange> kRows = {
        {1014, &H::m_Lng},
        {1013, &H::m_Lat},
        {1012, &H::m_Hdg},
        {1024, &H::m_Stw},
        {1008, &H::m_Cog},
        {1023, &H::m_Sog},
        {1034, &H::m_WptLat},
        {1035, &H::m_WptLng},
        {1036, &H::m_WptName},
        {1037, &H::m_WptNumber},
        {1039, &H::m_WptTime},
        {1033, &H::m_WptEta},
        {1040, &H::m_WptTtg},
        {1031, &H::m_WptBearing},
        {1038, &H::m_WptRange},
        {1041, &H::m_WptVmg},
        {1042, &H::m_WptVmgText},
        {1043, &H::m_WptXte},
        {1022, &H::m_RteToNumber},
        {1032, &H::m_WptSteer},
        {1030, &H::m_WptArrived},
        {1019, &H::m_RteFromName, 10},
        {1020, &H::m_RteFromNumber},
        {1021, &H::m_RteToName, 10},
        {1017, &H::m_TimeZone},
        {1026, &H::m_WindAppSpeed},
        {1027, &H::m_WindAppAngle},
        {1028, &H::m_WindTrueSpeed},
        {1029, &H::m_WindTrueAngle},
        {1010, &H::m_DepthTransducer},
        {1009, &H::m_DepthKeel},
        {1044, &H::m_DepthWater},
        {1015, &H::m_Volts},
        {1011, &H::m_Elapsed},
        {kCtlOutAPA, &H::m_bOutAPA},
        {kCtlOutAPB, &H::m_bOutAPB},
        {kCtlOutRMCRMB, &H::m_bOutRMCRMB},
        {kCtlOutBWRBWC, &H::m_bOutBWRBWC},
        {kCtlOutBODXTE, &H::m_bOutBODXTE},
        {kCtlOutRTE, &H::m_bOutRTE},
        {kCtlOutWPL, &H::m_bOutWPL},
        {kCtlOutAllWind, &H::m_bOutAllWind},
        {kCtlLogRaw, &H::m_bLogRaw},
        {1016, &H::m_WaterTemp},
        {1089, &H::m_nAisReceived},
        {1090, &H::m_nSkipped},
        {kCtlMultiplex, &H::m_bMultiplex},
        {kCtlAis, &H::m_bAis},
        {kCtlAutopilot, &H::m_bAutopilot},
        {kCtlGps, &H::m_bGps},
        {kCtlNasaThreshold, &H::m_NasaThreshold},
        {kCtlInsertZda, &H::m_bInsertZda},
        {1057, &H::m_Altitude},
        {1055, &H::m_Rudder},
        {1056, &H::m_Rudder2},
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

SerialPortSettings* PortSettings(kvoNMEA& hub) {
    SerialPortControl* ports = hub.m_pView ? hub.m_pView->Ports() : nullptr;
    return ports ? &ports->PortSettings() : nullptr;
}

}  // namespace

const std::vector<std::string>& RawNmeaForm::TabPages() {
    static const std::vector<std::string> kPages = {"COM", "NMEA " + ResString(36139),
                                                    ResString(36162), ResString(36177)};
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
    // The first page (the lists are filled from Lists() as the window makes
    // them), then the status line's hint.
    m_Hub.ShowTabPage(0);
    if (w) w->SetItemText(kCtlNetworkStatus, "Select IP Output for Networking");
}

void RawNmeaForm::ShowHubValues() {
    if (SerialPortSettings* ports = PortSettings(m_Hub)) {
        m_Texts[kCtlComPort1] = std::to_string(ports->m_CommPort[1]);
        m_Texts[kCtlComPort2] = std::to_string(ports->m_CommPort[2]);
    }
    for (const Exchange& row : Exchanges()) {
        std::visit(
            Overloaded{
                [&](double kvoNMEA::*m) { m_Texts[row.id] = StrPrintf("%.*g", DBL_DIG, m_Hub.*m); },
                [&](float kvoNMEA::*m) {
                    m_Texts[row.id] = StrPrintf("%.*g", FLT_DIG, double(m_Hub.*m));
                },
                [&](long kvoNMEA::*m) { m_Texts[row.id] = std::to_string(m_Hub.*m); },
                // The direction-to-steer and arrival letters, shown as letters.
                [&](uint8_t kvoNMEA::*m) {
                    const uint8_t c = m_Hub.*m;
                    m_Texts[row.id] = c >= 32 && c < 127 ? std::string(1, char(c)) : "";
                },
                [&](std::string kvoNMEA::*m) { m_Texts[row.id] = m_Hub.*m; },
                [&](int kvoNMEA::*m) { m_Checks[row.id] = m_Hub.*m ? 1 : 0; },
            },
            row.member);
    }
    m_Texts[kCtlUtc] = GpsTimeText(m_Hub.m_GpsTime);
    if (m_Hub.m_pWindow) m_Hub.m_pWindow->EnableItem(kCtlInsertZda, m_Hub.m_bLogRaw != 0);
}

bool RawNmeaForm::TakeValues(std::string* reason) {
    // Every value is checked before any member changes: a refused value
    // leaves the hub as it was.
    const auto text = [this](int id) {
        auto it = m_Texts.find(id);
        return it == m_Texts.end() ? std::string() : it->second;
    };
    std::string why;
    for (const Exchange& row : Exchanges()) {
        if (!why.empty()) break;
        std::visit(Overloaded{
                       [&](double kvoNMEA::*) {
                           double v;
                           if (!ParseReal(text(row.id), &v)) why = "Please enter a number.";
                       },
                       [&](float kvoNMEA::*) {
                           double v;
                           if (!ParseReal(text(row.id), &v) || std::fabs(v) > FLT_MAX)
                               why = "Please enter a number.";
                       },
                       [&](long kvoNMEA::*) {
                           long v;
                           if (!ParseWhole(text(row.id), &v)) why = "Please enter an integer.";
                       },
                       [&](std::string kvoNMEA::*) {
                           if (row.max_chars && text(row.id).size() > row.max_chars)
                               why = StrPrintf("Enter no more than %zu characters.", row.max_chars);
                       },
                       [&](auto) {},
                   },
                   row.member);
    }
    long com1 = 0, com2 = 0;
    SerialPortSettings* ports = PortSettings(m_Hub);
    if (why.empty() && ports &&
        (!ParseWhole(text(kCtlComPort1), &com1) || !ParseWhole(text(kCtlComPort2), &com2)))
        why = "Please enter an integer.";
    if (!why.empty()) {
        if (reason) *reason = why;
        return false;
    }

    if (ports) {
        ports->m_CommPort[1] = static_cast<int>(com1);
        ports->m_CommPort[2] = static_cast<int>(com2);
    }
    for (const Exchange& row : Exchanges()) {
        const std::string t = text(row.id);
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
                       [&](int kvoNMEA::*m) { m_Hub.*m = m_Checks[row.id] ? 1 : 0; },
                   },
                   row.member);
    }
    // The UTC box is shown only: what is typed there is not taken.
    if (m_Hub.m_pWindow) m_Hub.m_pWindow->EnableItem(kCtlInsertZda, m_Hub.m_bLogRaw != 0);
    return true;
}

bool RawNmeaForm::OnCheckBox(int) {
    return TakeValues();
}

bool RawNmeaForm::OnQuit() {
    TakeValues();
    if (!m_Hub.m_bVisible) return false;
    m_Hub.m_bVisible = 0;
    return true;
}

bool RawNmeaForm::OnShowGotoWpt() {
    m_Hub.m_bShowGotoWpt = 1;
    return OnQuit();
}

RawNmeaForm::Box RawNmeaForm::OnSyncPc() const {
    const std::string caption = ResString(35707) + "?";
    if (!m_Hub.m_bFixValid) return {ResString(35709), caption};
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
        ("PC (GMT%+.0f)\t= %s\t \n\nPC (UTC)\t\t= %s\nGPS Time\t\t= %s\n\n" + ResString(36049) +
         "\t= %s\n\n\n")
            .c_str(),
        double(zone), clock.FormatTimeStyle(clock.LocalNow(), 0).c_str(),
        FormatTimeValue(now, 1, 1, 1).c_str(), FormatTimeValue(m_Hub.m_GpsTime, 1, 1, 1).c_str(),
        CUtils::FormatDuration(magnitude / 3600.0, 0).c_str());
    if (d == 0) return {text + "\t" + ResString(37182) + ".", caption};
    const std::string word = ResString(d > 0 ? 36064 : 36195);
    text += "\t" + StrPrintf(ResString(37183).c_str(), magnitude, word.c_str()) + "\n\n";
    text += "\t" + ResString(35708) + "?";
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
               ResString(35707) + "?"};
}
