#pragma once
// What the core asks of the user through the window layer: message boxes, a
// folder choice and the request to end the program. The window layer
// installs the real prompt at start-up; without one (tests, tools) a message
// goes to standard error, a question is answered "no", a folder choice is
// cancelled and a quit request is only logged.
// UI thread only.

#include <string>

class UserPrompt {
  public:
    enum Buttons { kOk, kOkCancel, kYesNo };
    virtual ~UserPrompt() = default;
    // True when the user confirmed (OK, Yes).
    virtual bool MessageBox(const std::string& text, const std::string& caption,
                            Buttons buttons) = 0;
    // A folder path, or empty when the user cancelled.
    virtual std::string ChooseFolder(const std::string& title) = 0;
    // Ends the program's event loop with `exitCode`.
    virtual void RequestQuit(int exitCode) = 0;
};

// nullptr removes the prompt.
void SetUserPrompt(UserPrompt* prompt);
UserPrompt* GetUserPrompt();

// The calls the core makes; they fall back as described above.
bool AskUser(const std::string& text, const std::string& caption,
             UserPrompt::Buttons buttons = UserPrompt::kOk);
std::string AskUserForFolder(const std::string& title);
void RequestAppQuit(int exitCode);
