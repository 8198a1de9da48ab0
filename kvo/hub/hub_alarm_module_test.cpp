// The program's hub is the alarm player's way to the alarm module: a "KAM"
// definition ends as a checksummed sentence on the port assigned to it.
#include <gtest/gtest.h>

#include "kvo/core/alarms/alarm_player.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "platform/serial/serial_port.h"
#include "platform/uiqueue/ui_queue.h"

namespace {

// The view of a boat whose alarm module hangs on port 3 (index 2).
class PortsView : public hubtest::ChecksumView {
  public:
    kvo::serial::SerialPort* PortObject(int slot) const override {
        return slot == 3 ? const_cast<kvo::serial::RecordingPort*>(&kam) : nullptr;
    }
    int PortIndex(PortRole role) const override { return role == PortRole::kAlarmModule ? 2 : -1; }
    kvo::serial::RecordingPort kam;
};

TEST(HubAlarmModule, ThePlayersSentenceReachesTheModulesPort) {
    PortsView view;
    g_NMEA.m_pView = &view;
    AlarmSoundDef d;
    d.type = "KAM";
    d.enable = 1;
    d.kam_module = 2;
    d.kam_volume = "+1";
    d.kam_frequency = 4;
    d.kam_duration = 10;
    d.kam_repeat_count = 3;
    d.kam_repeat_delay = 500;
    PlaySoundDefinition(d);
    kvo::uiqueue::DrainUiQueue();
    g_NMEA.m_pView = nullptr;
    EXPECT_EQ(view.kam.Written(),
              std::vector<std::string>{hubtest::Sentence("PKVOA,2,1,0,+1,4,10,3,500")});

    PlaySoundDefinition(d);  // no view, no port: dropped quietly
    kvo::uiqueue::DrainUiQueue();
    EXPECT_EQ(view.kam.Written().size(), 1u);
}

}  // namespace
