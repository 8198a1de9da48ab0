#pragma once
// For the target layer tests: the chart view of the target tests and
// warning outputs that record instead of sounding.

#include <string>
#include <vector>

#include "kvo/targets/target_test_support.h"
#include "kvo/view/targets/dangerous_target_warning.h"

namespace targettest {

// Records what the warning would sound and say; the targets channel is on.
class RecordingWarnings : public DangerWarningOutputs {
  public:
    void SoundCollisionAlarm() override { ++alarms; }
    bool TargetsChannelEnabled() override { return channel; }
    bool SpeechBusy() override { return busy; }
    void Speak(const std::string& text) override { spoken.push_back(text); }
    void ShowWarning(const std::string& text) override { shown.push_back(text); }
    int alarms = 0;
    bool channel = true;
    bool busy = false;
    std::vector<std::string> spoken;
    std::vector<std::string> shown;
};

}  // namespace targettest
