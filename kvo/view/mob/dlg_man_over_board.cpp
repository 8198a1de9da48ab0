#include "kvo/view/mob/dlg_man_over_board.h"

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/dialogs/prompts/dlg_input_box.h"

ManOverBoardPrompt::Answer CDlgManOverBoardPrompt::AskToStart(const ManOverBoardBox& box) {
    CDlgInputBox dlg(m_pParent);
    InputBoxForm& input = dlg.Input();
    input.SetCaption(box.caption);
    input.SetFrameText(box.frame_text);
    input.SetPrompt(box.prompt);
    input.SetMoreText(box.more_label);
    input.m_bMore = true;
    input.HideEdit();
    if (dlg.DoModal() != kvo::view::kResultOk) return Answer::kCancel;
    return input.m_bMore ? Answer::kMore : Answer::kOk;
}

bool CDlgManOverBoardPrompt::AskYesNo(const std::string& text, const std::string& caption) {
    return kvo::view::MessageBox(m_pParent, text, caption, kvo::view::MessageButtons::kYesNo) ==
           kvo::view::kResultYes;
}
