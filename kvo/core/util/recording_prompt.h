#pragma once
// The user prompt's test double: installs itself while it lives, keeps every
// message box asked ("caption: text") and answers each with `answer`; a
// folder choice is cancelled.

#include <string>
#include <vector>

#include "kvo/core/util/user_prompt.h"

class RecordingPrompt : public UserPrompt {
  public:
    RecordingPrompt() { SetUserPrompt(this); }
    ~RecordingPrompt() override { SetUserPrompt(nullptr); }
    RecordingPrompt(const RecordingPrompt&) = delete;
    RecordingPrompt& operator=(const RecordingPrompt&) = delete;

    bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
        asked.push_back(caption + ": " + text);
        return answer;
    }
    std::string ChooseFolder(const std::string&) override { return {}; }
    void RequestQuit(int) override {}

    bool answer = true;
    std::vector<std::string> asked;
};
