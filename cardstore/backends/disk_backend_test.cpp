// The floppy drives: only images and devices of a floppy's exact size are
// used, write protection and missing media are told apart, and the
// directory and map are on the medium before a commit returns.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

#include "cardstore/testing/card_fixture.h"
#include "platform/rawdisk/recording_disk.h"

namespace cardstore::testing {
namespace {

using kvo::rawdisk::RecordingMedium;
using kvo::rawdisk::Status;

class DiskBackend : public CardStoreTest {
  public:
    DeviceDescr* A() { return W32_DISK_GetDevicePtr(0); }
    std::shared_ptr<RecordingMedium> Recorded(size_t bytes) {
        auto medium = std::make_shared<RecordingMedium>();
        medium->bytes.assign(bytes, 0);
        kvo::rawdisk::UseRecordingMedium(medium);
        Setup("floppy.A = /recorded/floppy\n");
        UseTable({A()});
        return medium;
    }
};

TEST_F(DiskBackend, HandsOutTwoDrives) {
    EXPECT_EQ(W32_DISK_GetDevicePtr(0)->unit, 0);
    EXPECT_EQ(W32_DISK_GetDevicePtr(1)->unit, 1);
    EXPECT_EQ(W32_DISK_GetDevicePtr(2), nullptr);
    EXPECT_EQ(W32_DISK_GetDevicePtr(-1), nullptr);
}

TEST_F(DiskBackend, OnlyTheTwoFloppySizesAreUsedAndOtherDisksAreNeverWritten) {
    struct Case {
        const char* what;
        size_t bytes;
        FsResult mount;
    } cases[] = {
        {"1.2 MB", 1228800, CS_E_NO_VOLUME},  {"1.44 MB less a sector", 1474048, CS_E_NO_VOLUME},
        {"2.88 MB", 2949120, CS_E_NO_VOLUME}, {"empty file", 0, CS_E_NO_VOLUME},
        {"720 KB", 737280, CS_E_NO_VOLUME},   {"1.44 MB", 1474560, CS_E_NO_VOLUME},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = Image("disk.img", c.bytes, 0x33);
        Setup("floppy.A = disk.img\n");
        UseTable({A()});
        EXPECT_EQ(FS_Init("A:"), c.mount);
        const bool floppy = c.bytes == 737280 || c.bytes == 1474560;
        EXPECT_EQ(FS_Format("A:NEW"), floppy ? FS_OK : CS_E_NO_VOLUME);
        EXPECT_EQ(FS_Test("A:NEW"), floppy ? FS_OK : CS_E_NO_VOLUME);
        if (!floppy) {
            EXPECT_EQ(FileBytes(image), std::vector<uint8_t>(c.bytes, 0x33)) << "written";
            uint8_t block[512] = {};
            EXPECT_EQ(A()->writeBlock(A(), 0, block), CS_E_GEOMETRY);
        }
    }
}

TEST_F(DiskBackend, MissingMediaAndThingsThatAreNoDisk) {
    UseTable({A()});
    Setup("floppy.A = nothing-here.img\n");
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    std::filesystem::create_directories(m_Dir / "folder");
    Setup("floppy.A = folder\n");
    EXPECT_EQ(DoCd("A:"), CS_E_NO_VOLUME);
    Setup("floppy.A = /dev/null\n");  // a character device
    EXPECT_EQ(DoCd("A:"), CS_E_NO_VOLUME);
    Setup("floppy.A =\n");
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    // A floppy taken out after it was mounted.
    Image("gone.img", 1474560, 0);
    Setup("floppy.A = gone.img\n");
    ASSERT_EQ(FS_Format("A:GONE"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    std::filesystem::remove(m_Dir / "gone.img");
    EXPECT_EQ(FS_OpenW("LOST"), CS_E_NO_DEVICE);
    uint8_t block[512];
    EXPECT_EQ(A()->readBlock(A(), 0, block), CS_E_NO_DEVICE);
}

TEST_F(DiskBackend, ABlockOutsideTheDiskIsRefusedAndTheGeometryForgotten) {
    Image("floppy.img", 737280, 0);
    Setup("floppy.A = floppy.img\n");
    UseTable({A()});
    ASSERT_EQ(FS_Format("A:SMALL"), FS_OK);
    uint8_t block[512] = {};
    EXPECT_EQ(A()->readBlock(A(), 1440, block), CS_E_NULL);
    EXPECT_EQ(A()->readBlock(A(), 0, block), CS_E_GEOMETRY);  // measured again at the next init
    ASSERT_EQ(DoCd("A:"), FS_OK);
    EXPECT_EQ(A()->readBlock(A(), 0, block), FS_OK);
    EXPECT_EQ(A()->readBlock(A(), 0, nullptr), CS_E_NULL);
}

TEST_F(DiskBackend, WriteProtectedReadFailingAndFailingWrites) {
    auto medium = Recorded(1474560);
    ASSERT_EQ(FS_Format("A:DISK"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    WriteFile("KEEP", {1, 2});
    medium->write = Status::WriteProtected;
    EXPECT_EQ(FS_Format("A:DISK"), CS_E_PROTECTED);
    EXPECT_EQ(FS_OpenW("NEW") >= 0 ? FS_CloseW(0) : CS_E_PROTECTED, CS_E_PROTECTED);
    EXPECT_EQ(GetErrno(), CS_E_PROTECTED);
    EXPECT_EQ(ReadFile("KEEP"), (std::vector<uint8_t>{1, 2}));  // still readable
    medium->write = Status::Failed;
    EXPECT_EQ(FS_Delete("KEEP"), CS_E_DEVICE);
    medium->write = Status::Ok;
    medium->read = Status::Failed;
    EXPECT_EQ(FS_OpenR("KEEP"), CS_E_DEVICE);
    medium->read = Status::NoMedium;
    EXPECT_EQ(FS_OpenR("KEEP"), CS_E_NO_DEVICE);
    medium->read = Status::Ok;
    medium->open = Status::NoMedium;
    EXPECT_EQ(DoCd("A:"), CS_E_NO_DEVICE);
    medium->open = Status::Failed;
    EXPECT_EQ(DoCd("A:"), CS_E_DEVICE);
}

TEST_F(DiskBackend, TheDirectoryAndMapAreSyncedBeforeACommitReturns) {
    auto medium = Recorded(737280);
    ASSERT_EQ(FS_Format("A:SYNC"), FS_OK);
    ASSERT_EQ(DoCd("A:"), FS_OK);
    const int16_t h = FS_OpenW("FILE");
    ASSERT_EQ(FS_WriteFileEx(h, std::string(1200, 'x').data(), 1200), FS_OK);
    medium->calls.clear();
    ASSERT_EQ(FS_CloseW(h), FS_OK);
    // The last data block, then the map that takes the file's blocks and the
    // directory block that lists it, each synced.
    std::vector<std::string> writes;
    for (const std::string& c : medium->calls)
        if (c.rfind("write", 0) == 0 || c == "sync") writes.push_back(c);
    EXPECT_EQ(writes, (std::vector<std::string>{"write 2560 512", "write 1024 512", "sync",
                                                "write 0 512", "sync"}));
    EXPECT_EQ(medium->calls.back(), "sync");
}

// Loop devices need root: a floppy image attached as a block device, read
// and written as drive A:, and attached read-only.
class LoopDevice : public DiskBackend {
  public:
    void SetUp() override {
        DiskBackend::SetUp();
        if (geteuid() != 0) GTEST_SKIP() << "skipped: attaching a loop device needs root";
        if (std::system("command -v losetup >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "skipped: losetup is not installed";
    }
    void TearDown() override {
        DiskBackend::TearDown();  // the last checks read the attached device
        if (!m_Loop.empty() && std::system(("losetup -d " + m_Loop).c_str()) != 0)
            ADD_FAILURE() << "could not detach " << m_Loop;
    }
    // Attaches `image`; empty when the kernel refuses (a container without loop devices).
    std::string Attach(const std::filesystem::path& image, bool readOnly) {
        const std::string command = std::string("losetup -f --show ") + (readOnly ? "-r " : "") +
                                    image.string() + " 2>/dev/null";
        FILE* p = popen(command.c_str(), "r");
        char line[256] = {};
        if (p && std::fgets(line, sizeof line, p)) m_Loop = line;
        if (p) pclose(p);
        while (!m_Loop.empty() && (m_Loop.back() == '\n' || m_Loop.back() == ' '))
            m_Loop.pop_back();
        return m_Loop;
    }
    std::string m_Loop;
};

TEST_F(LoopDevice, AFloppyImageAttachedAsABlockDeviceWorksAsDriveA) {
    const auto image = Image("loop.img", 1474560, 0);
    const std::string device = Attach(image, false);
    if (device.empty()) GTEST_SKIP() << "skipped: no loop device could be attached";
    Setup("floppy.A = " + device + "\n");
    UseTable({A()});
    EXPECT_EQ(FS_Init("A:"), CS_E_NO_VOLUME);
    ASSERT_EQ(FS_Format("A:LOOP"), FS_OK);
    WriteFile("ONLOOP.4", {4, 3, 2, 1});
    EXPECT_EQ(ReadFile("ONLOOP.4"), (std::vector<uint8_t>{4, 3, 2, 1}));
    Watch(image, LayoutOf(Row("floppy 1.44 MB")), A());
}

TEST_F(LoopDevice, AReadOnlyAttachIsWriteProtected) {
    const auto image = Image("ro.img", 737280, 0);
    Setup("floppy.A = ro.img\n");
    UseTable({A()});
    ASSERT_EQ(FS_Format("A:RO"), FS_OK);
    WriteFile("A:OLD.1", {1});
    const std::string device = Attach(image, true);
    if (device.empty()) GTEST_SKIP() << "skipped: no loop device could be attached";
    Setup("floppy.A = " + device + "\n");
    ASSERT_EQ(DoCd("A:"), FS_OK);
    EXPECT_EQ(ReadFile("OLD.1"), std::vector<uint8_t>{1});
    EXPECT_EQ(FS_Format("A:RO"), CS_E_PROTECTED);
    const int16_t h = FS_OpenW("NEW.1");
    EXPECT_EQ(h >= 0 ? FS_CloseW(h) : h, CS_E_PROTECTED);
}

}  // namespace
}  // namespace cardstore::testing
