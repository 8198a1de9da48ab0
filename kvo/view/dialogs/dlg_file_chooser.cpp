#include "kvo/view/dialogs/dlg_file_chooser.h"

#include <wx/filedlg.h>

#include "kvo/view/dialogs/modal_answerer.h"

namespace kvo::view {

std::string ChooseFileToOpen(wxWindow* parent, const FileChoice& choice) {
    FileChoiceForm form(choice);
    ModalQuestion question{form.Name(), choice.title, choice.initial_folder, &form};
    if (auto answer = AskModalAnswerer(question))
        return answer->result == kResultOk ? form.m_Path : std::string();
    wxFileDialog dialog(parent, wxString::FromUTF8(choice.title),
                        wxString::FromUTF8(choice.initial_folder),
                        wxString::FromUTF8(choice.initial_name), wxString::FromUTF8(choice.filter),
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // The chooser offers existing files only, so a typed name never needs
    // a default extension.
    if (dialog.ShowModal() != wxID_OK) return {};
    return dialog.GetPath().utf8_string();
}

}  // namespace kvo::view
