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
        m_OldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_Old);
        rlimit limit = m_Old;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_Old);
        std::signal(SIGXFSZ, m_OldHandler);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit m_Old{};
    void (*m_OldHandler)(int) = SIG_DFL;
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
    if (readBefore < 0) GTEST_SKIP() << "no /proc/self/io to count the bytes read";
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

TEST(TrackFilesFullDisk, AFailedLogBlockLeavesTheLogAsItWasOpened) {
    // Lines of a block the disk has room for only in part.
    std::string block;
    for (int i = 0; i < 40; ++i)
        block +=
            "Mon Jan 05 14:03.22 2009\t54\xB0"
            "12.0000'\t010\xB0"
            "00.0000'\t0\t" +
            std::to_string(i) + "\n";
    const struct {
        const char* name;
        std::string before;  // the log as the last run left it
        rlim_t room;         // bytes the disk takes beyond it
    } cases[] = {
        {"a new log", "", 40},
        {"a log with lines", "#UTC\tLAT\r\nline one\r\nline two\r\n", 300},
        {"a log with a torn line", "#UTC\tLAT\r\nline one\r\nline t", 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        kvo::testing::TempDir dir;
        const std::string path = (dir / kvo::pasttrack::kRunningLogName).string();
        { std::ofstream(path, std::ios::binary) << c.before; }
        kvo::pasttrack::TrackLogFile log;
        bool closed;
        std::string opened;
        {
            FileSizeLimit full(c.before.size() + c.room);
            ASSERT_EQ(log.Open(path), kvo::pasttrack::TrackLogFile::Opened::kOk);
            opened = kvo::testing::ReadFileText(path);
            log.Append(block);
            closed = log.Close();
        }
        EXPECT_FALSE(closed);
        EXPECT_FALSE(log.Error().empty());
        // The caller keeps the points as not logged: none of them may stand
        // in the log, nor a piece of a line.
        EXPECT_EQ(kvo::testing::ReadFileText(path), opened);
    }
}
