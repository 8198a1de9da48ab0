// CUserCardIO against cards in memory: names, the colour table, errors,
// waypoints and routes to the card and back, track records, text lines and
// the byte backup.

#include "kvo/usercard/user_card_io.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "cardstore/testing/memory_card.h"
#include "chartlib/ovlib.h"
#include "kvo/routes/route.h"
#include "kvo/routes/test_data_root.h"
#include "kvo/routes/waypoint.h"
#include "kvo/usercard/user_card_tracks.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "kvo/weather/pasttrack/poo.h"
#include "testing/test_support.h"

namespace {

using cardstore::testing::MemoryCard;
using cardstore::testing::Row;

// One call of the error box callback, kept so that tests can check its words and count.
struct Box {
    std::string text, caption;
};

// Two cards in memory stand in slots "A:" and "B:", and the boxes of every object made by Card()
// gather in m_Boxes. A card's contents outlive the CUserCardIO that wrote them, so a test can
// write with one object and read with another.
class UserCardIOTest : public ::testing::Test {
  protected:
    // This body runs before the member cards are destroyed, so cardstore stops using their devices
    // while they still exist.
    ~UserCardIOTest() override { FS_SetDeviceTable(g_UserCardDevices); }

    // Each call installs a new table in cardstore, and the end of the object puts the start-up
    // table back. Places "C:" and "D:" are null, so both TRX units fail to select.
    std::unique_ptr<CUserCardIO> Card() {
        auto io = std::make_unique<CUserCardIO>(
            std::array<DeviceDescr*, 4>{m_Left.device(), m_Right.device(), nullptr, nullptr},
            [this](const std::string& text, const std::string& caption) {
                m_Boxes.push_back({text, caption});
            });
        return io;
    }
    void Format() {
        // Unused by name but needed: it keeps the table with the two cards installed while
        // FS_Format runs.
        auto io = Card();
        ASSERT_EQ(FS_Format("A:LEFT"), FS_OK);
        ASSERT_EQ(FS_Format("B:RIGHT"), FS_OK);
    }
    // Walks the directory with cardstore's own calls, so it checks the card without leaning on
    // ListFiles. On return the start-up table is installed, so an older CUserCardIO can no longer
    // reach its cards afterwards.
    std::vector<std::string> Listing(const char* drive) {
        auto io = Card();
        std::vector<std::string> names;
        DirContext dir;
        if (DoCd(drive) != FS_OK || FS_OpenDir(nullptr, &dir) != FS_OK) return names;
        while (FS_ReadDir(&dir) == FS_OK) {
            // Only free entries are skipped. An entry still being written, which ListFiles leaves
            // out, would show up here, and the tests for failed writes rely on that.
            if (dir.entry->type == 0) continue;
            char name[FS_FILE_NAME_DUZ];
            BuildFileName(name, dir.entry->name, dir.entry->type);
            names.push_back(name);
        }
        FS_CloseDir(&dir);
        GetErrno();
        return names;
    }

    kvo::routes::testing::TempDataRoot m_Root;
    MemoryCard m_Left{Row("PEROM 128 KB")};
    // The right card is twice the size of the left, so it can hold a route that does not fit
    // beside other files on a 128 KB card.
    MemoryCard m_Right{Row("PEROM 256 KB")};
    std::vector<Box> m_Boxes;
};

// An extension is dropped only when it is that of the given type: "ROUTE01.004" of type 4 loses
// it, while "list.999" of type 3 loses just the dot and keeps its digits. "Solent Cruise 2026"
// loses its blanks first and is then cut to "SolentCr".
TEST(UserCardNames, AreSafeShortAndTyped) {
    struct Case {
        std::string base;
        int type;
        std::string name;
    } cases[] = {
        {"ROUTE01", 4, "ROUTE01.004"},
        {"ROUTE01.004", 4, "ROUTE01.004"},  // the listed name is not doubled
        {"Solent Cruise 2026", 4, "SolentCr.004"},
        {"B:EVIL", 4, "BEVIL.004"},        // never another drive
        {"marks.wpt", 3, "markswpt.003"},  // never type 0 or 999
        {"list.999", 3, "list999.003"},
        {"../../etc/x", 3, "etcx.003"},
        {"", 3, "NONAME.003"},
        {":::", 4, "NONAME.004"},
        {"Bøje_1-a", 3, "Bje_1-a.003"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CUserCardIO::CardFileName(c.base, c.type), c.name) << c.base;
}

// The table is written out again here, so a changed entry in the code fails in at least one
// direction.
TEST(UserCardColours, TableBothWays) {
    struct Case {
        int index;
        uint32_t colour;
    } cases[] = {{1, 0x0000FF},  {2, 0x000000},  {3, 0xB4B4FA},  {4, 0x802828},  {5, 0x006400},
                 {6, 0x323232},  {7, 0x00CCFF},  {8, 0xFF8080},  {9, 0x3399CC},  {10, 0xE48C8C},
                 {11, 0x00FF00}, {12, 0xFFFF00}, {13, 0x646464}, {14, 0x00FFFF}, {15, 0xFFFFFF},
                 {21, 0x99FF66}, {22, 0xCCCCCC}, {23, 0xFF9933}, {24, 0x0066CC}, {25, 0x006633}};
    for (const Case& c : cases) {
        EXPECT_EQ(CUserCardIO::ColourToCard(c.colour), c.index);
        EXPECT_EQ(CUserCardIO::CardToColour(c.index), c.colour);
    }
    // A colour outside the table takes the catch-all index.
    EXPECT_EQ(CUserCardIO::ColourToCard(0x123456), 16);
    EXPECT_EQ(CUserCardIO::ColourToCard(0xFF0000), 16);  // 16 is written, never read as itself
    // Values below, between and above the table's indexes, with both ends of the gap from 16 to
    // 20.
    for (int index : {0, 16, 17, 20, 26, 255})
        EXPECT_EQ(CUserCardIO::CardToColour(index), 0xFF0000u);
}

// The last two rows, a negative number without a case and a positive one, both reach the default
// text.
TEST(UserCardErrors, TextOfEveryNumber) {
    struct Case {
        int number;
        const char* text;
    } cases[] = {{-1, ""},
                 {-2, "Directory Full"},
                 {-3, "Disk Full"},
                 {-4, "File Not Found"},
                 {-5, "File already exists"},
                 {-6, "User O-Card not formatted"},
                 {-17, "Invalid Device"},
                 {-18, "Device not found"},
                 {-34, "No UserCard found"},
                 {-54, "Device overflow"},
                 {-55, "General Error"},
                 {-60, "Device not defined"},
                 {-61, "Map cartridge found, not UserCard"},
                 {-100, "System Error"},
                 {-101, "Device not initialised"},
                 {-102, "User Card changed"},
                 {-103, "Invalid Argument"},
                 {-57, "Unknown Other error"},
                 {7, "Unknown Other error"}};
    for (const Case& c : cases) EXPECT_EQ(CUserCardIO::CardErrorText(c.number), c.text);
}

TEST_F(UserCardIOTest, SlotsAndTheStartUpTableComesBack) {
    Format();
    {
        auto io = Card();
        EXPECT_TRUE(io->IsCardInA());
        EXPECT_TRUE(io->IsCardInB());
        EXPECT_FALSE(io->ChangeToTrx(17));  // no TRX card
        EXPECT_FALSE(io->ChangeToTrx(3));
        EXPECT_TRUE(io->SelectSlot(2));
        EXPECT_EQ(io->GetSlot(), 2);
        EXPECT_FALSE(io->SelectSlot(5));
        EXPECT_EQ(io->GetSlot(), 0);
        // Only the SelectSlot(5) call made a box; the probes and ChangeToTrx answer false without
        // one.
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0].text, "Device not defined");
        EXPECT_EQ(m_Boxes[0].caption, "Error using ORVANE UserCard");
    }
    // The object is gone: the library is back on the start-up table (empty
    // here), not on the freed one.
    EXPECT_NE(DoCd("A:"), FS_OK);
    // Drops the error number of the DoCd that was meant to fail, so it does not reach the next
    // test.
    GetErrno();
}

// Each number gives different values, so a record read back out of order is noticed. The name is
// too long for the card, and every third colour, starting with number 2, is outside the colour
// table.
CWaypoint NumberedWaypoint(int i) {
    CWaypoint w;
    w.name = "Waypoint " + std::to_string(i) + " with a name longer than thirty-nine characters";
    w.note = "note " + std::to_string(i);
    w.lat = 50.7 + i * 0.01;
    w.lon = -1.3 - i * 0.013;
    // Steps of 61 seconds change both the minute and the second from one waypoint to the next.
    w.created = 1772712000 + i * 61;
    const uint32_t colours[] = {0x0000FF, 0x00FF00, 0x123456};
    w.clr_back = colours[i % 3];
    w.clr_fore = 0x000000;
    return w;
}

TEST_F(UserCardIOTest, TwelveWaypointsToTheCardAndBack) {
    Format();
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(1));
        // The dot goes and the rest fills the 8 characters exactly, which gives "markswpt.003".
        ASSERT_TRUE(io->OpenWrite("marks.wpt", CUserCardIO::kWaypointType));
        ASSERT_TRUE(io->WriteHeader());
        for (int i = 0; i < 12; ++i) ASSERT_TRUE(io->WaypointToCard(NumberedWaypoint(i)));
        ASSERT_TRUE(io->CloseWrite());
    }
    EXPECT_EQ(Listing("A:"), std::vector<std::string>{"markswpt.003"});

    auto io = Card();
    ASSERT_TRUE(io->SelectSlot(1));
    // Cut to 8 this is "MARKSWPT", which matches "markswpt" on the first walk because case is
    // ignored; the extension never has to be dropped.
    ASSERT_GE(io->OpenRead("MARKSWPT.003", 3), 0);
    ASSERT_EQ(io->LoadStart(), FS_OK);
    EXPECT_NE(io->GetFamily(), CUserCardIO::kTrackFamily);
    for (int i = 0; i < 12; ++i) {
        MERStructure m;
        ASSERT_EQ(io->LoadMark(m), FS_OK) << i;
        CWaypoint back;
        // A value no waypoint was sent with, so the check for 0 below shows that MarkToWaypoint
        // really sets the field.
        back.clr_fore = 0x777777;
        CUserCardIO::MarkToWaypoint(m, back);
        const CWaypoint sent = NumberedWaypoint(i);
        // Of the long name 39 characters survive the trip; the short note comes back whole.
        EXPECT_EQ(back.name, sent.name.substr(0, 39));
        EXPECT_EQ(back.note, sent.note);
        EXPECT_EQ(back.created, sent.created);
        // Numbers 2, 5, 8 and 11 were sent with 0x123456, which became index 16 and reads back as
        // 0xFF0000.
        EXPECT_EQ(back.clr_back, i % 3 == 2 ? 0xFF0000u : sent.clr_back);
        EXPECT_EQ(back.clr_fore, 0u);
        // Positions are compared in the whole Mercator units a mark holds, not in degrees. One
        // unit of difference is allowed for the conversion there and back.
        int n1, e1, n2, e2;
        ovDegree2Merc(sent.lat, sent.lon, &n1, &e1);
        ovDegree2Merc(back.lat, back.lon, &n2, &e2);
        EXPECT_LE(std::abs(n1 - n2), 1);
        EXPECT_LE(std::abs(e1 - e2), 1);
    }
    MERStructure m;
    // A thirteenth read finds the end, so exactly twelve records were written.
    EXPECT_EQ(io->LoadMark(m), CS_R_NO_MORE);
    io->CloseRead();
}

TEST_F(UserCardIOTest, RouteOfTwelveMarksToTheCardAndBack) {
    Format();
    CRoute route;
    // The colon, the blank and the dot are dropped and the rest cut to 8, hence "Solentro.004"
    // below.
    route.m_Name = "Solent: round.rte";
    route.m_Colour = 0x00FF00;
    for (int i = 0; i < 12; ++i) {
        CTurnMark* t =
            route.AddTurnMark(50.7 + i * 0.02, -1.2 - i * 0.03, "TM" + std::to_string(i + 1));
        // The mark holds tenths, so 6.25 reads back as 62 and the last digit is lost.
        t->m_LegSpeed = 6.25;
    }
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(2));
        // RouteToCard opens, fills and closes the file itself, so no OpenWrite comes before it.
        EXPECT_EQ(io->RouteToCard(route), 12);
    }
    EXPECT_EQ(Listing("B:"), std::vector<std::string>{"Solentro.004"});

    auto io = Card();
    ASSERT_TRUE(io->SelectSlot(2));
    // The name without its extension is enough, because the type is matched separately.
    ASSERT_GE(io->OpenRead("Solentro", 4), 0);
    ASSERT_EQ(io->LoadStart(), FS_OK);
    CRoute back;
    FsResult r = FS_OK;
    int n = 0;
    // Ends at the first result that is not FS_OK, which is kept in r to be checked after the loop.
    while (r == FS_OK) {
        MERStructure m;
        r = io->LoadMark(m);
        if (r != FS_OK) break;
        ++n;
        // Number and leg both count from 1, in the order the turn marks were added.
        EXPECT_EQ(m.Number, n);
        EXPECT_EQ(m.RouteLeg, n);
        EXPECT_EQ(m.Type, 1);
        EXPECT_EQ(m.Speed, 62);
        CUserCardIO::MarkToTurnMark(m, back);
    }
    // The route is closed by a break record, so the loop ends on that and not on CS_R_NO_MORE.
    EXPECT_EQ(r, CS_R_NO_POSITION);  // the break
    EXPECT_EQ(n, 12);
    ASSERT_EQ(back.GetTurnMarkCount(), 12);
    EXPECT_EQ(back.TurnMarks().back()->m_Name, "TM12");
    // Only MarkToTurnMark has touched this route, so its colour came out of the marks.
    EXPECT_EQ(back.m_Colour, 0x00FF00u);
    io->CloseRead();
}

TEST(UserCardRecords, ManOverboardMarkAndPastTrackPoints) {
    MERStructure m;
    // Sets every field to a defined start value first, so the test names only the fields it is
    // about.
    P2C_InitMERStructure(&m);
    std::snprintf(m.Name, sizeof m.Name, "%s", "Crew");
    // Type 4 is the one that adds " [MOB]" to the name and gives label 7.
    m.Type = 4;
    // Temperature and speed are in tenths: 164 becomes 16.4 and 55 becomes 5.5.
    m.WaterTemp = 164;
    m.Speed = 55;
    m.DateTime = 1717232400;
    // North goes into y and east into x, so the output pointers are passed in that order.
    ovDegree2Merc(50.76, -1.30, &m.y, &m.x);
    CWaypoint w;
    CUserCardIO::MarkToWaypoint(m, w);
    EXPECT_EQ(w.name, "Crew [MOB]");
    EXPECT_EQ(w.label, 7);

    CPoo p(0);
    CUserCardIO::MarkToPastTrackPoint(m, &p);
    EXPECT_EQ(p.m_Time, 1717232400);
    EXPECT_NEAR(p.m_Lat, 50.76, 1e-5);
    EXPECT_FLOAT_EQ(p.m_Temp, 16.4f);
    EXPECT_FLOAT_EQ(p.m_Sog, 5.5f);
    // A null point must be accepted and ignored; the test passes by getting beyond this call.
    CUserCardIO::MarkToPastTrackPoint(m, nullptr);

    TrackStructure t;
    P2C_InitTrackStructure(&t);
    t.x = m.x;
    t.y = m.y;
    // Course is in whole degrees, unlike speed and temperature, so 250 stays 250.
    t.Course = 250;
    t.WaterTemp = 164;
    t.Speed = 61;
    t.TrackPattern = 1;
    t.DateTime = 1717232520;
    // The same point is used again on purpose of the check: speed must go from the mark's 5.5 to
    // the track's 6.1.
    CUserCardIO::TrackToPastTrackPoint(t, &p);
    EXPECT_FLOAT_EQ(p.m_Cog, 250.0f);
    EXPECT_FLOAT_EQ(p.m_Temp, 16.4f);
    EXPECT_FLOAT_EQ(p.m_Sog, 6.1f);
    EXPECT_EQ(p.m_Mode, 1);
}

TEST(UserCardText, LinesOfMarksAndTracks) {
    MERStructure m;
    P2C_InitMERStructure(&m);
    std::snprintf(m.Name, sizeof m.Name, "%s", "Cowes");
    std::snprintf(m.Description, sizeof m.Description, "%s", "Yacht haven");
    m.Type = 2;
    m.PtClr = 1;
    m.Speed = 55;
    m.WaterTemp = 164;
    m.DateTime = 1717232400;  // Sat Jun  1 09:00:00 2024 UTC
    ovDegree2Merc(50.76, -1.30, &m.y, &m.x);
    const std::string line = CUserCardIO::MarkText(m, false);
    // With start position 0, rfind can match only at the beginning, so this tests how the line
    // starts.
    EXPECT_EQ(line.rfind("Sat Jun  1 09:00:00 2024\tCowes\tYacht haven\t", 0), 0u) << line;
    // The blank before 5.5 is part of the column, as the number is padded to four characters.
    EXPECT_NE(line.find("\t 5.5 kn\t"), std::string::npos) << line;
    EXPECT_NE(line.find("\t16.4\u00B0C\t"), std::string::npos) << line;
    EXPECT_EQ(line.back(), '\n');
    // A column for every header name.
    auto columns = [](const std::string& s) { return std::count(s.begin(), s.end(), '\t'); };
    // Counting tabs is enough to keep text and header in step; a column added to only one of them
    // fails here.
    EXPECT_EQ(columns(line), columns(CUserCardIO::MarkText(m, true)));

    TrackStructure t;
    P2C_InitTrackStructure(&t);
    t.x = m.x;
    t.y = m.y;
    t.Course = 250;
    t.Speed = 61;
    t.WaterTemp = 164;
    // Nine days later gives a two-digit day, so both forms of the date column are covered.
    t.DateTime = 1717232400 + 9 * 86400;
    const std::string track = CUserCardIO::TrackText(t, false);
    EXPECT_EQ(track.rfind("Mon Jun 10 09:00:00 2024\t", 0), 0u) << track;
    EXPECT_NE(track.find("\t 6.1 kn\t250\u00B0T\t"), std::string::npos) << track;
    EXPECT_EQ(columns(track), columns(CUserCardIO::TrackText(t, true)));
}

TEST_F(UserCardIOTest, BackupIsTheWholeFileByteForByte) {
    Format();
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(1));
        ASSERT_TRUE(io->OpenWrite("MANY", 3));
        ASSERT_TRUE(io->WriteHeader());
        // Spans many 128-byte blocks; names with zero bytes in the records.
        for (int i = 0; i < 40; ++i) ASSERT_TRUE(io->WaypointToCard(NumberedWaypoint(i)));
        ASSERT_TRUE(io->CloseWrite());
    }
    // The reference bytes are read with cardstore's own calls, so the backup is not compared with
    // the result of its own reading code.
    std::vector<uint8_t> expected;
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(1));
        const int16_t h = FS_OpenR("MANY.003");
        ASSERT_GE(h, 0);
        for (uint16_t c = FS_Getc(h); c != 0xFFFF; c = FS_Getc(h))
            expected.push_back(static_cast<uint8_t>(c));
        FS_CloseR(h);
        // Reading to the end leaves an error number behind, which is dropped before the backup
        // starts.
        GetErrno();
    }
    // Guards the comparison below: the file must be long and must hold a zero byte, otherwise a
    // backup that stopped at the first zero could go unnoticed.
    ASSERT_GT(expected.size(), 1000u);
    ASSERT_NE(std::find(expected.begin(), expected.end(), 0), expected.end());

    const std::string target = m_Root.Path("MANY.003").string();
    auto io = Card();
    ASSERT_TRUE(io->SelectSlot(1));
    // The result is the byte count, checked against the reference before the contents are.
    EXPECT_EQ(io->BackupToDisk("MANY", target, 3), static_cast<long>(expected.size()));
    std::ifstream in(target, std::ios::binary);
    const std::vector<uint8_t> got((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(got, expected);
    ASSERT_FALSE(m_Boxes.empty());
    // A successful backup also uses the callback, and the last box carries the count in its
    // caption.
    EXPECT_EQ(m_Boxes.back().caption,
              std::to_string(expected.size()) + " characters written to HDD");

    // Removes the success box, so that the failure below can be counted on its own.
    m_Boxes.clear();
    EXPECT_EQ(io->BackupToDisk("NOTHERE", m_Root.Path("x.003").string(), 3), -1);
    ASSERT_EQ(m_Boxes.size(), 1u);
    EXPECT_EQ(m_Boxes[0].text, "File Not Found");
    // The open fails before the target is written, so no empty file appears on disk.
    EXPECT_FALSE(std::filesystem::exists(m_Root.Path("x.003")));
}

// OpenWrite cannot make such names because CardFileName filters them, so each file is written
// under a plain name and its directory entry is then changed in the card's memory.
TEST_F(UserCardIOTest, EntriesNamedWithAnyBytesOpenAsTheyAreAndOnlyThemselves) {
    Format();
    // Both names of a pair must fit the 8 bytes of the entry's name field.
    const std::pair<std::string, std::string> names[] = {
        {"QQCOLON", "B:X"}, {"QQSLASH", "../a/b"}, {"QQDOT", "A.003"}, {"QQCTRL", "x\x01y"}};
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(1));
        for (const auto& [plain, odd] : names) {
            ASSERT_TRUE(io->OpenWrite(plain, 3));
            ASSERT_TRUE(io->WriteHeader());
            CWaypoint w = NumberedWaypoint(0);
            // The plain name travels inside the file as the description, so after the renaming it
            // still tells which file was opened.
            w.note = plain;
            ASSERT_TRUE(io->WaypointToCard(w));
            ASSERT_TRUE(io->CloseWrite());
        }
    }
    // As another program may have named them: the entries' own bytes.
    std::vector<uint8_t>& image = m_Left.bytes();
    // Both names are padded with blanks to 8, so the search matches the entry's full name field
    // and the new name overwrites exactly that, leaving no tail of the old one.
    for (const auto& [plain, odd] : names) {
        std::string from = plain, to = odd;
        from.resize(8, ' ');
        to.resize(8, ' ');
        auto at = std::search(image.begin(), image.end(), from.begin(), from.end());
        ASSERT_NE(at, image.end()) << plain;
        std::copy(to.begin(), to.end(), at);
    }
    auto io = Card();
    ASSERT_TRUE(io->SelectSlot(1));
    // Starts as an error, so FS_OK afterwards must have been set by ListFiles.
    FsResult error = -1;
    const auto files = io->ListFiles(&error);
    EXPECT_EQ(error, FS_OK);
    std::vector<std::string> listed;
    for (const auto& f : files) listed.push_back(CUserCardIO::ListedName(f.name, f.type));
    // The type is added even when the name already looks typed: the entry "A.003" of type 3 is
    // listed as "A.003.003". The control byte shows as "?".
    EXPECT_EQ(listed, (std::vector<std::string>{"B:X.003", "../a/b.003", "A.003.003", "x?y.003"}));
    // Directory order is the order of writing, so files[i] belongs to names[i].
    for (size_t i = 0; i < files.size(); ++i) {
        const CUserCardIO::CardEntry& f = files[i];
        // Each opens by its entry and holds the mark written under it.
        ASSERT_GE(io->OpenRead(f.name, f.type), 0) << f.name;
        ASSERT_EQ(io->LoadStart(), FS_OK);
        MERStructure m;
        ASSERT_EQ(io->LoadMark(m), FS_OK);
        EXPECT_EQ(std::string(m.Description), names[i].first);
        io->CloseRead();
    }
    // "B:X" never reaches the other drive's "X", and no name picks a type.
    EXPECT_EQ(io->OpenRead("X", 3), CS_E_NOT_FOUND);
    // The entry "B:X" exists but with type 3, so asking for type 4 must not find it.
    EXPECT_EQ(io->OpenRead("B:X", 4), CS_E_NOT_FOUND);
    // An extension is dropped from the wanted name only, not from the entry's, so "A" does not
    // open the entry "A.003".
    EXPECT_EQ(io->OpenRead("A", 3), CS_E_NOT_FOUND);
    // OpenRead hands back its errors without a box, so three misses leave the list empty.
    EXPECT_TRUE(m_Boxes.empty());
}

TEST_F(UserCardIOTest, FullCardSaysDiskFullAndLeavesNoEntry) {
    Format();
    CRoute route;
    route.m_Name = "LONG";
    // More marks than the 128 KB card can take, so the write has to fail part-way.
    for (int i = 0; i < 4000; ++i)
        route.AddTurnMark(50 + i * 1e-4, -1, "A mark with a long name to fill");
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(1));
        // 0 means that the file was not completed, however many marks were already on the card.
        EXPECT_EQ(io->RouteToCard(route), 0);
    }
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back().text, "Disk Full");
    // The entry of the unfinished file must be gone, otherwise the card would stay full.
    EXPECT_TRUE(Listing("A:").empty());
}

TEST_F(UserCardIOTest, ExistingNameIsRefused) {
    Format();
    CRoute route;
    route.m_Name = "TWICE";
    route.AddTurnMark(50, -1, "a");
    auto io = Card();
    ASSERT_TRUE(io->SelectSlot(1));
    EXPECT_EQ(io->RouteToCard(route), 1);
    // The name is taken now, so the second write is refused rather than replacing the first.
    EXPECT_EQ(io->RouteToCard(route), 0);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back().text, "File already exists");
    // The refused write must not delete the file that was there before it.
    EXPECT_EQ(Listing("A:"), std::vector<std::string>{"TWICE.004"});
}

}  // namespace

namespace {

// The break in the middle must not end the reading: both conversions have to go past it to reach
// the last point.
TEST_F(UserCardIOTest, TrackOfAThousandPointsToPastTrackAndRoute) {
    Format();
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(2));
        // Written as the track recorder writes it, with a break half-way.
        const int16_t h = FS_OpenW("PASSAGE.8");
        ASSERT_GE(h, 0);
        HeaderFileStructure header;
        P2C_InitHeaderFileStructure(&header);
        // Minute, hour, year, month and day, with the year as its low byte: 2024 & 0xFF is 232.
        ASSERT_EQ(P2C_Do_Save_Start_DateTime(h, 0, 9, 2024 & 0xFF, 6, 1, &header), FS_OK);
        for (int i = 0; i < 1000; ++i) {
            if (i == 500) {
                ASSERT_EQ(P2C_Create_File_Add_Break(h), FS_OK);
            }
            TrackStructure p;
            P2C_InitTrackStructure(&p);
            ovDegree2Merc(50.7 + i * 1e-4, -1.3 - i * 1e-4, &p.y, &p.x);
            p.TrackPattern = 1;
            p.Speed = 60;
            p.Course = 250;
            // Points are 120 seconds apart, so the last is 999 * 120 = 119880 seconds after the
            // first.
            p.DateTime = 1717232400u + 120u * static_cast<uint32_t>(i);
            ASSERT_EQ(P2C_Track_File_Add_Data(h, &p), FS_OK) << i;
        }
        ASSERT_EQ(FS_CloseW(h), FS_OK);
    }
    // Each conversion reads the records to their end, so each needs a file opened anew. EXPECT is
    // used because ASSERT needs a function that returns nothing, and this one returns the object.
    auto open = [this] {
        auto io = Card();
        EXPECT_TRUE(io->SelectSlot(2));
        EXPECT_GE(io->OpenRead("PASSAGE.008", 8), 0);
        EXPECT_EQ(io->LoadStart(), FS_OK);
        EXPECT_EQ(io->GetFamily(), CUserCardIO::kTrackFamily);
        return io;
    };

    pasttracktest::TestTrack past;
    {
        auto io = open();
        // The break itself is not counted as a point.
        EXPECT_EQ(kvo::usercard::TrackToPastTrack(*io, *past.track), 1000);
    }
    ASSERT_EQ(past.track->Count(), 1000u);
    CPoo* last = past.track->GetLastPastTrackPoint();
    EXPECT_EQ(last->m_Time, 1717232400 + 120 * 999);
    // Point 999 lies 0.0999 degrees north of the start, at 50.7999; the tolerance covers the whole
    // units of the card.
    EXPECT_NEAR(last->m_Lat, 50.7 + 999e-4, 1e-5);

    CRoute route;
    {
        auto io = open();
        // Every twentieth point makes 50 marks, from 0 to 980, and the last point is added so that
        // the route ends where the track did.
        EXPECT_EQ(kvo::usercard::TrackToRoute(*io, route), 51);  // 0, 20, ..., 980 and 999
    }
    ASSERT_EQ(route.GetTurnMarkCount(), 51);
    EXPECT_EQ(route.TurnMarks().front()->m_Name, "TM-001");
    EXPECT_EQ(route.TurnMarks().back()->m_Name, "TM-051");
    EXPECT_NEAR(route.TurnMarks().back()->m_Lat, 50.7 + 999e-4, 1e-5);
    // The time of the point goes along with its position into the turn mark.
    EXPECT_EQ(route.TurnMarks().back()->m_PassedTime, 1717232400 + 120 * 999);
}

}  // namespace

namespace {

TEST_F(UserCardIOTest, CopyToTheOtherSlotIsTheWholeFileOnceOnly) {
    Format();
    {
        auto io = Card();
        ASSERT_TRUE(io->SelectSlot(1));
        ASSERT_TRUE(io->OpenWrite("MARKS", 3));
        ASSERT_TRUE(io->WriteHeader());
        for (int i = 0; i < 30; ++i) ASSERT_TRUE(io->WaypointToCard(NumberedWaypoint(i)));
        ASSERT_TRUE(io->CloseWrite());
        // The copy leaves slot 1 selected, so the same object can repeat it at once.
        EXPECT_EQ(io->CopyToOtherSlot("MARKS.003", 3), FS_OK);
        EXPECT_TRUE(m_Boxes.empty());
        // The first copy is kept and the second refused, as the other card already has the name.
        EXPECT_EQ(io->CopyToOtherSlot("MARKS.003", 3), CS_E_EXISTS);
        ASSERT_EQ(m_Boxes.size(), 1u);
        EXPECT_EQ(m_Boxes[0].text, "File already exists");
    }
    EXPECT_EQ(Listing("B:"), std::vector<std::string>{"MARKS.003"});
    auto io = Card();
    // Both cards' files are backed up to disk and compared there, which shows that the copy holds
    // the same bytes as its source.
    const std::filesystem::path left = m_Root.Path("left.003"), right = m_Root.Path("right.003");
    ASSERT_TRUE(io->SelectSlot(1));
    ASSERT_GT(io->BackupToDisk("MARKS", left.string(), 3), 1000);
    ASSERT_TRUE(io->SelectSlot(2));
    ASSERT_GT(io->BackupToDisk("MARKS", right.string(), 3), 1000);
    EXPECT_EQ(kvo::testing::ReadFileText(left), kvo::testing::ReadFileText(right));

    // Right to left, where the left card is too small for it: no entry stays.
    MemoryCard tiny(Row("PEROM 128 KB"));
    // This object's table replaces the one of io, so io must not be used from here on. It is
    // declared after the card and therefore ends first, taking its table out while the card still
    // exists.
    CUserCardIO small({tiny.device(), m_Right.device(), nullptr, nullptr},
                      [this](const std::string& text, const std::string& caption) {
                          m_Boxes.push_back({text, caption});
                      });
    // Only the new card is formatted; the right one keeps the file copied to it above.
    ASSERT_EQ(FS_Format("A:TINY"), FS_OK);
    CRoute route;
    route.m_Name = "BIG";
    for (int i = 0; i < 1500; ++i) route.AddTurnMark(50 + i * 1e-4, -1, "A mark with a long name");
    ASSERT_TRUE(small.SelectSlot(2));
    // The route must fit on the 256 KB card, or there would be nothing to copy.
    ASSERT_GT(small.RouteToCard(route), 0);
    ASSERT_TRUE(small.SelectSlot(1));
    // Takes up enough of the small card that the route no longer fits beside it, while the filler
    // itself must still be completed.
    ASSERT_TRUE(small.OpenWrite("FILLER", 4));
    ASSERT_TRUE(small.WriteHeader());
    for (int i = 0; i < 700; ++i) ASSERT_TRUE(small.WaypointToCard(NumberedWaypoint(i))) << i;
    ASSERT_TRUE(small.CloseWrite());
    ASSERT_TRUE(small.SelectSlot(2));
    // Earlier steps may have left boxes, and the last one must come from the copy.
    m_Boxes.clear();
    // The copy opens its target and then runs out of room, so the returned error is the one from
    // writing, not from cleaning up.
    EXPECT_EQ(small.CopyToOtherSlot("BIG", 4), CS_E_FULL);
    ASSERT_FALSE(m_Boxes.empty());
    EXPECT_EQ(m_Boxes.back().text, "Disk Full");
    ASSERT_TRUE(small.SelectSlot(1));
    // The half-written entry was deleted, so the name is free again on the small card.
    EXPECT_EQ(small.OpenRead("BIG", 4), CS_E_NOT_FOUND);
}

}  // namespace
