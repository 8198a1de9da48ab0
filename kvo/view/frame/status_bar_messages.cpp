#include "kvo/view/frame/status_bar_messages.h"

#include <cstdio>

#include "kvo/view/frame/main_frame.h"

void StatusBarMessages::Post(const std::string& text, int, Colour, bool) {
    std::fprintf(stderr, "[messages] %s%s", text.c_str(),
                 (!text.empty() && text.back() == '\n') ? "" : "\n");
    // The pane holds one line: the last non-empty line of the text.
    size_t end = text.find_last_not_of("\r\n");
    if (end == std::string::npos) return;
    size_t start = text.find_last_of("\r\n", end);
    m_LastLine = text.substr(start == std::string::npos ? 0 : start + 1,
                             end + 1 - (start == std::string::npos ? 0 : start + 1));
    m_Frame.SetPaneText(CMainFrame::kPaneMessage, m_LastLine);
}

void StatusBarMessages::Show() {
    NotBuilt("the Messages panel (its lines show in the status bar)");
}
