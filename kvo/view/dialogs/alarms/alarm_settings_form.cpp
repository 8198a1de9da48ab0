#include "kvo/view/dialogs/alarms/alarm_settings_form.h"

#include <algorithm>

#include "kvo/core/alarms/alarm_player.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAllFiles = 36010,
    kKVOMessage = 35500,
    kSelectAWAVFile = 35748,
};

using Item = AlarmSettingsForm::Item;

const std::vector<Item> kModules = {{"Module Internal", 1},
                                    {"Module External 1", 2},
                                    {"Module External 2", 3},
                                    {"Module External 3", 4}};
const std::vector<Item> kVolumes = {{"+3", 3},  {"+2", 2},  {"+1", 1}, {"0", 0},
                                    {"-1", -1}, {"-2", -2}, {"-3", -3}};
const std::vector<Item> kFrequencies = {{"1 Khz", 1}, {"2 Khz", 2}, {"3 Khz", 3}, {"4 Khz", 4},
                                        {"5 Khz", 5}, {"6 Khz", 6}, {"7 Khz", 7}};
// Item data in milliseconds; the module's duration code is the index + 1.
const std::vector<Item> kDurations = {
    {"100ms", 100}, {"200ms", 200}, {"300ms", 300}, {"400ms", 400}, {"500ms", 500},
    {"600ms", 600}, {"700ms", 700}, {"800ms", 800}, {"900ms", 900}, {"1 sec", 1000},
    {"2 s", 2000},  {"5 s", 5000},  {"10 s", 10000}};
const std::vector<Item> kBeepDelays = {
    {"10ms", 10},   {"20ms", 20},   {"30ms", 30},   {"40ms", 40},    {"50ms", 50},   {"100ms", 100},
    {"200ms", 200}, {"300ms", 300}, {"500ms", 500}, {"1 sec", 1000}, {"2 sec", 2000}};
const std::vector<Item> kRepeatDelays = {{"1 sec", 1000},   {"2 sec", 2000},   {"5 sec", 5000},
                                         {"10 sec", 10000}, {"30 sec", 30000}, {"1 min", 60000},
                                         {"2 min", 120000}};
const std::vector<Item> kNoItems;

// The selections of a new dialog: "Module Internal", "0", "4 Khz", "500ms",
// beep delay "500ms" and the repeat delay "5 sec".
const std::map<int, int> kInitialSelections = {
    {AlarmSettingsForm::kModule, 0},    {AlarmSettingsForm::kVolume, 3},
    {AlarmSettingsForm::kFrequency, 3}, {AlarmSettingsForm::kDuration, 4},
    {AlarmSettingsForm::kBeepDelay, 8}, {AlarmSettingsForm::kRepeatDelay, 2}};

// Which controls each kind enables, where edit 1763 takes its text and
// what button 1768 says (null: its own caption).
struct KindRule {
    bool browse, text, module, beeps, test_file, test_beep;
    const char* browse_caption;
};
constexpr KindRule kKindRules[] = {
    {false, false, false, true, false, true, nullptr},          // PC Speaker
    {true, true, false, false, true, false, nullptr},           // WAV File
    {false, false, true, true, false, true, nullptr},           // Alarm Module (KAM)
    {false, true, false, false, true, false, "TTS sentence:"},  // Narrator (TTS)
};

void Tell(const std::string& text) {
    AskUser(text, ResString(kKVOMessage));
}

}  // namespace

const std::vector<Item>& AlarmSettingsForm::Items(int combo_id) {
    switch (combo_id) {
        case kModule:
            return kModules;
        case kVolume:
            return kVolumes;
        case kFrequency:
            return kFrequencies;
        case kDuration:
            return kDurations;
        case kBeepDelay:
            return kBeepDelays;
        case kRepeatDelay:
            return kRepeatDelays;
        default:
            return kNoItems;
    }
}

const std::vector<std::string>& AlarmSettingsForm::KindNames() {
    static const std::vector<std::string> names = {"PC Speaker", "WAV File", "Alarm Module (KAM)",
                                                   "Narrator (TTS)"};
    return names;
}

void AlarmSettingsForm::OnInitDialog() {
    m_strBrowseButton = m_strBrowseCaption;
    m_Rows.clear();
    if (m_pAlarm) {
        const int count = std::clamp(m_pAlarm->def_count, 0, AlarmSound::kMaxDefs);
        m_Rows.assign(m_pAlarm->defs, m_pAlarm->defs + count);
    }
    m_nSelectedRow = -1;
    m_Selections = kInitialSelections;
    OnKindChanged(kPcSpeaker);
}

int AlarmSettingsForm::Selection(int combo_id) const {
    auto it = m_Selections.find(combo_id);
    return it == m_Selections.end() ? -1 : it->second;
}

int AlarmSettingsForm::ItemData(int combo_id) const {
    const auto& items = Items(combo_id);
    const int index = Selection(combo_id);
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index].data : 0;
}

void AlarmSettingsForm::OnKindChanged(int kind) {
    m_nKind = kind >= 0 && kind < static_cast<int>(KindNames().size()) ? kind : -1;
    m_Enabled.clear();
    if (m_nKind < 0) return;
    const KindRule& r = kKindRules[m_nKind];
    m_Enabled[kBrowse] = r.browse;
    m_Enabled[kText] = r.text;
    m_Enabled[kModule] = m_Enabled[kVolume] = m_Enabled[kFindModule] = r.module;
    for (int id : {kDuration, kFrequency, kBeepDelay, kBeepRepeat, kBeepRepeatSpin})
        m_Enabled[id] = r.beeps;
    m_Enabled[kTestFileOrSentence] = r.test_file;
    m_Enabled[kTestBeepOrModule] = r.test_beep;
    m_strBrowseButton = r.browse_caption ? r.browse_caption : m_strBrowseCaption;
    if (m_nKind == kWavFile) m_strText = m_strWavFile;
    if (m_nKind == kNarrator) m_strText = m_strSentence;
    Compose();
}

bool AlarmSettingsForm::IsEnabled(int id) const {
    switch (id) {
        case kAdd:
            return m_nKind >= 0;
        case kRemove:
        case kTestSelected:
            return m_nSelectedRow >= 0;
        default:
            break;
    }
    auto it = m_Enabled.find(id);
    return it == m_Enabled.end() || it->second;
}

std::string AlarmSettingsForm::ModuleSentence() const {
    const int volume = Selection(kVolume);
    const std::string volume_text =
        volume >= 0 && volume < static_cast<int>(kVolumes.size()) ? kVolumes[volume].text : "";
    return AlarmModuleSentence(Selection(kModule) + 1, 1, 0, volume_text, Selection(kFrequency) + 1,
                               Selection(kDuration) + 1, m_nBeepRepeat, ItemData(kBeepDelay));
}

void AlarmSettingsForm::Compose() {
    if (m_nKind == kPcSpeaker)
        m_strComposed = StrPrintf("Beep (%i, %i)", 100 * ItemData(kFrequency), ItemData(kDuration));
    else if (m_nKind == kAlarmModule)
        m_strComposed = ModuleSentence();
    else
        m_strComposed.clear();
}

void AlarmSettingsForm::ApplySettingsToSelectedRow() {
    if (m_nSelectedRow < 0) return;
    AlarmSoundDef& row = m_Rows[m_nSelectedRow];
    row.enable = m_bEnable;
    row.autocancel = m_bAutoCancel;
    row.rpt_multipletimes = m_nRepeat;
    row.rpt_delayunit = 0;
    row.rpt_delay = m_nRepeatDelaySec;
}

void AlarmSettingsForm::OnComboChanged(int combo_id, int index) {
    const int count = static_cast<int>(Items(combo_id).size());
    m_Selections[combo_id] = index >= 0 && index < count ? index : -1;
    if (combo_id == kRepeatDelay && m_Selections[combo_id] >= 0) {
        m_nRepeatDelaySec = ItemData(kRepeatDelay) / 1000;
        ApplySettingsToSelectedRow();
    }
    Compose();
}

void AlarmSettingsForm::OnRepeatEdited(int edit_id, int value) {
    value = std::clamp(value, kRepeatMin, kRepeatDuz);
    if (edit_id == kBeepRepeat) {
        m_nBeepRepeat = value;
    } else if (edit_id == kRepeat) {
        m_nRepeat = value;
        ApplySettingsToSelectedRow();
    }
    Compose();
}

void AlarmSettingsForm::OnSpin(int spin_id, bool up) {
    const int step = up ? 1 : -1;
    if (spin_id == kBeepRepeatSpin) OnRepeatEdited(kBeepRepeat, m_nBeepRepeat + step);
    if (spin_id == kRepeatSpin) OnRepeatEdited(kRepeat, m_nRepeat + step);
}

void AlarmSettingsForm::OnEnableChanged(int checked) {
    m_bEnable = checked ? 1 : 0;
    ApplySettingsToSelectedRow();
}

void AlarmSettingsForm::OnAutoCancelChanged(int checked) {
    m_bAutoCancel = checked ? 1 : 0;
    ApplySettingsToSelectedRow();
}

void AlarmSettingsForm::OnTextEdited(const std::string& text) {
    m_strText = text;
    // The edit holds the file of a WAV sound and the sentence of a spoken
    // one: each kind keeps its own, so switching kinds loses neither.
    if (m_nKind == kWavFile) m_strWavFile = text;
    if (m_nKind == kNarrator) m_strSentence = text;
}

void AlarmSettingsForm::OnRowSelected(int row) {
    m_nSelectedRow = row >= 0 && row < static_cast<int>(m_Rows.size()) ? row : -1;
    if (m_nSelectedRow < 0) return;
    // The settings group shows the row it now acts on.
    const AlarmSoundDef& d = m_Rows[m_nSelectedRow];
    m_bEnable = d.enable ? 1 : 0;
    m_bAutoCancel = d.autocancel ? 1 : 0;
    m_nRepeat = std::clamp(d.rpt_multipletimes, kRepeatMin, kRepeatDuz);
    m_nRepeatDelaySec = d.rpt_delay;
    m_Selections[kRepeatDelay] = -1;
    for (size_t i = 0; i < kRepeatDelays.size(); ++i)
        if (kRepeatDelays[i].data == d.rpt_delay * 1000) m_Selections[kRepeatDelay] = int(i);
}

bool AlarmSettingsForm::BuildRow(AlarmSoundDef& row) const {
    switch (m_nKind) {
        case kPcSpeaker: {
            if (m_nBeepRepeat < 1) {
                Tell("Set at least one beep before adding the beeps.");
                return false;
            }
            // The player sounds "Hz,ms" pairs one after the other.
            const std::string pair =
                StrPrintf("%i,%i", 100 * ItemData(kFrequency), ItemData(kDuration));
            row.type = "PCBEEP";
            row.def = pair;
            for (int i = 1; i < m_nBeepRepeat; ++i) row.def += "|" + pair;
            return true;
        }
        case kWavFile:
            if (m_strWavFile.empty()) {
                Tell("Choose a WAV file before adding it.");
                return false;
            }
            row.type = "WAV";
            row.def = m_strWavFile;
            return true;
        case kAlarmModule: {
            const int volume = Selection(kVolume);
            row.type = "KAM";
            row.def = ModuleSentence();
            row.kam_module = Selection(kModule) + 1;
            row.kam_volume = volume >= 0 ? kVolumes[volume].text : "";
            row.kam_frequency = Selection(kFrequency) + 1;
            row.kam_duration = Selection(kDuration) + 1;
            row.kam_repeat_count = m_nBeepRepeat;
            row.kam_repeat_delay = ItemData(kBeepDelay);
            return true;
        }
        case kNarrator:
            if (m_strSentence.empty()) {
                Tell("Type the sentence to speak before adding it.");
                return false;
            }
            row.type = "TTS";
            row.def = m_strSentence;
            return true;
        default:
            return false;
    }
}

bool AlarmSettingsForm::OnAdd() {
    if (m_Rows.size() >= static_cast<size_t>(AlarmSound::kMaxDefs)) {
        Tell("An alarm holds at most 10 sounds.\nRemove one before adding another.");
        return false;
    }
    AlarmSoundDef row;
    if (!BuildRow(row)) return false;
    row.enable = m_bEnable;
    row.autocancel = m_bAutoCancel;
    row.rpt_multipletimes = m_nRepeat;
    row.rpt_delayunit = 0;
    row.rpt_delay = m_nRepeatDelaySec;
    row.description = DescribeDef(row);
    m_Rows.push_back(row);
    // The settings group goes on acting on the row just added.
    m_nSelectedRow = static_cast<int>(m_Rows.size()) - 1;
    return true;
}

void AlarmSettingsForm::OnRemove() {
    if (m_nSelectedRow < 0) return;
    // The first sound's "Enable" is the alarm's own on/off switch: removing
    // the first sound of an alarm that is on never switches the alarm off.
    if (m_nSelectedRow == 0 && m_Rows.size() > 1 && m_Rows[0].enable) m_Rows[1].enable = 1;
    m_Rows.erase(m_Rows.begin() + m_nSelectedRow);
    m_nSelectedRow = -1;
}

AlarmSettingsForm::BrowseRequest AlarmSettingsForm::Browse() const {
    BrowseRequest r;
    r.title = ResString(kSelectAWAVFile) + "...";
    r.filter = "WAV Files (*.wav)|*.wav|" + ResString(kAllFiles) + " (*.*)|*.*";
    r.default_ext = "wav";
    r.initial_name = "*.wav";
    r.initial_folder = CUtils::DataRootFile("Media/Sounds");
    return r;
}

void AlarmSettingsForm::OnBrowseChosen(const std::string& path) {
    // The player opens the text as a path: keep the folder with the name.
    m_strWavFile = path;
    if (m_nKind == kWavFile) m_strText = path;
}

void AlarmSettingsForm::WriteRowsToAlarm() {
    if (!m_pAlarm) return;
    // Add >>> never lets the rows pass the alarm's ten slots.
    const int count = std::min(static_cast<int>(m_Rows.size()), AlarmSound::kMaxDefs);
    m_pAlarm->def_count = count;
    for (int i = 0; i < count; ++i) {
        m_pAlarm->defs[i] = m_Rows[i];
        m_pAlarm->defs[i].description = DescribeDef(m_Rows[i]);
    }
    // Slots past the count are never read, but the first one always is (a
    // count of 0 plays and saves as 1): with every sound removed it is
    // emptied, so it neither sounds on nor comes back from the profile. Its
    // enable is the alarm's own on/off switch (Alarm Options) and stays.
    if (count == 0) {
        AlarmSoundDef& first = m_pAlarm->defs[0];
        const int enable = first.enable;
        first = AlarmSoundDef{};
        first.enable = enable;
        first.description = DescribeDef(first);
    }
}
