// The mixed NMEA and AIS receiver log of the test data fed through the hub,
// its targets drawn by the target layer: each symbol lies at the pixel of
// the position gpsd's decoder gives for that ship (its .chk reference), a
// moving ship's triangle points along its course on the screen, and the
// selected target shows its ring and CPA geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/target_test_support.h"
#include "kvo/targets/targets.h"
#include "kvo/view/dialogs/targets/radar_form.h"
#include "kvo/view/targets/ais_log_reference.h"
#include "kvo/view/targets/target_layer.h"
#include "kvo/view/targets/targets_view_test_support.h"
#include "testing/test_support.h"

namespace {

using kvo::raster::Point;
using kvo::targetdraw::FigureOp;
using targettest::FeedTheLog;
using targettest::Reference;

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

double ScreenBearing(Point from, Point to) {
    const double b = std::atan2(to.x - from.x, from.y - to.y) * 180.0 / 3.14159265358979323846;
    return b < 0 ? b + 360.0 : b;
}

double AngleApart(double a, double b) {
    const double d = std::fabs(std::fmod(a - b + 540.0, 360.0) - 180.0);
    return d;
}

class TargetsFromLog : public ::testing::Test {
  protected:
    void SetUp() override {
        SetActiveChartViewBottom([] { return kHeight; });
        ovSetChartRegion(0, 0, kWidth, kHeight);
        ovSetPerspectiveView(0);
        ovSetRotAngle(0);
        ovSetExpFactor(1.0);
        g_NavTools.TRGTSusecog = 1;  // the symbol follows the course
        g_NavTools.ShowTargets = 1;
    }
    void TearDown() override {
        ovSetRotAngle(0);
        SetActiveChartViewBottom(nullptr);
    }
    targettest::SavedDrawSwitches switches;
};

TEST_F(TargetsFromLog, EachSymbolLiesAtGpsdsPositionPointingAlongItsCourse) {
    hubtest::TestHub t;
    FeedTheLog(t.hub);
    const std::map<long, Reference> reference = targettest::ReferencePositions();
    ASSERT_GT(reference.size(), 10u);

    for (const int level : {6, 9}) {
        SCOPED_TRACE("level " + std::to_string(level));
        ovSetLevel(static_cast<short>(level));
        int north = 0, east = 0;
        ovDegree2Merc(t.hub.m_Lat, t.hub.m_Lng, &north, &east);  // on the own ship
        ovHome(north, east);
        kvo::raster::Raster raster(kWidth, kHeight, 0xF0E0C0);
        const kvo::raster::Raster chart = raster;
        kvo::raster::DC dc(raster);
        dc.SetYUpMapping(kHeight);
        TargetDisplaySettings display;
        CRadar radar(t.hub, display);
        targettest::RecordingWarnings warnings;
        TargetLayer layer(t.hub, radar, warnings);
        layer.DrawTargetsAndWarn(dc, 0, 0);

        int drawn = 0, oriented = 0;
        for (const auto& [mmsi, ref] : reference) {
            const CTargets* target = radar.FindTargetByMmsi(static_cast<int32_t>(mmsi));
            ASSERT_NE(target, nullptr) << mmsi;
            int gx = 0, gy = 0;
            DegreeToScreen(ref.lat, ref.lon, &gx, &gy, 0);
            if (gx < 0 || gx >= kWidth || gy < 0 || gy >= kHeight) continue;
            ASSERT_EQ(target->m_Drawn, 1) << mmsi << " lies in the view";
            const Point at = target->m_DrawnPicture->origin;
            EXPECT_LE(std::abs(at.x - gx), 2) << mmsi;
            EXPECT_LE(std::abs(at.y - gy), 2) << mmsi;
            EXPECT_NE(raster.Pixel(at.x, at.y), chart.Pixel(at.x, at.y))
                << mmsi << ": its symbol is on the raster";
            ++drawn;
            const FigureOp& symbol = target->m_DrawnPicture->figure.at(0);
            if (symbol.kind != FigureOp::kPolygon || symbol.count != 4 || ref.course >= 360.0)
                continue;
            // The course on the screen: towards a point a mile along it.
            double lat2 = 0, lon2 = 0;
            CUtils::GreatCircleDestination(ref.lat, ref.lon, 1.0, ref.course, &lat2, &lon2);
            Point ahead;
            DegreeToScreen(lat2, lon2, &ahead.x, &ahead.y, 0);
            const double mx = (symbol.points[0].x + symbol.points[2].x) / 2.0;
            const double my = (symbol.points[0].y + symbol.points[2].y) / 2.0;
            const double triangle = std::atan2(symbol.points[1].x - mx, my - symbol.points[1].y) *
                                    180.0 / 3.14159265358979323846;
            EXPECT_LT(AngleApart(triangle < 0 ? triangle + 360 : triangle,
                                 ScreenBearing({gx, gy}, ahead)),
                      4.0)
                << mmsi << " course " << ref.course;
            ++oriented;
        }
        EXPECT_GE(drawn, 5);
        EXPECT_GE(oriented, 3);
    }
}

TEST_F(TargetsFromLog, TheSelectedTargetShowsItsRingAndCpaGeometry) {
    hubtest::TestHub t;
    FeedTheLog(t.hub);
    ovSetLevel(9);
    int north = 0, east = 0;
    ovDegree2Merc(t.hub.m_Lat, t.hub.m_Lng, &north, &east);
    ovHome(north, east);
    // Own ship under way north, the first moving target in the view selected.
    t.hub.m_Cog = 0.0f;
    t.hub.m_Sog = 5.0f;
    kvo::raster::Raster raster(kWidth, kHeight, 0xF0E0C0);
    kvo::raster::DC dc(raster);
    dc.SetYUpMapping(kHeight);
    TargetDisplaySettings display;
    CRadar radar(t.hub, display);
    targettest::RecordingWarnings warnings;
    TargetLayer layer(t.hub, radar, warnings);
    CTargets* selected = nullptr;
    for (const auto& target : t.hub.m_TargetList) {
        double la, lo, run, d;
        target->ComputeCpa(t.hub.m_Lat, t.hub.m_Lng, 0.0f, 5.0f, la, lo, run, d);
        int x = 0, y = 0;
        DegreeToScreen(target->m_Lat, target->m_Lon, &x, &y, 0);
        if (target->m_Tcpa > 0 && target->m_Tcpa < 360 && x > 0 && x < kWidth && y > 0 &&
            y < kHeight) {
            selected = target.get();
            break;
        }
    }
    ASSERT_NE(selected, nullptr);
    radar.SetSelectedTarget(selected);
    layer.DrawTargetsAndWarn(dc, 0, 0);
    ASSERT_EQ(selected->m_Drawn, 1);
    bool ring = false;
    for (const FigureOp& op : selected->m_DrawnPicture->figure)
        ring = ring || (op.kind == FigureOp::kEllipse && op.points[1].x - op.points[0].x == 40);
    EXPECT_TRUE(ring);
    EXPECT_EQ(selected->m_DrawnPicture->cpa.size(), 6u);
}

}  // namespace
