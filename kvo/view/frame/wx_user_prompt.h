#pragma once
// The window layer's answer to the core's questions (kvo/core/util/
// user_prompt.h): message boxes and the folder choice through wx, or through
// the modal answerer when one is installed (tests, $KVO_TEST_ANSWER), and the
// quit request. Installed by the start-up for the whole run.

#include <optional>
#include <string>

#include "kvo/core/util/user_prompt.h"

class WxUserPrompt : public UserPrompt {
  public:
    bool MessageBox(const std::string& text, const std::string& caption, Buttons buttons) override;
    // With a modal answerer the choice is cancelled: a test never picks a folder by accident.
    std::string ChooseFolder(const std::string& title) override;
    // Before the event loop runs the code is kept for the start-up to act on;
    // afterwards the event loop ends with it.
    void RequestQuit(int exitCode) override;

    // The code of the last quit request, if any.
    std::optional<int> requested_exit() const { return m_RequestedExit; }

  private:
    std::optional<int> m_RequestedExit;
};
