// The file-system exports: devices, the directory walk, files by name and by
// descriptor, the space queries and the small helpers.

#include <cstring>

#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

class Interface : public CardStoreTest {
  public:
    // Sets up a table with one card, formats it and leaves it current, so tests can use paths
    // without a drive letter.
    MemoryCard& Card(const char* row = "floppy 1.44 MB", const char* name = "A:CARD") {
        MemoryCard& card = NewCard(Row(row), 0);
        UseTable({card.device()});
        // The new card is blank, so CS_E_NO_VOLUME is the expected result; the device is selected
        // all the same and can be formatted.
        EXPECT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);
        EXPECT_EQ(FS_Format(name), FS_OK);
        Watch(card);
        return card;
    }
};

TEST_F(Interface, InitSelectsTheFirstDeviceAndDoCdChangesIt) {
    MemoryCard& a = NewCard(Row("PEROM 128 KB"), 0);
    MemoryCard& b = NewCard(Row("floppy 720 KB"), 0);
    EXPECT_EQ(FS_GetDevicesNum(), 0);
    EXPECT_EQ(FS_SetDeviceTable(nullptr), CS_E_NO_TABLE);
    UseTable({a.device(), b.device()});
    EXPECT_EQ(FS_GetDevicesNum(), 2);
    // Setting the table alone selects nothing.
    EXPECT_EQ(FS_GetCurrDeviceLetter(), CS_E_NO_DEVICE);
    EXPECT_EQ(FS_GetDeviceType(), FS_DEVICE_NOT_VALID);

    // Unformatted, "B:" is still selected so that it can be formatted.
    EXPECT_EQ(FS_Init("B:"), CS_E_NO_VOLUME);
    EXPECT_EQ(FS_GetCurrDeviceLetter(), 0);
    EXPECT_EQ(FS_GetDeviceType(), FS_DEVICE_DISK);
    ASSERT_EQ(FS_Format("B:DISK"), FS_OK);
    ASSERT_EQ(DoCd("A:"), CS_E_NO_VOLUME);
    EXPECT_EQ(FS_GetDeviceType(), FS_DEVICE_OCARD);
    ASSERT_EQ(DoCd("B:"), FS_OK);
    // A failing change keeps the device that was current.
    b.bytes()[14] = 7;
    // Byte 14 of the header is the version. The small letter in the path shows that drive letters
    // match in either case.
    EXPECT_EQ(DoCd("b:"), CS_E_VERSION);
    EXPECT_EQ(FS_GetCurrDeviceLetter(), 0);
    EXPECT_EQ(DoCd("Q:"), CS_E_NO_DEVICE);
    EXPECT_EQ(FS_GetCurrDeviceLetter(), 0);

    // Without a path the first device is initialised and mounted; any failure
    // but "not formatted" leaves no device selected.
    a.bytes()[0] = 0xFF, a.bytes()[1] = 0x22, a.bytes()[2] = 0xFF, a.bytes()[3] = 0x22;
    // With these four bytes at its start the card is taken for a cartridge, which is not the
    // tolerated "no volume" result.
    EXPECT_EQ(FS_Init(nullptr), CS_E_CARTRIDGE);
    EXPECT_EQ(FS_GetCurrDeviceLetter(), CS_E_NO_DEVICE);
    // Changing one of the four bytes is enough for the card to count as merely unformatted.
    a.bytes()[0] = 0;
    EXPECT_EQ(FS_Init(nullptr), CS_E_NO_VOLUME);
    EXPECT_EQ(FS_GetCurrDeviceLetter(), 10);
}

// Covers both ends of each range, and units outside them. The rest of the geometry stays that of
// one floppy, so only the unit can decide the kind.
TEST_F(Interface, DeviceKindsFollowTheUnit) {
    struct Case {
        int32_t unit;
        int16_t kind;
    } cases[] = {{0, FS_DEVICE_DISK},       {1, FS_DEVICE_DISK},       {10, FS_DEVICE_OCARD},
                 {14, FS_DEVICE_OCARD},     {15, MM_DEVICE_CARD},      {16, MM_DEVICE_CARD},
                 {17, FS_DEVICE_NOT_VALID}, {18, FS_DEVICE_NOT_VALID}, {2, FS_DEVICE_NOT_VALID}};
    for (const Case& c : cases) {
        Geometry g = Row("floppy 720 KB");
        g.unit = c.unit;
        MemoryCard& card = NewCard(g, 0);
        UseTable({card.device()});
        // The result is not checked: the card is blank, and an unformatted device is still
        // selected.
        FS_Init("A:");
        EXPECT_EQ(FS_GetDeviceType(), c.kind) << c.unit;
        EXPECT_EQ(FS_GetCurrDeviceLetter(), c.unit);
    }
}

TEST_F(Interface, TheDirectoryWalkReturnsEveryEntryFreeOnesToo) {
    Card();
    WriteFile("ONE", {1});
    WriteFile("TWO", {2});
    ASSERT_EQ(FS_Delete("ONE"), FS_OK);
    DirContext ctx;
    ASSERT_EQ(FS_OpenDir(nullptr, &ctx), FS_OK);
    EXPECT_EQ(std::memcmp(ctx.entry, "ODOSCARD", 8), 0);  // entry 0 is the volume header
    int entries = 0;
    std::vector<uint16_t> types;
    while (FS_ReadDir(&ctx) == FS_OK) {
        ++entries;
        DirEntry e;
        ASSERT_EQ(FS_GetDirEntry(&ctx, &e), FS_OK);
        EXPECT_EQ(std::memcmp(&e, ctx.entry, sizeof e), 0);  // the pointer callers read
        if (entries <= 3) types.push_back(e.type);
    }
    EXPECT_EQ(GetErrno(), CS_E_NOT_FOUND);
    // Two directory blocks of 512 bytes hold 64 entries of 16 bytes; without the header, 63
    // remain.
    EXPECT_EQ(entries, 2 * 512 / 16 - 1);
    // The deleted ONE has type 0, TWO has 999 because its name gave no type, and the third entry
    // was never used.
    EXPECT_EQ(types, (std::vector<uint16_t>{0, 999, 0}));
    EXPECT_EQ(FS_ReadDir(&ctx), CS_E_NOT_FOUND);  // and it stays at the end
    EXPECT_EQ(FS_CloseDir(&ctx), FS_OK);
    // Works on a context that was closed and had reached its end, because FS_FilesPresent opens it
    // again.
    EXPECT_EQ(FS_FilesPresent(&ctx), 1);
}

TEST_F(Interface, NamesPathsAndTypes) {
    Card();
    WriteFile("route1.4", {1});
    // Lookup ignores case and leading zeros in the type, so the file written as route1.4 is found.
    EXPECT_EQ(ReadFile("A:ROUTE1.004"), std::vector<uint8_t>{1});
    EXPECT_EQ(FS_OpenW("ROUTE1.004"), CS_E_EXISTS);
    WriteFile("ROUTE1.5", {5});  // another type, another file
    WriteFile("NODOT", {9});
    WriteFile("TOOLONGNAME.7", {7});
    WriteFile("BIG.1000", {8});
    WriteFile("NEG.-3", {3});
    // Names keep the case they were written in and are cut to eight characters. A missing type,
    // one above 999 and a negative one all become 999.
    EXPECT_EQ(Listing(NameToDevice(nullptr)),
              (std::vector<std::string>{"route1.004", "ROUTE1.005", "NODOT.999", "TOOLONGN.007",
                                        "BIG.999", "NEG.999"}));
    EXPECT_EQ(ReadFile("toolongn.7"), std::vector<uint8_t>{7});
    char name[FS_FILE_NAME_DUZ];
    BuildFileName(name, "ROUTE1  ", 4);
    EXPECT_STREQ(name, "ROUTE1.004");
    // Three digits are a minimum, not a limit, so a larger type is printed in full.
    BuildFileName(name, "ABCDEFGH", 65535);
    EXPECT_STREQ(name, "ABCDEFGH.65535");
}

TEST_F(Interface, AFileBeingWrittenIsFoundOnlyOnceClosed) {
    MemoryCard& card = Card();
    const int16_t w = FS_OpenW("LATER.3");
    ASSERT_GE(w, 0);
    const std::vector<uint8_t> before = card.bytes();  // nothing written on open
    ASSERT_EQ(FS_Puts("some text", w), FS_OK);
    // The nine bytes fit in the first block, so they stay in the handle's buffer and the card is
    // unchanged.
    EXPECT_EQ(card.bytes(), before);
    EXPECT_EQ(FS_OpenR("LATER.3"), CS_E_NOT_FOUND);
    // A second writer is refused even for another name, since there is one writer at a time.
    EXPECT_EQ(FS_OpenW("OTHER"), CS_E_WRITING);
    EXPECT_EQ(FS_Rename("LATER.3", "X"), CS_E_WRITING);
    FileDescr fd;
    ASSERT_EQ(FD_GetFileDescr(w, &fd), FS_OK);
    EXPECT_EQ(fd.type, 3);  // without the writing mark
    EXPECT_EQ(FD_Delete(&fd), CS_E_WRITING);
    ASSERT_EQ(FS_CloseW(w), FS_OK);
    EXPECT_EQ(ReadFile("LATER.3").size(), 9u);
    EXPECT_EQ(FS_CloseW(w), FS_OK);  // no writer open: nothing to do
}

TEST_F(Interface, RenameKeepsTheChainAndRefusesClashesAndOtherDrives) {
    MemoryCard& a = NewCard(Row("PEROM 256 KB"), 0);
    MemoryCard& b = NewCard(Row("PEROM 256 KB"), 0);
    UseTable({a.device(), b.device()});
    FS_Init("A:");
    ASSERT_EQ(FS_Format("A:ONE"), FS_OK);
    ASSERT_EQ(FS_Format("B:TWO"), FS_OK);
    Watch(a);
    Watch(b);
    WriteFile("A:OLD.3", {1, 2, 3});
    WriteFile("A:TAKEN.3", {4});
    const std::vector<uint8_t> before = a.bytes();
    EXPECT_EQ(FS_Rename("A:OLD.3", "B:OLD.3"), CS_E_OTHER_DEVICE);
    EXPECT_EQ(FS_Rename("OLD.3", "TAKEN.3"), CS_E_EXISTS);
    EXPECT_EQ(FS_Rename("NONE.3", "FREE.3"), CS_E_NOT_FOUND);
    // None of the three refused renames wrote anything to the card.
    EXPECT_EQ(a.bytes(), before);
    // A new name without a letter goes to the current device, A, so both names are on the same
    // one.
    ASSERT_EQ(FS_Rename("A:OLD.3", "new.8"), FS_OK);
    EXPECT_EQ(ReadFile("NEW.8"), (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(FS_OpenR("OLD.3"), CS_E_NOT_FOUND);
}

TEST_F(Interface, TestWritesBlocksZeroOneTwoFourAndOnThenFormats) {
    MemoryCard& card = Card();
    card.written.clear();
    ASSERT_EQ(FS_Test("A:TESTED"), FS_OK);
    // Thirteen test blocks, up to 2048 of 2880, then the three that formatting writes: header,
    // second directory block and map.
    const std::vector<uint16_t> expected = {0,   1,   2,   4,    8,    16, 32, 64,
                                            128, 256, 512, 1024, 2048, 0,  1,  2};
    EXPECT_EQ(card.written, expected);
    EXPECT_EQ(std::memcmp(card.bytes().data(), "ODOSTESTED", 10), 0);
}

TEST_F(Interface, DescriptorsFindTheirFileByEntryNumber) {
    Card("PEROM 128 KB");  // 8 entries per directory block
    // With the header as entry 0, the files take entries 1 to 10. The first block holds entries 0
    // to 7, so F8 is entry 9, in the second block.
    for (int i = 0; i < 10; ++i)
        WriteFile("F" + std::to_string(i) + ".2", {static_cast<uint8_t>(i)});
    DirContext ctx;
    ASSERT_EQ(FS_OpenDir(nullptr, &ctx), FS_OK);
    for (int i = 0; i < 9; ++i) ASSERT_EQ(FS_ReadDir(&ctx), FS_OK);  // F8, in the second block
    FileDescr fd;
    ASSERT_EQ(FD_GetCurrFileDescr(&ctx, &fd), FS_OK);
    EXPECT_EQ(fd.entry, 9);
    EXPECT_EQ(fd.type, 2);
    // The check value is the XOR of the eight padded name characters. The six spaces cancel out,
    // which leaves 'F' ^ '8' = 0x7E.
    EXPECT_EQ(fd.nameCheck, static_cast<int16_t>('F' ^ '8' ^ ' ' ^ ' ' ^ ' ' ^ ' ' ^ ' ' ^ ' '));
    const int16_t h = FD_OpenR(&fd);
    ASSERT_GE(h, 0);
    EXPECT_EQ(FS_Getc(h), 8);
    // Two link bytes and one data byte.
    EXPECT_EQ(FS_FileInfo(h)->endOfData, 3);
    FileDescr again;
    ASSERT_EQ(FD_GetFileDescr(h, &again), FS_OK);
    EXPECT_EQ(again.entry, fd.entry);
    EXPECT_EQ(again.nameCheck, fd.nameCheck);
    EXPECT_EQ(FD_CloseR(h), FS_OK);
    char name[8] = {};
    DirContext other;
    ASSERT_EQ(FD_GetNameOfFile(&fd, &other, name), FS_OK);
    EXPECT_EQ(std::memcmp(name, "F8      ", 8), 0);

    // A renamed file no longer answers to the descriptor.
    ASSERT_EQ(FS_Rename("F8.2", "G8.2"), FS_OK);
    EXPECT_EQ(FD_OpenR(&fd), CS_E_NOT_FOUND);
    // XOR with the old and the new letter turns the check value of F8 into that of G8, so the
    // descriptor fits again.
    fd.nameCheck = static_cast<int16_t>(fd.nameCheck ^ 'F' ^ 'G');
    EXPECT_EQ(FD_OpenR_NoIntegrityTest(&fd), 0);
    FD_CloseR(0);
    ASSERT_EQ(FD_Delete(&fd), FS_OK);
    EXPECT_EQ(FS_OpenR("G8.2"), CS_E_NOT_FOUND);
    // Sixteen directory blocks of 8 entries are numbered 0 to 127, so 128 is the first number out
    // of range.
    fd.entry = 16 * 8;  // past the directory
    EXPECT_EQ(FD_OpenR(&fd), CS_E_NOT_FOUND);
    fd.entry = 0;  // the volume header
    EXPECT_EQ(FD_OpenR(&fd), CS_E_NOT_FOUND);
}

TEST_F(Interface, TwoReadersAndAWriterAtOnce) {
    Card();
    WriteFile("ONE", {1, 1});
    WriteFile("TWO", {2, 2});
    const int16_t r = FS_OpenR("ONE");
    const int16_t w = FS_OpenW("THREE");
    // The reader and the writer hold all the handles, so a further open fails until one is closed.
    EXPECT_EQ(FS_OpenR("TWO"), CS_E_NO_HANDLE);
    EXPECT_EQ(FS_Putc(3, w), FS_OK);
    EXPECT_EQ(FS_Getc(r), 1);
    EXPECT_EQ(FS_CloseW(w), FS_OK);
    const int16_t r2 = FS_OpenR("TWO");
    EXPECT_EQ(FS_Getc(r2), 2);
    // Each handle has its own block and position, so the writer and the second reader did not move
    // this one.
    EXPECT_EQ(FS_Getc(r), 1);
    EXPECT_EQ(FS_Getc(r), 0xFFFF);
    EXPECT_EQ(GetErrno(), CS_E_END);
    FS_CloseR(r);
    FS_CloseR(r2);
}

TEST_F(Interface, SpaceOfTheCurrentDevice) {
    EXPECT_EQ(FS_BlocksUsed(), CS_E_NO_DEVICE);
    EXPECT_EQ(FS_TotalBlocks(), CS_E_NO_DEVICE);
    struct Case {
        const char* row;
        int16_t total, usedAfterFormat;
        int32_t kilobytes;
    } cases[] = {
        // Used blocks are counted from the map byte of the first data block:
        // a floppy's first byte holds its three system blocks, a 128 KB
        // card's third byte its last directory block.
        {"floppy 1.44 MB", 2880 - 3, 3, 1440},
        {"PEROM 128 KB", 1024 - 17, 1, 128},
        {"flash 1 MB", 2048 - 256 - 128, 0, 1024},
        {"flash 4 MB", 4096 - 128 - 64, 0, 4096},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Each row needs a fresh fixture, so it is torn down and set up by hand within the one
        // test.
        TearDown();
        SetUp();
        Card(c.row);
        const int16_t bs = Row(c.row).blockSize;
        EXPECT_EQ(FS_TotalBlocks(), c.total);
        EXPECT_EQ(FS_BlocksUsed(), c.usedAfterFormat);
        // Each block carries its size less two link bytes, so this data fills exactly ten blocks
        // and must not take an eleventh.
        WriteFile("TEN", std::vector<uint8_t>(static_cast<size_t>(10 * (bs - 2)), 1));
        EXPECT_EQ(FS_BlocksUsed(), c.usedAfterFormat + 10);
        EXPECT_EQ(FS_BlocksFree(), c.total - c.usedAfterFormat - 10);
        EXPECT_EQ(FS_BlockSize(), bs);
        EXPECT_EQ(FS_SpaceFree(), (c.total - c.usedAfterFormat - 10) * bs);
        EXPECT_EQ(FS_DeviceSize(), c.kilobytes);
    }
}

TEST_F(Interface, ByteOrderHelpersKeepTheCardsLittleEndianOrder) {
    uint16_t w = 0;
    const uint8_t bytes[2] = {0x34, 0x12};
    // The bytes are copied in as they lie on the card, so the expected value does not depend on
    // how the host orders a word.
    std::memcpy(&w, bytes, 2);
    EXPECT_EQ(EncDecINT(w), 0x1234);
    uint32_t d = 0;
    const uint8_t four[4] = {0x78, 0x56, 0x34, 0x12};
    std::memcpy(&d, four, 4);
    EXPECT_EQ(EncDecDWORD(d), 0x12345678u);
    DecodeFileBuffer(&w);
    EXPECT_EQ(w, 0x1234);
    EncodeFileBuffer(&w);
    EXPECT_EQ(w, 0x1234);
}

}  // namespace
}  // namespace cardstore::testing
