/*
 * Builds the cursor window and keeps its value fields equal to the form's texts. The constructor
 * hooks ShowTexts to the form's change callback and the destructor unhooks it, so SetTexts reaches
 * the controls just while the window exists.
 */
#include "kvo/view/dialogs/cursor/dlg_cursor.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

CDlgCursor::CDlgCursor(wxWindow* parent, CDlgCursorForm& form)
    : CDlgBase(parent, form, "Cursor", wxCAPTION | wxCLOSE_BOX | wxSTAY_ON_TOP), m_Cursor(form) {
    EnsureControls();
    m_Cursor.m_OnChanged = [this] { ShowTexts(); };
    // The event is not skipped, so closing hides the window and it goes on following the form.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { Hide(); });
}

CDlgCursor::~CDlgCursor() {
    // The callback holds this window's pointer, and g_DlgCursor outlives the window.
    m_Cursor.m_OnChanged = nullptr;
}

void CDlgCursor::CreateControls() {
    using F = CDlgCursorForm;
    // Three groups: the pointer's position, its range and bearing from the
    // ship, and the range and bearing line with the relative bearing.
    const int groups[3][3] = {{F::kLat, F::kLng, -1},
                              {F::kRange, F::kBearing, -1},
                              {F::kRblRange, F::kRblBearing, F::kRelative}};
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const auto& group : groups) {
        auto* box = new wxStaticBoxSizer(wxVERTICAL, this, "");
        auto* grid = new wxFlexGridSizer(2, 2, 8);
        for (int t : group) {
            // -1 pads the groups that have two rows.
            if (t < 0) continue;
            grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, F::Labels()[t]));
            m_Values[t] = new wxStaticText(box->GetStaticBox(), F::kIds[t], "");
            grid->Add(m_Values[t]);
        }
        box->Add(grid, 0, wxALL, 4);
        column->Add(box, 0, wxALL | wxEXPAND, 4);
    }
    auto* close = new wxButton(this, wxID_OK, "&Close");
    column->Add(close, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizer(column);
    // The texts go in before the size is worked out, so the window fits them.
    ShowTexts();
    column->SetSizeHints(this);
}

void CDlgCursor::ShowTexts() {
    for (int t = 0; t < CDlgCursorForm::kCount; ++t)
        if (m_Values[t])
            m_Values[t]->SetLabel(wxString::FromUTF8(m_Cursor.TextOf(CDlgCursorForm::Text(t))));
}
