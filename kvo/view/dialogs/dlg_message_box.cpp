#include "kvo/view/dialogs/dlg_message_box.h"

#include <wx/msgdlg.h>
#include <wx/utils.h>

namespace kvo::view {

namespace {

long Style(MessageButtons buttons, MessageIcon icon) {
    long style = 0;
    switch (buttons) {
        case MessageButtons::kOk:
            style = wxOK;
            break;
        case MessageButtons::kOkCancel:
            style = wxOK | wxCANCEL;
            break;
        case MessageButtons::kYesNo:
        case MessageButtons::kRetryCancel:  // Yes and No relabelled
            style = wxYES_NO;
            break;
        case MessageButtons::kYesNoCancel:
            style = wxYES_NO | wxCANCEL;
            break;
    }
    switch (icon) {
        case MessageIcon::kNone:
            break;
        case MessageIcon::kInformation:
            style |= wxICON_INFORMATION;
            break;
        case MessageIcon::kExclamation:
            style |= wxICON_EXCLAMATION;
            break;
        case MessageIcon::kError:
            style |= wxICON_ERROR;
            break;
    }
    return style;
}

const char* IconName(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::kInformation:
            return "information";
        case MessageIcon::kExclamation:
            return "exclamation";
        case MessageIcon::kError:
            return "error";
        case MessageIcon::kNone:
            break;
    }
    return "";
}

int ResultOf(int wx_result, MessageButtons buttons) {
    const bool retry = buttons == MessageButtons::kRetryCancel;
    switch (wx_result) {
        case wxID_OK:
            return kResultOk;
        case wxID_YES:
            return retry ? kResultRetry : kResultYes;
        case wxID_NO:
            return retry ? kResultCancel : kResultNo;
        default:
            return kResultCancel;
    }
}

}  // namespace

int MessageBox(wxWindow* parent, const std::string& text, const std::string& caption,
               MessageButtons buttons, MessageIcon icon) {
    ModalQuestion question{"message box", caption, text, nullptr, IconName(icon)};
    if (auto answer = AskModalAnswerer(question)) return answer->result;
    wxMessageDialog box(parent, wxString::FromUTF8(text), wxString::FromUTF8(caption),
                        Style(buttons, icon));
    if (buttons == MessageButtons::kRetryCancel) box.SetYesNoLabels("&Retry", "&Cancel");
    return ResultOf(box.ShowModal(), buttons);
}

bool ShiftOrCtrlHeld() {
    if (ActiveModalAnswerer()) return LastAnswerHeldShift();
    return wxGetKeyState(WXK_SHIFT) || wxGetKeyState(WXK_CONTROL);
}

}  // namespace kvo::view
