// The "XTE Alarm" box on the running chart view, over the demo data root's
// route: the fixes come in as a GPS sends them and the view's own ticks
// run. The lane check flags only a ship outside the guidelines the chart
// draws, and the box goes once the warning does, also after "Reset XTE"
// in the route dialog took the warning back.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_editor.h"
#include "kvo/view/chart/quick_info_window.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "testing/gui_fixture.h"

namespace {

// The demo route's first leg, "Start" to "Castle Pinckney".
constexpr double kStartLat = 32.7765, kStartLon = -79.9253;
constexpr double kMarkLat = 32.770, kMarkLon = -79.905;

class CrossTrackBoxTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    void SetUp() override {
        m_Saved = g_NavTools.N2DXTE;
        ChartFrameGuiTest::SetUp();
        m_Route = View().m_Routes.GetFirstRoute();
        ASSERT_NE(m_Route, nullptr) << "the start-up loads Routes/!autoplay.rte";
        CUtils::DistanceBearing(kStartLat, kStartLon, kMarkLat, kMarkLon, nullptr, &m_Leg);
    }
    void TearDown() override {
        ChartFrameGuiTest::TearDown();
        g_NavTools.N2DXTE = m_Saved;
        g_NMEA.m_OutLeg = OutputLeg{};
    }
    // A GPS fix `metres` from a point towards `bearing`, sailing `cog` at 6 kn.
    void FixAt(double lat, double lon, double metres, double bearing, double cog) {
        double la = lat, lo = lon;
        if (metres) CUtils::GreatCircleDestination(lat, lon, metres / 1852.0, bearing, &la, &lo);
        auto field = [](double deg, int width, char pos, char neg) {
            const double a = std::fabs(deg);
            const int d = static_cast<int>(a);
            return StrPrintf("%0*d%07.4f,%c", width, d, (a - d) * 60.0, deg < 0 ? neg : pos);
        };
        g_NMEA.ReceiveText(hubtest::Sentence("GPRMC,120000.00,A," + field(la, 2, 'N', 'S') + "," +
                                             field(lo, 3, 'E', 'W') + ",6.0," +
                                             StrPrintf("%.1f", cog) + ",160526,,,A"),
                           1);
        ASSERT_NEAR(g_NMEA.m_Lat, la, 1e-5);
        ASSERT_NEAR(g_NMEA.m_Lng, lo, 1e-5);
    }
    // The route activated in its dialog, as the user answers it, and
    // started at its first mark by the arrival watch.
    void ActivateAtStart() {
        FixAt(kStartLat, kStartLon, 0, 0, m_Leg);
        Answer("Route", kRouteDialogActivate);
        Answer("message box", kvo::view::kResultYes);
        View().m_RouteEditor.OpenRouteDialog(m_Route);
        ASSERT_EQ(m_Route->m_Active, 1);
        View().OnTimer(5050);
        ASSERT_NE(m_Route->GetFirstTurnMark()->m_PassedTime, 0) << "the route started";
        View().OnTimer(1000);
    }
    bool XteBoxShown() {
        cQuickInfo* box = View().QuickInfoWindow();
        return box && box->IsShown() && box->GetTitle() == "XTE Alarm";
    }

    AlarmSound m_Saved;
    CRoute* m_Route = nullptr;
    double m_Leg = 0;  // the first leg's bearing
};

TEST_F(CrossTrackBoxTest, TheLaneCheckFlagsOnlyAShipOutsideTheDrawnGuidelines) {
    g_NavTools.N2DXTE.defs[0].enable = 0;  // the XTE alarm off: only the lane check
    ActivateAtStart();
    EXPECT_FALSE(XteBoxShown()) << "on the leg";
    // Past the mark on the leg's own line, heading on: inside the lane.
    FixAt(kMarkLat, kMarkLon, 900, m_Leg, m_Leg);
    View().OnTimer(1000);
    EXPECT_FALSE(XteBoxShown()) << "on the leg's line beyond its mark";
    // Half-way along the leg, 300 m to port and to starboard of it: beyond
    // the 200 m guidelines.
    for (double side : {-90.0, 90.0}) {
        double midLat = 0, midLon = 0;
        CUtils::GreatCircleDestination(kStartLat, kStartLon, 0.5, m_Leg, &midLat, &midLon);
        FixAt(midLat, midLon, 300, m_Leg + side, m_Leg);
        View().OnTimer(1000);
        EXPECT_TRUE(XteBoxShown()) << side;
        FixAt(midLat, midLon, 20, m_Leg + side, m_Leg);
        View().OnTimer(1000);
        EXPECT_FALSE(XteBoxShown()) << "back inside, " << side;
    }
}

TEST_F(CrossTrackBoxTest, TheBoxGoesWithTheWarningAfterResetXte) {
    g_NavTools.N2DXTE.defs[0].enable = 1;
    g_NavTools.N2DXTE.threshold = 100.0f;
    ActivateAtStart();
    // 150 m to port of the leg: beyond the XTE limit, inside the guidelines.
    FixAt(kStartLat, kStartLon, 150, m_Leg - 90, m_Leg);
    View().OnTimer(1000);
    ASSERT_TRUE(XteBoxShown());
    // "Reset XTE": the leg starts here, so the cross-track error is nil.
    Answer("Route", kRouteDialogResetXte);
    View().m_RouteEditor.OpenRouteDialog(m_Route);
    View().OnTimer(1000);
    EXPECT_FALSE(XteBoxShown()) << "no warning, no box";
    // The alarm switched off later: the box stays down.
    g_NavTools.N2DXTE.defs[0].enable = 0;
    View().OnTimer(1000);
    EXPECT_FALSE(XteBoxShown());
}

}  // namespace
