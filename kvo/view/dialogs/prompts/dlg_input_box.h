#pragma once
// The input box's window (template 256, caption "Input Box"), bound to its
// InputBoxForm: OK, Cancel, "&Keyboard", the extra button, the edit 1177,
// the frame 1270, the text 1178 and the check boxes 1159 and 1160. The
// template's 32783 and 32785 for the two buttons lie above the toolkit's
// range of window ids, so they are 1783 and 1785 here.

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/prompts/input_box_form.h"

class wxButton;
class wxCheckBox;
class wxStaticBoxSizer;
class wxTextCtrl;

class CDlgInputBox : public CDlgBase {
  public:
    enum ControlId : int {
        kIdKeyboard = 1783,
        kIdMore = 1785,
        kIdEdit = 1177,
        kIdFrame = 1270,
        kIdPrompt = 1178,
        kIdCheck1 = 1159,
        kIdCheck2 = 1160,
    };

    explicit CDlgInputBox(wxWindow* parent);

    // 1 (OK) or 2 (Cancel); the extra button ends with OK and m_bMore set.
    int DoModal() { return RunModal(); }
    InputBoxForm& Input() { return m_Input; }

  protected:
    void CreateControls() override;
    std::string QuestionText() const override { return m_Input.m_Prompt; }
    void BeforeRun() override;
    void AfterRun(int result) override;

  private:
    InputBoxForm m_Input;
    wxStaticBoxSizer* m_Frame = nullptr;
    wxTextCtrl* m_Edit = nullptr;
    wxCheckBox* m_Checks[2] = {nullptr, nullptr};
    wxButton* m_More = nullptr;
};
