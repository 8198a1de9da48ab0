/*
 * Keeps a channel's settings, counts its seconds and hands what it decides to say to a worker.
 * Tick adds the elapsed time and picks the method for the kind of value; Say works without the
 * clock. Announce stores a copy of the channel as the pending announcement, and StartPending
 * passes that copy on, so later changes to the channel cannot reach speech already started. Tick
 * has no StartPending call of its own; whoever steps the channel must make it.
 */
#include "kvo/core/speech/speech_channel.h"

#include <strings.h>

#include <cstdlib>

#include "platform/profile/profile_store.h"

int VoiceList::Find(const std::string& text) const {
    for (size_t i = 0; i < items.size(); ++i)
        if (strcasecmp(items[i].text.c_str(), text.c_str()) == 0) return static_cast<int>(i);
    return -1;
}

std::string VoiceList::SelectedText() const {
    if (selection < 0 || selection >= static_cast<int>(items.size())) return "";
    return items[selection].text;
}

// The members take their defaults before the assignment, so a new copy has no title link and
// nothing pending.
CSpeechChannel::CSpeechChannel(const CSpeechChannel& other) {
    *this = other;
}

// A worker sees only what is copied here, so a new field must be added to this list. m_Pending
// stays out because Announce copies the channel while an older announcement may still be held;
// taking it along would chain each announcement to the one before.
CSpeechChannel& CSpeechChannel::operator=(const CSpeechChannel& other) {
    if (this == &other) return *this;
    m_bEnabled = other.m_bEnabled;
    m_nRepeat = other.m_nRepeat;
    m_nPeriod = other.m_nPeriod;
    m_bMinutes = other.m_bMinutes;
    m_bSayBefore = other.m_bSayBefore;
    m_SayBefore = other.m_SayBefore;
    m_bSayAfter = other.m_bSayAfter;
    m_SayAfter = other.m_SayAfter;
    m_bEachNumber = other.m_bEachNumber;
    m_bAlert = other.m_bAlert;
    m_AlertValue = other.m_AlertValue;
    m_bAuto = other.m_bAuto;
    m_nChoice = other.m_nChoice;
    m_FilePrefix = other.m_FilePrefix;
    m_VoiceName = other.m_VoiceName;
    // The copy's list keeps the items but has no window.
    m_VoiceList = other.m_VoiceList;
    m_VoiceList.has_window = false;
    m_nReserved = other.m_nReserved;
    m_bThreeDigits = other.m_bThreeDigits;
    m_nStep = other.m_nStep;
    m_Utterance = other.m_Utterance;
    m_bLongFormat = other.m_bLongFormat;
    m_nSeconds = other.m_nSeconds;
    m_bFeet = other.m_bFeet;
    m_LastStepTime = other.m_LastStepTime;
    return *this;
}

std::vector<std::string> CSpeechChannel::Keys(const std::string& prefix) {
    std::vector<std::string> keys;
    for (int i = 1; i <= 12; ++i) keys.push_back(prefix + std::to_string(i));
    return keys;
}

// A missing key gives a fixed default, not the field's present value; only the two texts fall back
// to what the channel already holds, so they must be set before loading. The alert fields and the
// file prefix are not among the twelve keys and stay as they are.
void CSpeechChannel::LoadSettings(const kvo::profile::ProfileStore& profile,
                                  const std::vector<std::string>& keys) {
    if (keys.size() < 12) return;
    // Every value is text read as atoi reads it: "abc" is 0.
    auto text = [&](int i, const std::string& def) {
        return profile.GetString(kSpeechChannelSection, keys[i - 1], def);
    };
    auto number = [&](int i, const char* def) { return std::atoi(text(i, def).c_str()); };
    m_bEnabled = number(1, "0");
    m_bMinutes = number(2, "0");
    m_nRepeat = number(3, "1");
    m_nPeriod = number(4, "15");
    m_nReserved = number(5, "5");
    m_VoiceName = text(6, "");
    m_SayBefore = text(7, m_SayBefore);
    m_SayAfter = text(8, m_SayAfter);
    m_bSayBefore = number(9, "1");
    m_bSayAfter = number(10, "1");
    m_bEachNumber = number(11, "1");
    m_nChoice = number(12, "0");
}

void CSpeechChannel::SaveSettings(kvo::profile::ProfileStore& profile,
                                  const std::vector<std::string>& keys) const {
    if (keys.size() < 12) return;
    kvo::profile::ProfileBatch batch(profile);
    auto put = [&](int i, const std::string& value) {
        profile.WriteString(kSpeechChannelSection, keys[i - 1], value);
    };
    auto putInt = [&](int i, int value) { put(i, std::to_string(value)); };
    putInt(1, m_bEnabled);
    putInt(2, m_bMinutes);
    putInt(3, m_nRepeat);
    putInt(4, m_nPeriod);
    putInt(5, m_nReserved);
    put(6, m_VoiceName);
    put(7, m_SayBefore);
    put(8, m_SayAfter);
    putInt(9, m_bSayBefore);
    putInt(10, m_bSayAfter);
    putInt(11, m_bEachNumber);
    putInt(12, m_nChoice);
}

int CSpeechChannel::IsDue() const {
    // Widened before the product, since a period above 35,791,394 minutes would overflow an int
    // once in seconds. Two minutes give 120: due at 120 seconds, not at 119.
    const int64_t period = int64_t(m_nPeriod) * (m_bMinutes ? 60 : 1);
    return m_nSeconds >= period ? 1 : 0;
}

int CSpeechChannel::Say(const std::string& text) {
    if (!m_bEnabled) return 0;
    m_Utterance = text;
    Announce(Worker::kSpeak);
    StartPending();
    m_nSeconds = 0;
    return 1;
}

int CSpeechChannel::Tick(int elapsed, float value, int kind,
                         std::optional<double> destinationBearing) {
    if (!m_bEnabled) {
        // Clearing both makes a channel that is switched on again wait a full period, and leaves
        // the time channel no earlier step to compare with.
        m_nSeconds = 0;
        m_LastStepTime = 0;
        return 0;
    }
    m_nSeconds += elapsed;
    switch (kind) {
        case kN2D:
            // The chart view speaks the destination itself (IsDue and Say).
            return 0;
        // The time and the countdown are stepped on each call, without IsDue, and the reset of
        // m_nSeconds below does not reach them.
        case kTime:
            return SayTime();
        case kTimer:
            return CountDown();
        default:
            break;
    }
    if (!IsDue()) return 0;
    if (kind == kSpeed)
        SaySpeed(value);
    else if (kind == kDepth)
        SayDepth(value);
    else
        SayHeading(value, destinationBearing);
    // A value inside the alert limits is tested again one period later.
    m_nSeconds = 0;
    return 0;
}

// An announcement still pending is replaced here and is not spoken, which keeps a backlog from
// building up.
void CSpeechChannel::Announce(Worker worker) {
    m_Pending = std::make_shared<Announcement>(Announcement{worker, *this});
}

void CSpeechChannel::StartPending() {
    if (!m_Pending) return;
    std::shared_ptr<Announcement> announcement = std::move(m_Pending);
    m_Pending.reset();
    // The lambda shares ownership, so the copy lives as long as the work does. A std::function
    // needs a copyable callable, and a captured shared_ptr keeps the lambda copyable.
    StartAnnouncementWorker([announcement] {
        const CSpeechChannel& channel = announcement->channel;
        switch (announcement->worker) {
            case Worker::kSpeak:
                SpeakChannelThread(channel);
                break;
            case Worker::kPlay:
                PlayAnnouncementThread(channel);
                break;
            case Worker::kTimeReport:
                TalkingPilotThread(channel);
                break;
        }
    });
}
