#pragma once
// The modeless "Alarms" window over AlarmOptionsForm: made hidden at
// start-up, shown and hidden by "Alarms and Speech". Every event moves the
// controls into the form, lets the form act and shows the form again; the
// depth "..." buttons run the modal Alarm Settings window.

#include <functional>

#include "kvo/view/dialogs/alarms/alarm_options_form.h"
#include "kvo/view/dialogs/dlg_base.h"

class CDlgAlarmOptions : public CDlgBase {
  public:
    // `showTalkingPilot` answers the "Talking Pilot" button.
    explicit CDlgAlarmOptions(wxWindow* parent, std::function<void()> showTalkingPilot = {});

    AlarmOptionsForm& Options() { return m_Options; }
    // The user's acts, as the controls' events make them.
    void ClickCheck(int id);
    void ClickButton(int id);
    // The focus left an alarm-clock edit; false: the time was refused and
    // the edit has the focus back.
    bool LeaveTimeEdit(int id);

  protected:
    void CreateControls() override;
    void EndModeless(int result) override;

  private:
    template <class Event>
    void Act(Event event);
    void ShowForm();

    AlarmOptionsForm m_Options;
};
