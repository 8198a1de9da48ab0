#include "kvo/core/alarms/signals.h"

#include <cstdio>
#include <initializer_list>
#include <string>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "platform/sound/sound_output.h"

namespace {

struct Beep {
    int hz;
    int ms;
};

void Beeps(std::initializer_list<Beep> pattern) {
    for (const Beep& b : pattern) kvo::sound::Sound()->Tone(b.hz, b.ms);
}

std::string SoundFile(const std::string& name) {
    return CUtils::DataRootFile("Media/Sounds/" + name);
}

// Starts a sound file when it exists; false when it does not (the caller beeps instead).
bool StartSoundFile(const std::string& name) {
    const std::string path = SoundFile(name);
    return CUtils::FileExists(path) && kvo::sound::Sound()->PlayFileAsync(path);
}

void GeneralAlarm() {
    Beeps({{2000, 100}, {2000, 100}, {2000, 100}});
}

}  // namespace

int ShipsBellsAt(int hour, int minute) {
    const int bells = (2 * hour + minute / 30) % 8;
    return bells == 0 ? 8 : bells;
}

void PlayShipsBells(int count) {
    char name[32];
    std::snprintf(name, sizeof name, "%iBells.wav", count);
    StartSoundFile(name);
}

void PlaySignal(int code, int enabled, int parameter) {
    if (!enabled) return;
    switch (code) {
        case 1:
        case 21:
            Beeps({{200, 300}, {400, 300}});
            break;
        case 2:
            Beeps({{700, 150}, {950, 100}});
            break;
        case 3:
            Beeps({{2000, 300}, {300, 300}, {2000, 300}, {300, 300}});
            break;
        case 5:
            Beeps({{500, 5}});
            break;
        case 6:
            if (!StartSoundFile("AL_ping.wav")) Beeps({{2000, 30}});
            break;
        case 7:
            Beeps({{3000, 300}, {2000, 200}});
            break;
        case 8:
            if (StartSoundFile("AL_ping.wav")) {
                StartSoundFile("AL_ping.wav");
            } else {
                Beeps({{2000, 200}, {3000, 400}});
            }
            break;
        case 9:
            Beeps({{2000, 200}, {2000, 200}, {2000, 200}});
            break;
        case 10:
            PlayShipsBells(parameter);
            break;
        case 11:
            if (!StartSoundFile("AL_tada.wav")) Beeps({{2000, 200}, {2000, 200}});
            break;
        case 12:
            Beeps({{2000, 200}});
            break;
        case 13:
            if (!StartSoundFile("AL_SOUND7.WAV")) Beeps({{2000, 200}, {2000, 200}});
            break;
        case 14:
            Beeps({{1000, 200}, {2000, 200}, {1000, 300}, {2000, 400}});
            break;
        case 15:
            Beeps({{2000, 300}, {3000, 100}, {2000, 300}});
            break;
        default:
            GeneralAlarm();
            break;  // 4, 16 to 20 and every unknown code
    }
}

void BeepClick() {
    if (!g_NavTools.TicsTocsAndBeeps) return;
    Beeps({{1000, 10}, {2000, 50}});
}

void BeepIfEnabled(int frequency, int milliseconds) {
    if (!g_NavTools.TicsTocsAndBeeps) return;
    kvo::sound::Sound()->Tone(frequency, milliseconds);
}

void BeepError() {
    if (!g_NavTools.TicsTocsAndBeeps) return;
    Beeps({{500, 150}});
}
