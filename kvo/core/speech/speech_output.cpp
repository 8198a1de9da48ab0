#include "kvo/core/speech/speech_output.h"

#include <thread>

#include "kvo/res/string_table.h"
#include "platform/speech/speech_engine.h"

std::atomic<int> g_bAnnouncing{0};
std::atomic<int> g_bVoiceBusy{0};
std::atomic<int> g_bSpeakNowBusy{0};
std::atomic<int> g_bTimeReportBusy{0};

namespace {

// Claims a flag; false when another caller holds it.
bool Claim(std::atomic<int>& flag) {
    return flag.exchange(1) == 0;
}

}  // namespace

std::string RepeatedUtterance(const std::string& text, int repeat) {
    std::string utterance = text;
    for (int i = 1; i < repeat; ++i) utterance += "), " + text;
    return utterance;
}

void SpeakText(const std::string& text, int repeat, int /*pause*/) {
    if (!Claim(g_bVoiceBusy)) return;
    // No voice installed: nothing is spoken and nothing is shown; the next request tries again.
    kvo::speech::Speech()->Speak(RepeatedUtterance(text, repeat));
    g_bVoiceBusy = 0;
}

void SpeakTextNow(const std::string& text, int repeat, int pause) {
    if (!Claim(g_bSpeakNowBusy)) return;
    SpeakText(text, repeat, pause);
    g_bSpeakNowBusy = 0;
}

void SpeakTextNow(int string_id, int repeat, int pause) {
    SpeakTextNow(ResString(string_id), repeat, pause);
}

int SpeakTextThread(const char* text) {
    if (!text || !Claim(g_bAnnouncing)) return 0;
    const std::string copy = text;
    SpeakText(copy, 1, 0);
    g_bAnnouncing = 0;
    return 0;
}

void StartSpeakTextThread(const std::string& text) {
    // The worker owns its copy, so the caller's text may go at once.
    std::thread([copy = text] { SpeakTextThread(copy.c_str()); }).detach();
}
