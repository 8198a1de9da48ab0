#pragma once
// A hub for the output tests: a chart view with four recording ports, a
// fixed wall clock, the process's time zone set for the test, and a fixed
// ship state on a leg off Sydney.

#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "kvo/hub/hub_test_support.h"
#include "platform/serial/serial_port.h"
#include "testing/test_support.h"

namespace outtest {

// 2026-07-15 10:20:30 UTC.
inline constexpr int64_t kNow = 1784110830;
inline int64_t FixedClock() {
    return kNow;
}

using TimeZone = kvo::testing::ScopedTimeZone;

class PortView : public hubtest::ChecksumView {
  public:
    kvo::serial::SerialPort* PortObject(int slot) const override {
        return slot >= 1 && slot <= 4 ? &ports[slot - 1] : nullptr;
    }
    int PortIndex(PortRole role) const override { return index[static_cast<int>(role)]; }
    mutable kvo::serial::RecordingPort ports[4];
    int index[4] = {-1, -1, -1, -1};  // by PortRole
};

struct OutputHub {
    OutputHub() : zone("UTC") {
        t.hub.m_pView = &view;
        t.hub.m_pWallClock = &FixedClock;
        kvoNMEA& h = t.hub;
        h.m_Lat = -33.5020567;  // 33°30.1234' S
        h.m_Lng = 151.2345;
        h.m_Sog = 6.5f;
        h.m_Cog = 45.0f;
        h.m_bFixValid = 1;
        h.m_ReplayState = 4;
        h.m_OutLeg.m_bLegActive = 1;
        h.m_OutLeg.m_LegDestLat = -33.40;
        h.m_OutLeg.m_LegDestLng = 151.40;
        h.m_OutLeg.m_LegDestName = "HARBOUR ENTRANCE";
        h.m_OutLeg.m_LegOriginName = "SYDNEY";
    }
    kvoNMEA& hub() { return t.hub; }
    // Port slot 1-4.
    kvo::serial::RecordingPort* port(int slot) { return &view.ports[slot - 1]; }
    std::vector<std::string> written(int slot) { return view.ports[slot - 1].Written(); }

    TimeZone zone;
    hubtest::TestHub t;
    PortView view;
};

}  // namespace outtest
