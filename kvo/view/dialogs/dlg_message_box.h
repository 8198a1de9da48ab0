#pragma once
// Message boxes, through the modal answerer like every dialog: with an
// answerer (tests, $KVO_TEST_ANSWER) the box is not shown and the answerer
// picks the result; otherwise the user does. UI thread only.

#include <string>

#include "kvo/view/dialogs/modal_answerer.h"

class wxWindow;

namespace kvo::view {

enum class MessageButtons { kOk, kOkCancel, kYesNo, kYesNoCancel, kRetryCancel };
enum class MessageIcon { kNone, kInformation, kExclamation, kError };

// The result code of the button that ended the box (kResultOk, kResultYes,
// ...). The answerer's question is named "message box".
int MessageBox(wxWindow* parent, const std::string& text, const std::string& caption,
               MessageButtons buttons = MessageButtons::kOk, MessageIcon icon = MessageIcon::kNone);

// True when Shift or Ctrl is held down now; with an answerer, true when it
// answered the last question with Shift held.
bool ShiftOrCtrlHeld();

}  // namespace kvo::view
