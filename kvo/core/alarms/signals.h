#pragma once
// The fixed signals: short speaker patterns and a few sound files for events
// (new target, arrival, anchor, distress, ship's bells) and three feedback
// beeps for the user interface. They run on the calling thread and block it
// while the speaker sounds; sound files play asynchronously.

// Sounds signal `code` (1 to 21; any other code is the general alarm) unless
// `enabled` is 0. `parameter` is the bell count of code 10.
void PlaySignal(int code, int enabled, int parameter);
// Plays "<count>Bells.wav" of the sound folder when it exists; else nothing.
void PlayShipsBells(int count);
// Feedback beeps, only while "ticks and beeps" is switched on.
void BeepClick();
void BeepIfEnabled(int frequency, int milliseconds);
void BeepError();

// The number of bells struck at a local time: (2 x hour + minute / 30)
// modulo 8, 0 read as 8. Only meaningful at minute 0 and 30.
int ShipsBellsAt(int hour, int minute);
