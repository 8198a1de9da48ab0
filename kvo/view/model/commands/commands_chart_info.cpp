// Commands that ask the chart what it holds: the info mode (hover for the
// quick-info pop-up) and "Find a Port or Service".

#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/search/port_services_form.h"
#include "kvo/view/model/chart_view_model.h"
#include "kvo/view/model/commands/command_handlers.h"

void OnEnableInfoMode(ChartViewModel& view, const CommandCall&) {
    view.m_QuickInfo.m_bNotice = false;
    view.m_QuickInfo.m_bAlarm = false;
    if (view.m_Mode != kModeInfo) {
        view.SetMode(kModeInfo);
        return;
    }
    view.SetMode(kModeNormal);
    view.Window().HideQuickInfo();
}

CommandState UpdateEnableInfoMode(const ChartViewModel& view, int) {
    return {true, view.m_Mode == kModeInfo};
}

void OnFindAPortOrService(ChartViewModel& view, const CommandCall&) {
    CDlgPortServicesForm chooser;
    if (view.Window().RunModal(chooser) != kvo::view::kResultOk || chooser.m_Service == -1) return;
    NearestSearch search;
    if (!FindPortOrService(chooser.m_Service, &search)) return;
    // "Centre in Chart" has the view painted again when the list closes.
    search.list.m_InvalidateParent = [&view] { view.Window().Invalidate(); };
    view.Window().RunModal(search.list);
    view.FullRedraw();
}
