/*
 * Builds the shortcuts window: the mouse and miscellaneous texts stacked beside the keyboard text,
 * with a row of buttons below. The texts come from the form's static functions, and the buttons
 * other than OK call the form's handlers, so the window holds layout and no behaviour of its own.
 */
#include "kvo/view/dialogs/shortcuts/dlg_shortcuts.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

// m_Card refers to the caller's form, which must outlive the window because the buttons call it.
CDlgShortcuts::CDlgShortcuts(wxWindow* parent, CDlgShortcutsForm& form)
    : CDlgBase(parent, form, "kVo - Keyboard and Mouse shortcuts"), m_Card(form) {}

void CDlgShortcuts::CreateControls() {
    auto group = [this](const char* heading, const std::string& text) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, heading);
        // The text is a child of the static box, not of the dialog, as wxWidgets advises for
        // controls inside a wxStaticBoxSizer.
        box->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, wxString::FromUTF8(text)), 0,
                 wxALL, 6);
        return box;
    };
    auto* right = new wxBoxSizer(wxVERTICAL);
    right->Add(group("Mouse", CDlgShortcutsForm::MouseText()), 0, wxALL | wxEXPAND, 4);
    right->Add(group("Misc.", CDlgShortcutsForm::MiscText()), 0, wxALL | wxEXPAND, 4);
    auto* columns = new wxBoxSizer(wxHORIZONTAL);
    columns->Add(group("Keyboard", CDlgShortcutsForm::KeyboardText()), 0, wxALL, 4);
    columns->Add(right, 0, wxALL, 0);

    auto* ok = new wxButton(this, wxID_OK, "&OK");
    struct Button {
        int id;
        const char* label;
        void (CDlgShortcutsForm::*act)() const;
    };
    const Button kButtons[] = {
        {kIdKeyboard, "&Keyboard", &CDlgShortcutsForm::OnKeyboard},
        {kIdQuickStart, "&QuickStart Card", &CDlgShortcutsForm::OnQuickStartCard},
        {kIdManual, "User Manual", &CDlgShortcutsForm::OnUserManual},
        {kIdReleaseNotes, "&Release Notes", &CDlgShortcutsForm::OnReleaseNotes},
    };
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxALL, 4);
    for (const Button& b : kButtons) {
        auto* button = new wxButton(this, b.id, b.label);
        // The member pointer is copied into the handler: `b` refers to the local kButtons, which
        // is gone by the time a button is pressed.
        button->Bind(wxEVT_BUTTON, [this, act = b.act](wxCommandEvent&) { (m_Card.*act)(); });
        buttons->Add(button, 0, wxALL, 4);
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(columns, 1, wxALL, 6);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(column);
    ok->SetDefault();
}
