#pragma once
// The options pages' validators beside the dialog base's text and check
// ones: a number edit bound to a double, float, int or unsigned member (shown
// with as many digits as the type holds, the way the sheet's pages always
// showed them) and a radio button bound to its group's int. A page reads
// its controls when the user leaves it or the sheet applies it, so a text
// that is no number is refused there and the page stays.

#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>
#include <wx/validate.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <type_traits>

#include "kvo/core/util/str_printf.h"

namespace kvo::options_ui {

template <typename T>
class NumberValidator : public wxValidator {
    static_assert(std::is_same_v<T, double> || std::is_same_v<T, float> ||
                  std::is_same_v<T, unsigned> || std::is_same_v<T, int>);

  public:
    explicit NumberValidator(T* value) : m_pValue(value) {}
    wxObject* Clone() const override { return new NumberValidator(*this); }

    bool TransferToWindow() override {
        auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow());
        if (!edit) return false;
        edit->ChangeValue(wxString::FromUTF8(Shown(*m_pValue)));
        return true;
    }
    bool TransferFromWindow() override {
        auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow());
        T value{};
        if (!edit || !Parse(edit->GetValue().utf8_string(), &value)) return false;
        *m_pValue = value;
        return true;
    }
    bool Validate(wxWindow*) override {
        auto* edit = dynamic_cast<wxTextCtrl*>(GetWindow());
        T value{};
        return edit && Parse(edit->GetValue().utf8_string(), &value);
    }

    static std::string Shown(T v) {
        if constexpr (std::is_same_v<T, unsigned>)
            return StrPrintf("%u", v);
        else if constexpr (std::is_same_v<T, int>)
            return StrPrintf("%i", v);
        else if constexpr (std::is_same_v<T, float>)
            return StrPrintf("%.6g", static_cast<double>(v));
        else
            return StrPrintf("%.15g", v);
    }
    // The whole text, blanks around it allowed, is one finite number the
    // type holds ("nan", "inf" and 1e39 for a float are no numbers).
    static bool Parse(const std::string& text, T* out) {
        const char* start = text.c_str();
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(start, &end);
        if (end == start || errno == ERANGE || !std::isfinite(v)) return false;
        while (*end == ' ') ++end;
        if (*end) return false;
        if constexpr (std::is_same_v<T, float>) {
            if (std::fabs(v) > FLT_MAX) return false;
        } else if constexpr (std::is_same_v<T, unsigned>) {
            if (v < 0.0 || v > 4294967295.0 || v != static_cast<double>(static_cast<unsigned>(v)))
                return false;
        } else if constexpr (std::is_same_v<T, int>) {
            if (v < -2147483648.0 || v > 2147483647.0 ||
                v != static_cast<double>(static_cast<int>(v)))
                return false;
        }
        *out = static_cast<T>(v);
        return true;
    }

  private:
    T* m_pValue;
};

// One radio button of a group whose choice is an int: the button is on
// when the int is its index, and sets it when it is on.
class RadioValidator : public wxValidator {
  public:
    RadioValidator(int* value, int index) : m_pValue(value), m_Index(index) {}
    wxObject* Clone() const override { return new RadioValidator(*this); }
    bool TransferToWindow() override {
        auto* radio = dynamic_cast<wxRadioButton*>(GetWindow());
        if (!radio) return false;
        radio->SetValue(*m_pValue == m_Index);
        return true;
    }
    bool TransferFromWindow() override {
        auto* radio = dynamic_cast<wxRadioButton*>(GetWindow());
        if (!radio) return false;
        if (radio->GetValue()) *m_pValue = m_Index;
        return true;
    }
    bool Validate(wxWindow*) override { return true; }

  private:
    int* m_pValue;
    int m_Index;
};

// A drop-down list bound to its position.
class ChoiceValidator : public wxValidator {
  public:
    explicit ChoiceValidator(int* value) : m_pValue(value) {}
    wxObject* Clone() const override { return new ChoiceValidator(*this); }
    bool TransferToWindow() override {
        auto* list = dynamic_cast<wxChoice*>(GetWindow());
        if (!list) return false;
        list->SetSelection(*m_pValue >= 0 && *m_pValue < static_cast<int>(list->GetCount())
                               ? *m_pValue
                               : wxNOT_FOUND);
        return true;
    }
    bool TransferFromWindow() override {
        auto* list = dynamic_cast<wxChoice*>(GetWindow());
        if (!list) return false;
        if (list->GetSelection() != wxNOT_FOUND) *m_pValue = list->GetSelection();
        return true;
    }
    bool Validate(wxWindow*) override { return true; }

  private:
    int* m_pValue;
};

}  // namespace kvo::options_ui
