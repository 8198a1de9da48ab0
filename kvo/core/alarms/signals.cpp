#include "kvo/core/alarms/signals.h"

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "platform/sound/sound_output.h"

namespace {

struct Beep {
    int hz;
    int ms;
};

// One signal as the sound worker plays it: the sound files to start (in
// turn), else the beeps. Files are looked up by the caller, which owns the
// data root; the worker only plays.
struct SignalJob {
    std::string key;  // signals with the same key are one signal
    std::vector<std::string> files;
    std::vector<Beep> beeps;
};

void PlayJob(const SignalJob& job) {
    const auto sound = kvo::sound::Sound();
    bool played = !job.files.empty();
    for (const std::string& file : job.files) played = sound->PlayFileAsync(file) && played;
    if (played) return;
    for (const Beep& b : job.beeps) sound->Tone(b.hz, b.ms);
}

// The one sound worker of the signals. A speaker beep takes its time on
// this thread, never on the caller's; a signal asked for again while it is
// waiting or sounding is merged into it, so a burst (500 new AIS targets)
// sounds once instead of queuing for seconds.
class SignalWorker {
  public:
    SignalWorker() {
        // The output's own statics are made first, so they outlive the worker.
        kvo::sound::Sound();
        m_Thread = std::thread([this] { Run(); });
    }
    ~SignalWorker() {
        {
            std::lock_guard lock(m_Mutex);
            m_Stop = true;
            m_Queue.clear();
        }
        m_Wake.notify_all();
        m_Thread.join();
    }
    void Add(SignalJob job) {
        {
            std::lock_guard lock(m_Mutex);
            if (job.key == m_Sounding) return;
            for (const SignalJob& waiting : m_Queue)
                if (waiting.key == job.key) return;
            // A flood of different signals keeps only the newest few.
            if (m_Queue.size() >= kMaxWaiting) m_Queue.pop_front();
            m_Queue.push_back(std::move(job));
        }
        m_Wake.notify_all();
    }
    void WaitUntilIdle() {
        std::unique_lock lock(m_Mutex);
        m_Idle.wait(lock, [this] { return m_Queue.empty() && m_Sounding.empty(); });
    }

  private:
    static constexpr size_t kMaxWaiting = 16;

    void Run() {
        std::unique_lock lock(m_Mutex);
        for (;;) {
            m_Wake.wait(lock, [this] { return m_Stop || !m_Queue.empty(); });
            if (m_Stop) return;
            SignalJob job = std::move(m_Queue.front());
            m_Queue.pop_front();
            m_Sounding = job.key;
            lock.unlock();
            PlayJob(job);
            lock.lock();
            m_Sounding.clear();
            if (m_Queue.empty()) m_Idle.notify_all();
        }
    }

    std::mutex m_Mutex;
    std::condition_variable m_Wake, m_Idle;
    std::deque<SignalJob> m_Queue;
    std::string m_Sounding;
    bool m_Stop = false;
    std::thread m_Thread;
};

SignalWorker& Worker() {
    static SignalWorker worker;
    return worker;
}

void Queue(std::string key, std::vector<std::string> files, std::vector<Beep> beeps) {
    Worker().Add({std::move(key), std::move(files), std::move(beeps)});
}

void Beeps(std::string key, std::vector<Beep> pattern) {
    Queue(std::move(key), {}, std::move(pattern));
}

// The path of a sound file when it exists; empty when not (the signal beeps instead).
std::string ExistingSoundFile(const std::string& name) {
    const std::string path = CUtils::DataRootFile("Media/Sounds/" + name);
    return CUtils::FileExists(path) ? path : std::string();
}

// A signal that plays a file when it is there, else the beeps.
void FileOrBeeps(std::string key, const std::string& name, int times, std::vector<Beep> beeps) {
    const std::string file = ExistingSoundFile(name);
    Queue(std::move(key),
          file.empty() ? std::vector<std::string>{}
                       : std::vector<std::string>(static_cast<size_t>(times), file),
          std::move(beeps));
}

void GeneralAlarm() {
    Beeps("general", {{2000, 100}, {2000, 100}, {2000, 100}});
}

}  // namespace

int ShipsBellsAt(int hour, int minute) {
    const int bells = (2 * hour + minute / 30) % 8;
    return bells == 0 ? 8 : bells;
}

void PlayShipsBells(int count) {
    char name[32];
    std::snprintf(name, sizeof name, "%iBells.wav", count);
    const std::string file = ExistingSoundFile(name);
    if (!file.empty()) Queue(name, {file}, {});
}

void WaitForSignals() {
    Worker().WaitUntilIdle();
}

void PlaySignal(int code, int enabled, int parameter) {
    if (!enabled) return;
    const std::string key = "signal " + std::to_string(code);
    switch (code) {
        case 1:
        case 21:
            Beeps("signal 1", {{200, 300}, {400, 300}});
            break;
        case 2:
            Beeps(key, {{700, 150}, {950, 100}});
            break;
        case 3:
            Beeps(key, {{2000, 300}, {300, 300}, {2000, 300}, {300, 300}});
            break;
        case 5:
            Beeps(key, {{500, 5}});
            break;
        case 6:
            FileOrBeeps(key, "AL_ping.wav", 1, {{2000, 30}});
            break;
        case 7:
            Beeps(key, {{3000, 300}, {2000, 200}});
            break;
        case 8:
            FileOrBeeps(key, "AL_ping.wav", 2, {{2000, 200}, {3000, 400}});
            break;
        case 9:
            Beeps(key, {{2000, 200}, {2000, 200}, {2000, 200}});
            break;
        case 10:
            PlayShipsBells(parameter);
            break;
        case 11:
            FileOrBeeps(key, "AL_tada.wav", 1, {{2000, 200}, {2000, 200}});
            break;
        case 12:
            Beeps(key, {{2000, 200}});
            break;
        case 13:
            FileOrBeeps(key, "AL_SOUND7.WAV", 1, {{2000, 200}, {2000, 200}});
            break;
        case 14:
            Beeps(key, {{1000, 200}, {2000, 200}, {1000, 300}, {2000, 400}});
            break;
        case 15:
            Beeps(key, {{2000, 300}, {3000, 100}, {2000, 300}});
            break;
        default:
            GeneralAlarm();
            break;  // 4, 16 to 20 and every unknown code
    }
}

void BeepClick() {
    if (!g_NavTools.TicsTocsAndBeeps) return;
    Beeps("click", {{1000, 10}, {2000, 50}});
}

void BeepIfEnabled(int frequency, int milliseconds) {
    if (!g_NavTools.TicsTocsAndBeeps) return;
    Beeps("beep " + std::to_string(frequency) + " " + std::to_string(milliseconds),
          {{frequency, milliseconds}});
}

void BeepAcknowledge(int frequency, int milliseconds) {
    Beeps("beep " + std::to_string(frequency) + " " + std::to_string(milliseconds),
          {{frequency, milliseconds}});
}

void BeepError() {
    if (!g_NavTools.TicsTocsAndBeeps) return;
    Beeps("error", {{500, 150}});
}
