#include "kvo/view/dialogs/dlg_validators.h"

#include <wx/checkbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

bool TextValidator::TransferToWindow() {
    const wxString text = wxString::FromUTF8(*m_pValue);
    if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow())) {
        edit->ChangeValue(text);
        return true;
    }
    if (auto* label = dynamic_cast<wxStaticText*>(GetWindow())) {
        label->SetLabel(text);
        return true;
    }
    return false;
}

bool TextValidator::TransferFromWindow() {
    if (m_ShownOnly) return true;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow())) {
        *m_pValue = edit->GetValue().utf8_string();
        return true;
    }
    return dynamic_cast<wxStaticText*>(GetWindow()) != nullptr;
}

bool CheckValidator::TransferToWindow() {
    auto* box = dynamic_cast<wxCheckBox*>(GetWindow());
    if (!box) return false;
    if (box->Is3State())
        box->Set3StateValue(*m_pValue == 2   ? wxCHK_UNDETERMINED
                            : *m_pValue != 0 ? wxCHK_CHECKED
                                             : wxCHK_UNCHECKED);
    else
        box->SetValue(*m_pValue != 0);
    return true;
}

bool CheckValidator::TransferFromWindow() {
    auto* box = dynamic_cast<wxCheckBox*>(GetWindow());
    if (!box) return false;
    if (box->Is3State()) {
        const wxCheckBoxState s = box->Get3StateValue();
        *m_pValue = s == wxCHK_UNDETERMINED ? 2 : s == wxCHK_CHECKED ? 1 : 0;
    } else {
        *m_pValue = box->GetValue() ? 1 : 0;
    }
    return true;
}
