#include "kvo/view/dialogs/chartinfo/dlg_tidal_stream.h"

#include <wx/button.h>
#include <wx/stattext.h>

#include "kvo/view/dialogs/dlg_window_colours.h"

namespace {

using F = CDlgTidalStreamForm;

// Dialog units of the template, at the "System" 10 point font: about two
// pixels each across and down.
constexpr int kUnit = 2;

struct Place {
    int id;
    int x, y, w, h;
};
// The time row at y 15, the date row at y 32, Now and Hide at y 52.
constexpr Place kPlaces[] = {
    {F::kBackHourId, 6, 15, 16, 14},      {F::kBackMinuteId, 23, 15, 16, 14},
    {F::kTimeId, 42, 15, 52, 14},         {F::kForwardMinuteId, 96, 15, 16, 14},
    {F::kForwardHourId, 113, 15, 16, 14}, {F::kBackMonthId, 6, 32, 16, 14},
    {F::kBackDayId, 23, 32, 16, 14},      {F::kDateId, 42, 32, 52, 14},
    {F::kForwardDayId, 96, 32, 16, 14},   {F::kForwardMonthId, 113, 32, 16, 14},
    {F::kNowId, 5, 52, 44, 14},           {F::kHideId, 80, 52, 44, 14},
};

wxRect PlaceOf(int id) {
    for (const Place& p : kPlaces)
        if (p.id == id) return {p.x * kUnit, p.y * kUnit, p.w * kUnit, p.h * kUnit};
    return {};
}

}  // namespace

CDlgTidalStream::CDlgTidalStream(wxWindow* parent, CDlgTidalStreamForm& form)
    : CDlgBase(parent, form, kCaption, wxCAPTION | wxCLOSE_BOX), m_Stream(form) {
    // A modeless form: its controls now, hidden until asked for.
    EnsureControls();
    m_Stream.OnInitDialog();
    ColourNewWindow(this);
}

void CDlgTidalStream::CreateControls() {
    SetClientSize(135 * kUnit, 110 * kUnit);
    new wxStaticText(this, wxID_ANY, "Using Local (PC) Time", wxPoint(6 * kUnit, 3 * kUnit));
    for (const F::Button& b : F::Buttons()) {
        const wxRect r = PlaceOf(b.id);
        wxWindow* control = nullptr;
        if (b.id == F::kTimeId || b.id == F::kDateId)
            control =
                new wxStaticText(this, b.id, b.text, r.GetPosition(), r.GetSize(),
                                 wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE | wxBORDER_SUNKEN);
        else
            control = new wxButton(this, b.id == F::kHideId ? wxID_OK : b.id, b.text,
                                   r.GetPosition(), r.GetSize());
        control->SetToolTip(b.tip);
    }
    // The template's Cancel button is there, hidden.
    (new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(0, 0)))->Hide();
    auto* warning =
        new wxStaticText(this, F::kWarningId, F::kWarning, wxPoint(5 * kUnit, 73 * kUnit),
                         wxSize(125 * kUnit, 34 * kUnit));
    warning->SetFont(wxFont(wxFontInfo(12).Family(wxFONTFAMILY_SWISS).FaceName("Arial").Light()));
    warning->Wrap(125 * kUnit);
    if (auto* hide = FindWindow(wxID_OK)) static_cast<wxButton*>(hide)->SetDefault();

    Bind(wxEVT_BUTTON, &CDlgTidalStream::OnButton, this);
    Bind(wxEVT_CLOSE_WINDOW, &CDlgTidalStream::OnClose, this);
}

void CDlgTidalStream::ShowTexts() {
    if (auto* time = FindWindow(F::kTimeId))
        time->SetLabel(wxString::FromUTF8(m_Stream.m_TimeText));
    if (auto* date = FindWindow(F::kDateId))
        date->SetLabel(wxString::FromUTF8(m_Stream.m_DateText));
}

bool CDlgTidalStream::Show(bool show) {
    if (!CDlgBase::Show(show)) return false;
    // A window that goes with the program tells nobody.
    if (!IsBeingDeleted()) {
        m_Stream.OnShowWindow(show);
        ShowTexts();
    }
    return true;
}

void CDlgTidalStream::OnButton(wxCommandEvent& event) {
    switch (event.GetId()) {
        case wxID_OK:
        case wxID_CANCEL:
            // The base's: a modeless end hides the form.
            event.Skip();
            return;
        default:
            m_Stream.OnButton(event.GetId());
            ShowTexts();
    }
}

void CDlgTidalStream::OnClose(wxCloseEvent& event) {
    // The user's close hides the form; only the program's end destroys it.
    if (!event.CanVeto()) {
        event.Skip();
        return;
    }
    event.Veto();
    Hide();
}
