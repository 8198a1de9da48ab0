#pragma once
// Listens on a recording sound output for the life of the object, then puts
// back the output that was installed before. Signals sound on their worker:
// what they played is read after they are done.

#include <memory>
#include <vector>

#include "kvo/core/alarms/signals.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"

namespace hubtest {

class ListenedSound {
  public:
    ListenedSound() : m_Previous(kvo::sound::Sound()) { kvo::sound::SetSoundOutput(m_Recorder); }
    ~ListenedSound() {
        WaitForSignals();
        kvo::sound::SetSoundOutput(m_Previous);
    }
    ListenedSound(const ListenedSound&) = delete;
    ListenedSound& operator=(const ListenedSound&) = delete;

    // What has sounded once every signal asked for is done.
    std::vector<kvo::sound::SoundEvent> Events() const {
        WaitForSignals();
        return m_Recorder->Events();
    }
    // The distress, alarm and text signal: three high beeps.
    static std::vector<kvo::sound::SoundEvent> Signal9() {
        const auto beep = kvo::sound::ToneEvent(2000, 200);
        return {beep, beep, beep};
    }

  private:
    std::shared_ptr<kvo::sound::RecordingSound> m_Recorder =
        std::make_shared<kvo::sound::RecordingSound>();
    std::shared_ptr<kvo::sound::SoundOutput> m_Previous;
};

}  // namespace hubtest
