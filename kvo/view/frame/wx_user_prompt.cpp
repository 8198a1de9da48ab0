#include "kvo/view/frame/wx_user_prompt.h"

#include <wx/app.h>
#include <wx/dirdlg.h>

#include "kvo/view/frame/modal_answers.h"

bool WxUserPrompt::MessageBox(const std::string& text, const std::string& caption,
                              Buttons buttons) {
    return kvo::view::ShowMessage(nullptr, text, caption, false, buttons != kOk) !=
           kvo::view::ModalAnswer::kCancel;
}

std::string WxUserPrompt::ChooseFolder(const std::string& title) {
    if (const kvo::view::ModalAnswerer* answerer = kvo::view::ActiveModalAnswerer()) {
        (*answerer)({"folder", title, ""});
        return {};
    }
    wxDirDialog dialog(nullptr, wxString::FromUTF8(title), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    return dialog.GetPath().utf8_string();
}

void WxUserPrompt::RequestQuit(int exitCode) {
    requested_exit_ = exitCode;
    if (wxTheApp && wxTheApp->IsMainLoopRunning()) {
        wxTheApp->SetExitOnFrameDelete(true);
        wxTheApp->ExitMainLoop();
    }
}
