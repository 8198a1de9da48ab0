#include "platform/speech/speech_engine.h"

#include <espeak-ng/speak_lib.h>

#include <cstdio>

#include "platform/sound/sound_output.h"

namespace kvo::speech {
namespace {

std::mutex g_engine_mutex;
std::shared_ptr<SpeechEngine> g_engine;

// espeak-ng keeps global state: one synthesis at a time in the process.
std::mutex g_espeak_mutex;
int g_espeak_rate = 0;  // 0: not initialised yet, -1: failed

int OnSamples(short* wav, int count, espeak_EVENT* events) {
    if (wav && count > 0 && events && events->user_data) {
        auto* out = static_cast<std::vector<int16_t>*>(events->user_data);
        out->insert(out->end(), wav, wav + count);
    }
    return 0;  // go on
}

bool InitialiseLocked() {
    if (g_espeak_rate == 0) {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, 0);
        if (rate <= 0) {
            std::fprintf(stderr, "[speech] espeak-ng cannot start: nothing will be spoken\n");
            g_espeak_rate = -1;
        } else {
            espeak_SetSynthCallback(OnSamples);
            espeak_SetVoiceByName("en");
            g_espeak_rate = rate;
        }
    }
    return g_espeak_rate > 0;
}

}  // namespace

std::shared_ptr<SpeechEngine> Speech() {
    std::lock_guard lock(g_engine_mutex);
    if (!g_engine) g_engine = std::make_shared<EspeakSpeech>();
    return g_engine;
}

void SetSpeechEngine(std::shared_ptr<SpeechEngine> engine) {
    std::lock_guard lock(g_engine_mutex);
    g_engine = std::move(engine);
}

Synthesis EspeakSpeech::Synthesise(const std::string& text) {
    Synthesis out;
    std::lock_guard lock(g_espeak_mutex);
    if (!InitialiseLocked()) return out;
    out.rate = g_espeak_rate;
    espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                    espeakCHARS_UTF8, nullptr, &out.samples);
    if (err != EE_OK) out.samples.clear();
    return out;
}

bool EspeakSpeech::Speak(const std::string& text) {
    Synthesis s = Synthesise(text);
    if (s.samples.empty()) return false;
    return kvo::sound::Sound()->PlayPcmSync(s.samples, s.rate);
}

bool RecordingSpeech::Speak(const std::string& text) {
    std::unique_lock lock(m_Mutex);
    m_Spoken.push_back(text);
    m_Released.wait(lock, [this] { return !m_Hold; });
    return true;
}

std::vector<std::string> RecordingSpeech::Spoken() const {
    std::lock_guard lock(m_Mutex);
    return m_Spoken;
}

void RecordingSpeech::HoldNextUtterances(bool hold) {
    {
        std::lock_guard lock(m_Mutex);
        m_Hold = hold;
    }
    m_Released.notify_all();
}

}  // namespace kvo::speech
