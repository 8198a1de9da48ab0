// The View Panels menu's command (key V, the "VP" button): the menu form
// opens beside the mouse cursor, or hides when shown.

#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"
#include "kvo/view/model/panels/view_data_panels.h"

void OnViewPanelsMenu(ChartViewModel& view, const CommandCall&) {
    if (!view.m_DataPanels) return;
    ViewWindow& window = view.Window();
    const ViewWindow::PanelMenuSpot spot = window.PanelMenuSpotNow();
    view.m_DataPanels->menu.ToggleAt(spot.cursor_x, spot.cursor_y, spot.form_width,
                                     spot.form_height, spot.client,
                                     window.FormShown(FormId::kRawNmeaData));
}

CommandState UpdateViewPanelsMenu(const ChartViewModel& view, int) {
    return {true, view.m_DataPanels && view.m_DataPanels->menu.CommandChecked()};
}
