// The destination panel for fixed ship states: its exact lines, the
// off-course alarm (sounding every pass, reported once when it starts and
// once when it clears), the cross-track warning's pop-up, refresh and
// cancel, the lane check against a route's guidelines, the night-mode
// refresh and the announcement.

#include "kvo/view/navigation/n2d_panel.h"

#include <cmath>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/utils.h"
#include "kvo/view/navigation/nav_test_support.h"

namespace {

using navtest::CountContaining;
using navtest::FindRun;
using navtest::Line;
using navtest::Lines;
using navtest::NavFixture;

// The fixture's constructor starts the active leg here, so a ship at this position has a
// cross-track error of 0.
constexpr double kShipLat = 50.0, kShipLon = -4.0;

// Both alarms are switched on, off-course beyond 5 degrees and cross-track beyond 500 m, so each
// test only has to move the ship or turn its course. Pass runs one panel update, and the tests
// then read what it left in the panels and the alert recorder.
struct Destination : NavFixture {
    Destination() {
        nav.N2DOffCourse.defs[0].enable = 1;
        nav.N2DOffCourse.threshold = 5.0f;
        nav.N2DXTE.defs[0].enable = 1;
        nav.N2DXTE.threshold = 500.0f;
        // The leg starts at the ship.
        g_NMEA.m_OutLeg.m_LegOriginLat = kShipLat;
        g_NMEA.m_OutLeg.m_LegOriginLng = kShipLon;
    }
    // Ten miles due north of the ship: bearing 0 exactly.
    int Pass(const std::string& label = "WPT: ", int64_t start = 0) {
        // A context made anew for every pass loses nothing, because it holds references: the alarm
        // report and the warning flag live in the fixture and carry over from one pass to the
        // next.
        NavContext c = Context();
        // One minute of latitude is one nautical mile, so 10.0 / 60.0 degrees north is ten miles.
        return UpdateN2DPanel(c, label, start, kShipLat + 10.0 / 60.0, kShipLon);
    }
    // The steering line is found by its place, as the run right after the blank 9-point line, and
    // not by its text. Without such a line the result is empty, so a comparison with an expected
    // text fails. Writing i + 1 < size() keeps the loop from wrapping round when the panel has no
    // runs.
    std::string Steer() const {
        const auto& runs = n2d.Runs();
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            if (runs[i].text == "\n" && runs[i].points == 9) return runs[i + 1].text;
        return "";
    }
};

// The bearing is 0 in each row, so the course alone sets the error: a COG of 354 needs 6 degrees
// to starboard and a COG of 6 needs 6 to port. Only these two rows pass the threshold of 5.
TEST_F(Destination, TheSteeringLineAndTheOffCourseAlarmByAngle) {
    const struct {
        float cog;
        std::string steer;
        bool alarm;
    } cases[] = {
        {0.0f, "On Course\n", false},
        {1.3f, "On Course\n", false},
        // 1.4 degrees off already asks to steer.
        {1.4f, "Steer 2\xC2\xB0 Port\n", false},
        // Across north: 358 to 0 is 2 degrees to starboard, below the 5 degrees.
        {358.0f, "Steer 2\xC2\xB0 Stbd\n", false},
        {354.0f, "Steer 6\xC2\xB0 Stbd\n", true},
        {6.0f, "Steer 6\xC2\xB0 Port\n", true},
    };
    for (const auto& k : cases) {
        // The recorders keep adding up, so they are emptied before each row and the counts below
        // belong to a single pass.
        alerts.signals.clear();
        alerts.popups.clear();
        g_NMEA.m_Cog = k.cog;
        EXPECT_EQ(Pass(), 1);
        EXPECT_EQ(Steer(), k.steer) << k.cog;
        const TextRun* steer = FindRun(n2d, k.steer);
        ASSERT_NE(steer, nullptr);
        EXPECT_EQ(Line({steer->text, steer->points, steer->colour, steer->bold}),
                  Line({k.steer, 12, kNavCyan, true}));
        EXPECT_EQ(alerts.signals.size(), k.alarm ? 1u : 0u) << k.cog;
        if (k.alarm) {
            // The pair is the signal's code and its enable setting, as NavAlerts::Signal takes
            // them.
            EXPECT_EQ(alerts.signals[0], std::make_pair(2, 1));
            ASSERT_EQ(alerts.popups.size(), 1u);
            EXPECT_EQ(alerts.popups[0].at, (kvo::raster::Point{100, 10}));
            // The steering text brings its own line feed, so the pop-up's text ends in that one
            // followed by two CR LF pairs.
            EXPECT_EQ(quick.m_Text, "Off-Course Alarm\r\n" + k.steer + "\r\n\r\n");
            EXPECT_TRUE(quick.m_bAlarm);
        }
    }
}

TEST_F(Destination, ACogOf359ToABearingOf1IsTwoDegreesToStarboardAndSilent) {
    // A point a shade more than 1 degree east of north.
    const double dlat = 10.0 / 60.0;
    // The tangent of the course gives the eastward offset in degrees of latitude; dividing by the
    // cosine of the middle latitude turns it into degrees of longitude, about 0.0045 here.
    const double lon = kShipLon + std::tan(1.0005 * M_PI / 180) * dlat /
                                      std::cos((kShipLat + dlat / 2) * M_PI / 180);
    double d = 0, brg = 0;
    CUtils::DistanceBearing(kShipLat, kShipLon, kShipLat + dlat, lon, &d, &brg);
    // These limits hold the premise of the test: from 359 to just over 1 is just over 2 degrees,
    // which must still read as 2 and not as 3 or as 358 the other way.
    ASSERT_GT(brg, 1.0);
    ASSERT_LT(brg, 1.001);
    g_NMEA.m_Cog = 359.0f;
    NavContext c = Context();
    UpdateN2DPanel(c, "WPT: ", 0, kShipLat + dlat, lon);
    EXPECT_EQ(Steer(), "Steer 2\xC2\xB0 Stbd\n");
    EXPECT_TRUE(alerts.signals.empty());
}

TEST_F(Destination, TheOffCourseAlarmSoundsEveryPassButIsReportedOnceEachWay) {
    g_NMEA.m_Cog = 10.0f;
    // The ship stays 10 degrees off for three passes, so sound and pop-up come three times while
    // the Messages panel gets a single report.
    for (int i = 0; i < 3; ++i) Pass();
    EXPECT_EQ(alerts.signals.size(), 3u) << "two beeps at every pass";
    EXPECT_EQ(alerts.popups.size(), 3u) << "and the pop-up";
    EXPECT_EQ(CountContaining(messages, "Off-Course Alarm:"), 1);
    EXPECT_EQ(CountContaining(messages, "UTC:"), 1);
    const TextRun* setting = FindRun(messages, "\tAlarm setting = 5\xC2\xB0\n");
    ASSERT_NE(setting, nullptr);
    EXPECT_EQ(setting->points, 8);
    g_NMEA.m_Cog = 0.0f;
    // The first pass back on course reports the end of the alarm; the second must add nothing,
    // which the count of 1 below checks.
    Pass();
    Pass();
    EXPECT_EQ(CountContaining(messages, "Off-Course Alarm cleared"), 1);
    EXPECT_EQ(alerts.signals.size(), 3u);
    g_NMEA.m_Cog = 10.0f;
    Pass();
    // Clearing arms the report again, so going off course a second time brings the count from 1 to
    // 2.
    EXPECT_EQ(CountContaining(messages, "Off-Course Alarm:"), 2) << "a new start is a new report";
}

TEST_F(Destination, TheLinesOfAShipStoppedOnTheCourseLine) {
    g_NMEA.m_Sog = 0.0f;
    // 5400 seconds are an hour and a half, the 1.5 hours expected in the second line.
    Pass("WPT: ", now - 5400);
    const CUtcClock clock;
    const std::vector<Line> expected = {
        {"WPT: ", 15, kNavBlack, true},
        {CUtils::FormatDuration(1.5, 0) + "\n", 9, kNavBlack, true},
        {CUtils::FormatPosition(kShipLat + 10.0 / 60.0, kShipLon, 1, 4) + "\n", 8, kNavWhite,
         false},
        {"\n", 9, kNavWhite, false},
        {"On Course\n", 12, kNavCyan, true},
        {CUtils::FormatDistance(10.0, 1, 1)
             .substr(CUtils::FormatDistance(10.0, 1, 1).find_first_not_of(' ')),
         28, kNavYellow, true},
        {"\n000\xC2\xB0T", 30, kNavYellow, true},
    };
    const std::vector<Line> got = Lines(n2d);
    ASSERT_GE(got.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << i;
    // For this run only the size is compared; the label after it shows that it belongs to the
    // magnetic bearing.
    EXPECT_EQ(got[7].points, 14);
    EXPECT_EQ(got[8], (Line{"MAG\t", 8, kNavWhite, true}));
    // A bearing of 0 is also given as a compass point, north.
    EXPECT_EQ(got[9], (Line{"N\n", 14, kNavCyan, true}));
    EXPECT_EQ(got[10],
              (Line{"\nXTE[L]" + CUtils::FormatDistance(0.0, 1, 1) + "\n", 13, kNavBlack, true}));
    // SOG 0: VMG 0 without a percentage; no arrival, so no time to go and
    // no ETA.
    EXPECT_EQ(got[11], (Line{"VMG: ", 8, kNavWhite, false}));
    EXPECT_EQ(got[12], (Line{CUtils::FormatSpeed(0.0f, 1, 0, 1), 10, kNavWhite, true}));
    EXPECT_EQ(got[13], (Line{nav.GetSpeedUnitLabel(1) + "\n", 8, kNavWhite, false}));
    EXPECT_EQ(got[15], (Line{"--\n", 10, kNavWhite, true}));
    EXPECT_EQ(got[17], (Line{"--", 9, kNavWhite, true}));
    EXPECT_EQ(got.size(), 18u);
}

// Sailing away from the destination (VMG below 0) or across its bearing
// (VMG 0) gives no time to go and no ETA; closing on it gives both.
TEST_F(Destination, TimeToGoAndEtaOnlyWhileClosingOnTheDestination) {
    const CUtcClock clock;
    // At 8.5 knots the speed towards the destination is -8.5, 0 and 8.5 for these courses. The
    // middle row is the delicate one, since the cosine of 90 degrees worked out in double
    // precision is about 6e-17 and not exactly 0.
    const struct {
        float cog;
        bool arrives;
    } cases[] = {{180.0f, false}, {90.0f, false}, {0.0f, true}};
    for (const auto& k : cases) {
        g_NMEA.m_Sog = 8.5f;
        g_NMEA.m_Cog = k.cog;
        Pass();
        const std::vector<Line> got = Lines(n2d);
        ASSERT_GE(got.size(), 4u) << k.cog;
        // The panel ends in four runs, counted here from the back: the time-to-go label, its
        // value, a run that is not checked, and the ETA.
        EXPECT_EQ(got[got.size() - 4].text, "TTG: ");
        const std::string ttg = k.arrives ? CUtils::FormatDuration(10.0 / 8.5, 0) + "\n" : "--\n";
        EXPECT_EQ(got[got.size() - 3].text, ttg) << k.cog;
        // Ten miles at 8.5 knots take 1.176 hours, cut to 4235 whole seconds before they are added
        // to the time now and turned into local time.
        const std::string eta =
            k.arrives
                ? clock.FormatTimeStyle(clock.UtcToLocal(now + int64_t(10.0 / 8.5 * 3600)), 6) +
                      "(LT)"
                : "--";
        EXPECT_EQ(got.back().text, eta) << k.cog;
    }
}

TEST_F(Destination, TheVmgPercentageAndTheSideOfTheCrossTrackError) {
    const struct {
        // The letter names the side to steer to, not the side the ship is on: west of a leg
        // running north it is R. An offset of 0.001 degrees is about 71 m at this latitude, well
        // inside the 500 m limit, and a ship exactly on the line gets L.
        double ship_lon;  // the ship moved off the leg east or west
        std::string side;
    } cases[] = {{kShipLon - 0.001, "R"}, {kShipLon + 0.001, "L"}, {kShipLon, "L"}};
    for (const auto& k : cases) {
        g_NMEA.m_Lng = k.ship_lon;
        Pass();
        EXPECT_EQ(CountContaining(n2d, "\nXTE[" + k.side + "]"), 1) << k.ship_lon;
    }
    g_NMEA.m_Lng = kShipLon;
    g_NMEA.m_Cog = 60.0f;
    Pass();
    // The cosine of 60 degrees is 0.5, whatever the speed.
    EXPECT_EQ(CountContaining(n2d, "  (50.0%)\n"), 1) << "VMG is half the SOG at 60 degrees";
}

// Follows one warning through its life: 0.3 miles are about 556 m, just over the limit, so the
// first pass raises it, the second only refreshes the pop-up, and a return to the leg takes it
// down once.
TEST_F(Destination, TheCrossTrackWarningPopsUpRefreshesAndCancels) {
    // 0.3 Nm west of a leg due north: beyond 500 m, steer right.
    g_NMEA.m_Lng = kShipLon - 0.3 / 60.0 / std::cos(kShipLat * M_PI / 180);
    Pass();
    EXPECT_TRUE(xte_shown);
    ASSERT_EQ(alerts.popups.size(), 1u);
    EXPECT_EQ(alerts.popups[0].how, "near");
    EXPECT_EQ(alerts.popups[0].title, "XTE Alarm");
    EXPECT_EQ(alerts.popups[0].at, (kvo::raster::Point{400, 20})) << "top centre of the chart";
    EXPECT_EQ(alerts.signals, (std::vector<std::pair<int, int>>{{2, 1}}));
    EXPECT_EQ(CountContaining(messages, "XTE Warning : greater than"), 1);
    // 26 is the length of the compared text; the distance that follows it is left out of the
    // check.
    EXPECT_EQ(quick.m_Text.substr(0, 26), "XTE Warning : greater than");
    Pass();
    ASSERT_EQ(alerts.popups.size(), 2u);
    EXPECT_EQ(alerts.popups[1].how, "in place");
    EXPECT_EQ(CountContaining(messages, "XTE Warning : greater than"), 1) << "only refreshed";
    EXPECT_EQ(alerts.signals.size(), 1u);
    g_NMEA.m_Lng = kShipLon;
    Pass();
    EXPECT_FALSE(xte_shown);
    EXPECT_EQ(alerts.hides, 1);
    EXPECT_EQ(CountContaining(messages, "XTE Warning has been cancelled\n"), 1);
    // With the warning already gone, a further pass must not report the cancelling again.
    Pass();
    EXPECT_EQ(CountContaining(messages, "XTE Warning has been cancelled\n"), 1);
}

TEST_F(Destination, TheLaneCheckWorksWithTheCrossTrackAlarmOffAndWithoutABeep) {
    // With the cross-track alarm off, a warning in this test can come only from the lane check.
    nav.N2DXTE.defs[0].enable = 0;
    CRoute* route = AddRoute({{kShipLat - 0.1, kShipLon}, {kShipLat + 10.0 / 60.0, kShipLon}});
    routes.SetActiveRoute(route, 0);
    route->GetFirstTurnMark()->m_PassedTime = now - 600;
    // The same 200 m on both sides of all marks puts the 300 m used below outside the lane and the
    // 100 m inside it.
    for (auto& m : route->m_TurnMarks) m->m_DuzXteStbd = m->m_DuzXtePort = 200.0f;
    // The leg's origin moves to the route's first mark, so the leg in the hub and the route's leg
    // run along the same meridian.
    g_NMEA.m_OutLeg.m_LegOriginLat = kShipLat - 0.1;
    // 300 m east of the leg: beyond the 200 m starboard guideline.
    g_NMEA.m_Lng = kShipLon + 300.0 / 1852.0 / 60.0 / std::cos(kShipLat * M_PI / 180);
    Pass();
    EXPECT_TRUE(xte_shown);
    EXPECT_EQ(CountContaining(messages, "XTE Warning : greater than"), 1);
    EXPECT_EQ(alerts.signals, (std::vector<std::pair<int, int>>{{2, 0}})) << "switched off: silent";
    // Inside the lane: cancelled.
    g_NMEA.m_Lng = kShipLon + 100.0 / 1852.0 / 60.0 / std::cos(kShipLat * M_PI / 180);
    Pass();
    EXPECT_FALSE(xte_shown);
    // Guidelines switched off: no lane check at all.
    route->m_ShowXteGuides = 0;
    // This is the offset that raised the warning at the start, so only the guideline switch can
    // account for the different result.
    g_NMEA.m_Lng = kShipLon + 300.0 / 1852.0 / 60.0 / std::cos(kShipLat * M_PI / 180);
    Pass();
    EXPECT_FALSE(xte_shown);
}

TEST_F(Destination, TheNightModeRefreshDrawsWithoutAlarmWarningOrSpeech) {
    g_NMEA.m_Cog = 90.0f;  // far off course and far off the leg towards 0, 0
    // The channel is made due and the warning flag set beforehand, so silence and an unchanged
    // flag must come from the refresh itself and not from there being nothing to do.
    alerts.due = true;
    xte_shown = true;
    NavContext c = Context();
    EXPECT_EQ(UpdateN2DPanel(c, "", 0, 0.0, 0.0), 1);
    EXPECT_FALSE(n2d.Runs().empty());
    EXPECT_TRUE(alerts.signals.empty());
    EXPECT_TRUE(alerts.popups.empty());
    EXPECT_TRUE(alerts.spoken.empty());
    EXPECT_TRUE(messages.Runs().empty());
    EXPECT_TRUE(xte_shown) << "the warning state is left as it was";
    EXPECT_FALSE(state.off_course_reported);
}

TEST_F(Destination, TheAnnouncementInsideOneMileWhenDueAndTheVoiceIsFree) {
    alerts.due = true;
    NavContext c = Context();
    UpdateN2DPanel(c, "WPT: ", 0, kShipLat + 10.0 / 60.0, kShipLon);
    EXPECT_TRUE(alerts.spoken.empty()) << "ten miles off";
    // Half a mile is inside the one-mile limit; label, time and channel are the same as in the
    // pass before, so the distance alone decides.
    UpdateN2DPanel(c, "WPT: ", 0, kShipLat + 0.5 / 60.0, kShipLon);
    ASSERT_EQ(alerts.spoken.size(), 1u);
    // rfind with position 0 can match only at the beginning, so a result of 0 means that the text
    // starts this way.
    EXPECT_EQ(alerts.spoken[0].rfind("Destination: WPT: ,  Distance to go ", 0), 0u)
        << alerts.spoken[0];
    EXPECT_NE(alerts.spoken[0].find(",  Time To Go "), std::string::npos);
    alerts.busy = true;
    UpdateN2DPanel(c, "WPT: ", 0, kShipLat + 0.5 / 60.0, kShipLon);
    EXPECT_EQ(alerts.spoken.size(), 1u) << "never over another announcement";
}

}  // namespace
