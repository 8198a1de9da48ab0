/*
 * Checks the reading and writing of route files against real files in a temporary folder, and the
 * walk and selection over a route's marks. One sample route is written and compared byte for byte
 * with stored fixtures, then loaded back and compared field by field. Short hand-written texts
 * cover the layout of each version, clamped values and cut-off or unreadable marks. Tests that
 * expect a message create the capture object before the call that reports, then search it for the
 * text.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/test_messages.h"
#include "kvo/routes/text_lines.h"
#include "testing/test_support.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kNoName = 36125,
};

}  // namespace

using kvo::routes::testing::CapturedMessages;
namespace fs = std::filesystem;

namespace {

fs::path Fixture(const std::string& name) {
    return kvo::testing::SourceDir() / "kvo/routes/testdata" / name;
}

// A route with every stored setting away from its default.
void FillSample(CRoute& r) {
    // The fixtures hold these values, so a change here needs the same change in all four of them.
    // The fractions, such as 6.5, 50.75 and 5.25, are exact in binary, which keeps rounding out of
    // the comparisons.
    r.m_Name = "Harbour run";
    r.m_ActualStart = 1700000000;
    r.m_LabelMode = 2;
    r.m_Active = 1;
    r.m_Visible = 0;
    r.m_Colour = 65280;
    r.m_Width = 3;
    r.m_DefaultLegSpeed = 6.5f;
    r.m_DrawArrows = 0;
    r.m_ShowMarkNames = 0;
    r.m_XteGuideDistance = 25.5f;
    r.m_PlannedDeparture = 1700001000;
    r.m_PlannedArrival = 1700050000;
    r.m_AftABeam = 1;
    r.m_ShowXteGuides = 0;
    r.m_ShowLocalTime = 1;
    CTurnMark* a = r.AddTurnMark(50.5, -1.25, "A");
    a->m_State = 0;
    a->m_PassedTime = 1700002000;
    a->m_Colour = 255;
    a->m_DuzXteStbd = 150.0f;
    a->m_DuzXtePort = 175.5f;
    CTurnMark* b = r.AddTurnMark(50.75, -1.5, "B");
    b->m_Flag = 0;
    b->m_GreatCircle = 1;
    b->m_LegSpeed = 5.25;
}

// TurnMarkToText writes the current mark, so each mark is made current in turn; afterwards the
// last one stays current.
std::string TextForm(CRoute& r, const std::string& version) {
    std::string text = r.ToText(version);
    for (const auto& m : r.TurnMarks()) {
        r.m_pCurrentMark = m.get();
        text += r.TurnMarkToText(version);
    }
    return text;
}

}  // namespace

TEST(RouteFile, WritesVersionFourByteForByte) {
    kvo::testing::TempDir dir;
    CRoute r;
    FillSample(r);
    // Saving renames the route after the file, so the file has to be called "Harbour run" for the
    // name line to match the fixture.
    std::string path = (dir / "Harbour run.rte").string();
    ASSERT_TRUE(r.SaveToFile(path));
    EXPECT_EQ(kvo::testing::ReadFileText(path),
              kvo::testing::ReadFileText(Fixture("route_v4.rte")));
    EXPECT_EQ(r.m_FilePath, "");  // saving does not change the route's file
}

TEST(RouteFile, TextFormOfEveryVersion) {
    struct Case {
        const char* version;
        const char* fixture;
    } cases[] = {{"", "route_text_untagged.txt"},
                 {"kVo.2", "route_text_kvo2.txt"},
                 {"KVO.3", "route_text_kvo3.txt"},
                 {"kvo.4", "route_v4.rte"}};
    for (const auto& c : cases) {
        CRoute r;
        FillSample(r);
        std::string expected = kvo::testing::ReadFileText(Fixture(c.fixture));
        // The expected text is compared without carriage returns: the text form ends its lines
        // with a bare newline, and version 4 shares its fixture with the file test.
        expected.erase(std::remove(expected.begin(), expected.end(), '\r'), expected.end());
        EXPECT_EQ(TextForm(r, c.version), expected) << c.version;
    }
    CRoute r;
    FillSample(r);
    // A version 1 tag is accepted when a file is read but has no text form. In the next check a
    // current mark exists, so the empty result comes from the version.
    EXPECT_EQ(r.ToText("kvo.1"), "");
    EXPECT_EQ(r.TurnMarkToText("x.1"), "");
    // The percent sign has to come out as it stands and not act as a format; the ten characters
    // are the name and its newline.
    r.m_Name = "100% sure";
    EXPECT_EQ(r.ToText("").substr(0, 10), "100% sure\n");
}

TEST(RouteFile, RoundTripKeepsEverythingButTheRunState) {
    kvo::testing::TempDir dir;
    CRoute r;
    FillSample(r);
    std::string path = (dir / "x.rte").string();
    ASSERT_TRUE(r.SaveToFile(path));
    EXPECT_EQ(r.m_Name, "x");  // named after the file it was saved to
    CRoute b;
    ASSERT_EQ(b.GetFromFile(path), 2);
    EXPECT_EQ(b.m_FilePath, path);
    EXPECT_EQ(b.m_Name, "x");
    EXPECT_EQ(b.m_ActualStart, r.m_ActualStart);
    EXPECT_EQ(b.m_LabelMode, 2);
    // The sample was saved active and hidden, yet loads inactive and visible: these two are not
    // restored from the file.
    EXPECT_EQ(b.m_Active, 0);
    EXPECT_EQ(b.m_Visible, 1);
    EXPECT_EQ(b.m_Colour, 65280u);
    EXPECT_EQ(b.m_Width, 3);
    EXPECT_FLOAT_EQ(b.m_DefaultLegSpeed, 6.5f);
    EXPECT_EQ(b.m_DrawArrows, 0);
    EXPECT_EQ(b.m_ShowMarkNames, 0);
    EXPECT_FLOAT_EQ(b.m_XteGuideDistance, 25.5f);
    EXPECT_EQ(b.m_PlannedDeparture, r.m_PlannedDeparture);
    EXPECT_EQ(b.m_PlannedArrival, r.m_PlannedArrival);
    EXPECT_EQ(b.m_AftABeam, 1);
    EXPECT_EQ(b.m_ShowXteGuides, 0);
    EXPECT_EQ(b.m_ShowLocalTime, 1);
    // Walks the saved route in step with the loaded one. Both hold two marks, as the count above
    // asserts, so the iterator does not run past the end.
    auto ra = r.TurnMarks().begin();
    for (const auto& m : b.TurnMarks()) {
        const CTurnMark& o = **ra++;
        EXPECT_EQ(m->m_Name, o.m_Name);
        EXPECT_EQ(m->m_State, 0);
        EXPECT_DOUBLE_EQ(m->m_Lat, o.m_Lat);
        EXPECT_DOUBLE_EQ(m->m_Lon, o.m_Lon);
        EXPECT_EQ(m->m_PassedTime, o.m_PassedTime);
        EXPECT_EQ(m->m_Flag, o.m_Flag);
        EXPECT_EQ(m->m_GreatCircle, o.m_GreatCircle);
        EXPECT_DOUBLE_EQ(m->m_LegSpeed, o.m_LegSpeed);
        EXPECT_EQ(m->m_Colour, o.m_Colour);
        EXPECT_FLOAT_EQ(m->m_DuzXteStbd, o.m_DuzXteStbd);
        EXPECT_FLOAT_EQ(m->m_DuzXtePort, o.m_DuzXtePort);
    }
    EXPECT_EQ(b.m_pCurrentMark, b.TurnMarks().back().get());
}

TEST(RouteFile, ReadsEveryVersion) {
    kvo::testing::TempDir dir;
    struct Case {
        const char* text;
        const char* name;
        int marks;
        double leg_speed;  // of the last mark
        float stbd;        // of the last mark
        float default_speed;
    } cases[] = {
        // untagged: the first line is the name, lower-cased
        {"My ROUTE\n0\n1\n1\n0\n255\n2\nA\n4\n1.5\n2.5\n0\n1\n", "my route", 1, 0.0, 200.0f, 7.8f},
        // version 1: any other "kvo." tag, six lines per mark
        {"KVO.9\nName\n0\n1\n1\n0\n255\n2\nA\n0\n1.5\n2.5\n0\n1\nB\n0\n3\n4\n0\n1\n", "Name", 2,
         0.0, 200.0f, 7.8f},
        {"kvo.2\nTwo\n0\n1\n1\n0\n255\n2\n5.5\n1\n1\n20\nA\n0\n1.5\n2.5\n0\n1\n0\n3.5\n255\n",
         "Two", 1, 3.5, 200.0f, 5.5f},
        {"kVo.3\nThree\n0\n1\n1\n0\n255\n2\n5.5\n1\n1\n20\n0\n0\n0\n99999\nA\n0\n1.5\n2."
         "5\n0\n1\n0\n2001\n255\n",
         "Three", 1, 0.0, 200.0f, 5.5f},
        {"KVO.4\nFour\n-5\n1\n1\n0\n255\n2\n5.5\n1\n1\n20\n0\n0\n7\n10999\nA\n0\n1.5\n2.5\n-"
         "1\n1\n0\n-1\n255\n99\n98\n",
         "Four", 1, 0.0, 99.0f, 5.5f},
    };
    for (const auto& c : cases) {
        std::string path = (dir / "r.rte").string();
        kvo::testing::WriteFileText(path, c.text);
        CRoute r;
        ASSERT_EQ(r.GetFromFile(path), c.marks) << c.text;
        EXPECT_EQ(r.m_Name, c.name);
        // Speeds of 2001 and -1 in the file arrive as 0, while 3.5 is kept. Where a version stores
        // no value, the route's or mark's default shows: 7.8 for the leg speed, 200 for the limit.
        EXPECT_DOUBLE_EQ(r.TurnMarks().back()->m_LegSpeed, c.leg_speed) << c.name;
        EXPECT_FLOAT_EQ(r.TurnMarks().back()->m_DuzXteStbd, c.stbd) << c.name;
        EXPECT_FLOAT_EQ(r.m_DefaultLegSpeed, c.default_speed) << c.name;
        EXPECT_EQ(r.TurnMarks().back()->m_PassedTime, 0);
    }
    // The loop wrote each case to the same r.rte, so the file still holds the last one, version 4.
    // Its start of -5 becomes 0, the 7 becomes 1, and "10999" turns the first switch on and the
    // second off.
    CRoute four;
    std::string path = (dir / "r.rte").string();
    ASSERT_EQ(four.GetFromFile(path), 1);
    EXPECT_EQ(four.m_ActualStart, 0);
    EXPECT_EQ(four.m_AftABeam, 1);
    EXPECT_EQ(four.m_ShowXteGuides, 1);
    EXPECT_EQ(four.m_ShowLocalTime, 0);
    EXPECT_EQ(CRoute().GetFromFile((dir / "none.rte").string()), -1);

    // The packed switch line is read by digit position; version 3's spare
    // line leaves both switches as they were.
    struct Switches {
        const char* tag;
        const char* line;
        int guides;
        int local_time;
    } switches[] = {{"kvo.4", "01999", 0, 1},
                    {"kvo.4", "22999", 1, 1},
                    {"kvo.4", "", 0, 0},
                    {"kvo.3", "01999", 1, 0},
                    {"kvo.3", "99999", 1, 0}};
    for (const auto& c : switches) {
        // The mark ends after six lines although versions 3 and 4 store more. The coordinates are
        // there, so it still counts as a good mark and the missing values are read as empty lines.
        kvo::testing::WriteFileText(path, std::string(c.tag) +
                                              "\nS\n0\n1\n1\n0\n255\n2\n5.5\n1\n1\n20\n0\n0\n0\n" +
                                              c.line + "\nA\n0\n1.5\n2.5\n0\n1\n");
        CRoute s;
        // Cleared beforehand so that the version 3 cases prove something: had their spare line
        // been read, "01999" or "99999" would have set this switch.
        s.m_ShowLocalTime = 0;
        ASSERT_EQ(s.GetFromFile(path), 1) << c.tag << " " << c.line;
        EXPECT_EQ(s.m_ShowXteGuides, c.guides) << c.tag << " " << c.line;
        EXPECT_EQ(s.m_ShowLocalTime, c.local_time) << c.tag << " " << c.line;
    }
}

TEST(RouteFile, BadMarksAreSkippedAndTheFileKeptBeforeRewriting) {
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    std::string path = (dir / "bad.rte").string();
    std::string text = "kVo.2\nBad\n0\n1\n1\n0\n255\n2\n5.5\n1\n1\n20\n";
    text += "A\n0\n1.5\n2.5\n0\n1\n0\n0\n255\n";
    text += "B\n0\nfifty\n2.5\n0\n1\n0\n0\n255\n";
    text += "C\n0\n3.5\n4.5\n0\n1\n0\n0\n255\n";
    text += "D\n0\n5.5";  // cut off
    kvo::testing::WriteFileText(path, text);
    CRoute r;
    ASSERT_EQ(r.GetFromFile(path), 2);
    EXPECT_EQ(r.TurnMarks().front()->m_Name, "A");
    EXPECT_EQ(r.TurnMarks().back()->m_Name, "C");
    EXPECT_TRUE(messages.Contains(
        path + " (line 24): turn mark skipped: unreadable latitude \"fifty\" of turn mark \"B\""));
    EXPECT_TRUE(messages.Contains(
        path + " (line 40): turn mark skipped: the file ends inside turn mark \"D\""));
    ASSERT_TRUE(r.SaveToFile(path));
    // The backup is the damaged file byte for byte, with marks B and D still in it.
    EXPECT_EQ(kvo::testing::ReadFileText(path + ".bak"), text);
}

TEST(RouteFile, FiveThousandMarksAtMost) {
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    std::string path = (dir / "long.rte").string();
    std::string text = "Long\n0\n1\n1\n0\n255\n2\n";
    for (int i = 0; i < 6000; ++i) text += "M\n0\n1.0\n2.0\n0\n1\n";
    kvo::testing::WriteFileText(path, text);
    CRoute r;
    // The 1000 marks beyond the limit are not loaded, so after the save below they remain only in
    // the backup.
    EXPECT_EQ(r.GetFromFile(path), 5000);
    EXPECT_EQ(r.GetTurnMarkCount(), 5000);
    EXPECT_TRUE(messages.Contains("only the first 5000 turn marks"));
    ASSERT_TRUE(r.SaveToFile(path));
    EXPECT_EQ(kvo::testing::ReadFileText(path + ".bak"), text);
}

TEST(RouteFile, NamesBecomeSafeFileNames) {
    kvo::testing::TempDir dir;
    std::string folder = dir.path().string() + "/";
    // The route name loses only the forbidden characters, while the file name also loses leading
    // dots and control characters. For ".." nothing is left of the file name, so the numbered
    // fallback is used. The last name is written in two pieces because a hex escape would take the
    // following b as one of its digits.
    struct Case {
        const char* name;
        const char* file;
        const char* route_name;
    } cases[] = {
        {"Plan: go?", "Plan go.rte", "Plan go"},
        {"", "no name.rte", "no name"},
        {"../../etc/passwd", "etcpasswd.rte", "....etcpasswd"},
        {"..", "route_001.rte", ".."},
        {"a\x01\x02"
         "b",
         "ab.rte",
         "a\x01\x02"
         "b"},
    };
    for (const auto& c : cases) {
        CRoute r;
        r.m_Name = c.name;
        r.AddTurnMark(1, 2, "M");
        ASSERT_TRUE(r.SaveToFile(folder)) << c.name;
        EXPECT_TRUE(fs::exists(folder + c.file)) << c.name;
        EXPECT_EQ(r.m_Name, c.route_name);
    }
    EXPECT_EQ(ResString(kNoName), "no name");
    // One file per case is expected; the recursive walk would also count one written into a
    // subfolder.
    size_t files = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) files += e.is_regular_file();
    EXPECT_EQ(files, 5u);  // nothing landed outside the folder or below it
}

TEST(RouteFile, SaveFailuresAreReported) {
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    CRoute r;
    r.m_Name = "R";
    EXPECT_FALSE(r.SaveToFile((dir / "missing/R.rte").string()));
    EXPECT_TRUE(messages.Contains("File Not Found :\n\n"));
    CRoute s;
    EXPECT_EQ(s.GetFromFile((dir / "missing/R.rte").string()), -1);
    // The load message has no space before its colon and the save message has one, so this check
    // cannot be met by the message captured above.
    EXPECT_TRUE(messages.Contains("File Not Found:"));
}

TEST(RouteFile, SkipFileHeader) {
    struct Case {
        const char* text;
    } cases[] = {
        {"name\n1\n2\n3\n4\n5\n6\nFIRST\n"},
        {"kvo.1\nname\n1\n2\n3\n4\n5\n6\nFIRST\n"},
        {"kvo.2\nname\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\nFIRST\n"},
        {"kvo.3\nname\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\nFIRST\n"},
        {"kvo.4\nname\n1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\nFIRST\n"},
    };
    for (const auto& c : cases) {
        kvo::routes::TextLines lines(c.text);
        std::string first;
        // The first line has to be taken before the call, as SkipFileHeader counts from the line
        // after it. FIRST stands where the first mark's name would be, so one line too many or too
        // few shows at once.
        lines.Next(first);
        EXPECT_EQ(CRoute::SkipFileHeader(kvo::routes::ToLower(first), lines), 1);
        std::string line;
        lines.Next(line);
        EXPECT_EQ(line, "FIRST") << c.text;
    }
}

TEST(Route, WalkAndSelection) {
    CRoute r;
    EXPECT_EQ(r.GetFirstTurnMark(), nullptr);
    EXPECT_EQ(r.GetNextTurnMark(), nullptr);
    CTurnMark* a = r.AddTurnMark(1, 1, "A");
    CTurnMark* b = r.AddTurnMark(2, 2, "B");
    CTurnMark* c = r.AddTurnMark(3, 3, "C");
    EXPECT_EQ(r.m_pCurrentMark, c);
    // The first mark is met twice by a walk that starts with GetFirst.
    EXPECT_EQ(r.GetFirstTurnMark(), a);
    EXPECT_EQ(r.GetNextTurnMark(), a);
    EXPECT_EQ(r.GetNextTurnMark(), b);
    EXPECT_EQ(r.GetNextTurnMark(), c);
    EXPECT_EQ(r.GetNextTurnMark(), nullptr);
    EXPECT_EQ(r.GetLastTurnMark(), c);
    // The last mark is met twice as well, by a backward walk that starts with GetLast.
    EXPECT_EQ(r.GetPrevTurnMark(), c);
    EXPECT_EQ(r.GetPrevTurnMark(), b);

    // One past the end gives no mark but still sets the neighbours: the last mark is the previous
    // one and there is no next.
    EXPECT_EQ(r.GetTurnMarkAt(3, 1), nullptr);
    EXPECT_EQ(r.m_pPrevMark, c);
    EXPECT_EQ(r.m_pNextMark, nullptr);
    EXPECT_EQ(r.GetTurnMarkAt(0, 1), a);
    EXPECT_EQ(r.m_pPrevMark, nullptr);
    EXPECT_EQ(r.m_pNextMark, b);
    EXPECT_EQ(r.GetTurnMarkAt(-1, 0), nullptr);

    // Every new mark is selected; the first selected one counts.
    EXPECT_EQ(r.GetSelectedTurnMark(), a);
    // Here the previous mark is the selected one itself, unlike GetTurnMarkAt(0, 1) above, which
    // leaves it null.
    EXPECT_EQ(r.m_pPrevMark, a);
    EXPECT_EQ(r.m_pNextMark, b);
    EXPECT_EQ(r.ClearSelection(), c);
    EXPECT_EQ(r.GetSelectedTurnMark(), nullptr);
    EXPECT_EQ(r.m_pCurrentMark, c);
    EXPECT_EQ(r.m_pPrevMark, b);
    EXPECT_EQ(r.m_pNextMark, nullptr);
    // A state of 4 is enough to make the mark count as selected.
    b->m_State = 4;
    EXPECT_EQ(r.GetSelectedTurnMark(), b);
    EXPECT_EQ(r.GetNextTurnMark(), c);  // the cursor stands after the selection
}

TEST(RouteFile, RandomBytesLoadWithoutHarm) {
    CapturedMessages messages;
    kvo::testing::TempDir dir;
    std::string noise;
    uint32_t x = 7;
    for (int i = 0; i < 100000; ++i) {
        x = x * 1103515245u + 12345u;
        char c = static_cast<char>(x >> 24);
        // The fixed seed gives the same bytes on each run. Three bits of the state decide on a
        // line break, so about one byte in eight ends a line and the reader gets many short lines.
        noise.push_back((x & 0x700) == 0 ? '\n' : c);
    }
    std::string path = (dir / "noise.rte").string();
    kvo::testing::WriteFileText(path, noise);
    CRoute r;
    int n = r.GetFromFile(path);
    // A result of -1 would mean the file was not read at all; noise must load, with the bad marks
    // left out.
    EXPECT_GE(n, 0);
    EXPECT_EQ(r.GetTurnMarkCount(), n);
    for (const auto& m : r.TurnMarks()) {
        EXPECT_LE(std::fabs(m->m_Lat), 90.0);
        EXPECT_LE(std::fabs(m->m_Lon), 360.0);
    }
    EXPECT_FALSE(messages.lines.empty());
}
