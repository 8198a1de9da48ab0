#include "kvo/view/model/view_man_over_board.h"

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/waypoint.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/panels/view_panels.h"

namespace {
ViewPanelForm* DestinationPanel(ChartViewModel& view) {
    return view.m_DataPanels ? &view.m_DataPanels->panels[kN2DPanel] : nullptr;
}
}  // namespace

ViewManOverBoard::ViewManOverBoard(ChartViewModel& view)
    : m_View(view), m_Mob(*this, *this, g_NMEA) {}

void ViewManOverBoard::ClearWaypointDestination() {
    m_View.m_Waypoints.ClearWaypointDestination();
}

// List positions count from 1, so 0 can mean none.
int ViewManOverBoard::AddWaypoint(double lat, double lng, const std::string& name) {
    return m_View.m_Waypoints.AddWaypoint(lat, lng, name) ? m_View.m_Waypoints.GetCount() : 0;
}

CWaypoint* ViewManOverBoard::GetWaypointAt(int position) {
    return position >= 1 ? m_View.m_Waypoints.GetWaypointAt(position - 1) : nullptr;
}

void ViewManOverBoard::SetCurrentWaypoint(CWaypoint* waypoint) {
    m_View.m_Waypoints.SetCurrentWaypoint(waypoint);
}

void ViewManOverBoard::DrawWaypoint(CWaypoint& waypoint) {
    kvo::raster::DC* dc = m_View.Window().PictureDC();
    if (!dc) return;
    waypoint.Draw(*dc, g_NavTools.Wind, m_View.m_Declutter);
    m_View.Window().ShowPictureChanges();
}

void ViewManOverBoard::ShowNavigationPanel(bool show) {
    ViewPanelForm* panel = DestinationPanel(m_View);
    if (panel && panel->m_pWindow) panel->m_pWindow->Show(show);
}

void ViewManOverBoard::ClearNavigationPanel() {
    if (ViewPanelForm* panel = DestinationPanel(m_View)) panel->ClearText();
}

void ViewManOverBoard::SetNavigationPanelCaption(const std::string& caption) {
    ViewPanelForm* panel = DestinationPanel(m_View);
    if (!panel) return;
    panel->m_Title = caption;
    if (panel->m_pWindow) panel->m_pWindow->Repaint();
}

void ViewManOverBoard::RedrawAll() {
    m_View.FullRedraw();
}

ManOverBoardPrompt::Answer ViewManOverBoard::AskToStart(const ManOverBoardBox& box) {
    return m_View.Window().AskToStartManOverBoard(box);
}

bool ViewManOverBoard::AskYesNo(const std::string& text, const std::string& caption) {
    return m_View.Window().AskYesNo(text, caption);
}
