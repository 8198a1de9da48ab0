#include "kvo/view/dialogs/dlg_message_box.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace kvo::view {

namespace {

ModalAnswerer g_installed;
ModalAnswer g_last_answer = ModalAnswer::kOk;

const ModalAnswerer* EnvAnswerer() {
    static const ModalAnswerer from_env = []() -> ModalAnswerer {
        const char* v = std::getenv("KVO_TEST_ANSWER");
        if (!v || !*v) return nullptr;
        ModalAnswer answer = ModalAnswer::kOk;
        if (std::strcmp(v, "cancel") == 0)
            answer = ModalAnswer::kCancel;
        else if (std::strcmp(v, "shift") == 0)
            answer = ModalAnswer::kOkWithShift;
        return [answer](const ModalQuestion& q) {
            std::fprintf(stderr, "KVO %s \"%s\": %s\n", q.kind.c_str(), q.caption.c_str(),
                         q.text.c_str());
            return answer;
        };
    }();
    return from_env ? &from_env : nullptr;
}

}  // namespace

void SetModalAnswerer(ModalAnswerer answerer) {
    g_installed = std::move(answerer);
}

const ModalAnswerer* ActiveModalAnswerer() {
    return g_installed ? &g_installed : EnvAnswerer();
}

ModalAnswer ShowMessage(wxWindow* parent, const std::string& text, const std::string& caption,
                        bool error_icon, bool with_cancel) {
    if (const ModalAnswerer* answerer = ActiveModalAnswerer()) {
        g_last_answer = (*answerer)({"message", caption, text});
        return g_last_answer;
    }
    long style = (with_cancel ? wxOK | wxCANCEL : wxOK) | (error_icon ? wxICON_ERROR : 0);
    int r = wxMessageBox(wxString::FromUTF8(text), wxString::FromUTF8(caption), style, parent);
    g_last_answer = r == wxCANCEL ? ModalAnswer::kCancel : ModalAnswer::kOk;
    return g_last_answer;
}

bool ShiftOrCtrlHeld() {
    if (ActiveModalAnswerer()) return g_last_answer == ModalAnswer::kOkWithShift;
    return wxGetKeyState(WXK_SHIFT) || wxGetKeyState(WXK_CONTROL);
}

}  // namespace kvo::view
