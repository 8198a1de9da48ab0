// The chart view's modal dialogs, by their forms and by the view's own
// commands (options sheet, About box, night mode, coverage borders), and the
// quick-info pop-up.

#include <optional>

#include "kvo/view/chart/quick_info_window.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/about/about_report.h"
#include "kvo/view/dialogs/about/dlg_about.h"
#include "kvo/view/dialogs/display/display_view_link.h"
#include "kvo/view/dialogs/display/dlg_display.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/options_sheet.h"
#include "kvo/view/dialogs/options/options_view_link.h"
#include "kvo/view/dialogs/options/ship_display_page.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/layers/own_ship_draw.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/panels/view_navigation.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_devices.h"

// Each dialog family registered its windows' runners with the frame.
int CTesselView::RunModal(DialogForm& form) {
    if (CMainFrame* frame = Frame())
        if (const std::optional<int> result = frame->Forms().RunModal(this, form)) return *result;
    return ViewWindow::RunModal(form);
}

void CTesselView::ShowQuickInfo(const std::string& caption, kvo::raster::Point anchor) {
    if (!m_WindowDC) return;
    // Made on first use, owned by the main window as the view's pop-up.
    if (!m_QuickInfoWindow)
        m_QuickInfoWindow = new cQuickInfo(wxGetTopLevelParent(this), m_QuickInfo);
    m_QuickInfoWindow->ShowNear(caption, *m_WindowDC, this, anchor);
}

void CTesselView::HideQuickInfo() {
    if (m_QuickInfoWindow) m_QuickInfoWindow->Hide();
}

bool CTesselView::QuickInfoShown() const {
    return m_QuickInfoWindow && m_QuickInfoWindow->IsShown();
}

namespace {

// The options sheet's view of the chart view.
class ViewOptionsLink : public OptionsViewLink {
  public:
    explicit ViewOptionsLink(CTesselView& view) : m_View(view) {}
    ChartViewStoredValues& DisplaySettings() override { return m_View; }
    void SetRedrawChart() override { m_View.m_RedrawChart = true; }
    void ApplyChartUnits() override { m_View.SetChartLibraryUnits(); }
    void SetPerspectiveThroughToggle(bool on) override {
        m_View.m_Perspective = on ? 0 : 1;
        m_View.m_PerspectiveBarSet = false;
        OnTogglePerspectiveOverheadView(m_View, {kCmdTogglePerspective});
    }
    void ShowPastTrackWindow() override { m_View.ShowForm(FormId::kPastTrack); }
    int AisPortComNumber() const override { return m_View.m_Ports.AisComNumber(); }
    bool DrawOwnShipPreview(kvo::raster::DC& dc, const OwnShipSample& sample) override {
        DrawnShipRecord ship;
        ship.lng = sample.longitude;
        ship.lat = sample.latitude;
        ship.heading = sample.heading;
        ship.stw = sample.speed_through_water;
        ship.sog = sample.speed_over_ground;
        ship.direction = sample.course_over_ground;
        ship.app_wind_speed = sample.apparent_wind_speed;
        ship.app_wind_angle = sample.apparent_wind_angle;
        ship.true_wind_speed = sample.true_wind_speed;
        ship.true_wind_angle = sample.true_wind_direction;
        ship.radar_cursor_lat = sample.spare[0];
        ship.radar_cursor_lng = sample.spare[1];
        ::DrawOwnShipPreview(dc, ship, dc.ClipBox());
        return true;
    }

  private:
    CTesselView& m_View;
};

// The display dialogs' view of the chart view. The data panels whose
// colours follow the night scheme are not part of the view yet: until they
// are, there is nothing of theirs to recolour.
class ViewDisplayLink : public DisplayViewLink {
  public:
    explicit ViewDisplayLink(CTesselView& view) : m_View(view) {}
    ChartViewStoredValues& DisplaySettings() override { return m_View; }
    int& ColourScheme() override { return m_View.m_ColourScheme; }
    void SetRedrawChart() override { m_View.m_RedrawChart = true; }
    void InvalidateView() override { m_View.Invalidate(); }
    void RepaintNow() override {
        m_View.Invalidate();
        m_View.Update();
    }
    void SetPanelBackground(Panel panel, uint32_t colour) override {
        const int kind = panel == kTargetsPanel      ? ::kTargetsPanel
                         : panel == kNavigationPanel ? ::kNavPanel
                                                     : ::kN2DPanel;
        ::SetPanelBackground(m_View, kind, colour);
    }
    void SetWindPanelNightColours(bool on) override { ::SetWindPanelNightColours(m_View, on); }
    void RefreshDestinationPanel() override { ::RefreshDestinationPanel(m_View); }

  private:
    CTesselView& m_View;
};

}  // namespace

void CTesselView::OpenOptions() {
    OpenOptionsAt(-1);
}

void CTesselView::OpenConversions() {
    OpenOptionsAt(CDlgOptionsForm::kConversions);
}

void CTesselView::OpenOptionsAt(int page) {
    ViewOptionsLink link(*this);
    CDlgOptionsForm sheet(link);
    sheet.CopyIn();
    CDlgOptions dialog(wxGetTopLevelParent(this), sheet);
    if (page >= 0) dialog.ShowPage(page);
    sheet.Finish(dialog.RunModal());
    FullRedraw();
}

// The report is built afresh each time: it probes the ports as they are now.
void CTesselView::ShowAbout() {
    const kvo::serial::SerialPortMap ports(kvo::profile::AppProfile());
    AboutInputs in;
    if (m_pDoc) {
        in.title = m_pDoc->GetTitle();
        in.version = m_pDoc->m_Version;
    }
    // The ports the program holds are named as its own; the probe opens
    // only the others.
    in.program_ports = &m_Ports;
    in.port_map = &ports;
    in.pickwell_path = g_PickwellPath;
    in.chart_dest_path = g_ChartDestPath;
    CAboutDialog dialog(wxGetTopLevelParent(this));
    dialog.About().m_Report = BuildAboutReport(in);
    dialog.About().m_PickwellPath = g_PickwellPath;
    dialog.DoModal();
}

void CTesselView::RunNightModeForm() {
    ViewDisplayLink link(*this);
    CDlgNightModeForm night(link);
    CDlgNightMode dialog(wxGetTopLevelParent(this), night);
    night.OnEnd(dialog.RunModal() == kvo::view::kResultOk);
}

void CTesselView::RunCoverageBordersForm() {
    ViewDisplayLink link(*this);
    CDlgCoverageBordersForm borders(link);
    CDlgCoverageBorders dialog(wxGetTopLevelParent(this), borders);
    dialog.RunModal();
    borders.AfterRun();
}

std::unique_ptr<DisplayViewLink> CTesselView::MakeDisplayLink() {
    return std::make_unique<ViewDisplayLink>(*this);
}
