#include "kvo/core/util/user_prompt.h"

#include "kvo/core/util/panel_messages.h"

namespace {
UserPrompt* g_prompt = nullptr;
}

void SetUserPrompt(UserPrompt* prompt) {
    g_prompt = prompt;
}
UserPrompt* GetUserPrompt() {
    return g_prompt;
}

bool AskUser(const std::string& text, const std::string& caption, UserPrompt::Buttons buttons) {
    if (g_prompt) return g_prompt->MessageBox(text, caption, buttons);
    KvoTrace("AskUser: no window to ask (%s): %s", caption.c_str(), text.c_str());
    return false;
}

std::string AskUserForFolder(const std::string& title) {
    if (g_prompt) return g_prompt->ChooseFolder(title);
    KvoTrace("AskUserForFolder: no window to ask \"%s\"; no folder chosen", title.c_str());
    return "";
}

void RequestAppQuit(int exitCode) {
    if (g_prompt) {
        g_prompt->RequestQuit(exitCode);
        return;
    }
    KvoTrace("RequestAppQuit: no application to end (exit code %d)", exitCode);
}
