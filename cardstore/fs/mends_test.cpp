// Faults the file system does not have: a failed write discarded whatever
// happened to the last error, closed handles and letters beyond the table
// answered plainly, damaged chains refused by every reader and by delete.

#include <cstring>

#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

// Provokes faults on simulated memory cards and checks both the answer of each file call and what
// is left on the card. Most tests start from Card(), which puts one card in the device table and
// formats it as a volume; then they break something, by a failing write, garbled reads or bytes
// patched straight into the card's memory, and call the file functions. Two results matter
// throughout: the code a call returns and the last error, which GetErrno hands out and clears.
// Damage tests also compare the card's bytes before and after, since a refused call must change
// nothing.
class Mends : public CardStoreTest {
  public:
    MemoryCard& Card(const char* row = "PEROM 512 KB 1FA4") {
        MemoryCard& card = NewCard(Row(row), 0);
        UseTable({card.device()});
        // A new card holds no volume, so this first init must fail; the format after it creates
        // one. UseTable has to come first, because "A:" is looked up in the device table.
        EXPECT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);
        EXPECT_EQ(FS_Format("A:MENDS"), FS_OK);
        return card;
    }
};

TEST_F(Mends, CloseWDiscardsAFileWithAFailedWriteEvenWhenGetErrnoRanBetween) {
    MemoryCard& card = Card();
    Watch(card);
    const int16_t used = FS_BlocksUsed();
    const int16_t h = FS_OpenW("LOST.3");
    ASSERT_GE(h, 0);
    card.failWriteAt = card.writes + 2;  // the second block written fails
    // With 256-byte blocks, 2 bytes hold the link and 254 hold data, so this fills exactly three
    // blocks and the failing one lies in the middle of the file.
    const std::vector<uint8_t> data(3 * 254, 7);
    FsResult failed = FS_OK;
    // The first error is kept in `failed`, because GetErrno clears the last error as it reads it
    // and the writes that follow succeed.
    for (uint8_t b : data)
        if (FS_Putc(b, h) != FS_OK && failed == FS_OK) failed = static_cast<FsResult>(GetErrno());
    EXPECT_EQ(failed, CS_E_DEVICE);
    EXPECT_EQ(GetErrno(), -1);  // the caller cleared it; later writes went through
    // The last error is already -1 here, so the close must know of the failure from the open file
    // itself. It then drops the whole file: the name is gone and the block count is back to what
    // it was before the open.
    EXPECT_EQ(FS_CloseW(h), CS_E_DEVICE);
    EXPECT_EQ(FS_OpenR("LOST.3"), CS_E_NOT_FOUND);
    EXPECT_EQ(FS_BlocksUsed(), used);
}

TEST_F(Mends, AFailureOfAnotherCallBetweenWritesKeepsTheFile) {
    Card();
    const int16_t h = FS_OpenW("KEPT.3");
    // The reverse of the test above: here each write succeeds and only an unrelated open fails
    // between them. A close that judged the file by the last error would throw away good data.
    ASSERT_EQ(FS_Puts("first ", h), FS_OK);
    EXPECT_EQ(FS_OpenR("MISSING"), CS_E_NOT_FOUND);  // the last error is -4 now
    ASSERT_EQ(FS_Puts("second", h), FS_OK);
    EXPECT_EQ(FS_OpenR("MISSING"), CS_E_NOT_FOUND);
    EXPECT_EQ(FS_CloseW(h), FS_OK);
    const std::string text = "first second";
    EXPECT_EQ(ReadFile("KEPT.3"), std::vector<uint8_t>(text.begin(), text.end()));
}

TEST_F(Mends, GetcAndReadFileOnAHandleNotOpenGive56) {
    Card();
    // Leaves CS_E_NOT_FOUND as the last error, so that CS_E_NOT_OPEN after FS_Getc shows the call
    // stored its own error. FS_Getc answers 0xFFFF on failure, a value no byte can have.
    EXPECT_EQ(FS_OpenR("MISSING"), CS_E_NOT_FOUND);
    EXPECT_EQ(FS_Getc(1), 0xFFFF);
    EXPECT_EQ(GetErrno(), CS_E_NOT_OPEN);
    EXPECT_EQ(FS_OpenR("MISSING"), CS_E_NOT_FOUND);
    uint8_t buffer[4];
    EXPECT_EQ(FS_ReadFile(1, buffer, 4), CS_E_NOT_OPEN);
    EXPECT_EQ(FS_ReadFileEx(-1, buffer, 4), CS_E_NOT_OPEN);
    // A handle open for writing is not one to read from, nor the other way round.
    const int16_t w = FS_OpenW("W");
    EXPECT_EQ(FS_Getc(w), 0xFFFF);
    EXPECT_EQ(GetErrno(), CS_E_NOT_OPEN);
    EXPECT_EQ(FS_CloseR(w), CS_E_NOT_OPEN);
    // The refused read and the refused CloseR left the handle open for writing, so it still closes
    // normally.
    EXPECT_EQ(FS_CloseW(w), FS_OK);
    const int16_t r = FS_OpenR("W");
    EXPECT_EQ(FS_Putc('x', r), CS_E_NOT_OPEN);
}

TEST_F(Mends, FileInfoIsNullForHandlesOtherThanZeroAndOne) {
    // No file is opened in this test: a non-null answer means the handle number is in range, not
    // that a file is open on it.
    EXPECT_NE(FS_FileInfo(0), nullptr);
    EXPECT_NE(FS_FileInfo(1), nullptr);
    EXPECT_EQ(FS_FileInfo(2), nullptr);
    EXPECT_EQ(FS_FileInfo(-1), nullptr);
    EXPECT_EQ(FS_FileInfo(0x7FFF), nullptr);
}

TEST_F(Mends, NameToDeviceBeyondTheTableGives18) {
    MemoryCard& a = NewCard(Row("PEROM 128 KB"));
    MemoryCard& b = NewCard(Row("PEROM 128 KB"));
    UseTable({a.device(), b.device()});
    // Letters follow the order of the table and case does not matter: "b:" is the second device.
    EXPECT_EQ(NameToDevice("b:"), b.device());
    EXPECT_EQ(GetErrno(), -1);
    // With two devices the letters end at B, so "C:" is the first one beyond the table.
    for (const char* path : {"C:", "Z:FILE", "e:"}) {
        EXPECT_EQ(NameToDevice(path), nullptr) << path;
        EXPECT_EQ(GetErrno(), CS_E_NO_DEVICE) << path;
    }
}

TEST_F(Mends, TestStoresItsMismatchAsTheLastError) {
    MemoryCard& card = Card();
    // Set after Card() has formatted, so the volume itself is sound and only what FS_Test reads
    // back differs from what it wrote.
    card.garbleReads = true;
    EXPECT_EQ(FS_Test("A:TEST"), CS_E_CHAIN);
    EXPECT_EQ(GetErrno(), CS_E_CHAIN);
}

// Damage done to a two-file card: DATA (three blocks) then NEXT.
struct Damage {
    const char* what;
    // A plain function pointer is enough because the lambdas in kDamage capture nothing. It runs
    // after both files are written and closed.
    void (*apply)(MemoryCard& card);
};
// Points into the card's own memory, so a change made through it bypasses the file system. Block
// 10 of a card with 256-byte blocks starts at byte 2560.
uint8_t* BlockOf(MemoryCard& c, int b) {
    return c.bytes().data() + static_cast<size_t>(b) * c.geometry().blockSize;
}
// The link word is the first two bytes of a block, low byte first: 0x7FF0 is stored as F0 7F. With
// the top bit set the block is the last one, and the low bits tell where its data ends.
void Link(MemoryCard& c, int block, uint16_t link) {
    BlockOf(c, block)[0] = static_cast<uint8_t>(link);
    BlockOf(c, block)[1] = static_cast<uint8_t>(link >> 8);
}
// Offsets count from byte 16 of block 0, where the entry of DATA, the first file, starts. Offset 2
// (bytes 18 and 19) is its first block, offset 12 (bytes 28 and 29) its block count.
void EntryWord(MemoryCard& c, int offset, uint16_t v) {
    BlockOf(c, 0)[16 + offset] = static_cast<uint8_t>(v);
    BlockOf(c, 0)[16 + offset + 1] = static_cast<uint8_t>(v >> 8);
}
// Undamaged, DATA runs through blocks 9, 10 and 11 and its entry counts 3. Each case changes one
// word, so a refusal has a single cause. The counts 2 and 4 lie on either side of the true one;
// 5000 and 0x7FF0 lie past the 2048 blocks of a 512 KB card; data ends 1 and 257 fall just outside
// a 256-byte block whose first two bytes are the link.
const Damage kDamage[] = {
    {"loop back to the first block", [](MemoryCard& c) { Link(c, 10, 9); }},
    {"link into the directory", [](MemoryCard& c) { Link(c, 10, 1); }},
    {"link to the map", [](MemoryCard& c) { Link(c, 9, 8); }},
    {"link past the card", [](MemoryCard& c) { Link(c, 9, 0x7FF0); }},
    {"first block in the directory", [](MemoryCard& c) { EntryWord(c, 2, 0); }},
    {"first block past the card", [](MemoryCard& c) { EntryWord(c, 2, 5000); }},
    {"entry counts fewer blocks", [](MemoryCard& c) { EntryWord(c, 12, 2); }},
    {"entry counts more blocks", [](MemoryCard& c) { EntryWord(c, 12, 4); }},
    {"entry counts no block", [](MemoryCard& c) { EntryWord(c, 12, 0); }},
    {"end of data below the link word", [](MemoryCard& c) { Link(c, 11, 0x8001); }},
    {"end of data past the block", [](MemoryCard& c) { Link(c, 11, 0x8000 | 257); }},
};

TEST_F(Mends, DamagedChainsAreRefusedByEveryOpenAndByDelete) {
    for (const Damage& damage : kDamage) {
        SCOPED_TRACE(damage.what);
        // The loop runs inside one test, so the fixture is reset by hand; otherwise the damage of
        // one case would still be there in the next.
        TearDown();
        SetUp();
        MemoryCard& card = Card();
        WriteFile("DATA", std::vector<uint8_t>(2 * 254 + 20, 5));  // blocks 9, 10, 11
        WriteFile("NEXT", {1});
        damage.apply(card);
        // Taken after the damage, so the comparison at the end shows only what the refused calls
        // changed.
        const std::vector<uint8_t> before = card.bytes();

        EXPECT_EQ(FS_OpenR("DATA"), CS_E_CHAIN);
        DirContext ctx;
        ASSERT_EQ(FS_OpenDir(nullptr, &ctx), FS_OK);
        // The first entry read is DATA, so `fd` describes the damaged file, and the descriptor
        // calls below meet the same chain as the calls by name.
        ASSERT_EQ(FS_ReadDir(&ctx), FS_OK);
        FileDescr fd;
        ASSERT_EQ(FD_GetCurrFileDescr(&ctx, &fd), FS_OK);
        EXPECT_EQ(FD_OpenR(&fd), CS_E_CHAIN);
        // Without the check up front, reading stops where the chain goes wrong.
        const int16_t h = FD_OpenR_NoIntegrityTest(&fd);
        // Both outcomes are accepted. A first block outside the data area can already fail the
        // open, while a bad link further on shows only when reading gets there.
        if (h >= 0) {
            // Three blocks hold at most 762 bytes. The limit also ends the test for the chain that
            // loops from block 10 back to 9, which could otherwise be read for ever.
            uint32_t n = 0;
            while (FS_Getc(h) != 0xFFFF) ASSERT_LE(++n, 3u * 254) << "read past the data";
            EXPECT_EQ(GetErrno(), CS_E_CHAIN);
            FS_CloseR(h);
        } else {
            EXPECT_EQ(h, CS_E_CHAIN);
        }
        EXPECT_EQ(FS_Delete("DATA"), CS_E_CHAIN);
        EXPECT_EQ(FD_Delete(&fd), CS_E_CHAIN);
        EXPECT_EQ(card.bytes(), before) << "a refused delete changed the card";
        // The neighbour must still read back whole: damage in one file does not reach another.
        EXPECT_EQ(ReadFile("NEXT"), std::vector<uint8_t>{1});
    }
}

TEST_F(Mends, NullPointersGive103AndInitsIgnoreThem) {
    Card();
    EXPECT_EQ(FS_Format(nullptr), CS_E_NULL);
    EXPECT_EQ(FS_Rename(nullptr, "NEW"), CS_E_NULL);
    EXPECT_EQ(FS_Delete(nullptr), CS_E_NULL);
    const int16_t w = FS_OpenW("W");
    // The calls run while the array is filled, in the order written, and the loop below only
    // compares the stored results. `w` is open for writing, so in the write calls the null pointer
    // is the one thing wrong.
    struct Case {
        const char* what;
        FsResult result;
    } cases[] = {
        {"FS_OpenDir", FS_OpenDir(nullptr, nullptr)},
        {"FS_ReadDir", FS_ReadDir(nullptr)},
        {"FS_GetDirEntry", FS_GetDirEntry(nullptr, nullptr)},
        {"FS_FilesPresent", FS_FilesPresent(nullptr)},
        {"FS_Puts", FS_Puts(nullptr, w)},
        {"FS_WriteFile", FS_WriteFile(w, nullptr, 1)},
        {"FD_GetCurrFileDescr", FD_GetCurrFileDescr(nullptr, nullptr)},
        {"FD_GetFileDescr", FD_GetFileDescr(w, nullptr)},
        {"FD_OpenR", FD_OpenR(nullptr)},
        {"FD_OpenR_NoIntegrityTest", FD_OpenR_NoIntegrityTest(nullptr)},
        {"FD_Delete", FD_Delete(nullptr)},
        {"FD_GetNameOfFile", FD_GetNameOfFile(nullptr, nullptr, nullptr)},
        {"P2C_Do_Save_Start", P2C_Do_Save_Start(w, nullptr)},
        {"P2C_MER_File_Add_Data", P2C_MER_File_Add_Data(w, nullptr)},
        {"P2C_Track_File_Add_Data", P2C_Track_File_Add_Data(w, nullptr)},
        {"C2P_Get_DateTime", C2P_Get_DateTime(0, nullptr, nullptr, nullptr, nullptr, nullptr)},
        {"C2P_Do_Load_Start", C2P_Do_Load_Start(0, 3, nullptr, nullptr)},
        {"C2P_LoadFileOfMER", C2P_LoadFileOfMER(0, nullptr)},
        {"C2P_LoadFileOfTrack", C2P_LoadFileOfTrack(0, nullptr)},
        {"FS_SaveLineHeader", FS_SaveLineHeader(w, nullptr)},
        {"FS_SaveAreaData", FS_SaveAreaData(w, nullptr)},
        {"FS_LoadAreaHeader", FS_LoadAreaHeader(0, nullptr)},
        {"FS_RawWriteHeader", FS_RawWriteHeader(w, nullptr)},
        {"FS_RawRead", FS_RawRead(0, nullptr, 1)},
        {"FS_GetTagInfo", FS_GetTagInfo(1, nullptr)},
        {"FS_ReadTag", FS_ReadTag(0, nullptr)},
        {"FS_SaveLongTag", FS_SaveLongTag(w, nullptr)},
    };
    for (const Case& c : cases) EXPECT_EQ(c.result, CS_E_NULL) << c.what;
    // These return nothing, so the check is simply that the test gets past them.
    P2C_InitMERStructure(nullptr);
    P2C_InitTrackStructure(nullptr);
    P2C_InitHeaderFileStructure(nullptr);
    FS_InitLineHeader(nullptr);
    FS_InitAreaHeader(nullptr);
    FS_InitAreaData(nullptr);
    FS_InitRawHeader(nullptr);
    FS_InitTag(nullptr);
    BuildFileName(nullptr, "NAME    ", 1);
    // The refused null writes must not count as failed writes, or this close would discard the
    // file and return their error.
    EXPECT_EQ(FS_CloseW(w), FS_OK);
}

TEST_F(Mends, TypeZeroNamesNoFile) {
    Card();
    WriteFile("GONE.5", {1});
    ASSERT_EQ(FS_Delete("GONE.5"), FS_OK);
    // The free entry keeps its name; type 0 must not reach it.
    EXPECT_EQ(FS_OpenR("GONE.0"), CS_E_NOT_FOUND);
    // "0" and "000" are the same type written short and padded, so both must miss the freed entry.
    EXPECT_EQ(FS_Delete("GONE.000"), CS_E_NOT_FOUND);
    EXPECT_EQ(FS_OpenW("NEW.0"), CS_E_BAD_PATH);
    WriteFile("KEEP.1", {1});
    EXPECT_EQ(FS_Rename("KEEP.1", "KEEP.0"), CS_E_BAD_PATH);
    // One name is left: the refused open made no entry and the refused rename kept the old type,
    // listed with three digits.
    EXPECT_EQ(Listing(NameToDevice("A:")), std::vector<std::string>{"KEEP.001"});
}

TEST_F(Mends, FormatAndTestWaitForTheFileBeingWritten) {
    MemoryCard& card = Card();
    const int16_t w = FS_OpenW("OPEN");
    // Taken with the file already open, so anything the open itself wrote is part of the
    // comparison.
    const std::vector<uint8_t> before = card.bytes();
    EXPECT_EQ(FS_Format("A:NEW"), CS_E_WRITING);
    EXPECT_EQ(FS_Test("A:NEW"), CS_E_WRITING);
    EXPECT_EQ(card.bytes(), before);
    EXPECT_EQ(FS_CloseW(w), FS_OK);
}

TEST_F(Mends, TestNeverWritesAChartCartridge) {
    // Made without Card(), whose format would write to the card and raise the counters checked
    // below.
    MemoryCard& card = NewCard(Row("flash 1 MB"), 0);
    UseTable({card.device()});
    const uint8_t cartridge[] = {0xFF, 0x41, 0xFF, 0x41};
    std::memcpy(card.bytes().data(), cartridge, 4);
    const std::vector<uint8_t> before = card.bytes();
    EXPECT_EQ(FS_Test("A:USER"), CS_E_CARTRIDGE);
    // Comparing bytes alone would miss a write that put back the same contents, so the counters
    // are checked as well.
    EXPECT_EQ(card.writes + card.erases, 0);
    EXPECT_EQ(card.bytes(), before);
}

TEST_F(Mends, ADamagedMapNeverHandsOutTheDirectoryOrTheMap) {
    MemoryCard& card = Card("floppy 720 KB");
    Watch(card);
    WriteFile("BEFORE.1", {1});
    // Block 2 holds the map on this format. If allocation went by the map alone, the next file
    // could be given the directory or the map itself.
    std::memset(BlockOf(card, 2), 0, 512);  // a map that says every block is free
    WriteFile("AFTER.1", std::vector<uint8_t>(2000, 2));
    EXPECT_EQ(ReadFile("AFTER.1"), std::vector<uint8_t>(2000, 2));
    // Both names still being listed shows that the directory was not overwritten. BEFORE.1 is
    // checked by name only, as its block also reads as free in this map.
    EXPECT_EQ(Listing(card.device()), (std::vector<std::string>{"BEFORE.001", "AFTER.001"}));
}

}  // namespace
}  // namespace cardstore::testing
