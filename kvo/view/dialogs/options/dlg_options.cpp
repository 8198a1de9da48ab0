#include "kvo/view/dialogs/options/dlg_options.h"

#include <wx/button.h>
#include <wx/notebook.h>
#include <wx/sizer.h>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/options/dlg_options_pages.h"

namespace {

constexpr const char* kNotANumber = "Please enter a number.";

}  // namespace

CDlgOptions::CDlgOptions(wxWindow* parent, CDlgOptionsForm& sheet)
    : CDlgBase(parent, m_Answerable, CDlgOptionsForm::kCaption),
      m_Sheet(sheet),
      m_Answerable(sheet) {
    // The form reads an opened page's controls before it applies the page;
    // a page only the answerer filled has no controls of its own to read.
    m_Sheet.m_ReadPageControls = [this](int page) {
        if (m_Pages[page] && m_Filled[page]) m_Pages[page]->TransferDataFromWindow();
    };
}

void CDlgOptions::CreateControls() {
    m_Book = new wxNotebook(this, wxID_ANY);
    const std::vector<const char*>& tabs = CDlgOptionsForm::Tabs();
    for (int page = 0; page < CDlgOptionsForm::kPageCount; ++page) {
        m_Pages[page] = MakeOptionsPage(page, m_Book, m_Sheet);
        m_Book->AddPage(m_Pages[page], wxString::FromUTF8(tabs[page]));
    }
    m_Book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGING, &CDlgOptions::OnPageChanging, this);
    m_Book->Bind(wxEVT_NOTEBOOK_PAGE_CHANGED, &CDlgOptions::OnPageChanged, this);

    auto* ok = new wxButton(this, wxID_OK, "OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "Cancel");
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(ok, 0, wxALL, 4);
    buttons->Add(cancel, 0, wxALL, 4);
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_Book, 1, wxALL | wxEXPAND, 6);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizerAndFit(column);
    ok->SetDefault();
}

// The sheet opens on its first page.
void CDlgOptions::BeforeRun() {
    if (m_Book->GetPageCount() == 0) return;
    m_Book->ChangeSelection(0);
    Activate(TabPage(0));
}

int CDlgOptions::TabPage(int tab) const {
    if (tab < 0 || tab >= static_cast<int>(m_Book->GetPageCount())) return -1;
    for (int page = 0; page < CDlgOptionsForm::kPageCount; ++page)
        if (m_Pages[page] == m_Book->GetPage(static_cast<size_t>(tab))) return page;
    return -1;
}

void CDlgOptions::Activate(int page) {
    if (page < 0 || !m_Pages[page]) return;
    m_Sheet.OnPageActivated(page);
    m_Pages[page]->OnActivate();
    m_Pages[page]->TransferDataToWindow();
    m_Filled[page] = true;
}

bool CDlgOptions::ShowPage(int page) {
    if (page < 0 || page >= CDlgOptionsForm::kPageCount || !m_Pages[page]) return false;
    const int tab = m_Book->FindPage(m_Pages[page]);
    if (tab == m_Book->GetSelection()) return true;
    // SetSelection sends the changing and changed events, as a click does.
    m_Book->SetSelection(static_cast<size_t>(tab));
    return m_Book->GetSelection() == tab;
}

// Leaving a page reads its controls; a number edit that holds no number
// keeps the user on the page.
void CDlgOptions::OnPageChanging(wxBookCtrlEvent& event) {
    const int page = TabPage(event.GetOldSelection());
    if (page < 0 || !m_Filled[page]) return;
    if (!m_Pages[page]->Validate()) {
        kvo::view::MessageBox(this, kNotANumber, GetTitle().utf8_string(),
                              kvo::view::MessageButtons::kOk, kvo::view::MessageIcon::kExclamation);
        event.Veto();
        return;
    }
    m_Pages[page]->TransferDataFromWindow();
}

void CDlgOptions::OnPageChanged(wxBookCtrlEvent& event) {
    Activate(TabPage(event.GetSelection()));
}

bool CDlgOptions::Validate() {
    if (!CDlgBase::Validate()) return false;
    const int page = TabPage(m_Book->GetSelection());
    if (page < 0 || !m_Filled[page] || m_Pages[page]->Validate()) return true;
    kvo::view::MessageBox(this, kNotANumber, GetTitle().utf8_string(),
                          kvo::view::MessageButtons::kOk, kvo::view::MessageIcon::kExclamation);
    return false;
}

bool CDlgOptions::TransferDataToWindow() {
    bool ok = CDlgBase::TransferDataToWindow();
    for (int page = 0; page < CDlgOptionsForm::kPageCount; ++page)
        if (m_Pages[page] && m_Filled[page]) ok = m_Pages[page]->TransferDataToWindow() && ok;
    return ok;
}

bool CDlgOptions::TransferDataFromWindow() {
    bool ok = CDlgBase::TransferDataFromWindow();
    for (int page = 0; page < CDlgOptionsForm::kPageCount; ++page)
        if (m_Pages[page] && m_Filled[page]) ok = m_Pages[page]->TransferDataFromWindow() && ok;
    return ok;
}
