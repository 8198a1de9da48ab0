/*
 * Builds a small modal box with two lines of text beside an OK button. The words come from
 * AboutDlgForm as UTF-8 and are converted for wx.
 */
#include "lodrin/dialog/dlg_about.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "lodrin/app/lodrin_dlg_form.h"

namespace lodrin {

std::string CAboutDlg::Named::Name() const {
    return AboutDlgForm::kTitle;
}

CAboutDlg::CAboutDlg(wxWindow* parent) : CDlgBase(parent, m_Named, AboutDlgForm::kTitle) {}

void CAboutDlg::CreateControls() {
    auto* version =
        new wxStaticText(this, kIdAboutVersion, wxString::FromUTF8(AboutDlgForm::VersionLine()));
    auto* second =
        new wxStaticText(this, kIdAboutSecondLine, wxString::FromUTF8(AboutDlgForm::SecondLine()));
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(version, 0, wxBOTTOM, 6);
    text->Add(second, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(text, 1, wxALL, 12);
    // The text column has proportion 1 and the button 0, so spare width goes to the text.
    row->Add(ok, 0, wxALL | wxALIGN_TOP, 12);
    SetSizerAndFit(row);
    ok->SetDefault();
}

}  // namespace lodrin
