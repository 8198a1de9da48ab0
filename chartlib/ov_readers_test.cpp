#include "chartlib/ov_readers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <vector>

#include "chartlib/ovlib.h"
#include "testing/test_support.h"

namespace {

class Readers : public ::testing::Test {
  protected:
    void SetUp() override { kvo::chartlib::ResetReadersForTests(); }
    void TearDown() override {
        kvo::chartlib::ResetReadersForTests();
        unsetenv(kvo::cards::kCardSetupVariable);
    }
    void Setup(const std::string& text) {
        kvo::testing::WriteFileText(m_Dir / "cards.ini", text);
        setenv(kvo::cards::kCardSetupVariable, (m_Dir / "cards.ini").c_str(), 1);
    }
    void Image(const std::string& name, size_t bytes, uint8_t fill) {
        std::ofstream out(m_Dir / name, std::ios::binary);
        out << std::string(bytes, static_cast<char>(fill));
    }
    static void* Ask(uint16_t kind) {
        ovReaderRequest request{kind, 1, 0, reinterpret_cast<void*>(1)};
        EXPECT_EQ(ovcCustomFunction(OV_CF_READER_OBJECT, reinterpret_cast<intptr_t>(&request)), 0);
        return request.result;
    }
    kvo::testing::TempDir m_Dir;
};

TEST_F(Readers, TheObjectsOfTheReadersTheSetUpNames) {
    Setup("usb = yes\ntrx = no\n");
    EXPECT_EQ(Ask(OV_READER_PARALLEL), nullptr);
    EXPECT_EQ(Ask(OV_READER_TRX), nullptr);
    void* usb = Ask(OV_READER_USB);
    ASSERT_NE(usb, nullptr);
    EXPECT_NE(dynamic_cast<COvcUSB*>(static_cast<COvcReader*>(usb)), nullptr);
    EXPECT_EQ(Ask(OV_READER_USB), usb);  // kept for the process
    EXPECT_EQ(Ask(3), nullptr);
    Setup("parallel = yes\nparallel.identity = 16154\n");
    auto* ppi = static_cast<COvcPPI*>(static_cast<COvcReader*>(Ask(OV_READER_PARALLEL)));
    ASSERT_NE(ppi, nullptr);
    EXPECT_EQ(ppi->ovciReadID(), 16154);
}

TEST_F(Readers, FlashChipsOnlyClearBitsUntilErased) {
    Image("flash.img", 2 << 20, 0xFF);
    Setup("usb = yes\nusb.slot1 = flash.img\nusb.slot1.chip = 89A6 89A6\n");
    auto* usb = static_cast<COvcUSB*>(static_cast<COvcReader*>(Ask(OV_READER_USB)));
    ASSERT_NE(usb, nullptr);
    usb->ovciSetCartridge(1);
    EXPECT_EQ(usb->GetID_PEROM(), 0xFFFF);
    EXPECT_EQ(usb->GetID_Flash(0), 0x89A6);
    EXPECT_EQ(usb->GetID_Flash(1 << 20), 0x89A6);
    EXPECT_EQ(usb->GetID_Flash(2 << 20), 0xFFFF);
    const uint8_t a[4] = {0xF0, 0x0F, 0x00, 0xFF};
    const uint8_t b[4] = {0xF0, 0x0F, 0x00, 0x7F};  // clears one more bit
    const uint8_t c[4] = {0xF1, 0x0F, 0x00, 0x7F};  // would set one
    EXPECT_EQ(usb->WriteOnFlash(65536 + 10, a, 4, true), 0);
    EXPECT_EQ(usb->WriteOnFlash(65536 + 10, b, 4, true), 0);
    EXPECT_NE(usb->WriteOnFlash(65536 + 10, c, 4, true), 0);
    EXPECT_NE(usb->ovciWriteBlkPEROM(65536 + 10, c, 4, true), 0);  // not a PEROM card
    uint8_t back[4];
    usb->ovciSetPointer(65536 + 10);
    ASSERT_NE(usb->ovciGetBuf(back, 4), 0);
    EXPECT_EQ(std::memcmp(back, b, 4), 0);
    EXPECT_NE(usb->ovciEraseSectorFLASH(65536 + 512), 0);  // not a sector's start
    EXPECT_EQ(usb->ovciEraseSectorFLASH(65536), 0);
    usb->ovciSetPointer(65536 + 10);
    ASSERT_NE(usb->ovciGetBuf(back, 4), 0);
    EXPECT_EQ(std::memcmp(back, "\xFF\xFF\xFF\xFF", 4), 0);
    usb->ovciSetPointer((2 << 20) - 2);
    EXPECT_EQ(usb->ovciGetBuf(back, 4), 0);  // past the card
    usb->ovciSetCartridge(0);                // an empty slot
    EXPECT_EQ(usb->GetID_Flash(0), 0xFFFF);
    usb->ovciSetPointer(0);
    EXPECT_EQ(usb->ovciGetBuf(back, 1), 0);
}

TEST_F(Readers, PeromChipsOverwrite) {
    Image("perom.img", 256 * 1024, 0x00);
    Setup("parallel = yes\nparallel.slot0 = perom.img\nparallel.slot0.chip = 1FDA\n");
    auto* ppi = static_cast<COvcPPI*>(static_cast<COvcReader*>(Ask(OV_READER_PARALLEL)));
    ppi->ovciSetCartridge(0);
    EXPECT_EQ(ppi->ovciGetPEROMID(), 0x1FDA);
    EXPECT_EQ(ppi->ovciGetFLASHID(0), 0xFFFF);
    const uint8_t ones[2] = {0xFF, 0xFF}, zeros[2] = {0, 0};
    EXPECT_EQ(ppi->ovciWriteBlkPEROM(100, ones, 2, true), 0);
    EXPECT_EQ(ppi->ovciWriteBlkPEROM(100, zeros, 2, true), 0);
    EXPECT_EQ(ppi->ovciWriteBlkPEROM(100, ones, 2, true), 0);
    EXPECT_NE(ppi->ovciWriteBlkFLASH(100, zeros, 2, true), 0);
    EXPECT_NE(ppi->ovciEraseSectorFLASH(0), 0);
}

TEST_F(Readers, TheTrxMediumHoldsPlainFilesOnly) {
    std::filesystem::create_directories(m_Dir / "medium");
    Setup("trx = yes\ntrx.slot1 = medium\n");
    auto* trx = static_cast<COvcUSBTRX*>(static_cast<COvcReader*>(Ask(OV_READER_TRX)));
    ASSERT_NE(trx, nullptr);
    trx->ovciSelectSlot(3);
    EXPECT_EQ(trx->ovciMediaPresent(), 0);
    trx->ovciSelectSlot(1);
    ASSERT_EQ(trx->ovciMediaPresent(), 1);
    EXPECT_EQ(trx->ovciMediaFindFirstFile("\\USERIMG.BIN"), 0);
    ASSERT_EQ(trx->ovciMediaSetAttributes("\\USERIMG.BIN", (10 << 11) | (20 << 5),
                                          (44 << 9) | (3 << 5) | 9, 4096),
              1);
    EXPECT_EQ(trx->ovciMediaFindFirstFile("\\USERIMG.BIN"), 1);
    uint16_t time, date;
    uint32_t size;
    ASSERT_EQ(trx->ovciMediaGetAttributes("USERIMG.BIN", &time, &date, &size), 1);
    EXPECT_EQ(size, 4096u);
    EXPECT_EQ(date, (44 << 9) | (3 << 5) | 9);  // 9 March 2024
    EXPECT_EQ(time, (10 << 11) | (20 << 5));
    ASSERT_EQ(trx->ovciMediaOpenFile("\\USERIMG.BIN", COvcUSBTRX::MEDIA_READ_WRITE), 1);
    const uint8_t data[3] = {1, 2, 3};
    EXPECT_EQ(trx->ovciMediaWriteFileBlock(4094, 3, data), 1);
    uint8_t back[3];
    EXPECT_EQ(trx->ovciMediaReadFileBlock(4094, 3, back), 1);
    EXPECT_EQ(std::memcmp(back, data, 3), 0);
    EXPECT_EQ(trx->ovciMediaReadFileBlock(4097, 3, back), 0);  // past the end
    trx->ovciMediaCloseFile();
    for (const char* name : {"..\\cards.ini", "../cards.ini", "\\..", "sub/file", ""})
        EXPECT_EQ(trx->ovciMediaOpenFile(name, COvcUSBTRX::MEDIA_READ), 0) << name;
    EXPECT_EQ(trx->ovciMediaDeleteFile("\\USERIMG.BIN"), 1);
    EXPECT_EQ(trx->ovciMediaFindFirstFile("\\USERIMG.BIN"), 0);
    EXPECT_TRUE(std::filesystem::exists(m_Dir / "cards.ini"));
}

}  // namespace
