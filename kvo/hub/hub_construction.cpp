// The hub's construction and destruction, and the one program-wide hub.

#include <chrono>

#include "kvo/core/alarms/dampen_filter.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/wan_link.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"
#include "platform/profile/profile_store.h"

kvoNMEA g_NMEA;

namespace {

// Intervals are measured on the steady clock: CPU time (clock()) stands still
// while the program waits for data, and the wall clock jumps.
int64_t SteadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

kvoNMEA::kvoNMEA()
    : m_pWanLink(std::make_unique<WanLink>(*this)),
      m_pClockMs(&SteadyMilliseconds),
      m_pFilters(&g_DlgDampen) {
    m_FixClock = ClockMs();
    // The program's hub saves the fuel values when it is destroyed, after
    // main() has returned. Objects of static storage end in the reverse order
    // of their construction, so the program's profile is opened here, before
    // this hub is complete, to outlive it: opened later, it would be gone by
    // then and the save would land in a profile opened afresh elsewhere.
    if (this == &g_NMEA) {
        kvo::profile::AppProfile();
        SetAlarmModuleOutput(this);
    }
    m_GpsWaypoints.reserve(5);
    m_TargetList.reserve(50);
    ClearSatellites();
}

kvoNMEA::~kvoNMEA() {
    if (this == &g_NMEA) SetAlarmModuleOutput(nullptr);
    if (m_RawLog.is_open()) m_RawLog.close();
    m_GpsWaypoints.clear();
    // Every network thread has ended before anything it reports about goes.
    m_pWanLink->Shutdown();
    ClearTargets();
    m_AisLog.Close();
    if (m_pShutdown) {
        m_pShutdown->WriteWanList(m_WanList);
        m_pShutdown->WriteFriendsList(m_FriendsList);
    }
    m_WanList.clear();
    m_FriendsList.clear();
    if (m_bFuelLoaded && !SaveFuelSettings(kvo::profile::AppProfile(), m_Fuel))
        KvoTrace("kvoNMEA::~kvoNMEA: the fuel values could not be saved");
}

void kvoNMEA::ClearSatellites() {
    // Only the numbers go: the bars keep their last signal strengths.
    for (SatelliteRecord& sat : m_SatelliteTable) sat.prn = 0;
}
