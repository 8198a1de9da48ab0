// Every row of the volume table through its real back-end: floppy images
// through the disk back-end, PEROM and flash cards as card images in the
// USB reader's slot, and the card image file on the TRX reader's medium.

#include <cstring>

#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

// Runs one life cycle of a volume against each kind of medium: format, write, list, read, rename,
// delete, mount again and test. Each entry names a row of the volume table and what is needed to
// make a medium for it; the row's unit number then decides which back-end, settings and image file
// are used. After formatting, the geometry found by the back-end and the raw header bytes are
// compared with the row, so table and back-ends are held to the same numbers.
struct BackendRow {
    const char* row;
    const char* chips;  // for a card in a reader's slot; null for the others
    size_t bytes;
};

// Two entries share the row "flash 2 MB", since two 89A6 chips and a single 89AA give the same
// geometry.
const BackendRow kRows[] = {
    {"floppy 720 KB", nullptr, 737280},        {"floppy 1.44 MB", nullptr, 1474560},
    {"PEROM 128 KB", "1FD5", 128 * 1024},      {"PEROM 256 KB", "1FDA", 256 * 1024},
    {"PEROM 512 KB 1F5B", "1F5B", 512 * 1024}, {"PEROM 512 KB 1FA4", "1FA4", 512 * 1024},
    {"flash 1 MB", "89A6", 1 << 20},           {"flash 2 MB", "89A6 89A6", 2 << 20},
    {"flash 2 MB", "89AA", 2 << 20},           {"flash 3 MB", "89AA 89A6", 3 << 20},
    {"flash 4 MB", "89AA 89AA", 4 << 20},      {"TRX image", nullptr, 1 << 20},
};

class BackendRows : public CardStoreTest, public ::testing::WithParamInterface<BackendRow> {};

TEST_P(BackendRows, FormatWriteListReadRenameDeleteTest) {
    const BackendRow& r = GetParam();
    const Geometry g = Row(r.row);
    DeviceDescr* device;
    std::filesystem::path image;
    // The units select the medium: 0 is the floppy drive, 10 the first user-card slot, and what
    // remains is the card image file on the TRX medium.
    if (g.unit == 0) {
        image = Image("floppy.img", r.bytes, 0);
        Setup("floppy.A = floppy.img\n");
        device = W32_DISK_GetDevicePtr(0);
    } else if (g.unit == 10) {
        // Flash starts erased at 0xFF, because writes can only clear bits. A PEROM can be
        // overwritten, so it may start as zeros.
        image = Image("card.img", r.bytes, g.sectors ? 0xFF : 0x00);
        Setup(std::string("usb = yes\nusb.slot0 = card.img\nusb.slot0.chip = ") + r.chips + "\n");
        device = W32_USER_GetDevicePtr(0);
    } else {
        std::filesystem::create_directories(m_Dir / "medium");
        // No file is made here, just the folder. Formatting creates the image through the
        // descriptor's prepare.
        image = m_Dir / "medium" / "USERIMG.BIN";
        Setup("trx = yes\ntrx.slot1 = medium\n");
        device = W32_TRX_GetDevicePtr(1);
    }
    UseTable({device});
    // The device answers but carries no volume yet, which is the state a format must be able to
    // start from.
    ASSERT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);
    ASSERT_EQ(FS_Format("A:ROW"), FS_OK);
    // The geometry the back-end found is the row's.
    EXPECT_EQ(device->blockSize, g.blockSize);
    EXPECT_EQ(device->totalBlocks, g.totalBlocks);
    EXPECT_EQ(device->dirBlocks, g.dirBlocks);
    EXPECT_EQ(device->firstDataBlock, g.firstData);
    EXPECT_EQ(device->flash ? device->flash->sectors : 0, g.sectors);
    Watch(image, LayoutOf(g), device);

    std::vector<uint8_t> bytes = FileBytes(image);
    ASSERT_EQ(bytes.size(), r.bytes);
    // The header starts with "ODOS" and the volume name padded with blanks to eight characters.
    EXPECT_EQ(std::memcmp(bytes.data(), "ODOSROW     ", 12), 0);
    // The block count is stored low byte first: 2048 is 0x0800, so byte 12 is 0x00 and byte 13 is
    // 0x08.
    EXPECT_EQ(bytes[12] | (bytes[13] << 8), g.totalBlocks);
    EXPECT_EQ(bytes[14], 1);
    // The size in units of 16384 bytes, cut to one byte: 1 MB gives 64, while 4 MB gives 256 and
    // is stored as 0.
    EXPECT_EQ(bytes[15], static_cast<uint8_t>(r.bytes / 16384));

    std::vector<uint8_t> data(static_cast<size_t>(3 * g.blockSize), 0);
    // Mixing in the high byte keeps the blocks distinct. A plain count would repeat after 256
    // bytes, and blocks of that size read back in the wrong order would go unnoticed.
    for (size_t i = 0; i < data.size(); ++i) data[i] = static_cast<uint8_t>(i ^ (i >> 8));
    WriteFile("WAYPTS.3", data);
    WriteFile("ROUTE.4", {4, 4});
    EXPECT_EQ(Listing(device), (std::vector<std::string>{"WAYPTS.003", "ROUTE.004"}));
    EXPECT_EQ(ReadFile("WAYPTS.3"), data);
    ASSERT_EQ(FS_Rename("ROUTE.4", "LEG1.4"), FS_OK);
    ASSERT_EQ(FS_Delete("WAYPTS.3"), FS_OK);
    EXPECT_EQ(ReadFile("LEG1.4"), (std::vector<uint8_t>{4, 4}));
    EXPECT_EQ(Listing(device), std::vector<std::string>{"LEG1.004"});
    // The card stays as the library left it when mounted afresh.
    ASSERT_EQ(DoCd("A:"), FS_OK);
    EXPECT_EQ(ReadFile("LEG1.4"), (std::vector<uint8_t>{4, 4}));
    ASSERT_EQ(FS_Test("A:TESTED"), FS_OK);
    // The test leaves an empty volume behind, and the write that follows shows it is usable
    // without another format.
    EXPECT_TRUE(Listing(device).empty());
    WriteFile("AFTER.1", {1});
}

INSTANTIATE_TEST_SUITE_P(Rows, BackendRows, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<BackendRow>& info) {
                             // Test names must be unique, and the chips keep the two "flash 2 MB"
                             // entries apart: flash_2_MB_89A6_89A6 and flash_2_MB_89AA.
                             std::string n = std::string(info.param.row) + " " +
                                             (info.param.chips ? info.param.chips : "");
                             // Googletest accepts just letters, digits and underscores in these
                             // names, so blanks and the dot of "1.44" are replaced.
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

}  // namespace
}  // namespace cardstore::testing
