#include "kvo/view/frame/wx_user_prompt.h"

#include <wx/app.h>
#include <wx/dirdlg.h>

#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/frame/program_end.h"

bool WxUserPrompt::MessageBox(const std::string& text, const std::string& caption,
                              Buttons buttons) {
    // OK/Cancel and Yes/No questions are confirmed by OK and Yes.
    switch (buttons) {
        case kOkCancel:
            return kvo::view::MessageBox(nullptr, text, caption,
                                         kvo::view::MessageButtons::kOkCancel) ==
                   kvo::view::kResultOk;
        case kYesNo:
            return kvo::view::MessageBox(nullptr, text, caption,
                                         kvo::view::MessageButtons::kYesNo) ==
                   kvo::view::kResultYes;
        default:
            return kvo::view::MessageBox(nullptr, text, caption) == kvo::view::kResultOk;
    }
}

std::string WxUserPrompt::ChooseFolder(const std::string& title) {
    kvo::view::ModalQuestion question{"folder", title, "", nullptr};
    if (kvo::view::AskModalAnswerer(question)) return {};
    wxDirDialog dialog(nullptr, wxString::FromUTF8(title), wxEmptyString,
                       wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return {};
    return dialog.GetPath().utf8_string();
}

void WxUserPrompt::RequestQuit(int exitCode) {
    m_RequestedExit = exitCode;
    SayProgramEnds("the program asked to end (exit code " + std::to_string(exitCode) + ")");
    if (wxTheApp && wxTheApp->IsMainLoopRunning()) {
        wxTheApp->SetExitOnFrameDelete(true);
        wxTheApp->ExitMainLoop();
    }
}
