#include "kvo/core/alarms/alarm_options.h"

#include <cmath>
#include <cstdlib>

#include "kvo/core/settings/nav_tools.h"

CAlarmOptions g_AlarmOptions;

namespace {

constexpr const char* kSection = "Settings\\Alarms";

// One alarm's profile name and its default sound.
struct AlarmRow {
    const char* name;
    AlarmSound CNavTools::*alarm;
    const char* default_pattern;
};

// A threshold kept as a whole number, or as tenths (the depths).
struct ThresholdRow {
    const char* key;
    AlarmSound CNavTools::*alarm;
    int default_value;
    bool tenths;
};

struct SwitchRow {
    const char* key;
    int CNavTools::*value;
    int default_value;
};

void LoadAlarm(kvo::profile::ProfileStore& store, const AlarmRow& row) {
    (g_NavTools.*row.alarm).Load(row.name, "PCBEEP", row.default_pattern, store);
}

void LoadThreshold(kvo::profile::ProfileStore& store, const ThresholdRow& row) {
    const int stored = store.GetInt(kSection, row.key, row.default_value);
    (g_NavTools.*row.alarm).threshold = row.tenths ? stored * 0.1f : static_cast<float>(stored);
}

void SaveThreshold(kvo::profile::ProfileStore& store, const ThresholdRow& row) {
    const float t = (g_NavTools.*row.alarm).threshold;
    // Depths are saved rounded, so 12.5 m comes back as 12.5 m; the other
    // limits keep their whole part.
    store.WriteInt(kSection, row.key,
                   row.tenths ? static_cast<int>(std::lround(t * 10.0)) : static_cast<int>(t));
}

void LoadSwitch(kvo::profile::ProfileStore& store, const SwitchRow& row) {
    g_NavTools.*row.value = store.GetInt(kSection, row.key, row.default_value);
}

void SaveSwitch(kvo::profile::ProfileStore& store, const SwitchRow& row) {
    store.WriteInt(kSection, row.key, g_NavTools.*row.value);
}

// The section in its load and save order: each entry one of the three kinds.
struct Entry {
    enum Kind { kAlarm, kThreshold, kSwitch } kind;
    AlarmRow alarm;
    ThresholdRow threshold;
    SwitchRow sw;
};

Entry A(const char* name, AlarmSound CNavTools::*alarm, const char* pattern) {
    return {Entry::kAlarm, {name, alarm, pattern}, {}, {}};
}
Entry T(const char* key, AlarmSound CNavTools::*alarm, int def, bool tenths) {
    return {Entry::kThreshold, {}, {key, alarm, def, tenths}, {}};
}
Entry S(const char* key, int CNavTools::*value, int def) {
    return {Entry::kSwitch, {}, {}, {key, value, def}};
}

const std::vector<Entry>& Section() {
    static const std::vector<Entry> entries = {
        S("TicsTocsAndBeeps", &CNavTools::TicsTocsAndBeeps, 1),
        A("DepthHi", &CNavTools::DepthHi, "2000,300|3000,100|2000,300"),
        T("DepthHighValue", &CNavTools::DepthHi, 100, true),
        A("DepthLo", &CNavTools::DepthLo, "1000,200|2000,200|1000,300|2000,400"),
        T("DepthLowValue", &CNavTools::DepthLo, 5, true),
        A("N2DXTE", &CNavTools::N2DXTE, "700,150|950,100"),
        T("N2DXTEValue", &CNavTools::N2DXTE, 500, false),
        A("N2DOffCourse", &CNavTools::N2DOffCourse, "700,150|950,100"),
        T("N2DOffCourseValue", &CNavTools::N2DOffCourse, 5, false),
        S("AISMsgReceived", &CNavTools::AISMsgReceived, 0),
        S("DistressMsgRec", &CNavTools::DistressMsgRec, 1),
        S("NewCollisionThreat", &CNavTools::NewCollisionThreat, 1),
        S("NewTargetinSafeZone", &CNavTools::NewTargetinSafeZone, 1),
        S("NewTarget", &CNavTools::NewTarget, 1),
        S("WPTArrival", &CNavTools::WPTArrival, 1),
        S("WPTAnchor", &CNavTools::WPTAnchor, 1),
        S("ShipsBell", &CNavTools::ShipsBell, 0),
        S("ShipsBellDW", &CNavTools::ShipsBellDW, 0),
        S("Timer1", &CNavTools::Timer1, 1),
        A("Alarm1", &CNavTools::Alarm1, "2000,100|2000,100|2000,100"),
        T("Alarm1Value", &CNavTools::Alarm1, 0, false),
        S("Alarm1Freq", &CNavTools::Alarm1Freq, 0),
        A("Alarm2", &CNavTools::Alarm2, "2000,100|2000,100|2000,100"),
        T("Alarm2Value", &CNavTools::Alarm2, 0, false),
        S("Alarm2Freq", &CNavTools::Alarm2Freq, 0),
    };
    return entries;
}

}  // namespace

void CAlarmOptions::LoadSettings(kvo::profile::ProfileStore& store) {
    for (const Entry& e : Section()) {
        switch (e.kind) {
            case Entry::kAlarm:
                LoadAlarm(store, e.alarm);
                break;
            case Entry::kThreshold:
                LoadThreshold(store, e.threshold);
                break;
            case Entry::kSwitch:
                LoadSwitch(store, e.sw);
                break;
        }
    }
    if (g_NavTools.TicsTocsAndBeeps) g_NavTools.TicsTocsAndBeeps = 1;
}

void CAlarmOptions::SaveSettings(kvo::profile::ProfileStore& store) {
    kvo::profile::ProfileBatch batch(store);
    for (const Entry& e : Section()) {
        switch (e.kind) {
            case Entry::kAlarm:
                (g_NavTools.*e.alarm.alarm).Save(e.alarm.name, store);
                break;
            case Entry::kThreshold:
                SaveThreshold(store, e.threshold);
                break;
            case Entry::kSwitch:
                SaveSwitch(store, e.sw);
                break;
        }
    }
}

void CAlarmOptions::SetAlarmClockTimes(const std::string& alarm1, const std::string& alarm2) {
    m_strAlarm1Time = alarm1;
    m_strAlarm2Time = alarm2;
}

int AlarmClockThreshold(const std::string& text) {
    const std::string padded = ("0000" + text).substr(text.size());
    const int hours = std::atoi(padded.substr(0, 2).c_str());
    const int minutes = std::atoi(padded.substr(2, 2).c_str());
    return hours * 100 + minutes;
}
