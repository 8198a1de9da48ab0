#pragma once
// The test double: records every request in order and plays nothing. Pauses
// and tones return at once, so tests of long alarm patterns run fast; the
// time they would have taken is added up in `elapsed_ms`.

#include <mutex>

#include "platform/sound/sound_output.h"

namespace kvo::sound {

struct SoundEvent {
    enum Kind { kFileAsync, kFileSync, kTone, kPcm, kPause } kind;
    int hz = 0;  // tones
    int ms = 0;  // tones and pauses
    std::string file;
    size_t samples = 0;  // PCM
    bool operator==(const SoundEvent&) const = default;
};

class RecordingSound : public SoundOutput {
  public:
    bool PlayFileAsync(const std::filesystem::path& wav) override;
    bool PlayFileSync(const std::filesystem::path& wav) override;
    void Tone(int hz, int ms) override;
    bool PlayPcmSync(const std::vector<int16_t>& samples, int rate) override;
    void Pause(int ms) override;
    std::vector<std::string> OutputDevices() override { return devices; }

    std::vector<SoundEvent> Events() const;
    void Clear();
    long ElapsedMs() const;

    std::vector<std::string> devices{"Recording sink"};

  private:
    void Add(SoundEvent e, int ms);
    mutable std::mutex m_Mutex;
    std::vector<SoundEvent> m_Events;
    long elapsed_ms_ = 0;
};

// Shorthands for expected event lists in tests.
inline SoundEvent ToneEvent(int hz, int ms) {
    return {SoundEvent::kTone, hz, ms, {}, 0};
}
inline SoundEvent PauseEvent(int ms) {
    return {SoundEvent::kPause, 0, ms, {}, 0};
}
inline SoundEvent FileEvent(const std::string& file) {
    return {SoundEvent::kFileAsync, 0, 0, file, 0};
}

}  // namespace kvo::sound
