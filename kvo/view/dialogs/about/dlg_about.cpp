/*
 * Lays out the About box and connects its controls to the form held in m_Form. The controls keep
 * no state of their own: the report edit is filled through a validator on the form's text, and
 * links and buttons call the form's handlers or open the installed charts. The report therefore
 * has to be in the form before the dialog runs.
 */
#include "kvo/view/dialogs/about/dlg_about.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/view/dialogs/chartinfo/dlg_installed_charts.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/link/dlg_link_static.h"

namespace {
using A = CAboutDialogForm;
}  // namespace

// The base is constructed before the member m_Form, so at this point the form can be bound to but
// not yet read.
CAboutDialog::CAboutDialog(wxWindow* parent) : CDlgBase(parent, m_Form, A::kCaption) {}

void CAboutDialog::CreateControls() {
    // The report's validator keeps a pointer into this form, which is a member and so lives as
    // long as the window.
    CAboutDialogForm& about = m_Form.m_About;
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, "\"Tidewisp\""), 0, wxALL, 6);

    auto* report = new wxTextCtrl(this, A::kReport, "", wxDefaultPosition, wxSize(560, 260),
                                  wxTE_MULTILINE | wxHSCROLL | wxVSCROLL);
    // Shown only: what the user types there is never read back.
    report->SetValidator(TextValidator(&about.m_Report, true));
    // The report alone has a stretch factor in the column, so it takes up any extra height.
    column->Add(report, 1, wxALL | wxEXPAND, 6);

    auto* links = new wxBoxSizer(wxHORIZONTAL);
    for (const A::Link& link : about.Links()) {
        auto* l = new CLinkStatic(this, link.id, link.caption, link.target);
        // The id is copied into the handler because the loop variable is gone by the time of the
        // click. OnLink's result goes back to the link control.
        l->SetOpener([this, id = link.id] { return m_Form.m_About.OnLink(id); });
        links->Add(l, 0, wxALL, 6);
    }
    column->Add(links);

    auto* charts = new wxStaticBoxSizer(wxHORIZONTAL, this, "ORVANE Chart Info");
    auto* chartsButton = new wxButton(charts->GetStaticBox(), A::kChartsButton, "ORVANE");
    // The path is read at the click, not when the button is made, so a later change to the form
    // counts.
    chartsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        RunInstalledChartsDialog(this, m_Form.m_About.m_PickwellPath);
    });
    charts->Add(chartsButton, 0, wxALL, 4);
    charts->Add(new wxStaticText(charts->GetStaticBox(), wxID_ANY, "Details of Installed charts"),
                0, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    charts->Add(new wxStaticText(charts->GetStaticBox(), A::kResellerNote,
                                 wxString::FromUTF8(A::ResellerNote())),
                1, wxALL | wxALIGN_CENTER_VERTICAL, 4);
    column->Add(charts, 0, wxALL | wxEXPAND, 6);

    auto* pickwellRow = new wxBoxSizer(wxHORIZONTAL);
    auto* pickwell = new wxButton(this, A::kPickwellButton, "Pickwell");
    pickwell->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Form.m_About.OnRunPickwell(); });
    pickwellRow->Add(pickwell, 0, wxALL, 4);
    pickwellRow->Add(
        new wxStaticText(this, wxID_ANY, "Chart catalogue and online ordering program"), 0,
        wxALL | wxALIGN_CENTER_VERTICAL, 4);
    column->Add(pickwellRow, 0, wxLEFT, 2);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* readMe = new wxButton(this, A::kReadMeButton, "View &ReadMe file");
    auto* quickStart = new wxButton(this, A::kQuickStartButton, "View &QuickStart Card");
    // With the id wxID_OK the toolkit's own handling ends the dialog, so this button needs no
    // handler.
    auto* close = new wxButton(this, wxID_OK, "&Close");
    readMe->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { m_Form.m_About.OnViewReadMeFile(); });
    quickStart->Bind(wxEVT_BUTTON,
                     [this](wxCommandEvent&) { m_Form.m_About.OnViewQuickStartCard(); });
    for (wxButton* b : {readMe, quickStart, close}) buttons->Add(b, 0, wxALL, 4);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    // Must follow the last Add, since the window's size is worked out from what the sizer holds.
    SetSizerAndFit(column);
    close->SetDefault();
    // There is no cancel button, so Escape is tied to Close.
    SetEscapeId(wxID_OK);
}
