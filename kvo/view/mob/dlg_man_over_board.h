#pragma once
// The man-overboard procedure's questions in windows: the start box is the
// program's input box (CDlgInputBox) without its edit field and with its
// extra button ("MOB Help"); ending asks with a Yes/No message box. Both go
// through the modal answerer, so tests answer them.

#include "kvo/view/mob/man_over_board.h"

class wxWindow;

class CDlgManOverBoardPrompt : public ManOverBoardPrompt {
  public:
    explicit CDlgManOverBoardPrompt(wxWindow* parent) : m_pParent(parent) {}
    Answer AskToStart(const ManOverBoardBox& box) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;

  private:
    wxWindow* m_pParent;
};
