#pragma once
// The modal "Alarm Settings" window over AlarmSettingsForm, run by the
// Alarms window's "..." buttons on the alarm they name. Every event moves
// the controls into the form, lets it act, and shows the form again with
// its enable rules; the sound tests report into the composed-text edit
// through the UI queue. OK and the close box write the rows into the alarm.

#include <wx/listctrl.h>

#include "kvo/view/dialogs/alarms/alarm_settings_form.h"
#include "kvo/view/dialogs/dlg_base.h"

class CDlgAlarmSettings : public CDlgBase {
  public:
    CDlgAlarmSettings(wxWindow* parent, AlarmSettingsForm& form);
    ~CDlgAlarmSettings() override;

    AlarmSettingsForm& Settings() { return m_Settings; }
    // The user's acts, as the controls' events make them.
    void ChooseKind(int kind);
    void ChooseItem(int combo_id, int index);
    void ClickButton(int id);
    void Spin(int spin_id, bool up);
    void SelectRow(int row);

  protected:
    void CreateControls() override;
    void BeforeRun() override;
    void AfterRun(int result) override;

  private:
    template <class Event>
    void Act(Event event);
    void ShowForm();
    void ShowRows();
    void Browse();

    AlarmSettingsForm& m_Settings;
    wxListView* m_Rows = nullptr;
    // The close box ends the run as Cancel but writes the rows, as OK does.
    bool m_Closed = false;
    bool m_ShowingRows = false;
};
