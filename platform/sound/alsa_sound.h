#pragma once
// The real sound output: ALSA's default device. With no device (a machine
// without sound, a container) every call fails quickly, tones still take their
// time, and one line on standard error says why.

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/sound/sound_output.h"
#include "platform/sound/wav_file.h"

namespace kvo::sound {

class AlsaSound : public SoundOutput {
  public:
    AlsaSound();
    ~AlsaSound() override;

    bool PlayFileAsync(const std::filesystem::path& wav) override;
    bool PlayFileSync(const std::filesystem::path& wav) override;
    void Tone(int hz, int ms) override;
    bool PlayPcmSync(const std::vector<int16_t>& samples, int rate) override;
    void Pause(int ms) override;
    std::vector<std::string> OutputDevices() override;

  private:
    void AsyncLoop();

    std::mutex m_Mutex;
    std::condition_variable m_Wake;
    std::optional<WavData> m_Pending;
    std::atomic<unsigned> m_Generation{0};
    bool m_Stopping = false;
    std::thread m_Worker;
};

// Samples of a sine tone: `ms` milliseconds (at most a minute) of `hz` at
// `rate`, faded in and out over 2 ms so that the speaker does not click.
std::vector<int16_t> MakeTone(int hz, int ms, int rate);

}  // namespace kvo::sound
