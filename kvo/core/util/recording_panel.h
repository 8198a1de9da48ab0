#pragma once
// The Messages panel's test double: installs itself as the panel while it
// lives and keeps every line posted (text, size, colour, bold) and how often
// the panel was asked to show itself.

#include <string>
#include <vector>

#include "kvo/core/util/panel_messages.h"

class RecordingPanel : public PanelMessageSink {
  public:
    struct Line {
        std::string text;
        int size;
        Colour colour;
        bool bold;
    };

    RecordingPanel() { SetMessagesPanelSink(this); }
    ~RecordingPanel() override { SetMessagesPanelSink(nullptr); }
    RecordingPanel(const RecordingPanel&) = delete;
    RecordingPanel& operator=(const RecordingPanel&) = delete;

    void Post(const std::string& text, int size, Colour colour, bool bold) override {
        lines.push_back({text, size, colour, bold});
    }
    void Show() override { ++shown; }

    // The texts posted, in order.
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Line& l : lines) texts.push_back(l.text);
        return texts;
    }
    // Some line holds `part`.
    bool Contains(const std::string& part) const { return All().find(part) != std::string::npos; }

    // Everything posted, in one text.
    std::string All() const {
        std::string all;
        for (const Line& l : lines) all += l.text;
        return all;
    }

    std::vector<Line> lines;
    int shown = 0;
};
