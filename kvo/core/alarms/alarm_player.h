#pragma once
// Sounding an alarm: every enabled definition of the alarm in turn, on a
// worker thread of its own, so the user-interface thread never waits for it.

#include <string>

#include "kvo/core/settings/alarm_sound.h"

// Performs one definition on the calling thread, pauses included.
void PlaySoundDefinition(const AlarmSoundDef& def);

// The worker body: plays the enabled definitions of the alarm's slots below
// its count, working on a copy taken at the start. Returns 0; null returns at once.
int PlayAlarmSound(const AlarmSound* alarm);
// Starts PlayAlarmSound on a worker thread of its own; nobody waits for it.
void StartAlarmSound(const AlarmSound* alarm);
// How many soundings started with StartAlarmSound are still playing.
int ActiveAlarmSoundings();

// Where the alarm-module sentences ("KAM" definitions) go: the ship-state
// hub, which owns the serial ports, installs itself as the program's output;
// with none installed a sentence is dropped. The player posts each
// sentence to the UI thread, which calls the output.
class AlarmModuleOutput {
  public:
    virtual ~AlarmModuleOutput() = default;
    // The sentence without its checksum ("$PKVOA,...*").
    virtual void SendToAlarmModule(const std::string& sentence) = 0;
};
// nullptr removes the output.
void SetAlarmModuleOutput(AlarmModuleOutput* output);

// The long alarm-module sentence without checksum:
// "$PKVOA,module,state,mode,volume,frequency,duration,repeat count,repeat delay*".
std::string AlarmModuleSentence(int module, int state, int mode, const std::string& volume,
                                int frequency, int duration, int repeat_count, int repeat_delay);
