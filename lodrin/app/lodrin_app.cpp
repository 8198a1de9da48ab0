#include "lodrin/app/lodrin_app.h"

#include "lodrin/app/lodrin_strings.h"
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

namespace {

// "..." with no quote inside: one token already quoted.
bool IsQuotedToken(const std::string& a) {
    return a.size() >= 2 && a.front() == '"' && a.back() == '"' && a.find('"', 1) == a.size() - 1;
}

}  // namespace

std::optional<std::string> CommandTextFromArguments(const std::vector<std::string>& arguments,
                                                    std::string* refusal) {
    if (arguments.empty()) return std::nullopt;
    if (arguments.size() == 1 && arguments[0].starts_with('"')) return arguments[0];
    std::string text;
    for (const std::string& a : arguments) {
        if (!text.empty()) text += ' ';
        if (a.find('"') == std::string::npos) {
            text += "\"" + a + "\"";
        } else if (IsQuotedToken(a)) {
            text += a;
        } else {
            if (refusal) *refusal = QuoteInPathMessage(a);
            return std::string();
        }
    }
    return text;
}

}  // namespace lodrin
