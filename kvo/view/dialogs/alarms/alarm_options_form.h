#pragma once
// The plain half of the modeless "Alarms" dialog (CDlgAlarmOptions): the
// switches of the alarms and event signals, the depth, cross-track and
// off-course limits, the two alarm clocks and the sounds of the two depth
// alarms. Every value lives in g_NavTools and g_AlarmOptions; the form holds
// what the controls show, fills them from the settings and reads them back.
// UI thread only.
//
// Depth and cross-track limits are shown and typed in the unit their labels
// name ("feet" whenever the depth unit is not metres) and kept in metres, as
// the profile keys and the alarm checks use them.

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "kvo/core/settings/alarm_sound.h"
#include "kvo/view/dialogs/dialog_form.h"

class AlarmSettingsForm;

class AlarmOptionsForm : public DialogForm {
  public:
    std::string Name() const override { return "Alarms"; }
    using DialogForm::Check;
    // Control ids of the dialog.
    enum Control : int {
        kShallowAlarm = 1726,
        kShallowLimit = 1728,
        kShallowUnit = 1731,
        kShallowTypes = 1732,
        kShallowList = 1774,
        kShallowSounds = 1733,
        kDeepAlarm = 1727,
        kDeepLimit = 1729,
        kDeepUnit = 1730,
        kDeepTypes = 1734,  // hidden
        kDeepList = 1775,
        kDeepSounds = 1735,
        kNewTarget = 1736,
        kNewCollision = 1737,
        kSafeZone = 1738,
        kAnchor = 1739,
        kArrival = 1740,
        kRouteTurning = 1741,
        kShipsBells = 1742,
        kMouseClicks = 1743,
        kDistress = 1744,
        kDscMsg = 1745,
        kAisMsg = 1746,
        kTalkingPilot = 1747,
        kXteAlarm = 1748,
        kOffCourseAlarm = 1749,
        kXteLimit = 1750,
        kOffCourseLimit = 1751,
        kXteUnit = 1752,
        kXteTypes = 1754,
        kXteSounds = 1755,
        kOffCourseTypes = 1756,
        kOffCourseSounds = 1757,
        kShipsBellsSounds = 1758,
        kAlarm1Time = 1759,
        kAlarm2Time = 1760,
        kAlarm1 = 1761,
        kAlarm2 = 1762,
        kAlarm1Once = 1550,
        kAlarm1Daily = 1551,
        kAlarm2Once = 1552,
        kAlarm2Daily = 1553,
    };

    // A check box and the switch it shows. `at_once` boxes read every
    // control back when clicked, so they act before OK.
    struct CheckBinding {
        int id;
        const char* label;
        int& (*value)();
        bool at_once;
    };
    static const std::vector<CheckBinding>& Checks();

    // Caption of the wrong-time message and the message itself.
    static const char* const kWrongTimeCaption;
    static const char* const kWrongTimeText;

    // The window's initialisation: unit labels, the two sound lists, the
    // controls filled once (which also sets the alarm-clock thresholds).
    void OnInitDialog();
    // Controls from the settings; the alarm clocks' thresholds from their texts.
    void FillControls();
    // Controls back into the settings. 0, or the id of the first edit that
    // holds no number (the user is told; that value stays as it was).
    int ReadControls();

    // A check box was clicked (its new state already in the form).
    void OnCheckClicked(int id);
    // The focus left an alarm-clock edit: true when its time was taken; false
    // after the wrong-time message, with "0000" in the edit (the window gives
    // it the focus back).
    bool OnTimeEditLeft(int id);
    // The "..." buttons and "Talking Pilot".
    void OnButton(int id);
    // OK: false (the dialog stays) when an edit holds no number or a wrong
    // time (which the user is told of, as on leaving its edit).
    bool OnOK();

    // What the controls show.
    int Check(int id) const;
    void SetCheck(int id, int value) { m_Checks[id] = value ? 1 : 0; }
    const std::string& Text(int id) const;
    void SetText(int id, const std::string& text) { m_Texts[id] = text; }
    // The checked button of a radio pair: its first id for "Once", else "Daily".
    int Radio(int first_id) const;
    void SetRadio(int first_id, int value) { m_Radios[first_id] = value ? 1 : 0; }
    const std::vector<std::string>& List(int id) const;

    // The alarm-clock rule: one to four digits, hours 00 to 23 and minutes
    // 00 to 59 once padded to four ("930" is 09:30).
    static bool IsValidClockTime(const std::string& text);
    // The descriptions of the alarm's definitions in use.
    static std::vector<std::string> Descriptions(const AlarmSound& alarm);

    // Seams to the windows that other parts build. Runs the modal Alarm
    // Settings dialog on the form and gives its result; unset, nothing opens.
    std::function<int(AlarmSettingsForm&)> m_RunAlarmSettings;
    std::function<void()> m_ShowTalkingPilot;

    std::string m_strDepthUnit = "metres";
    std::string m_strXteUnit = "metres";
    std::string m_strDeepTypes = "Default";
    std::string m_strShallowTypes = "Default";
    std::string m_strOffCourseTypes = "Default";
    std::string m_strXteTypes = "Default";

  private:
    void OpenDepthSounds(AlarmSound& alarm, const std::string& title);
    // Checks the time of one alarm-clock edit and sets its threshold.
    bool TakeClockTime(int id);
    void FillLists();

    std::map<int, int> m_Checks;
    std::map<int, std::string> m_Texts;
    std::map<int, int> m_Radios;
    std::map<int, std::vector<std::string>> m_Lists;
    // The texts last shown in the limit edits: an edit read back unchanged
    // keeps its limit exactly, so a conversion to feet and back never drifts.
    std::map<int, std::string> m_ShownLimits;
    bool m_bLimitsInFeet = false;  // the unit of the texts last shown
};
