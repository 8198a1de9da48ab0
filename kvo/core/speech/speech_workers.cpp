// The announcement workers. Each claims g_bAnnouncing in one exchange and
// returns at once when another announcement holds it: speech is dropped,
// never queued behind a running announcement.

#include <atomic>
#include <thread>

#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/speech/speech_channel.h"
#include "kvo/core/speech/speech_output.h"
#include "platform/sound/sound_output.h"

namespace {

std::atomic<int> g_RunningWorkers{0};

bool Claim(std::atomic<int>& flag) {
    return flag.exchange(1) == 0;
}

}  // namespace

void StartAnnouncementWorker(std::function<void()> work) {
    ++g_RunningWorkers;
    std::thread([work = std::move(work)] {
        work();
        --g_RunningWorkers;
    }).detach();
}

int RunningAnnouncementWorkers() {
    return g_RunningWorkers.load();
}

int SpeakChannelThread(const CSpeechChannel& channel) {
    if (!Claim(g_bAnnouncing)) return 0;
    SpeakText(channel.m_Utterance, channel.m_nRepeat, 0);
    g_bAnnouncing = 0;
    return 0;
}

int PlayAnnouncementThread(const CSpeechChannel& channel) {
    if (!Claim(g_bAnnouncing)) return 0;
    for (int i = 1; i <= channel.m_nRepeat; ++i) {
        if (channel.m_bSayBefore) SpeakText(channel.m_SayBefore, 1, 0);
        // A file that cannot be played is passed over; the after-text follows.
        kvo::sound::Sound()->PlayFileSync(channel.m_Utterance);
        if (channel.m_bSayAfter) SpeakText(channel.m_SayAfter, 1, 0);
    }
    g_bAnnouncing = 0;
    return 0;
}

int TalkingPilotThread(const CSpeechChannel& channel) {
    if (!Claim(g_bAnnouncing)) return 0;
    SpeakTimeReport(channel);
    g_bAnnouncing = 0;
    return 0;
}

void SpeakTimeReport(const CSpeechChannel& channel) {
    if (!Claim(g_bTimeReportBusy)) return;
    CUtcClock clock;
    if (channel.m_bLongFormat) {
        // Each repetition tells the time as it is then.
        for (int i = 1; i <= channel.m_nRepeat; ++i) {
            std::string text = channel.m_bSayAfter ? channel.m_SayAfter + ", " : "";
            text += clock.FormatTimeStyle(clock.LocalNow(), 9);
            SpeakText(text, 1, 0);
        }
    } else {
        std::string text = channel.m_bSayBefore ? channel.m_SayBefore + "), " : "";
        text += clock.FormatTimeStyle(clock.LocalNow(), 1);
        SpeakText(text, channel.m_nRepeat, 0);
    }
    g_bTimeReportBusy = 0;
}
