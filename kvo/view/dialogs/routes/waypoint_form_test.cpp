// The waypoint dialog's live figures towards the waypoint.

#include "kvo/view/dialogs/routes/waypoint_form.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/route_text.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/waypoint.h"

namespace {

constexpr int64_t kNow = 1772712000;  // Thu 5 March 2026 12:00 UTC
int64_t FixedNow() {
    return kNow;
}

// A time of style 6 as the dialog shows it, or "--".
std::string EtaAfter(double hours) {
    return CUtcClock().FormatTimeStyle(kNow + int64_t(hours * 3600), 6);
}

TEST(WaypointLiveData, AnArrivalTimeIsShownOnlyWhileTheShipCloses) {
    kvo::routes::testing::TempDataRoot data;
    SetUtcNowSource(&FixedNow);
    g_NavTools.Distances = 1;
    g_NavTools.Speeds = 1;
    // The waypoint 6 Nm due north of the ship.
    CWaypoint wp;
    wp.lat = 50.1;
    wp.lon = -1.2;
    g_NMEA.m_Lat = 50.0;
    g_NMEA.m_Lng = -1.2;
    const struct {
        const char* what;
        float sog, stw, cog;
        std::string eta[3];  // at SOG, boat speed, VMG
    } cases[] = {
        {"heading for it", 6, 3, 0, {EtaAfter(1), EtaAfter(2), EtaAfter(1)}},
        {"sailing away", 6, 3, 180, {EtaAfter(1), EtaAfter(2), kNoTime}},
        {"crossing ahead", 6, 0, 90, {EtaAfter(1), kNoTime, kNoTime}},
        {"stopped", 0, 0, 0, {kNoTime, kNoTime, kNoTime}},
    };
    for (const auto& c : cases) {
        g_NMEA.m_Sog = c.sog;
        g_NMEA.m_Stw = c.stw;
        g_NMEA.m_Cog = c.cog;
        WaypointForm form(wp);
        form.Init();
        const WaypointLiveTexts t = form.LiveData();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(t.eta[i], c.eta[i]) << c.what << ", speed " << i << ": " << t.ttg[i];
    }
    SetUtcNowSource(nullptr);
}

}  // namespace
