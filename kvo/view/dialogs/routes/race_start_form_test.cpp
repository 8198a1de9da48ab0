// The Race Start form: the countdown and Zero Sec, the four strategies'
// figures and texts (early and late, the tacks, a course along the line,
// no speed), the marks chosen from the waypoints, and the line and tracks
// drawn on a raster.

#include "kvo/view/dialogs/routes/race_start_form.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_list.h"
#include "platform/raster/raster.h"

namespace {

struct RaceStart : ::testing::Test {
    RaceStart() {
        form.m_pWaypoints = &list;
        form.m_Beep = [this](int f, int ms) { beeps.push_back({f, ms}); };
        // Away from 0 N 0 E, which stands for no position.
        g_NMEA.m_Lat = 10;
        g_NMEA.m_Lng = 10;
        g_NMEA.m_Hdg = 0;
        g_NMEA.m_Cog = 0;
        g_NMEA.m_Sog = 5;
        g_NMEA.m_WindTrueAngle = 20;
        g_NavTools.WindAlpha = 45;
        g_NavTools.ShipStaticData.A = 0;
        g_NavTools.Speeds = 1;
        g_NavTools.Distances = 1;
    }
    ~RaceStart() override {
        g_NMEA.m_Lat = saved_nmea.m_Lat;
        g_NMEA.m_Lng = saved_nmea.m_Lng;
        g_NMEA.m_Hdg = saved_nmea.m_Hdg;
        g_NMEA.m_Cog = saved_nmea.m_Cog;
        g_NMEA.m_Sog = saved_nmea.m_Sog;
        g_NMEA.m_WindTrueAngle = saved_nmea.m_WindTrueAngle;
        g_NavTools.WindAlpha = saved_tools.WindAlpha;
        g_NavTools.ShipStaticData.A = saved_tools.A;
        g_NavTools.Speeds = saved_tools.Speeds;
        g_NavTools.Distances = saved_tools.Distances;
        g_NavTools.LubberLineCOG = saved_tools.LubberLineCOG;
        for (int& flag : g_NavTools.RaceStart) flag = 0;
    }
    // A line running east, half a mile north of the ship (and a hair, so
    // the whole seconds are not cut short by the last bit of a double).
    void EastWestLine() {
        g_NMEA.m_Lat = 10 - 1e-7;
        list.AddWaypoint(10 + 0.5 / 60, 10.0, "Pin");
        list.AddWaypoint(10 + 0.5 / 60, 10.02, "Boat");
        form.Init();
    }
    struct Saved {
        double m_Lat, m_Lng;
        float m_Hdg, m_Cog, m_Sog, m_WindTrueAngle;
    } saved_nmea{g_NMEA.m_Lat, g_NMEA.m_Lng, g_NMEA.m_Hdg,
                 g_NMEA.m_Cog, g_NMEA.m_Sog, g_NMEA.m_WindTrueAngle};
    struct Tools {
        double WindAlpha;
        int A, Speeds, Distances, LubberLineCOG;
    } saved_tools{g_NavTools.WindAlpha, g_NavTools.ShipStaticData.A, g_NavTools.Speeds,
                  g_NavTools.Distances, g_NavTools.LubberLineCOG};
    kvo::routes::testing::TempDataRoot data;
    CWaypointList list;
    CDlgRaceStartForm form;
    std::vector<std::pair<int, int>> beeps;
};

TEST(RaceStartTexts, CountdownsByTable) {
    const std::pair<int, const char*> cases[] = {
        {600, "10:00"},  {599, "09:59"},   {0, "00:00"},      {-1, "-00:01"},
        {5999, "99:59"}, {6000, "100min"}, {-1000, "-16:40"}, {-1001, "N/A"}};
    for (const auto& [s, text] : cases) EXPECT_EQ(CDlgRaceStartForm::FormatCountdown(s), text) << s;
}

TEST_F(RaceStart, TheCountdownRunsToTheSignalAndZeroSecRoundsToAMinute) {
    EastWestLine();
    form.StartCountdown(600);
    EXPECT_EQ(form.CountdownText(), "10:00");
    form.OnTimer();
    EXPECT_EQ(form.CountdownText(), "09:59");
    for (const auto& [at, to] : {std::pair<int, int>{271, 300}, {269, 240}}) {
        form.StartCountdown(at);
        form.OnZeroSec();
        EXPECT_EQ(form.Countdown(), to) << at;
    }
    form.StartCountdown(2);
    form.OnTimer();
    EXPECT_TRUE(beeps.empty());
    form.OnTimer();
    EXPECT_EQ(beeps,
              (std::vector<std::pair<int, int>>{{1500, 300}, {800, 80}, {1500, 300}, {800, 80}}));
    EXPECT_FALSE(form.Running());
    form.OnTimer();
    EXPECT_EQ(form.Countdown(), 0) << "stopped at the signal";
    form.StartCountdown(60);
    form.OnPause(true);
    form.OnTimer();
    EXPECT_EQ(form.Countdown(), 60);
    form.OnPause(false);
    form.OnReset();
    EXPECT_EQ(form.Countdown(), 0);
    EXPECT_FALSE(form.Running());
}

TEST_F(RaceStart, HalfAMileAtFiveKnotsIsEarlyAtEightMinutesAndLateAtFour) {
    EastWestLine();
    auto knots = [](float v) { return CUtils::FormatSpeed(v, 1, 1, 0); };
    struct Case {
        int countdown;
        std::string text;
        bool early, late;
    } cases[] = {{480, "Early 02:00\n" + knots(1.25f) + " slower", true, false},
                 {240, "Late 02:00\n" + knots(2.5f) + " faster", false, true}};
    for (const Case& c : cases) {
        form.StartCountdown(c.countdown);
        EXPECT_EQ(form.ActiveText(), "06:00");
        EXPECT_EQ(form.FastSlowText(), c.text);
        EXPECT_EQ(form.Early(), c.early);
        EXPECT_EQ(form.Late(), c.late);
    }
    EXPECT_EQ(form.StrategyRow(CDlgRaceStartForm::kUseCog).course,
              CUtils::FormatDistance(0.5, 1, 0) + ", 000\u00b0T");
    EXPECT_EQ(form.DistanceText(), CUtils::FormatDistance(0.5, 1, 0));
    EXPECT_EQ(form.BearingText(), "000\u00b0T");
    EXPECT_EQ(form.StrategyTitle(), "Final approach using current COG");
}

TEST_F(RaceStart, TheTacksComeFromTheWindAndACourseAlongTheLineHasNoFigures) {
    EastWestLine();
    form.StartCountdown(300);
    EXPECT_NE(form.StrategyRow(CDlgRaceStartForm::kStarboardTack).course.find("335\u00b0T"),
              std::string::npos);
    EXPECT_NE(form.StrategyRow(CDlgRaceStartForm::kPortTack).course.find("065\u00b0T"),
              std::string::npos);
    EXPECT_NE(form.StrategyRow(CDlgRaceStartForm::kClosestPoint).course.find("000\u00b0T"),
              std::string::npos);
    // From the line's other side the nearest point lies the other way, at
    // the same distance.
    const std::string near = form.StrategyRow(CDlgRaceStartForm::kClosestPoint).course;
    g_NMEA.m_Lat = 10 + 1.0 / 60;
    form.Calculate();
    const std::string beyond = form.StrategyRow(CDlgRaceStartForm::kClosestPoint).course;
    EXPECT_NE(beyond.find("180\u00b0T"), std::string::npos) << beyond;
    EXPECT_EQ(beyond.substr(0, beyond.find(',')), near.substr(0, near.find(',')));
    g_NMEA.m_Lat = 10;
    // Along the line: no distance, no time, no speed to make good.
    g_NMEA.m_Cog = 90;
    form.Calculate();
    const auto row = form.StrategyRow(CDlgRaceStartForm::kUseCog);
    EXPECT_EQ(row.course, "N/A, 090\u00b0T");
    EXPECT_EQ(row.time, "N/A");
    EXPECT_EQ(form.ActiveText(), "N/A");
    EXPECT_EQ(form.FastSlowText(), "N/A");
    EXPECT_FALSE(form.Early());
    EXPECT_FALSE(form.Late());
    // No speed: the optimum is 0 and the time beyond showing.
    g_NMEA.m_Cog = 0;
    g_NMEA.m_Sog = 0;
    form.Calculate();
    EXPECT_EQ(form.OptimumText(), CUtils::FormatSpeed(0, 1, 1, 0));
    const std::string time = form.ActiveText();
    EXPECT_TRUE(time == "N/A" || time.find("min") != std::string::npos) << time;
}

TEST_F(RaceStart, MarksAreTheFirstTwoStartsOrTheLastTwoWaypoints) {
    list.AddWaypoint(1, 1, "A");
    list.AddWaypoint(2, 2, "B");
    list.AddWaypoint(3, 3, "C");
    form.Init();
    EXPECT_EQ(form.MarkIndex(1), 1);
    EXPECT_EQ(form.MarkIndex(2), 2);
    for (const char* n : {"Start 1", "x", "Start 2", "Start 3", "Start 4"})
        list.AddWaypoint(4, 4, n);
    form.OnShow();
    EXPECT_EQ(form.MarkChoices().size(), 8u);
    EXPECT_EQ(form.MarkIndex(1), 3);
    EXPECT_EQ(form.MarkIndex(2), 5);
    form.SelectMark(2, 0);
    EXPECT_EQ(form.MarkIndex(2), 0);
    EXPECT_EQ(form.LengthText().rfind("Length: ", 0), 0u);
}

TEST_F(RaceStart, TheLineAndTheTracksAreDrawn) {
    EastWestLine();
    form.StartCountdown(300);
    kvo::raster::Raster picture(200, 200);
    kvo::raster::DC dc(picture);
    // Without a chart library the conversions put every position at one
    // point; the drawing still runs through its pens and keeps the DC.
    const int before = dc.SaveDC();
    form.DrawStartLine(dc);
    EXPECT_EQ(dc.SaveDC(), before + 1) << "the DC is left as it was found";
    EXPECT_EQ(g_NavTools.LubberLineCOG, 1);
}

}  // namespace
