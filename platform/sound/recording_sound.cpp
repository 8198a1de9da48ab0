#include "platform/sound/recording_sound.h"

#include <system_error>

namespace kvo::sound {

void RecordingSound::Add(SoundEvent e, int ms) {
    std::lock_guard lock(m_Mutex);
    m_Events.push_back(std::move(e));
    elapsed_ms_ += ms;
}

// Like the real output, a file that is not there does not play.
bool RecordingSound::PlayFileAsync(const std::filesystem::path& wav) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wav, ec)) return false;
    Add({SoundEvent::kFileAsync, 0, 0, wav.string(), 0}, 0);
    return true;
}

bool RecordingSound::PlayFileSync(const std::filesystem::path& wav) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(wav, ec)) return false;
    Add({SoundEvent::kFileSync, 0, 0, wav.string(), 0}, 0);
    return true;
}

void RecordingSound::Tone(int hz, int ms) {
    Add({SoundEvent::kTone, hz, ms, {}, 0}, ms);
}

bool RecordingSound::PlayPcmSync(const std::vector<int16_t>& samples, int rate) {
    Add({SoundEvent::kPcm, 0, 0, {}, samples.size()},
        rate > 0 ? int(samples.size() * 1000 / rate) : 0);
    return true;
}

void RecordingSound::Pause(int ms) {
    Add({SoundEvent::kPause, 0, ms, {}, 0}, ms);
}

std::vector<SoundEvent> RecordingSound::Events() const {
    std::lock_guard lock(m_Mutex);
    return m_Events;
}

void RecordingSound::Clear() {
    std::lock_guard lock(m_Mutex);
    m_Events.clear();
    elapsed_ms_ = 0;
}

long RecordingSound::ElapsedMs() const {
    std::lock_guard lock(m_Mutex);
    return elapsed_ms_;
}

}  // namespace kvo::sound
