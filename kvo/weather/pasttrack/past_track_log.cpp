// The running log "!PastTrack.txt": opening it, flushing points into it and
// the exit block.

#include <ctime>

#include "kvo/core/util/str_printf.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_files.h"
#include "kvo/weather/pasttrack/track_host.h"
#include "kvo/weather/pasttrack/track_text.h"

using kvo::pasttrack::TrackLogFile;

namespace {

// Appends track points as text lines to the running log and, when it does, marks or drops them
// only after the file has closed without error, so a failed write leaves them for a later try.
// OpenPastTrackLog is the common way in and reports its own failures; each writer then appends,
// closes and reports a failed close itself. The m_Logged flag on the points keeps the flush, the
// save of new points and the exit block from writing the same point again.
constexpr Colour kBlue = 0x00FF0000;
constexpr Colour kRed = 0x000000FF;
constexpr int64_t kLargeLogBytes = 2000000;

}  // namespace

// A run of failed opens gives one message: the flag set here holds until OpenPastTrackLog next
// succeeds.
void PastTrackRecorder::ReportLogUnavailable(const std::string& path, const std::string& why,
                                             bool folderMissing) {
    if (m_LogFailureReported) return;
    m_LogFailureReported = true;
    if (folderMissing) {
        m_Host.ShowMessage("LogFiles folder not found.:" + path, "PastTrack");
        return;
    }
    m_Host.PostPanelMessage("The PastTrack log file could not be written:\n\"" + path + "\"" +
                                (why.empty() ? "" : " (" + why + ")") +
                                "\nThe track stays displayed.\n",
                            8, kRed, false);
}

int PastTrackRecorder::OpenPastTrackLog(TrackLogFile& file) {
    const std::string path = TrackFilePath(kvo::pasttrack::kRunningLogName);
    if (path.empty()) return 0;
    const TrackLogFile::Opened opened = file.Open(path);
    if (opened != TrackLogFile::Opened::kOk) {
        ReportLogUnavailable(path, file.Error(), opened == TrackLogFile::Opened::kFolderMissing);
        return 0;
    }
    m_LogFailureReported = false;
    // Said once a run: the autosave opens the log every half hour.
    if (file.LengthAtOpen() > kLargeLogBytes && m_Host.MessagesPanelExists() &&
        !m_LargeLogReported) {
        // Set only when the panel could show the notice, so without a panel it is still due at a
        // later open.
        m_LargeLogReported = true;
        m_Host.PostTimeStamp(true);
        m_Host.PostPanelMessage("The PastTrack log file is:\n", 8, kBlue, false);
        m_Host.PostPanelMessage("\"PastTracks\\!PastTrack.txt\"\n", 8, 0, true);
        m_Host.PostPanelMessage(StrPrintf("%.3f Mb.\n", double(file.LengthAtOpen()) * 0.000001) +
                                    "We recommend you rename or \ndelete this file using "
                                    "Explorer.\n\n",
                                8, kBlue, false);
    }
    return 1;
}

// Leaves m_Logged alone, since Append's outcome is not looked at here: callers mark the points
// after Close succeeds.
int PastTrackRecorder::WriteUnloggedLines(TrackLogFile& log) {
    std::string block;
    int written = 0;
    for (const CPoo& p : m_PastTrack) {
        if (p.m_Logged) continue;
        p.AppendTextLine(block);
        ++written;
        // Text is handed over once it passes 1 MiB, so a long track is not built up in memory as
        // one string.
        if (block.size() > (1u << 20)) {
            log.Append(block);
            block.clear();
        }
    }
    log.Append(block);
    return written;
}

int PastTrackRecorder::FlushPastTrack(bool olderHalf, bool log) {
    const size_t count = m_PastTrack.size();
    // With olderHalf and 10 points, limit is 6 and 7 points go, leaving the newest 3; a list of 4
    // or fewer goes entirely. Without olderHalf, limit exceeds the count and the list is emptied.
    const size_t limit = olderHalf ? (count + 2) / 2 : count + 2;
    // Stopping only once more than `limit` are out: limit + 1 of them.
    const size_t removing = std::min(count, limit + 1);

    if (log) {
        TrackLogFile file;
        if (!OpenPastTrackLog(file)) return 0;
        std::string block;
        size_t i = 0;
        for (auto it = m_PastTrack.begin(); i < removing; ++it, ++i) {
            if (!it->m_Logged) it->AppendTextLine(block);
            if (block.size() > (1u << 20)) {
                file.Append(block);
                block.clear();
            }
        }
        if (!olderHalf)
            block += StrPrintf("# ----- %i %s ----- \n", int(removing), "logged points");
        file.Append(block);
        // The points leave the list only once the log holds them.
        if (!file.Close()) {
            ReportLogUnavailable(TrackFilePath(kvo::pasttrack::kRunningLogName), file.Error(),
                                 false);
            return 0;
        }
    }

    auto end = m_PastTrack.begin();
    std::advance(end, removing);
    // The selection is a raw pointer, so it is cleared while the points still exist; after the
    // erase it would dangle.
    for (auto it = m_PastTrack.begin(); it != end; ++it)
        if (&*it == m_CurrentPastTrackPoint) m_CurrentPastTrackPoint = nullptr;
    m_PastTrack.erase(m_PastTrack.begin(), end);
    // The cursor may have stood on an erased point, so a walk must begin again from the first or
    // last point.
    m_PastTrackPos = m_PastTrack.end();
    return int(removing);
}

// Returns the number written, 0 when nothing was new and -1 when the log failed; counting first
// avoids opening the file for nothing.
int PastTrackRecorder::LogNewPoints() {
    int unlogged = 0;
    for (const CPoo& p : m_PastTrack) unlogged += p.m_Logged ? 0 : 1;
    if (unlogged == 0) return 0;
    TrackLogFile file;
    if (!OpenPastTrackLog(file)) return -1;
    const int written = WriteUnloggedLines(file);
    if (!file.Close()) {
        ReportLogUnavailable(TrackFilePath(kvo::pasttrack::kRunningLogName), file.Error(), false);
        return -1;
    }
    for (CPoo& p : m_PastTrack) p.m_Logged = 1;
    return written;
}

// Writes nothing for flag 0, an empty data root or fewer than two points. A failed log also
// returns 0, so the result does not tell these cases apart.
int PastTrackRecorder::LogPastTrackOnExit(int flag) {
    if (m_DataRoot.empty() || flag == 0 || m_PastTrack.size() < 2) return 0;
    TrackLogFile file;
    if (!OpenPastTrackLog(file)) return 0;
    file.Append("# ------------------------------\n");
    file.Append(
        StrPrintf("# Logging %i new points (previously logged are skipped). All times "
                  "are UTC.\n",
                  int(m_PastTrack.size())));
    const int written = WriteUnloggedLines(file);

    const int64_t now = m_Clock();
    const time_t tt = static_cast<time_t>(now);
    std::tm local{};
    localtime_r(&tt, &local);
    std::string localText;
    // The formatter works in UTC, so the zone offset is added first: at 10:00 UTC with tm_gmtoff
    // 7200 the text reads 12:00.
    kvo::pasttrack::AppendUtcColumnText(localText, now + local.tm_gmtoff, ':');
    const PcZoneSettings zone = CurrentPcZoneSettings();
    // seconds_west is positive to the west, hence the negative divisor: -7200 prints as +2, and
    // -19800 as +5 with the half hour cut off.
    file.Append(StrPrintf("# -- LOCAL TIME %s, Zone %+i, DST=%s ", localText.c_str(),
                          zone.seconds_west / -3600, zone.has_daylight_rules ? "YES" : "NO") +
                StrPrintf("-- %i %s -- #\n", written, "logged points"));
    if (!file.Close()) {
        ReportLogUnavailable(TrackFilePath(kvo::pasttrack::kRunningLogName), file.Error(), false);
        return 0;
    }
    for (CPoo& p : m_PastTrack) p.m_Logged = 1;
    if (m_Host.MessagesPanelExists()) {
        m_Host.PostTimeStamp(false);
        m_Host.PostPanelMessage(StrPrintf("%i %s ", written, "PastTrack points logged to file") +
                                    "\n\"!PastTrack.txt\"\n",
                                8, 0, false);
    }
    return written;
}
