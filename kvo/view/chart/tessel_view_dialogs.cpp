// The modal dialogs the chart view runs, and what they are given of it.

#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/about/about_report.h"
#include "kvo/view/dialogs/about/dlg_about.h"
#include "kvo/view/dialogs/display/display_view_link.h"
#include "kvo/view/dialogs/display/dlg_display.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/options/dlg_options.h"
#include "kvo/view/dialogs/options/options_sheet.h"
#include "kvo/view/dialogs/options/options_view_link.h"
#include "kvo/view/model/command_handlers.h"
#include "kvo/view/model/command_ids.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_devices.h"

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
    void ShowPastTrackWindow() override {
        if (!m_View.FormShown(FormId::kPastTrack)) m_View.ToggleForm(FormId::kPastTrack);
    }
    // The view opens no serial port at start-up yet, so no port is the
    // AIS port.
    int AisPortComNumber() const override { return 0; }
    // The own ship is not drawn by the view yet: the page shows no preview.
    bool DrawOwnShipPreview(kvo::raster::DC&, const OwnShipSample&) override { return false; }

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
    void SetPanelBackground(Panel, uint32_t) override {}
    void SetWindPanelNightColours(bool) override {}
    void RefreshDestinationPanel() override {}

  private:
    CTesselView& m_View;
};

}  // namespace

void CTesselView::OpenOptions() {
    ViewOptionsLink link(*this);
    CDlgOptionsForm sheet(link);
    sheet.CopyIn();
    CDlgOptions dialog(wxGetTopLevelParent(this), sheet);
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
