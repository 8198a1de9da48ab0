// The user-card reader's slots and the TRX reader, through the chart
// library's reader objects over card images and medium folders.

#include <unistd.h>

#include <cstring>

#include "cardstore/backends/backends.h"
#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

// Exercises the reader back-ends two ways: through the file system's calls on drive letters, and
// through the function pointers in the device descriptors. A test lays down card images or medium
// folders, names them in the settings text given to Setup, and passes descriptors to UseTable, the
// first becoming A: and the second B:. A drive change or FS_Init then runs the descriptor's init,
// which is when a card's descriptor gets its geometry. The back-ends hold their reader in static
// state, so a test that changes which readers exist resets them first.
class Readers : public CardStoreTest {
  public:
    DeviceDescr* Slot(int i) { return W32_USER_GetDevicePtr(static_cast<int16_t>(i)); }
};

// The unit numbers matter beyond identity: the back-ends subtract a base unit from them to find
// the slot, so 10 and 11 mean user slots 0 and 1.
TEST_F(Readers, HandsOutTheirDescriptors) {
    EXPECT_EQ(W32_USER_GetDevicePtr(0)->unit, 10);
    EXPECT_EQ(W32_USER_GetDevicePtr(1)->unit, 11);
    // One past the last slot gives null, not a neighbouring descriptor.
    EXPECT_EQ(W32_USER_GetDevicePtr(2), nullptr);
    EXPECT_EQ(W32_TRX_GetDevicePtr(0)->unit, 17);
    EXPECT_EQ(W32_TRX_GetDevicePtr(1)->unit, 18);
    EXPECT_EQ(W32_TRX_GetDevicePtr(2)->unit, 19);
    EXPECT_EQ(W32_TRX_GetDevicePtr(3), nullptr);
    // The card image carries its geometry from the start.
    const DeviceDescr* image = W32_TRX_GetDevicePtr(1);
    // These values hold before any init has run, unlike those of the card slots, which start at
    // zero. They agree with each other: 2048 blocks of 512 bytes are 1048576 bytes, as are 16
    // sectors of 65536.
    EXPECT_EQ(image->blockSize, 512);
    EXPECT_EQ(image->totalBlocks, 2048);
    EXPECT_EQ(image->dirBlocks, 16);
    EXPECT_EQ(image->firstDataBlock, 256);
    EXPECT_EQ(image->flash->sectors, 16);
}

// An unknown identity fails the reader itself with CS_E_DEVICE, before any card is looked at. With
// 15642 or 16154 the same card gets as far as CS_E_NO_VOLUME, meaning reader and card were found
// and just the volume is lacking.
TEST_F(Readers, TheParallelReaderMustBeOneOfOurs) {
    Image("card.img", 1 << 20);
    Setup(
        "parallel = yes\nparallel.identity = 12345\nparallel.slot0 = card.img\n"
        "parallel.slot0.chip = 89A6\n");
    W32_Set_USER_DeviceType(USER_READER_PARALLEL);
    UseTable({Slot(0)});
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DoCd("A:"), CS_E_DEVICE);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Device not found\n");
    for (const char* identity : {"15642", "16154"}) {
        // The table set up before the loop stays valid, because a reset rewrites the descriptors
        // in place. The kind has to be chosen again, as a new state starts with USB.
        backends::ResetBackendsForTests();
        W32_Set_USER_DeviceType(USER_READER_PARALLEL);
        Setup(std::string("parallel = yes\nparallel.identity = ") + identity +
              "\nparallel.slot0 = card.img\nparallel.slot0.chip = 89A6\n");
        EXPECT_EQ(DoCd("A:"), CS_E_NO_VOLUME) << identity;
    }
}

// The kind asked for is a preference: if that reader is absent and the other is there, the
// back-end switches over, and UserReaderKind tells which one is in use.
TEST_F(Readers, TheChosenKindFallsBackToTheReaderThatIsThere) {
    Image("card.img", 512 * 1024);
    Setup("parallel = yes\nparallel.slot1 = card.img\nparallel.slot1.chip = 1FA4\n");
    UseTable({Slot(0), Slot(1)});
    W32_Set_USER_DeviceType(USER_READER_USB);
    // B: is slot 1, the one holding a card. The blank card answers CS_E_NO_VOLUME, which already
    // proves that the switch to the parallel reader took place.
    EXPECT_EQ(DoCd("B:"), CS_E_NO_VOLUME);
    EXPECT_EQ(backends::UserReaderKind(), USER_READER_PARALLEL);
    ASSERT_EQ(FS_Format("B:PPI"), FS_OK);
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);  // no card in slot 0
    EXPECT_EQ(DoCd("B:"), FS_OK);
    EXPECT_EQ(backends::UserReaderKind(), USER_READER_PARALLEL);

    backends::ResetBackendsForTests();
    Setup("usb = yes\n");
    W32_Set_USER_DeviceType(USER_READER_PARALLEL);
    // The opposite switch, from parallel to USB. No slot has a card here, so the reader is found
    // and the error is about the card, not CS_E_DEVICE.
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    EXPECT_EQ(backends::UserReaderKind(), USER_READER_USB);

    backends::ResetBackendsForTests();
    Setup("usb = no\nparallel = no\n");
    // With neither reader present there is nothing to fall back to.
    EXPECT_EQ(DoCd("A:"), CS_E_DEVICE);
    backends::ResetBackendsForTests();
    Setup("usb = yes\n");
    // The setter stores the number unchecked. The refusal comes at first use, before the readers
    // are asked for, so the USB reader that is present does not help.
    W32_Set_USER_DeviceType(7);  // no such kind
    EXPECT_EQ(DoCd("A:"), CS_E_DEVICE);
}

TEST_F(Readers, ChipsAnswerTheirGeometryAndUnknownChipsAreNoCard) {
    // Block size times blocks equals the image size in each row: "89AA 89A6" gives 1024 * 3072 =
    // 3145728 bytes, and its 48 sectors of 65536 bytes come to the same. Zero sectors stands for a
    // PEROM card, which has no flash geometry. 1F5B and 1FA4 are equally large but differ in block
    // shape, so the chip identity decides, not the size.
    struct Case {
        const char* chips;
        size_t bytes;
        int16_t blockSize, blocks, sectors;
    } cases[] = {
        {"1FD5", 128 * 1024, 128, 1024, 0},     {"1FDA", 256 * 1024, 256, 1024, 0},
        {"1F5B", 512 * 1024, 512, 1024, 0},     {"1FA4", 512 * 1024, 256, 2048, 0},
        {"89A6", 1 << 20, 512, 2048, 16},       {"89A6 89A6", 2 << 20, 1024, 2048, 32},
        {"89AA", 2 << 20, 1024, 2048, 32},      {"89AA 89A6", 3 << 20, 1024, 3072, 48},
        {"89AA 89AA", 4 << 20, 1024, 4096, 64},
    };
    UseTable({Slot(0)});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chips);
        Image("card.img", c.bytes);
        Setup(std::string("usb = yes\nusb.slot0 = card.img\nusb.slot0.chip = ") + c.chips + "\n");
        // The init fills in the descriptor even though no volume is found, so the geometry can be
        // checked on a blank card.
        EXPECT_EQ(DoCd("A:"), CS_E_NO_VOLUME);
        EXPECT_EQ(Slot(0)->blockSize, c.blockSize);
        EXPECT_EQ(Slot(0)->totalBlocks, c.blocks);
        EXPECT_EQ(Slot(0)->flash ? Slot(0)->flash->sectors : 0, c.sectors);
    }
    Setup("usb = yes\nusb.slot0 = card.img\nusb.slot0.chip = 1234\n");  // not understood
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    Setup("usb = yes\nusb.slot0 = missing.img\nusb.slot0.chip = 89A6\n");
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    // An 89A6 chip needs 1 << 20 = 1048576 bytes. A file of 1000 is reported on stderr and the
    // slot then counts as empty.
    Image("short.img", 1000);
    Setup("usb = yes\nusb.slot0 = short.img\nusb.slot0.chip = 89A6\n");
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("is not the 1048576 bytes"),
              std::string::npos);
}

// The two cards differ in chip type, block size and length, so geometry left over from the first
// card would show up at once on the second.
TEST_F(Readers, ACardSwappedInItsSlotIsSeenAtTheNextChange) {
    Image("one.img", 1 << 20);
    Image("two.img", 256 * 1024, 0);
    UseTable({Slot(0)});
    Setup("usb = yes\nusb.slot0 = one.img\nusb.slot0.chip = 89A6\n");
    ASSERT_EQ(FS_Format("A:ONE"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    WriteFile("ON.1", {1});
    Setup("usb = yes\nusb.slot0 = two.img\nusb.slot0.chip = 1FDA\n");
    EXPECT_EQ(DoCd("A:"), CS_E_NO_VOLUME);
    // The descriptor was at 512 for the flash card, so 256 shows that the drive change identified
    // the chip afresh.
    EXPECT_EQ(Slot(0)->blockSize, 256);
    Setup("usb = yes\nusb.slot0 = one.img\nusb.slot0.chip = 89A6\n");
    ASSERT_EQ(DoCd("A:"), FS_OK);
    // The first card still holds its file after its return, so nothing meant for the second card
    // was written to it.
    EXPECT_EQ(ReadFile("ON.1"), std::vector<uint8_t>{1});
}

TEST_F(Readers, AFlashCardRefusesToSetBitsAndAPulledCardFailsItsReads) {
    const auto image = Image("card.img", 1 << 20);
    Setup("usb = yes\nusb.slot0 = card.img\nusb.slot0.chip = 89A6\n");
    UseTable({Slot(0)});
    ASSERT_EQ(FS_Format("A:FLASH"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    Watch(image, LayoutOf(Slot(0)), Slot(0));
    uint8_t block[512];
    std::memset(block, 0xFF, sizeof block);
    // Writing 0xFF over a 0 bit would have to set it, which flash can do only by erasing a whole
    // sector. The card slot reports this as CS_E_CHAIN, where the image units use CS_E_IMAGE.
    EXPECT_EQ(Slot(0)->writeBlock(Slot(0), 0, block), CS_E_CHAIN);  // the header holds 0 bits
    EXPECT_EQ(Slot(0)->writeBlock(Slot(0), 2047, block), FS_OK);    // erased: unchanged
    // Sector 0 covers the first 65536 bytes, that is blocks 0 to 127 at 512 bytes each. Once
    // erased, block 0 takes the same write that was refused above.
    EXPECT_EQ(Slot(0)->flash->eraseSector(Slot(0), 0), FS_OK);
    EXPECT_EQ(Slot(0)->writeBlock(Slot(0), 0, block), FS_OK);
    // The erase took the volume header with it, so the card has to be formatted again before files
    // can be written.
    ASSERT_EQ(FS_Format("A:FLASH"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    WriteFile("KEEP.3", {1, 2, 3});
    // A card pulled out half-way: the reads fail, and the file system says so.
    ASSERT_EQ(truncate(image.c_str(), 4096), 0);
    EXPECT_EQ(FS_OpenR("KEEP.3"), CS_E_DEVICE);
    // Block 300 starts at byte 153600, far beyond the 4096 bytes left. A card slot fails such a
    // read, while the image units fill in 0xFF.
    EXPECT_EQ(Slot(0)->readBlock(Slot(0), 300, block), CS_E_DEVICE);
    EXPECT_EQ(Slot(0)->flash->readBytes(Slot(0), 300 * 512, 2, block), CS_E_DEVICE);
    ASSERT_EQ(truncate(image.c_str(), 1 << 20), 0);  // back, for the last checks
}

// A PEROM needs no erase before a write, so the image starts out as zeros and the same file can be
// rewritten round after round.
TEST_F(Readers, APeromCardOverwrites) {
    const auto image = Image("card.img", 128 * 1024, 0x00);
    Setup("usb = yes\nusb.slot1 = card.img\nusb.slot1.chip = 1FD5\n");
    UseTable({Slot(0), Slot(1)});
    ASSERT_EQ(FS_Format("B:PEROM"), FS_OK);
    ASSERT_EQ(DoCd("B:"), FS_OK);
    for (int round = 0; round < 3; ++round) {
        // The result is not checked, because in the first round there is no file to delete.
        FS_Delete("SAME.2");
        WriteFile("SAME.2", std::vector<uint8_t>(300, static_cast<uint8_t>(round)));
    }
    // The last round wrote the value 2. The 300 bytes take three blocks of 128, so the check spans
    // block borders.
    EXPECT_EQ(ReadFile("SAME.2"), std::vector<uint8_t>(300, 2));
    Watch(image, LayoutOf(Slot(1)), Slot(1));
}

TEST_F(Readers, TheTrxCardSlot) {
    const auto image = Image("trxcard.img", 2 << 20);
    Setup("trx = yes\ntrx.slot0 = trxcard.img\ntrx.slot0.chip = 89AA\n");
    DeviceDescr* card = W32_TRX_GetDevicePtr(0);
    UseTable({card});
    EXPECT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);
    // Read after FS_Init, since the descriptor's block size is zero until the init has identified
    // the 89AA chip.
    EXPECT_EQ(card->blockSize, 1024);
    EXPECT_EQ(FS_GetDeviceType(), FS_DEVICE_NOT_VALID);  // the TRX units have no kind
    ASSERT_EQ(FS_Format("A:TRX"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    // 5000 bytes need five blocks of 1024, the last one partly filled.
    WriteFile("TRACK.8", std::vector<uint8_t>(5000, 8));
    EXPECT_EQ(ReadFile("TRACK.8"), std::vector<uint8_t>(5000, 8));
    Watch(image, LayoutOf(card), card);
    // An emptied image plays the pulled card. The file gets its length back afterwards.
    ASSERT_EQ(truncate(image.c_str(), 0), 0);
    uint8_t block[1024];
    EXPECT_EQ(card->readBlock(card, 3, block), CS_E_DEVICE);
    ASSERT_EQ(truncate(image.c_str(), 2 << 20), 0);
    Setup("trx = no\n");
    // Without the reset the back-end would still count as ready and go on using the reader it
    // already holds, so the new setting would not be noticed.
    backends::ResetBackendsForTests();
    EXPECT_EQ(DoCd("A:"), CS_E_DEVICE);  // no TRX reader
}

TEST_F(Readers, TheTrxCardImageIsAFlashCardInAFile) {
    std::filesystem::create_directories(m_Dir / "medium");
    const auto image = m_Dir / "medium" / "USERIMG.BIN";
    DeviceDescr* d = W32_TRX_GetDevicePtr(1);
    UseTable({d});
    Setup("trx = yes\ntrx.slot1 = medium\n");
    EXPECT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);  // no image yet: selected, to be formatted
    kvo::testing::WriteFileText(image, "an old image of another size");
    // Called directly instead of through FS_Format, so that the blank image can be looked at
    // before a volume is written into it. The old file must be replaced, not just overwritten at
    // its start.
    ASSERT_EQ(d->prepare(d), FS_OK);
    EXPECT_EQ(FileBytes(image), std::vector<uint8_t>(1048576, 0xFF));
    ASSERT_EQ(FS_Format("A:IMAGE"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    Watch(image, LayoutOf(d), d);

    uint8_t ones[512];
    std::memset(ones, 0xFF, sizeof ones);
    EXPECT_EQ(d->writeBlock(d, 0, ones), CS_E_IMAGE);  // would set bits of the header
    // Sector 15 is the last one, bytes 983040 to 1048575 or blocks 1920 to 2047, so erasing it
    // spares the volume at the start.
    EXPECT_EQ(d->flash->eraseSector(d, 15), FS_OK);
    uint8_t zeros[512] = {};
    EXPECT_EQ(d->writeBlock(d, 2047, zeros), FS_OK);
    // Zeros could be written because they just clear bits. Going back to ones is refused until the
    // sector has been erased.
    EXPECT_EQ(d->writeBlock(d, 2047, ones), CS_E_IMAGE);
    EXPECT_EQ(d->flash->eraseSector(d, 15), FS_OK);
    EXPECT_EQ(d->writeBlock(d, 2047, ones), FS_OK);
    WriteFile("ROUTE.4", std::vector<uint8_t>(2000, 4));
    EXPECT_EQ(ReadFile("ROUTE.4"), std::vector<uint8_t>(2000, 4));

    // Bytes past the file's end read as erased flash.
    ASSERT_EQ(truncate(image.c_str(), 1000), 0);
    uint8_t block[512];
    ASSERT_EQ(d->readBlock(d, 1, block), FS_OK);
    // Block 1 covers bytes 512 to 1023. The file ends after byte 999, which lands at index 487,
    // and from index 488 on the buffer is filled with 0xFF.
    EXPECT_EQ(block[1000 - 512 - 1], FileBytes(image)[999]);
    EXPECT_EQ(block[1000 - 512], 0xFF);
    // Block 100 starts at byte 51200, wholly past the end, so nothing comes from the file and the
    // read still succeeds.
    ASSERT_EQ(d->readBlock(d, 100, block), FS_OK);
    EXPECT_EQ(block[0], 0xFF);
    EXPECT_EQ(FS_Format("A:IMAGE"), FS_OK);  // recreated whole
    EXPECT_EQ(std::filesystem::file_size(image), 1048576u);

    // Without the medium the image is not there at all.
    Setup("trx = yes\ntrx.slot1 = elsewhere\n");
    // A missing medium is CS_E_NO_DEVICE, unlike a medium without an image, which is
    // CS_E_NO_VOLUME and can be formatted.
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    EXPECT_EQ(d->readBlock(d, 0, block), CS_E_NO_DEVICE);
    Setup("trx = yes\ntrx.slot1 = medium\n");
    ASSERT_EQ(DoCd("A:"), FS_OK);
    // An image that cannot be opened; root meets it too (as "nobody", who
    // needs a way through the folders to the image).
    for (const auto& folder : {m_Dir.path(), m_Dir / "medium"})
        std::filesystem::permissions(folder, std::filesystem::perms::others_exec,
                                     std::filesystem::perm_options::add);
    EXPECT_TRUE(kvo::testing::CheckWhereUnreadable(
        image, [&] { return d->readBlock(d, 0, block) == CS_E_NOT_FOUND; }));
}

// Units 18 and 19 are tied to medium slots 1 and 3, so the settings name slot1 and slot3. Writing
// to both in turn shows that the slot is selected again for each operation on the shared reader.
TEST_F(Readers, TheTwoImageUnitsUseTheirOwnMedia) {
    std::filesystem::create_directories(m_Dir / "m1");
    std::filesystem::create_directories(m_Dir / "m3");
    Setup("trx = yes\ntrx.slot1 = m1\ntrx.slot3 = m3\n");
    UseTable({W32_TRX_GetDevicePtr(1), W32_TRX_GetDevicePtr(2)});
    ASSERT_EQ(FS_Format("A:FIRST"), FS_OK);
    ASSERT_EQ(FS_Format("B:SECOND"), FS_OK);
    WriteFile("A:ONE.1", {1});
    WriteFile("B:TWO.2", {2});
    // The number after the dot is listed with three digits, so ONE.1 comes back as ONE.001.
    EXPECT_EQ(Listing(W32_TRX_GetDevicePtr(1)), std::vector<std::string>{"ONE.001"});
    EXPECT_EQ(Listing(W32_TRX_GetDevicePtr(2)), std::vector<std::string>{"TWO.002"});
    // The volume name stands in the second medium's image (its header moved on at the write).
    EXPECT_EQ(
        std::memcmp(FileBytes(m_Dir / "m3" / "USERIMG.BIN").data() + 17 * 512, "ODOSSECOND", 10),
        0);
}

}  // namespace
}  // namespace cardstore::testing
