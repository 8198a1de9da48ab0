/*
 * Copies values between control texts and states, kept in maps by control id, and the global alarm
 * settings, guided by three tables that bind check boxes, limits and clocks to their settings.
 * FillControls goes from settings to controls and ReadControls the other way, so input not yet
 * read is lost when FillControls runs. The handlers for a clock edit and for OK therefore read
 * first, then check the clock times and refill. Refilling is also what turns clock texts into
 * alarm thresholds.
 */
#include "kvo/view/dialogs/alarms/alarm_options_form.h"

#include <algorithm>
#include <cctype>

#include "kvo/core/alarms/alarm_options.h"
#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/res/string_table.h"
#include "kvo/view/dialogs/alarms/alarm_settings_form.h"
#include "kvo/view/dialogs/form_numbers.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kFeetText = 36294,
    kKVOMessage = 35500,
    kMetresText = 36293,
};

}  // namespace

const char* const AlarmOptionsForm::kWrongTimeCaption = "Wrong Time Entered";
const char* const AlarmOptionsForm::kWrongTimeText =
    "Please enter time in 24 hour format, \nuse no spaces or other characters\nonly numbers "
    "from 0-9 allowed.\n\nExample [2034] for 8:34pm.";

namespace {

constexpr double kMetresPerFoot = 0.3048;

// A limit edit and the threshold it shows; `in_depth_unit` limits are shown
// in the depth unit's word and kept in metres.
struct LimitBinding {
    int id;
    AlarmSound CNavTools::*alarm;
    bool in_depth_unit;
};

// ReadControls walks this table in order, so with several bad edits it reports the earliest row.
constexpr LimitBinding kLimits[] = {
    {AlarmOptionsForm::kShallowLimit, &CNavTools::DepthLo, true},
    {AlarmOptionsForm::kDeepLimit, &CNavTools::DepthHi, true},
    {AlarmOptionsForm::kXteLimit, &CNavTools::N2DXTE, true},
    {AlarmOptionsForm::kOffCourseLimit, &CNavTools::N2DOffCourse, false},
};

// An alarm clock: its switch is a check box, its time an edit, its repeat a
// radio pair ("Once", "Daily").
struct ClockBinding {
    int time_id;
    int once_id;
    AlarmSound CNavTools::*alarm;
    int CNavTools::*freq;
    std::string CAlarmOptions::*text;
};

constexpr ClockBinding kClocks[] = {
    {AlarmOptionsForm::kAlarm1Time, AlarmOptionsForm::kAlarm1Once, &CNavTools::Alarm1,
     &CNavTools::Alarm1Freq, &CAlarmOptions::m_strAlarm1Time},
    {AlarmOptionsForm::kAlarm2Time, AlarmOptionsForm::kAlarm2Once, &CNavTools::Alarm2,
     &CNavTools::Alarm2Freq, &CAlarmOptions::m_strAlarm2Time},
};

// Every depth unit but metres is shown as "feet".
bool DepthsInFeet() {
    return g_NavTools.Depths != 0;
}

const std::vector<std::string> kNoLines;
const std::string kNoText;

}  // namespace

// Each row's captureless lambda converts to a plain function pointer and returns a reference, so
// one accessor serves both filling and reading back. The depth, XTE, off-course and clock boxes
// use the enable flag of their alarm's first definition.
const std::vector<AlarmOptionsForm::CheckBinding>& AlarmOptionsForm::Checks() {
    static const std::vector<CheckBinding> checks = {
        {kShallowAlarm, "Shallow Alarm", []() -> int& { return g_NavTools.DepthLo.defs[0].enable; },
         true},
        {kDeepAlarm, "Deep Alarm", []() -> int& { return g_NavTools.DepthHi.defs[0].enable; },
         true},
        {kNewTarget, "New Target Acquired", []() -> int& { return g_NavTools.NewTarget; }, true},
        {kNewCollision, "New Collision Potential",
         []() -> int& { return g_NavTools.NewCollisionThreat; }, true},
        {kSafeZone, "Safe Zone Breached", []() -> int& { return g_NavTools.NewTargetinSafeZone; },
         true},
        {kDistress, "Distress Message Received", []() -> int& { return g_NavTools.DistressMsgRec; },
         true},
        {kDscMsg, "Received DSC Msg", []() -> int& { return g_NavTools.DscMsgReceived; }, true},
        {kAisMsg, "Received AIS Msg", []() -> int& { return g_NavTools.AISMsgReceived; }, true},
        {kAnchor, "Anchor Alarm", []() -> int& { return g_NavTools.WPTAnchor; }, true},
        {kArrival, "Arrival Alarm", []() -> int& { return g_NavTools.WPTArrival; }, true},
        {kRouteTurning, "Route Turning", []() -> int& { return g_NavTools.RouteTurning; }, true},
        {kXteAlarm, "XTE", []() -> int& { return g_NavTools.N2DXTE.defs[0].enable; }, true},
        {kOffCourseAlarm, "Off Course",
         []() -> int& { return g_NavTools.N2DOffCourse.defs[0].enable; }, true},
        {kShipsBells, "Ships Bells", []() -> int& { return g_NavTools.ShipsBell; }, false},
        {kMouseClicks, "Mouse Clicks", []() -> int& { return g_NavTools.TicsTocsAndBeeps; }, false},
        {kAlarm1, "Alarm 1", []() -> int& { return g_NavTools.Alarm1.defs[0].enable; }, false},
        {kAlarm2, "Alarm 2", []() -> int& { return g_NavTools.Alarm2.defs[0].enable; }, false},
    };
    return checks;
}

void AlarmOptionsForm::OnInitDialog() {
    FillLists();
    FillControls();
}

void AlarmOptionsForm::FillLists() {
    m_Lists[kDeepList] = Descriptions(g_NavTools.DepthHi);
    m_Lists[kShallowList] = Descriptions(g_NavTools.DepthLo);
}

// Has an effect beyond the controls: each clock's threshold is recomputed from its stored text.
// The unit flag is set before the limits, whose conversion depends on it.
void AlarmOptionsForm::FillControls() {
    // The labels always name the unit the edits are in, even after the
    // depth unit changed while the dialog stayed open.
    m_bLimitsInFeet = DepthsInFeet();
    m_strDepthUnit = ResString(m_bLimitsInFeet ? kFeetText : kMetresText);
    m_strXteUnit = m_strDepthUnit;
    m_Texts[kShallowUnit] = m_Texts[kDeepUnit] = m_strDepthUnit;
    m_Texts[kXteUnit] = m_strXteUnit;
    m_Texts[kShallowTypes] = m_strShallowTypes;
    m_Texts[kDeepTypes] = m_strDeepTypes;
    m_Texts[kXteTypes] = m_strXteTypes;
    m_Texts[kOffCourseTypes] = m_strOffCourseTypes;

    for (const CheckBinding& c : Checks()) m_Checks[c.id] = c.value() != 0;
    for (const LimitBinding& l : kLimits) {
        double shown = (g_NavTools.*l.alarm).threshold;
        // 10 metres divided by 0.3048 is shown as 32.8084 feet.
        if (l.in_depth_unit && m_bLimitsInFeet) shown /= kMetresPerFoot;
        // The same text goes into both maps, so ReadControls can tell an untouched edit from a
        // typed one.
        m_Texts[l.id] = m_ShownLimits[l.id] = kvo::forms::NumberText(shown);
    }
    for (const ClockBinding& c : kClocks) {
        const std::string& text = g_AlarmOptions.*c.text;
        m_Texts[c.time_id] = text;
        (g_NavTools.*c.alarm).threshold = static_cast<float>(AlarmClockThreshold(text));
        // Any nonzero frequency becomes 1 here, and ReadControls then writes that 1 back.
        m_Radios[c.once_id] = g_NavTools.*c.freq != 0;
    }
}

// Does not stop at a bad limit: switches, clock texts and the other valid limits are stored
// regardless. Clock texts are stored unchecked, and their thresholds stay as they were until
// FillControls runs.
int AlarmOptionsForm::ReadControls() {
    for (const CheckBinding& c : Checks()) c.value() = Check(c.id);
    for (const ClockBinding& c : kClocks) {
        g_AlarmOptions.*c.text = Text(c.time_id);
        g_NavTools.*c.freq = Radio(c.once_id);
    }
    int failed = 0;
    for (const LimitBinding& l : kLimits) {
        const std::string& text = Text(l.id);
        if (text == m_ShownLimits[l.id]) continue;
        const auto value = kvo::forms::ParseNumber(text);
        if (!value) {
            // Keep the first failing id; later ones are skipped but not reported.
            if (!failed) failed = l.id;
            continue;
        }
        // Uses the unit at the time of the last fill, not the present setting, because the text
        // was typed beside that label. With feet, "6" is kept as 6 * 0.3048 = 1.8288 metres.
        const bool feet = l.in_depth_unit && m_bLimitsInFeet;
        (g_NavTools.*l.alarm).threshold =
            static_cast<float>(feet ? *value * kMetresPerFoot : *value);
        // The accepted text becomes the new reference, so the next read leaves this limit alone. A
        // rejected text is not recorded and is reported again at the next read.
        m_ShownLimits[l.id] = text;
    }
    if (failed) AskUser(kvo::forms::kEnterNumber, ResString(kKVOMessage));
    return failed;
}

// A click on an at_once box stores all controls, including boxes that by themselves wait for OK.
// Clicks on other boxes change no setting.
void AlarmOptionsForm::OnCheckClicked(int id) {
    for (const CheckBinding& c : Checks())
        if (c.id == id && c.at_once) ReadControls();
}

bool AlarmOptionsForm::IsValidClockTime(const std::string& text) {
    if (text.empty() || text.size() > 4) return false;
    // std::isdigit needs a value in the range of unsigned char; a negative char would be undefined
    // behaviour.
    if (!std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    const int hhmm = AlarmClockThreshold(text);
    // "930" gives 930, hour 9 and minute 30. "1260" fails on minute 60 and "2400" on hour 24.
    return hhmm / 100 <= 23 && hhmm % 100 <= 59;
}

bool AlarmOptionsForm::OnTimeEditLeft(int id) {
    // Must come before TakeClockTime, whose refill would otherwise put the old time back in the
    // edit.
    ReadControls();
    return TakeClockTime(id);
}

// Expects ReadControls to have run. An id that is no clock edit counts as accepted.
bool AlarmOptionsForm::TakeClockTime(int id) {
    for (const ClockBinding& c : kClocks) {
        if (c.time_id != id) continue;
        if (IsValidClockTime(Text(id))) {
            FillControls();
            return true;
        }
        AskUser(kWrongTimeText, kWrongTimeCaption);
        // Replaces the rejected text that ReadControls already stored; FillControls then shows
        // "0000" and sets the threshold to 0.
        g_AlarmOptions.*c.text = "0000";
        FillControls();
        return false;
    }
    return true;
}

void AlarmOptionsForm::OnButton(int id) {
    switch (id) {
        case kShallowSounds:
            OpenDepthSounds(g_NavTools.DepthLo, "Properties for Depth (Shallow alarm)");
            break;
        case kDeepSounds:
            OpenDepthSounds(g_NavTools.DepthHi, "Properties for Depth (Deep alarm)");
            break;
        case kXteSounds:
        case kOffCourseSounds:
            PlaySignal(2, 1, 0);
            break;
        case kShipsBellsSounds:
            PlayShipsBells(2);
            break;
        case kTalkingPilot:
            // Calling an empty std::function throws std::bad_function_call.
            if (m_ShowTalkingPilot) m_ShowTalkingPilot();
            break;
        default:
            break;
    }
}

void AlarmOptionsForm::OpenDepthSounds(AlarmSound& alarm, const std::string& title) {
    // The user hears the alarm as it stands, then edits its sounds.
    StartAlarmSound(&alarm);
    if (!m_RunAlarmSettings) return;
    AlarmSettingsForm settings;
    settings.m_strTitle = title;
    // Points at the alarm inside g_NavTools, so what the dialog writes through it lands in the
    // live settings.
    settings.m_pAlarm = &alarm;
    m_RunAlarmSettings(settings);
    // The close box rewrites the definitions too: refresh after any ending.
    FillLists();
    // The alarm's switch is its first definition's "Enable", which Alarm
    // Settings may have changed; a stale box would write the old switch
    // back at the next click. Only the switches that act at once are
    // shown again: they already equal the settings, unlike a box ticked
    // for OK.
    for (const CheckBinding& c : Checks())
        if (c.at_once) m_Checks[c.id] = c.value() != 0;
}

bool AlarmOptionsForm::OnOK() {
    // A bad limit ends OK before the clock times are checked, though what could be read is already
    // stored.
    if (ReadControls() != 0) return false;
    // OK by the Enter key leaves no edit first: a time typed just before
    // must still be checked and set the alarm clock.
    for (const ClockBinding& c : kClocks)
        if (!TakeClockTime(c.time_id)) return false;
    return true;
}

int AlarmOptionsForm::Check(int id) const {
    auto it = m_Checks.find(id);
    return it == m_Checks.end() ? 0 : it->second;
}

// An unknown id gives a shared empty string and adds no entry. For a known id, the reference
// follows later SetText calls.
const std::string& AlarmOptionsForm::Text(int id) const {
    auto it = m_Texts.find(id);
    return it == m_Texts.end() ? kNoText : it->second;
}

int AlarmOptionsForm::Radio(int first_id) const {
    auto it = m_Radios.find(first_id);
    return it == m_Radios.end() ? 0 : it->second;
}

const std::vector<std::string>& AlarmOptionsForm::List(int id) const {
    auto it = m_Lists.find(id);
    return it == m_Lists.end() ? kNoLines : it->second;
}

std::vector<std::string> AlarmOptionsForm::Descriptions(const AlarmSound& alarm) {
    std::vector<std::string> lines;
    // A count outside the array, such as -1, is brought into range before it bounds the loop.
    const int count = std::clamp(alarm.def_count, 0, AlarmSound::kMaxDefs);
    for (int i = 0; i < count; ++i) lines.push_back(DescribeDef(alarm.defs[i]));
    return lines;
}
