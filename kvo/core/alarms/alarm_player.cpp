#include "kvo/core/alarms/alarm_player.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>

#include "kvo/core/speech/speech_output.h"
#include "kvo/core/util/utils.h"
#include "platform/sound/sound_output.h"
#include "platform/uiqueue/ui_queue.h"

namespace {

// Beep pairs "Hz,ms|Hz,ms": each pair sounded in turn. A pair without ","
// or with a number that does not read is skipped; the rest still sounds.
void SoundBeepPattern(const std::string& pattern) {
    size_t start = 0;
    while (start <= pattern.size()) {
        const size_t bar = pattern.find('|', start);
        const std::string pair =
            pattern.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        int hz = 0, ms = 0;
        if (std::sscanf(pair.c_str(), "%d,%d", &hz, &ms) == 2) kvo::sound::Sound()->Tone(hz, ms);
        if (bar == std::string::npos) break;
        start = bar + 1;
    }
}

// In place of a WAV file that is missing or will not play: an alarm is
// always heard.
void BeepForUnplayableWav() {
    for (int i = 0; i < 3; ++i) kvo::sound::Sound()->Tone(2000, 30);
}

void PlayWav(const AlarmSoundDef& def) {
    if (!CUtils::FileExists(def.def)) {
        BeepForUnplayableWav();
        return;
    }
    for (int i = 0; i < def.rpt_multipletimes; ++i) {
        // A new start cuts off the previous one.
        if (!kvo::sound::Sound()->PlayFileAsync(def.def)) {
            BeepForUnplayableWav();
            return;
        }
        kvo::sound::Sound()->Pause(def.rpt_delay * 1000);
    }
}

void PlayBeeps(const AlarmSoundDef& def) {
    for (int i = 0; i < def.rpt_multipletimes; ++i) {
        SoundBeepPattern(def.def);
        kvo::sound::Sound()->Pause(def.rpt_delay * 1000);
    }
}

std::atomic<AlarmModuleOutput*> g_alarm_module_output{nullptr};

void SendToAlarmModule(const AlarmSoundDef& def) {
    const std::string sentence =
        AlarmModuleSentence(def.kam_module, 1, 0, def.kam_volume, def.kam_frequency,
                            def.kam_duration, def.kam_repeat_count, def.kam_repeat_delay);
    // The hub's ports and the view belong to the UI thread, and a sounding
    // runs on a worker: the sentence is handed over there.
    kvo::uiqueue::PostToUi([sentence] {
        if (AlarmModuleOutput* out = g_alarm_module_output.load()) out->SendToAlarmModule(sentence);
    });
}

}  // namespace

void SetAlarmModuleOutput(AlarmModuleOutput* output) {
    g_alarm_module_output.store(output);
}

void PlaySoundDefinition(const AlarmSoundDef& def) {
    if (def.type == "WAV") {
        PlayWav(def);
    } else if (def.type == "TTS") {
        SpeakText(def.def, def.rpt_multipletimes, 0);
    } else if (def.type == "PCBEEP") {
        PlayBeeps(def);
    } else if (def.type == "KAM") {
        SendToAlarmModule(def);
    }
}

int PlayAlarmSound(const AlarmSound* alarm) {
    if (!alarm) return 0;
    // A copy, so the dialogs may change the alarm while it sounds. Only the
    // slots in use sound: a definition the user removed stays silent.
    const AlarmSound copy = *alarm;
    const int count = std::clamp(copy.def_count, 1, AlarmSound::kMaxDefs);
    for (int i = 0; i < count; ++i)
        if (copy.defs[i].enable) PlaySoundDefinition(copy.defs[i]);
    return 0;
}

namespace {
std::atomic<int> g_active_soundings{0};
}

void StartAlarmSound(const AlarmSound* alarm) {
    if (!alarm) return;
    ++g_active_soundings;
    // The worker gets its own copy: the caller's alarm may change or go at once.
    std::thread([copy = *alarm] {
        PlayAlarmSound(&copy);
        --g_active_soundings;
    }).detach();
}

int ActiveAlarmSoundings() {
    return g_active_soundings;
}

std::string AlarmModuleSentence(int module, int state, int mode, const std::string& volume,
                                int frequency, int duration, int repeat_count, int repeat_delay) {
    char text[160];
    std::snprintf(text, sizeof text, "$PKVOA,%i,%i,%i,%s,%i,%i,%i,%i*", module, state, mode,
                  volume.c_str(), frequency, duration, repeat_count, repeat_delay);
    return text;
}
