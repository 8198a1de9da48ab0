#include "kvo/view/dialogs/warning/dlg_warning.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/dlg_validators.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kKvoShortName = 57344,
};

}  // namespace

CDlgWarning::CDlgWarning(wxWindow* parent, std::filesystem::path program_folder)
    : CDlgBase(parent, m_Warning, WarningForm::kCaption, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_Warning(std::move(program_folder)) {
    SetSize(wxSize(760, 560));
    Bind(wxEVT_ERASE_BACKGROUND, &CDlgWarning::OnEraseBkgnd, this);
}

void CDlgWarning::OnEraseBkgnd(wxEraseEvent& event) {
    // The dialog sits on black, as the disclaimer always has.
    wxDC* dc = event.GetDC();
    if (!dc) return;
    dc->SetBrush(*wxBLACK_BRUSH);
    dc->SetPen(*wxBLACK_PEN);
    dc->DrawRectangle(GetClientRect());
}

void CDlgWarning::CreateControls() {
    SetBackgroundColour(*wxBLACK);
    auto* edit =
        new wxTextCtrl(this, kIdWarningEdit, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                       wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_SUNKEN);
    edit->SetValidator(TextValidator(&m_Shown, true));
    auto* accept = new wxButton(this, wxID_OK, WarningForm::kAcceptLabel);
    auto* decline = new wxButton(this, wxID_CANCEL, WarningForm::kDeclineLabel);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(accept, 1, wxALL | wxEXPAND, 8);
    buttons->Add(decline, 1, wxALL | wxEXPAND, 8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(edit, 1, wxALL | wxEXPAND, 8);
    column->Add(buttons, 0, wxEXPAND);
    SetSizer(column);
    Layout();
    accept->SetFocus();
}

CDlgWarning::Result CDlgWarning::DoModal() {
    const WarningStart start = m_Warning.Start();
    switch (start.outcome) {
        case WarningStart::Outcome::kAcceptUnseen:
            return kAccepted;
        case WarningStart::Outcome::kQuit:
            kvo::view::MessageBox(this, start.message, ResString(kKvoShortName));
            m_ExitCode = start.exit_code;
            return kQuit;
        case WarningStart::Outcome::kShow:
            break;
    }
    m_Shown = m_Warning.DisplayText();
    return RunModal() == kvo::view::kResultOk ? kAccepted : kDeclined;
}
