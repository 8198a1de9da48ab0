#include "kvo/view/dialogs/dlg_base.h"

#include <wx/display.h>

#include <cstdio>

#include "kvo/core/util/panel_messages.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/dlg_window_colours.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "platform/profile/profile_store.h"

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

CDlgBase::CDlgBase(wxWindow* parent, DialogForm& form, const std::string& caption, long style)
    : wxDialog(parent, wxID_ANY, wxString::FromUTF8(caption), wxDefaultPosition, wxDefaultSize,
               style),
      m_Form(form) {
    // OK and Cancel end the run with the program's result codes; the close
    // box and Esc come as Cancel.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kResultOk); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { EndWith(kResultCancel); }, wxID_CANCEL);
}

void CDlgBase::EnsureControls() {
    if (m_ControlsMade) return;
    m_ControlsMade = true;
    CreateControls();
}

bool CDlgBase::Show(bool show) {
    if (show && !m_ControlsMade) {
        EnsureControls();
        // Made after the program's window colours may have been applied.
        ColourNewWindow(this);
    }
    return wxDialog::Show(show);
}

int CDlgBase::RunModal() {
    EnsureControls();
    // The program's window colours, when any were applied, reach every dialog.
    ColourNewWindow(this);
    BeforeRun();
    TransferDataToWindow();
    kvo::view::ModalQuestion question{m_Form.Name(), GetTitle().utf8_string(), QuestionText(),
                                      &m_Form};
    if (auto answer = kvo::view::AskModalAnswerer(question)) {
        int result = answer->result;
        if (result == kResultOk) {
            // The answerer's values reach the controls and come back as the
            // user's OK would take them.
            TransferDataToWindow();
            TransferDataFromWindow();
            const std::string why = m_Form.Check();
            if (!why.empty()) {
                KvoTrace("CDlgBase::RunModal: \"%s\" refused OK: %s", m_Form.Name().c_str(),
                         why.c_str());
                result = kResultCancel;
            }
        } else {
            // A run not ended by OK takes nothing typed: the controls still
            // hold the values from before the question.
            TransferDataFromWindow();
        }
        AfterRun(result);
        return result;
    }
    RestorePlacement();
    const int result = ShowModal();
    StorePlacement();
    AfterRun(result);
    return result;
}

void CDlgBase::EndWith(int result) {
    if (result == kResultOk) {
        if (!Validate() || !TransferDataFromWindow()) return;
        const std::string why = m_Form.Check();
        if (!why.empty()) {
            kvo::view::MessageBox(this, why, GetTitle().utf8_string(),
                                  kvo::view::MessageButtons::kOk,
                                  kvo::view::MessageIcon::kExclamation);
            return;
        }
    }
    if (IsModal())
        EndModal(result);
    else
        EndModeless(result);
}

void CDlgBase::RestorePlacement() {
    const std::string section = PlacementSection();
    auto saved =
        section.empty() ? std::nullopt : kvo::profile::AppProfile().Find(section, PlacementValue());
    int left = 0, right = 0, top = 0, bottom = 0;
    if (saved && std::sscanf(saved->c_str(), "%d %d %d %d", &left, &right, &top, &bottom) == 4) {
        const wxRect placed(left, top, right - left, bottom - top);
        if (IsOnADisplay(placed)) {
            if (HasFlag(wxRESIZE_BORDER))
                SetSize(placed);
            else
                Move(placed.GetTopLeft());
            return;
        }
    }
    CentreOnParent();
}

bool CDlgBase::IsOnADisplay(const wxRect& r) {
    const int display = wxDisplay::GetFromPoint(r.GetTopLeft());
    return display != wxNOT_FOUND && r.width > 0 && r.height > 0 &&
           wxDisplay(static_cast<unsigned>(display)).GetClientArea().Intersects(r);
}

void CDlgBase::StorePlacement() {
    const std::string section = PlacementSection();
    if (section.empty()) return;
    const wxRect r = GetRect();
    char text[64];
    std::snprintf(text, sizeof text, "%05i %05i %05i %05i", r.x, r.x + r.width, r.y,
                  r.y + r.height);
    kvo::profile::AppProfile().WriteString(section, PlacementValue(), text);
}
