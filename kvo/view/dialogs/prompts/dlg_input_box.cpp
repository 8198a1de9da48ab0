#include "kvo/view/dialogs/prompts/dlg_input_box.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "kvo/core/util/on_screen_keyboard.h"
#include "kvo/view/dialogs/dlg_validators.h"
#include "kvo/view/dialogs/modal_answerer.h"

namespace {
constexpr const char* kTemplateCaption = "Input Box";
}

CDlgInputBox::CDlgInputBox(wxWindow* parent) : CDlgBase(parent, m_Input, kTemplateCaption) {}

void CDlgInputBox::CreateControls() {
    m_Frame = new wxStaticBoxSizer(new wxStaticBox(this, kIdFrame, ""), wxVERTICAL);
    auto* prompt = new wxStaticText(m_Frame->GetStaticBox(), kIdPrompt, "");
    prompt->SetValidator(TextValidator(&m_Input.m_Prompt, true));
    m_Edit =
        new wxTextCtrl(m_Frame->GetStaticBox(), kIdEdit, "", wxDefaultPosition, wxSize(320, -1));
    m_Edit->SetValidator(TextValidator(&m_Input.m_Text));
    m_Frame->Add(prompt, 0, wxALL | wxEXPAND, 6);
    m_Frame->Add(m_Edit, 0, wxALL | wxEXPAND, 6);
    const int ids[2] = {kIdCheck1, kIdCheck2};
    int* states[2] = {&m_Input.m_Check1, &m_Input.m_Check2};
    for (int i = 0; i < 2; ++i) {
        m_Checks[i] = new wxCheckBox(m_Frame->GetStaticBox(), ids[i], "", wxDefaultPosition,
                                     wxDefaultSize, wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER);
        m_Checks[i]->SetValidator(CheckValidator(states[i]));
        m_Checks[i]->Hide();
        m_Frame->Add(m_Checks[i], 0, wxALL, 4);
    }

    auto* ok = new wxButton(this, wxID_OK, "&OK");
    auto* cancel = new wxButton(this, wxID_CANCEL, "&Cancel");
    auto* keyboard = new wxButton(this, kIdKeyboard, "&Keyboard");
    m_More = new wxButton(this, kIdMore, "More ...");
    m_More->Hide();
    // A keyboard that cannot start is ignored, as in the other dialogs.
    keyboard->Bind(wxEVT_BUTTON, [](wxCommandEvent&) { OpenOnScreenKeyboard(false); });
    m_More->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        m_Input.PressMore();
        EndWith(kvo::view::kResultOk);
    });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* b : {ok, cancel, keyboard, m_More}) buttons->Add(b, 0, wxALL, 4);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(m_Frame, 1, wxALL | wxEXPAND, 8);
    column->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 4);
    SetSizer(column);
    ok->SetDefault();
}

void CDlgInputBox::BeforeRun() {
    m_Input.BeginRun();
    m_Edit->Show(!m_Input.m_bHideEdit);
    const std::string* labels[2] = {&m_Input.m_Check1Label, &m_Input.m_Check2Label};
    for (int i = 0; i < 2; ++i) {
        m_Checks[i]->SetLabel(wxString::FromUTF8(*labels[i]));
        m_Checks[i]->Show(!labels[i]->empty());
    }
    m_More->SetLabel(wxString::FromUTF8(m_Input.m_MoreText));
    m_More->Show(m_Input.MoreButtonShown());
    SetTitle(wxString::FromUTF8(m_Input.m_Caption.empty() ? kTemplateCaption : m_Input.m_Caption));
    m_Frame->GetStaticBox()->SetLabel(wxString::FromUTF8(m_Input.m_FrameText));
    GetSizer()->SetSizeHints(this);
    if (!m_Input.m_bHideEdit) m_Edit->SetFocus();
}

// The check boxes are read however the box ends.
void CDlgInputBox::AfterRun(int) {
    for (wxCheckBox* box : m_Checks) box->GetValidator()->TransferFromWindow();
}
