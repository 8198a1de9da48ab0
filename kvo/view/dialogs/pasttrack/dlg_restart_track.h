#pragma once
// "Restart PastTrack" (CDlgRestartTrack, template 276): the modal question
// of "Start New Track", bound to a RestartTrackForm. "Go" takes the values
// and ends the run with kResultOk; "Cancel" with kResultCancel.

#include "kvo/view/dialogs/dialog_form.h"
#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/weather/pasttrack/past_track_form.h"

class wxCheckBox;

// The question as the dialog base and the modal answerer know it.
class RestartTrackDialogForm : public DialogForm {
  public:
    explicit RestartTrackDialogForm(RestartTrackForm& form) : m_Values(form) {}
    std::string Name() const override { return "Restart PastTrack"; }
    RestartTrackForm& m_Values;
};

class CDlgRestartTrack : public CDlgBase {
  public:
    enum : int {
        kIdName = 1788,
        kIdUseName = 1790,
        kIdLogFirst = 1550,
        kIdDeleteOnly = 1789,
        kIdGo = 6,
    };
    static constexpr const char* kCaption = "Restart PastTrack";

    CDlgRestartTrack(wxWindow* parent, RestartTrackForm& form);

  protected:
    void CreateControls() override;
    void BeforeRun() override;

  private:
    // The values taken, and "Use this name" offered only for the first radio.
    void TakeValues();

    RestartTrackDialogForm m_Named;
    wxCheckBox* m_UseName = nullptr;
};
