#pragma once
// The desktop's on-screen keyboard, for a chart table without a keyboard.
// The program is the profile value "OnScreenKeyboard" of section
// "Settings" ("onboard" when there is none); it is started without waiting
// for it. A keyboard that cannot be started is told to the user, naming
// the program and the setting, unless `tell_failure` is false (the
// dialogs' "&Keyboard" buttons, where a missing keyboard is ignored). UI
// thread only.

// True when the keyboard program was started.
bool OpenOnScreenKeyboard(bool tell_failure = true);
