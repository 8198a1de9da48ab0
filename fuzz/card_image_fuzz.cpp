// Card images: the input is laid over a formatted card's first blocks (its
// system area, directory and map on floppies and PEROM cards, the first
// system sector on flash), and the card is then mounted, walked, read,
// written to and deleted from. Every call must end with a result.

#include <vector>

#include "cardstore/cardstore.h"
#include "cardstore/core/core.h"
#include "cardstore/testing/memory_card.h"
#include "fuzz/fuzz_support.h"

using namespace cardstore;
using namespace cardstore::testing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    static const char* const kRows[] = {"floppy 720 KB", "PEROM 128 KB", "PEROM 512 KB 1F5B",
                                        "flash 1 MB"};
    MemoryCard card(Row(kRows[data[0] % 4]));
    DeviceDescr* table[] = {card.device(), nullptr};
    ResetCoreForTests();
    FS_SetDeviceTable(table);
    FS_Init("A:");
    if (FS_Format("A:FUZZ") != FS_OK) return 0;
    const int16_t w = FS_OpenW("KEEP.3");
    if (w >= 0) {
        for (int i = 0; i < 700; ++i) FS_Putc(static_cast<uint8_t>(i), w);
        FS_CloseW(w);
    }
    std::vector<uint8_t>& bytes = card.bytes();
    for (size_t i = 1; i < size && i - 1 < bytes.size(); ++i) bytes[i - 1] = data[i];

    FS_Init(nullptr);
    ResetCoreForTests();
    FS_SetDeviceTable(table);
    if (DoCd("A:") != FS_OK) return 0;
    DirContext ctx;
    std::vector<FileDescr> files;
    if (FS_OpenDir(card.device(), &ctx) == FS_OK) {
        int entries = 0;
        while (FS_ReadDir(&ctx) == FS_OK && ++entries < 4096) {
            DirEntry e;
            FS_GetDirEntry(&ctx, &e);
            FileDescr fd;
            if (e.type != 0 && FD_GetCurrFileDescr(&ctx, &fd) == FS_OK) files.push_back(fd);
        }
    }
    (void)FS_BlocksUsed();
    (void)FS_BlocksFree();
    for (FileDescr& fd : files) {
        const int16_t h = FD_OpenR(&fd);
        if (h < 0) continue;
        uint32_t n = 0;
        while (FS_Getc(h) != 0xFFFF) KVO_FUZZ_CHECK(++n <= bytes.size());
        FS_CloseR(h);
    }
    const int16_t h = FS_OpenW("NEW.4");
    if (h >= 0) {
        for (int i = 0; i < 3000; ++i)
            if (FS_Putc(static_cast<uint8_t>(i * 7), h) != FS_OK) break;
        FS_CloseW(h);
    }
    FS_Delete("KEEP.3");
    FS_Rename("NEW.4", "OLD.4");
    FS_Init(nullptr);
    ResetCoreForTests();
    return 0;
}
