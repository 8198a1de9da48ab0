// The chart view's targets: their start-up, the Acquired Targets form's
// link to the view, the manual-target pick on the chart and the hover
// selection.

#include "kvo/view/model/view_targets.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_display.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/targets/target_layer.h"
#include "kvo/view/targets/targets_startup.h"

namespace {

class ViewRadarLink : public RadarViewLink {
  public:
    explicit ViewRadarLink(ChartViewModel& view) : m_View(view) {}
    void CentreChartAt(int north, int east) override { m_View.CentreChartAt(north, east); }
    // The pick modes only change the cursor; the normal one ends any mode.
    void SetMouseMode(int mode) override {
        if (mode == kCursorPickPosition1 || mode == kCursorPickPosition2)
            g_CursorId = mode;
        else
            m_View.SetMode(kModeNormal);
    }
    // The elastic line stops; the range-and-bearing legs measured so far
    // stay, so the next click goes on from the last point.
    void ResetRubberBand() override { m_View.StopRubberBand(); }
    void RedrawChart() override { m_View.FullRedraw(); }
    void ShowCursorForm() override { m_View.Window().ShowForm(FormId::kCursor); }
    void RunConversions() override { m_View.Window().OpenConversions(); }
    void SetManOverBoardButtonImage(int icon) override {
        m_View.Window().SetToolBarImage(kCmdManOverBoard, icon);
    }
    // The panel's details and the base station's navigation line measure
    // from it; the ship's number tells a new record at the same address.
    void ShowSelectedTarget(CTargets* target) override {
        if (!m_View.m_DataPanels) return;
        m_View.m_DataPanels->panels[kTargetsPanel].m_pTarget = target;
        m_View.m_NavState.shown_mmsi = target ? target->m_Mmsi : 0;
    }

  private:
    ChartViewModel& m_View;
};

}  // namespace

std::unique_ptr<RadarViewLink> MakeRadarViewLink(ChartViewModel& view) {
    return std::make_unique<ViewRadarLink>(view);
}

void ChartViewModel::StartTargets() {
    StartTargetServices(g_NMEA, g_Radar);
    g_Radar.m_pView = m_RadarLink.get();
}

bool ChartViewModel::PickManualTargetPosition(kvo::raster::Point p) {
    if (g_CursorId != kCursorPickPosition1 && g_CursorId != kCursorPickPosition2) return false;
    double lat = 0.0, lon = 0.0;
    // A click above the horizon of the perspective view picks nothing; the
    // pick waits for a click on the chart.
    if (PositionAt(p, &lat, &lon)) g_Radar.OnChartPick(lat, lon);
    return true;
}

std::string ChartViewModel::HoverTarget(kvo::raster::Point p, bool select) {
    // The targets' rectangles are in the layer's y-up logical coordinates.
    const int height = Window().ClientRect().Height();
    CTargets* t = m_TargetLayer->HitTestTarget(p.x, height - p.y);
    if (!t) return {};
    if (select && t != g_Radar.GetSelectedTarget()) {
        g_Radar.SetSelectedTarget(t);
        Window().Invalidate();
    }
    return t->GetInfoText(g_NMEA.m_Lat, g_NMEA.m_Lng, g_NMEA.m_Cog, g_NMEA.m_Sog,
                          g_TargetDisplay.TRGTS_CPA_time, g_TargetDisplay.TRGTS_CPA_dist);
}
