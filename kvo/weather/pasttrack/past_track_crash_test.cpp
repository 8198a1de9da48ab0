// A child process records, logs and quick-saves a 500 000-point track and is
// killed with SIGKILL at random moments, many times over, each run starting
// from the files the last one left. After every kill both files read whole
// (the quick save is the old or the new one, never a mix; the running log
// has whole lines but for a last one torn by the kill), and every point that
// a save had confirmed before the kill is in one of them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <thread>

#include "kvo/routes/text_lines.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/past_track_test_support.h"
#include "kvo/weather/pasttrack/track_files.h"

namespace {

constexpr int64_t kFirstTime = 1600000000;
constexpr int kTrackPoints = 500000;

// Every point's position follows from its time, so a point read back can
// be told from a made-up one.
void Fill(CPoo& p, int64_t t) {
    const int64_t i = t - kFirstTime;
    p.m_Time = t;
    p.m_Lat = 40.0 + double(i % 100000) * 1e-4;
    p.m_Lon = -20.0 + double(i / 100000) * 1e-2;
    p.m_Sog = float(i % 17);
    p.m_Cog = float(i % 360);
}

bool Matches(const CPoo& p) {
    CPoo expected(1);
    Fill(expected, p.m_Time);
    return std::fabs(p.m_Lat - expected.m_Lat) < 1e-6 &&
           std::fabs(p.m_Lon - expected.m_Lon) < 1e-6 && p.m_Sog == expected.m_Sog;
}

void Say(int fd, const std::string& text) {
    if (::write(fd, text.data(), text.size()) < 0) _exit(3);
}

// The child: resumes from the files, tops the track up to 500 000 points and
// then records, halves when full and quick-saves for ever, telling the parent
// the last point of each save that completed.
[[noreturn]] void RecordUntilKilled(const std::string& root, int fd) {
    PastTrackSettings settings;
    ColourScaleRange range;
    PastTrackHost host;
    PastTrackRecorder track(root, settings, range, host, [] { return kFirstTime; });
    track.LoadLastTrack("", false);
    int64_t next = track.Count() ? track.m_PastTrack.back().m_Time + 1 : kFirstTime;
    while (track.Count() < size_t(kTrackPoints)) Fill(*track.AddPastTrackPoint(), next++);
    Say(fd, "R\n");
    for (;;) {
        for (int i = 0; i < 2000; ++i) Fill(*track.AddPastTrackPoint(), next++);
        if (track.Count() > PastTrackRecorder::kMaxPoints) track.FlushPastTrack(true, true);
        Say(fd, "W\n");
        if (track.SaveLastTrack() > 0) Say(fd, "S " + std::to_string(next - 1) + "\n");
    }
}

struct FileCheck {
    std::vector<int64_t> times;
    bool whole = true;
    std::string problem;
};

// The SEC1970 column of a whole track line (-1 when it has none).
int64_t TimeColumn(std::string_view line) {
    size_t at = 0;
    for (int tab = 0; tab < 16; ++tab) {
        at = line.find('\t', at);
        if (at == std::string_view::npos) return -1;
        ++at;
    }
    return kvo::routes::LenientInt64(line.substr(at));
}

// Reads a track file as the recorder does and checks that each line is
// whole; every 1000th point is read in full and compared with what its time
// says it must hold.
FileCheck Check(const std::string& path, bool quickSave) {
    FileCheck c;
    kvo::pasttrack::TrackFileReader reader;
    if (!reader.Open(path)) return c;
    std::string_view line;
    bool unterminated = false, overlong = false;
    int declared = -1;
    while (reader.Next(&line, &unterminated, &overlong)) {
        if (quickSave && declared < 0) {
            if (std::sscanf(std::string(line).c_str(), "# Logging %d points", &declared) != 1) {
                c.whole = false;
                c.problem = "no header: " + std::string(line.substr(0, 60));
            }
            continue;
        }
        if (kvo::pasttrack::IsTrackCommentOrBlank(line)) continue;
        if (unterminated && !quickSave) continue;  // torn by the kill: skipped by readers
        const int64_t t = TimeColumn(line);
        CPoo p(1);
        const bool sample = c.times.size() % 1000 == 0;
        if (overlong || unterminated || !kvo::pasttrack::IsCompleteTrackLine(line) || t < 0 ||
            (sample && !(p.ParseTextLine(line) && Matches(p)))) {
            c.whole = false;
            c.problem = "bad line: " + std::string(line.substr(0, 80));
            return c;
        }
        c.times.push_back(t);
    }
    if (quickSave && declared != int(c.times.size())) {
        c.whole = false;
        c.problem =
            "declares " + std::to_string(declared) + ", holds " + std::to_string(c.times.size());
    }
    return c;
}

// The child's messages, read as they come.
class ChildTalk {
  public:
    explicit ChildTalk(int fd) : m_Fd(fd) {}
    // Waits for the next message starting with `tag`; false when the child ended.
    bool WaitFor(char tag) {
        for (;;) {
            for (size_t nl; (nl = m_Pending.find('\n')) != std::string::npos;) {
                const std::string message = m_Pending.substr(0, nl);
                m_Pending.erase(0, nl + 1);
                Note(message);
                if (!message.empty() && message[0] == tag) return true;
            }
            char buf[256];
            const ssize_t n = ::read(m_Fd, buf, sizeof buf);
            if (n <= 0) return false;
            m_Pending.append(buf, size_t(n));
        }
    }
    // Reads what is left after the child ended.
    void Drain() {
        while (WaitFor('\0')) {
        }
    }
    int64_t confirmed = kFirstTime - 1;  // the last point of the last save done
    int saves = 0;

  private:
    void Note(const std::string& message) {
        if (message.size() > 2 && message[0] == 'S') {
            confirmed = std::max<int64_t>(confirmed, std::stoll(message.substr(2)));
            ++saves;
        }
    }
    int m_Fd;
    std::string m_Pending;
};

}  // namespace

TEST(PastTrackCrash, KilledAtRandomMomentsNothingSavedIsLost) {
    pasttracktest::TestTrack t;
    std::mt19937 rng(20260101);
    int64_t confirmed = kFirstTime - 1;
    int kills = 0, saves = 0;
    double saveMs = 0;  // how long one save takes here, from the first run
    constexpr int kRounds = 10;
    for (int round = 0; round < kRounds; ++round) {
        int pipeFd[2];
        ASSERT_EQ(::pipe(pipeFd), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipeFd[0]);
            RecordUntilKilled(t.Root(), pipeFd[1]);
        }
        ::close(pipeFd[1]);
        ChildTalk talk(pipeFd[0]);
        ASSERT_TRUE(talk.WaitFor('R')) << "the child ended before it was ready";
        if (round == 0) {
            // The first run times a whole save, then is killed in the next one.
            ASSERT_TRUE(talk.WaitFor('W'));
            const auto start = std::chrono::steady_clock::now();
            ASSERT_TRUE(talk.WaitFor('S'));
            saveMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
        // Mostly somewhere within a save (the log block, the quick save, the
        // rename), some runs after a save of their own; every third run while
        // the track is still being recorded.
        int delayMs = 0;
        if (round % 3 == 2) {
            delayMs = std::uniform_int_distribution<int>(0, 50)(rng);
        } else {
            if (round % 3 == 1) {
                ASSERT_TRUE(talk.WaitFor('S'));
            }
            ASSERT_TRUE(talk.WaitFor('W'));
            delayMs = std::uniform_int_distribution<int>(0, int(saveMs * 1.2) + 1)(rng);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs));
        ASSERT_EQ(::kill(child, SIGKILL), 0);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended by itself";
        ++kills;
        talk.Drain();
        ::close(pipeFd[0]);
        confirmed = std::max(confirmed, talk.confirmed);
        saves += talk.saves;

        SCOPED_TRACE("round " + std::to_string(round));
        const FileCheck quick = Check(t.Folder() + kvo::pasttrack::kQuickSaveName, true);
        const FileCheck log = Check(t.Folder() + kvo::pasttrack::kRunningLogName, false);
        ASSERT_TRUE(quick.whole) << quick.problem;
        ASSERT_TRUE(log.whole) << log.problem;
        // Every point up to the last confirmed save is in the log or the quick save.
        std::vector<bool> seen(size_t(std::max<int64_t>(0, confirmed - kFirstTime + 1)), false);
        for (const auto* times : {&quick.times, &log.times})
            for (int64_t tt : *times)
                if (tt >= kFirstTime && tt <= confirmed) seen[size_t(tt - kFirstTime)] = true;
        const auto missing = std::find(seen.begin(), seen.end(), false);
        ASSERT_EQ(missing, seen.end())
            << "point " << (missing - seen.begin()) << " of " << seen.size() << " lost";
        // A save the kill cut short leaves one temporary file, which the next
        // save writes over: nothing else piles up in the folder.
        for (const auto& entry : std::filesystem::directory_iterator(t.Folder())) {
            const std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == kvo::pasttrack::kQuickSaveName ||
                        name == kvo::pasttrack::kRunningLogName ||
                        name == kvo::pasttrack::kSavingTempName)
                << name;
        }
    }
    EXPECT_EQ(kills, kRounds);
    EXPECT_GT(saves, 0);
    std::printf("%d kills, %d saves confirmed (%.0f ms each), %lld points confirmed\n", kills,
                saves, saveMs, (long long)(confirmed - kFirstTime + 1));
}
