#pragma once
// The "Cursor" form (template 134) without its window: the seven value
// texts the chart view's cursor read-out fills (the pointer's latitude and
// longitude, its range and bearing from the ship, those of the range and
// bearing line, and the relative bearing). One program-wide instance,
// g_DlgCursor; key C shows and hides its window. UI thread only.

#include <array>
#include <functional>
#include <string>

#include "kvo/view/dialogs/dialog_form.h"

class CDlgCursorForm : public DialogForm {
  public:
    enum Text : int { kLat, kLng, kRange, kBearing, kRblRange, kRblBearing, kRelative, kCount };
    // The value texts' control ids, in Text order.
    static constexpr std::array<int, kCount> kIds = {1091, 1090, 1092, 1093, 1094, 1095, 1096};
    // The labels beside them.
    static const std::array<const char*, kCount>& Labels();

    CDlgCursorForm();
    std::string Name() const override { return "Cursor"; }

    // The read-out's update: the texts are stored and the window, when it
    // is made, shows them at once. An empty text leaves its field blank.
    void SetTexts(const std::array<std::string, kCount>& texts);
    const std::string& TextOf(Text t) const { return m_Texts[t]; }

    // The window's refresh; set while the window exists.
    std::function<void()> m_OnChanged;

  private:
    std::array<std::string, kCount> m_Texts;
};

extern CDlgCursorForm g_DlgCursor;
