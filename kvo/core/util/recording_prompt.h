#pragma once
// The user's test double: installs itself as the prompt while it lives,
// keeps "caption: text" of every message box with its buttons, and answers
// with `answer` (confirmed unless a test says otherwise).

#include <string>
#include <vector>

#include "kvo/core/util/user_prompt.h"

class RecordingPrompt : public UserPrompt {
  public:
    RecordingPrompt() { SetUserPrompt(this); }
    ~RecordingPrompt() override { SetUserPrompt(nullptr); }
    RecordingPrompt(const RecordingPrompt&) = delete;
    RecordingPrompt& operator=(const RecordingPrompt&) = delete;

    bool MessageBox(const std::string& text, const std::string& caption, Buttons b) override {
        messages.push_back(caption + ": " + text);
        buttons.push_back(b);
        return answer;
    }
    std::string ChooseFolder(const std::string&) override { return {}; }
    void RequestQuit(int) override {}

    std::vector<std::string> messages;
    std::vector<Buttons> buttons;
    bool answer = true;
};
