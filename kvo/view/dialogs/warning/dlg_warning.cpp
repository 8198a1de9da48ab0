#include "kvo/view/dialogs/warning/dlg_warning.h"

#include <wx/button.h>
#include <wx/dcclient.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/dlg_message_box.h"

namespace {

constexpr int kIdWarningEdit = 1253;
constexpr const char* kCaption = "kVo - Warning and Disclaimer";
// The leading spaces centre the short first line over the second in the
// button's left-justified two-line label.
constexpr const char* kAcceptLabel =
    "        I have read the Warning \n and I ACCEPT these conditions";
constexpr const char* kDeclineLabel =
    "             I have read the Warning \n and I DON'T ACCEPT these conditions";

// GTK's text view takes "\n" as its line break; "\r\n" would leave a stray
// glyph on some fonts.
wxString ForDisplay(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i)
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) out += text[i];
    return wxString::FromUTF8(out);
}

}  // namespace

CDlgWarning::CDlgWarning(wxWindow* parent, std::filesystem::path program_folder)
    : wxDialog(parent, wxID_ANY, kCaption, wxDefaultPosition, wxSize(760, 560),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      program_folder_(std::move(program_folder)) {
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

CDlgWarning::Result CDlgWarning::DoModal() {
    WarningStart start = LoadWarningStart(program_folder_);
    switch (start.outcome) {
        case WarningStart::Outcome::kAcceptUnseen:
            return kAccepted;
        case WarningStart::Outcome::kQuit:
            kvo::view::ShowMessage(this, start.message, ResString(57344));
            exit_code_ = start.exit_code;
            return kQuit;
        case WarningStart::Outcome::kShow:
            break;
    }
    m_WarningText = start.text;
    if (const kvo::view::ModalAnswerer* answerer = kvo::view::ActiveModalAnswerer()) {
        kvo::view::ModalAnswer a = (*answerer)({"warning", kCaption, m_WarningText});
        return a == kvo::view::ModalAnswer::kCancel ? kDeclined : kAccepted;
    }

    SetBackgroundColour(*wxBLACK);
    auto* edit =
        new wxTextCtrl(this, kIdWarningEdit, ForDisplay(m_WarningText), wxDefaultPosition,
                       wxDefaultSize, wxTE_MULTILINE | wxTE_READONLY | wxVSCROLL | wxBORDER_SUNKEN);
    auto* accept = new wxButton(this, wxID_OK, kAcceptLabel);
    auto* decline = new wxButton(this, wxID_CANCEL, kDeclineLabel);
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(accept, 1, wxALL | wxEXPAND, 8);
    buttons->Add(decline, 1, wxALL | wxEXPAND, 8);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(edit, 1, wxALL | wxEXPAND, 8);
    column->Add(buttons, 0, wxEXPAND);
    SetSizer(column);
    Layout();
    CentreOnScreen();
    accept->SetFocus();
    return ShowModal() == wxID_OK ? kAccepted : kDeclined;
}
