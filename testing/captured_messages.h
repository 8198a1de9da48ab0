#pragma once
// Test helper: collects what the code under test writes to the Messages
// panel, for as long as it lives.

#include <string>
#include <vector>

#include "kvo/core/util/panel_messages.h"

namespace kvo::testing {

class CapturedMessages : public PanelMessageSink {
  public:
    struct Line {
        std::string text;
        int size;
        Colour colour;
        bool bold;
    };

    CapturedMessages() { SetMessagesPanelSink(this); }
    ~CapturedMessages() override { SetMessagesPanelSink(nullptr); }
    CapturedMessages(const CapturedMessages&) = delete;
    CapturedMessages& operator=(const CapturedMessages&) = delete;

    void Post(const std::string& text, int size, Colour colour, bool bold) override {
        lines.push_back(text);
        posts.push_back({text, size, colour, bold});
    }
    void Show() override { ++shown; }

    bool Contains(const std::string& part) const {
        for (const auto& l : lines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> lines;  // the texts alone
    std::vector<Line> posts;
    int shown = 0;  // how often the panel was asked to show itself
};

}  // namespace kvo::testing
