// The route progress display for fixed routes and speeds: the schedule
// lines ("Ahead of Schedule", "Behind Schedule", "no arrival plan", "- "
// once the plan has passed), the plan made from the estimated speed, no
// estimate at SOG 0 or for a route never started, and the end-of-route
// report.

#include "kvo/view/navigation/route_progress.h"

#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/view/navigation/nav_test_support.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kDistance = 36055,
    kHideText = 36074,
    kNoArrivalPlan = 35644,
    kNoData = 36124,
};

using navtest::CountContaining;
using navtest::FindRun;
using navtest::NavFixture;

struct Progress : NavFixture {
    Progress() {
        // Three marks 10 Nm apart due north; the first one passed, the ship
        // 5 Nm along the first leg at 5 kn: 15 Nm to go, 3 hours.
        route = AddRoute({{50.0, -4.0}, {50.0 + 10.0 / 60.0, -4.0}, {50.0 + 20.0 / 60.0, -4.0}});
        route->m_ActualStart = now - 3600;
        route->m_PlannedArrival = 0;
        route->m_EstSpeed = 0;
        route->GetFirstTurnMark()->m_PassedTime = now - 3600;
        g_NMEA.m_Lat = 50.0 + 5.0 / 60.0;
        g_NMEA.m_Lng = -4.0;
        g_NMEA.m_Sog = 5.0f;
    }
    void Pass() {
        NavContext c = Context();
        UpdateRouteProgress(c, *route, route->GetTurnMarkAt(1, 0), g_NMEA.m_Lat, g_NMEA.m_Lng);
    }
    // The schedule line: the cyan bold one after the ETA.
    std::string Schedule() const {
        for (const TextRun& r : n2d.Runs())
            if (r.colour == kNavCyan && r.bold) return r.text;
        return "";
    }
    // The second "TTG: " value.
    std::string PlanToGo() const {
        int seen = 0;
        const auto& runs = n2d.Runs();
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            if (runs[i].text == "TTG: " && ++seen == 2) return runs[i + 1].text;
        return "";
    }
    CRoute* route = nullptr;
};

TEST_F(Progress, TheScheduleAgainstTheArrivalPlan) {
    const std::string noPlan = ResString(kNoArrivalPlan) + "\n";
    const struct {
        int64_t planned;  // seconds from now; 0 no plan
        std::string schedule, planToGo;
    } cases[] = {
        {0, noPlan, "- \n"},
        {4 * 3600, "Ahead of Schedule\n" + CUtils::FormatDuration(1.0, 0) + "\n",
         CUtils::FormatDuration(4.0, 0) + "\n"},
        {2 * 3600, "Behind Schedule\n" + CUtils::FormatDuration(1.0, 0) + "\n",
         CUtils::FormatDuration(2.0, 0) + "\n"},
        // Equal is behind; a plan already passed shows "- ".
        {3 * 3600, "Behind Schedule\n" + CUtils::FormatDuration(0.0, 0) + "\n",
         CUtils::FormatDuration(3.0, 0) + "\n"},
        {-600, "Behind Schedule\n" + CUtils::FormatDuration(3.0 + 1.0 / 6.0, 0) + "\n", "- \n"},
    };
    for (const auto& k : cases) {
        route->m_PlannedArrival = k.planned ? now + k.planned : 0;
        Pass();
        EXPECT_EQ(Schedule(), k.schedule) << k.planned;
        EXPECT_EQ(PlanToGo(), k.planToGo) << k.planned;
    }
}

TEST_F(Progress, ThePlanOfTheEstimatedSpeedRunsFromTheDeparture) {
    // 20 Nm at 4 kn from a start an hour ago: planned arrival in 4 hours;
    // at 5 kn the ship arrives in 3, an hour ahead.
    route->m_EstSpeed = 4.0f;
    Pass();
    EXPECT_EQ(Schedule(), "Ahead of Schedule\n" + CUtils::FormatDuration(1.0, 0) + "\n");
    EXPECT_EQ(PlanToGo(), CUtils::FormatDuration(4.0, 0) + "\n");
    // Never started: from now.
    route->m_ActualStart = 0;
    Pass();
    EXPECT_EQ(PlanToGo(), CUtils::FormatDuration(5.0, 0) + "\n");
}

TEST_F(Progress, NoEstimateAtSogZeroNorAnAverageForARouteNeverStarted) {
    const std::string noData = ResString(kNoData);
    g_NMEA.m_Sog = 0.0f;
    route->m_PlannedArrival = now + 3600;
    Pass();
    const auto& runs = n2d.Runs();
    int ttg = 0, eta = 0;
    for (size_t i = 0; i + 1 < runs.size(); ++i) {
        if (runs[i].text == "TTG: " && ++ttg == 1) {
            EXPECT_EQ(runs[i + 1].text, noData + "\n");
        }
        if (runs[i].text == "ETA: " && ++eta == 1) {
            EXPECT_EQ(runs[i + 1].text, noData);
        }
    }
    EXPECT_EQ(ttg, 2);
    EXPECT_EQ(CountContaining(n2d, "inf"), 0);
    EXPECT_EQ(Schedule(), noData + "\n");

    route->m_ActualStart = 0;
    g_NMEA.m_Sog = 5.0f;
    Pass();
    EXPECT_NE(FindRun(n2d, "AvgSpd = " + noData + "\n"), nullptr) << "no average since 1970";
    // No elapsed-time line: the name is followed by the total distance.
    ASSERT_GE(n2d.Runs().size(), 2u);
    EXPECT_EQ(n2d.Runs()[1].text.rfind(ResString(kDistance) + ":", 0), 0u);
}

TEST_F(Progress, TheLinesOfTheProgressDisplay) {
    Pass();
    const auto& r = n2d.Runs();
    ASSERT_GE(r.size(), 6u);
    EXPECT_EQ(r[0].text, "Passage");
    EXPECT_EQ(r[0].colour, kNavDarkBlue);
    EXPECT_EQ(r[1].text, "\n" + CUtils::FormatDuration(1.0, 0) + "\n");
    EXPECT_EQ(r[2].text, "Distance:" + CUtils::FormatDistance(20.0, 1, 1) + "\n");
    EXPECT_EQ(r[3].text, "Elapsed:" + CUtils::FormatDistance(5.0, 1, 1) + "\n");
    EXPECT_EQ(r[4].text, "AvgSpd = " + CUtils::FormatSpeed(5.0f, 1, 1, 1) + "\n");
    EXPECT_EQ(r[5].text, "Remain:" + CUtils::FormatDistance(15.0, 1, 1) + "\n\n");
    EXPECT_EQ(r[5].colour, kNavWhite);
}

TEST_F(Progress, TheEndOfRouteReport) {
    xte_shown = true;
    alerts.shown = true;
    NavContext c = Context();
    UpdateRouteProgress(c, *route, nullptr, 0.0, 0.0);
    EXPECT_FALSE(xte_shown);
    EXPECT_EQ(alerts.hides, 1);
    const auto& r = n2d.Runs();
    ASSERT_GE(r.size(), 7u);
    EXPECT_EQ(r[0].text, "END OF ROUTE\n\n");
    EXPECT_EQ(r[1].text, "Passage\n\n");
    EXPECT_EQ(r[2].text, "Total Time: " + CUtils::FormatDuration(1.0, 0) + "\n");
    EXPECT_EQ(r[5].text, "Total Distance : " + CUtils::FormatDistance(20.0, 1, 1) + "\n\n");
    EXPECT_EQ(r[6].text, "Avg Speed : " + CUtils::FormatSpeed(20.0f, 1, 1, 1) + "\n");
    EXPECT_EQ(n2d.m_Button1.label, ResString(kHideText));
    EXPECT_FALSE(n2d.m_Hide.enabled);
}

}  // namespace
