#pragma once
// The "Cursor" form's window: small and modeless, made hidden at start-up
// and shown and hidden by key C; its texts follow g_DlgCursor. "&Close"
// hides it.

#include <array>

#include "kvo/view/dialogs/cursor/cursor_form.h"
#include "kvo/view/dialogs/dlg_base.h"

class wxStaticText;

class CDlgCursor : public CDlgBase {
  public:
    explicit CDlgCursor(wxWindow* parent, CDlgCursorForm& form = g_DlgCursor);
    ~CDlgCursor() override;
    // The form's texts into the controls.
    void ShowTexts();

  protected:
    void CreateControls() override;

  private:
    CDlgCursorForm& m_Cursor;
    std::array<wxStaticText*, CDlgCursorForm::kCount> m_Values{};
};
