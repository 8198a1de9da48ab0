#include "kvo/view/dialogs/dlg_validators.h"

#include <wx/checkbox.h>
#include <wx/ctrlsub.h>
#include <wx/radiobut.h>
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

template <>
bool FormValidator<std::string>::TransferToWindow() {
    const wxString text = wxString::FromUTF8(m_Get());
    if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow())) {
        // Only a change: rewriting the text a user types in moves the caret.
        if (edit->GetValue() != text) edit->ChangeValue(text);
        return true;
    }
    if (auto* control = dynamic_cast<wxControl*>(GetWindow())) {
        if (control->GetLabel() != text) control->SetLabel(text);
        return true;
    }
    return false;
}

template <>
bool FormValidator<std::string>::TransferFromWindow() {
    if (!m_Set) return true;
    if (auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow())) {
        m_Set(edit->GetValue().utf8_string());
        return true;
    }
    return false;
}

template <>
bool FormValidator<bool>::TransferToWindow() {
    if (auto* box = dynamic_cast<wxCheckBox*>(GetWindow())) {
        box->SetValue(m_Get());
        return true;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(GetWindow())) {
        // A radio button is cleared by checking another of its group.
        if (m_Get()) radio->SetValue(true);
        return true;
    }
    return false;
}

template <>
bool FormValidator<bool>::TransferFromWindow() {
    if (!m_Set) return true;
    if (auto* box = dynamic_cast<wxCheckBox*>(GetWindow())) {
        m_Set(box->GetValue());
        return true;
    }
    if (auto* radio = dynamic_cast<wxRadioButton*>(GetWindow())) {
        m_Set(radio->GetValue());
        return true;
    }
    return false;
}

template <>
bool FormValidator<int>::TransferToWindow() {
    auto* items = dynamic_cast<wxItemContainerImmutable*>(GetWindow());
    if (!items) return false;
    const int index = m_Get();
    items->SetSelection(index >= 0 && index < static_cast<int>(items->GetCount()) ? index
                                                                                  : wxNOT_FOUND);
    return true;
}

template <>
bool FormValidator<int>::TransferFromWindow() {
    if (!m_Set) return true;
    auto* items = dynamic_cast<wxItemContainerImmutable*>(GetWindow());
    if (!items) return false;
    m_Set(items->GetSelection());
    return true;
}
