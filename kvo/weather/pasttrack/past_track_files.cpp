// The quick-save file "!LastTrack.trk" and loading track files into the list.

#include <cmath>
#include <cstring>
#include <unordered_set>

#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_files.h"
#include "kvo/weather/pasttrack/track_host.h"
#include "kvo/weather/pasttrack/track_text.h"

using kvo::pasttrack::AtomicTrackFile;
using kvo::pasttrack::TrackFileReader;

namespace {

constexpr Colour kRed = 0x000000FF;
constexpr size_t kBlockBytes = 1u << 20;

// Progress in percent of a walk, reported only when the value moves on.
class Progress {
  public:
    Progress(PastTrackHost& host, bool shown) : m_Host(host), m_Shown(shown) {
        if (m_Shown) {
            m_Host.ShowProgress(true);
            m_Host.SetProgress(0);
        }
    }
    // True when the percentage moved on (and was shown).
    bool Set(int64_t done, int64_t total) {
        if (!m_Shown || total <= 0) return false;
        const int percent = int(done * 100 / total);
        if (percent == m_Last) return false;
        m_Last = percent;
        m_Host.SetProgress(percent);
        return true;
    }

  private:
    PastTrackHost& m_Host;
    bool m_Shown;
    int m_Last = 0;
};

void FinishProgress(PastTrackHost& host) {
    if (!host.SettingsWindowExists()) return;
    host.SetProgress(100);
    host.ShowProgress(false);
}

// Positions compared as the duplicate test compares them (-0 equals 0).
struct PositionKey {
    double lat, lon;
    bool operator==(const PositionKey& o) const { return lat == o.lat && lon == o.lon; }
};
struct PositionHash {
    size_t operator()(const PositionKey& k) const {
        uint64_t a, b;
        const double lat = k.lat + 0.0, lon = k.lon + 0.0;
        std::memcpy(&a, &lat, 8);
        std::memcpy(&b, &lon, 8);
        return size_t(a * 0x9E3779B97F4A7C15ull ^ (b + 0x632BE59BD9B4E019ull + (a << 6)));
    }
};

double DistanceNm(const CPoo& a, const CPoo& b) {
    double d = 0;
    CUtils::DistanceBearing(a.m_Lat, a.m_Lon, b.m_Lat, b.m_Lon, &d, nullptr);
    return d;
}

}  // namespace

int PastTrackRecorder::SaveLastTrack() {
    int written = 0;
    return WriteQuickSave(&written) ? written : 0;
}

bool PastTrackRecorder::WriteQuickSave(int* written) {
    const std::string path = TrackFilePath(kvo::pasttrack::kQuickSaveName);
    if (path.empty()) return false;
    // Every point of a quick save stands in the running log as well.
    LogNewPoints();

    AtomicTrackFile file;
    if (!file.Open(path)) {
        ReportSaveFailure(path, file.Error());
        return false;
    }
    Progress progress(m_Host, m_Host.SettingsWindowVisible());
    const int64_t count = int64_t(m_PastTrack.size());
    std::string block = StrPrintf("# Logging %i points. All times are UTC.\n", int(count));
    const CPoo* prev = nullptr;
    int64_t i = 0;
    for (CPoo& p : m_PastTrack) {
        progress.Set(i++, count);
        if (m_Settings.m_RecreateTrip)
            p.m_Trip = prev ? float(prev->m_Trip + DistanceNm(*prev, p)) : 0;
        prev = &p;
        p.AppendTextLine(block);
        if (block.size() >= kBlockBytes) {
            file.Append(block);
            block.clear();
        }
    }
    file.Append(block);
    const bool saved = file.Commit();
    FinishProgress(m_Host);
    if (!saved) {
        ReportSaveFailure(path, file.Error());
        return false;
    }
    m_SaveFailureReported = false;
    *written = int(count);
    return true;
}

void PastTrackRecorder::ReportSaveFailure(const std::string& path, const std::string& why) {
    if (m_SaveFailureReported) return;
    m_SaveFailureReported = true;
    m_Host.PostPanelMessage("The PastTrack could not be saved to\n\"" + path + "\"" +
                                (why.empty() ? "" : " (" + why + ")") +
                                ".\nThe file there is kept as it was.\n",
                            8, kRed, false);
}

int PastTrackRecorder::LoadLastTrack(const std::string& name, bool append) {
    m_LoadedLines = m_SkippedLines = 0;
    // Only files of the folder itself.
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos) return 0;
    const std::string path =
        TrackFilePath(name.empty() ? std::string(kvo::pasttrack::kQuickSaveName) : name);
    if (path.empty()) return 0;

    if (!m_PastTrack.empty() && !append) {
        // The displayed points go to the log before they are replaced; when
        // the log cannot take them they stay, and nothing is loaded.
        FlushPastTrack(false, true);
        if (!m_PastTrack.empty()) return 0;
    }
    TrackFileReader reader;
    if (!reader.Open(path)) return 0;

    const bool visible = m_Host.SettingsWindowVisible();
    const std::string status = visible ? m_Host.StatusLine() : std::string();
    Progress progress(m_Host, visible);
    CPoo* prev = append && !m_PastTrack.empty() ? &m_PastTrack.back() : nullptr;

    std::unordered_set<PositionKey, PositionHash> seen;
    if (m_Settings.m_IgnoreDuplicates)
        for (const CPoo& p : m_PastTrack) seen.insert({p.m_Lat, p.m_Lon});

    const int interval = m_Settings.m_FilterInterval;
    const float speedLimit = float(m_Settings.m_FilterSpeed);
    const int64_t now = m_Clock();
    // Only the running log is appended to while a crash can cut it; other
    // files (other programs', older forms of fewer columns) may simply end
    // without a line end.
    const bool mayBeTorn = name == kvo::pasttrack::kRunningLogName;
    int lines = 0, skipped = 0, taken = 0, badDates = 0;
    std::string_view line;
    bool unterminated = false, overlong = false;
    while (reader.Next(&line, &unterminated, &overlong)) {
        if (!overlong && kvo::pasttrack::IsTrackCommentOrBlank(line)) continue;
        ++lines;
        if (progress.Set(reader.Position(), reader.Length()))
            m_Host.SetStatusLine(
                StrPrintf("%s : %i,  %s : %i", "Processed", lines, "Skipped", skipped));
        // A line too long for any point, or the last line torn by a crash.
        if (overlong || (mayBeTorn && unterminated && !kvo::pasttrack::IsCompleteTrackLine(line))) {
            ++skipped;
            continue;
        }
        if (interval != 0 && lines % interval != 0) {
            ++skipped;
            continue;
        }
        m_PastTrack.emplace_back(now);
        CPoo& p = m_PastTrack.back();
        const bool keep = p.ParseTextLine(line) && !(speedLimit != 0 && p.m_Sog > speedLimit) &&
                          p.m_Lat >= -90 && p.m_Lat <= 90 && p.m_Lon >= -180 && p.m_Lon <= 180 &&
                          p.m_Cog >= 0 && p.m_Cog <= 360 &&
                          !(m_Settings.m_IgnoreDuplicates && seen.count({p.m_Lat, p.m_Lon}));
        const bool dated = !keep || kvo::pasttrack::IsPlausibleTrackTime(p.m_Time);
        if (!keep || !dated) {
            m_PastTrack.pop_back();
            ++skipped;
            badDates += !dated;
            continue;
        }
        if (m_Settings.m_RecreateTrip)
            p.m_Trip = prev ? float(prev->m_Trip + DistanceNm(*prev, p)) : 0;
        if (m_Settings.m_IgnoreDuplicates) seen.insert({p.m_Lat, p.m_Lon});
        m_Range.Widen(p);
        prev = &p;
        ++taken;
    }
    if (visible) m_Host.SetStatusLine(status);
    FinishProgress(m_Host);
    if (badDates > 0)
        m_Host.PostPanelMessage(
            StrPrintf("%i points of \"%s\" were left out: their dates lie outside the years "
                      "1000 to 9999.\n",
                      badDates, path.c_str()),
            8, kRed, false);
    m_LoadedLines = lines;
    m_SkippedLines = skipped;
    m_PastTrackPos = std::prev(m_PastTrack.end(), m_PastTrack.empty() ? 0 : 1);
    return taken;
}
