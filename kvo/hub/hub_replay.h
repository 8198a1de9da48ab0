#pragma once
// What the log replay keeps between its ticks, beside the hub's own replay
// members (m_ReplayState, m_ReplayLines, m_ReplaySpeed, m_ReplayFile), and
// what it asks of the open-file dialog.

#include <cstdint>
#include <string>

struct ReplayProgress {
    // Bytes of the replayed file taken so far, comment lines included. The
    // replay ends on these and on the file's end: bytes other sources add to
    // the intake's counter (a serial port read meanwhile) do not end it.
    int64_t bytes_read = 0;
    // The file's length at the last tick; -1 while nothing is replayed.
    int64_t file_length = -1;
    // Pacing: the steady clock and the GPS time when it last started
    // afresh, and what has passed of each since (whole seconds).
    bool paced_before = false;
    int64_t pacing_clock_ms = 0;
    int64_t pacing_gps_time = 0;
    int real_seconds = 0;
    int64_t gps_seconds = 0;
    // The replay timer (kReplayTimerId) runs: from a successful start until
    // the tick that ends the replay.
    bool timer_running = false;
    // The replayed file's name without its folder, for the data-source box
    // and the end's message.
    std::string file_name;
};

// The open-file dialog that picks a log to replay.
struct ReplayFileDialog {
    std::string title;           // "Select LOG File to Replay ..."
    std::string filter;          // "Log Files (*.log)|*.log |Text Files ..."
    std::string default_ext;     // "log"
    std::string initial_file;    // data root + "logfiles\\*.log" (as a path)
    std::string initial_folder;  // data root + "logfiles"
};
