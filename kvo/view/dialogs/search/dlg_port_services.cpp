#include "kvo/view/dialogs/search/dlg_port_services.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include "kvo/view/dialogs/dlg_raster.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/search/service_icons.h"

namespace {

using F = CDlgPortServicesForm;

// Eight buttons a row, each with its label under it.
constexpr int kColumns = 8;
constexpr int kCellWidth = 92, kCellHeight = 76;
constexpr int kButtonSize = 40;
constexpr int kLeft = 10, kTop = 10;

}  // namespace

CDlgPortServices::CDlgPortServices(wxWindow* parent, CDlgPortServicesForm& form)
    : CDlgBase(parent, form, F::kCaption), m_Chooser(form) {}

void CDlgPortServices::CreateControls() {
    AddServiceIcons();
    int row = 0;
    for (const F::Service& s : F::Services()) {
        const int i = s.service - 1;
        const int x = kLeft + (i % kColumns) * kCellWidth;
        const int y = kTop + (i / kColumns) * kCellHeight;
        row = i / kColumns;
        wxButton* button = nullptr;
        if (s.service == F::kTideService) {
            button = new wxButton(this, s.button_id, "Tides", wxPoint(x + (kCellWidth - 72) / 2, y),
                                  wxSize(72, kButtonSize));
        } else {
            button = new wxBitmapButton(this, s.button_id, IconBitmap(F::IconId(s.service)),
                                        wxPoint(x + (kCellWidth - kButtonSize) / 2, y),
                                        wxSize(kButtonSize, kButtonSize));
            new wxStaticText(this, wxID_ANY, s.label, wxPoint(x, y + kButtonSize + 2),
                             wxSize(kCellWidth - 4, 30), wxALIGN_CENTRE_HORIZONTAL);
        }
        button->SetToolTip(wxString::FromUTF8(F::ToolTip(s.button_id)));
    }
    const int bottom = kTop + (row + 1) * kCellHeight;
    new wxStaticText(this, wxID_ANY,
                     "NOTE: The search is from the centre of the current display, "
                     "nearest first.",
                     wxPoint(kLeft, bottom + 4));
    new wxButton(this, wxID_CANCEL, "Cancel", wxPoint(kLeft + kColumns * kCellWidth - 90, bottom),
                 wxSize(90, 28));
    SetClientSize(kLeft * 2 + kColumns * kCellWidth, bottom + 40);

    Bind(wxEVT_BUTTON, &CDlgPortServices::OnButton, this);
    // A click on the chooser's background only beeps.
    Bind(wxEVT_LEFT_DOWN, [](wxMouseEvent& event) {
        wxBell();
        event.Skip();
    });
}

void CDlgPortServices::OnButton(wxCommandEvent& event) {
    // Cancel (and Escape) is the base's: nothing is chosen.
    if (m_Chooser.OnButton(event.GetId()) == 1)
        EndWith(kvo::view::kResultOk);
    else
        event.Skip();
}
