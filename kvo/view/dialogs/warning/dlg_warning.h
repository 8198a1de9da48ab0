#pragma once
// The warning and disclaimer dialog shown once at every start, after the
// main frame and the chart view are up. Declining it ends the program. Its
// values and decisions are the WarningForm; this is its window.

#include <filesystem>
#include <string>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/warning/warning_form.h"

class CDlgWarning : public CDlgBase {
  public:
    enum Result { kAccepted, kDeclined, kQuit };
    // The template's edit control.
    static constexpr int kIdWarningEdit = 1253;

    CDlgWarning(wxWindow* parent, std::filesystem::path program_folder);

    // Runs the dialog (RunModal: the user, or the modal answerer with the
    // name "warning"). kQuit: "warning.txt" is missing; the message was
    // shown and the program must end with exit_code().
    Result DoModal();
    int exit_code() const { return m_ExitCode; }

    WarningForm& Warning() { return m_Warning; }

  protected:
    void CreateControls() override;
    std::string QuestionText() const override { return m_Warning.m_WarningText; }

  private:
    void OnEraseBkgnd(wxEraseEvent& event);

    WarningForm m_Warning;
    // The edit shows the form's text with "\n" line breaks.
    std::string m_Shown;
    int m_ExitCode = 0;
};
