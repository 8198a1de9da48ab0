#pragma once
// Who answers the program's modal questions: the user, or (in tests and in
// the program's start tests) an answerer in the user's place. Every modal
// dialog (CDlgBase::RunModal), every message box and every input box asks
// the active answerer once, with the dialog's name, its text and its form;
// the answerer may set the form's values and picks the result code, any of
// the codes below or a dialog's own. Tests install an answerer; the program
// takes one from $KVO_TEST_ANSWER ("ok", "cancel", "yes", "no", "retry",
// "shift" for OK with Shift held, or a number) and prints each question to
// standard error instead of showing it. Without either, the question is
// shown and the user answers it. UI thread only.

#include <functional>
#include <optional>
#include <string>

class DialogForm;

namespace kvo::view {

// The result codes of a modal run, as the dialogs' callers test them.
// A dialog's own codes lie outside these.
enum DialogResult : int {
    kResultOk = 1,
    kResultCancel = 2,
    kResultAbort = 3,
    kResultRetry = 4,
    kResultIgnore = 5,
    kResultYes = 6,
    kResultNo = 7,
    // Not a result: the answer that lets the dialog open for real, so that a
    // test drives its controls itself (a message box shows as well).
    kResultShowWindow = -1,
};

struct ModalQuestion {
    std::string name;  // the dialog's name; "message box" for a message box
    std::string caption;
    std::string text;            // the message, or the dialog's main text
    DialogForm* form = nullptr;  // the dialog's values, which the answerer may set
    // A message box's icon: "information", "exclamation" or "error"; empty: none.
    std::string icon{};
};

struct ModalAnswer {
    int result = kResultOk;
    bool shift = false;  // Shift (or Ctrl) held as the answer was given
};

using ModalAnswerer = std::function<ModalAnswer(ModalQuestion&)>;

// nullptr: questions go to the user again.
void SetModalAnswerer(ModalAnswerer answerer);
// The installed answerer, else the one of $KVO_TEST_ANSWER, else none.
const ModalAnswerer* ActiveModalAnswerer();
// Asks the active answerer; nullopt when there is none or it answers
// kResultShowWindow (the user, or the test in the user's place, answers).
std::optional<ModalAnswer> AskModalAnswerer(ModalQuestion& question);

// The answer of $KVO_TEST_ANSWER's kind ("ok", "yes", "shift", "4", ...);
// nullopt for a text that names none.
std::optional<ModalAnswer> ParseModalAnswer(const std::string& text);

// Whether Shift or Ctrl was held as the last question was answered by an
// answerer (the user's own keys are asked of the toolkit).
bool LastAnswerHeldShift();

}  // namespace kvo::view
