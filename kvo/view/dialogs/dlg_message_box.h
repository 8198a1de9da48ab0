#pragma once
// Message boxes and modal dialogs of the start-up, with a seam for running
// without a person: tests install an answerer, and the program takes one from
// $KVO_TEST_ANSWER ("ok", "cancel" or "shift": OK with Shift held), printing
// each question to standard error instead of showing it. Without either, the
// question is shown and the user answers it. UI thread only.

#include <functional>
#include <string>

class wxWindow;

namespace kvo::view {

enum class ModalAnswer { kOk, kCancel, kOkWithShift };

struct ModalQuestion {
    std::string kind;  // "message" for a message box, else the dialog's name ("warning")
    std::string caption;
    std::string text;
};

using ModalAnswerer = std::function<ModalAnswer(const ModalQuestion&)>;

// nullptr: questions go to the user again.
void SetModalAnswerer(ModalAnswerer answerer);
// The installed answerer, else the one of $KVO_TEST_ANSWER, else none.
const ModalAnswerer* ActiveModalAnswerer();

// A message box with one OK button (`with_cancel`: OK and Cancel). With an
// answerer the box is not shown.
ModalAnswer ShowMessage(wxWindow* parent, const std::string& text, const std::string& caption,
                        bool error_icon = false, bool with_cancel = false);

// True when Shift or Ctrl is held down now; with an answerer, true when it
// answered the last question with kOkWithShift.
bool ShiftOrCtrlHeld();

}  // namespace kvo::view
