#include "kvo/view/dialogs/routes/dlg_route_windows.h"

#include "kvo/view/dialogs/dlg_file_chooser.h"
#include "kvo/view/dialogs/dlg_run_by_form.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_route.h"
#include "kvo/view/dialogs/routes/dlg_route_menu.h"
#include "kvo/view/dialogs/routes/dlg_routes_all.h"
#include "kvo/view/dialogs/routes/dlg_waypoint.h"
#include "kvo/view/dialogs/routes/dlg_waypoints_all.h"

namespace {

std::optional<int> ChooseFile(wxWindow* parent, DialogForm& form) {
    auto* choice = dynamic_cast<FileChoiceForm*>(&form);
    if (!choice) return std::nullopt;
    choice->m_Path = kvo::view::ChooseFileToOpen(parent, choice->m_Choice);
    return choice->m_Path.empty() ? kvo::view::kResultCancel : kvo::view::kResultOk;
}

constexpr DialogRunner kRunners[] = {
    &RunIfItsForm<RouteDialogForm, CDlgRoute>,
    &RunIfItsForm<AllRoutesForm, CRoutesAll>,
    &RunIfItsForm<AllWaypointsForm, CDlgWaypointsAll>,
    &RunIfItsForm<WaypointForm, CDlgWaypoint>,
    &RunIfItsForm<WaypointShapeForm, CWaypointShapeDialog>,
    &RunIfItsForm<RouteMenuDialogForm, CRouteMenuBar>,
    &RunIfItsForm<TurnMarkDeleteForm, CDlgConfirmTurnMarkDelete>,
    &ChooseFile,
};

}  // namespace

std::optional<int> RunRouteWindow(wxWindow* parent, DialogForm& form) {
    for (DialogRunner run : kRunners)
        if (std::optional<int> result = run(parent, form)) return result;
    return std::nullopt;
}
