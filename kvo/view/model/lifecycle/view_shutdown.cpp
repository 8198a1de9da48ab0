// The view's window-destroy: the shut-down table (view_lifecycle.cpp) run on
// this view. Every timer stops first; the saves run only for a view whose
// start-up ran, as only then were the lists, the panels and the past track
// read in to be written back.

#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/routes/race_start_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/lifecycle/view_lifecycle.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/routes/view_routes.h"
#include "kvo/view/model/view_past_track.h"
#include "platform/profile/profile_store.h"

namespace {

class ChartViewShutdown : public ViewShutdownHost {
  public:
    explicit ChartViewShutdown(ChartViewModel& view) : m_View(view) {}

    void KillTimer(int id) override { m_View.Window().KillTimer(id); }
    void RestoreSystemColours() override {
        // Only a night scheme changed the window colours.
        if (Started() && m_View.m_ColourScheme != 0)
            CUtils::ApplySystemColours(m_View.m_UserColours.data());
    }
    void LogPastTrackOnExit() override {
        if (Started() && m_View.m_PastTrack) m_View.m_PastTrack->LogPastTrackOnExit(1);
    }
    void SaveLastTrack() override {
        if (Started() && m_View.m_PastTrack) m_View.m_PastTrack->SaveLastTrack();
    }
    void FlushPastTrack() override {
        if (Started() && m_View.m_PastTrack) m_View.m_PastTrack->FlushPastTrack(false, false);
        if (Started()) g_DlgPastTrack.OnDestroy(kvo::profile::AppProfile());
    }
    void SaveWaypoints() override {
        // The closing save also lists the waypoints that belong to no file.
        if (Started()) m_View.m_Waypoints.SaveOrLoadWaypoints(true, true);
    }
    void DeleteAllWaypoints() override {
        // The Race Start form's marks are the list's waypoints.
        if (g_DlgRaceStart.m_pWaypoints == &m_View.m_Waypoints) g_DlgRaceStart.Detach();
        if (Started()) m_View.m_Waypoints.DeleteAllWaypoints();
    }
    void DestroyPanels() override {
        if (!m_View.m_DataPanels) return;
        ViewDataPanels& made = *m_View.m_DataPanels;
        // Lines posted from here on go where they went before the panels.
        made.sink.reset();
        for (int kind = 0; kind < kPanelCount; ++kind)
            made.panels[kind].OnDestroy(kvo::profile::AppProfile(),
                                        m_View.Window().PanelWindowRect(kind));
        m_View.Window().DestroyPanelWindows();
    }
    void DestroyPanelMenu() override {
        m_View.Window().DestroyPanelMenuWindow();
        m_View.m_DataPanels.reset();
    }
    void SaveCanvasWindow() override {
        if (Started()) ::SaveCanvasWindow(kvo::profile::AppProfile(), m_View.Window().ScreenRect());
    }
    void SaveGribSettings() override { m_View.Window().StopWeatherWindows(); }
    void RemoveAllRoutes() override {
        if (Started()) SaveAndRemoveAllRoutes(m_View);
    }

  private:
    bool Started() const { return m_View.StartupDone(); }
    ChartViewModel& m_View;
};

}  // namespace

void ChartViewModel::OnDestroy() {
    if (g_NMEA.m_RawLog.is_open()) g_NMEA.m_RawLog.close();
    ChartViewShutdown host(*this);
    RunViewShutdown(host);
}
