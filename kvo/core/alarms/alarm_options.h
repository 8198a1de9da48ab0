#pragma once
// The alarm configuration kept in "Settings\\Alarms": the six alarms with
// their sound definitions and thresholds, the event switches and the two
// alarm clocks. The settings store reads and writes it at its two moments;
// the Alarms dialog edits the same values in g_NavTools.

#include <string>

#include "kvo/core/settings/settings_store.h"

class CAlarmOptions : public AlarmSettingsSection {
  public:
    void LoadSettings(kvo::profile::ProfileStore& store) override;
    void SaveSettings(kvo::profile::ProfileStore& store) override;
    void SetAlarmClockTimes(const std::string& alarm1, const std::string& alarm2) override;

    // The alarm-clock times as typed ("930"); set after each load.
    std::string m_strAlarm1Time;
    std::string m_strAlarm2Time;
};

// The program's alarm configuration.
extern CAlarmOptions g_AlarmOptions;

// An alarm-clock time text as the threshold hours x 100 + minutes: the text
// padded to four digits with leading zeros ("930" is 09:30, threshold 930).
int AlarmClockThreshold(const std::string& text);
