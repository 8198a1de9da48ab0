// The waypoint the GPS reports ("GOTO"), taken over by the chart view's
// 1000 ms tick: it becomes the one destination and appears on the picture
// at once; a position that is no position only clears the hub's flag.

#include <gtest/gtest.h>

#include <algorithm>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/hub/hub.h"
#include "kvo/res/waypoint_icons.h"
#include "kvo/view/model/view_test_support.h"

namespace {

// Plays the hub's part by setting its waypoint fields directly, with no port or sentence, and lets
// the view's own tick find them.
class GpsWaypointTick : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        // Taking over a waypoint switches the course line on, and that setting is shared with
        // other tests.
        m_SavedCourseLine = g_NavTools.CourseLine;
        AddWaypointIcons();
    }
    void TearDown() override {
        g_NMEA.m_bShowGotoWpt = 0;
        g_NMEA.m_WptLat = g_NMEA.m_WptLng = 0;
        g_NMEA.m_WptName.clear();
        g_NavTools.CourseLine = m_SavedCourseLine;
        ViewModelTest::TearDown();
    }
    void GpsReports(double lat, double lng, const std::string& name) {
        g_NMEA.m_WptLat = lat;
        g_NMEA.m_WptLng = lng;
        g_NMEA.m_WptName = name;
        // The tick looks at this flag first; without it the position and name are ignored.
        g_NMEA.m_bShowGotoWpt = 1;
    }
    int m_SavedCourseLine = 0;
};

TEST_F(GpsWaypointTick, TheGpsWaypointBecomesTheDestinationAndIsDrawnAtOnce) {
    StartLibrary();
    kvo::raster::Raster picture(800, 600, kvo::raster::Rgb(255, 255, 255));
    kvo::raster::DC dc(picture);
    m_FakeWindow.picture_dc = &dc;
    // A copy of the still white picture, to compare with after the tick.
    const kvo::raster::Raster before = picture;
    CWaypoint* old = m_View.m_Waypoints.AddWaypoint(32.70, -79.80, "Fort Sumter");
    // An earlier destination and a course line that is off let the checks below see both change.
    old->destination = 1;
    g_NavTools.CourseLine = 0;

    GpsReports(32.75, -79.87, "HARBR");
    m_View.OnTimer(1000);

    EXPECT_EQ(g_NMEA.m_bShowGotoWpt, 0);
    ASSERT_EQ(m_View.m_Waypoints.GetCount(), 2);
    CWaypoint* gps = m_View.m_Waypoints.GetCurrentWaypoint();
    ASSERT_NE(gps, nullptr);
    EXPECT_EQ(gps->name, "HARBR");
    EXPECT_DOUBLE_EQ(gps->lat, 32.75);
    EXPECT_EQ(old->destination, 0) << "the GPS's waypoint is the one destination";
    EXPECT_EQ(g_NavTools.CourseLine, 1);
    // All 800 x 600 pixels are compared, and a single different one is enough.
    const size_t n = size_t(picture.Width()) * picture.Height();
    EXPECT_FALSE(std::equal(picture.Data(), picture.Data() + n, before.Data()))
        << "drawn without waiting for a chart redraw";
    EXPECT_GE(m_FakeWindow.picture_shown, 1);

    // Nothing waits: the next tick adds nothing.
    m_View.OnTimer(1000);
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 2);
}

TEST_F(GpsWaypointTick, APositionThatIsNoPositionOnlyClearsTheFlag) {
    // Zero latitude with zero longitude counts as no position. The flag must still fall, or every
    // later tick would try the same waypoint again.
    GpsReports(0.0, 0.0, "NONE");
    m_View.OnTimer(1000);
    EXPECT_EQ(g_NMEA.m_bShowGotoWpt, 0);
    EXPECT_EQ(m_View.m_Waypoints.GetCount(), 0);
}

}  // namespace
