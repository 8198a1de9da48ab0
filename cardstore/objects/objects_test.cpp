// Line, area, raw and tag objects against fixtures from their layouts.

#include <cstring>

#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

using Bytes = std::vector<uint8_t>;

// Checks the stored bytes of line, area, raw and tag objects and then reads them back. Each test
// works on a freshly formatted card: Written runs a lambda on a new file and returns the file's
// bytes, and Open gives a handle to read from. Start and the load start inside Open belong
// together, because the first writes the version 5 header and the second reads it and sets the
// version state the object readers depend on. A file written without Start is opened with
// loadStart false.
class Objects : public CardStoreTest {
  public:
    void SetUp() override {
        CardStoreTest::SetUp();
        MemoryCard& card = NewCard(Row("PEROM 256 KB"), 0);
        UseTable({card.device()});
        FS_Init("A:");
        ASSERT_EQ(FS_Format("A:OBJECTS"), FS_OK);
        Watch(card);
    }
    // Returns the whole file, including the header if the lambda called Start. The delete at the
    // top lets a test use the same path twice; its result is ignored because there is usually
    // nothing to delete.
    template <typename F>
    Bytes Written(const char* path, F write) {
        FS_Delete(path);
        const int16_t h = FS_OpenW(path);
        EXPECT_GE(h, 0);
        write(h);
        EXPECT_EQ(FS_CloseW(h), FS_OK);
        return ReadFile(path);
    }
    // Opens `path` after a load start of a version 5 file, or at its start.
    static int16_t Open(const char* path, bool loadStart) {
        const int16_t h = FS_OpenR(path);
        // Moves the handle past the header to the first object. In the version 5 state a count of
        // 0 means an absent field; in version 0 it ends the object.
        if (loadStart) {
            uint16_t family, pointClass;
            EXPECT_EQ(C2P_Do_Load_Start(h, 1, &family, &pointClass), FS_OK);
        }
        return h;
    }
    static void Start(int16_t h) {
        HeaderFileStructure header;
        P2C_InitHeaderFileStructure(&header);
        P2C_Do_Save_Start(h, &header);
    }
};

TEST_F(Objects, RawHeadersMatchTheirFixtures) {
    RawHeader raw;
    FS_InitRawHeader(&raw);
    EXPECT_EQ(raw.kind, -1);
    EXPECT_EQ(raw.longValue, -1);
    EXPECT_EQ(raw.kindParameter, 1);
    // Traced: the constant 6 gives 02 06 00 and the parameter 02 01 00; kind and longValue are -1,
    // so each is a single 0, and 0xFF closes the header.
    EXPECT_EQ(Written("RAW.9", [&](int16_t h) { FS_RawWriteHeader(h, &raw); }),
              (Bytes{0x02, 0x06, 0x00, 0x02, 0x01, 0x00, 0x00, 0x00, 0xFF}));
    // Kind 1 is the one kind whose parameter is stored as given, here 0x0203 as 02 03 02.
    RawHeader one{1, 0x11223344, 0x0203};
    const Bytes data = {9, 8, 7};
    EXPECT_EQ(Written("RAW1.9",
                      [&](int16_t h) {
                          Start(h);
                          FS_RawWriteHeader(h, &one);
                          FS_RawWrite(h, data.data(), 3);
                      }),
              ([] {
                  // These 17 bytes are the header written by Start; the raw header and the plain
                  // bytes 9, 8, 7 follow it.
                  Bytes b = {0x05, 0,    0,    0, 0x01, 0xC0, 0x02, 0xFF, 0x7F,
                             0x01, 0xC0, 0x04, 0, 0,    0,    0,    0xFF};
                  const Bytes rest = {0x02, 0x06, 0x00, 0x02, 0x03, 0x02, 0x02, 0x01, 0x00,
                                      0x04, 0x44, 0x33, 0x22, 0x11, 0xFF, 9,    8,    7};
                  b.insert(b.end(), rest.begin(), rest.end());
                  return b;
              })());

    int16_t h = Open("RAW.9", false);
    RawHeader back;
    FS_InitRawHeader(&back);
    back.kindParameter = 77;
    // The four fields are read, but in this state 0xFF does not close the header, so the skip runs
    // to the end of the file.
    EXPECT_EQ(FS_RawReadHeader(h, &back), CS_R_NO_MORE);  // version 0 state: 0 is the end mark
    FS_CloseR(h);
    h = Open("RAW1.9", true);
    FS_InitRawHeader(&back);
    ASSERT_EQ(FS_RawReadHeader(h, &back), FS_OK);
    EXPECT_EQ(back.kind, 1);
    EXPECT_EQ(back.kindParameter, 0x0203);
    EXPECT_EQ(back.longValue, 0x11223344);
    uint8_t in[3];
    // The data begins right after the header's end mark, with no count of its own, so the caller
    // has to know how much to read.
    EXPECT_EQ(FS_RawRead(h, in, 3), FS_OK);
    EXPECT_EQ(Bytes(in, in + 3), data);
    EXPECT_EQ(FS_RawRead(h, in, 1), CS_E_END);
    FS_CloseR(h);
}

TEST_F(Objects, ARawHeaderOfKindMinusOneLeavesTheCallersValues) {
    Written("RAWM.9", [&](int16_t h) {
        Start(h);
        RawHeader raw;
        FS_InitRawHeader(&raw);
        FS_RawWriteHeader(h, &raw);
    });
    const int16_t h = Open("RAWM.9", true);
    RawHeader back;
    FS_InitRawHeader(&back);
    // Overwritten with 1 by the read, because the writer stores 1 for each kind other than 1. The
    // other two fields were absent and keep their initial -1.
    back.kindParameter = 5;
    ASSERT_EQ(FS_RawReadHeader(h, &back), FS_OK);
    EXPECT_EQ(back.kind, -1);
    EXPECT_EQ(back.longValue, -1);
    EXPECT_EQ(back.kindParameter, 1);
    FS_CloseR(h);
}

TEST_F(Objects, TagsMatchTheirFixturesAndTheTable) {
    Tag word{25, {0x1234}};
    Tag flag{3, {1}};
    Tag depth{28, {}};
    // 12.5 as a float is 0x41480000, stored low byte first as 00 00 48 41. Its tag has a scale of
    // 10, so it is checked as 125 against a maximum of 1000.
    depth.value.f = 12.5f;
    EXPECT_EQ(Written("TAGS.9",
                      [&](int16_t h) {
                          EXPECT_EQ(FS_SaveWordTag(h, &word), FS_OK);
                          EXPECT_EQ(FS_SaveByteTag(h, &flag), FS_OK);
                          EXPECT_EQ(FS_SaveFloatTag(h, &depth), FS_OK);
                          EXPECT_EQ(FS_SaveEndTag(h), FS_OK);
                      }),
              (Bytes{0x19, 0x00, 0x34, 0x12, 0x03, 0x00, 0x01, 0x1C, 0x00, 0x00, 0x00, 0x48, 0x41,
                     0xFF, 0xFF}));
    const int16_t h = FS_OpenR("TAGS.9");
    Tag t;
    // Needed before each read, since a read replaces only as many low bytes as the tag is wide.
    // Without it the byte 1 read after 0x1234 would give 0x1201.
    FS_InitTag(&t);
    ASSERT_EQ(FS_ReadTag(h, &t), FS_OK);
    EXPECT_EQ(t.number, 25);
    EXPECT_EQ(t.value.u, 0x1234u);
    FS_InitTag(&t);
    ASSERT_EQ(FS_ReadTag(h, &t), FS_OK);
    EXPECT_EQ(t.value.u, 1u);
    FS_InitTag(&t);
    ASSERT_EQ(FS_ReadTag(h, &t), FS_OK);
    EXPECT_EQ(t.value.f, 12.5f);
    EXPECT_EQ(FS_ReadTag(h, &t), CS_R_NO_MORE);
    // The end tag has been consumed by the read before, so this one meets the end of the file.
    EXPECT_EQ(FS_ReadTag(h, &t), CS_E_END);
    FS_CloseR(h);

    TagInfo info;
    ASSERT_EQ(FS_GetTagInfo(37, &info), FS_OK);
    EXPECT_EQ(info.kind, 3);
    EXPECT_EQ(info.maximum, 1);
    ASSERT_EQ(FS_GetTagInfo(32, &info), FS_OK);
    EXPECT_EQ(info.kind, 4);
    // The bound is in tenths: 500 with a scale of 10 allows values up to 50.0.
    EXPECT_EQ(info.maximum, 500);
    EXPECT_EQ(info.scale, 10);
    // 38 is the first number past the table and gives the same code as a null pointer.
    EXPECT_EQ(FS_GetTagInfo(38, &info), CS_E_NULL);
}

TEST_F(Objects, TagsOutsideTheirEntryAreRefused) {
    const Bytes none = Written("BAD.9", [&](int16_t h) {
        Tag t{0, {101}};
        // Tag 0 allows 0 to 100, so 101 is the first value refused.
        EXPECT_EQ(FS_SaveByteTag(h, &t), CS_E_TAG_RANGE);
        t.value.u = 100;
        EXPECT_EQ(FS_SaveWordTag(h, &t), CS_E_TAG_RANGE);  // tag 0 holds a byte
        t.number = 38;
        EXPECT_EQ(FS_SaveByteTag(h, &t), CS_E_NULL);
        Tag f{30, {}};
        f.value.f = 10.5f;  // above 100 tenths
        EXPECT_EQ(FS_SaveFloatTag(h, &f), CS_E_TAG_RANGE);
        // A long and a float are both four bytes wide, yet the saver must match the tag's kind,
        // not just its width.
        EXPECT_EQ(FS_SaveLongTag(h, &f), CS_E_TAG_RANGE);
    });
    // The checks come before the first byte is written, so five refused saves leave an empty file.
    EXPECT_TRUE(none.empty());
    struct Range {
        uint16_t tag;
        uint32_t value;
        uint8_t inside;
    } ranges[] = {{0, 100, 1},   {0, 101, 0},   {24, 1, 1}, {24, 2, 0}, {25, 65535, 1},
                  {29, 1001, 0}, {36, 1000, 1}, {38, 0, 0}, {99, 0, 0}};
    for (const Range& r : ranges) EXPECT_EQ(FS_CheckTagRange(r.tag, r.value), r.inside) << r.tag;
    float f = 50.0f;
    uint32_t bits;
    // The range check takes the raw 32 bits of a float, so the bits are copied; a plain conversion
    // would pass the integer 50, whose bits are a tiny float.
    std::memcpy(&bits, &f, 4);
    EXPECT_EQ(FS_CheckTagRange(32, bits), 1);
    // 50.0 scales to 500, which is the bound and still inside; 50.5 scales to 505.
    f = 50.5f;
    std::memcpy(&bits, &f, 4);
    EXPECT_EQ(FS_CheckTagRange(32, bits), 0);
    f = -0.5f;
    std::memcpy(&bits, &f, 4);
    EXPECT_EQ(FS_CheckTagRange(28, bits), 0);

    // Reading: a number past the table, and a value outside its range.
    WriteFile("READ.9", {38, 0, 0, 0, 102});
    const int16_t h = FS_OpenR("READ.9");
    Tag t;
    FS_InitTag(&t);
    EXPECT_EQ(FS_ReadTag(h, &t), CS_E_TAG_RANGE);
    FS_InitTag(&t);
    EXPECT_EQ(FS_ReadTag(h, &t), CS_E_TAG_RANGE);
    // The value is handed over even though the range check refused it.
    EXPECT_EQ(t.value.u, 102u);
    FS_CloseR(h);
}

TEST_F(Objects, LineAndAreaHeadersWithTheirPoints) {
    LineHeader line;
    FS_InitLineHeader(&line);
    EXPECT_EQ(
        Written("LINE.9", [&](int16_t h) { EXPECT_EQ(FS_SaveLineHeader(h, &line), CS_E_NULL); }),
        Bytes{});  // the required word is 0: nothing written
    std::strcpy(line.name, "Channel");
    line.required = 7;
    line.byteValue = 0xFF;
    line.longValue = -1;
    // Gives 1, 2, 0xFFFF, 4, 5, 6, so one absent word sits between present ones and shows that the
    // later words keep their places.
    for (int i = 0; i < 6; ++i) line.words[i] = static_cast<uint16_t>(i == 2 ? 0xFFFF : i + 1);
    ObjectPoint p{-100, 0x12345678};
    const Bytes file = Written("LINE.9", [&](int16_t h) {
        Start(h);
        EXPECT_EQ(FS_SaveLineHeader(h, &line), FS_OK);
        EXPECT_EQ(FS_SaveLineData(h, &p), FS_OK);
    });
    // Traced: length 7 and the name, 02 07 00 for `required`, 01 FF for the byte, 00 for the
    // absent longValue, then six words of which the third is a single 00. The point follows the
    // first 0xFF mark, with -100 stored as 9C FF FF FF.
    const Bytes object = {7,    'C',  'h',  'a',  'n',  'n',  'e',  'l',  0x02, 0x07, 0x00,
                          0x01, 0xFF, 0x00, 0x02, 0x01, 0x00, 0x02, 0x02, 0x00, 0x00, 0x02,
                          0x04, 0x00, 0x02, 0x05, 0x00, 0x02, 0x06, 0x00, 0xFF, 0x04, 0x9C,
                          0xFF, 0xFF, 0xFF, 0x04, 0x78, 0x56, 0x34, 0x12, 0xFF};
    // Only the end of the file is compared, because the header from Start comes before the object.
    EXPECT_EQ(Bytes(file.end() - static_cast<long>(object.size()), file.end()), object);

    int16_t h = Open("LINE.9", true);
    LineHeader back;
    ASSERT_EQ(FS_LoadLineHeader(h, &back), FS_OK);
    EXPECT_STREQ(back.name, "Channel");
    EXPECT_EQ(back.required, 7);
    EXPECT_EQ(back.byteValue, 0xFF);
    EXPECT_EQ(back.longValue, 0);  // written absent, read as 0
    EXPECT_EQ(back.words[2], 0);
    EXPECT_EQ(back.words[5], 6);
    ObjectPoint q;
    ASSERT_EQ(FS_LoadLineData(h, &q), FS_OK);
    EXPECT_EQ(q.first, -100);
    EXPECT_EQ(q.second, 0x12345678);
    EXPECT_EQ(FS_LoadAreaData(h, &q), CS_E_END);
    FS_CloseR(h);

    // An area header read as a line header: its own fields are skipped.
    AreaHeader area;
    FS_InitAreaHeader(&area);
    // The hex escape stops before the y, which is no hex digit, so the control character is a
    // single byte.
    std::strcpy(area.line.name, "Ba\x01y");  // a control character: the name reads empty
    area.line.required = 1;
    area.words4[3] = 44;
    area.words16[15] = 1616;
    Written("AREA.9", [&](int16_t h) {
        Start(h);
        EXPECT_EQ(FS_SaveAreaHeader(h, &area), FS_OK);
        EXPECT_EQ(FS_SaveAreaData(h, &p), FS_OK);
    });
    h = Open("AREA.9", true);
    ASSERT_EQ(FS_LoadLineHeader(h, &back), FS_OK);
    EXPECT_STREQ(back.name, "");
    EXPECT_EQ(back.required, 1);
    // Reading the right point shows that the 20 area words and the end mark were skipped exactly.
    ASSERT_EQ(FS_LoadAreaData(h, &q), FS_OK);
    EXPECT_EQ(q.second, 0x12345678);
    FS_CloseR(h);
    h = Open("AREA.9", true);
    AreaHeader areaBack;
    ASSERT_EQ(FS_LoadAreaHeader(h, &areaBack), FS_OK);
    // The last word of each array is checked: a shift anywhere in the 20 words would move these
    // values.
    EXPECT_EQ(areaBack.words4[3], 44);
    EXPECT_EQ(areaBack.words16[15], 1616);
    FS_CloseR(h);
}

TEST_F(Objects, HeaderReadersStopAtTheEndMarkAndRefuseWrongCounts) {
    // Version 5 state; header fields: name, then the end mark at once.
    Bytes file = {5, 0, 0, 0, 0xFF, 2, 'A', 'B', 0xFF};
    WriteFile("SHORT.9", file);
    int16_t h = Open("SHORT.9", true);
    LineHeader back;
    ASSERT_EQ(FS_LoadLineHeader(h, &back), FS_OK);
    EXPECT_STREQ(back.name, "AB");
    EXPECT_EQ(back.required, 0);
    FS_CloseR(h);
    // The name is absent, then a count of 3 stands where the two-byte `required` belongs. It is
    // neither 0, the width nor the end mark, so the load stops there.
    file = {5, 0, 0, 0, 0xFF, 0, 3, 1, 2, 3, 0xFF};
    WriteFile("COUNT.9", file);
    h = Open("COUNT.9", true);
    EXPECT_EQ(FS_LoadLineHeader(h, &back), CS_R_BAD_COUNT);
    FS_CloseR(h);
}

}  // namespace
}  // namespace cardstore::testing
