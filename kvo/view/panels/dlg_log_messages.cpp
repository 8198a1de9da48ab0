#include "kvo/view/panels/dlg_log_messages.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "kvo/view/dialogs/dlg_message_box.h"

namespace {

struct ButtonRow {
    int id;
    const char* label;
};
// The buttons that end the dialog with the form's result for them.
constexpr ButtonRow kEndingButtons[] = {
    {kLogSaveAndClear, "Save && Clear"},
    {kLogSaveOnly, "Save (Don't Clear)"},
    {kLogClearOnly, "Clear (Don't Save)"},
};

}  // namespace

CDlgLogMessages::CDlgLogMessages(wxWindow* parent, LogMessagesForm& form)
    : CDlgBase(parent, form, form.Name()), m_Log(form) {}

void CDlgLogMessages::CreateControls() {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_ANY, LogMessagesForm::kSavedFileText), 0, wxALL, 8);
    m_SizeLabel = new wxStaticText(this, kLogSizeLabel, wxString::FromUTF8(m_Log.m_SizeLabel));
    column->Add(m_SizeLabel, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
    for (const ButtonRow& row : kEndingButtons) {
        auto* button = new wxButton(this, row.id, row.label);
        const int result = LogMessagesForm::ResultOf(row.id);
        button->Bind(wxEVT_BUTTON, [this, result](wxCommandEvent&) { EndWith(result); });
        column->Add(button, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    }
    auto* open = new wxButton(this, kLogOpenInEditor, "Open in Notepad");
    open->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        if (const auto notice = m_Log.OnOpenInEditor()) ShowNotice(*notice);
    });
    auto* restart = new wxButton(this, kLogRestart, "Restart LogFile");
    restart->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { ShowNotice(m_Log.OnRestartLogFile()); });
    column->Add(open, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    column->Add(restart, 0, wxLEFT | wxRIGHT | wxBOTTOM | wxEXPAND, 8);
    // The framework's Cancel (the base ends with the cancel code); OK is
    // the hidden default button and changes nothing.
    column->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxALL | wxEXPAND, 8);
    auto* ok = new wxButton(this, wxID_OK, "OK");
    ok->Hide();
    SetDefaultItem(ok);
    SetSizerAndFit(column);
}

void CDlgLogMessages::BeforeRun() {
    m_Log.OnInitDialog();
    m_SizeLabel->SetLabel(wxString::FromUTF8(m_Log.m_SizeLabel));
}

void CDlgLogMessages::ShowNotice(const LogMessagesForm::Notice& notice) {
    kvo::view::MessageBox(this, notice.text, notice.caption);
    m_SizeLabel->SetLabel(wxString::FromUTF8(m_Log.m_SizeLabel));
    Layout();
}
