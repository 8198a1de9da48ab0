// The All Routes dialog's GPS side: the route a GPS sends shows as its
// title and names while the capture is on; a loaded route's file goes to
// the GPS as its RTE sentences and then one WPL a mark, one sentence every
// fifth 500 ms tick.

#include <filesystem>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/view/dialogs/routes/all_routes_form.h"
#include "kvo/view/dialogs/routes/gps_send_text.h"

namespace {

constexpr int kMostMarksSent = 5000;

// Kept for the whole run, as the sending step has always kept it; each
// send starts again at its first sentence and its first mark.
struct RouteSendState {
    int ticks = 0;
    int next_row = 0;
    int next_rte = 0;
    bool first_step = true;
    bool rte_phase = true;
};
RouteSendState& SendState() {
    static RouteSendState state;
    return state;
}

void RestartSend(RouteSendState& s) {
    s.next_row = 0;
    s.next_rte = 0;
    s.first_step = true;
    s.rte_phase = true;
}

std::string CountText() {
    const size_t n = g_NMEA.m_GpsWaypoints.size();
    return " [" + (n == 0 ? std::string("none") : std::to_string(n)) + "] ";
}

}  // namespace

void AllRoutesForm::StepProgress() {
    m_Progress += 5;
    if (m_Progress > 100) m_Progress = 0;
}

void AllRoutesForm::FillGpsList() {
    m_GpsRows.clear();
    m_SelectedGps = -1;
    if (!g_NMEA.m_GpsRouteName.empty()) m_GpsRows.push_back({g_NMEA.m_GpsRouteName, "", "", ""});
    if (!g_NMEA.m_GpsRouteWaypointText.empty())
        m_GpsRows.push_back({CountText() + g_NMEA.m_GpsRouteWaypointText, "", "", ""});
}

void AllRoutesForm::OnCaptureGps() {
    if (m_Sending) {
        m_CaptureCaption = "Stop Capture";
        m_Progress = 0;
        m_Sending = false;
        return;
    }
    const bool on = !g_NMEA.m_bCaptureGpsRoute;
    g_NMEA.SwitchGpsRouteCapture(on);
    if (on) {
        m_CaptureCaption = "Stop Capture";
    } else {
        m_CaptureCaption = "Re-Start Capture";
        m_Progress = 0;
    }
    FillGpsList();
}

bool AllRoutesForm::GpsPortReady() {
    // Any of the view's four ports may lead to the GPS.
    return GpsSendPortReady(4, m_AbortRetryIgnore,
                            [this](const std::string& t, const std::string& c) { Tell(t, c); });
}

std::string AllRoutesForm::PrepareSendFile() {
    if (m_SelectedLoaded.size() != 1 || m_LoadedRows.empty()) {
        Tell("Please select a Route in the blue list before trying again",
             "Can't send Route to GPS");
        return {};
    }
    const LoadedRow& row = m_LoadedRows[size_t(*m_SelectedLoaded.begin())];
    row.route->SanitizeName();
    const std::string file = kvo::routes::SafeFileName(row.route->m_Name);
    if (file.empty()) return {};
    const std::string path = m_Folder + "/" + file + ".rte";
    std::error_code ec;
    if (std::filesystem::exists(path, ec) &&
        !kvo::routes::ArchiveCopy(m_Folder + "/", file + ".rte")) {
        const std::string text =
            "This Route already exists in the destination folder\nand could not be "
            "archived.\n\nIf you continue, the original file will be replaced.\n\nDo wish "
            "to continue ...";
        if (!m_AskYesNo || !m_AskYesNo(text, "Failed to Archive \"" + row.name + "\"")) return {};
    }
    return path;
}

void AllRoutesForm::OnRteBtnToGps() {
    if (!GpsPortReady()) return;
    m_CaptureCaption = "Stop Capture";
    m_GpsRows.clear();
    m_SelectedGps = -1;
    BeepClick();
    const std::string path = PrepareSendFile();
    if (path.empty()) return;
    // The route as its file has it on the disk.
    CRoute read;
    if (read.GetFromFile(path) < 0) {
        Tell("The route file \"" + path + "\" cannot be read; nothing was sent.",
             "Can't send Route to GPS");
        return;
    }
    const int style = g_NavTools.Coordinates;
    std::vector<std::string> names;
    for (const auto& mark : read.TurnMarks()) {
        if (int(m_GpsRows.size()) >= kMostMarksSent) break;
        GpsRow row;
        row.name = GpsSendName(mark->m_Name);
        row.lat = CUtils::FormatCoordinate(mark->m_Lat, "lat", style, 4);
        row.lon = CUtils::FormatCoordinate(mark->m_Lon, "long", style, 4);
        row.latitude = mark->m_Lat;
        row.longitude = mark->m_Lon;
        names.push_back(row.name);
        m_GpsRows.push_back(row);
    }
    m_RteSentences = RteSentences(names);
    if (m_GpsRows.empty()) return;
    m_Sending = true;
    m_CaptureCaption = "Cancel Send";
    m_SendCaptionShown = true;
    RestartSend(SendState());
}

CRoute* AllRoutesForm::OnGpsToRoute() {
    if (m_SelectedGps < 0 || m_SelectedGps >= int(m_GpsRows.size())) return nullptr;
    std::string name = m_GpsRows[size_t(m_SelectedGps)].name;
    if (name.find("] WPL", 1) != std::string::npos)
        name = m_GpsRows.size() >= 2 && m_SelectedGps > 0
                   ? m_GpsRows[size_t(m_SelectedGps) - 1].name
                   : "GPS-RTE";
    CRoute* route = nullptr;
    if (g_NMEA.m_GpsWaypoints.size() > 1) {
        route = m_Routes.AddNewRoute(0, 0, name);
        if (route) {
            route->m_Colour = 0;
            route->GetFromNMEA();
        }
    }
    FillLoadedList();
    return route;
}

void AllRoutesForm::EndSend() {
    RouteSendState& state = SendState();
    StepProgress();
    g_NMEA.m_bCaptureGpsRoute = 1;
    OnCaptureGps();
    RestartSend(state);
    Tell("Wpt Tx finished", "KVO");
    m_SendCaptionShown = false;
}

void AllRoutesForm::OnTimer() {
    RouteSendState& state = SendState();
    if (m_Sending) {
        if (m_GpsRows.empty()) {
            m_Sending = false;
            state.next_row = 0;
            return;
        }
        if (state.ticks++ != 4) {
            if (state.ticks == 2) StepProgress();
            return;
        }
        state.ticks = 0;
        const int rows = int(m_GpsRows.size());
        if (state.next_row >= rows) {
            EndSend();
            return;
        }
        if (state.first_step) {
            state.first_step = false;
            m_Progress = 0;
        }
        kvo::serial::SerialPort* port = g_NMEA.RolePort(PortRole::kGps);
        if (state.rte_phase) {
            StepProgress();
            const int count = int(m_RteSentences.size());
            m_SendCaption = StrPrintf("Send RTE [%i/%i]", state.next_rte + 1, count);
            if (state.next_rte < count) {
                const std::string& sentence = m_RteSentences[size_t(state.next_rte++)];
                if (g_NMEA.m_bGps) g_NMEA.SendSentence(sentence, port);
            }
            state.rte_phase = state.next_rte < count;
            return;
        }
        GpsRow& row = m_GpsRows[size_t(state.next_row)];
        if (g_NMEA.m_bGps)
            g_NMEA.SendWPL(port, row.name, GpsPositionText(row.latitude),
                           GpsPositionText(row.longitude));
        row.tx = "Y";
        StepProgress();
        m_SendCaption = StrPrintf("[%i/%i] Wpts", state.next_row + 1, rows);
        ++state.next_row;
        return;
    }
    if (!g_NMEA.m_bCaptureGpsRoute) return;
    StepProgress();
    const int selected = m_SelectedGps;
    FillGpsList();
    if (selected < int(m_GpsRows.size())) m_SelectedGps = selected;
    if (g_NMEA.m_bGpsRouteComplete) OnCaptureGps();
}
