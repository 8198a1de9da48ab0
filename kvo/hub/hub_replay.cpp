// The log replay: a recorded NMEA log played back through the sentence
// intake as if a serial port sent it, paced towards the speed at which it
// was recorded, on the replay timer's ticks.

#include <filesystem>
#include <system_error>

#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/wan_out_queue.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAllFiles = 36010,
    kLogFiles = 36100,
    kPauseText = 36146,
    kPlayText = 36148,
    kReplayComplete = 36161,
    kSelectReplayLogFile = 35706,
    kTextFiles = 36216,
};

// Lines fed per tick (before the speed factor) when a replay starts, and
// after a runaway pacing.
constexpr int kStartLines = 5;
constexpr int kRunawayLines = 15;
constexpr int kMostLines = 50;
constexpr int kSlowest = 1;
constexpr int kFastest = 10;
// Seconds of real time the pacing measures before it adjusts.
constexpr int kPacingSeconds = 2;

// The file's length now: the log may still grow (another program writing it).
int64_t FileLength(const std::string& path) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<int64_t>(size);
}

std::string FileName(const std::string& path) {
    return std::filesystem::path(path).filename().string();
}

ReplayFileDialog MakeReplayFileDialog() {
    ReplayFileDialog d;
    d.title = ResString(kSelectReplayLogFile) + " ...";
    d.filter = ResString(kLogFiles) + " (*.log)|*.log |" + ResString(kTextFiles) +
               " (*.txt)|*.txt|" + ResString(kAllFiles) + " (*.*)|*.*||";
    d.default_ext = "log";
    d.initial_folder = CUtils::DataRootFile("logfiles");
    d.initial_file = d.initial_folder + "/*.log";
    return d;
}

}  // namespace

int kvoNMEA::StartLogReplay(const std::string& path) {
    m_ReplayState = 1;
    std::string chosen = path;
    const bool asked = !CUtils::FileExists(chosen);
    if (asked) {
        if (!m_pWindow) return 0;
        chosen = m_pWindow->ChooseReplayFile(MakeReplayFileDialog());
        if (chosen.empty()) return 0;
    }
    // A replay already running goes on with the new file from its start.
    if (m_ReplayFile.is_open()) m_ReplayFile.close();
    m_ReplayFile.clear();
    m_ReplayFile.open(chosen, std::ios::in | std::ios::binary);
    if (!m_ReplayFile.is_open()) return 0;

    m_ReplayPath = chosen;
    m_ReplayProgress.file_name = FileName(chosen);
    m_ReplayProgress.file_length = FileLength(chosen);
    m_ReplayProgress.timer_running = true;
    if (m_pWindow) {
        m_pWindow->SetTimer(kReplayTimerId, kReplayTimerId);
        if (!asked || m_bVisible) {
            m_WindowTexts.counters = false;
            for (int id : {kCtlSentenceCount, kCtlBytesRead, kCtlTotalBytes})
                m_pWindow->SetItemText(id, "0");
        }
        m_pWindow->SetItemText(kCtlDataSource, m_ReplayProgress.file_name);
    }
    return 1;
}

void kvoNMEA::SetReplayButtons(bool replaying) {
    if (!m_pWindow) return;
    m_pWindow->EnableItem(kCtlReplayLogFile, !replaying);
    for (int id : {kCtlPauseReplay, kCtlStopReplay, kCtlReplaySlower, kCtlReplayFaster})
        m_pWindow->EnableItem(id, replaying);
}

int kvoNMEA::PlayLogFile(const std::string& path) {
    const int started = StartLogReplay(path);
    if (started == 1) SetReplayButtons(true);
    return started;
}

void kvoNMEA::OnReplayLogFile() {
    PlayLogFile("");
}

void kvoNMEA::OnPauseReplay() {
    const bool paused = m_ReplayState == 3;
    m_ReplayState = paused ? 2 : 3;
    if (m_pWindow)
        m_pWindow->SetItemText(kCtlPauseReplay, ResString(paused ? kPauseText : kPlayText));
}

void kvoNMEA::OnStopReplay() {
    m_ReplayState = 5;
    SetReplayButtons(false);
}

void kvoNMEA::OnReplaySlower() {
    if (m_ReplaySpeed > kSlowest) --m_ReplaySpeed;
}

void kvoNMEA::OnReplayFaster() {
    if (m_ReplaySpeed < kFastest) ++m_ReplaySpeed;
}

void kvoNMEA::PaceReplay() {
    ReplayProgress& p = m_ReplayProgress;
    const int64_t now = ClockMs();
    if (!p.paced_before) {
        p.paced_before = true;
        p.pacing_clock_ms = now;
        p.pacing_gps_time = m_GpsTime;
    }
    if (m_ReplayLines == 0) {
        // A replay after an earlier one ended starts its pacing afresh.
        m_ReplayLines = kStartLines;
        p.real_seconds = 0;
        p.pacing_clock_ms = now;
        p.pacing_gps_time = m_GpsTime;
    }
    if (p.real_seconds <= kPacingSeconds) {
        p.real_seconds = static_cast<int>((now - p.pacing_clock_ms) / 1000);
        p.gps_seconds = m_GpsTime - p.pacing_gps_time;
    } else {
        // A log without times (GPS seconds 0) keeps its number of lines.
        if (p.gps_seconds != 0) m_ReplayLines += p.real_seconds > p.gps_seconds ? 1 : -1;
        p.pacing_clock_ms = now;
        p.pacing_gps_time = m_GpsTime;
        p.real_seconds = 0;
    }
    if (m_ReplayLines > kMostLines || m_ReplayLines < 0) m_ReplayLines = kRunawayLines;
}

void kvoNMEA::ReplayTick() {
    ReplayProgress& p = m_ReplayProgress;
    p.file_length = FileLength(m_ReplayPath);
    PaceReplay();

    bool at_end = false;
    std::string line;
    const int lines = m_ReplaySpeed * m_ReplayLines;
    for (int i = 0; i < lines && m_ReplayState == 2; ++i) {
        if (!std::getline(m_ReplayFile, line)) {
            // The end of the file ends the replay; a read error only this
            // tick's reading (the next tick reads on).
            if (m_ReplayFile.eof()) at_end = true;
            m_ReplayFile.clear();
            break;
        }
        p.bytes_read += static_cast<int64_t>(line.size()) + 1;
        // Lines end in "\r\n" as a port sends them, whatever the file holds.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;  // a comment
        ReceiveText(line + "\r\n", 0);
    }
    if (m_ReplayState == 2 && (at_end || p.bytes_read >= p.file_length)) {
        m_ReplayState = 5;
        SetReplayButtons(false);
    }
}

void kvoNMEA::EndReplayTick() {
    ReplayProgress& p = m_ReplayProgress;
    if (m_pWindow) m_pWindow->KillTimer(kReplayTimerId);
    p.timer_running = false;
    p.bytes_read = 0;
    p.file_length = -1;
    m_nBytes = 0;
    m_nSentences = 0;
    m_ReplayLines = 0;
    m_ReplayPath.clear();
    m_ReplayFile.close();
    m_ReplayFile.clear();
    g_WanOutLines.Clear();
    if (m_pWindow) m_pWindow->SetItemText(kCtlPauseReplay, ResString(kPauseText));
    AskUser(p.file_name, ResString(kReplayComplete), UserPrompt::kOk);
}

void kvoNMEA::OnTimer(int id) {
    if (id == kServiceTimerId) {
        ServiceTick();
        GpsGateTick();
        return;
    }
    if (id != kReplayTimerId) return;
    switch (m_ReplayState) {
        case 0:
        case 1:
            m_ReplayState = 2;
            m_ReplayFile.clear();
            m_ReplayFile.seekg(0);
            m_ReplayProgress.bytes_read = 0;
            DropPendingRawText();
            if (m_pWindow) m_pWindow->SetRawText("");
            m_GpsTime = 0;
            m_Cog = m_Sog = 0;
            m_WindAppSpeed = m_WindAppAngle = 0;
            m_DepthKeel = m_DepthWater = m_DepthTransducer = 0;
            m_Volts = m_WaterTemp = m_Altitude = 0;
            m_Rudder = m_Rudder2 = 0;
            break;
        case 2:
            ReplayTick();
            break;
        case 5:
            if (m_ReplayProgress.timer_running) EndReplayTick();
            break;
        default:  // 3 paused, 4 idle
            break;
    }
}
