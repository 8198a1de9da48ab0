#include "kvo/core/settings/alarm_sound.h"

#include <algorithm>

#include "platform/profile/profile_store.h"

namespace {

constexpr const char* kSection = "Settings\\Alarms";

// A stored count outside 1..10 (a hand-edited or damaged profile) is read as
// the nearest count in use, so every slot that sounds is also one that was loaded.
int ClampCount(int count) {
    return std::clamp(count, 1, AlarmSound::kMaxDefs);
}

}  // namespace

std::string DescribeDef(const AlarmSoundDef& def) {
    if (def.type == "WAV") return "WAV:" + def.def;
    if (def.type == "TTS") return "TTS:" + def.def;
    if (def.type.compare(0, 6, "PCBEEP") == 0) return "PCBEEP:(" + def.def + ")";
    if (def.type == "KAM") return "KAM:" + def.def;
    return "not defined";
}

void AlarmSoundDef::Load(const std::string& prefix, kvo::profile::ProfileStore& store) {
    auto ReadInt = [&](const std::string& key, int def) {
        return store.GetInt(kSection, key, def);
    };
    auto ReadText = [&](const std::string& key, const char* def) {
        return store.GetString(kSection, key, def);
    };
    type = ReadText(prefix + "_type", "default");
    def = ReadText(prefix + "_def", "default");
    enable = ReadInt(prefix + "_enable", 0);
    autocancel = ReadInt(prefix + "_autocancel", 1);
    rpt_onceonly = ReadInt(prefix + "_rpt_onceonly", 0);
    rpt_delay = ReadInt(prefix + "_rpt_delay", 5);
    rpt_delayunit = ReadInt(prefix + "_rpt_delayunit", 0);
    rpt_multipletimes = ReadInt(prefix + "_rpt_multipletimes", 1);
    delay_firstsounding = ReadInt(prefix + "_delay_firstsounding", 0);
    delay_timecounter = ReadInt(prefix + "_delay_timecounter", 0);
    delay_secmin = ReadInt(prefix + "_delay_secmin", 0);
    kam_module = ReadInt(prefix + "_kam_module", 0);
    kam_volume = ReadText(prefix + "_kam_volume", "");
    kam_frequency = ReadInt(prefix + "_kam_frequency", 0);
    kam_duration = ReadInt(prefix + "_kam_duration", 0);
    kam_repeat_count = ReadInt(prefix + "_kam_repeat_count", 0);
    kam_repeat_delay = ReadInt(prefix + "_kam_repeat_delay", 0);
    description = DescribeDef(*this);
}

void AlarmSoundDef::Save(const std::string& prefix, kvo::profile::ProfileStore& p) const {
    p.WriteString(kSection, prefix + "_type", type);
    p.WriteString(kSection, prefix + "_def", def);
    p.WriteInt(kSection, prefix + "_enable", enable);
    p.WriteInt(kSection, prefix + "_autocancel", autocancel);
    p.WriteInt(kSection, prefix + "_rpt_onceonly", rpt_onceonly);
    p.WriteInt(kSection, prefix + "_rpt_delay", rpt_delay);
    p.WriteInt(kSection, prefix + "_rpt_delayunit", rpt_delayunit);
    p.WriteInt(kSection, prefix + "_rpt_multipletimes", rpt_multipletimes);
    p.WriteInt(kSection, prefix + "_delay_firstsounding", delay_firstsounding);
    p.WriteInt(kSection, prefix + "_delay_timecounter", delay_timecounter);
    p.WriteInt(kSection, prefix + "_delay_secmin", delay_secmin);
    if (type != "KAM") return;
    p.WriteInt(kSection, prefix + "_kam_module", kam_module);
    p.WriteString(kSection, prefix + "_kam_volume", kam_volume);
    p.WriteInt(kSection, prefix + "_kam_frequency", kam_frequency);
    p.WriteInt(kSection, prefix + "_kam_duration", kam_duration);
    p.WriteInt(kSection, prefix + "_kam_repeat_count", kam_repeat_count);
    p.WriteInt(kSection, prefix + "_kam_repeat_delay", kam_repeat_delay);
}

void AlarmSound::Load(const std::string& name, const std::string& default_type,
                      const std::string& default_text, kvo::profile::ProfileStore& store) {
    def_count = ClampCount(store.GetInt(kSection, name + "_types", 1));
    for (int i = 0; i < def_count; ++i) {
        AlarmSoundDef& d = defs[i];
        d.Load(name + "_" + std::to_string(i), store);
        if (d.def == "default") {
            d.def = default_text;
            d.type = default_type;
            d.description = DescribeDef(d);
        }
    }
}

void AlarmSound::Save(const std::string& name, kvo::profile::ProfileStore& store) {
    kvo::profile::ProfileBatch batch(store);
    def_count = ClampCount(def_count);
    store.WriteInt(kSection, name + "_types", def_count);
    for (int i = 0; i < def_count; ++i) defs[i].Save(name + "_" + std::to_string(i), store);
}
