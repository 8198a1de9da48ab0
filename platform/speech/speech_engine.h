#pragma once
// Text to speech in place of the system voice: espeak-ng synthesises the text
// and the sound layer plays it. One utterance at a time per engine; callers
// that must not queue (the program's speech flags) decide that above us.

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace kvo::speech {

class SpeechEngine {
  public:
    virtual ~SpeechEngine() = default;
    // Speaks UTF-8 text and returns when it has been spoken. False when no
    // voice is available (nothing is spoken; later calls try again).
    virtual bool Speak(const std::string& text) = 0;
};

// The program's engine; an EspeakSpeech until another is installed.
// Held by the caller while speaking, like kvo::sound::Sound().
std::shared_ptr<SpeechEngine> Speech();
void SetSpeechEngine(std::shared_ptr<SpeechEngine> engine);

struct Synthesis {
    int rate = 0;
    std::vector<int16_t> samples;  // mono
};

// espeak-ng voice, played through kvo::sound::Sound().
class EspeakSpeech : public SpeechEngine {
  public:
    bool Speak(const std::string& text) override;
    // The samples espeak-ng makes of `text`; empty samples when it cannot.
    static Synthesis Synthesise(const std::string& text);
};

// The test double: keeps what it was asked to say.
class RecordingSpeech : public SpeechEngine {
  public:
    bool Speak(const std::string& text) override;
    std::vector<std::string> Spoken() const;
    // Until released, Speak blocks (to test callers that must not wait on a busy voice).
    void HoldNextUtterances(bool hold);

  private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Spoken;
    bool m_Hold = false;
    std::condition_variable m_Released;
};

}  // namespace kvo::speech
