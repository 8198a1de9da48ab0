#pragma once
// The alarm records held by the settings record: one alarm (`AlarmSound`) is
// a threshold and up to ten sound definitions (`AlarmSoundDef`). This header
// holds the records, their initial values and their load and save under
// "Settings\\Alarms"; describing and playing them belong to the alarm code.

#include <string>

#include "platform/profile/profile_store.h"

struct AlarmSoundDef {
    int enable = 0;  // 0/1; on the first definition also the alarm's on/off switch
    int autocancel = 1;
    std::string type;         // "PCBEEP", "WAV", "TTS" or "KAM" (case-sensitive)
    std::string def;          // beep pairs "Hz,ms|Hz,ms", WAV path or sentence to speak
    std::string description;  // display text, never stored
    int delay_firstsounding = 0;
    int delay_timecounter = 0;
    int delay_secmin = 0;
    int rpt_onceonly = 0;
    int rpt_delay = 5;  // seconds of pause after each repetition
    int rpt_delayunit = 0;
    int rpt_multipletimes = 1;
    // Alarm-module ("KAM") command fields: the sentence the module hears.
    // Stored after the other keys, only for "KAM" definitions; a definition
    // saved before they were kept loads these initial values.
    int kam_module = 0;
    std::string kam_volume;
    int kam_duration = 0;
    int kam_frequency = 0;
    int kam_repeat_delay = 0;  // milliseconds
    int kam_repeat_count = 0;

    // The keys are the prefix ("DepthHi_0") followed by "_type", "_def", ...
    void Load(const std::string& prefix,
              kvo::profile::ProfileStore& store = kvo::profile::AppProfile());
    void Save(const std::string& prefix,
              kvo::profile::ProfileStore& store = kvo::profile::AppProfile()) const;
};

struct AlarmSound {
    static constexpr int kMaxDefs = 10;

    AlarmSound() = default;
    explicit AlarmSound(float initial_threshold) : threshold(initial_threshold) {}

    float threshold = 0.0f;  // meaning per alarm: metres, degrees or hhmm
    int def_count = 1;       // definitions in use, 1 to kMaxDefs
    AlarmSoundDef defs[kMaxDefs];

    // `name` is the alarm's profile name ("DepthHi"); a definition reading
    // "default" takes the default type and text.
    void Load(const std::string& name, const std::string& default_type,
              const std::string& default_text,
              kvo::profile::ProfileStore& store = kvo::profile::AppProfile());
    // Clamps the count as Load does, keeps the clamped value, writes the slots below it.
    void Save(const std::string& name,
              kvo::profile::ProfileStore& store = kvo::profile::AppProfile());
};

// The display text of a definition: "WAV:<path>", "TTS:<text>",
// "PCBEEP:(<pattern>)", "KAM:<def>" or "not defined".
std::string DescribeDef(const AlarmSoundDef& def);
