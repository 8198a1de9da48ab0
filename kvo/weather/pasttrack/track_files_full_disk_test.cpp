// The track file writers on a disk that fills up: the process's file size
// limit stands in for a full disk, so a write past it fails as one would.

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "kvo/weather/pasttrack/track_files.h"
#include "testing/test_support.h"

namespace fs = std::filesystem;

namespace {

// Writes that would make a file longer than `bytes` fail (EFBIG) while it
// lives.
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &old_);
        rlimit limit = old_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, oldHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit old_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

// Bytes this process has read from files so far.
int64_t BytesReadSoFar() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

}  // namespace

TEST(TrackFilesFullDisk, ACopyStopsAtTheFirstFailedWriteAndSaysSo) {
    kvo::testing::TempDir dir;
    const std::string source = (dir / "voyage.txt").string();
    const std::string target = (dir / "copy.txt").string();
    // A large source that takes no room: the copy must not read it all.
    constexpr int64_t kSourceBytes = int64_t(64) << 20;
    { std::ofstream(source, std::ios::binary) << "first line\r\n"; }
    fs::resize_file(source, kSourceBytes);

    const int64_t readBefore = BytesReadSoFar();
    ASSERT_GE(readBefore, 0);
    std::string why;
    bool copied;
    {
        FileSizeLimit full(1 << 20);
        copied = kvo::pasttrack::CopyTrackFile(source, target, &why);
    }
    const int64_t read = BytesReadSoFar() - readBefore;
    EXPECT_FALSE(copied);
    EXPECT_FALSE(why.empty());
    EXPECT_FALSE(fs::exists(target));
    EXPECT_FALSE(fs::exists(dir / kvo::pasttrack::kSavingTempName));
    EXPECT_LT(read, kSourceBytes / 8) << "the copy read on after its write failed";
}
