#pragma once
// Lodrin's dialog: the driver file chosen with "Open...", and the three
// actions, each showing its caption and the wait cursor while the engine
// runs and then the result's message with the icon of its severity. A thin
// window over LodrinDlgForm, which decides what each button does.
//
// The system menu's About item has no place under GTK (the window manager
// draws the title bar), so the dialog carries the item as a button with
// the same text and command. The program icon has no artwork: the window
// manager shows its own.

#include <wx/statbox.h>

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "lodrin/app/lodrin_dlg_form.h"

namespace lodrin {

class CLodrinDlg : public CDlgBase, private LodrinDlgView {
  public:
    // `programFile`: the program's full path (the chooser starts in its
    // folder); `engine` runs an action's command text.
    CLodrinDlg(wxWindow* parent, const std::string& programFile,
               LodrinDlgForm::Engine engine = LodrinDlgForm::RunCommandLineEngine());

    LodrinDlgForm& DlgForm() { return m_Dlg; }

    // The buttons' handlers (also what a test presses).
    void OnOpen();
    void OnAction(int action);
    void OnAbout();

  protected:
    void CreateControls() override;

  private:
    void SetCaption(const std::string& caption) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void ShowMessage(const std::string& text, const std::string& caption,
                     ResultSeverity icon) override;

    struct Named : DialogForm {
        std::string Name() const override { return "Lodrin"; }
    } m_Named;
    LodrinDlgForm m_Dlg;
    LodrinDlgForm::Engine m_Engine;
    wxStaticBox* m_FileGroup = nullptr;
};

// Starts the window library and runs the dialog until it is closed; the
// exit code of the run (0, or 1 when no display could be opened).
int RunLodrinDialog(int argc, char** argv);

}  // namespace lodrin
