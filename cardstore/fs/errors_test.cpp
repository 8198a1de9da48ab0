// Each error number of the file system comes from the export that raises
// it, and is stored as the last error.

#include <cstring>
#include <functional>

#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

class Errors : public CardStoreTest {
  public:
    // A formatted floppy-sized card in memory as "A:", current.
    MemoryCard& Floppy(const char* row = "floppy 1.44 MB") {
        MemoryCard& card = NewCard(Row(row), 0);
        UseTable({card.device()});
        EXPECT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);
        EXPECT_EQ(FS_Format("A:ERRORS"), FS_OK);
        return card;
    }
};

TEST_F(Errors, EachNumberComesFromItsExport) {
    struct Case {
        FsResult number;
        const char* what;
        std::function<FsResult(Errors&)> run;
    };
    const Case cases[] = {
        {CS_E_NO_ENTRY, "FS_OpenW with every entry in use",
         [](Errors& t) {
             t.Floppy();
             for (int i = 0; i < 2 * 512 / 16 - 1; ++i) t.WriteFile("F" + std::to_string(i), {});
             return static_cast<FsResult>(FS_OpenW("ONEMORE"));
         }},
        {CS_E_FULL, "FS_OpenW on a full card",
         [](Errors& t) {
             t.Floppy("PEROM 128 KB");
             t.WriteFile("ALL", std::vector<uint8_t>((1024 - 17) * 126, 1));
             return static_cast<FsResult>(FS_OpenW("ONEMORE"));
         }},
        {CS_E_NOT_FOUND, "FS_OpenR of a missing file",
         [](Errors& t) {
             t.Floppy();
             return static_cast<FsResult>(FS_OpenR("MISSING.1"));
         }},
        {CS_E_EXISTS, "FS_OpenW of an existing name and type",
         [](Errors& t) {
             t.Floppy();
             t.WriteFile("TWICE.3", {1});
             return static_cast<FsResult>(FS_OpenW("twice.003"));
         }},
        {CS_E_NO_VOLUME, "FS_OpenDir on an unformatted card",
         [](Errors& t) {
             MemoryCard& card = t.NewCard(Row("PEROM 256 KB"), 0);
             DirContext ctx;
             return FS_OpenDir(card.device(), &ctx);
         }},
        {CS_E_VERSION, "DoCd of a volume of version 2",
         [](Errors& t) {
             MemoryCard& card = t.Floppy();
             card.bytes()[14] = 2;
             return DoCd("A:");
         }},
        {CS_E_CHAIN, "FS_OpenR of a chain longer than its entry",
         [](Errors& t) {
             MemoryCard& card = t.Floppy();
             t.WriteFile("TWO", std::vector<uint8_t>(600, 1));
             card.bytes()[16 + 12] = 1;  // the entry says one block
             return static_cast<FsResult>(FS_OpenR("TWO"));
         }},
        {CS_E_CARTRIDGE, "FS_Format of a chart cartridge",
         [](Errors& t) {
             MemoryCard& card = t.NewCard(Row("PEROM 256 KB"), 0);
             t.UseTable({card.device()});
             const uint8_t cartridge[] = {0xFF, 0x12, 0xFF, 0x12};
             std::memcpy(card.bytes().data(), cartridge, 4);
             return FS_Format("A:USER");
         }},
        {CS_E_NO_DEVICE, "DoCd of a letter beyond the table",
         [](Errors& t) {
             t.Floppy();
             return DoCd("C:");
         }},
        {CS_E_NO_HANDLE, "a third FS_OpenR",
         [](Errors& t) {
             t.Floppy();
             t.WriteFile("ONE", {1});
             FS_OpenR("ONE");
             FS_OpenR("ONE");
             return static_cast<FsResult>(FS_OpenR("ONE"));
         }},
        {CS_E_OTHER_DEVICE, "FS_Rename to another drive",
         [](Errors& t) {
             MemoryCard& a = t.NewCard(Row("PEROM 256 KB"), 0);
             MemoryCard& b = t.NewCard(Row("PEROM 256 KB"), 0);
             t.UseTable({a.device(), b.device()});
             FS_Init("A:");
             FS_Format("A:ONE");
             FS_Format("B:TWO");
             t.WriteFile("A:FILE", {1});
             return FS_Rename("A:FILE", "B:FILE");
         }},
        {CS_E_BAD_PATH, "FS_OpenR without a current device",
         [](Errors& t) {
             MemoryCard& card = t.NewCard(Row("PEROM 256 KB"), 0);
             t.UseTable({card.device()});
             return static_cast<FsResult>(FS_OpenR("NOWHERE"));
         }},
        {CS_E_NOT_OPEN, "FS_Putc on a handle not open",
         [](Errors& t) {
             t.Floppy();
             return FS_Putc('x', 1);
         }},
        {CS_E_END, "FS_ReadFile past the end",
         [](Errors& t) {
             t.Floppy();
             t.WriteFile("SHORT", {1, 2});
             uint8_t b[4];
             return FS_ReadFile(FS_OpenR("SHORT"), b, 4);
         }},
        {CS_E_NO_TABLE, "FS_Init without a table", [](Errors&) { return FS_Init("A:"); }},
        {CS_E_WRITING, "FS_Delete while a file is written",
         [](Errors& t) {
             t.Floppy();
             t.WriteFile("OLD", {1});
             FS_OpenW("NEW");
             return FS_Delete("OLD");
         }},
        {CS_E_NO_DIR_DEVICE, "FD_GetCurrFileDescr of a context without device",
         [](Errors&) {
             DirContext ctx{};
             FileDescr fd;
             return FD_GetCurrFileDescr(&ctx, &fd);
         }},
        {CS_E_NULL, "FS_GetDirEntry without an entry",
         [](Errors& t) {
             t.Floppy();
             DirContext ctx;
             FS_OpenDir(nullptr, &ctx);
             return FS_GetDirEntry(&ctx, nullptr);
         }},
        {CS_E_TAG_RANGE, "FS_SaveByteTag of 101 in tag 0",
         [](Errors& t) {
             t.Floppy();
             Tag tag{0, {101}};
             return FS_SaveByteTag(FS_OpenW("TAGS"), &tag);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        EXPECT_EQ(c.run(*this), c.number);
        EXPECT_EQ(GetErrno(), c.number);
        EXPECT_EQ(GetErrno(), -1);  // read and cleared
    }
}

TEST_F(Errors, RecordReadersGiveTheirResults) {
    Floppy();
    auto file = [&](const std::vector<uint8_t>& bytes) {
        FS_Delete("R.3");
        WriteFile("R.3", bytes);
        return FS_OpenR("R.3");
    };
    uint16_t family, pointClass;
    MERStructure m;
    struct Case {
        FsResult result;
        std::vector<uint8_t> bytes;
        int step;  // 0: load start only, 1: and one mark
        uint16_t type;
    } cases[] = {
        {CS_R_NOT_RECORD_FILE, {5, 0, 0, 0, 0xFF}, 0, 9},
        {CS_R_BAD_VERSION, {6}, 0, 3},
        {CS_R_BAD_COUNT, {5, 3}, 0, 3},
        {CS_R_NO_MORE, {5, 0, 0, 0, 0xFF}, 1, 3},
        {CS_R_NO_POSITION,
         {5, 0, 0, 0, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0, 0xFF},
         1,
         3},
    };
    for (const Case& c : cases) {
        const int16_t h = file(c.bytes);
        FsResult r = C2P_Do_Load_Start(h, c.type, &family, &pointClass);
        if (c.step == 1) {
            ASSERT_EQ(r, FS_OK);
            r = C2P_LoadFileOfMER(h, &m);
        }
        EXPECT_EQ(r, c.result);
        FS_CloseR(h);
    }
}

}  // namespace
}  // namespace cardstore::testing
