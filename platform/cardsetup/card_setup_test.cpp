#include "platform/cardsetup/card_setup.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "testing/test_support.h"

namespace {

using kvo::cards::CardSetup;

TEST(CardSetup, ReadsEveryKeyAndTakesRelativePathsFromItsFolder) {
    const CardSetup s = kvo::cards::ParseCardSetup(
        "# demo cards\n"
        "floppy.A = floppy-a.img\n"
        "floppy.B = /dev/fd1\n"
        "  usb = yes  \n"
        "usb.slot0 = cards/zero.img\n"
        "usb.slot0.chip = 89aa 89A6\n"
        "parallel = no\n"
        "parallel.identity = 0x3D1A\n"
        "trx = on\n"
        "trx.slot1 = medium\n"
        "trx.slot0.chip = 1FA4\n",
        "/boat/cards");
    EXPECT_TRUE(s.problems.empty());
    EXPECT_EQ(s.floppy[0], "/boat/cards/floppy-a.img");
    EXPECT_EQ(s.floppy[1], "/dev/fd1");
    EXPECT_TRUE(s.usb.present);
    EXPECT_EQ(s.usb.slots[0].path, "/boat/cards/cards/zero.img");
    EXPECT_EQ(s.usb.slots[0].chips, (std::vector<uint16_t>{0x89AA, 0x89A6}));
    EXPECT_FALSE(s.parallel.present);
    EXPECT_EQ(s.parallel.identity, 15642);
    EXPECT_TRUE(s.trx.present);
    EXPECT_EQ(s.trx.slots[1].path, "/boat/cards/medium");
    EXPECT_EQ(s.trx.slots[0].chips, std::vector<uint16_t>{0x1FA4});
}

TEST(CardSetup, NamesTheLinesItDoesNotUnderstand) {
    const CardSetup s = kvo::cards::ParseCardSetup(
        "floppy.C = x\nusb = perhaps\nusb.slot4 = x\nusb.slot0.chip = 1234\n"
        "usb.slot0.chip = 1FA4 1FA4\ntrx.identity = 99999\nno equals sign\n",
        "/");
    EXPECT_EQ(s.problems.size(), 7u);
    EXPECT_EQ(s.problems[0], "line 1: floppy.C = x");
    EXPECT_TRUE(s.usb.slots[0].chips.empty());
}

TEST(CardSetup, IsFoundThroughTheEnvironmentOrTheConfigFolder) {
    kvo::testing::TempDir dir;
    setenv("XDG_CONFIG_HOME", dir.path().c_str(), 1);
    unsetenv(kvo::cards::kCardSetupVariable);
    EXPECT_EQ(kvo::cards::CardSetupFile(), "");
    const CardSetup defaults = kvo::cards::LoadCardSetup();
    EXPECT_EQ(defaults.floppy[0], "/dev/fd0");
    EXPECT_FALSE(defaults.usb.present);
    std::filesystem::create_directories(dir / "tidewisp");
    kvo::testing::WriteFileText(dir / "tidewisp" / "cards.ini", "usb = yes\nusb.slot0 = c.img\n");
    EXPECT_EQ(kvo::cards::CardSetupFile(), dir / "tidewisp" / "cards.ini");
    const CardSetup found = kvo::cards::LoadCardSetup();
    EXPECT_TRUE(found.usb.present);
    EXPECT_EQ(found.usb.slots[0].path, dir / "tidewisp" / "c.img");
    kvo::testing::WriteFileText(dir / "other.ini", "trx = yes\n");
    setenv(kvo::cards::kCardSetupVariable, (dir / "other.ini").c_str(), 1);
    EXPECT_TRUE(kvo::cards::LoadCardSetup().trx.present);
    EXPECT_FALSE(kvo::cards::LoadCardSetup().usb.present);
    unsetenv(kvo::cards::kCardSetupVariable);
    unsetenv("XDG_CONFIG_HOME");
}

}  // namespace
