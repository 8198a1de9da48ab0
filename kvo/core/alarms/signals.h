#pragma once
// The fixed signals: short speaker patterns and a few sound files for events
// (new target, arrival, anchor, distress, ship's bells) and three feedback
// beeps for the user interface. A signal never holds its caller: it is
// queued to the one sound worker, which beeps on its own thread and starts
// the sound files; the same signal asked for again while it waits or sounds
// is merged into it. Any thread may ask for a signal.

// Sounds signal `code` (1 to 21; any other code is the general alarm) unless
// `enabled` is 0. `parameter` is the bell count of code 10.
void PlaySignal(int code, int enabled, int parameter);
// Plays "<count>Bells.wav" of the sound folder when it exists; else nothing.
void PlayShipsBells(int count);
// Feedback beeps, only while "ticks and beeps" is switched on.
void BeepClick();
void BeepIfEnabled(int frequency, int milliseconds);
void BeepError();
// A short beep that acknowledges an entry, whatever the switch.
void BeepAcknowledge(int frequency, int milliseconds);

// Waits until every signal asked for has sounded (tests, shut-down).
void WaitForSignals();

// The number of bells struck at a local time: (2 x hour + minute / 30)
// modulo 8, 0 read as 8. Only meaningful at minute 0 and 30.
int ShipsBellsAt(int hour, int minute);
