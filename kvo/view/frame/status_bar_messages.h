#pragma once
// The Messages panel's stand-in while the View Panels are not built: each
// line posted to the Messages panel shows in the status bar's message pane
// (and stays there when the tool bars' fly-by prompts end), and goes to
// standard error as the panel's log would keep it. Asked to show itself,
// it says that the Messages panel is not built.

#include <string>

#include "kvo/core/util/panel_messages.h"

class CMainFrame;

class StatusBarMessages : public PanelMessageSink {
  public:
    explicit StatusBarMessages(CMainFrame& frame) : m_Frame(frame) {}
    void Post(const std::string& text, int size, Colour colour, bool bold) override;
    void Show() override;
    bool EchoesToStandardError() const override { return true; }
    // The last line posted, shown again when a fly-by prompt ends.
    const std::string& LastLine() const { return m_LastLine; }

  private:
    CMainFrame& m_Frame;
    std::string m_LastLine;
};
