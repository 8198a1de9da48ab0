// The All Waypoints dialog's GPS side: the waypoints a GPS sends appear one
// a tick while the capture is on; a list goes to the GPS one WPL every
// fifth tick (2.5 s), from the list's own positions at full precision.

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "kvo/view/dialogs/routes/all_waypoints_form.h"
#include "kvo/view/dialogs/routes/gps_send_text.h"

namespace {

// Kept for the whole run, as the sending step has always kept it: the tick
// counter paces every send; the position restarts with each send.
struct WaypointSendState {
    // Index of the next row to send, from 0 up to the number of rows.
    int position = 0;
    // Runs from 0 to 4 between rows, and only while sending. A cancel does not reset it: stopped
    // after three ticks, the next send puts out its first row on its second tick.
    int ticks = 0;
    bool first_send = true;  // of the program run: it narrows the list's columns
};
// One state for all forms of the run, so closing and opening the dialog neither resets the pace
// nor narrows the columns again.
WaypointSendState& SendState() {
    static WaypointSendState state;
    return state;
}

// Keeps each position twice: as text with four decimals in the user's coordinate style for the
// list, and as the untouched doubles for sending and saving. The other columns are left empty for
// the caller.
AllWaypointsForm::GpsRow RowOf(const std::string& name, double lat, double lon) {
    const int style = g_NavTools.Coordinates;
    AllWaypointsForm::GpsRow row;
    row.name = name;
    row.lat = CUtils::FormatCoordinate(lat, "lat", style, 4);
    row.lon = CUtils::FormatCoordinate(lon, "long", style, 4);
    row.latitude = lat;
    row.longitude = lon;
    return row;
}

}  // namespace

void AllWaypointsForm::StartRunForTests() {
    SendState() = WaypointSendState();
}

// 100 is still shown; the step after it would be 105 and goes back to 0.
void AllWaypointsForm::StepProgress() {
    m_Progress += 5;
    if (m_Progress > 100) m_Progress = 0;
}

// One button with two meanings. During a send it only ends the send and leaves the hub's capture
// flag alone; otherwise it flips the capture.
void AllWaypointsForm::OnStopCapture() {
    if (m_GpsSending) {
        m_CaptureCaption = "Re-Start Capture";
        m_Progress = 0;
        m_GpsSending = false;
    } else {
        const bool on = !g_NMEA.m_bCaptureGpsWaypoints;
        g_NMEA.SwitchGpsWaypointCapture(on);
        if (on) {
            m_CaptureCaption = "Stop Capture";
            g_NMEA.m_GpsRouteWaypointText.clear();
            g_NMEA.m_GpsRouteName.clear();
            m_GpsRows.clear();
            // The rows and the received waypoints must be emptied together, because `OnTimer` uses
            // the number of rows as the index of the next one to take. With only the rows cleared,
            // the old waypoints would all be listed again.
            g_NMEA.m_GpsWaypoints.clear();
            if (g_NMEA.m_bGps) g_NMEA.SendMagellanCommand(2, g_NMEA.RolePort(PortRole::kGps));
        } else {
            m_CaptureCaption = "Re-Start Capture";
            m_Progress = 0;
        }
    }
    // Needs at least two rows, whichever branch ran.
    m_GpsSaveEnabled = m_GpsRows.size() > 1;
}

bool AllWaypointsForm::GpsPortReady() {
    // The waypoint send looks at the first two ports, as it always has.
    return GpsSendPortReady(2, m_AbortRetryIgnore,
                            [this](const std::string& t, const std::string& c) { Tell(t, c); });
}

void AllWaypointsForm::OnSendToGps() {
    if (!GpsPortReady()) return;
    const std::string file = GetSelectedFileName();
    m_CaptureCaption = "Stop Capture";
    m_GpsRows.clear();
    const size_t s = m_SelectedWaypoints.size();
    const bool f = m_SelectedFile >= 0;
    std::vector<GpsRow> rows;
    // A single selected waypoint counts only when no file is selected. With one waypoint and
    // club.wpt both selected, the whole file is sent; with two waypoints selected, just those two.
    if (s > 1 || (s == 1 && (!f || file.empty()))) {
        BeepClick();
        for (int r : m_SelectedWaypoints) {
            const CWaypoint* wp = RowWaypoint(r);
            rows.push_back(RowOf(GpsSendName(wp->name), wp->lat, wp->lon));
        }
    } else if (!file.empty() && f) {
        BeepClick();
        // The file as it is on the disk, loaded or not.
        std::vector<std::unique_ptr<CWaypoint>> read;
        kvo::routes::ReadWaypointFile(CUtils::ResolveNoCase(m_Folder, file), read);
        for (const auto& wp : read) rows.push_back(RowOf(GpsSendName(wp->name), wp->lat, wp->lon));
    } else {
        BeepIfEnabled(800, 300);
        return;
    }
    m_GpsRows = std::move(rows);
    // A file without waypoints leaves the list empty and starts no send.
    if (m_GpsRows.empty()) return;
    m_GpsSending = true;
    m_CaptureCaption = "Cancel Send";
    // Only the position starts again; the tick count carries over.
    SendState().position = 0;
}

void AllWaypointsForm::OnSaveGpsList() {
    const std::string stem = CUtils::MakeNextFileName(m_Folder, "GPS", ".wpt", 1);
    if (stem.empty()) {
        Tell("No free file name is left for the GPS waypoints.", "KVO Message");
        return;
    }
    const std::string path = m_Folder + stem + ".wpt";
    // Holds the settings common to all the saved waypoints; each one is a copy that then gets its
    // own name, position and note.
    CWaypoint scratch;
    scratch.crossed = 0;
    scratch.label = 7;
    scratch.size = 0;
    scratch.scale = 1;
    scratch.clr_back = 0x00646464;  // RGB 100, 100, 100
    scratch.save_in_default = 0;
    std::vector<std::unique_ptr<CWaypoint>> made;
    std::vector<CWaypoint*> out;
    for (const GpsRow& row : m_GpsRows) {
        auto wp = std::make_unique<CWaypoint>(scratch);
        wp->name = row.name;
        wp->lat = row.latitude;
        wp->lon = row.longitude;
        wp->note = row.txt;
        wp->shape = kvo::routes::LenientInt(row.shape);
        wp->arr_utc = kvo::routes::LenientInt64(row.utc);
        // The address is taken before the move. Moving hands over ownership and leaves the
        // waypoint where it is, so the pointer stays valid for the write.
        out.push_back(wp.get());
        made.push_back(std::move(wp));
    }
    std::string error;
    if (!kvo::routes::WriteWaypointFile(path, out, &error)) {
        Tell("The GPS waypoints could not be saved to \"" + path + "\": " + error, "KVO Message");
        return;
    }
    ListFolder();
}

// A send has priority: while one runs, received waypoints wait in the hub and are not listed.
void AllWaypointsForm::OnTimer() {
    WaypointSendState& state = SendState();
    if (m_GpsSending) {
        if (m_GpsRows.empty()) {
            m_GpsSending = false;
            state.position = 0;
            return;
        }
        // The old value is compared, so counts 0 to 3 return and the fifth tick, finding 4, goes
        // on and starts the count again.
        if (state.ticks++ != 4) return;
        state.ticks = 0;
        const int rows = int(m_GpsRows.size());
        if (state.position < rows) {
            // Done when the first row goes out, not when the send is started, so a send cancelled
            // before that leaves the narrowing for the next one.
            if (state.first_send) {
                state.first_send = false;
                if (m_SetGpsColumnWidths) m_SetGpsColumnWidths({55, 74, 79, 0, 27, 0, 0});
            }
            GpsRow& row = m_GpsRows[size_t(state.position)];
            if (m_ShowGpsRow) m_ShowGpsRow(state.position);
            if (g_NMEA.m_bGps)
                g_NMEA.SendWPL(g_NMEA.RolePort(PortRole::kGps), row.name,
                               GpsPositionText(row.latitude), GpsPositionText(row.longitude));
            row.txt = "Tx";
            StepProgress();
            m_GpsCaption = StrPrintf("[%i/%i] Wpts", state.position + 1, rows);
            ++state.position;
        }
        // Checked in the same tick as the last row, so the end is reported at once and not five
        // ticks later.
        if (state.position >= rows) {
            g_NMEA.m_bCaptureGpsWaypoints = 0;
            // `m_GpsSending` must still be true here, so that the call takes the branch that ends
            // a send. Cleared beforehand, with the capture flag just set to 0, the same call would
            // switch the capture on and empty the list.
            OnStopCapture();
            m_GpsSending = false;
            state.position = 0;
            Tell("Wpt Tx finished", "KVO");
        }
        return;
    }
    if (!g_NMEA.m_bCaptureGpsWaypoints) return;
    // Moves on each tick of the capture, whether or not a waypoint has come in.
    StepProgress();
    const size_t n = m_GpsRows.size();
    m_GpsCaption = StrPrintf("[%i] ", int(n)) + "GPS Wpts";
    const auto& received = g_NMEA.m_GpsWaypoints;
    // The row count doubles as the read position: with 2 rows listed, entry 2 is the next one, and
    // it exists only once three have been received.
    if (received.size() <= n) return;
    const CGpsWaypoint& w = *received[n];
    GpsRow row = RowOf(StrPrintf("%i.", int(n) + 1) + w.m_Name, w.m_Lat, w.m_Lng);
    row.alt = StrPrintf("%5.1f", double(w.m_Altitude));
    row.txt = w.m_Comment;
    // Symbol and number are kept as text in the row; `OnSaveGpsList` turns them back into numbers
    // for the file.
    row.shape = StrPrintf("%i", w.m_Symbol);
    row.utc = StrPrintf("%i", w.m_Number);
    m_GpsRows.push_back(row);
}
