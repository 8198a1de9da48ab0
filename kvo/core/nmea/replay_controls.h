#pragma once
// Control ids of the "Replay Logs" page of the raw-data window, and the ids
// of the hub's two window timers, that the replay sets texts or states of.

enum ReplayControl : int {
    kCtlReplayLogFile = 1006,  // "&Replay a Log File"
    kCtlPauseReplay = 1150,    // "&Pause", captioned "Play" while paused
    kCtlStopReplay = 1151,     // "&Stop Replay"
    kCtlReplaySlower = 1152,   // "<<"
    kCtlReplayFaster = 1153,   // ">>"
};

// The hub's window timers: each id is its period in milliseconds.
inline constexpr int kReplayTimerId = 1100;   // one replay tick
inline constexpr int kServiceTimerId = 4510;  // fix watchdog and depth ageing
