#include "kvo/view/model/view_past_track.h"

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_seams.h"

PastTrackSettingsForm g_DlgPastTrack;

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
    v.displayScale = static_cast<uint32_t>(ovGetZoomedDisplayScale());
    v.declutter = view.m_Declutter;
    v.depthUnit = g_NavTools.Depths;
    v.vectorMode3 = g_NavTools.IsVectorMode3();
    v.facts.rotation = ovGetRotAngle();
    v.facts.pickTolerance = g_PickRadius;
    return v;
}
