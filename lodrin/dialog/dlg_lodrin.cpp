/*
 * Lays the dialog out from LodrinDlgForm's control table and turns button presses into calls on
 * that form. An action press reaches OnAction, which hands the form this window as its view
 * together with the engine. Caption, wait cursor and message box are the view's side, reached
 * through the private LodrinDlgView overrides. The chosen file is kept in the form; the window
 * only repeats it in the file group's caption.
 */
#include "lodrin/dialog/dlg_lodrin.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/utils.h>

#include "kvo/view/dialogs/dlg_file_chooser.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "lodrin/app/lodrin_strings.h"
#include "lodrin/dialog/dlg_about.h"

namespace lodrin {

namespace {

// kError leaves the switch to share the last return, so a value outside the enumeration shows the
// error icon too.
kvo::view::MessageIcon IconOf(ResultSeverity severity) {
    switch (severity) {
        case ResultSeverity::kInformation:
            return kvo::view::MessageIcon::kInformation;
        case ResultSeverity::kWarning:
            return kvo::view::MessageIcon::kExclamation;
        case ResultSeverity::kError:
            break;
    }
    return kvo::view::MessageIcon::kError;
}

// The chooser's wildcard: the Windows filter ends in "||", which wx reads
// as one more (empty) filter.
std::string Wildcard() {
    std::string filter = LodrinDlgForm::kOpenFilter;
    // Strips two characters at a time: "INF|*.inf||" becomes "INF|*.inf", and a filter ending in
    // "||||" loses all four bars.
    while (filter.size() >= 2 && filter.compare(filter.size() - 2, 2, "||") == 0)
        filter.resize(filter.size() - 2);
    return filter;
}

// The action of each action button.
struct ActionButton {
    int id;
    int action;
};
constexpr ActionButton kActionButtons[] = {
    {kIdInstall, 0}, {kIdForceInstall, 1}, {kIdUninstall, 2}};

}  // namespace

CLodrinDlg::CLodrinDlg(wxWindow* parent, const std::string& programFile,
                       LodrinDlgForm::Engine engine)
    : CDlgBase(parent, m_Named, LodrinDlgForm::ProgramCaption()),
      m_Dlg(programFile),
      m_Engine(std::move(engine)) {
    // The controls have to exist once the constructor is done: OnOpen writes to m_FileGroup, and
    // the tests look buttons up without running the dialog.
    EnsureControls();
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOpen(); }, kIdOpen);
    for (const ActionButton& button : kActionButtons)
        Bind(
            wxEVT_BUTTON, [this, action = button.action](wxCommandEvent&) { OnAction(action); },
            button.id);
    // The handler covers sixteen ids, kIdAboutCommand up to and including +15, and IsAboutCommand
    // decides which of them open the box.
    Bind(
        wxEVT_BUTTON,
        [this](wxCommandEvent& event) {
            if (AboutDlgForm::IsAboutCommand(event.GetId())) OnAbout();
        },
        kIdAboutCommand, kIdAboutCommand + 15);
}

void CLodrinDlg::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    wxStaticBoxSizer* group = nullptr;
    for (const LodrinDlgForm::Control& control : LodrinDlgForm::Controls()) {
        const wxString label = wxString::FromUTF8(control.label);
        // A group entry opens a new box and the buttons after it go inside, so the table must
        // begin with a group; otherwise group would still be null at the first button.
        if (control.id == kIdFileGroup || control.id == -1) {
            group = new wxStaticBoxSizer(
                new wxStaticBox(this, control.id == -1 ? wxID_ANY : control.id, label),
                wxHORIZONTAL);
            if (control.id == kIdFileGroup) m_FileGroup = group->GetStaticBox();
            column->Add(group, 0, wxALL | wxEXPAND, 8);
            continue;
        }
        auto* button = new wxButton(group->GetStaticBox(), control.id, label);
        if (control.tooltip) button->SetToolTip(wxString::FromUTF8(LodrinString(control.tooltip)));
        group->Add(button, 1, wxALL, 6);
    }
    const std::string about = AboutDlgForm::MenuText();
    if (!about.empty()) {
        auto* row = new wxBoxSizer(wxHORIZONTAL);
        row->AddStretchSpacer();
        row->Add(new wxButton(this, kIdAboutCommand, wxString::FromUTF8(about)), 0);
        column->Add(row, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    }
    SetSizerAndFit(column);
}

void CLodrinDlg::OnOpen() {
    FileChoice choice;
    choice.title = LodrinDlgForm::OpenTitle();
    choice.filter = Wildcard();
    choice.initial_folder = m_Dlg.ProgramFolder();
    const std::string path = kvo::view::ChooseFileToOpen(this, choice);
    // An empty path means the chooser was cancelled; the earlier file and its caption stay.
    if (path.empty()) return;
    m_Dlg.ChooseFile(path);
    m_FileGroup->SetLabel(wxString::FromUTF8(m_Dlg.FileGroupCaption()));
    Layout();
}

void CLodrinDlg::OnAction(int action) {
    m_Dlg.RunAction(action, *this, m_Engine);
}

void CLodrinDlg::OnAbout() {
    CAboutDlg about(this);
    about.RunModal();
}

void CLodrinDlg::SetCaption(const std::string& caption) {
    SetTitle(wxString::FromUTF8(caption));
    // The caption shows while the engine runs on this thread.
    Update();
}

void CLodrinDlg::BeginWaitCursor() {
    // wx counts nested busy cursors, so each call here needs its own EndWaitCursor.
    wxBeginBusyCursor();
}

void CLodrinDlg::EndWaitCursor() {
    wxEndBusyCursor();
}

void CLodrinDlg::ShowMessage(const std::string& text, const std::string& caption,
                             ResultSeverity icon) {
    kvo::view::MessageBox(this, text, caption, kvo::view::MessageButtons::kOk, IconOf(icon));
}

}  // namespace lodrin
