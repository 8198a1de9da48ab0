/*
 * Keeps the seven cursor texts and hands each new set on to the window. SetTexts replaces them all
 * and only then calls the listener, so TextOf already gives the new texts inside the callback.
 */
#include "kvo/view/dialogs/cursor/cursor_form.h"

CDlgCursorForm g_DlgCursor;

const std::array<const char*, CDlgCursorForm::kCount>& CDlgCursorForm::Labels() {
    static const std::array<const char*, kCount> labels = {
        "Lat:", "Lng:", "Rng:", "Brg:", "RBL Rng:", "     Brg:", "Rel:",
    };
    return labels;
}

// The template's texts until the read-out has filled them.
CDlgCursorForm::CDlgCursorForm()
    : m_Texts{
          "\xC2\xB1"
          "00\xC2\xB0"
          "00.000",
          "\xC2\xB1"
          "000\xC2\xB0"
          "00.000",
          "00.00 Nm",
          "000.0\xC2\xB0T  [000.0\xC2\xB0M]",
          "00.00 Nm",
          "000.0\xC2\xB0T  [000.0\xC2\xB0M]",
          "000\xC2\xB0 Port/Stbd"} {}

void CDlgCursorForm::SetTexts(const std::array<std::string, kCount>& texts) {
    m_Texts = texts;
    // Empty while no window exists; calling an empty std::function would throw.
    if (m_OnChanged) m_OnChanged();
}
