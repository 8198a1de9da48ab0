#pragma once
// The controls and pages of the "Raw NMEA Data" window that the hub writes
// to through RawNmeaWindowLink: the window's own template ids.

enum RawNmeaControl : int {
    kCtlDataSource = 1000,
    kCtlTotalBytes = 1001,
    kCtlBytesRead = 1002,
    kCtlSentenceCount = 1003,
    kCtlRawText = 1018,
    kCtlTitleDepthTransducer = 1175,  // check box, enabled while a transducer depth arrives
    kCtlTitleDepthKeel = 1178,        // check box, enabled while a keel depth arrives
    // The "Replay Logs" page.
    kCtlReplayLogFile = 1006,  // "&Replay a Log File"
    kCtlPauseReplay = 1150,    // "&Pause", captioned "Play" while paused
    kCtlStopReplay = 1151,     // "&Stop Replay"
    kCtlReplaySlower = 1152,   // "<<"
    kCtlReplayFaster = 1153,   // ">>"
};

enum RawNmeaPage : int {
    kPageSatellites = 3,
};

// The hub's window timers: each id is its period in milliseconds.
inline constexpr int kReplayTimerId = 1100;   // one replay tick
inline constexpr int kServiceTimerId = 4510;  // fix watchdog and depth ageing
