#include "kvo/core/settings/nav_tools.h"

#include <gtest/gtest.h>

namespace {

TEST(NavTools, FreshRecordHasTheInitialValues) {
    CNavTools t;
    // Units all 0: decimal degrees, metres, kilometres, m/s, whole-degree bearings.
    EXPECT_EQ(t.CompassDecimal, 0);
    EXPECT_EQ(t.Coordinates, 0);
    EXPECT_EQ(t.Depths, 0);
    EXPECT_EQ(t.Distances, 0);
    EXPECT_EQ(t.NavAids, 0);
    EXPECT_EQ(t.Speeds, 0);
    EXPECT_EQ(t.AGlookahead, 2);
    EXPECT_EQ(t.AGlookaside, 1);
    EXPECT_EQ(t.N2DXTE.threshold, 500.0f);
    EXPECT_EQ(t.N2DOffCourse.threshold, 5.0f);
    EXPECT_EQ(t.DepthHi.def_count, 1);
    EXPECT_EQ(t.DepthHi.defs[0].autocancel, 1);
    EXPECT_EQ(t.DepthHi.defs[9].rpt_delay, 5);
    EXPECT_EQ(t.DepthHi.defs[9].rpt_multipletimes, 1);
    EXPECT_EQ(t.WPTArrival + t.WPTAnchor + t.NewTarget + t.NewCollisionThreat +
                  t.NewTargetinSafeZone + t.DistressMsgRec + t.ShipsBell + t.Timer1,
              8);
    EXPECT_EQ(t.AISMsgReceived + t.AlarmSentenceSwitch + t.DscMsgReceived + t.ShipsBellDW +
                  t.RouteTurning + t.Alarm1Freq + t.Alarm2Freq,
              0);
    EXPECT_EQ(t.ShowFixBox + t.ShowReceivedShips + t.ShowRangeLines + t.DeclutterSwitch5 +
                  t.ShowRoutes + t.ShowWaypoints + t.ShowTargets,
              7);
    EXPECT_EQ(t.TrackMarks + t.TargetCursor + t.Wind + t.DeclutterSwitch7 + t.ShowMagVarContours +
                  t.PrintMode,
              0);
    EXPECT_EQ(t.TRGTSpointer + t.TRGTSusecog + t.TRGTSdrawlabel + t.TRGTSshowmmsi, 4);
    EXPECT_EQ(t.TRGTSshowname + t.TRGTSshowcallsign + t.TrackJoin, 0);
    EXPECT_TRUE(t.Voyage.empty());
    EXPECT_EQ(t.ShipStaticData.MMSI, 0);
}

TEST(NavTools, SpeedUnitLabelFollowsSpeeds) {
    struct Case {
        int speeds;
        const char* short_label;
        const char* long_label;
    };
    const Case cases[] = {{0, " m/s", " m/s"}, {1, " kn", " knots"}, {2, " km/h", " km/h"},
                          {3, " mph", " mph"}, {7, " kn", " knots"}, {-1, " kn", " knots"}};
    CNavTools t;
    for (const Case& c : cases) {
        t.Speeds = c.speeds;
        EXPECT_EQ(t.GetSpeedUnitLabel(1), c.short_label) << c.speeds;
        EXPECT_EQ(t.GetSpeedUnitLabel(0), c.long_label) << c.speeds;
    }
}

TEST(NavTools, DeclutterClearsAndRestoresTheSevenSwitches) {
    CNavTools t;
    t.LubberLineCOG = 1;
    t.WindShadow = 1;
    t.Wind = 1;
    t.DeclutterSwitch5 = 5;
    t.DeclutterSwitch7 = 5;
    t.NavLine = 1;
    t.LubberLineHDG = 0;
    t.CourseLine = 1;  // not one of the seven

    t.SetDeclutter(1);
    EXPECT_EQ(t.Declutter, 1);
    EXPECT_EQ(t.LubberLineCOG + t.WindShadow + t.Wind + t.DeclutterSwitch5 + t.DeclutterSwitch7 +
                  t.NavLine + t.LubberLineHDG,
              0);
    EXPECT_EQ(t.CourseLine, 1);

    t.SetDeclutter(0);
    EXPECT_EQ(t.Declutter, 0);
    EXPECT_EQ(t.LubberLineCOG, 1);
    EXPECT_EQ(t.WindShadow, 1);
    EXPECT_EQ(t.Wind, 1);
    EXPECT_EQ(t.DeclutterSwitch5, 1);  // remembered as 0 or 1
    EXPECT_EQ(t.DeclutterSwitch7, 1);
    EXPECT_EQ(t.NavLine, 1);
    EXPECT_EQ(t.LubberLineHDG, 0);
}

TEST(NavTools, PtInRectIncludesLeftTopExcludesRightBottom) {
    CNavTools t;
    t.FixBoxRect = {10, 20, 30, 40};
    EXPECT_TRUE(t.PtInRect(10, 20));
    EXPECT_TRUE(t.PtInRect(29, 39));
    EXPECT_FALSE(t.PtInRect(30, 25));
    EXPECT_FALSE(t.PtInRect(15, 40));
    EXPECT_FALSE(t.PtInRect(9, 25));
    CNavTools empty;
    EXPECT_FALSE(empty.PtInRect(0, 0));
}

TEST(NavTools, VectorMode3) {
    CNavTools t;
    EXPECT_FALSE(t.IsVectorMode3());
    t.Vector = 3;
    EXPECT_TRUE(t.IsVectorMode3());
}

}  // namespace
