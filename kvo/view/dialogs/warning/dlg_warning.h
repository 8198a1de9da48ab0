#pragma once
// The warning and disclaimer dialog shown once at every start, after the
// main frame and the chart view are up. Declining it ends the program.

#include <wx/dialog.h>

#include <filesystem>
#include <string>

#include "kvo/view/dialogs/warning/warning_form.h"

class CDlgWarning : public wxDialog {
  public:
    enum Result { kAccepted, kDeclined, kQuit };

    CDlgWarning(wxWindow* parent, std::filesystem::path program_folder);

    // Runs the dialog modally (or asks the installed modal answerer, see
    // modal_answers.h). kQuit: "warning.txt" is missing; the message was
    // shown and the program must end with exit_code().
    Result DoModal();
    int exit_code() const { return exit_code_; }

    // The text of the edit control, lines ended by "\r\n" as loaded.
    std::string m_WarningText;

  private:
    void OnEraseBkgnd(wxEraseEvent& event);

    std::filesystem::path program_folder_;
    int exit_code_ = 0;
};
