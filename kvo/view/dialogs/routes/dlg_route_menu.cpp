#include "kvo/view/dialogs/routes/dlg_route_menu.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/routes/dlg_route_controls.h"

CRouteMenuBar::CRouteMenuBar(wxWindow* parent, RouteMenuDialogForm& form)
    : CDlgBase(parent, form, "Route Menu", wxCAPTION | wxCLOSE_BOX),
      m_Dialog(form),
      m_Menu(form.m_Menu) {}

void CRouteMenuBar::CreateControls() {
    RouteMenuForm& m = m_Menu;
    auto* column = new wxBoxSizer(wxVERTICAL);
    const struct {
        int id;
        const char* label;
        int* wanted;
    } actions[] = {{kIdDetails, "&Route Details", &m.m_DetailsWanted},
                   {kIdDelete, " &Delete a TurnMark", &m.m_DeleteWanted},
                   {kIdInsert, " &Insert a TurnMark", &m.m_InsertWanted},
                   {kIdGreatCircle, "Next Leg to &Great Circle", &m.m_GreatCircleWanted}};
    for (const auto& a : actions) {
        auto* button = new wxButton(this, a.id, wxString::FromUTF8(a.label));
        int* wanted = a.wanted;
        button->Bind(wxEVT_BUTTON, [this, wanted](wxCommandEvent&) {
            m_Menu.Press(wanted);
            EndModal(kvo::view::kResultOk);
        });
        column->Add(button, 0, wxALL | wxEXPAND, 2);
    }
    column->Add(new wxStaticText(this, wxID_ANY, "Name Mark"), 0, wxLEFT | wxTOP, 4);
    auto* name = new wxTextCtrl(this, kIdMarkName, "");
    name->SetValidator(TextValidator(&m.m_MarkName));
    column->Add(name, 0, wxALL | wxEXPAND, 2);
    const struct {
        int id;
        const char* label;
        int* value;
    } checks[] = {{kIdAftABeam, "Use Aft-A-Beam", &m.m_UseAftABeam},
                  {kIdLegLabels, "Show Leg labels", &m.m_LegLabels},
                  {kIdMarkLabels, "Show Mark labels", &m.m_MarkLabels}};
    for (const auto& c : checks) {
        auto* box = new wxCheckBox(this, c.id, c.label);
        box->SetValidator(CheckValidator(c.value));
        // What is ticked and typed so far stays, whichever button ends the pop-up.
        box->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { TransferDataFromWindow(); });
        column->Add(box, 0, wxALL, 2);
    }
    auto* close = new wxButton(this, wxID_OK, "&Close");
    close->SetDefault();
    column->Add(close, 0, wxALL | wxALIGN_RIGHT, 4);
    SetSizerAndFit(column);
}

void CRouteMenuBar::BeforeRun() {
    SetTitle(wxString::FromUTF8(m_Menu.m_Caption));
    wxWindow* gc = FindWindow(kIdGreatCircle);
    gc->Enable(m_Menu.GreatCircleEnabled());
    if (m_Menu.GreatCircleEnabled()) gc->SetLabel(wxString::FromUTF8(m_Menu.m_GreatCircleText));
    // Beside the click, inside the chart view's side of the main window.
    wxWindow* view = GetParent();
    if (!view) return;
    const wxPoint click = view->ClientToScreen(wxPoint(m_Menu.m_ClickX, m_Menu.m_ClickY));
    const wxPoint viewTopLeft = view->ClientToScreen(wxPoint(0, 0));
    const wxSize size = GetSize();
    const MenuPlace place = PlaceRouteMenu(
        click.x, click.y, size.x, size.y, viewTopLeft.x + m_Dialog.m_ViewRight,
        viewTopLeft.y + m_Dialog.m_ClientTop, viewTopLeft.y + m_Dialog.m_ClientHeight);
    Move(place.x, place.y);
}

CDlgConfirmTurnMarkDelete::CDlgConfirmTurnMarkDelete(wxWindow* parent, TurnMarkDeleteForm& form)
    : CDlgBase(parent, form, "Confirm Turn Mark Delete"), m_Question(form) {}

void CDlgConfirmTurnMarkDelete::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, kIdText, wxString::FromUTF8(m_Question.m_Text)), 0, wxALL,
                10);
    auto* dontAsk = new wxCheckBox(this, kIdDontAskAgain, "Don't ask again");
    dontAsk->SetValidator(CheckValidator(&m_Question.m_DontAskAgain));
    column->Add(dontAsk, 0, wxLEFT | wxRIGHT, 10);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    AddButton(this, row, kvo::view::kResultYes, "YES");
    AddButton(this, row, kvo::view::kResultNo, "NO");
    AddButton(this, row, kvo::view::kResultCancel, "Cancel Mark Deleting");
    column->Add(row, 0, wxALL, 6);
    SetSizerAndFit(column);
    SetEscapeId(kvo::view::kResultCancel);
    for (int id :
         {int(kvo::view::kResultYes), int(kvo::view::kResultNo), int(kvo::view::kResultCancel)})
        Bind(
            wxEVT_BUTTON, [this, id](wxCommandEvent&) { EndWith(id); }, id);
}

void CDlgConfirmTurnMarkDelete::AfterRun(int) {
    // The box counts however the question ends.
    TransferDataFromWindow();
}
