#pragma once
// The program's general text prompt ("Input Box"): a caption, a frame
// title, an explanatory text, an edit field, up to two check boxes and an
// optional extra button. The plain half: its values and its set-up rules;
// CDlgInputBox (dlg_input_box.h) is its window.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"

class InputBoxForm : public DialogForm {
  public:
    InputBoxForm();
    std::string Name() const override { return "Input Box"; }

    // The setters store the values for the next run.
    void SetCaption(const std::string& caption) { m_Caption = caption; }
    void SetFrameText(const std::string& text) { m_FrameText = text; }
    void SetPrompt(const std::string& prompt) { m_Prompt = prompt; }
    void SetText(const std::string& text) { m_Text = text; }
    // state 0, 1 (checked) or 2 (mixed); a box shows only with a label.
    void SetCheck1(int state, const std::string& label);
    void SetCheck2(int state, const std::string& label);
    void SetMoreText(const std::string& text) { m_MoreText = text; }
    void HideEdit() { m_bHideEdit = true; }
    const std::string& GetText() const { return m_Text; }
    int GetCheck1() const { return m_Check1; }
    int GetCheck2() const { return m_Check2; }

    // The start of a run: the extra button shows when m_bMore asks for it,
    // and m_bMore is cleared, so afterwards it tells whether the extra
    // button ended the run.
    void BeginRun();
    bool MoreButtonShown() const { return m_bMoreShown; }
    // The extra button: sets m_bMore; the run ends as with OK.
    void PressMore() { m_bMore = true; }

    std::string m_Caption;    // window caption; the template's when empty
    std::string m_FrameText;  // title of the group frame; the template's when empty
    std::string m_Prompt;     // the explanatory text
    std::string m_Text;       // the entered text
    int m_Check1 = 0, m_Check2 = 0;
    std::string m_Check1Label, m_Check2Label;
    std::string m_MoreText;  // caption of the extra button
    bool m_bMore = false;    // in: show the extra button; out: it ended the run
    bool m_bHideEdit = false;

  private:
    bool m_bMoreShown = false;
};
