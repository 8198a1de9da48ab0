#pragma once
// The modeless "Talking Pilot" window over TalkingPilotForm: made hidden at
// start-up, shown and hidden by Ctrl+Space and the Alarms window's button.
// Its one-second timer steps the speech channels whether it is shown or
// not; every user act moves the controls into the form, lets the form act
// and shows the form again. The settings are saved when it is destroyed at
// exit.

#include <wx/timer.h>

#include <vector>

#include "kvo/view/dialogs/dlg_base.h"
#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"

class wxNotebook;

class CDlgTalkingPilot : public CDlgBase {
  public:
    explicit CDlgTalkingPilot(wxWindow* parent, TalkingPilotForm& form = g_TalkingPilot);
    ~CDlgTalkingPilot() override;

    TalkingPilotForm& Pilot() { return m_Pilot; }
    // The user's acts, as the controls' events make them.
    void ClickTitle(int id);
    void ClickCheck(int id);
    void ClickRadio(int id);
    void ChooseVoice(int listId, int index);
    void ChoosePage(int page);
    void Spin(int spinId, bool up);
    void ClickTest();
    // The timer's step (tests stop the timer and run it themselves).
    void OnStep();
    wxTimer& Timer() { return m_Timer; }

  protected:
    void CreateControls() override;
    void EndModeless(int result) override;

  private:
    template <class Event>
    void Act(Event event);
    void ShowForm();
    void ShowTitles();

    TalkingPilotForm& m_Pilot;
    wxTimer m_Timer;
    wxNotebook* m_Tabs = nullptr;
    std::vector<int> m_Ids;  // every control the form decides on
};
