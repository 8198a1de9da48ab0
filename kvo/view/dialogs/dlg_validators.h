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
// form what changed).

// A text control, a static text (plain or generic) or a button's label.
class FormTextValidator : public wxValidator {
  public:
    using Getter = std::function<std::string()>;
    using Setter = std::function<void(const std::string&)>;
    explicit FormTextValidator(Getter get, Setter set = nullptr)
        : m_Get(std::move(get)), m_Set(std::move(set)) {}
    wxObject* Clone() const override { return new FormTextValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow*) override { return true; }

  private:
    Getter m_Get;
    Setter m_Set;
};

// A check box or a radio button; the setter gets its state.
class FormCheckValidator : public wxValidator {
  public:
    using Getter = std::function<bool()>;
    using Setter = std::function<void(bool)>;
    explicit FormCheckValidator(Getter get, Setter set = nullptr)
        : m_Get(std::move(get)), m_Set(std::move(set)) {}
    wxObject* Clone() const override { return new FormCheckValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow*) override { return true; }

  private:
    Getter m_Get;
    Setter m_Set;
};

// A choice (drop-down list) or a list box: the selected index, -1 none.
class FormSelectionValidator : public wxValidator {
  public:
    using Getter = std::function<int()>;
    using Setter = std::function<void(int)>;
    explicit FormSelectionValidator(Getter get, Setter set = nullptr)
        : m_Get(std::move(get)), m_Set(std::move(set)) {}
    wxObject* Clone() const override { return new FormSelectionValidator(*this); }
    bool TransferToWindow() override;
    bool TransferFromWindow() override;
    bool Validate(wxWindow*) override { return true; }

  private:
    Getter m_Get;
    Setter m_Set;
};
