#pragma once
// The small modal windows of route and waypoint editing, as forms: the
// "Route Menu" pop-up beside a clicked mark, the turn-mark delete question
// and the "Waypoint Shape" choice. Their windows (dlg_route_menu.h,
// dlg_waypoint.h) read and write these values; the modal answerer gets them
// under their names.

#include <string>

#include "kvo/routes/route_editor.h"
#include "kvo/view/dialogs/dialog_form.h"

// The Route Menu's values live in the editor's RouteMenuForm.
class RouteMenuDialogForm : public DialogForm {
  public:
    explicit RouteMenuDialogForm(RouteMenuForm& menu) : m_Menu(menu) {}
    std::string Name() const override { return "Route Menu"; }
    RouteMenuForm& m_Menu;
    // Screen rectangle of the chart view and the main window's client
    // area, for the pop-up's place (PlaceRouteMenu).
    int m_ViewRight = 0, m_ClientTop = 0, m_ClientHeight = 0;
};

// "Delete Turn Mark ... ?": the result is 6 (YES), 7 (NO) or 2 (Cancel Mark
// Deleting); the "Don't ask again" box is read whatever ends it.
class TurnMarkDeleteForm : public DialogForm {
  public:
    explicit TurnMarkDeleteForm(std::string text) : m_Text(std::move(text)) {}
    std::string Name() const override { return "Delete Turn Mark"; }
    std::string m_Text;
    int m_DontAskAgain = 0;
};

// The 40 symbols as buttons: a button ends the run with 1 and its shape.
class WaypointShapeForm : public DialogForm {
  public:
    std::string Name() const override { return "Waypoint Shape"; }
    int m_Choice = -1;  // shape 0 to 39, -1 none chosen
    int ButtonId() const { return 1117 + m_Choice; }
};
