#include "linkscout/dialog/dlg_about.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "linkscout/app/linkscout_strings.h"
#include "linkscout/dialog/linkscout_icon.h"

namespace linkscout {

std::string CAboutDlg::Named::Name() const {
    return kTextAboutTitle;
}

CAboutDlg::CAboutDlg(wxWindow* parent) : CDlgBase(parent, m_Named, kTextAboutTitle) {}

void CAboutDlg::CreateControls() {
    auto* icon = new wxStaticBitmap(this, wxID_ANY, LinkscoutIconImage(48));
    auto* name = new wxStaticText(this, kIdAboutName, kProgramName);
    name->SetFont(name->GetFont().Bold().Larger());
    auto* purpose = new wxStaticText(this, kIdAboutPurpose, wxString::FromUTF8(kTextAboutPurpose));
    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* text = new wxBoxSizer(wxVERTICAL);
    text->Add(name, 0, wxBOTTOM, 6);
    text->Add(purpose, 0);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(icon, 0, wxALL, 12);
    row->Add(text, 1, wxTOP | wxBOTTOM, 12);
    row->Add(ok, 0, wxALL | wxALIGN_TOP, 12);
    SetSizerAndFit(row);
    ok->SetDefault();
}

}  // namespace linkscout
