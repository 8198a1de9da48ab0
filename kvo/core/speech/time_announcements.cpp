// The Time channel's reports ("Time, 1432, and 15 seconds", "The time
// is), 1430") and the Timer channel's countdown down to "GO!".

#include <strings.h>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/speech/speech_channel.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kGo = 36276,
    kMinute = 36278,
    kMinutesText = 36275,
    kSecondsText = 36274,
    kTimerText = 36288,
};

constexpr int kSecondsPerMinute = 60;
constexpr int kTimerSignal = 11;

int64_t MinuteOf(int64_t localWallTime) {
    return localWallTime / kSecondsPerMinute;
}

}  // namespace

int CSpeechChannel::SayTime() {
    if (!m_bMinutes) {
        if (m_nSeconds < m_nPeriod) return 0;
    } else {
        const int64_t now = CUtcClock().LocalNow();
        // Second 0 of a minute has passed since the previous step, even when
        // this step comes late; without a previous step, only on second 0.
        const bool minuteBegan = m_LastStepTime == 0 ? now % kSecondsPerMinute == 0
                                                     : MinuteOf(now) != MinuteOf(m_LastStepTime);
        m_LastStepTime = now;
        if (!minuteBegan) return 0;
        const int64_t m = MinuteOf(now) % 60;
        bool announce = false;
        if (m_nPeriod == 1 || m == 0)
            announce = true;
        else if (m_nPeriod % 5 == 0)
            announce = int64_t(CUtils::RoundToInt(double(m) / m_nPeriod)) * m_nPeriod == m;
        else
            announce = int64_t(m_nSeconds) >= int64_t(m_nPeriod) * kSecondsPerMinute;
        if (!announce) return 0;
    }
    m_nSeconds = 0;
    m_bLongFormat = m_bMinutes ? 0 : 1;
    Announce(Worker::kTimeReport);
    return 0;
}

void CSpeechChannel::AnnounceDecorated(int remaining) {
    RefreshVoiceName();
    if (strcasecmp(m_VoiceName.c_str(), kSystemVoiceName) != 0 && !m_VoiceName.empty()) {
        const std::string file = NumberWaveFile(static_cast<float>(remaining));
        if (CUtils::FileExists(file)) {
            m_Utterance = file;
            Announce(Worker::kPlay);
            return;
        }
    }
    if (m_bSayAfter) m_Utterance += " " + m_SayAfter;
    if (m_bSayBefore) m_Utterance = m_SayBefore + ", " + m_Utterance;
    Announce(Worker::kSpeak);
}

int CSpeechChannel::CountDown() {
    const int64_t r = int64_t(m_nPeriod) * (m_bMinutes ? kSecondsPerMinute : 1) - m_nSeconds + 1;
    m_Utterance.clear();
    auto finish = [this] {
        m_bEnabled = 0;
        m_nSeconds = 0;
        if (m_hDialog) m_hDialog->SetTimerTitle(ResString(kTimerText));
    };
    if (r < 0) {
        finish();
        return 0;
    }
    if (r == 0) {
        m_Utterance = ResString(kGo) + "!";
        Announce(Worker::kSpeak);
        PlaySignal(kTimerSignal, g_NavTools.Timer1, 0);
        finish();
        return 1;
    }
    const int n = static_cast<int>(r);
    const std::string seconds = ResString(kSecondsText);
    const std::string minutes = ResString(kMinutesText);
    const int whole = n / kSecondsPerMinute;
    if (n <= 5) {
        m_Utterance = StrPrintf("%i!", n);
        Announce(Worker::kSpeak);
    } else if (n == 10) {
        m_Utterance = "10";
        Announce(Worker::kSpeak);
    } else if (n == 15 || n == 20 || n == 25) {
        m_Utterance = StrPrintf("%i %s", n, seconds.c_str());
        Announce(Worker::kSpeak);
    } else if (n == 30 || n == 40 || n == 50 || n == 60) {
        m_Utterance = StrPrintf("%i %s", n, seconds.c_str());
        AnnounceDecorated(n);
    } else if (n == 120 || n == 180 || n == 240) {
        m_Utterance = StrPrintf("%i %s ", whole, minutes.c_str());
        AnnounceDecorated(n);
    } else if (n == 90) {
        m_Utterance = StrPrintf("1 %s and30 %s ", ResString(kMinute).c_str(), seconds.c_str());
        AnnounceDecorated(n);
    } else if (n == 150 || n == 210 || n == 270) {
        m_Utterance = StrPrintf("%i %s, 30 %s ", whole, minutes.c_str(), seconds.c_str());
        AnnounceDecorated(n);
    } else if (n >= 300 && n % kSecondsPerMinute == 0) {
        m_Utterance = StrPrintf("%i %s ", whole, minutes.c_str());
        AnnounceDecorated(n);
    }
    return 0;
}
