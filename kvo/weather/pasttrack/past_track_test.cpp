// The recorder: sampling the ship state, the list limit, the running log
// (its blocks, the exit block, a log that cannot be written) and the list's
// walk.

#include "kvo/weather/pasttrack/past_track.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>

#include "kvo/hub/hub_test_support.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "kvo/weather/pasttrack/track_files.h"

namespace fs = std::filesystem;
using pasttracktest::TestTrack;

namespace {

// A hub with a fix and instruments that the sampler takes.
void SetShip(kvoNMEA& hub) {
    hub.m_Lat = 54.5;
    hub.m_Lng = 10.25;
    hub.m_GpsTime = 1246802600;
    hub.m_Sog = 6.25f;
    hub.m_Cog = 45;
    hub.m_Hdg = 40;
    hub.m_Stw = 6;
    hub.m_WindAppSpeed = 14;
    hub.m_WindAppAngle = -35;
    hub.m_WindTrueSpeed = 11;
    hub.m_WindTrueAngle = 270;
    hub.m_DepthWater = 12.5f;
    hub.m_WaterTemp = 17;
    hub.m_Altitude = 3;
}

}  // namespace

TEST(PastTrackSampling, OnePointPerChangeOfTheShipState) {
    TestTrack t;
    hubtest::TestHub h;
    SetShip(h.hub);
    t.track->SamplePastTrack(h.hub);
    t.track->SamplePastTrack(h.hub);
    ASSERT_EQ(t.track->Count(), 1u);
    const CPoo& p = t.track->m_PastTrack.back();
    EXPECT_EQ(t.track->m_CurrentPastTrackPoint, &p);
    EXPECT_EQ(p.m_Mode, 0);
    EXPECT_EQ(p.m_Logged, 0);
    EXPECT_EQ(p.m_Time, 1246802600);  // the fix's own time
    EXPECT_EQ(p.m_Lat, 54.5);
    EXPECT_EQ(p.m_Lon, 10.25);
    EXPECT_EQ(p.m_Sog, 6.25f);
    EXPECT_EQ(p.m_Awd, -35);
    EXPECT_EQ(p.m_Twd, 270);
    EXPECT_EQ(p.m_Hdg, 40);
    EXPECT_EQ(p.m_Spd, 6);
    EXPECT_EQ(p.m_Depth, 12.5f);
    EXPECT_EQ(p.m_Trip, 0);
    EXPECT_EQ(t.range.m_DuzSog, 6.25f);
    EXPECT_EQ(t.range.m_MinSog, 6.25f);
    EXPECT_EQ(t.range.m_DuzDepth, 12.5f);

    // A hundredth of a knot more is a new point; its trip grows by the leg.
    h.hub.m_Sog = 6.26f;
    h.hub.m_Lat = 54.6;
    t.track->SamplePastTrack(h.hub);
    ASSERT_EQ(t.track->Count(), 2u);
    double leg = 0;
    CUtils::DistanceBearing(54.5, 10.25, 54.6, 10.25, &leg, nullptr);
    EXPECT_FLOAT_EQ(t.track->m_PastTrack.back().m_Trip, float(leg));
}

TEST(PastTrackSampling, ModesTimesAndDepths) {
    struct Case {
        const char* what;
        std::function<void(kvoNMEA&)> set;
        std::function<void(const CPoo&)> check;
    };
    const std::vector<Case> cases = {
        {"no fix time: the clock's", [](kvoNMEA& n) { n.m_GpsTime = 0; },
         [](const CPoo& p) { EXPECT_EQ(p.m_Time, pasttracktest::g_testNow); }},
        {"dead reckoning: mode 1 and the clock's time", [](kvoNMEA& n) { n.m_DeadReckoning = 1; },
         [](const CPoo& p) {
             EXPECT_EQ(p.m_Mode, 1);
             EXPECT_EQ(p.m_Time, pasttracktest::g_testNow);
         }},
        {"replay: mode 2", [](kvoNMEA& n) { n.m_ReplayState = 2; },
         [](const CPoo& p) { EXPECT_EQ(p.m_Mode, 2); }},
        {"surface depth unknown, transducer 4.2",
         [](kvoNMEA& n) {
             n.m_DepthWater = kNoDepth;
             n.m_DepthTransducer = 4.2f;
             n.m_DepthKeel = 3.0f;
         },
         [](const CPoo& p) { EXPECT_EQ(p.m_Depth, 4.2f); }},
        {"all depths unknown",
         [](kvoNMEA& n) { n.m_DepthWater = n.m_DepthTransducer = n.m_DepthKeel = kNoDepth; },
         [](const CPoo& p) { EXPECT_EQ(p.m_Depth, 0); }},
        {"a negative SOG is taken as its size", [](kvoNMEA& n) { n.m_Sog = -3.5f; },
         [](const CPoo& p) { EXPECT_EQ(p.m_Sog, 3.5f); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestTrack t;
        hubtest::TestHub h;
        SetShip(h.hub);
        c.set(h.hub);
        t.track->SamplePastTrack(h.hub);
        ASSERT_EQ(t.track->Count(), 1u);
        c.check(t.track->m_PastTrack.back());
    }
}

TEST(PastTrackSampling, AStateOfNothingMakesNoPoint) {
    TestTrack t;
    hubtest::TestHub h;
    h.hub.m_GpsTime = 0;
    for (int i = 0; i < 5; ++i) t.track->SamplePastTrack(h.hub);
    EXPECT_EQ(t.track->Count(), 0u);
    // Values beyond any int do not overflow the signature.
    h.hub.m_Sog = 1e30f;
    h.hub.m_Lat = std::nan("");
    t.track->SamplePastTrack(h.hub);
    EXPECT_EQ(t.track->Count(), 1u);
}

TEST(PastTrackLimit, OneTickLogsTheOlderHalfAndSaysSo) {
    TestTrack t;
    t.AddPoints(int(PastTrackRecorder::kMaxPoints) + 1);
    t.track->m_PastTrack.front().m_Logged = 1;  // already in a file: not logged again
    hubtest::TestHub h;                         // an unchanged state: the tick makes no point
    t.track->SamplePastTrack(h.hub);
    EXPECT_EQ(t.track->Count(), 500001u - 250002u);
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kRunningLogName), 250001);
    ASSERT_EQ(t.host.posted.size(), 2u);
    EXPECT_EQ(t.host.posted[0].text, "500,000 PastTrack marks visible,\n");
    EXPECT_EQ(t.host.posted[1].text,
              "250002 were logged to '!PastTrack.txt',\n and cleared from the screen.\n");
    EXPECT_EQ(t.host.posted[1].size, 10);
    ASSERT_EQ(t.host.stamps.size(), 1u);
    EXPECT_TRUE(t.host.stamps[0]);
    // The oldest point left is the one after the last removed.
    EXPECT_EQ(t.track->m_PastTrack.front().m_Time, 1246802602 + 60 * 250002);
}

TEST(PastTrackLog, AFullFlushWritesItsPointsAndTheirCount) {
    TestTrack t;
    t.AddPoints(3);
    const std::string lines = t.track->m_PastTrack.front().FormatTextLine();
    EXPECT_EQ(t.track->FlushPastTrack(false, true), 3);
    EXPECT_EQ(t.track->Count(), 0u);
    EXPECT_EQ(t.track->m_CurrentPastTrackPoint, nullptr);
    const std::string log = t.Read(kvo::pasttrack::kRunningLogName);
    EXPECT_EQ(log.substr(0, PastTrackColumnHeader().size() + 1),
              CUtils::LfToCrLf(PastTrackColumnHeader()));
    EXPECT_NE(log.find(CUtils::LfToCrLf(lines)), std::string::npos);
    const std::string count = "# ----- 3 logged points ----- \r\n";
    EXPECT_EQ(log.substr(log.size() - count.size()), count);
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kRunningLogName), 3);
    // A flush without logging drops points without touching the log.
    t.AddPoints(4);
    EXPECT_EQ(t.track->FlushPastTrack(true, false), 4);  // (4 + 2) / 2 + 1
    EXPECT_EQ(t.track->Count(), 0u);
    EXPECT_EQ(t.Read(kvo::pasttrack::kRunningLogName), log);
}

TEST(PastTrackLog, ALogThatCannotBeWrittenKeepsThePointsAndIsReportedOnce) {
    TestTrack t;
    fs::remove_all(t.dir.path() / "PastTracks");
    t.AddPoints(int(PastTrackRecorder::kMaxPoints) + 1);
    hubtest::TestHub h;
    for (int tick = 0; tick < 3; ++tick) t.track->SamplePastTrack(h.hub);
    EXPECT_EQ(t.track->Count(), PastTrackRecorder::kMaxPoints + 1);
    ASSERT_EQ(t.host.boxes.size(), 1u);
    EXPECT_EQ(t.host.boxes[0],
              "PastTrack: LogFiles folder not found.:" + t.Root() + "PastTracks/!PastTrack.txt");
    // No message claims that anything was logged.
    EXPECT_TRUE(t.host.posted.empty());

    // A log that is there but cannot be written: reported with its path.
    TestTrack u;
    fs::create_directories(u.dir.path() / "PastTracks" / "!PastTrack.txt");
    u.AddPoints(3);
    EXPECT_EQ(u.track->FlushPastTrack(false, true), 0);
    EXPECT_EQ(u.track->FlushPastTrack(false, true), 0);
    EXPECT_EQ(u.track->Count(), 3u);
    ASSERT_EQ(u.host.posted.size(), 1u);
    EXPECT_NE(u.host.posted[0].text.find(u.Folder() + "!PastTrack.txt"), std::string::npos);
    EXPECT_EQ(u.track->LogPastTrackOnExit(1), 0);
}

TEST(PastTrackLog, ExitBlockAndItsClosingLine) {
    pasttracktest::ZoneForTest zone("Europe/Berlin");
    TestTrack t;
    t.AddPoints(3);
    t.track->m_PastTrack.front().m_Logged = 1;
    EXPECT_EQ(t.track->LogPastTrackOnExit(0), 0);
    EXPECT_EQ(t.track->LogPastTrackOnExit(1), 2);
    const std::string log = t.Read(kvo::pasttrack::kRunningLogName);
    std::string block =
        "# ------------------------------\n"
        "# Logging 3 new points (previously logged are skipped). All times are "
        "UTC.\n";
    for (auto it = std::next(t.track->m_PastTrack.begin()); it != t.track->m_PastTrack.end(); ++it)
        block += it->FormatTextLine();
    // 14:03:22 UTC is 16:03:22 in Berlin's summer.
    block += "# -- LOCAL TIME Sun Jul 05 16:03:22 2009, Zone +1, DST=YES -- 2 logged points -- #\n";
    EXPECT_EQ(log.substr(log.size() - CUtils::LfToCrLf(block).size()), CUtils::LfToCrLf(block));
    // They are in the log now: a second exit writes none of them again.
    EXPECT_EQ(t.track->LogPastTrackOnExit(1), 0);
    ASSERT_FALSE(t.host.posted.empty());
    EXPECT_EQ(t.host.posted[0].text, "2 PastTrack points logged to file \n\"!PastTrack.txt\"\n");
    EXPECT_FALSE(t.host.stamps[0]);  // local time

    // Fewer than two points: no block.
    TestTrack one;
    one.AddPoints(1);
    EXPECT_EQ(one.track->LogPastTrackOnExit(1), 0);
    EXPECT_FALSE(fs::exists(one.Folder() + "!PastTrack.txt"));
}

TEST(PastTrackLog, ALineTornByACrashIsCutBeforeTheNextBlock) {
    TestTrack t;
    CPoo whole(1246802602);
    whole.m_Lat = 54;
    whole.m_Lon = 10;
    const std::string wholeLine = CUtils::LfToCrLf(whole.FormatTextLine());
    const std::string head = CUtils::LfToCrLf(PastTrackColumnHeader()) + wholeLine;
    const std::string torn = whole.FormatTextLine().substr(0, 60);
    struct Case {
        const char* what;
        std::string text;
        std::string kept;
    };
    const std::vector<Case> cases = {
        {"a torn point line", head + torn, head},
        {"a line ended between CR and LF", head + wholeLine.substr(0, wholeLine.size() - 1),
         head + wholeLine},
        {"a whole line without its line end", head + wholeLine.substr(0, wholeLine.size() - 2),
         head + wholeLine},
        {"a torn comment", head + "# ----- 12 logg", head},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        t.Write(kvo::pasttrack::kRunningLogName, c.text);
        t.track->m_PastTrack.clear();
        t.AddPoints(2);
        ASSERT_EQ(t.track->LogNewPoints(), 2);
        const std::string log = t.Read(kvo::pasttrack::kRunningLogName);
        ASSERT_EQ(log.substr(0, c.kept.size()), c.kept);
        EXPECT_EQ(log.substr(c.kept.size()),
                  CUtils::LfToCrLf(t.track->m_PastTrack.front().FormatTextLine() +
                                   t.track->m_PastTrack.back().FormatTextLine()));
    }
}

TEST(PastTrackList, WalkFindAndSelect) {
    TestTrack t;
    EXPECT_EQ(t.track->GetFirstPastTrackPoint(), nullptr);
    EXPECT_EQ(t.track->GetNextPastTrackPoint(), nullptr);
    t.AddPoints(3);
    CPoo* first = t.track->GetFirstPastTrackPoint();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(t.track->GetNextPastTrackPoint(), first);
    CPoo* second = t.track->GetNextPastTrackPoint();
    EXPECT_NE(second, first);
    EXPECT_EQ(t.track->GetLastPastTrackPoint(), &t.track->m_PastTrack.back());
    EXPECT_EQ(t.track->GetPrevPastTrackPoint(), &t.track->m_PastTrack.back());
    EXPECT_EQ(t.track->GetPrevPastTrackPoint(), second);
    EXPECT_EQ(t.track->GetPrevPastTrackPoint(), first);
    EXPECT_EQ(t.track->GetPrevPastTrackPoint(), nullptr);  // before the head
    EXPECT_TRUE(t.track->PastTrackContainsPosition(54.001, 10.001));
    EXPECT_FALSE(t.track->PastTrackContainsPosition(54.001, 10.0));

    second->m_ScreenRect = {100, 100, 110, 110};
    auto pos = t.track->FindPastTrackPointAt(105, 109);
    ASSERT_NE(pos, t.track->End());
    EXPECT_EQ(&*pos, second);
    EXPECT_EQ(t.track->FindPastTrackPointAt(110, 105), t.track->End());
    t.track->SelectPastTrackPoint(pos);
    EXPECT_EQ(t.track->m_CurrentPastTrackPoint, second);
    EXPECT_EQ(t.host.fullRedraws, 1);
    t.track->SelectPastTrackPoint(t.track->End());
    EXPECT_EQ(t.host.fullRedraws, 1);
}

TEST(PastTrackLog, ALargeLogIsPointedOutOnceARun) {
    TestTrack t;
    std::string big;
    while (big.size() <= 2000000) big += "# an old voyage's comment line, long enough to fill\r\n";
    t.Write(kvo::pasttrack::kRunningLogName, big);
    for (int i = 0; i < 3; ++i) {
        t.AddPoints(1);
        ASSERT_EQ(t.track->LogNewPoints(), 1);
    }
    ASSERT_EQ(t.host.posted.size(), 3u);
    EXPECT_EQ(t.host.posted[0].text, "The PastTrack log file is:\n");
    EXPECT_EQ(t.host.posted[1].text, "\"PastTracks\\!PastTrack.txt\"\n");
    EXPECT_TRUE(t.host.posted[1].bold);
    EXPECT_EQ(t.host.posted[2].text.substr(0, 10), "2.000 Mb.\n");
    EXPECT_NE(t.host.posted[2].text.find("We recommend you rename or \ndelete this file"),
              std::string::npos);
    EXPECT_EQ(t.host.stamps, std::vector<bool>{true});
}
