#include "kvo/view/model/view_past_track.h"

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/weather/pasttrack/track_settings.h"

PastTrackSettingsForm g_DlgPastTrack{g_PastTrackSettings};

ViewPastTrackHost::~ViewPastTrackHost() {
    if (m_Window) m_Window->ViewGone();
}

bool ViewPastTrackHost::SettingsWindowVisible() const {
    return m_Window && m_Window->SettingsWindowVisible();
}

void ViewPastTrackHost::ShowProgress(bool shown) {
    if (m_Window) m_Window->ShowProgress(shown);
}

void ViewPastTrackHost::SetProgress(int percent) {
    if (m_Window) m_Window->SetProgress(percent);
}

std::string ViewPastTrackHost::StatusLine() const {
    return m_Window ? m_Window->StatusLine() : std::string();
}

void ViewPastTrackHost::SetStatusLine(const std::string& text) {
    if (m_Window) m_Window->SetStatusLine(text);
}

// The list shows the folder as it is now; the chart follows.
void ViewPastTrackHost::RefillFileList() {
    if (m_Window) m_Window->RefillFileList();
    m_View.Window().Invalidate();
}

void ViewPastTrackHost::SetTitle(const std::string& title) {
    if (m_Window) m_Window->SetTitle(title);
}

void ViewPastTrackHost::ShowMessage(const std::string& text, const std::string& caption) {
    AskUser(text, caption, UserPrompt::kOk);
}

void ViewPastTrackHost::PostTimeStamp(bool utc) {
    PostMessagesTimeStamp(utc);
}

void ViewPastTrackHost::InvalidateView(bool fullRedraw, bool /*now*/) {
    if (fullRedraw)
        m_View.FullRedraw();
    else
        m_View.Window().Invalidate();
}

void ViewPastTrackHost::SetSaveStatusText(const std::string& text) {
    m_View.Window().SetPaneText(kPaneIdClock, text);
}

void ViewPastTrackHost::SaveWaypointsAndRoutes() {
    SaveOrLoadWaypoints(m_View, true);
    SaveOrLoadRoutes(m_View, true);
}

void ViewPastTrackHost::FlushRawNmeaLog() {
    if (g_NMEA.m_RawLog.is_open()) g_NMEA.m_RawLog.flush();
}

void ViewPastTrackHost::RestartRawNmeaLog() {
    m_View.RestartRawNmeaLog();
}

PastTrackView PastTrackViewOf(const ChartViewModel& view, const kvo::raster::Rect& client) {
    PastTrackView v;
    v.project = [](double lat, double lon, int* x, int* y) {
        return DegreeToViewLogical(lat, lon, x, y) != 0;
    };
    v.client = client;
    v.display_scale = static_cast<uint32_t>(ovGetZoomedDisplayScale());
    v.declutter = view.m_Declutter;
    v.depth_unit = g_NavTools.Depths;
    v.vector_mode3 = g_NavTools.IsVectorMode3();
    v.facts.rotation = ovGetRotAngle();
    v.facts.pick_tolerance = g_PickRadius;
    return v;
}

bool PastTrackShown(const ChartViewModel& view) {
    return view.m_PastTrack && g_ShowPastTrack && g_PastTrackSettings.m_Visible &&
           !g_NavTools.BaseStationMode;
}

std::string PastTrackHoverText(ChartViewModel& view, kvo::raster::Point p) {
    if (!PastTrackShown(view)) return {};
    const auto scale = static_cast<uint32_t>(ovGetZoomedDisplayScale());
    const CPoo* point = FindHoverPoint(*view.m_PastTrack, scale, p.x, p.y);
    return point ? point->GetHoverText() : std::string();
}

bool PastTrackLegendClicked(ChartViewModel& view, kvo::raster::Point p) {
    if (!g_PastTrackSettings.m_ShowScale || g_NavTools.BaseStationMode) return false;
    if (!g_DlgPastTrack.ColourScaleHitTest(p.x, p.y)) return false;
    view.Window().ToggleForm(FormId::kPastTrack);
    return true;
}
