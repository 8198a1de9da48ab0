// The start-up's "preparing data panels" step and the 1999 ms tick's title
// and ship's data panel.

#include "kvo/view/model/panels/view_data_panels.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/view/model/app_title.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/view_past_track.h"
#include "kvo/view/panels/ship_data_panel.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/raster.h"

namespace {

constexpr const char* kWindowsSection = "Settings\\Windows";
// "VPScaleFactor" is in percent of the panels' normal text size.
constexpr int kDefaultScalePercent = 150;

}  // namespace

// The panels are built from the log and the menu from the panels, so the struct must go on
// declaring log, panels and menu in that order.
ViewDataPanels::ViewDataPanels(const std::string& data_root, float text_scale,
                               ChartViewStoredValues& view)
    : log(data_root), panels(log, text_scale), menu(panels, view) {}

void CreateDataPanels(ChartViewModel& view) {
    if (view.m_DataPanels) return;
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    const int percent = profile.GetInt(kWindowsSection, "VPScaleFactor", kDefaultScalePercent);
    // A stored 120 gives a text scale of 1.2; a stored 0 or -5 falls back to 150 and gives 1.5, so
    // the scale stays above zero.
    view.m_DataPanels = std::make_unique<ViewDataPanels>(
        view.m_DataRoot, static_cast<float>(percent > 0 ? percent : kDefaultScalePercent) / 100.0f,
        view);
    ViewDataPanels& made = *view.m_DataPanels;
    ViewWindow& window = view.Window();
    // The windows come first because the panels are laid out from the sizes they report.
    const PanelWindowSize size = window.CreatePanelWindows(made.panels);
    made.panels.CreateDataPanels(size.width, size.height, size.button_height);
    made.panels[kWindPanel].m_pPolars = &g_DlgPastTrack.m_WindPolars.m_Table;
    // The start-up's own stamps are in the panel: the core's lines follow.
    if (size.made)
        made.sink = std::make_unique<MessagesPanelSink>(made.panels[kMessagesPanel],
                                                        window.StatusLineMessages());
}

void ShowDataPanels(ChartViewModel& view) {
    if (!view.m_DataPanels) return;
    kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    ViewDataPanels& made = *view.m_DataPanels;
    ViewWindow& window = view.Window();
    window.CreatePanelMenuWindow(made.menu);
    made.menu.LoadPanelSwitches(profile);
    window.ShowPanelForms();
    window.PlacePanels(made.panels.RestorePanelLayout(profile, window.MainWindowRect()));
}

void ChartViewModel::ReleaseStatusLineMessages() {
    // Only the status line is let go: the sink stays in place, so the core's lines still reach the
    // Messages panel.
    if (m_DataPanels && m_DataPanels->sink) m_DataPanels->sink->ReleaseStatusLine();
}

void UpdateTitleAndPanels(ChartViewModel& view) {
    ShipDataView ship;
    if (view.m_DataPanels) {
        ship.panel = &view.m_DataPanels->panels[kShipPanel];
        ship.shown = view.Window().PanelShown(kShipPanel);
        ship.switched_on = view.m_PanelShown[kShipPanel] != 0;
    }
    ship.colour_scheme = view.m_ColourScheme;
    ship.version = kKvoVersion;
    // One call does two jobs: it returns the title and writes the ship's panel. With the panel
    // hidden its text stays as it was, while the title still changes.
    view.Window().SetWindowTitle(UpdateWindowTitle(ship, g_NMEA, g_NavTools));
    // The wind dial follows the live wind.
    if (view.m_DataPanels && view.Window().PanelShown(kWindPanel)) {
        ViewPanelForm& wind = view.m_DataPanels->panels[kWindPanel];
        if (wind.m_pWindow) wind.m_pWindow->Repaint();
    }
}

void ShowAntiGroundingReport(ChartViewModel& view, const std::string& heading,
                             const std::string& body) {
    if (!view.m_DataPanels) return;
    ViewPanelForm& panel = view.m_DataPanels->panels[kChartObjectsPanel];
    panel.ClearText();
    panel.PostPanelMessage(heading, 10, kvo::raster::Rgb(40, 128, 40), false);
    panel.PostPanelMessage(body, 8, kvo::raster::Rgb(0, 0, 0), false);
}

void SetPanelBackground(ChartViewModel& view, int kind, Colour colour) {
    // The kind is used as an index, so only 0 to kPanelCount - 1 may pass.
    if (!view.m_DataPanels || kind < 0 || kind >= kPanelCount) return;
    ViewPanelForm& panel = view.m_DataPanels->panels[kind];
    // The form keeps the colour even when it has no window to tell.
    panel.m_BackColour = colour;
    if (panel.m_pWindow) panel.m_pWindow->BackgroundChanged(colour);
}

void SetWindPanelNightColours(ChartViewModel& view, bool on) {
    if (!view.m_DataPanels) return;
    ViewPanelForm& wind = view.m_DataPanels->panels[kWindPanel];
    wind.m_NightColours = on ? 1 : 0;
    if (wind.m_pWindow) wind.m_pWindow->Repaint();
}
