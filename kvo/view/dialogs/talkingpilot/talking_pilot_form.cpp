#include "kvo/view/dialogs/talkingpilot/talking_pilot_form.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/speech/speech_output.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/form_numbers.h"
#include "platform/profile/profile_store.h"
#include "platform/sound/sound_output.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAll = 36296,
    kAudioOutputDevice = 35730,
    kDegrees = 36289,
    kDepthText = 36292,
    kFeetText = 36294,
    kHeadingText = 36291,
    kKnots = 36295,
    kMetresText = 36293,
    kN2DText = 36298,
    kNoAudioOutputDevices = 35729,
    kSpeedText = 36197,
    kTalkingPilotTest = 35725,
    kTalkingPilotText = 35731,
    kTargetAnnouncementNote = 35745,
    kTargetsString = 36214,
    kTimerText = 36288,
};

}  // namespace

TalkingPilotForm g_TalkingPilot;

namespace {

using F = TalkingPilotForm;
using C = CSpeechChannel;

int64_t SteadyMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

enum class Owner { kPage, kTime, kTimer };
enum class Kind { kCheck, kRadio, kInt, kText };

// The controls bound to a channel's fields.
struct Binding {
    int id;
    Owner owner;
    Kind kind;
    int C::*number = nullptr;
    std::string C::*text = nullptr;
    int radio_value = 0;
};

const std::vector<Binding>& Bindings() {
    static const std::vector<Binding> rows = {
        {F::kPageEnabled, Owner::kPage, Kind::kCheck, &C::m_bEnabled},
        {F::kChoice0, Owner::kPage, Kind::kRadio, &C::m_nChoice, nullptr, 0},
        {F::kChoice1, Owner::kPage, Kind::kRadio, &C::m_nChoice, nullptr, 1},
        {F::kRepeat, Owner::kPage, Kind::kInt, &C::m_nRepeat},
        {F::kPeriod, Owner::kPage, Kind::kInt, &C::m_nPeriod},
        {F::kSeconds, Owner::kPage, Kind::kRadio, &C::m_bMinutes, nullptr, 0},
        {F::kMinutes, Owner::kPage, Kind::kRadio, &C::m_bMinutes, nullptr, 1},
        {F::kAlert, Owner::kPage, Kind::kCheck, &C::m_bAlert},
        {F::kAlertValue, Owner::kPage, Kind::kText, nullptr, &C::m_AlertValue},
        {F::kAuto, Owner::kPage, Kind::kCheck, &C::m_bAuto},
        {F::kSayBefore, Owner::kPage, Kind::kCheck, &C::m_bSayBefore},
        {F::kSayBeforeText, Owner::kPage, Kind::kText, nullptr, &C::m_SayBefore},
        {F::kSayAfter, Owner::kPage, Kind::kCheck, &C::m_bSayAfter},
        {F::kSayAfterText, Owner::kPage, Kind::kText, nullptr, &C::m_SayAfter},
        {F::kEachNumber, Owner::kPage, Kind::kCheck, &C::m_bEachNumber},
        {F::kTimeEnabled, Owner::kTime, Kind::kCheck, &C::m_bEnabled},
        {F::kTimeRepeat, Owner::kTime, Kind::kInt, &C::m_nRepeat},
        {F::kTimePeriod, Owner::kTime, Kind::kInt, &C::m_nPeriod},
        {F::kTimeSeconds, Owner::kTime, Kind::kRadio, &C::m_bMinutes, nullptr, 0},
        {F::kTimeMinutes, Owner::kTime, Kind::kRadio, &C::m_bMinutes, nullptr, 1},
        {F::kTimeLong, Owner::kTime, Kind::kCheck, &C::m_bSayBefore},
        {F::kTimeLongText, Owner::kTime, Kind::kText, nullptr, &C::m_SayBefore},
        {F::kTimeShort, Owner::kTime, Kind::kCheck, &C::m_bSayAfter},
        {F::kTimeShortText, Owner::kTime, Kind::kText, nullptr, &C::m_SayAfter},
        {F::kTimerEnabled, Owner::kTimer, Kind::kCheck, &C::m_bEnabled},
        {F::kTimerPeriod, Owner::kTimer, Kind::kInt, &C::m_nPeriod},
        {F::kTimerSeconds, Owner::kTimer, Kind::kRadio, &C::m_bMinutes, nullptr, 0},
        {F::kTimerMinutes, Owner::kTimer, Kind::kRadio, &C::m_bMinutes, nullptr, 1},
        {F::kTimerRepeat, Owner::kTimer, Kind::kInt, &C::m_nRepeat},
        {F::kTimerSayBefore, Owner::kTimer, Kind::kCheck, &C::m_bSayBefore},
        {F::kTimerSayBeforeText, Owner::kTimer, Kind::kText, nullptr, &C::m_SayBefore},
        {F::kTimerSayAfter, Owner::kTimer, Kind::kCheck, &C::m_bSayAfter},
        {F::kTimerSayAfterText, Owner::kTimer, Kind::kText, nullptr, &C::m_SayAfter},
    };
    return rows;
}

// The edit each spin button steps.
int EditOfSpin(int spin) {
    switch (spin) {
        case F::kRepeatSpin:
            return F::kRepeat;
        case F::kPeriodSpin:
            return F::kPeriod;
        case F::kTimeRepeatSpin:
            return F::kTimeRepeat;
        case F::kTimePeriodSpin:
            return F::kTimePeriod;
        case F::kTimerRepeatSpin:
            return F::kTimerRepeat;
        case F::kTimerPeriodSpin:
            return F::kTimerPeriod;
        case F::kAlertSpin:
            return F::kAlertValue;
        default:
            return 0;
    }
}

// The page-zero hint: the voice here is espeak-ng's, not a Windows component.
constexpr const char* kPageZeroHint =
    "Select the page and enable voice notifications.\n\nThe voice is espeak-ng's: install "
    "espeak-ng and its voices (espeak-ng-data) - refer to your distribution's documentation or "
    "the KVO User Manual.";

// A notice said on a worker under SpeakTextNow's flag.
void SpeakNotice(int string_id) {
    StartAnnouncementWorker([string_id] { SpeakTextNow(string_id, 1, 0); });
}

bool IsMissingDepth(float depth) {
    return depth == 0.0f || depth == -99999.0f;
}

}  // namespace

int GetAudioOutputDevice(std::string& name) {
    const std::vector<std::string> devices = kvo::sound::Sound()->OutputDevices();
    if (!devices.empty()) name = devices.front();
    return static_cast<int>(devices.size());
}

TalkingPilotForm::TalkingPilotForm(Clock clock) : m_Clock(clock ? clock : &SteadyMs) {
    for (CSpeechChannel* c : {&m_Heading, &m_Depth, &m_Speed, &m_Time, &m_Timer})
        c->m_VoiceList.has_window = true;
    SetText(kPageTitle, ResString(kHeadingText));
    SetText(kTimeTitle, "Time");
    SetText(kTimerTitle, ResString(kTimerText));
    SetText(kSelectVoice, "Select voice:");
    SetText(kRepeatLabel, "Repeat");
    SetText(kEveryLabel, "every");
    SetText(kSeconds, "seconds");
    SetText(kMinutes, "minutes");
    SetText(kSayBefore, "Say before");
    SetText(kSayAfter, "Say after");
    SetText(kPageZeroText, kPageZeroHint);
    SetText(kTimeSeconds, "seconds");
    SetText(kTimeMinutes, "minutes");
    SetText(kTimeLong, "Before long format");
    SetText(kTimeShort, "Before short format");
    SetText(kTimerSeconds, "seconds");
    SetText(kTimerMinutes, "minutes");
    SetText(kTimerSayBefore, "Say before");
    SetText(kTimerSayAfter, "Say after");
    SetText(kShipsBells, "Ship's Bells");
    SetText(kDogwatch, "Use Dogwatch");
    SetText(kTest, "Test");
    SetText(kClose, "CLOSE");
    for (int id : {kPageEnabled, kTimeEnabled, kTimerEnabled, kDogwatch}) {
        Show(id, false);
        Enable(id, false);
    }
    Show(kN2DGroup, false);
    Show(kTargetsText, false);
    Show(kTimerRepeat, false);
    Show(kTimerRepeatSpin, false);
}

void TalkingPilotForm::SetClock(Clock clock) {
    m_Clock = clock ? clock : &SteadyMs;
    m_LastStepMs = m_Clock();
}

std::vector<std::string> TalkingPilotForm::PageTitles() {
    return {ResString(kAll),       ResString(kHeadingText),   ResString(kSpeedText),
            ResString(kDepthText), ResString(kTargetsString), ResString(kN2DText)};
}

// ---- Start-up and settings --------------------------------------------------

void TalkingPilotForm::ApplyStartupConfiguration() {
    auto set = [](CSpeechChannel& c, const char* prefix, const std::string& before,
                  const std::string& after) {
        c.m_FilePrefix = prefix;
        c.m_SayBefore = before;
        c.m_SayAfter = after;
    };
    set(m_Heading, "COG_", ResString(kHeadingText), ResString(kDegrees));
    m_Heading.m_bThreeDigits = 1;
    m_Depth.m_bFeet = g_NavTools.Depths != 0;
    set(m_Depth, "DEPTH_", ResString(kDepthText),
        ResString(m_Depth.m_bFeet ? kFeetText : kMetresText));
    set(m_Speed, "SPEED_", ResString(kSpeedText), ResString(kKnots));
    set(m_N2D, "", "", "");
    m_N2D.m_AlertValue = std::to_string(static_cast<int>(g_NavTools.N2DXTE.threshold));
    set(m_Targets, "", "", "");
    set(m_Time, "TIME_", "The time is", "Time");
    set(m_Timer, "TIMER_", "Timer", "to go");
}

void TalkingPilotForm::LoadSettings(const kvo::profile::ProfileStore& profile) {
    m_Heading.LoadSettings(profile, CSpeechChannel::Keys("cog"));
    m_Depth.LoadSettings(profile, CSpeechChannel::Keys("depth"));
    m_Speed.LoadSettings(profile, CSpeechChannel::Keys("speed"));
    m_Time.LoadSettings(profile, CSpeechChannel::Keys("time"));
    m_Timer.LoadSettings(profile, CSpeechChannel::Keys("timer"));
    m_Targets.LoadSettings(profile, CSpeechChannel::Keys("targets"));
    m_N2D.LoadSettings(profile, CSpeechChannel::Keys("n2d"));
}

void TalkingPilotForm::SaveSettings(kvo::profile::ProfileStore& profile) const {
    kvo::profile::ProfileBatch batch(profile);
    m_Heading.SaveSettings(profile, CSpeechChannel::Keys("cog"));
    m_Depth.SaveSettings(profile, CSpeechChannel::Keys("depth"));
    m_Speed.SaveSettings(profile, CSpeechChannel::Keys("speed"));
    m_Time.SaveSettings(profile, CSpeechChannel::Keys("time"));
    m_Timer.SaveSettings(profile, CSpeechChannel::Keys("timer"));
    m_Targets.SaveSettings(profile, CSpeechChannel::Keys("targets"));
    m_N2D.SaveSettings(profile, CSpeechChannel::Keys("n2d"));
}

void TalkingPilotForm::FindVoices() {
    for (CSpeechChannel* c :
         {&m_Heading, &m_Depth, &m_Speed, &m_N2D, &m_Targets, &m_Time, &m_Timer})
        c->FindVoices();
}

void TalkingPilotForm::SetUp(const kvo::profile::ProfileStore& profile) {
    ApplyStartupConfiguration();
    LoadSettings(profile);
    FindVoices();
    LoadControls();
}

// ---- The window's life --------------------------------------------------------

void TalkingPilotForm::OnInitDialog() {
    m_Caption = ResString(kTalkingPilotText);
    m_nPage = 0;
    m_pPage = &m_Heading;
    ShowPage(0);
    for (int id : {kTimeVoices, kTimerVoices, kTimeVoiceLabel, kTimerVoiceLabel}) Show(id, false);
    m_Timer.m_hDialog = this;
    for (int spin : {kRepeatSpin, kPeriodSpin, kTimeRepeatSpin, kTimePeriodSpin, kTimerRepeatSpin,
                     kTimerPeriodSpin})
        m_Ranges[spin] = {1, 999};
    m_Ranges[kAlertSpin] = {0, 360};
    m_LastStepMs = m_Clock();
}

void TalkingPilotForm::OnShow() {
    std::string device;
    const int n = GetAudioOutputDevice(device);
    const std::string part = n > 0 ? ResString(kAudioOutputDevice) + " : \"" + device + "\""
                                   : ResString(kNoAudioOutputDevices);
    m_Caption = ResString(kTalkingPilotText) + "           [" + part + "]";
}

// ---- The one-second step ---------------------------------------------------------

void TalkingPilotForm::OnTimer(bool visible) {
    const int64_t passed = m_Clock() - m_LastStepMs;
    if (passed < kTimerMs) return;
    const int64_t seconds = passed / kTimerMs;
    m_LastStepMs += seconds * kTimerMs;
    bool ended = false;
    for (int64_t i = 0; i < seconds; ++i) {
        if (m_Timer.m_bEnabled && visible) {
            const int r = m_Timer.m_nPeriod * (m_Timer.m_bMinutes ? 60 : 1) - m_Timer.m_nSeconds;
            SetText(kTimerTitle,
                    StrPrintf("%s   [%02i:%02i]", ResString(kTimerText).c_str(), r / 60, r % 60));
        }
        Step();
        if (m_Timer.Tick(1, 0.0f, CSpeechChannel::kTimer)) ended = true;
    }
    // Only the last announcement each channel decided on is spoken.
    for (CSpeechChannel* c : {&m_Heading, &m_Speed, &m_Depth, &m_N2D, &m_Time, &m_Timer})
        c->StartPending();
    if (ended) LoadControls();
}

void TalkingPilotForm::Step() {
    const kvoNMEA& hub = g_NMEA;
    if (m_Heading.m_bEnabled) {
        double value = hub.m_Cog;
        if (m_Heading.m_nChoice == 1)
            value = CUtils::TrueToMagnetic(hub.m_Cog, hub.m_Lat, hub.m_Lng, 0);
        std::optional<double> bearing;
        if (hub.m_OutLeg.m_bLegActive) {
            double distance = 0.0, toDestination = 0.0;
            CUtils::DistanceBearing(hub.m_Lat, hub.m_Lng, hub.m_OutLeg.m_LegDestLat,
                                    hub.m_OutLeg.m_LegDestLng, &distance, &toDestination);
            bearing = toDestination;
        }
        m_Heading.Tick(1, static_cast<float>(value), CSpeechChannel::kHeading, bearing);
    } else {
        m_Heading.Tick(1, 0.0f, CSpeechChannel::kHeading);
    }
    m_Speed.Tick(1, m_Speed.m_nChoice == 1 ? hub.m_Stw : hub.m_Sog, CSpeechChannel::kSpeed);
    m_Depth.Tick(1, m_Depth.m_nChoice == 1 ? hub.m_DepthKeel : hub.m_DepthWater,
                 CSpeechChannel::kDepth);
    m_N2D.Tick(1, 0.0f, CSpeechChannel::kN2D);
    m_Time.Tick(1, 0.0f, CSpeechChannel::kTime);
}

// ---- Pages ---------------------------------------------------------------------

void TalkingPilotForm::ShowPage(int page) {
    page = std::clamp(page, 0, kPageCount - 1);
    for (int id : {kPageZeroText, kHeadingVoices, kDepthVoices, kSpeedVoices}) Show(id, false);
    for (int id :
         {kPageFrame,     kPageTitle,    kSayBefore,  kEachNumber, kSayAfter,   kAlert,
          kAuto,          kSeconds,      kMinutes,    kChoice0,    kChoice1,    kSelectVoice,
          kEveryLabel,    kRepeatLabel,  kRepeat,     kPeriod,     kRepeatSpin, kPeriodSpin,
          kSayBeforeText, kSayAfterText, kAlertValue, kAlertSpin})
        Show(id, page > 0);
    Show(kTargetsText, false);

    struct Row {
        CSpeechChannel* channel;
        SpinRange alert_range;
        int list;
        int title;
        const char *alert, *auto_text, *each_number, *choice0, *choice1;
    };
    const Row rows[] = {
        {&m_Heading, {0, 360}, 0, 36291, "", "", "", "", ""},
        {&m_Heading,
         {0, 360},
         kHeadingVoices,
         36291,
         "Steer to course",
         "Auto (use N2D)",
         "Say each number  ( 'zero-six-two'  not  'sixty-two' )",
         "Use COG True",
         "Use COG Mag"},
        {&m_Speed,
         {0, 999},
         kSpeedVoices,
         36197,
         "Speed alert",
         "if Faster",
         "Say decimals for small values  ( < 10kn )",
         "Use SOG",
         "BoatSpeed (LOG)"},
        {&m_Depth,
         {0, 999},
         kDepthVoices,
         36292,
         "Depth alert",
         "if Deeper",
         "Say decimals for small values  ( < 5m )",
         "Water Depth",
         "Depth Below Keel"},
        {&m_Targets, {0, 100}, 0, 36214, "", "", "", "", ""},
        {&m_N2D, {0, 1000}, 0, 36298, "XTE larger than", "", "Next course change", "", ""},
    };
    const Row& row = rows[page];
    if (page > 0) {
        m_pPage = row.channel;
        m_Ranges[kAlertSpin] = row.alert_range;
        if (row.list) Show(row.list, true);
        SetText(kPageTitle, ResString(row.title));
        SetText(kAlert, row.alert);
        SetText(kAuto, row.auto_text);
        SetText(kEachNumber, row.each_number);
        SetText(kChoice0, row.choice0);
        SetText(kChoice1, row.choice1);
        if (page == 4) {
            Show(kTargetsText, true);
            SetText(kTargetsText, ResString(kTargetAnnouncementNote));
        }
        Show(kN2DGroup, page == 5);
        SetText(kSayBefore, page == 5 ? "Range to Dest" : "Say before");
        SetText(kSayAfter, page == 5 ? "Time to Dest" : "Say after");
        for (int id : {kSelectVoice, kSayBeforeText, kSayAfterText, kAuto, kChoice0, kChoice1})
            Show(id, page <= 3);
        for (int id :
             {kEveryLabel, kRepeatLabel, kRepeat, kPeriod, kRepeatSpin, kPeriodSpin, kAlertValue,
              kAlertSpin, kSeconds, kMinutes, kSayBefore, kEachNumber, kSayAfter, kAlert})
            Show(id, page != 4);
        Show(kTimeVoiceLabel, false);
        Show(kTimerVoiceLabel, false);
    } else {
        Show(kPageZeroText, true);
        Show(kN2DGroup, false);
    }
    m_nPage = page;
    LoadControls();
}

// ---- Data exchange ------------------------------------------------------------

namespace {

CSpeechChannel& OwnerChannel(TalkingPilotForm& f, Owner owner) {
    if (owner == Owner::kTime) return f.m_Time;
    if (owner == Owner::kTimer) return f.m_Timer;
    return *f.m_pPage;
}

}  // namespace

void TalkingPilotForm::LoadControls() {
    // A course to steer says neither the texts around it nor digit by digit.
    if (m_nPage == 1 && m_Heading.m_bAlert) {
        m_Heading.m_bEachNumber = 0;
        m_Heading.m_bSayAfter = 0;
        m_Heading.m_bSayBefore = 0;
    }
    for (const Binding& b : Bindings()) {
        const CSpeechChannel& c = OwnerChannel(*this, b.owner);
        Control& control = At(b.id);
        switch (b.kind) {
            case Kind::kCheck:
                control.checked = c.*b.number != 0;
                break;
            case Kind::kRadio:
                control.checked = (c.*b.number != 0) == (b.radio_value != 0);
                break;
            case Kind::kInt:
                control.text = std::to_string(c.*b.number);
                break;
            case Kind::kText:
                control.text = c.*b.text;
                break;
        }
    }
    SetChecked(kShipsBells, g_NavTools.ShipsBell != 0);
    SetChecked(kDogwatch, g_NavTools.ShipsBellDW != 0);
    const CSpeechChannel& page = *m_pPage;
    if (m_nPage == 1 && m_Heading.m_bAlert) {
        for (int id : {kSayBefore, kSayAfter, kEachNumber}) Enable(id, false);
        Enable(kAuto, true);
        Enable(kAlertValue, !m_Heading.m_bAuto);
    } else {
        for (int id : {kSayBefore, kSayAfter, kEachNumber}) Enable(id, true);
        Enable(kAuto, page.m_bAlert != 0);
        Enable(kAlertValue, page.m_bAlert != 0);
    }
    // A recorded voice says every number from its files.
    if (page.m_VoiceList.has_window && page.m_VoiceList.selection > 0) Enable(kEachNumber, false);
    Enable(kSayBeforeText, page.m_bSayBefore != 0);
    Enable(kSayAfterText, page.m_bSayAfter != 0);
    Enable(kTimeLongText, m_Time.m_bSayBefore != 0);
    Enable(kTimeShortText, m_Time.m_bSayAfter != 0);
    Enable(kTimerSayBeforeText, m_Timer.m_bSayBefore != 0);
    Enable(kTimerSayAfterText, m_Timer.m_bSayAfter != 0);
}

void TalkingPilotForm::ReadControls() {
    for (const Binding& b : Bindings()) {
        CSpeechChannel& c = OwnerChannel(*this, b.owner);
        const Control& control = At(b.id);
        switch (b.kind) {
            case Kind::kCheck:
                c.*b.number = control.checked ? 1 : 0;
                break;
            case Kind::kRadio:
                if (control.checked) c.*b.number = b.radio_value;
                break;
            case Kind::kInt:
                // What is no whole number leaves the value as it was.
                if (auto n = kvo::forms::ParseInteger(control.text)) c.*b.number = *n;
                break;
            case Kind::kText:
                c.*b.text = control.text;
                break;
        }
    }
    g_NavTools.ShipsBell = IsChecked(kShipsBells) ? 1 : 0;
    LoadControls();
}

// ---- Clicks -------------------------------------------------------------------

CSpeechChannel* TalkingPilotForm::ChannelOfTitle(int id) {
    if (id == kPageTitle) return m_pPage;
    if (id == kTimeTitle) return &m_Time;
    if (id == kTimerTitle) return &m_Timer;
    return nullptr;
}

bool TalkingPilotForm::IsTitle(int id) const {
    return id == kPageTitle || id == kTimeTitle || id == kTimerTitle;
}

TalkingPilotForm::Colours TalkingPilotForm::TitleColours(int id) const {
    const CSpeechChannel* c = const_cast<TalkingPilotForm*>(this)->ChannelOfTitle(id);
    return c && c->m_bEnabled ? kOn : kOff;
}

void TalkingPilotForm::OnTitleClicked(int id) {
    CSpeechChannel* c = ChannelOfTitle(id);
    if (!c) return;
    ReadControls();
    BeepIfEnabled(1000, 5);
    c->m_bEnabled = c->m_bEnabled ? 0 : 1;
    c->m_nSeconds = 0;
    if (id == kTimerTitle) SetText(kTimerTitle, ResString(kTimerText));
    LoadControls();
}

void TalkingPilotForm::OnRadioClicked(int id) {
    SetChecked(id, true);
    // The other button of the pair goes off.
    const std::pair<int, int> pairs[] = {{kChoice0, kChoice1},
                                         {kSeconds, kMinutes},
                                         {kTimeSeconds, kTimeMinutes},
                                         {kTimerSeconds, kTimerMinutes}};
    for (auto [a, b] : pairs) {
        if (id == a) SetChecked(b, false);
        if (id == b) SetChecked(a, false);
    }
    ReadControls();
    if (m_nPage == 3 && m_Depth.m_nChoice == 1 && id == kChoice1 &&
        IsMissingDepth(g_NMEA.m_DepthKeel)) {
        m_Depth.m_nChoice = 0;
        LoadControls();
        SpeakNotice(35734);
    }
}

void TalkingPilotForm::OnCheckClicked(int id) {
    ReadControls();
    if (m_nPage == 1 && m_Heading.m_bAuto && id == kAuto && !g_NMEA.m_OutLeg.m_bLegActive) {
        m_Heading.m_bAuto = 0;
        LoadControls();
        SpeakNotice(35733);
    }
}

VoiceList* TalkingPilotForm::MutableList(int listId) {
    switch (listId) {
        case kHeadingVoices:
            return &m_Heading.m_VoiceList;
        case kSpeedVoices:
            return &m_Speed.m_VoiceList;
        case kDepthVoices:
            return &m_Depth.m_VoiceList;
        case kTimeVoices:
            return &m_Time.m_VoiceList;
        case kTimerVoices:
            return &m_Timer.m_VoiceList;
        default:
            return nullptr;
    }
}

const VoiceList* TalkingPilotForm::List(int listId) const {
    return const_cast<TalkingPilotForm*>(this)->MutableList(listId);
}

void TalkingPilotForm::SelectVoice(int listId, int index) {
    VoiceList* list = MutableList(listId);
    if (list && index >= 0 && index < static_cast<int>(list->items.size())) list->selection = index;
}

void TalkingPilotForm::OnVoiceChosen(int listId, int index) {
    VoiceList* list = MutableList(listId);
    if (!list || index < 0 || index >= static_cast<int>(list->items.size())) return;
    CSpeechChannel& c = listId == kSpeedVoices   ? m_Speed
                        : listId == kDepthVoices ? m_Depth
                                                 : m_Heading;
    list->selection = index;
    c.m_nStep = list->items[index].data;
    if (index != 0) c.m_bEachNumber = 1;
    LoadControls();
}

void TalkingPilotForm::OnShipsBells() {
    ReadControls();
    if (g_NavTools.ShipsBell)
        PlaySignal(10, 1, 2);
    else
        SpeakNotice(35728);
    Enable(kDogwatch, g_NavTools.ShipsBell != 0);
}

void TalkingPilotForm::OnTest() {
    ReadControls();
    CSpeechChannel time = m_Time;
    StartAnnouncementWorker([time]() mutable {
        SpeakText(ResString(kTalkingPilotTest) + ",  ", 1, 0);
        time.m_bLongFormat = 0;
        SpeakTimeReport(time);
        time.m_bLongFormat = 1;
        SpeakTimeReport(time);
    });
}

void TalkingPilotForm::OnSpin(int spinId, bool up) {
    const int edit = EditOfSpin(spinId);
    if (!edit) return;
    const SpinRange range = Range(spinId);
    const std::optional<double> now = kvo::forms::ParseNumber(Text(edit));
    const int value = CUtils::RoundToInt(now.value_or(range.low)) + (up ? 1 : -1);
    SetText(edit, std::to_string(std::clamp(value, range.low, range.high)));
    ReadControls();
}

// ---- What the controls show ------------------------------------------------------

std::string TalkingPilotForm::Text(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() ? "" : it->second.text;
}

void TalkingPilotForm::SetText(int id, const std::string& text) {
    At(id).text = text;
}

bool TalkingPilotForm::IsShown(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() || it->second.shown;
}

bool TalkingPilotForm::IsEnabled(int id) const {
    auto it = m_Controls.find(id);
    return it == m_Controls.end() || it->second.enabled;
}

bool TalkingPilotForm::IsChecked(int id) const {
    auto it = m_Controls.find(id);
    return it != m_Controls.end() && it->second.checked;
}

void TalkingPilotForm::SetChecked(int id, bool checked) {
    At(id).checked = checked;
}

TalkingPilotForm::SpinRange TalkingPilotForm::Range(int spinId) const {
    auto it = m_Ranges.find(spinId);
    return it == m_Ranges.end() ? SpinRange{1, 999} : it->second;
}
