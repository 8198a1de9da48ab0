#pragma once
// Validators that move a form's values (UTF-8 texts, int switches) in and
// out of a dialog's controls, as TransferDataToWindow and
// TransferDataFromWindow run them: the window holds no value of its own.

#include <wx/validate.h>

#include <functional>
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

// Controls of forms that keep what each control shows under its id: the
// validator asks the form for the value and hands the control's value back
// to it. An empty setter leaves the control shown only (its events tell the
// form what changed). The value's type names the controls it serves:
//   std::string  a text control, a static text (plain or generic) or a
//                button's label;
//   bool         a check box or a radio button;
//   int          a choice (drop-down list) or a list box: the selected
//                index, -1 none.
template <class Value>
class FormValidator : public wxValidator {
  public:
    using Getter = std::function<Value()>;
    using Setter = std::function<void(const Value&)>;
    explicit FormValidator(Getter get, Setter set = nullptr)
        : m_Get(std::move(get)), m_Set(std::move(set)) {}
    wxObject* Clone() const override { return new FormValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow*) override { return true; }

  private:
    Getter m_Get;
    Setter m_Set;
};

template <>
bool FormValidator<std::string>::TransferToWindow();
template <>
bool FormValidator<std::string>::TransferFromWindow();
template <>
bool FormValidator<bool>::TransferToWindow();
template <>
bool FormValidator<bool>::TransferFromWindow();
template <>
bool FormValidator<int>::TransferToWindow();
template <>
bool FormValidator<int>::TransferFromWindow();

using FormTextValidator = FormValidator<std::string>;
using FormCheckValidator = FormValidator<bool>;
using FormSelectionValidator = FormValidator<int>;
