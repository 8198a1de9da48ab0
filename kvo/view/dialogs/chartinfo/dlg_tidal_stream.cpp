#include "kvo/view/dialogs/chartinfo/dlg_tidal_stream.h"

#include <wx/button.h>
#include <wx/image.h>
#include <wx/stattext.h>

#include <cstdlib>
#include <string>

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

// The face of a step button: its "<" or ">" drawn as one or two dark
// arrow heads, which a button of the template's small size shows where the
// toolkit's padding leaves no room for the text.
wxBitmap StepArrows(const std::string& text) {
    constexpr int kHeight = 11, kHead = 6;
    const int heads = static_cast<int>(text.size());
    const bool back = text[0] == '<';
    const int width = kHead * heads + 1;
    wxImage image(width, kHeight);
    image.SetAlpha();
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x) {
            // Within a head, the filled part narrows from its base to its tip.
            const int along = back ? x % kHead : kHead - 1 - x % kHead;
            const bool inside = x < kHead * heads && std::abs(y - kHeight / 2) <= along;
            image.SetRGB(x, y, 40, 40, 40);
            image.SetAlpha(x, y, inside ? 255 : 0);
        }
    return wxBitmap(image);
}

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
        else if (b.seconds != 0) {
            auto* step = new wxButton(this, b.id, "", r.GetPosition(), r.GetSize());
            step->SetBitmap(StepArrows(b.text));
            // The text stays the button's name, for a reader of the screen.
            step->SetName(wxString::FromUTF8(b.text));
            control = step;
        } else {
            control = new wxButton(this, b.id == F::kHideId ? wxID_OK : b.id, b.text,
                                   r.GetPosition(), r.GetSize());
        }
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
