// The route dialog's plan: the locks and kinds table of Recalculate, the
// leg table and figures in UTC and in a zone with daylight saving, the
// passage plan listing byte for byte, and the row fields.

#include "kvo/view/dialogs/routes/route_dialog_form.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <sstream>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_text.h"
#include "kvo/routes/test_data_root.h"
#include "testing/test_support.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAlreadyUsingEstimatedTimes = 37114,
};

}  // namespace

using kvo::routes::testing::kFifthOfMarch;

namespace {

// A zone for the test's lifetime (the system's rules, daylight saving included).
using Zone = kvo::testing::ScopedTimeZone;

// Charleston harbour out to sea: 3 legs of about 2.5, 3 and 4 Nm.
void Harbour(CRoute& r) {
    r.m_Name = "Harbour Exit";
    r.AddTurnMark(32.7765, -79.9253, "Start");
    r.AddTurnMark(32.7600, -79.8850, "Fort Sumter");
    r.AddTurnMark(32.7450, -79.8300, "Channel");
    r.AddTurnMark(32.7200, -79.7600, "Sea Buoy");
    r.ClearSelection();
    // With this default and a planned departure, but no arrival, InitPlanning locks the departure
    // and leaves the arrival open.
    r.m_DefaultLegSpeed = 6.0f;
    r.m_PlannedDeparture = kFifthOfMarch;
}

struct Plan : ::testing::Test {
    void SetUp() override {
        // The settings and the ship's data are globals shared by all tests, so each test sets the
        // units its expected texts depend on and clears the position.
        g_NavTools.Distances = 1;
        g_NavTools.Speeds = 1;
        g_NavTools.Coordinates = 1;
        Harbour(route);
        g_NMEA.m_Lat = g_NMEA.m_Lng = 0;
    }
    kvo::routes::testing::TempDataRoot data;
    CRoute route;
};

TEST_F(Plan, RecalculateFollowsItsTableOfLocksAndKinds) {
    enum What { Nothing, Speed, Departure, Arrival };
    struct Row {
        int dl, al, sl, kind;
        What changes;
    };
    // Columns are departure lock, arrival lock, speed lock, kind, and the one value that may move.
    const Row rows[] = {
        {1, 1, 0, 0, Speed},     {1, 1, 1, 3, Speed},     {0, 1, 1, 0, Departure},
        {1, 0, 1, 0, Arrival},   {1, 0, 0, 2, Nothing},   {1, 0, 0, 3, Arrival},
        {0, 1, 0, 1, Nothing},   {0, 1, 0, 3, Departure}, {0, 0, 1, 1, Arrival},
        {0, 0, 1, 2, Departure}, {0, 0, 0, 3, Arrival},   {0, 0, 0, 1, Speed},
        {0, 0, 0, 2, Speed},     {1, 0, 0, 1, Nothing},   {0, 0, 1, 3, Nothing},
    };
    for (const Row& row : rows) {
        RouteDialogForm f(route);
        // The start values are picked so that any recalculation shows. The route is about 9.5 Nm,
        // a little over three hours at 3 kn, while the two times here lie seven hours apart and
        // need about 1.4 kn. A value that ends up where it began was therefore not touched.
        f.m_Speed = 3.0f;
        f.m_Departure = kFifthOfMarch + 7200;  // away from what the route gives
        f.m_Arrival = kFifthOfMarch + 9 * 3600;
        f.m_DepartureLock = row.dl, f.m_ArrivalLock = row.al, f.m_SpeedLock = row.sl;
        f.Recalculate(row.kind);
        const std::string where = "locks " + std::to_string(row.dl) + std::to_string(row.al) +
                                  std::to_string(row.sl) + " kind " + std::to_string(row.kind);
        // Comparing two truth values checks both directions: the expected value must move, and the
        // other two must not.
        EXPECT_EQ(f.m_Speed != 3.0f, row.changes == Speed) << where;
        EXPECT_EQ(f.m_Departure != kFifthOfMarch + 7200, row.changes == Departure) << where;
        EXPECT_EQ(f.m_Arrival != kFifthOfMarch + 9 * 3600, row.changes == Arrival) << where;
    }
}

TEST_F(Plan, BothTimesLockedGiveTheRequiredSpeed) {
    RouteDialogForm f(route);
    f.m_DepartureLock = f.m_ArrivalLock = 1;
    f.m_Departure = kFifthOfMarch;
    f.m_Arrival = kFifthOfMarch + 2 * 3600;
    f.Recalculate(2);
    double total = route.GetTotalDistance(nullptr, 0, 0);
    // Two hours lie between the locked times, so the speed is half the total distance in knots.
    EXPECT_NEAR(f.m_Speed, total / 2.0, 1e-3);
    // The speed lock starts clear; this call sets it as the third lock, which is the case that
    // returns the warning.
    EXPECT_EQ(f.ToggleSpeedLock(), ResString(kAlreadyUsingEstimatedTimes));
}

TEST_F(Plan, ANewRouteOpensWithItsDefaultSpeedOr1212) {
    // Without a planned departure the form takes the clock's time, so the check on m_Departure
    // below relies on the clock standing at kFifthOfMarch.
    route.m_PlannedDeparture = 0;
    RouteDialogForm f(route);
    f.InitPlanning();
    EXPECT_FLOAT_EQ(f.m_Speed, 6.0f);
    EXPECT_EQ(f.m_Departure, kFifthOfMarch);
    CRoute bare;
    // Takes away the last speed the route could offer, leaving only the built-in 12.12.
    bare.m_DefaultLegSpeed = 0;
    RouteDialogForm g(bare);
    g.InitPlanning();
    EXPECT_FLOAT_EQ(g.m_Speed, 12.12f);
}

TEST_F(Plan, LegRowsAndTotalsInUtcAndInAZoneWithDaylightSaving) {
    RouteDialogForm f(route);
    f.InitPlanning();
    f.m_Speed = 6.0f;
    std::vector<LegRow> rows = f.LegRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].cells[0], "Fort Sumter");
    // No mark has been passed, so there is no average yet, although the estimated speed is already
    // shown.
    EXPECT_EQ(rows[0].cells[5], "--");
    EXPECT_EQ(rows[0].cells[6], " 6.0");
    EXPECT_EQ(rows[0].cells[2], "   ---");
    // A time in UTC ends in "z", a local one in "LT".
    EXPECT_EQ(rows[2].cells[8].back(), 'z');
    // Taken after LegRows, which has filled in the arrival that the route average needs.
    const RouteTotals t = f.Totals();
    EXPECT_EQ(t.ter, "TER: N/A");
    EXPECT_EQ(t.est, "SPD: N/A");
    // The plan of a route not being sailed starts an hour after its departure.
    EXPECT_EQ(t.route_avg.rfind("Avg.Spd: ", 0), 0u) << t.route_avg;
    EXPECT_EQ(t.route_avg.substr(t.route_avg.size() - 2), "kn") << t.route_avg;

    // 8 March 2026, 06:00 UTC: New York changes to daylight saving at 07:00
    // UTC that day, so a plan across it shows both offsets.
    Zone zone("America/New_York");
    route.m_PlannedDeparture = 1772949600;
    // Without a planned arrival the plan is not tied to a fixed end and can stretch with the low
    // speed set below.
    route.m_PlannedArrival = 0;
    RouteDialogForm g(route);
    g.InitPlanning();
    // At 1 kn the 9.5 Nm take about nine and a half hours, from 06:00 to roughly 15:30 UTC, well
    // past the change at 07:00.
    g.m_Speed = 1.0f;  // 2.5 Nm legs: hours apart, across the change
    g.m_LocalTime = 1;
    rows = g.LegRows();
    ASSERT_EQ(rows.size(), 3u);
    // The departure lies before the change, at UTC - 5 hours: 06:00 UTC reads 01:00.
    EXPECT_NE(g.Title().find("ETD:  Sun 08 Mar 01:00LT"), std::string::npos) << g.Title();
    EXPECT_EQ(rows[2].cells[8].substr(rows[2].cells[8].size() - 2), "LT");
    // The last ETA lies after the change: local time is UTC - 4 hours there.
    g.m_LocalTime = 0;
    const std::string utc = g.LegRows()[2].cells[8];
    g.m_LocalTime = 1;
    const std::string local = g.LegRows()[2].cells[8];
    // In a text such as "Sun 08 Mar 01:00LT" the hour stands at positions 11 and 12.
    const int hu = std::stoi(utc.substr(11, 2)), hl = std::stoi(local.substr(11, 2));
    // Adding 24 before the remainder keeps the difference right when the two hours fall on
    // different days: 02 and 22 give (2 - 22 + 24) % 24 = 4.
    EXPECT_EQ((hu - hl + 24) % 24, 4) << utc << " / " << local;
}

TEST_F(Plan, PassedLegsShowBracketedTimesAndNoEta) {
    int64_t t = kFifthOfMarch;
    for (const auto& m : route.TurnMarks()) {
        // The first mark is stamped too, as a leg counts as sailed only when both its ends are
        // passed. The marks follow each other at half-hour steps.
        m->m_PassedTime = t;
        t += 1800;
    }
    RouteDialogForm f(route);
    f.InitPlanning();
    for (const LegRow& row : f.LegRows()) {
        EXPECT_EQ(row.image, 0);
        EXPECT_EQ(row.cells[7].front(), '[');
        EXPECT_EQ(row.cells[8], "   ---");
        EXPECT_EQ(row.cells[2].back(), 'z');
    }
}

TEST_F(Plan, TheListingMatchesItsFixtureByteForByte) {
    route.GetTurnMarkAt(1, 0)->m_PassedTime = 0;
    // Gives one leg a speed of its own, so the listing holds both a marked leg speed and the
    // planning speed of 6.
    route.GetTurnMarkAt(3, 0)->m_LegSpeed = 4.5;
    RouteDialogForm f(route);
    f.InitPlanning();
    f.m_Speed = 6.0f;
    const std::string text = f.TextListing();
    // Binary mode keeps the CR LF line ends, which are part of what is compared.
    std::ifstream in(
        kvo::testing::SourceDir() / "kvo/view/dialogs/routes/testdata/harbour_exit.txt",
        std::ios::binary);
    std::stringstream fixture;
    fixture << in.rdbuf();
    // With this variable set, the listing is also written to the working directory, to be used as
    // a new fixture. The comparison below still runs.
    if (std::getenv("KVO_WRITE_FIXTURES"))
        std::ofstream("harbour_exit.txt", std::ios::binary) << text;
    // The magnetic bearings follow the variation model's current year (the
    // computer's clock): they are compared as figures in their place only.
    auto masked = [](std::string t) {
        // Only a bracket followed by three characters and then the degree sign (two bytes in
        // UTF-8) with "M]" is masked: "[123°M]" becomes "[###°M]". A bracketed mark name such as
        // "[Start]" stays as it is.
        for (size_t at = t.find('['); at != std::string::npos; at = t.find('[', at + 1))
            if (t.compare(at + 4, 4, "\xc2\xb0M]") == 0) t.replace(at + 1, 3, "###");
        return t;
    };
    EXPECT_EQ(masked(text), masked(fixture.str()));
    EXPECT_EQ(text.find("inf"), std::string::npos);
}

TEST_F(Plan, TheListingFileNameIsSafeAndAnOldFileIsArchived) {
    route.m_Name = "../Evil:Name";
    RouteDialogForm f(route);
    f.InitPlanning();
    std::string error;
    const std::string first = f.WriteTextList(&error);
    ASSERT_FALSE(first.empty()) << error;
    // The "../" in the route's name must not lead out of the Waypoints folder.
    EXPECT_EQ(std::filesystem::path(first).parent_path(), data.Path("Waypoints"));
    EXPECT_EQ(std::filesystem::path(first).filename(), "EvilName.txt");
    // The second write finds the first file, moves a copy to the archive and ends at the same
    // path.
    EXPECT_EQ(f.WriteTextList(&error), first);
    EXPECT_TRUE(std::filesystem::exists(data.Path("Waypoints/archived/EvilName.txt")));
}

TEST_F(Plan, NoSpeedShowsNoDataNotInfinity) {
    RouteDialogForm f(route);
    f.InitPlanning();
    // Both speeds are cleared after InitPlanning, which would put a nonzero speed back.
    // UsableSpeed then has only 0 to return.
    route.m_DefaultLegSpeed = 0;
    f.m_Speed = 0;
    const auto rows = f.LegRows();
    for (const LegRow& row : rows)
        for (const std::string& cell : row.cells) {
            EXPECT_EQ(cell.find("inf"), std::string::npos) << cell;
            EXPECT_EQ(cell.find("nan"), std::string::npos) << cell;
        }
    EXPECT_EQ(f.TextListing().find("inf"), std::string::npos);
}

TEST_F(Plan, RowFieldsKeepACoordinateThatDoesNotParse) {
    RouteDialogForm f(route);
    // One unreadable field must not hold back the others: the latitude stays while the longitude,
    // speed and limit are stored.
    f.StoreRowFields(0, "not a latitude", "-79.8333", "5.5", "120");
    const CTurnMark* m = route.GetTurnMarkAt(1, 0);
    EXPECT_DOUBLE_EQ(m->m_Lat, 32.76);
    EXPECT_NEAR(m->m_Lon, -79.8333, 1e-3);
    EXPECT_DOUBLE_EQ(m->m_LegSpeed, 5.5);
    EXPECT_FLOAT_EQ(m->m_DuzXtePort, 120.0f);
    EXPECT_EQ(RouteDialogForm::GroupBoxText(m), "TurnMark (Fort Sumter) && Leg Settings");
    EXPECT_EQ(RouteDialogForm::GroupBoxText(nullptr), "TurnMark && Leg Settings");
}

// A number followed by other text is refused as a whole, so "5.5kn" does not count as 5.5. A plain
// "0" is a valid entry and is stored.
TEST_F(Plan, RowFieldsThatAreNoNumberKeepTheMarksLegSpeedAndCrossTrackLimit) {
    const struct {
        const char* speed;
        const char* xte;
        double wantSpeed;
        float wantXte;
    } cases[] = {
        {"5.5", "120", 5.5, 120.0f},   {"abc", "x120", 4.5, 80.0f}, {"", "", 4.5, 80.0f},
        {"5.5kn", "12 0", 4.5, 80.0f}, {"0", "0", 0.0, 0.0f},
    };
    for (const auto& c : cases) {
        CTurnMark* m = route.GetTurnMarkAt(1, 0);
        // Set again for each case, because all of them edit the same mark and an accepted value
        // would carry over into the next.
        m->m_LegSpeed = 4.5;
        m->m_DuzXtePort = m->m_DuzXteStbd = 80.0f;
        RouteDialogForm f(route);
        f.StoreRowFields(0, "32.76", "-79.885", c.speed, c.xte);
        EXPECT_DOUBLE_EQ(m->m_LegSpeed, c.wantSpeed) << '"' << c.speed << '"';
        EXPECT_FLOAT_EQ(m->m_DuzXtePort, c.wantXte) << '"' << c.xte << '"';
        EXPECT_FLOAT_EQ(m->m_DuzXteStbd, c.wantXte) << '"' << c.xte << '"';
    }
}

// The computer's clock of the next test: half a minute past a whole minute,
// so that a second of rounding never moves a shown time.
constexpr int64_t kClockNow = kFifthOfMarch + 5 * 3600 + 30;
int64_t ClockNow() {
    return kClockNow;
}

TEST_F(Plan, TheLegBeingSailedCountsFromTheGpsTimeOrWithoutOneFromTheClock) {
    SetUtcNowSource(&ClockNow);
    // Start passed, the ship 1 Nm short of Fort Sumter: 10 minutes at 6 kn.
    route.GetFirstTurnMark()->m_PassedTime = kFifthOfMarch;
    // One minute of latitude is one nautical mile, so 1/60 of a degree south of the mark leaves 1
    // Nm to go.
    g_NMEA.m_Lat = 32.7600 - 1.0 / 60.0;
    g_NMEA.m_Lng = -79.8850;
    g_NMEA.m_Sog = 6.0f;
    const struct {
        const char* what;
        int64_t gpsTime;
        int64_t from;
    } cases[] = {
        {"with a GPS time", kFifthOfMarch + 2 * 3600 + 30, kFifthOfMarch + 2 * 3600 + 30},
        {"without a GPS time", 0, kClockNow},
    };
    for (const auto& c : cases) {
        g_NMEA.m_GpsTime = c.gpsTime;
        RouteDialogForm f(route);
        f.InitPlanning();
        f.m_Speed = 6.0f;
        const std::vector<LegRow> rows = f.LegRows();
        ASSERT_EQ(rows.size(), 3u) << c.what;
        EXPECT_EQ(rows[0].image, 1) << c.what;
        // 1 Nm at 6 kn takes 600 seconds, added to whichever time the case expects.
        EXPECT_EQ(rows[0].cells[8], PlanTimeText(c.from + 600, false, 5, "LT")) << c.what;
    }
    // Both are global and would otherwise reach the tests that run later.
    g_NMEA.m_GpsTime = 0;
    SetUtcNowSource(nullptr);
}

}  // namespace
