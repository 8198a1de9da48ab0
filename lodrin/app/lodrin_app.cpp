#include "lodrin/app/lodrin_app.h"

#include "lodrin/engine/install_engine.h"

namespace lodrin {

void CLodrinApp::InitInstance(const std::optional<std::string>& commandLine,
                              const std::function<void()>& runDialog) {
    if (commandLine) {
        m_result = RunCommandLine(*commandLine);
        return;
    }
    runDialog();
}

std::optional<std::string> CommandTextFromArguments(const std::vector<std::string>& arguments) {
    if (arguments.empty()) return std::nullopt;
    std::string text;
    for (const std::string& a : arguments) {
        if (!text.empty()) text += ' ';
        text += a.find('"') == std::string::npos ? "\"" + a + "\"" : a;
    }
    return text;
}

}  // namespace lodrin
