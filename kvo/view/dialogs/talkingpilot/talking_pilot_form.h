#pragma once
// The plain half of the modeless "Talking Pilot" form (window
// CDlgTalkingPilot): the seven speech channels, their one-second step on
// the steady clock, and the six pages that set them up. One set of page
// controls is bound to the channel of the page shown (Heading, Speed,
// Depth, Targets, N2D); the Time and Timer controls stay bound to their
// channels on every page. The program has one object, g_TalkingPilot; its
// window is made hidden at start-up, so the channels speak whether the form
// is shown or not. UI thread only.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "kvo/core/speech/speech_channel.h"
#include "kvo/view/dialogs/dialog_form.h"

namespace kvo::profile {
class ProfileStore;
}

class TalkingPilotForm : public DialogForm, public TimerTitleLink {
  public:
    std::string Name() const override { return "Talking Pilot"; }

    // Control ids.
    enum : int {
        kTab = 1155,
        kPageTitle = 1485,
        kTimeTitle = 1486,
        kTimerTitle = 1487,
        kTest = 1481,
        kPageEnabled = 1482,
        kTimeEnabled = 1483,
        kTimerEnabled = 1484,
        kSelectVoice = 1530,
        kHeadingVoices = 1488,
        kSpeedVoices = 1540,
        kDepthVoices = 1539,
        kTimeVoices = 1489,
        kTimerVoices = 1490,
        kTimeVoiceLabel = 1533,
        kTimerVoiceLabel = 1536,
        kChoice0 = 1509,
        kChoice1 = 1510,
        kRepeatLabel = 1532,
        kEveryLabel = 1531,
        kRepeat = 1491,
        kRepeatSpin = 1497,
        kPeriod = 1492,
        kPeriodSpin = 1498,
        kSeconds = 1503,
        kMinutes = 1504,
        kAlert = 1521,
        kAlertValue = 1513,
        kAlertSpin = 1529,
        kAuto = 1522,
        kSayBefore = 1518,
        kSayBeforeText = 1511,
        kSayAfter = 1520,
        kSayAfterText = 1512,
        kEachNumber = 1519,
        kPageFrame = 1542,
        kPageZeroText = 1541,
        kN2DGroup = 1565,
        kTargetsText = 1567,
        kTimeRepeat = 1493,
        kTimeRepeatSpin = 1499,
        kTimePeriod = 1494,
        kTimePeriodSpin = 1500,
        kTimeSeconds = 1505,
        kTimeMinutes = 1506,
        kTimeLong = 1523,
        kTimeLongText = 1514,
        kTimeShort = 1524,
        kTimeShortText = 1515,
        kTimerPeriod = 1496,
        kTimerPeriodSpin = 1502,
        kTimerSeconds = 1507,
        kTimerMinutes = 1508,
        kTimerRepeat = 1495,
        kTimerRepeatSpin = 1501,
        kTimerSayBefore = 1525,
        kTimerSayBeforeText = 1516,
        kTimerSayAfter = 1526,
        kTimerSayAfterText = 1517,
        kShipsBells = 1528,
        kDogwatch = 1527,
        kClose = 1,
    };
    static constexpr int kPageCount = 6;
    static constexpr int kTimerMs = 1000;

    // Title colours, 0x00RRGGBB.
    struct Colours {
        uint32_t background;
        uint32_t text;
    };
    static constexpr Colours kOn = {0x37F564, 0x000000};   // RGB(55, 245, 100), black
    static constexpr Colours kOff = {0xE65A5A, 0xFFFFFF};  // RGB(230, 90, 90), white

    // The milliseconds of a steady clock; tests give their own.
    using Clock = int64_t (*)();
    explicit TalkingPilotForm(Clock clock = nullptr);
    void SetClock(Clock clock);

    CSpeechChannel m_Heading, m_Depth, m_Speed, m_N2D, m_Targets, m_Time, m_Timer;
    CSpeechChannel* m_pPage = &m_Heading;
    int m_nPage = 0;

    // Start-up: the channels' start-up configuration, their settings and
    // their voice lists.
    void SetUp(const kvo::profile::ProfileStore& profile);
    void ApplyStartupConfiguration();
    void LoadSettings(const kvo::profile::ProfileStore& profile);
    void SaveSettings(kvo::profile::ProfileStore& profile) const;
    void FindVoices();

    // The window: initialised, shown, closed, destroyed.
    void OnInitDialog();
    // The caption for the audio outputs there are now.
    void OnShow();
    void OnClose() { ReadControls(); }
    void OnDestroy(kvo::profile::ProfileStore& profile) const { SaveSettings(profile); }

    // The one-second step: every whole second the steady clock has passed
    // since the last step is stepped in order; then each channel speaks the
    // last announcement it decided on. `visible`: the form is shown.
    void OnTimer(bool visible);

    void ShowPage(int page);
    void OnTitleClicked(int id);
    void OnRadioClicked(int id);
    void OnCheckClicked(int id);
    void OnVoiceChosen(int listId, int index);
    void OnShipsBells();
    // Speaks the test sentence and the short and long time reports on a
    // worker, so the window never stalls.
    void OnTest();
    // A spin button steps its edit by one within its range. The clicks read
    // the controls as they are now (a check box already turned over).
    void OnSpin(int spinId, bool up);

    // Data exchange.
    void LoadControls();
    void ReadControls();

    // What the controls show.
    std::string Text(int id) const;
    void SetText(int id, const std::string& text);
    bool IsShown(int id) const;
    bool IsEnabled(int id) const;
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);
    std::string Caption() const { return m_Caption; }
    Colours TitleColours(int id) const;
    bool IsTitle(int id) const;
    // The list bound to `listId` (one of the five voice lists).
    const VoiceList* List(int listId) const;
    void SelectVoice(int listId, int index);
    struct SpinRange {
        int low, high;
    };
    SpinRange Range(int spinId) const;
    static std::vector<std::string> PageTitles();

    // TimerTitleLink: the countdown's title.
    void SetTimerTitle(const std::string& text) override { SetText(kTimerTitle, text); }

  private:
    struct Control {
        std::string text;
        bool shown = true;
        bool enabled = true;
        bool checked = false;
    };
    Control& At(int id) { return m_Controls[id]; }
    void Show(int id, bool shown) { At(id).shown = shown; }
    void Enable(int id, bool enabled) { At(id).enabled = enabled; }
    CSpeechChannel* ChannelOfTitle(int id);
    VoiceList* MutableList(int listId);
    void Step();

    Clock m_Clock;
    int64_t m_LastStepMs = 0;
    std::map<int, Control> m_Controls;
    std::map<int, SpinRange> m_Ranges;
    std::string m_Caption = "Talking Pilot";
};

extern TalkingPilotForm g_TalkingPilot;

// The number of audio output devices, with the first one's name in `name`.
int GetAudioOutputDevice(std::string& name);
