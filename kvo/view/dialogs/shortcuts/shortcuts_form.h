#pragma once
// "kVo - Keyboard and Mouse shortcuts" (template 108) without its window:
// the card's three columns of keys and mouse actions, and its buttons. The
// documents lie in the data root and open with the desktop's program for
// them (the shell layer); a missing file or viewer is told in a message
// box with the card's own texts.

#include <string>

#include "kvo/view/dialogs/dialog_form.h"

class CDlgShortcutsForm : public DialogForm {
  public:
    std::string Name() const override { return "kVo - Keyboard and Mouse shortcuts"; }

    // The card's texts under "Keyboard", "Mouse" and "Misc.", one line each.
    static const std::string& KeyboardText();
    static const std::string& MouseText();
    static const std::string& MiscText();

    // "&QuickStart Card": "QuickStart.pdf", opened only when it exists.
    void OnQuickStartCard() const;
    // "User Manual": "KVO Manual.pdf", handed to the shell as it is.
    void OnUserManual() const;
    // "&Release Notes": "RELEASE_NOTES.pdf" (a missing file is said).
    void OnReleaseNotes() const;
    // "&Keyboard": the on-screen keyboard; one that cannot start is ignored.
    void OnKeyboard() const;
};
