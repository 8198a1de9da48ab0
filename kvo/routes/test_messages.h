#pragma once
// Test helper: collects what the code under test writes to the Messages panel.

#include <string>
#include <vector>

#include "kvo/core/util/panel_messages.h"

namespace kvo::routes::testing {

class CapturedMessages : public PanelMessageSink {
  public:
    CapturedMessages() { SetMessagesPanelSink(this); }
    ~CapturedMessages() override { SetMessagesPanelSink(nullptr); }
    void Post(const std::string& text, int, Colour, bool) override { lines.push_back(text); }
    bool Contains(const std::string& part) const {
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace kvo::routes::testing
