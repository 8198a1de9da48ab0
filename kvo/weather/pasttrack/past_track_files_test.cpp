// The quick-save file and loading track files: the filters, the rejected and
// torn lines, replacing the displayed track, and files that are truncated,
// binary or large.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <random>
#include <set>

#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "kvo/weather/pasttrack/track_files.h"

namespace fs = std::filesystem;
using pasttracktest::TestTrack;

namespace {

// A point line for a file.
std::string Line(int64_t t, double lat, double lon, float sog, float cog = 90) {
    CPoo p(t);
    p.m_Lat = lat;
    p.m_Lon = lon;
    p.m_Sog = sog;
    p.m_Cog = cog;
    p.m_Depth = float(t % 20);
    return CUtils::LfToCrLf(p.FormatTextLine());
}

// A line with a longitude beyond the globe, as only a hand-edited file has it.
std::string BeyondLongitude(int64_t t) {
    std::string line = Line(t, 50.3, 100, 5);
    line.replace(line.find("100\xB0"), 4, "181\xB0");
    return line;
}

// n lines of a track running east along 54 degrees north.
std::string TrackText(int n) {
    std::string text = "# Logging points. All times are UTC.\r\n";
    for (int i = 1; i <= n; ++i) text += Line(1246802602 + i, 54.0, 10.0 + i * 0.0001, 5);
    return text;
}

}  // namespace

TEST(PastTrackQuickSave, WritesEveryPointWithTheTripLogMadeAgain) {
    TestTrack t;
    t.AddPoints(3);
    t.track->m_PastTrack.front().m_Logged = 1;
    for (CPoo& p : t.track->m_PastTrack) p.m_Trip = 99;
    t.host.windowExists = t.host.windowVisible = true;
    EXPECT_EQ(t.track->SaveLastTrack(), 3);
    const std::string text = t.Read(kvo::pasttrack::kQuickSaveName);
    std::string expected = "# Logging 3 points. All times are UTC.\n";
    double trip = 0;
    const CPoo* prev = nullptr;
    for (const CPoo& p : t.track->m_PastTrack) {
        if (prev) {
            double leg = 0;
            CUtils::DistanceBearing(prev->m_Lat, prev->m_Lon, p.m_Lat, p.m_Lon, &leg, nullptr);
            trip = float(trip + leg);
        }
        EXPECT_FLOAT_EQ(p.m_Trip, float(trip));
        expected += p.FormatTextLine();
        prev = &p;
    }
    EXPECT_EQ(text, CUtils::LfToCrLf(expected));
    EXPECT_EQ(t.host.progress.back(), 100);
    EXPECT_FALSE(t.host.progressShown);
    // The two points not yet in the running log went there first.
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kRunningLogName), 2);
    for (const CPoo& p : t.track->m_PastTrack) EXPECT_EQ(p.m_Logged, 1);
    EXPECT_FALSE(fs::exists(t.Folder() + kvo::pasttrack::kSavingTempName));
}

// The temporary file's name is fixed: where others may write to the folder,
// a link planted under it must not lead the save into another file.
TEST(PastTrackQuickSave, ALinkPlantedAsTheTemporaryFileIsNeverWrittenThrough) {
    TestTrack t;
    t.AddPoints(3);
    const fs::path victim = t.dir.path() / "victim.txt";
    kvo::testing::WriteFileText(victim, "keep me");
    const fs::path temp = fs::path(t.Folder()) / kvo::pasttrack::kSavingTempName;
    fs::create_symlink(victim, temp);
    EXPECT_EQ(t.track->SaveLastTrack(), 3);
    EXPECT_EQ(kvo::testing::ReadFileText(victim), "keep me");
    const fs::path saved = fs::path(t.Folder()) / kvo::pasttrack::kQuickSaveName;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(saved)));
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kQuickSaveName), 3);

    // A copy goes through the same temporary file.
    fs::create_symlink(victim, temp);
    std::string why;
    EXPECT_TRUE(kvo::pasttrack::CopyTrackFile(saved.string(), t.Folder() + "copy.txt", &why))
        << why;
    EXPECT_EQ(kvo::testing::ReadFileText(victim), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(t.Folder() + "copy.txt")));
}

TEST(PastTrackQuickSave, AFailedSaveLeavesTheOldFileWholeAndSaysSoOnce) {
    TestTrack t;
    t.Write(kvo::pasttrack::kQuickSaveName, "old track\r\n");
    t.AddPoints(2);
    // A folder where the temporary file must go: the save cannot start.
    fs::create_directories(t.dir.path() / "PastTracks" / kvo::pasttrack::kSavingTempName);
    EXPECT_EQ(t.track->SaveLastTrack(), 0);
    EXPECT_EQ(t.track->SaveLastTrack(), 0);
    EXPECT_EQ(t.Read(kvo::pasttrack::kQuickSaveName), "old track\r\n");
    int reports = 0;
    for (const auto& p : t.host.posted)
        reports += p.text.find("could not be saved") != std::string::npos;
    EXPECT_EQ(reports, 1);
    fs::remove(t.dir.path() / "PastTracks" / kvo::pasttrack::kSavingTempName);
    EXPECT_EQ(t.track->SaveLastTrack(), 2);
}

TEST(PastTrackLoad, FiltersAsTheSettingsAsk) {
    struct Case {
        const char* what;
        std::function<void(PastTrackSettings&)> set;
        std::string text;
        int taken;
        std::function<void(const TestTrack&)> check;
    };
    const std::string lines = Line(1300000001, 50, 1, 19.9f) + Line(1300000002, 50.1, 1, 20) +
                              Line(1300000003, 50.2, 1, 20.5f) + Line(1300000004, 91, 1, 5) +
                              BeyondLongitude(1300000005) + Line(1300000006, 50.4, 1, 5, 360.5f) +
                              Line(1300000007, 50.5, 1, 5, -1) + Line(1300000008, 50, 1, 5);
    const std::vector<Case> cases = {
        // Positions and courses beyond the globe are never taken.
        {"every filter off", [](PastTrackSettings&) {}, lines, 4, nullptr},
        {"ignore if SOG > 20", [](PastTrackSettings& s) { s.m_FilterSpeed = 20; }, lines, 3,
         [](const TestTrack& t) {
             for (const CPoo& p : t.track->m_PastTrack) EXPECT_NE(p.m_Sog, 20.5f);
         }},
        {"positions and courses beyond the globe",
         [](PastTrackSettings& s) { s.m_IgnoreDuplicates = 0; },
         Line(1, 90.5, 1, 1) + Line(2, -90.5, 1, 1) + BeyondLongitude(3) + Line(5, 1, 1, 1, 361) +
             Line(6, 1, 1, 1, -0.5f) + Line(7, 90, 180, 1, 360),
         1, nullptr},
        {"ignore duplicates", [](PastTrackSettings& s) { s.m_IgnoreDuplicates = 1; }, lines, 3,
         nullptr},
        {"load every 20th", [](PastTrackSettings& s) { s.m_FilterInterval = 20; }, TrackText(65), 3,
         [](const TestTrack& t) {
             std::vector<int64_t> times;
             for (const CPoo& p : t.track->m_PastTrack) times.push_back(p.m_Time - 1246802602);
             EXPECT_EQ(times, (std::vector<int64_t>{20, 40, 60}));
             EXPECT_EQ(t.track->m_SkippedLines, 62);
             EXPECT_EQ(t.track->m_LoadedLines, 65);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestTrack t;
        c.set(t.settings);
        t.Write("trip.txt", c.text);
        EXPECT_EQ(t.track->LoadLastTrack("trip.txt", false), c.taken);
        EXPECT_EQ(int(t.track->Count()), c.taken);
        for (const CPoo& p : t.track->m_PastTrack) EXPECT_EQ(p.m_Logged, 1);
        if (c.check) c.check(t);
    }
}

TEST(PastTrackLoad, TripLogAndColourRangeFollowTheLoadedPoints) {
    TestTrack t;
    t.Write("a.txt", Line(1, 54, 10, 4) + Line(2, 54.1, 10, 9));
    t.AddPoints(1);
    t.track->m_PastTrack.back().m_Trip = 7;
    EXPECT_EQ(t.track->LoadLastTrack("a.txt", true), 2);
    auto it = t.track->m_PastTrack.begin();
    const CPoo& before = *it++;
    const CPoo& a = *it++;
    const CPoo& b = *it;
    double leg1 = 0, leg2 = 0;
    CUtils::DistanceBearing(before.m_Lat, before.m_Lon, 54, 10, &leg1, nullptr);
    CUtils::DistanceBearing(54, 10, 54.1, 10, &leg2, nullptr);
    EXPECT_FLOAT_EQ(a.m_Trip, float(7 + leg1));
    EXPECT_FLOAT_EQ(b.m_Trip, float(float(7 + leg1) + leg2));
    EXPECT_EQ(t.range.m_MinSog, 4);
    EXPECT_EQ(t.range.m_DuzSog, 9);

    // A load in place of the track starts the trip log at its first point.
    EXPECT_EQ(t.track->LoadLastTrack("a.txt", false), 2);
    EXPECT_EQ(t.track->m_PastTrack.front().m_Trip, 0);
}

TEST(PastTrackLoad, ARejectedLineIsSkippedAndCountedNeverTheEnd) {
    TestTrack t;
    t.host.windowExists = t.host.windowVisible = true;
    t.host.status = "Set to \"0\" to disable filters";
    t.Write("bad.txt", Line(1, 50, 1, 5) + "too short\r\n" + "\r\n# comment\r\n -note\r\n" +
                           "Sun Jul 05 14:03.22 2009\tno tab after the latitude\r\n" +
                           Line(2, 50.1, 1, 5));
    EXPECT_EQ(t.track->LoadLastTrack("bad.txt", false), 2);
    EXPECT_EQ(t.track->m_LoadedLines, 4);  // comments and blank lines are not counted
    EXPECT_EQ(t.track->m_SkippedLines, 2);
    EXPECT_EQ(t.host.status, "Set to \"0\" to disable filters");  // restored
    ASSERT_FALSE(t.host.statusLines.empty());
    EXPECT_EQ(t.host.statusLines.front().substr(0, 13), "Processed : 1");
    EXPECT_EQ(t.host.progress.back(), 100);
    EXPECT_FALSE(t.host.progressShown);
}

TEST(PastTrackLoad, ReplacingLogsTheDisplayedPointsFirst) {
    TestTrack t;
    t.Write("next.txt", Line(5, 50, 1, 5));
    t.AddPoints(3);
    t.track->m_PastTrack.front().m_Logged = 1;
    EXPECT_EQ(t.track->LoadLastTrack("next.txt", false), 1);
    EXPECT_EQ(t.track->Count(), 1u);
    EXPECT_EQ(t.PointLines(kvo::pasttrack::kRunningLogName), 2);

    // With a log that cannot take them the displayed points stay, and the
    // file is not loaded over them.
    TestTrack u;
    u.Write("next.txt", Line(5, 50, 1, 5));
    fs::create_directories(u.dir.path() / "PastTracks" / "!PastTrack.txt");
    u.AddPoints(3);
    EXPECT_EQ(u.track->LoadLastTrack("next.txt", false), 0);
    EXPECT_EQ(u.track->Count(), 3u);
    // Adding needs no log.
    EXPECT_EQ(u.track->LoadLastTrack("next.txt", true), 1);
    EXPECT_EQ(u.track->Count(), 4u);
}

TEST(PastTrackLoad, TheQuickSaveByDefaultAndNothingOutsideTheFolder) {
    TestTrack t;
    t.AddPoints(4);
    ASSERT_EQ(t.track->SaveLastTrack(), 4);
    t.track->m_PastTrack.clear();
    EXPECT_EQ(t.track->LoadLastTrack("", false), 4);
    kvo::testing::WriteFileText(t.dir.path() / "outside.txt", Line(1, 50, 1, 1));
    EXPECT_EQ(t.track->LoadLastTrack("../outside.txt", true), 0);
    EXPECT_EQ(t.track->LoadLastTrack("missing.txt", true), 0);
    EXPECT_EQ(t.track->Count(), 4u);
}

// Only the running log is cut by a crash while it is appended to.
TEST(PastTrackLoad, ATornLastLineOfTheRunningLogIsSkippedAWholeOneIsKept) {
    TestTrack t;
    const std::string two = Line(1, 50, 1, 5) + Line(2, 50.1, 1, 5);
    const std::string last = Line(3, 50.2, 1, 5);
    const std::string log = kvo::pasttrack::kRunningLogName;
    t.Write(log, two + last.substr(0, 70));
    EXPECT_EQ(t.track->LoadLastTrack(log, false), 2);
    EXPECT_EQ(t.track->m_SkippedLines, 1);
    t.Write(log, two + last.substr(0, last.size() - 2));
    EXPECT_EQ(t.track->LoadLastTrack(log, false), 3);
}

// Files of 11, 14 and 16 columns (older forms, other programs) that end
// without a line end keep their last point.
TEST(PastTrackLoad, TheLastLineOfAShorterFormWithoutALineEndIsKept) {
    auto firstColumns = [](const std::string& line, int n) {
        size_t at = 0;
        for (int i = 0; i < n; ++i) at = line.find('\t', at) + 1;
        return line.substr(0, at - 1);
    };
    for (int columns : {11, 14, 16, 19}) {
        TestTrack t;
        std::string text;
        for (int i = 1; i <= 3; ++i) {
            const std::string line = Line(1246802602 + i, 50 + i * 0.1, 1, 5);
            text += firstColumns(line.substr(0, line.size() - 2) + "\t", columns);
            if (i < 3) text += "\r\n";
        }
        t.Write("short.txt", text);
        EXPECT_EQ(t.track->LoadLastTrack("short.txt", false), 3) << columns << " columns";
        EXPECT_EQ(t.track->m_SkippedLines, 0) << columns << " columns";
        ASSERT_EQ(t.track->Count(), 3u);
        EXPECT_NEAR(t.track->m_PastTrack.back().m_Lat, 50.3, 1e-4) << columns << " columns";
    }
}

// A damaged date (a year of another width in the first column, or a SEC1970
// far off) must neither shift the columns nor stand as a point.
TEST(PastTrackLoad, PointsDatedOutsideTheYears1000To9999AreLeftOutCountedAndSaid) {
    TestTrack t;
    std::string beyond = Line(253402300800, 50.2, 1, 5);  // 1 January 10000
    std::string before = Line(-30610224001, 50.3, 1, 5);  // 31 December 999
    std::string damaged = Line(1246802605, 50.4, 1, 5);
    damaged.replace(damaged.find("1246802605"), 10, "99999999999999");
    t.Write("dates.txt", Line(1246802602, 50.1, 1, 5) + beyond + before + damaged +
                             Line(1246802606, 50.5, 1, 5));
    EXPECT_EQ(t.track->LoadLastTrack("dates.txt", false), 2);
    EXPECT_EQ(t.track->m_SkippedLines, 3);
    ASSERT_EQ(t.track->Count(), 2u);
    EXPECT_NEAR(t.track->m_PastTrack.back().m_Lat, 50.5, 1e-4);
    ASSERT_EQ(t.host.posted.size(), 1u);
    EXPECT_EQ(t.host.posted[0].text.substr(0, 14), "3 points of \"/");
    EXPECT_NE(t.host.posted[0].text.find("outside the years 1000 to 9999"), std::string::npos);
}

TEST(PastTrackLoad, TruncatedBinaryAndLargeFilesLoadWithoutHarm) {
    TestTrack t;
    t.host.windowExists = t.host.windowVisible = true;
    // Cut off at every length within the first lines.
    const std::string text = TrackText(4);
    for (size_t n = 0; n <= text.size(); n += 7) {
        t.Write("cut.txt", text.substr(0, n));
        EXPECT_GE(t.track->LoadLastTrack("cut.txt", false), 0);
        EXPECT_LE(t.track->Count(), 4u);
    }

    // Bytes of every value, with and without line ends.
    std::mt19937 rng(7);
    std::string noise(3 << 20, '\0');
    for (char& c : noise) c = char(rng());
    t.Write("noise.txt", noise);
    t.track->LoadLastTrack("noise.txt", false);
    std::string noLines(1 << 20, 'x');
    t.Write("one-line.txt", noLines + "\t" + noLines);
    EXPECT_EQ(t.track->LoadLastTrack("one-line.txt", false), 0);
    EXPECT_EQ(t.track->m_SkippedLines, 1);

    // 50 MB of track lines: loaded whole, with the progress moving all the way
    // (the window keeps its events flowing there).
    std::string big;
    big.reserve(52 << 20);
    int n = 0;
    for (; big.size() < (50u << 20); ++n) big += Line(1246802602 + n, 54 + n * 1e-5, 10, 5);
    t.Write("big.txt", big);
    t.host.progress.clear();
    EXPECT_EQ(t.track->LoadLastTrack("big.txt", false), n);
    EXPECT_GE(t.host.progress.size(), 100u);
}

TEST(TrackFiles, ReaderTakesBothLineEndsAndCutsOverlongLines) {
    kvo::testing::TempDir dir;
    const std::string path = (dir / "f.txt").string();
    const std::string longLine(kvo::pasttrack::TrackFileReader::kMaxLineBytes + 10, 'a');
    kvo::testing::WriteFileText(path, "one\r\ntwo\n\n" + longLine + "\nlast\r");
    kvo::pasttrack::TrackFileReader r;
    ASSERT_TRUE(r.Open(path));
    std::vector<std::string> lines;
    std::vector<bool> flags;
    std::string_view line;
    bool unterminated, overlong;
    while (r.Next(&line, &unterminated, &overlong)) {
        lines.emplace_back(line);
        flags.push_back(overlong);
        if (lines.size() == 5) {
            EXPECT_TRUE(unterminated);
        }
    }
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "one");
    EXPECT_EQ(lines[1], "two");
    EXPECT_EQ(lines[2], "");
    EXPECT_EQ(lines[3].size(), kvo::pasttrack::TrackFileReader::kMaxLineBytes);
    EXPECT_TRUE(flags[3]);
    EXPECT_EQ(lines[4], "last");
    EXPECT_EQ(r.Position(), r.Length());
}

TEST(TrackFiles, CopiesNeverReplaceAndLeaveNoTemporaryFile) {
    kvo::testing::TempDir dir;
    const std::string a = (dir / "a.txt").string(), b = (dir / "b.txt").string();
    std::string bytes = "first\r\nsecond\r";
    for (int i = 0; i < 300000; ++i) bytes += char('0' + i % 10) + std::string(i % 97 ? "" : "\n");
    kvo::testing::WriteFileText(a, bytes);
    std::string why;
    ASSERT_TRUE(kvo::pasttrack::CopyTrackFile(a, b, &why)) << why;
    EXPECT_EQ(kvo::testing::ReadFileText(b), bytes);
    kvo::testing::WriteFileText(a, "changed");
    EXPECT_FALSE(kvo::pasttrack::CopyTrackFile(a, b, &why));
    EXPECT_EQ(why, "the file exists");
    EXPECT_EQ(kvo::testing::ReadFileText(b), bytes);
    EXPECT_FALSE(
        kvo::pasttrack::CopyTrackFile((dir / "none").string(), (dir / "c").string(), &why));
    EXPECT_FALSE(fs::exists(dir / kvo::pasttrack::kSavingTempName));
    // A copy is an ordinary file of the user's, not a private temporary one.
    struct stat st;
    ASSERT_EQ(::stat(b.c_str(), &st), 0);
    EXPECT_NE(st.st_mode & 0044, 0u);
}
