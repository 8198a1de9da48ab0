#pragma once
// Validators that move a form's values (UTF-8 texts, int switches) in and
// out of a dialog's controls, as TransferDataToWindow and
// TransferDataFromWindow run them: the window holds no value of its own.

#include <wx/validate.h>

#include <string>

// A text control, or a static text (shown only), bound to a UTF-8 text.
class TextValidator : public wxValidator {
  public:
    explicit TextValidator(std::string* value, bool shown_only = false)
        : m_pValue(value), m_ShownOnly(shown_only) {}
    wxObject* Clone() const override { return new TextValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow*) override { return true; }

  private:
    std::string* m_pValue;
    bool m_ShownOnly;
};

// A check box bound to an int: 0 clear, 1 checked, 2 undetermined (a
// three-state box).
class CheckValidator : public wxValidator {
  public:
    explicit CheckValidator(int* value) : m_pValue(value) {}
    wxObject* Clone() const override { return new CheckValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow*) override { return true; }

  private:
    int* m_pValue;
};
