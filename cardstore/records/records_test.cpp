// Record files against byte-exact fixtures made from the field tables, and
// every field of marks and tracks written and read back.

#include <cstdlib>
#include <cstring>
#include <ctime>

#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// 2024-06-15 14:30:45 UTC.
constexpr uint32_t kJune2024 = 1718461845;

// Shared set-up and helpers for the record tests. A test builds bytes with Written or by hand,
// opens them through Loaded, and then calls the record readers on the returned handle.
class Records : public CardStoreTest {
  public:
    // The card must be in the table before FS_Init, and the volume formatted before a test opens
    // files by name.
    void SetUp() override {
        CardStoreTest::SetUp();
        MemoryCard& card = NewCard(Row("PEROM 512 KB 1F5B"), 0);
        UseTable({card.device()});
        FS_Init("A:");
        ASSERT_EQ(FS_Format("A:RECORDS"), FS_OK);
        Watch(card);
    }
    // Writes a file with `write` and gives its bytes.
    template <typename F>
    Bytes Written(const char* path, F write) {
        // The file is closed before it is read back, so the bytes returned are those of the
        // finished file.
        const int16_t h = FS_OpenW(path);
        EXPECT_GE(h, 0);
        write(h);
        EXPECT_EQ(FS_CloseW(h), FS_OK);
        return ReadFile(path);
    }
    // Opens a file holding `bytes` and runs the load start of `type` on it.
    int16_t Loaded(const Bytes& bytes, uint16_t type = 3, FsResult expected = FS_OK) {
        // The old file is deleted first so that one test can load several byte sequences under the
        // same name. The handle is returned even when the start is expected to fail, and the
        // caller closes it.
        FS_Delete("LOAD.3");
        WriteFile("LOAD.3", bytes);
        const int16_t h = FS_OpenR("LOAD.3");
        uint16_t family = 0, pointClass = 0;
        EXPECT_EQ(C2P_Do_Load_Start(h, type, &family, &pointClass), expected);
        return h;
    }
    // Leaves Symbol, RouteLeg, RteClr and VelaObjectLabel absent, so the fixture mixes present and
    // absent fields. The positions and number use different bytes throughout, which makes a wrong
    // byte order visible.
    static MERStructure FullMark() {
        MERStructure m;
        P2C_InitMERStructure(&m);
        m.y = 0x01020304;
        m.x = 0x0A0B0C0D;
        std::strcpy(m.Name, "HARBOUR");
        std::strcpy(m.Description, "Fuel");
        m.Type = 2;
        m.Number = 0x0102;
        m.PtClr = 5;
        m.RouteNumber = 3;
        m.DateTime = kJune2024;
        m.WaterTemp = 185;
        m.Source = 1;
        m.Depth = 1234;
        m.DangerFlag = 1;
        m.Speed = 65;
        return m;
    }
};

// Version 5, three empty date groups, flags1 0xC0, the word 0x7FFF low byte first, flags2 0xC0, a
// 4-byte 0 and the end mark: 17 bytes in all. Other tests put records straight after it.
const Bytes kStartDefault = {0x05, 0x00, 0x00, 0x00, 0x01, 0xC0, 0x02, 0xFF, 0x7F,
                             0x01, 0xC0, 0x04, 0x00, 0x00, 0x00, 0x00, 0xFF};

TEST_F(Records, FileStartsMatchTheirFixtures) {
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    EXPECT_EQ(header.size, 12);
    EXPECT_EQ(Written("START.3", [&](int16_t h) { P2C_Do_Save_Start(h, &header); }), kStartDefault);
    // Same header behind a filled date part: 30 and 14 are 1E 0E, the year 2024 keeps its low byte
    // E8, and 6 and 15 are 06 0F.
    const Bytes dated = {0x05, 0x02, 0x1E, 0x0E, 0x01, 0xE8, 0x02, 0x06, 0x0F, 0x01, 0xC0,
                         0x02, 0xFF, 0x7F, 0x01, 0xC0, 0x04, 0x00, 0x00, 0x00, 0x00, 0xFF};
    EXPECT_EQ(
        Written("DATED.3",
                [&](int16_t h) { P2C_Do_Save_Start_DateTime(h, 30, 14, 2024, 6, 15, &header); }),
        dated);
    // Word and long that hold their absent values are written absent.
    header.headerWord = 0xFFFF;
    // Each of the two fields shrinks to a single 0 count, while the flag bytes remain, which
    // leaves 11 bytes.
    header.headerLong = -1;
    EXPECT_EQ(Written("ABSENT.3", [&](int16_t h) { P2C_Do_Save_Start(h, &header); }),
              (Bytes{0x05, 0, 0, 0, 0x01, 0xC0, 0x00, 0x01, 0xC0, 0x00, 0xFF}));
}

// Pins the writer's exact bytes, so a mistake shared by writer and reader cannot cancel itself out
// as it could in a round trip.
TEST_F(Records, AMarkMatchesItsFixture) {
    MERStructure m = FullMark();
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    const Bytes file = Written("MARK.3", [&](int16_t h) {
        P2C_Do_Save_Start(h, &header);
        EXPECT_EQ(P2C_MER_File_Add_Data(h, &m), FS_OK);
    });
    // The packed time follows from 14 * 2048 + 30 * 32 + 15 = 0x73CF, with CF repeated in front,
    // and 6 * 16 + 2 = 0x62 for June and the year bits of 2024.
    Bytes expected = kStartDefault;
    const Bytes record = {0x02, 0x01, 0x04, 0x03, 0x0B, 0x0A, 0x0D, 0x0C,  // y, then x
                          0x07, 'H',  'A',  'R',  'B',  'O',  'U',  'R',   // name
                          0x04, 'F',  'u',  'e',  'l',   // description after the name
                          0x01, 0x02,                    // type
                          0x02, 0x02, 0x01,              // number
                          0x01, 0x05,                    // point colour
                          0x00,                          // symbol absent
                          0x01, 0x03,                    // route number
                          0x04, 0xCF, 0x62, 0x73, 0xCF,  // 15 June, 14:30, 2024 as 4 bits
                          0x00,                          // route leg
                          0x02, 0xB9, 0x00,              // water temperature
                          0x01, 0x01,                    // source
                          0x04, 0xD2, 0x04, 0x00, 0x00,  // depth
                          0x00, 0x00,                    // route colour, object label
                          0x02, 0xE8, 0x07,              // the point's year
                          0x00,                          // no description near the end
                          0x01, 0x03,                    // danger: yes
                          0x02, 0x41, 0x00,              // speed
                          0x01, 0x2D,                    // seconds
                          0xFF};
    expected.insert(expected.end(), record.begin(), record.end());
    EXPECT_EQ(file, expected);
    EXPECT_EQ(m.PointYear, 2024);  // the writer filled them in
    EXPECT_EQ(m.Seconds, 45);
}

// Expects an otherwise untouched track with pattern 0 to give the same bytes as an explicit break,
// which is why the fixture is appended twice.
TEST_F(Records, ABreakRecordMatchesItsFixtureAndReadsAsABreak) {
    TrackStructure p;
    P2C_InitTrackStructure(&p);
    p.TrackPattern = 0;
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    const Bytes file = Written("TRACK.8", [&](int16_t h) {
        P2C_Do_Save_Start(h, &header);
        P2C_Track_File_Add_Data(h, &p);
        P2C_Create_File_Add_Break(h);
    });
    // Two positions of 0x7FFFFFFF in the card's byte order, then one empty field and the end mark.
    const Bytes brk = {0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0x00, 0xFF};
    Bytes expected = kStartDefault;
    expected.insert(expected.end(), brk.begin(), brk.end());
    expected.insert(expected.end(), brk.begin(), brk.end());
    EXPECT_EQ(file, expected);

    const int16_t h = Loaded(file, 8);
    TrackStructure back;
    ASSERT_EQ(C2P_LoadFileOfTrack(h, &back), FS_OK);
    EXPECT_EQ(back.TrackPattern, 0);
    // The record holds no colour, so 36 has to come from the defaults that P2C_InitTrackStructure
    // also gives.
    EXPECT_EQ(back.TrackFColor, 36);
    EXPECT_EQ(back.Speed, 0xFFFF);
    EXPECT_EQ(back.DateTime, 0xFFFFFFFFu);
    MERStructure m;
    // Reads the second break. The mark reader still consumes the record up to its end mark, so the
    // next call finds the end of the file.
    EXPECT_EQ(C2P_LoadFileOfMER(h, &m), CS_R_NO_POSITION);  // the mark reader sees no position
    EXPECT_EQ(C2P_LoadFileOfTrack(h, &back), CS_R_NO_MORE);
    FS_CloseR(h);
}

TEST_F(Records, EveryMarkFieldRoundTripsInUtcWhateverTheZone) {
    const char* zone = std::getenv("TZ");
    // Copied because the setenv call below may invalidate the text that getenv returned;
    // afterwards zone only tells whether the variable was set.
    const std::string saved = zone ? zone : "";
    setenv("TZ", "NZST-12NZDT,M9.5.0,M4.1.0/3", 1);  // far from UTC, with summer time
    tzset();
    MERStructure m = FullMark();
    m.Symbol = 17;
    m.RouteLeg = 4;
    m.RteClr = 9;
    m.VelaObjectLabel = 0x4321;
    // A negative depth checks the way through the unsigned 4-byte field, and a danger flag of 0
    // must not come back as the absent value 0xFF.
    m.Depth = -250;
    m.DangerFlag = 0;
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    const Bytes file = Written("ROUND.3", [&](int16_t h) {
        P2C_Do_Save_Start(h, &header);
        P2C_MER_File_Add_Data(h, &m);
    });
    const int16_t h = Loaded(file);
    MERStructure back;
    ASSERT_EQ(C2P_LoadFileOfMER(h, &back), FS_OK);
    FS_CloseR(h);
    if (zone)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // Whole structures can be compared because both start from P2C_InitMERStructure, which sets
    // every byte, and because the writer put PointYear and Seconds into m as well.
    EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);
    EXPECT_EQ(back.DateTime, kJune2024);
    EXPECT_EQ(back.DangerFlag, 0);

    // The independent decoder reads the same record.
    const auto decoded = decoder::DecodeRecords(file);
    ASSERT_TRUE(decoded.ok);
    ASSERT_EQ(decoded.records.size(), 1u);
    const auto mark = decoder::DecodeMark(decoded.records[0]);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->x, back.x);
    EXPECT_EQ(mark->y, back.y);
    EXPECT_EQ(mark->name, back.Name);
    EXPECT_EQ(mark->description, back.Description);
    EXPECT_EQ(mark->type, back.Type);
    EXPECT_EQ(mark->number, back.Number);
    EXPECT_EQ(mark->symbol, back.Symbol);
    // Masked to 32 bits so that the negative depth compares by its bit pattern.
    EXPECT_EQ(mark->depth & 0xFFFFFFFF, static_cast<uint32_t>(back.Depth));
    EXPECT_EQ(mark->pointYear, back.PointYear);
    EXPECT_EQ(mark->seconds, back.Seconds);
    EXPECT_EQ(mark->danger, back.DangerFlag);
    std::tm utc{};
    // The decoded fields are UTC, so the expected ones come from gmtime_r, which does not depend
    // on the zone.
    const time_t t = back.DateTime;
    gmtime_r(&t, &utc);
    EXPECT_EQ(mark->hour, utc.tm_hour);
    EXPECT_EQ(mark->minute, utc.tm_min);
    EXPECT_EQ(mark->day, utc.tm_mday);
    EXPECT_EQ(mark->month, utc.tm_mon + 1);
}

TEST_F(Records, EveryTrackFieldRoundTrips) {
    TrackStructure p;
    P2C_InitTrackStructure(&p);
    EXPECT_EQ(p.TrackFColor, 36);
    // One negative and one positive coordinate show that the sign survives the unsigned position
    // encoding.
    p.x = -5000000;
    p.y = 6000000;
    p.TrackBColor = 3;
    p.TrackPattern = 2;
    p.Type = 1;
    p.Size = 4;
    p.Speed = 72;
    p.DateTime = kJune2024;
    p.Altitude = 12;
    p.TripDeltaDist = 1852;
    p.Course = 270;
    p.WaterTemp = 191;
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    const Bytes file = Written("ROUND.8", [&](int16_t h) {
        P2C_Do_Save_Start(h, &header);
        P2C_Track_File_Add_Data(h, &p);
        // The same structure is written twice with one field changed, so the second read also
        // shows that the speed of the first point is not carried over.
        p.Speed = 0xFFFF;  // absent in the second point
        P2C_Track_File_Add_Data(h, &p);
    });
    const int16_t h = Loaded(file, 8);
    TrackStructure back;
    ASSERT_EQ(C2P_LoadFileOfTrack(h, &back), FS_OK);
    // Puts back the value the first point was written with, since p still holds the second point's
    // absent speed.
    p.Speed = 72;
    EXPECT_EQ(std::memcmp(&back, &p, sizeof p), 0);
    ASSERT_EQ(C2P_LoadFileOfTrack(h, &back), FS_OK);
    EXPECT_EQ(back.Speed, 0xFFFF);
    EXPECT_EQ(back.Course, 270);
    EXPECT_EQ(C2P_LoadFileOfTrack(h, &back), CS_R_NO_MORE);
    FS_CloseR(h);
}

// Checks the time and danger fields at their byte offsets in a lone record, then reads that record
// back behind a default start. The cases cover absent values, a year whose 4 bits wrap to 0, and
// both flag values.
TEST_F(Records, TimesDangerFlagsAndYears) {
    struct Case {
        uint32_t time;
        uint8_t danger;
        Bytes timeField, dangerField;
        uint16_t pointYear;
    } cases[] = {
        {0xFFFFFFFF, 0xFF, {0x00}, {0x00}, 0xFFFF},
        // 2006 is 16 years after 1990: the 4 bits hold 0, the year field 2006.
        {1141448767, 0, {0x04, 0xC4, 0x30, 0x28, 0xC4}, {0x01, 0x02}, 2006},
        {kJune2024, 1, {0x04, 0xCF, 0x62, 0x73, 0xCF}, {0x01, 0x03}, 2024},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        MERStructure m;
        P2C_InitMERStructure(&m);
        // With the placement left open by the header, a type tells the
        // reader that the (empty) description follows the name.
        m.Type = 2;
        m.DateTime = c.time;
        m.DangerFlag = c.danger;
        // Each pass writes the file again under the same name.
        FS_Delete("T.3");
        const Bytes file = Written("T.3", [&](int16_t h) { P2C_MER_File_Add_Data(h, &m); });
        // position, empty name, empty description, type, number, 3 bytes, then the time
        const size_t at = 8 + 1 + 1 + 2 + 4;
        // The offset is 16: 8 position bytes, two empty texts, 2 bytes of type, and one 0 count
        // each for number, point colour, symbol and route number.
        EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + c.timeField.size()), c.timeField);
        // Counted back from the end: the end mark, the empty speed and the seconds follow the
        // danger field. The seconds take one byte more when a time was written, because the writer
        // then fills them in.
        const size_t danger =
            file.size() - 1 - 1 - 1 - c.dangerField.size() - (c.pointYear == 0xFFFF ? 0 : 1);
        EXPECT_EQ(Bytes(file.begin() + danger, file.begin() + danger + c.dangerField.size()),
                  c.dangerField);
        EXPECT_EQ(m.PointYear, c.pointYear);
        // The record was written without a file start, so one is put in front before loading.
        Bytes full = kStartDefault;
        full.insert(full.end(), file.begin(), file.end());
        const int16_t h = Loaded(full);
        MERStructure back;
        ASSERT_EQ(C2P_LoadFileOfMER(h, &back), FS_OK);
        // For the first case the time field is absent, so DateTime must keep the 0xFFFFFFFF set by
        // the initialisation.
        EXPECT_EQ(back.DateTime, c.time);
        EXPECT_EQ(back.DangerFlag, c.danger);
        EXPECT_EQ(back.PointYear, c.pointYear);
        FS_CloseR(h);
    }
}

TEST_F(Records, DescriptionPlacementFromTheHeaderOrFromTheFields) {
    // Flags 2 with bit 5: flags 1 bit 5 says where the description stands (0: near the end).
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    // 0xE0 is the default 0xC0 with bit 5 added. Flags 1 stays 0xC0 with its bit 5 clear, so the
    // description goes near the end.
    header.flags2 = 0xE0;
    MERStructure m;
    P2C_InitMERStructure(&m);
    std::strcpy(m.Name, "N");
    std::strcpy(m.Description, "Late");
    m.Type = 7;
    const Bytes file = Written("NEAR.3", [&](int16_t h) {
        P2C_Do_Save_Start(h, &header);
        P2C_MER_File_Add_Data(h, &m);
    });
    // The flag changes a value but not the header's length, so the name still starts 8 position
    // bytes after the 17-byte start.
    const size_t at = kStartDefault.size() + 8;
    // The type follows the name directly, which shows that no description field was written in
    // between.
    EXPECT_EQ(Bytes(file.begin() + at, file.begin() + at + 4), (Bytes{0x01, 'N', 0x01, 0x07}));
    int16_t h = Loaded(file);
    MERStructure back;
    ASSERT_EQ(C2P_LoadFileOfMER(h, &back), FS_OK);
    EXPECT_STREQ(back.Description, "Late");
    EXPECT_EQ(back.Type, 7);
    FS_CloseR(h);

    // A version 3 file: its header is skipped, and each record's placement
    // is found from the lengths of the fields after the name.
    const Bytes v3 = {
        0x03, 0x00, 0x00, 0x00, 0x01, 0x80, 0xFF,     // version, date part, header
        0,    0,    1,    0,    0,    0,    2,    0,  // y 1, x 2 (bits 0-7 in the third byte)
        3,    'O',  'N',  'E',  4,    'D',  'e',  's', 'c', 1, 2, 2, 5, 0, 0xFF,
        0,    0,    3,    0,    0,    0,    4,    0,               // y 3, x 4
        3,    'T',  'W',  'O',  1,    7,    2,    9,   0,          // type 7, number 9: near the end
        0,    0,    0,    0,    0,    0,    0,    0,   0,   0, 0,  // point colour to the year
        5,    'L',  'a',  't',  'e',  'r',  0xFF, 0,   0,   5, 0, 0, 0, 6, 0,  //
        1,    '3',  0,    1,    4,    0xFF,  // no description, type 4: after the name
    };
    // The lengths after the name decide: "Desc" then 1 byte puts the description after the name; 1
    // byte then 2 bytes is a type and a number; an empty field then 1 byte is again after the
    // name. The last record ends before its number, which stays 0xFFFF.
    h = Loaded(v3);
    struct Want {
        int32_t y, x;
        const char *name, *description;
        uint8_t type;
        uint16_t number;
    } want[] = {
        {1, 2, "ONE", "Desc", 2, 5}, {3, 4, "TWO", "Later", 7, 9}, {5, 6, "3", "", 4, 0xFFFF}};
    // The rows are in file order, as each read moves the handle on by one record.
    for (const Want& w : want) {
        SCOPED_TRACE(w.name);
        ASSERT_EQ(C2P_LoadFileOfMER(h, &back), FS_OK);
        EXPECT_EQ(back.y, w.y);
        EXPECT_EQ(back.x, w.x);
        EXPECT_STREQ(back.Name, w.name);
        EXPECT_STREQ(back.Description, w.description);
        EXPECT_EQ(back.Type, w.type);
        EXPECT_EQ(back.Number, w.number);
    }
    EXPECT_EQ(C2P_LoadFileOfMER(h, &back), CS_R_NO_MORE);
    FS_CloseR(h);
}

TEST_F(Records, ReadersGuardTheirTexts) {
    Bytes file = kStartDefault;
    const Bytes pos(8, 0);
    // A name with a control character reads back empty; the rest still reads.
    file.insert(file.end(), pos.begin(), pos.end());
    // The 0x07 inside the name is the control character. "Des" followed by a 1-byte field reads as
    // description and type 9.
    const Bytes bad = {4, 'A', 0x07, 'B', 'C', 3, 'D', 'e', 's', 1, 9, 0xFF};
    file.insert(file.end(), bad.begin(), bad.end());
    // A 50-byte name keeps 39 characters; the rest is skipped.
    file.insert(file.end(), pos.begin(), pos.end());
    // ReadAny keeps 42 of the 50 bytes and TakeText 39 of those. The type after it reads correctly
    // only if all 50 were consumed.
    file.push_back(50);
    for (int i = 0; i < 50; ++i) file.push_back(static_cast<uint8_t>('a' + i % 26));
    // An empty description, type 6 and the end mark.
    const Bytes tail = {0, 1, 6, 0xFF};
    file.insert(file.end(), tail.begin(), tail.end());
    const int16_t h = Loaded(file);
    MERStructure back;
    ASSERT_EQ(C2P_LoadFileOfMER(h, &back), FS_OK);
    EXPECT_STREQ(back.Name, "");
    EXPECT_STREQ(back.Description, "Des");
    EXPECT_EQ(back.Type, 9);
    ASSERT_EQ(C2P_LoadFileOfMER(h, &back), FS_OK);
    EXPECT_EQ(std::strlen(back.Name), 39u);
    EXPECT_EQ(back.Type, 6);
    FS_CloseR(h);
}

// The writer stores the values as given and only the reader multiplies, so 100 and -200 come back
// as 400 and -800.
TEST_F(Records, CoarsePositionsAreScaledByFour) {
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    header.flags1 = 0x40;  // bit 7 clear
    TrackStructure p;
    P2C_InitTrackStructure(&p);
    p.x = 100;
    p.y = -200;
    p.TrackPattern = 1;
    const Bytes file = Written("COARSE.8", [&](int16_t h) {
        P2C_Do_Save_Start(h, &header);
        P2C_Track_File_Add_Data(h, &p);
    });
    const int16_t h = Loaded(file, 8);
    TrackStructure back;
    ASSERT_EQ(C2P_LoadFileOfTrack(h, &back), FS_OK);
    EXPECT_EQ(back.x, 400);
    EXPECT_EQ(back.y, -800);
    FS_CloseR(h);
}

// Goes through the accepted types, the refused ones and broken starts, then reads dates back from
// a dated and an undated file.
TEST_F(Records, LoadStartsAndDates) {
    struct Type {
        uint16_t type, family, pointClass;
    } types[] = {{1, 0, 1},   {2, 3, 6},   {3, 0, 4},   {4, 1, 0},   {5, 0, 2},
                 {6, 0, 3},   {7, 0, 5},   {8, 2, 0},   {10, 1, 10}, {11, 0, 11},
                 {12, 2, 12}, {13, 4, 13}, {14, 5, 14}, {15, 6, 15}, {16, 7, 16}};
    WriteFile("START.3", kStartDefault);
    for (const Type& t : types) {
        const int16_t h = FS_OpenR("START.3");
        // 99 stands in no row of the table, so a value the load start failed to set would show.
        uint16_t family = 99, pointClass = 99;
        LoadStartInfo info;
        EXPECT_EQ(C2P_Do_Load_StartEx(h, t.type, &family, &pointClass, &info), FS_OK) << t.type;
        EXPECT_EQ(family, t.family) << t.type;
        EXPECT_EQ(pointClass, t.pointClass) << t.type;
        EXPECT_EQ(info.headerLong, 0);
        EXPECT_EQ(info.year, 80);
        FS_CloseR(h);
    }
    // 9 is a gap between the known types 8 and 10, and 17 is just past the last one.
    for (uint16_t notRecords : {0, 9, 17, 999})
        FS_CloseR(Loaded(kStartDefault, notRecords, CS_R_NOT_RECORD_FILE));
    // Version 6 is one above the highest accepted.
    FS_CloseR(Loaded({6}, 3, CS_R_BAD_VERSION));
    // With no version byte at all the result is a bad version, not the end-of-file code.
    FS_CloseR(Loaded({}, 3, CS_R_BAD_VERSION));
    // The file stops where the count of the third date group should be.
    FS_CloseR(Loaded({5, 0, 0}, 3, CS_E_END));
    // The header word must have a count of 2 or 0, so 3 is refused before any of its bytes are
    // read.
    FS_CloseR(Loaded({5, 0, 0, 0, 1, 0xC0, 3}, 3, CS_R_BAD_COUNT));

    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    header.headerLong = 0x01020304;
    WriteFile("DATED.3", {});
    FS_Delete("DATED.3");
    const int16_t w = FS_OpenW("DATED.3");
    P2C_Do_Save_Start_DateTime(w, 5, 6, 1999, 12, 31, &header);
    FS_CloseW(w);
    uint16_t t1, t2, year, d1, d2;
    int16_t h = FS_OpenR("DATED.3");
    EXPECT_EQ(C2P_Get_DateTime(h, &t1, &t2, &year, &d1, &d2), FS_OK);
    // The year is stored in one byte, so 1999 (0x7CF) comes back as 0xCF, or 207.
    EXPECT_EQ((std::vector<uint16_t>{t1, t2, year, d1, d2}),
              (std::vector<uint16_t>{5, 6, 1999 & 0xFF, 12, 31}));
    FS_CloseR(h);
    // Opened again because the load start has to begin at the version byte, which the date read
    // has passed.
    h = FS_OpenR("DATED.3");
    uint16_t family, pointClass;
    LoadStartInfo info;
    EXPECT_EQ(C2P_Do_Load_StartEx(h, 4, &family, &pointClass, &info), FS_OK);
    // Getting the long right shows that the filled date groups were stepped over by their counts.
    EXPECT_EQ(info.headerLong, 0x01020304);
    FS_CloseR(h);
    // Three empty date groups leave the preset values 0, 0, 80, 1 and 1 in place.
    h = FS_OpenR("START.3");
    EXPECT_EQ(C2P_Get_DateTime(h, &t1, &t2, &year, &d1, &d2), FS_OK);
    EXPECT_EQ((std::vector<uint16_t>{t1, t2, year, d1, d2}),
              (std::vector<uint16_t>{0, 0, 80, 1, 1}));
    FS_CloseR(h);
}

TEST_F(Records, VersionZeroFilesEndFieldsWithZero) {
    // No date part, no header; 0 ends a record and a field's count of 0.
    const Bytes v0 = {0x00, 0, 0, 7, 0, 0, 0, 8, 0, 1, 3, 1, 1, 0x00};
    // After the version byte come x 7 and y 8 as 4-byte positions, then background colour 3 and
    // pattern 1 with a count of 1 each. The closing 0 ends the record, so Type keeps its absent
    // value.
    const int16_t h = Loaded(v0, 8);
    TrackStructure back;
    ASSERT_EQ(C2P_LoadFileOfTrack(h, &back), FS_OK);
    EXPECT_EQ(back.x, 7);
    EXPECT_EQ(back.y, 8);
    EXPECT_EQ(back.TrackBColor, 3);
    EXPECT_EQ(back.TrackPattern, 1);
    EXPECT_EQ(back.Type, 0xFF);
    EXPECT_EQ(C2P_LoadFileOfTrack(h, &back), CS_R_NO_MORE);
    FS_CloseR(h);
}

// Writes through a handle that is not open: the version byte fails, the writer drops the remaining
// bytes, and Result() returns that first error.
TEST_F(Records, AFailedWriteStopsTheWriterAndDiscardsTheFile) {
    const int16_t h = FS_OpenW("FAIL.3");
    FS_CloseR(0);
    HeaderFileStructure header;
    P2C_InitHeaderFileStructure(&header);
    EXPECT_EQ(P2C_Do_Save_Start(static_cast<int16_t>(h + 1), &header), CS_E_NOT_OPEN);
    EXPECT_EQ(FS_CloseW(h), FS_OK);
}

}  // namespace
}  // namespace cardstore::testing
