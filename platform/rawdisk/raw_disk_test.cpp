#include "platform/rawdisk/raw_disk.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/rawdisk/recording_disk.h"
#include "testing/test_support.h"

namespace {

using kvo::rawdisk::Status;

TEST(PosixDisk, ReadsAndWritesAnImageFile) {
    kvo::testing::TempDir dir;
    {
        std::ofstream out(dir / "disk.img", std::ios::binary);
        out << std::string(4096, 'a');
    }
    auto disk = kvo::rawdisk::MakePosixDisk();
    ASSERT_EQ(disk->Open((dir / "disk.img").string()), Status::Ok);
    uint64_t size = 0;
    ASSERT_EQ(disk->Size(&size), Status::Ok);
    EXPECT_EQ(size, 4096u);
    EXPECT_EQ(disk->Write(1000, "xyz", 3), Status::Ok);
    EXPECT_EQ(disk->Sync(), Status::Ok);
    char back[4] = {};
    EXPECT_EQ(disk->Read(999, back, 4), Status::Ok);
    EXPECT_EQ(std::string(back, 4), "axyz");
    EXPECT_EQ(disk->Read(4094, back, 4), Status::Failed);  // a short read is no read
    disk->Close();
    EXPECT_EQ(disk->Read(0, back, 1), Status::Failed);
}

TEST(PosixDisk, TellsMissingMediaFromThingsThatAreNoDisk) {
    kvo::testing::TempDir dir;
    auto disk = kvo::rawdisk::MakePosixDisk();
    EXPECT_EQ(disk->Open((dir / "missing.img").string()), Status::NoMedium);
    EXPECT_EQ(disk->Open(dir.path().string()), Status::NotADisk);
    EXPECT_EQ(disk->Open("/dev/null"), Status::NotADisk);
}

TEST(RecordingDisk, KeepsItsBytesAndLogsEveryCall) {
    auto medium = std::make_shared<kvo::rawdisk::RecordingMedium>();
    medium->bytes.assign(16, 0);
    kvo::rawdisk::UseRecordingMedium(medium);
    auto disk = kvo::rawdisk::MakeRawDisk();
    ASSERT_EQ(disk->Open("/any"), Status::Ok);
    EXPECT_EQ(disk->Write(2, "ab", 2), Status::Ok);
    medium->write = Status::WriteProtected;
    EXPECT_EQ(disk->Write(4, "cd", 2), Status::WriteProtected);
    EXPECT_EQ(disk->Sync(), Status::Ok);
    disk->Close();
    EXPECT_EQ(medium->bytes[2], 'a');
    EXPECT_EQ(medium->bytes[4], 0);
    EXPECT_EQ(medium->calls,
              (std::vector<std::string>{"open /any", "write 2 2", "write 4 2", "sync", "close"}));
    kvo::rawdisk::SetDiskMaker(nullptr);
}

}  // namespace
