#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <limits>
#include <memory>

#include "kvo/hub/hub.h"
#include "kvo/routes/route.h"

namespace {

// Marks on the meridian 10 E: plane sailing along it is exactly 60 Nm per degree.
void Meridian(CRoute& r, std::initializer_list<double> nmNorth) {
    for (double nm : nmNorth) r.AddTurnMark(nm / 60.0, 10.0, "M");
    r.ClearSelection();
}

double NmToDeg(double nm) {
    return nm / 60.0;
}

// The geodesic solver on a sphere of one nautical mile per minute of arc.
std::string Geod(const std::string& args, const std::string& input) {
    const double radius = 1852.0 * 3437.746770784939;
    std::string cmd =
        "echo '" + input + "' | GeodSolve -e " + std::to_string(radius) + " 0 -p 9 " + args;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return {};
    char buf[256] = {};
    std::string out = fgets(buf, sizeof buf, p) ? buf : "";
    pclose(p);
    return out;
}

}  // namespace

TEST(RouteFollowing, NotStartedMeansTheFirstMark) {
    CRoute r;
    Meridian(r, {0, 10, 20});
    int abeam = 0;
    EXPECT_EQ(r.FindNextTurnMark(), r.TurnMarks().front().get());
    EXPECT_EQ(r.FindReachedTurnMark(50, 5.0, 5.0, 0.0f, &abeam), r.TurnMarks().front().get());
    for (auto& m : r.TurnMarks()) m->m_PassedTime = 100;
    EXPECT_EQ(r.FindNextTurnMark(), nullptr);
    EXPECT_EQ(r.FindReachedTurnMark(50, 5.0, 5.0, 0.0f, &abeam), nullptr);
    CRoute empty;
    EXPECT_EQ(empty.FindNextTurnMark(), nullptr);
    EXPECT_EQ(empty.FindReachedTurnMark(50, 0, 0, 0, &abeam), nullptr);
}

TEST(RouteFollowing, NextMarkAndNeighbours) {
    CRoute r;
    Meridian(r, {0, 10, 20, 30});
    auto it = r.TurnMarks().begin();
    CTurnMark* a = (it++)->get();
    CTurnMark* b = (it++)->get();
    CTurnMark* c = (it++)->get();
    a->m_PassedTime = 100;
    b->m_PassedTime = 200;
    EXPECT_EQ(r.FindNextTurnMark(), c);
    EXPECT_EQ(r.m_pPrevMark, b);
    EXPECT_EQ(r.m_pTestedMark, b);
    EXPECT_EQ(r.m_pNextMark, (it)->get());
    EXPECT_EQ(r.GetNextTurnMark(), it->get());  // the walk goes on after the current mark
}

TEST(RouteFollowing, ArrivalRadiusAndAbaftTheBeam) {
    struct Case {
        const char* what;
        double ship_nm;  // ship's position north of the first mark, on the leg
        float cog;
        int aft_abeam;
        bool reached;
        int abeam;
    } cases[] = {
        {"1 cm outside the radius", 10.0 - (100.01 / 1852.0), 0.0f, 0, false, 0},
        {"1 cm inside the radius", 10.0 - (99.99 / 1852.0), 0.0f, 0, true, 0},
        {"beam passed, 9 % of the leg left", 10.0 - 0.9, 180.0f, 1, true, 1},
        {"beam passed, 11 % of the leg left", 10.0 - 1.1, 180.0f, 1, false, 0},
        {"9 % left but heading for it", 10.0 - 0.9, 0.0f, 1, false, 0},
        {"9 % left without Aft-a-Beam", 10.0 - 0.9, 180.0f, 0, false, 0},
    };
    for (const auto& c : cases) {
        CRoute r;
        Meridian(r, {0, 10, 20});
        r.m_AftABeam = c.aft_abeam;
        r.TurnMarks().front()->m_PassedTime = 100;
        int abeam = 0;
        CTurnMark* got = r.FindReachedTurnMark(100, NmToDeg(c.ship_nm), 10.0, c.cog, &abeam);
        CTurnMark* second = std::next(r.TurnMarks().begin())->get();
        EXPECT_EQ(got, c.reached ? second : nullptr) << c.what;
        EXPECT_EQ(abeam, c.abeam) << c.what;
        EXPECT_EQ(r.m_pTestedMark, c.reached ? second : r.TurnMarks().back().get()) << c.what;
    }
}

TEST(RouteDistances, TotalAndCovered) {
    CRoute r;
    Meridian(r, {0, 10, 30, 60});
    double covered = -1;
    EXPECT_NEAR(r.GetTotalDistance(&covered, 0.0, 0.0), 60.0, 1e-9);
    EXPECT_EQ(covered, -1);  // no position: nothing written
    EXPECT_NEAR(r.GetTotalDistance(&covered, NmToDeg(4), 10.0), 60.0, 1e-9);
    EXPECT_NEAR(covered, 4.0, 1e-9);
    auto it = r.TurnMarks().begin();
    (*it++)->m_PassedTime = 1;
    (*it++)->m_PassedTime = 2;
    r.GetTotalDistance(&covered, NmToDeg(25), 10.0);
    EXPECT_NEAR(covered, 25.0, 1e-9);  // 10 Nm of legs and 15 from the last passed mark
    for (auto& m : r.TurnMarks()) m->m_PassedTime = 5;
    r.GetTotalDistance(&covered, NmToDeg(25), 10.0);
    EXPECT_NEAR(covered, 60.0, 1e-9);
}

TEST(RouteDistances, RequiredSpeed) {
    CRoute r;
    Meridian(r, {0, 10, 30});
    const int64_t t = 1700000000;
    EXPECT_NEAR(r.GetRequiredSpeed(t, t + 7200), 15.0, 1e-4);
    EXPECT_NEAR(r.GetRequiredSpeed(t + 7200, t), 15.0,
                1e-4);  // arrival before departure: the magnitude
    EXPECT_NEAR(r.GetRequiredSpeed(t, t), 30.0 * 3600.0, 1e-1);  // one second
    // A leg with its own speed takes its time off the clock: 20 Nm at 10 kn = 2 h.
    std::prev(r.TurnMarks().end())->get()->m_LegSpeed = 10.0;
    EXPECT_NEAR(r.GetRequiredSpeed(t, t + 3 * 3600), 10.0, 1e-4);
    // The leg being sailed counts from the own position.
    r.TurnMarks().front()->m_PassedTime = 1;
    g_NMEA.m_Lat = NmToDeg(5);
    g_NMEA.m_Lng = 10.0;
    EXPECT_NEAR(r.GetRequiredSpeed(t, t + 2 * 3600 + 1800), 10.0, 1e-4);
}

TEST(RouteDistances, EstimatedArrivalAndDuration) {
    CRoute r;
    Meridian(r, {0, 10});
    r.m_PlannedDeparture = 1700000000;
    EXPECT_EQ(r.GetEstimatedArrival(5.0f, 0), 1700000000 + 3600 + 7200);
    EXPECT_EQ(r.GetEstimatedDuration(5.0f), 10800);
    r.m_EstSpeed = 0;
    r.m_DefaultLegSpeed = 0;
    EXPECT_EQ(r.GetEstimatedArrival(0.0f, 0),
              1700000000 + 3600 + static_cast<int64_t>(10.0 / 12.34 * 3600.0));
    r.m_DefaultLegSpeed = 10;
    EXPECT_EQ(r.GetEstimatedArrival(0.0f, 1000), 1000 + 3600 + 3600);
    // Passed legs of an inactive route go by their passed times.
    CRoute p;
    Meridian(p, {0, 10, 20});
    auto it = p.TurnMarks().begin();
    (*it++)->m_PassedTime = 1700000000;
    (*it)->m_PassedTime = 1700005000;
    EXPECT_EQ(p.GetEstimatedArrival(10.0f, 1700000000), 1700005000 + 3600);
}

// Times read from a damaged file are clamped to the largest time value;
// sums on them saturate there instead of running past it, and a leg at a
// speed near zero takes "forever", not an undefined number of seconds.
TEST(RouteDistances, TimeSumsSaturate) {
    constexpr int64_t kLast = std::numeric_limits<int64_t>::max();
    CRoute r;
    Meridian(r, {0, 10});
    r.m_PlannedDeparture = kLast;
    EXPECT_EQ(r.GetEstimatedArrival(5.0f, 0), kLast);
    EXPECT_EQ(r.GetEstimatedArrival(5.0f, kLast - 100), kLast);
    EXPECT_GE(r.GetEstimatedDuration(5.0f), 0);

    CRoute slow;
    Meridian(slow, {0, 10, 20});
    slow.m_PlannedDeparture = 1700000000;
    slow.TurnMarks().back()->m_LegSpeed = 1e-30;
    EXPECT_EQ(slow.GetEstimatedArrival(5.0f, 0), kLast);
    EXPECT_GT(slow.GetRequiredSpeed(std::numeric_limits<int64_t>::min(), kLast), 0.0f);
    EXPECT_GE(slow.GetRequiredSpeed(1700000000, 1700003600), 0.0f);
}

TEST(RouteDistances, ActiveRouteCountsFromNow) {
    // Marks 0, 10, 20 and 30 Nm north; the first two passed, the ship 15 Nm
    // north on the leg to the third.
    CRoute r;
    Meridian(r, {0, 10, 20, 30});
    auto it = r.TurnMarks().begin();
    (*it++)->m_PassedTime = 1700000000;
    (*it)->m_PassedTime = 1700004000;
    r.m_Active = 1;
    r.m_ActualStart = 1699999000;
    g_NMEA.m_Lat = NmToDeg(15);
    g_NMEA.m_Lng = 10.0;

    struct Case {
        const char* what;
        float sog;
        int64_t seconds;  // from now to the estimated arrival
    } cases[] = {
        // 5 Nm at 5 kn over ground, then 10 Nm at the 10 kn asked for.
        {"under way", 5.0f, 3600 + 3600},
        // Without way on the leg being sailed goes at the planning speed.
        {"stopped", 0.0f, 1800 + 3600},
    };
    for (const auto& c : cases) {
        g_NMEA.m_Sog = c.sog;
        const int64_t before = std::time(nullptr);
        const int64_t eta = r.GetEstimatedArrival(10.0f, 1600000000);
        const int64_t after = std::time(nullptr);
        // Leg times are truncated to whole seconds: a leg of 4.9999999 Nm
        // loses one.
        EXPECT_GE(eta, before + c.seconds - 2) << c.what;
        EXPECT_LE(eta, after + c.seconds) << c.what;
        const int64_t duration = r.GetEstimatedDuration(10.0f);
        EXPECT_GE(duration, before + c.seconds - 2 - r.m_ActualStart) << c.what;
        EXPECT_LE(duration, std::time(nullptr) + c.seconds - r.m_ActualStart) << c.what;
    }

    // Following the route, the departure is now whatever is given: 15 Nm
    // left (5 from the ship, 10 of the last leg) in one hour.
    const int64_t now = std::time(nullptr);
    EXPECT_NEAR(r.GetRequiredSpeed(1600000000, now + 3600), 15.0, 0.05);
    g_NMEA.m_Lat = 0;
    g_NMEA.m_Sog = 0;
}

TEST(RouteStartStop, ActivateAskAndUnpass) {
    CRoute r;
    Meridian(r, {0, 10, 20});
    r.m_Visible = 0;
    r.m_DefaultLegSpeed = 0;
    r.Activate(nullptr);
    EXPECT_EQ(r.m_Active, 1);
    EXPECT_EQ(r.m_Visible, 1);
    EXPECT_NEAR(static_cast<double>(r.m_ActualStart), static_cast<double>(std::time(nullptr)), 2.0);
    EXPECT_FLOAT_EQ(r.m_DefaultLegSpeed, 12.3f);
    EXPECT_FLOAT_EQ(r.m_EstSpeed, 12.3f);
    EXPECT_EQ(r.m_PlannedDeparture, r.m_ActualStart);
    r.m_Width = 4;
    r.Activate(nullptr);
    EXPECT_EQ(r.m_Active, 0);
    EXPECT_EQ(r.m_Width, 1);
    EXPECT_EQ(r.m_LabelMode, 1);

    r.m_ActualStart = 1000;
    r.TurnMarks().front()->m_PassedTime = 1500;
    std::string asked;
    r.Activate([&](const std::string& text, const std::string& caption) {
        asked = caption + "|" + text;
        return true;
    });
    EXPECT_EQ(asked.substr(0, 27), "Route previously Activated|");
    EXPECT_EQ(r.m_ActualStart, 1000);
    EXPECT_EQ(r.TurnMarks().front()->m_PassedTime, 1500);
    r.Activate(nullptr);
    r.Activate([](const std::string&, const std::string&) { return false; });
    EXPECT_NE(r.m_ActualStart, 1000);
    EXPECT_EQ(r.TurnMarks().front()->m_PassedTime, 0);

    CRoute u;
    Meridian(u, {0, 10, 20});
    auto it = u.TurnMarks().begin();
    (*it++)->m_PassedTime = 1;
    (*it)->m_PassedTime = 2;
    u.m_ActualStart = 5;
    u.UnpassLastTurnMark();
    EXPECT_EQ((*it)->m_PassedTime, 0);
    EXPECT_EQ(u.m_ActualStart, 5);
    u.UnpassLastTurnMark();
    EXPECT_EQ(u.TurnMarks().front()->m_PassedTime, 0);
    EXPECT_EQ(u.m_ActualStart, 0);
}

TEST(RouteReshape, InsertedMarkNames) {
    struct Case {
        const char* s;
        const char* x;  // nullptr: S is the last mark
        const char* inserted;
    } cases[] = {
        {"Buoy", "INS-4", "INS-1"},     {"-3", "INS-4", "INS-1"},   {"INS-3", "INS-4", "INS-31"},
        {"INS-3", "INS-31", "INS-301"}, {"INS-3", "Pier", "INS-3"}, {"INS-3", "INS-7", "INS-4"},
        {"INS-3", nullptr, "INS-3"},
    };
    for (const auto& c : cases) {
        CRoute r;
        CTurnMark* s = r.AddTurnMark(10, 20, c.s);
        if (c.x) r.AddTurnMark(12, -170, c.x);
        r.ClearSelection();
        s->m_State = 4;
        s->m_LegSpeed = 4.5;
        CTurnMark* m = r.InsertTurnMark();
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->m_Name, c.inserted) << c.s;
        EXPECT_EQ(m->m_State, 4);
        EXPECT_EQ(s->m_State, 0);
        EXPECT_DOUBLE_EQ(m->m_LegSpeed, 4.5);
        EXPECT_EQ(std::next(r.TurnMarks().begin())->get(), m);
        if (c.x) {
            EXPECT_DOUBLE_EQ(m->m_Lat, 11.0);
            EXPECT_DOUBLE_EQ(m->m_Lon, 105.0);  // the short way from 20 E to 170 W
        }
    }
    CRoute none;
    none.AddTurnMark(1, 1, "A");
    none.ClearSelection();
    EXPECT_EQ(none.InsertTurnMark(), nullptr);
}

TEST(RouteReshape, DeleteAndReverse) {
    CRoute r;
    for (const char* n : {"A", "B", "C", "D", "E"}) r.AddTurnMark(n[0] - 'A', 0, n);
    r.ClearSelection();
    int i = 0;
    for (auto& m : r.TurnMarks()) {
        m->m_LegSpeed = i++;
        m->m_PassedTime = 7;
    }
    r.Reverse();
    std::string names;
    i = 0;
    for (auto& m : r.TurnMarks()) {
        names += m->m_Name;
        EXPECT_DOUBLE_EQ(m->m_Lat, 4 - i);
        EXPECT_DOUBLE_EQ(m->m_LegSpeed, i);  // leg speeds stay where they were
        EXPECT_EQ(m->m_PassedTime, 0);
        ++i;
    }
    EXPECT_EQ(names, "EDCBA");

    EXPECT_EQ(r.DeleteSelectedTurnMark(), nullptr);
    CTurnMark* last = r.TurnMarks().back().get();
    last->m_State = 4;
    r.m_pTestedMark = last;
    CTurnMark* now = r.DeleteSelectedTurnMark();
    EXPECT_EQ(now, r.TurnMarks().back().get());
    EXPECT_EQ(now->m_Name, "B");
    EXPECT_EQ(r.m_pTestedMark, nullptr);
    while (r.GetTurnMarkCount() > 0) r.DeleteSelectedTurnMark();
    EXPECT_EQ(r.m_pCurrentMark, nullptr);
}

TEST(RouteReshape, GreatCircleLegs) {
    struct Case {
        double nm;
        int intermediate;
        bool selection_moves;
    } cases[] = {{149, 0, false}, {299, 0, true}, {450, 2, true}, {1000, 5, true}};
    for (const auto& c : cases) {
        CRoute r;
        CTurnMark* s = r.AddTurnMark(50.0, -20.0, "S");
        // Along the parallel the sphere's distance is what counts: place X
        // by the great-circle destination on the solver's sphere.
        std::string dest = Geod("", "50 -20 90 " + std::to_string(c.nm * 1852.0));
        double xlat = 0, xlon = 0;
        ASSERT_EQ(std::sscanf(dest.c_str(), "%lf %lf", &xlat, &xlon), 2) << dest;
        CTurnMark* x = r.AddTurnMark(xlat, xlon, "X");
        r.ClearSelection();
        s->m_State = 4;
        EXPECT_EQ(r.MakeGreatCircleLeg(), 1);
        EXPECT_EQ(r.GetTurnMarkCount(), 2 + c.intermediate) << c.nm;
        EXPECT_EQ(r.GetSelectedTurnMark(), c.selection_moves ? x : s) << c.nm;
        EXPECT_EQ(r.TurnMarks().back().get(), x);
        // Each intermediate mark lies on the geodesic at its share of the way.
        int n = c.intermediate + 1;
        int k = 1;
        for (auto it = std::next(r.TurnMarks().begin()); it->get() != x; ++it, ++k) {
            const CTurnMark& m = **it;
            EXPECT_EQ(m.m_GreatCircle, 1);
            EXPECT_EQ(m.m_Flag, 0);
            EXPECT_EQ(m.m_Name.substr(0, 3), "GC-");
            std::string inv =
                Geod("-i", "50 -20 " + std::to_string(xlat) + " " + std::to_string(xlon));
            double azi1 = 0, azi2 = 0, s12 = 0;
            ASSERT_EQ(std::sscanf(inv.c_str(), "%lf %lf %lf", &azi1, &azi2, &s12), 3);
            std::string at =
                Geod("", "50 -20 " + std::to_string(azi1) + " " + std::to_string(s12 * k / n));
            double glat = 0, glon = 0;
            ASSERT_EQ(std::sscanf(at.c_str(), "%lf %lf", &glat, &glon), 2);
            EXPECT_NEAR(m.m_Lat, glat, 1e-6) << c.nm << " k=" << k;
            EXPECT_NEAR(m.m_Lon, glon, 1e-6) << c.nm << " k=" << k;
        }
    }
}

TEST(RouteReshape, RemovingGreatCircleMarks) {
    CRoute r;
    CTurnMark* s = r.AddTurnMark(0.0, 0.0, "S");
    r.AddTurnMark(0.0, 1000.0 / 60.0, "X");
    r.ClearSelection();
    s->m_State = 4;
    r.MakeGreatCircleLeg();
    ASSERT_EQ(r.GetTurnMarkCount(), 7);
    // Started on the third intermediate mark: it and the later ones go.
    r.ClearSelection();
    std::next(r.TurnMarks().begin(), 3)->get()->m_State = 4;
    EXPECT_EQ(r.MakeGreatCircleLeg(), 1);
    EXPECT_EQ(r.GetTurnMarkCount(), 4);
    EXPECT_EQ(r.TurnMarks().back()->m_Name, "X");
    // Started on the first intermediate mark: the leg is one rhumb line again.
    r.ClearSelection();
    std::next(r.TurnMarks().begin())->get()->m_State = 4;
    r.RemoveGreatCircleMarks();
    EXPECT_EQ(r.GetTurnMarkCount(), 2);
}

TEST(RouteMisc, BoundsAndGpsWaypoints) {
    CRoute r;
    double w, e, n, s;
    r.GetBounds(&w, &e, &n, &s);
    EXPECT_EQ(w, 180);
    EXPECT_EQ(e, -180);
    EXPECT_EQ(n, -90);
    EXPECT_EQ(s, 90);
    r.AddTurnMark(10, 179, "A");
    r.AddTurnMark(-5, -179, "B");
    r.AddTurnMark(20, 179.5, "C");
    EXPECT_EQ(r.GetBounds(&w, &e, &n, &s), 1);
    EXPECT_EQ(w, 179);
    EXPECT_EQ(e, -179);
    EXPECT_EQ(n, 20);
    EXPECT_EQ(s, -5);

    g_NMEA.m_GpsWaypoints.clear();
    for (int i = 0; i < 3; ++i) {
        auto wp = std::make_unique<CGpsWaypoint>();
        wp->m_Lat = i;
        wp->m_Lng = -i;
        g_NMEA.m_GpsWaypoints.push_back(std::move(wp));
    }
    g_NMEA.m_GpsWaypoints[1]->m_Name = "";
    CRoute g;
    g.GetFromNMEA();
    std::string names;
    for (auto& m : g.TurnMarks()) {
        names += m->m_Name + ",";
        EXPECT_EQ(m->m_State, 0);
        EXPECT_EQ(m->m_Flag, 1);
    }
    EXPECT_EQ(names, "Start,TM1,End,");
    g_NMEA.m_GpsWaypoints.clear();
}

TEST(RouteFollowing, NextTurnText) {
    CRoute r;
    r.AddTurnMark(0.0, 10.0, "A");
    r.AddTurnMark(1.0, 10.0, "B");
    r.AddTurnMark(1.0, 11.0, "C");
    r.TurnMarks().front()->m_PassedTime = 100;
    g_NMEA.m_Lat = 0.5;
    g_NMEA.m_Lng = 10.0;
    ASSERT_EQ(r.FindNextTurnMark()->m_Name, "B");
    // Heading north to B, then east to C: a turn of about 90 degrees to starboard.
    std::string text = r.GetNextTurnText(2, 1);
    EXPECT_EQ(text.rfind("Turn, 8", 0) == 0 || text.rfind("Turn, 9", 0) == 0, true) << text;
    EXPECT_EQ(r.m_pFollowingMark->m_Name, "C");
    r.FindNextTurnMark();
    EXPECT_EQ(r.GetNextTurnText(1, 1).rfind("Next course change, ", 0), 0u);
    r.FindNextTurnMark();
    EXPECT_EQ(r.GetNextTurnText(0, 1).rfind(", ", 0), 0u);
    // Heading for the last mark there is no turn to come.
    for (auto& m : r.TurnMarks()) m->m_PassedTime = 100;
    r.TurnMarks().back()->m_PassedTime = 0;
    r.FindNextTurnMark();
    EXPECT_EQ(r.GetNextTurnText(2, 1), "");
    EXPECT_EQ(r.m_pFollowingMark, nullptr);
}
