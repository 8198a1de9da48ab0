// A writer killed in the middle of its work, sixty times over, on a floppy
// image: every file that had closed with success reads whole afterwards,
// and no block belongs to two files or is free in the map under a file.

#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>

#include "cardstore/testing/card_fixture.h"

namespace cardstore::testing {
namespace {

std::vector<uint8_t> Contents(int round, int i) {
    std::vector<uint8_t> v(static_cast<size_t>((round * 7919 + i * 997) % 9000));
    for (size_t k = 0; k < v.size(); ++k) v[k] = static_cast<uint8_t>(k * 13 + i + round);
    return v;
}

std::string Name(int round, int i) {
    return "R" + std::to_string(round) + "N" + std::to_string(i);
}

// The child: writes files and deletes the one before last, saying each
// success on `out`, until it is killed.
[[noreturn]] void Writer(int round, int out) {
    DoCd("A:");
    for (int i = 0, failed = 0; failed < 20; ++i) {
        const std::vector<uint8_t> bytes = Contents(round, i);
        const std::string name = Name(round, i);
        const int16_t h = FS_OpenW(name.c_str());
        if (h >= 0) {
            FS_WriteFileEx(h, bytes.data(), static_cast<uint32_t>(bytes.size()));
            if (FS_CloseW(h) == FS_OK) {
                failed = 0;
                const std::string line = "W " + std::to_string(i) + "\n";
                if (::write(out, line.data(), line.size()) < 0) ::_exit(1);
            } else {
                ++failed;
            }
        } else {
            ++failed;
        }
        if (i >= 2 && FS_Delete(Name(round, i - 2).c_str()) == FS_OK) {
            const std::string line = "D " + std::to_string(i - 2) + "\n";
            if (::write(out, line.data(), line.size()) < 0) ::_exit(1);
        }
    }
    ::_exit(0);  // a card that takes no more files ends the round
}

class Killed : public CardStoreTest {
  public:
    DeviceDescr* A() { return W32_DISK_GetDevicePtr(0); }
};

TEST_F(Killed, AWriterKilledSixtyTimesLeavesTheFloppyWhole) {
    const auto image = Image("kill.img", 737280, 0);
    Setup("floppy.A = kill.img\n");
    UseTable({A()});
    FS_Init("A:");
    ASSERT_EQ(FS_Format("A:KILL"), FS_OK);
    std::mt19937 rng(60);
    std::map<std::string, std::vector<uint8_t>> closed;
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        std::fflush(nullptr);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFds[0]);
            Writer(round, pipeFds[1]);
        }
        ::close(pipeFds[1]);
        // The kill comes after a number of successes, while the writer is
        // in the middle of the next step.
        FILE* in = ::fdopen(pipeFds[0], "r");
        const int successes = 1 + static_cast<int>(rng() % 8);
        int lastWritten = -10;
        char line[64];
        for (int n = 0; n < successes && std::fgets(line, sizeof line, in); ++n) {
            char what = 0;
            int i = 0;
            if (std::sscanf(line, "%c %d", &what, &i) != 2) continue;
            if (what == 'W') closed[Name(round, i) + ".999"] = Contents(round, i);
            if (what == 'W') lastWritten = i;
            if (what == 'D') closed.erase(Name(round, i) + ".999");
        }
        // and a little later still, so the kill falls anywhere in a step.
        for (unsigned spin = rng() % 20000; spin > 0; --spin) ::sched_yield();
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Successes said before the kill count too.
        while (std::fgets(line, sizeof line, in)) {
            char what = 0;
            int i = 0;
            if (std::sscanf(line, "%c %d", &what, &i) != 2) continue;
            if (what == 'W') closed[Name(round, i) + ".999"] = Contents(round, i);
            if (what == 'W') lastWritten = i;
            if (what == 'D') closed.erase(Name(round, i) + ".999");
        }
        std::fclose(in);

        FS_Init(nullptr);
        ASSERT_EQ(DoCd("A:"), FS_OK);
        // The delete the kill came in: done or not, but not said.
        const std::vector<std::string> listed = Listing(A());
        const std::string deleting = Name(round, lastWritten - 2) + ".999";
        if (std::find(listed.begin(), listed.end(), deleting) == listed.end())
            closed.erase(deleting);
        const auto volume = decoder::Decode(FileBytes(image), LayoutOf(A()));
        ASSERT_TRUE(volume);
        std::set<int> taken;
        for (const decoder::File& f : volume->files) {
            if (f.type & 0x8000) continue;
            for (int block : f.chain) {
                EXPECT_TRUE(taken.insert(block).second) << "block " << block << " shared";
                EXPECT_EQ(volume->map.at(static_cast<size_t>(block)), 1)
                    << "block " << block << " of " << f.name << " is free";
            }
        }
        for (const auto& [name, bytes] : closed) {
            FsResult r;
            EXPECT_EQ(ReadFile(name, &r), bytes) << name;
            EXPECT_EQ(r, FS_OK) << name;
        }
        if (HasFailure()) return;
        // The card is cleared of earlier rounds' files but for a few, so the
        // directory never fills.
        while (closed.size() > 6) {
            ASSERT_EQ(FS_Delete(closed.begin()->first.c_str()), FS_OK);
            closed.erase(closed.begin());
        }
    }
}

}  // namespace
}  // namespace cardstore::testing
