#pragma once
// One kind of spoken announcement of the Talking Pilot (heading, depth,
// speed, the destination, target warnings, the time, the countdown): its
// switches, repeat count and period, the texts said around the value, the
// chosen voice, the seconds counted since it last spoke and the text of the
// announcement in progress. The channel's operations run on the UI thread;
// what they decide to say is spoken by an announcement worker that works on
// a copy of the channel, so the UI thread may prepare the next announcement
// at once.
//
// An announcement is first kept as the channel's pending one and started by
// StartPending: the one-second step runs any seconds a late tick missed and
// then starts only the last announcement each channel decided on, never a
// backlog.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kvo::profile {
class ProfileStore;
}

// The profile section of the channels' settings.
inline constexpr const char* kSpeechChannelSection = "Settings\\Quenbry";
// The system voice's name in the voice lists and the profile.
inline constexpr const char* kSystemVoiceName = "Window's Default";

// The recorded voices a channel offers: item 0 is the system voice (data 0);
// every further item is one recorded voice, its data the voice's step. The
// form binds it to a drop-down list; a channel without a list has no window.
struct VoiceList {
    struct Item {
        std::string text;
        int data = 0;
    };
    bool has_window = false;
    std::vector<Item> items;
    int selection = -1;
    bool enabled = true;

    // Index of the item whose text is `text` in any letter case, or -1.
    int Find(const std::string& text) const;
    // The selected item's text, or "" without a selection.
    std::string SelectedText() const;
};

// The Talking Pilot window as the Timer channel reaches it.
class TimerTitleLink {
  public:
    virtual ~TimerTitleLink() = default;
    virtual void SetTimerTitle(const std::string& text) = 0;
};

class CSpeechChannel {
  public:
    // What the worker of an announcement does.
    enum class Worker {
        kSpeak,       // SpeakChannelThread: the utterance, repeated
        kPlay,        // PlayAnnouncementThread: the utterance is a wave file
        kTimeReport,  // TalkingPilotThread: the time report
    };
    // The kinds of the one-second step.
    enum Kind { kHeading = 1, kSpeed = 2, kDepth = 3, kN2D = 5, kTime = 8, kTimer = 9 };

    CSpeechChannel() = default;
    virtual ~CSpeechChannel() = default;
    // Copies every field but the voice list's window, the title link and
    // the pending announcement.
    CSpeechChannel(const CSpeechChannel& other);
    CSpeechChannel& operator=(const CSpeechChannel& other);

    int m_bEnabled = 0;
    int m_nRepeat = 1;
    int m_nPeriod = 10;
    int m_bMinutes = 0;
    int m_bSayBefore = 1;
    std::string m_SayBefore;
    int m_bSayAfter = 1;
    std::string m_SayAfter;
    int m_bEachNumber = 0;
    int m_bAlert = 0;
    std::string m_AlertValue = "0";
    int m_bAuto = 0;
    int m_nChoice = 0;
    std::string m_FilePrefix;
    std::string m_VoiceName;
    VoiceList m_VoiceList;
    int m_nReserved = 100;
    int m_bThreeDigits = 0;
    int m_nStep = 1;
    std::string m_Utterance;
    int m_bLongFormat = 0;
    int m_nSeconds = 0;
    // Timer channel: the window whose title shows the countdown.
    TimerTitleLink* m_hDialog = nullptr;
    // Depth channel: speak depths in feet (the after-text then says "feet").
    bool m_bFeet = false;
    // Time channel: the local wall time of the previous step (0: none), so
    // a step that comes late still sees second 0 of a minute pass.
    int64_t m_LastStepTime = 0;

    // ---- Settings ---------------------------------------------------------
    // The twelve keys of a channel: prefix + "1" .. "12".
    static std::vector<std::string> Keys(const std::string& prefix);
    void LoadSettings(const kvo::profile::ProfileStore& profile,
                      const std::vector<std::string>& keys);
    void SaveSettings(kvo::profile::ProfileStore& profile,
                      const std::vector<std::string>& keys) const;

    // ---- Announcing -------------------------------------------------------
    // The period has passed since the last announcement (a period of 0 is
    // always due). Changes nothing.
    int IsDue() const;
    // Speaks `text` on the channel now: 0 (the text dropped) when the
    // channel is off, else 1.
    int Say(const std::string& text);
    // One step of the one-second timer: `elapsed` seconds more, then the
    // kind's announcement when it is due. `destinationBearing` is the
    // bearing to the active leg's destination, when there is one. Returns 1
    // when a countdown has just ended.
    int Tick(int elapsed, float value, int kind,
             std::optional<double> destinationBearing = std::nullopt);
    // Starts the worker of the pending announcement, if any.
    void StartPending();
    bool HasPending() const { return m_Pending != nullptr; }

    // ---- Instrument announcements -----------------------------------------
    void SayHeading(float value, std::optional<double> destinationBearing = std::nullopt);
    void SaySpeed(float value);
    void SayDepth(float metres);
    std::string BuildNumberPhrase(double value, int kind) const;
    std::string SpellDigits(double value) const;

    // ---- Time and countdown -----------------------------------------------
    int SayTime();
    int CountDown();

    // ---- Recorded-word voices ---------------------------------------------
    // Fills the voice list from the data root's recorded voices and selects
    // the saved voice.
    void FindVoices();
    std::string NumberWaveFile(float value);
    std::string PhraseWaveFile(const std::string& phrase) const;
    std::string VoiceNameOf(const std::string& file_name) const;
    int ParseWaveFileNumber(const std::string& file_name) const;
    // m_VoiceName from the voice list's selection (channels with a list).
    void RefreshVoiceName();

    // What an announcement worker is given: its kind and a copy of the
    // channel as it was when the announcement was decided.
    struct Announcement;

  private:
    // Keeps the announcement of the channel as it is now as the pending one.
    void Announce(Worker worker);
    // The candidate file when it exists, else the spoken text.
    void AnnounceFileOrText(const std::string& candidate);
    // A countdown text with the before and after texts, or its recorded file.
    void AnnounceDecorated(int remaining);
    bool PastAlertLimit(float value) const;

    std::shared_ptr<Announcement> m_Pending;
};

struct CSpeechChannel::Announcement {
    Worker worker;
    CSpeechChannel channel;
};

// The announcement workers (each claims g_bAnnouncing and returns at once
// when another announcement runs; returns 0).
int SpeakChannelThread(const CSpeechChannel& channel);
int PlayAnnouncementThread(const CSpeechChannel& channel);
int TalkingPilotThread(const CSpeechChannel& channel);
// The time report, on the calling thread, under g_bTimeReportBusy.
void SpeakTimeReport(const CSpeechChannel& channel);

// Starts `work` on an announcement thread of its own; never waits.
void StartAnnouncementWorker(std::function<void()> work);
// The number of announcement threads started and not yet ended.
int RunningAnnouncementWorkers();
