#pragma once
// Services the main frame and the chart view call that belong to parts of
// the program not built yet. Each one says so on standard error (once per
// service) and does the least that keeps the program honest: no sound is
// pretended, no ship time invented. Replace a function's body by the real
// call when its owner lands; callers stay as they are.

#include <cstdint>

class AlarmSettingsSection;

namespace kvo::view::pending {

// PlaySignal(code, enable, count): code 10 strikes the ship's bell `count`
// times. Not built: nothing sounds.
void PlaySignal(int code, int enable, int count);

// PlayAlarmSound on a worker thread for alarm clock 1 or 2. Not built.
void PlayAlarmClockSound(int which);

// Shows the Messages panel of the active view. Not built.
void ShowMessagesPanel();

// The view start-up sequence before the chart library starts (panels,
// waypoints, ports, logs, view timers) and the world background chart check.
// Not built.
void ViewStartUpSequence();

// cardstore's device table and FS_Init("B:"). Not built.
void UserCardDevices();

// The chart datum offset of the hub and the last past track, applied after
// the display settings at start. Not built.
void DatumOffsetAndLastTrack();

// The chart scale controller's two switches from the document. Not built.
void ScaleControllerSwitches(int first, int second);

// Chart rotation modes 1 to 3 (magnetic north, heading, destination up)
// need the hub's heading and position. Not built: the chart stays north up.
void ChartRotationNeedsHub(int orientation);

// BeepIfEnabled(frequency Hz, duration ms). Not built: silent.
void BeepIfEnabled(int hz, int ms);

// The alarm configuration's share of the settings load and save
// ("Settings\\Alarms"). Not built: nullptr, and the store says so.
AlarmSettingsSection* AlarmSettings();

}  // namespace kvo::view::pending
