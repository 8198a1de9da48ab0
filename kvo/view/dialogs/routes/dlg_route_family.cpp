// The route and waypoint windows as the chart view meets them: run by their
// forms (with the file chooser the route list asks for), and the modeless
// Race Start window.

#include "kvo/view/dialogs/dlg_family.h"
#include "kvo/view/dialogs/dlg_file_chooser.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_race_start.h"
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

void RegisterRouteDialogs(DialogFamilyRegistry& registry) {
    for (DialogRunner run : kRunners) registry.AddRunner(run);
    registry.AddModeless(FormId::kRaceStart,
                         [](wxWindow* p) { return new CDlgRaceStart(p, g_DlgRaceStart); });
}
