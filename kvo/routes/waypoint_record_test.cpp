#include <gtest/gtest.h>

#include <filesystem>

#include "kvo/routes/data_files.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/text_lines.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_file.h"
#include "testing/test_support.h"

using kvo::routes::TextLines;
using kvo::routes::testing::CapturedMessages;
namespace fs = std::filesystem;

namespace {

fs::path Fixture(const std::string& name) {
    return kvo::testing::SourceDir() / "kvo/routes/testdata" / name;
}

// A waypoint with every stored field away from its default.
CWaypoint Sample() {
    CWaypoint w;
    w.name = "Buoy <3> & \"Co\"";
    w.lat = -33.856789;
    w.lon = 151.215432;
    w.solid_fill = 0;
    w.crossed = 1;
    w.visible = 0;
    w.destination = 1;
    w.wind_laylines = 1;
    w.wind_shadow = 0;
    w.alarm = 1;
    w.moving = 1;
    w.shape = 7;
    w.scale = 0;
    w.created = 1709288430;
    w.arr_utc = 1709290000;
    w.size = 2;
    w.label = 27;
    w.clr_fore = 255;
    w.clr_back = 65280;
    w.wind_half_angle = 42.5;
    w.alarm_radius = 150.25;
    w.attachments = "photo.jpg";
    w.note = "Line one\r\nline two";
    return w;
}

CWaypoint ReadBack(const std::string& version, const std::string& text) {
    CWaypoint w;
    TextLines lines(text);
    EXPECT_NE(w.ReadRecord(version, lines), nullptr) << text;
    return w;
}

}  // namespace

TEST(WaypointRecord, WritesEachVersionByteForByte) {
    struct Case {
        const char* version;
        const char* fixture;
    } cases[] = {
        {"kVo.3", "waypoint_kvo3.txt"}, {"KVO.2", "waypoint_kvo2.txt"}, {"x.1", "waypoint_x1.txt"}};
    for (const auto& c : cases) {
        CWaypoint w = Sample();
        EXPECT_EQ(w.WriteRecord(c.version), kvo::testing::ReadFileText(Fixture(c.fixture)))
            << c.version;
    }
    CWaypoint w = Sample();
    EXPECT_EQ(w.WriteRecord("kvo.4"), "");
    EXPECT_EQ(w.WriteRecord(""), "");
}

TEST(WaypointRecord, Kvo3RoundTripKeepsEveryField) {
    CWaypoint w = Sample();
    w.visible = 1;
    CWaypoint r = ReadBack("kVo.3", w.WriteRecord("kVo.3"));
    EXPECT_EQ(r.name, w.name);
    EXPECT_DOUBLE_EQ(r.lat, w.lat);
    EXPECT_DOUBLE_EQ(r.lon, w.lon);
    EXPECT_EQ(r.solid_fill, 0);
    EXPECT_EQ(r.crossed, 1);
    EXPECT_EQ(r.autoload, 1);  // the stored visible flag comes back as autoload
    EXPECT_EQ(r.destination, 1);
    EXPECT_EQ(r.wind_laylines, 1);
    EXPECT_EQ(r.wind_shadow, 0);
    EXPECT_EQ(r.alarm, 1);
    EXPECT_EQ(r.moving, 1);
    EXPECT_EQ(r.shape, 7);
    EXPECT_EQ(r.scale, 0);
    EXPECT_EQ(r.created, w.created);
    EXPECT_EQ(r.created_text, CWaypoint::CreatedText(w.created));
    EXPECT_EQ(r.arr_utc, w.arr_utc);
    EXPECT_EQ(r.size, 2);
    EXPECT_EQ(r.label, 27);
    EXPECT_EQ(r.clr_fore, 255u);
    EXPECT_EQ(r.clr_back, 65280u);
    EXPECT_DOUBLE_EQ(r.wind_half_angle, 42.5);
    EXPECT_DOUBLE_EQ(r.alarm_radius, 150.25);
    EXPECT_EQ(r.attachments, "photo.jpg");
    EXPECT_EQ(r.note, "Line oneline two");
}

TEST(WaypointRecord, OlderVersionsKeepTheirFieldsAndLeaveTheRest) {
    CWaypoint w = Sample();
    CWaypoint r2 = ReadBack("kvo.2", w.WriteRecord("kVo.2"));
    EXPECT_EQ(r2.shape, 7);
    EXPECT_EQ(r2.moving, 1);
    EXPECT_EQ(r2.scale, CWaypoint().scale);  // no scale in version 2
    EXPECT_EQ(r2.arr_utc, w.arr_utc);
    EXPECT_EQ(r2.clr_fore, 255u);
    EXPECT_DOUBLE_EQ(r2.alarm_radius, 150.25);
    EXPECT_EQ(r2.attachments, "photo.jpg");
    EXPECT_NE(r2.created, w.created);  // version 2 keeps the construction time

    CWaypoint r1 = ReadBack("x.1", w.WriteRecord("x.1"));
    EXPECT_EQ(r1.name, w.name);
    EXPECT_DOUBLE_EQ(r1.lat, w.lat);
    EXPECT_EQ(r1.size, 2);
    EXPECT_EQ(r1.label, 27);
    EXPECT_EQ(r1.clr_back, 65280u);
    EXPECT_EQ(r1.clr_fore, 0u);
    EXPECT_EQ(r1.shape, 0);
    EXPECT_EQ(r1.note, "Line oneline two");
}

TEST(WaypointRecord, DashesInTexts) {
    CWaypoint w;
    w.name = "A---B";
    w.note = "a---b";
    std::string text = w.WriteRecord("kVo.3");
    EXPECT_EQ(text.substr(0, 6), "A???B\n");
    CWaypoint r = ReadBack("kVo.3", text);
    EXPECT_EQ(r.name, "A???B");
    EXPECT_EQ(r.note, "a???b");

    // Version 2 writes the dashes unchanged; the note then ends early and the
    // record is refused.
    CWaypoint r2;
    TextLines lines(w.WriteRecord("kVo.2"));
    EXPECT_EQ(r2.ReadRecord("kvo.2", lines), nullptr);

    CWaypoint e;
    e.note = "";
    std::string empty = e.WriteRecord("kVo.3");
    EXPECT_NE(empty.find("\n\n---\n"), std::string::npos);
    EXPECT_EQ(ReadBack("kVo.3", empty).note, "");
}

TEST(WaypointRecord, SpecialValuesWhileReading) {
    const std::string rec =
        "N\n101000010171\n10.5\n-20.25\n-1\n-5\n0\n3\n0\n16711680\n40.0\n300.0\n\nnote\n---\n";
    CWaypoint r = ReadBack("kvo.3", rec);
    EXPECT_EQ(r.created, 0);
    EXPECT_EQ(r.created_text, "time not known");
    EXPECT_EQ(r.arr_utc, 0);
    EXPECT_EQ(r.solid_fill, 1);
    EXPECT_EQ(r.crossed, 0);
    EXPECT_EQ(r.autoload, 1);
    EXPECT_EQ(r.destination, 0);
    EXPECT_EQ(r.alarm, 0);
    EXPECT_EQ(r.moving, 1);
    EXPECT_EQ(r.shape, 17);
    EXPECT_EQ(r.scale, 1);

    // A short flag line reads its missing flags as 0; comment lines are skipped.
    CWaypoint s = ReadBack(
        "kvo.3", "# comment\nN\n1\n# another\n1\n2\n0\n0\n0\n3\n0\n0\n40\n300\n\nnote\n---\n");
    EXPECT_EQ(s.solid_fill, 1);
    EXPECT_EQ(s.crossed, 0);
    EXPECT_EQ(s.shape, 0);
    EXPECT_EQ(s.scale, 0);
    EXPECT_DOUBLE_EQ(s.lat, 1.0);
}

TEST(WaypointRecord, TextsThatLookLikeCommentsSurvive) {
    CWaypoint w;
    w.name = "#1 mooring";
    w.note = "  #tag";
    w.attachments = "#a";
    CWaypoint r = ReadBack("kVo.3", w.WriteRecord("kVo.3"));
    EXPECT_EQ(r.name, "#1 mooring");
    EXPECT_EQ(r.note, "  #tag");
    EXPECT_EQ(r.attachments, "#a");
}

TEST(WaypointRecord, UnreadableCoordinatesRefuseTheRecord) {
    for (const char* lat : {"", "abc", "12,5", "95.0", "nan", "1e999"}) {
        std::string rec =
            std::string("N\n000000000001\n") + lat + "\n2.0\n0\n0\n0\n3\n0\n0\n40\n300\n\nn\n---\n";
        CWaypoint w;
        TextLines lines(rec);
        CWaypoint::RecordProblem p;
        EXPECT_EQ(w.ReadRecord("kvo.3", lines, &p), nullptr) << lat;
        EXPECT_EQ(p.line, 3) << lat;
        EXPECT_TRUE(p.ended);
    }
}

TEST(WaypointRecord, CopyFrom) {
    CWaypoint src = Sample();
    src.name = "Buoy 3";
    CWaypoint c;
    c.CopyFrom(src, -99999.0, 5.0, "");
    EXPECT_EQ(c.name, "Buoy 3 +");
    EXPECT_DOUBLE_EQ(c.lat, src.lat);
    EXPECT_DOUBLE_EQ(c.lon, 5.0);
    EXPECT_EQ(c.destination, 0);
    EXPECT_EQ(c.arr_utc, 0);
    EXPECT_EQ(c.moving, 0);
    EXPECT_EQ(c.shape, 7);
    EXPECT_EQ(c.note, src.note);
}

TEST(WaypointFile, WritesAndReadsAFile) {
    kvo::testing::TempDir dir;
    std::string path = (dir / "trip.wpt").string();
    CWaypoint a = Sample();
    CWaypoint b;
    b.SetPosition(54.5, -3.25, "Second");
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, {&a, &b}));
    std::string expected = "kVo.3\r\n" +
                           kvo::routes::ToFileLineEnds(Sample().WriteRecord("kVo.3")) +
                           kvo::routes::ToFileLineEnds(CWaypoint(b).WriteRecord("kVo.3"));
    EXPECT_EQ(kvo::testing::ReadFileText(path), expected);

    std::vector<std::unique_ptr<CWaypoint>> out;
    auto res = kvo::routes::ReadWaypointFile(path, out);
    EXPECT_TRUE(res.opened);
    EXPECT_EQ(res.version, "kVo.3");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->name, a.name);
    EXPECT_EQ(out[0]->source_file, "trip.wpt");
    EXPECT_EQ(out[0]->visible, 0);  // visible follows the stored flag
    EXPECT_EQ(out[1]->name, "Second");
    EXPECT_DOUBLE_EQ(out[1]->lon, -3.25);
    EXPECT_FALSE(fs::exists(path + ".bak"));
}

TEST(WaypointFile, BadRecordsAreSkippedReportedAndBackedUp) {
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    std::string path = (dir / "mixed.wpt").string();
    const std::string good1 =
        "One\r\n000000000001\r\n1.0\r\n2.0\r\n0\r\n0\r\n0\r\n3\r\n0\r\n0\r\n40\r\n300\r\n\r\nn\r\n-"
        "--\r\n";
    const std::string bad =
        "Bad\r\n000000000001\r\nnorth\r\n2."
        "0\r\n0\r\n0\r\n0\r\n3\r\n0\r\n0\r\n40\r\n300\r\n\r\nn\r\n---\r\n";
    const std::string cut = "Cut\r\n000000000001\r\n3.0\r\n4.0\r\n0\r\n0\r\n0\r\n3\r\n0\r\n";
    const std::string good2 =
        "Two\r\n000000000001\r\n5.0\r\n6.0\r\n0\r\n0\r\n0\r\n3\r\n0\r\n0\r\n40\r\n300\r\n\r\nn\r\n-"
        "--\r\n";
    const std::string original = "kVo.3\r\n" + good1 + bad + cut + "---\r\n" + good2;
    kvo::testing::WriteFileText(path, original);

    std::vector<std::unique_ptr<CWaypoint>> out;
    auto res = kvo::routes::ReadWaypointFile(path, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->name, "One");
    EXPECT_EQ(out[1]->name, "Two");
    EXPECT_EQ(res.bad, 2);
    EXPECT_TRUE(
        messages.Contains(path + " (line 19): waypoint record skipped: unreadable latitude"));
    EXPECT_TRUE(messages.Contains("mixed.wpt (line "));

    std::vector<CWaypoint*> keep{out[0].get(), out[1].get()};
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, keep));
    EXPECT_EQ(kvo::testing::ReadFileText(path + ".bak"), original);
    // The backup is kept once; later saves rewrite the file alone.
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, keep));
    EXPECT_FALSE(fs::exists(path + ".bak2"));
}

TEST(WaypointFile, TruncatedAndRandomFilesLoadWithoutHarm) {
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    CWaypoint a = Sample();
    std::string whole = "kVo.3\n" + a.WriteRecord("kVo.3") + a.WriteRecord("kVo.3");
    for (size_t cut = 0; cut < whole.size(); cut += 7) {
        std::string path = (dir / "cut.wpt").string();
        kvo::testing::WriteFileText(path, whole.substr(0, cut));
        std::vector<std::unique_ptr<CWaypoint>> out;
        kvo::routes::ReadWaypointFile(path, out);
        EXPECT_LE(out.size(), 2u);
        for (auto& w : out) EXPECT_DOUBLE_EQ(w->lat, a.lat);
    }
    std::string noise;
    uint32_t x = 12345;
    for (int i = 0; i < 20000; ++i) {
        x = x * 1103515245u + 12345u;
        noise.push_back(static_cast<char>(x >> 24));
    }
    std::string path = (dir / "noise.wpt").string();
    kvo::testing::WriteFileText(path, noise);
    std::vector<std::unique_ptr<CWaypoint>> out;
    auto res = kvo::routes::ReadWaypointFile(path, out);
    EXPECT_TRUE(out.empty());
    EXPECT_GT(res.bad, 0);
    EXPECT_FALSE(messages.lines.empty());

    std::vector<std::unique_ptr<CWaypoint>> none;
    EXPECT_FALSE(kvo::routes::ReadWaypointFile((dir / "missing.wpt").string(), none).opened);
}

TEST(WaypointFile, FailedSaveLeavesTheOldFile) {
    kvo::testing::TempDir dir;
    std::string path = (dir / "keep.wpt").string();
    kvo::testing::WriteFileText(path, "old");
    std::string error;
    // The temporary file cannot be made in a folder that does not exist.
    EXPECT_FALSE(kvo::routes::AtomicWriteFile((dir / "nofolder/x.wpt").string(), "new", &error));
    EXPECT_FALSE(error.empty());
    CWaypoint w;
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, {&w}));
    for (const auto& e : fs::directory_iterator(dir.path())) {
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos);
    }
}

// The tag line is read once, trimmed: its layout and the archive decision
// follow the same reading, so blanks around the tag change neither.
TEST(WaypointFile, TagWithBlanksIsReadInItsOwnLayout) {
    CWaypoint a = Sample();
    struct Case {
        const char* tag;
        const char* layout;
        bool archived;
    } cases[] = {
        {"kVo.3 ", "kVo.3", false},
        {"  kvo.3\t", "kVo.3", false},
        {"kvo.2  ", "kvo.2", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        kvo::testing::TempDir dir;
        const std::string path = (dir / "tagged.wpt").string();
        kvo::testing::WriteFileText(path, std::string(c.tag) + "\n" + a.WriteRecord(c.layout));
        std::vector<std::unique_ptr<CWaypoint>> out;
        const auto res = kvo::routes::ReadWaypointFile(path, out);
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(res.bad, 0);
        EXPECT_EQ(out[0]->name, a.name);
        EXPECT_DOUBLE_EQ(out[0]->lat, a.lat);
        EXPECT_DOUBLE_EQ(out[0]->lon, a.lon);
        EXPECT_EQ(out[0]->note, "Line oneline two");
        EXPECT_EQ(out[0]->size, a.size);
        EXPECT_FALSE(fs::exists(dir / "archived")) << "not archived by reading";
        ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, {out[0].get()}));
        EXPECT_EQ(fs::exists(dir / "archived"), c.archived);
    }
}

// A save killed between writing its temporary file and the rename leaves
// "<file>.tmp-*" behind; the next save of that file removes it.
TEST(WaypointFile, SaveRemovesStaleTemporariesOfItsFile) {
    kvo::testing::TempDir dir;
    const std::string path = (dir / "trip.wpt").string();
    kvo::testing::WriteFileText(path + ".tmp-Ab12Cd", "half a file");
    kvo::testing::WriteFileText(dir / "other.wpt.tmp-Ab12Cd", "not ours");
    CWaypoint w = Sample();
    ASSERT_TRUE(kvo::routes::WriteWaypointFile(path, {&w}));
    EXPECT_FALSE(fs::exists(path + ".tmp-Ab12Cd"));
    EXPECT_TRUE(fs::exists(dir / "other.wpt.tmp-Ab12Cd"));
}

// The creation time's text: weekday, month, the day blank-padded to two
// places, the time and the year, in local time.
TEST(WaypointRecord, CreatedTextForm) {
    const char* old = std::getenv("TZ");
    const std::string saved = old ? old : "";
    setenv("TZ", "UTC0", 1);
    tzset();
    EXPECT_EQ(CWaypoint::CreatedText(1796649249), "Mon Dec  7 13:14:09 2026");
    EXPECT_EQ(CWaypoint::CreatedText(1709288430), "Fri Mar  1 10:20:30 2024");
    EXPECT_EQ(CWaypoint::CreatedText(1700000000), "Tue Nov 14 22:13:20 2023");
    EXPECT_EQ(CWaypoint::CreatedText(0), "time not known");
    if (old)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
}
