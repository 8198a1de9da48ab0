// The one-minute timer: the autosave, the restart schedule and the restart
// into voyage files; and the track turned into a route.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/text_lines.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "kvo/weather/pasttrack/restart_schedule.h"
#include "kvo/weather/pasttrack/track_files.h"

namespace fs = std::filesystem;
using pasttracktest::TestTrack;

TEST(RestartSchedule, WholeMinutesOfTheRestartHours) {
    // Whole minutes: every tenth of an hour is six ticks, whatever rounding
    // the hours' text has on its way to a number.
    for (int tenths = 1; tenths <= 2400; ++tenths)
        EXPECT_EQ(RestartSchedule::MinutesFor(
                      std::strtod(kvo::routes::FormatFixed(tenths * 0.1, 1).c_str(), nullptr)),
                  tenths * 6)
            << tenths;
    EXPECT_EQ(RestartSchedule::MinutesFor(0), 0);
    EXPECT_EQ(RestartSchedule::MinutesFor(-3), 0);
    EXPECT_EQ(RestartSchedule::MinutesFor(0.001), 1);

    struct Case {
        double hours;
        int due;
    };
    for (const Case c : {Case{2.4, 144}, Case{24.0, 1440}, Case{0.2, 12}}) {
        pasttracktest::ZoneForTest zone("UTC0");
        RestartSchedule s(0);
        int tick = 0;
        while (!s.MinuteTick(c.hours, false, 60 * ++tick)) ASSERT_LT(tick, 5000);
        EXPECT_EQ(tick, c.due) << c.hours;
        EXPECT_EQ(s.MinuteCount(), 0);
    }
}

TEST(RestartSchedule, MidnightOnceOnTheFirstTickOfANewLocalDay) {
    pasttracktest::ZoneForTest zone("Europe/Berlin");
    const int64_t evening = 1246824000;  // 5 July 2009 22:00 in Berlin
    RestartSchedule s(evening);
    int restarts = 0;
    // A tick every minute and a half misses 00:00; the new day still restarts once.
    for (int64_t t = evening; t < evening + 6 * 3600; t += 90)
        restarts += s.MinuteTick(0, true, t) ? 1 : 0;
    EXPECT_EQ(restarts, 1);
    // A clock set back across midnight is no new day; the next real one is.
    EXPECT_FALSE(s.MinuteTick(0, true, evening + 3600));
    EXPECT_FALSE(s.MinuteTick(0, true, evening + 3600 + 60));
    EXPECT_TRUE(s.MinuteTick(0, true, evening + 2 * 3600 + 60));
    // Off: no midnight restarts.
    RestartSchedule off(evening);
    EXPECT_FALSE(off.MinuteTick(0, false, evening + 24 * 3600));

    // One count: the midnight restart starts the hours again.
    RestartSchedule both(evening);
    for (int i = 0; i < 119; ++i) EXPECT_FALSE(both.MinuteTick(3, true, evening + 60 * i));
    EXPECT_TRUE(both.MinuteTick(3, true, evening + 7200 + 60));  // 00:01
    EXPECT_EQ(both.MinuteCount(), 0);
}

TEST(PastTrackMinute, AutosaveEveryNMinutes) {
    TestTrack t;
    t.settings.m_AutosaveMinutes = "3";
    t.AddPoints(2);
    t.track->OnMinuteTick();
    t.track->OnMinuteTick();
    EXPECT_TRUE(t.host.saveStatus.empty());
    t.track->OnMinuteTick();
    ASSERT_EQ(t.host.saveStatus.size(), 1u);
    EXPECT_EQ(t.host.saveStatus[0], "3min:Saving T,W,R ..");
    EXPECT_EQ(t.host.otherSaves, 1);
    EXPECT_EQ(t.host.rawFlushes, 1);
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kQuickSaveName), 2);
    EXPECT_EQ(t.track->m_AutosaveMinuteCount, 0);

    // Base-station mode saves the other files but no track.
    g_NavTools.BaseStationMode = 1;
    t.AddPoints(1);
    for (int i = 0; i < 3; ++i) t.track->OnMinuteTick();
    g_NavTools.BaseStationMode = 0;
    EXPECT_EQ(t.host.otherSaves, 2);
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kQuickSaveName), 2);
}

TEST(PastTrackMinute, TimedRestartMovesTheTrackIntoTheNextVoyageFile) {
    TestTrack t;
    t.settings.m_RestartHours = "0.2";
    t.settings.m_RestartMidnight = 0;
    t.settings.m_Autosave = 0;
    g_NavTools.Voyage = "Baltic/../x";
    t.AddPoints(10);
    const std::string name = "Baltic..x " + pasttracktest::Today() + "001.txt";
    for (int i = 0; i < 11; ++i) t.track->OnMinuteTick();
    EXPECT_FALSE(fs::exists(t.Folder() + name));
    t.track->OnMinuteTick();  // the 12th minute
    ASSERT_TRUE(fs::exists(t.Folder() + name));
    EXPECT_EQ(t.PointLines(name), 10);
    EXPECT_FALSE(fs::exists(t.Folder() + kvo::pasttrack::kQuickSaveName));
    EXPECT_EQ(t.track->Count(), 3u);  // the newer half stays, (10 + 2) / 2 + 1 removed
    EXPECT_EQ(t.host.refills, 1);
    EXPECT_EQ(t.host.rawRestarts, 1);
    // The points of the voyage file are in the running log too.
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kRunningLogName), 10);

    // The next restart takes the next number.
    for (int i = 0; i < 12; ++i) t.track->OnMinuteTick();
    g_NavTools.Voyage.clear();
    EXPECT_EQ(t.PointLines("Baltic..x " + pasttracktest::Today() + "002.txt"), 3);
}

TEST(PastTrackMinute, ARestartThatCannotWriteKeepsTheTrackAndSaysSo) {
    TestTrack t;
    t.settings.m_RestartHours = "0.1";
    t.settings.m_RestartMidnight = 0;
    t.settings.m_Autosave = 0;
    t.AddPoints(10);
    fs::create_directories(t.dir.path() / "PastTracks" / kvo::pasttrack::kSavingTempName);
    for (int i = 0; i < 6; ++i) t.track->OnMinuteTick();
    EXPECT_EQ(t.track->Count(), 10u);
    bool said = false;
    for (const auto& p : t.host.posted) said |= p.text == "Error restarting Track File\n";
    EXPECT_TRUE(said);
    EXPECT_EQ(t.host.rawRestarts, 1);  // the raw log restarts all the same
}

TEST(PastTrackRoute, EveryTwentiethPointAndTheLastWhenFarFromTheLastMark) {
    struct Case {
        int points;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{35, {"PT0000", "PT0001", "pt35"}}, Case{25, {"PT0000", "PT0001"}},
                          Case{1, {"PT0000"}}}) {
        SCOPED_TRACE(c.points);
        TestTrack t;
        t.AddPoints(c.points);
        t.track->m_PastTrack.front().m_Mode = 2;
        CRouteList routes;
        int added = 0;
        routes.m_OnRouteAdded = [&](CRoute&) { ++added; };
        ASSERT_EQ(t.track->PastTrackToRoute(routes), c.points);
        ASSERT_EQ(routes.GetCount(), 1);
        EXPECT_EQ(added, 1);
        CRoute& r = *routes.Routes()[0];
        std::vector<std::string> names;
        for (const auto& m : r.TurnMarks()) {
            names.push_back(m->m_Name);
            EXPECT_EQ(m->m_State, 0);
        }
        EXPECT_EQ(names, c.names);
        EXPECT_EQ(r.m_Name, "PastTrack " + pasttracktest::Today() + "001");
        EXPECT_EQ(r.m_LabelMode, 0);
        EXPECT_EQ(r.m_Width, 0);
        EXPECT_EQ(r.m_ActualStart, 1246802602);
        EXPECT_EQ(r.TurnMarks().front()->m_Colour, kvo::raster::Rgb(100, 100, 100));
        EXPECT_EQ(r.m_Colour, kvo::raster::Rgb(100, 100, 100));
        if (c.points > 20) {
            const CTurnMark& second = **std::next(r.TurnMarks().begin());
            EXPECT_EQ(second.m_Colour, 0u);  // mode 0: black
            EXPECT_EQ(second.m_PassedTime, 1246802602 + 20 * 60);
        }
        const double hours = (c.points - 1) / 60.0;
        const double speed = hours ? r.GetTotalDistance(nullptr, 0, 0) / hours : 0;
        EXPECT_FLOAT_EQ(r.m_DefaultLegSpeed, float(std::trunc(speed * 100) / 100));
        EXPECT_TRUE(fs::exists(t.Root() + "Routes/TrackBack/" + r.m_Name + ".rte"));
    }
    TestTrack empty;
    CRouteList routes;
    EXPECT_EQ(empty.track->PastTrackToRoute(routes), 0);
    EXPECT_EQ(routes.GetCount(), 0);
}
