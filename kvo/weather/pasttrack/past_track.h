#pragma once
// The past-track recorder: the displayed past track (a list of CPoo, oldest
// first) and what the chart view does with it. Every 5050 ms the own ship's
// state becomes a new point when anything changed; the list is capped at
// 500 000 points by logging its older half to the running log; the quick-
// save file is written at the autosave and at exit and read at start and on
// request; the one-minute timer autosaves and restarts the track into voyage
// files; and the track can become a route.
//
// A window-free class: the chart view owns one and calls it from its timers,
// start-up and shut-down; it reaches the windows only through PastTrackHost,
// reads the ship state it is handed, and takes the time from its clock.
// UI thread only.
//
// Files live in the data root's "PastTracks" folder (track_files.h).
//
// The autosave also appends the points not yet in the running log to it and
// marks them logged, before the quick save is written: every point of a
// quick-save file then stands in the log too, so the points reloaded from it
// (which are marked logged) are never lost when the list is later halved.

#include <cstdint>
#include <functional>
#include <list>
#include <string>

#include "kvo/weather/pasttrack/poo.h"
#include "kvo/weather/pasttrack/restart_schedule.h"
#include "kvo/weather/pasttrack/track_settings.h"

class kvoNMEA;
class CRouteList;
class PastTrackHost;

namespace kvo::pasttrack {
class TrackLogFile;
}

class PastTrackRecorder {
  public:
    using PointList = std::list<CPoo>;
    // A place in the list; End() is the null position.
    using Position = PointList::iterator;
    // UTC seconds since 1970.
    using Clock = std::function<int64_t()>;

    // Points above this are too many: one tick then logs the older half.
    static constexpr size_t kMaxPoints = 500000;

    // `dataRoot` ends with '/'; empty when the program has none (nothing is
    // then read or written).
    PastTrackRecorder(std::string dataRoot, PastTrackSettings& settings, ColourScaleRange& range,
                      PastTrackHost& host, Clock clock);
    PastTrackRecorder(const PastTrackRecorder&) = delete;
    PastTrackRecorder& operator=(const PastTrackRecorder&) = delete;

    // ---- The list (the chart view's m_PastTrack) --------------------------
    CPoo* AddPastTrackPoint();
    CPoo* GetFirstPastTrackPoint();
    CPoo* GetLastPastTrackPoint();
    CPoo* GetNextPastTrackPoint();
    CPoo* GetPrevPastTrackPoint();
    CPoo* GetPastTrackPointAt(Position pos);
    // The first point whose last drawing holds the device point; End() for none.
    Position FindPastTrackPointAt(int x, int y);
    bool PastTrackContainsPosition(double lat, double lon) const;
    void SelectPastTrackPoint(Position pos);
    Position End() { return m_PastTrack.end(); }
    size_t Count() const { return m_PastTrack.size(); }

    // ---- Recording --------------------------------------------------------
    // One 5050 ms tick (the caller skips it in base-station mode).
    void SamplePastTrack(const kvoNMEA& hub);
    // Removes points from the oldest: the older half (plus one) or all, with
    // `log` writing those not yet logged to the running log first. Returns
    // the number removed; 0 and nothing removed when logging was asked and
    // the log cannot be opened.
    int FlushPastTrack(bool olderHalf, bool log);
    // Opens the running log for appending; 1 or 0. A log that cannot be
    // opened is reported once, with its path (again after it opened once).
    int OpenPastTrackLog(kvo::pasttrack::TrackLogFile& file);
    // At exit (flag 1): the points not yet logged, in the exit block, and
    // marked logged. Returns the number of point lines written.
    int LogPastTrackOnExit(int flag);
    // Appends the points not yet logged as one block and marks them logged;
    // the number written, -1 when the log cannot be opened.
    int LogNewPoints();
    // Rewrites the quick-save file with every point; the number written, 0
    // when it could not be written (the old file then stays whole).
    int SaveLastTrack();
    // Reads a track file of the folder (empty name: the quick-save file) into
    // the list, appended or in place of the displayed points; returns the
    // number of points taken. The counts of the last load are kept below.
    int LoadLastTrack(const std::string& name, bool append);
    // A route of every 20th point, into `routes`, saved to "Routes/TrackBack";
    // the number of points used, 0 when nothing was made.
    int PastTrackToRoute(CRouteList& routes);

    // ---- The one-minute timer ---------------------------------------------
    // Autosave and timed restart.
    void OnMinuteTick();
    // The restart: the quick save copied into the next free voyage file
    // "<base><date> nnn.txt" and removed, then the older half of the displayed
    // points dropped. `keepNewerHalf` false drops them all. False (the
    // displayed track kept whole) when the voyage file could not be made;
    // `voyageFile` receives its path.
    bool RestartIntoVoyageFile(const std::string& baseName, bool keepNewerHalf,
                               std::string* voyageFile = nullptr);

    // ---- Paths ------------------------------------------------------------
    // "<data root>PastTracks/" (in the spelling found on disk); empty without a root.
    std::string PastTracksFolder() const;
    std::string TrackFilePath(const std::string& name) const;
    const std::string& DataRoot() const { return m_DataRoot; }
    int64_t Now() const { return m_Clock(); }

    PointList m_PastTrack;
    Position m_PastTrackPos;  // the walk's cursor; End() at the end
    CPoo* m_CurrentPastTrackPoint = nullptr;
    // The ship state's signature at the last sampled point.
    int64_t m_PastTrackSignature = 0;
    int m_AutosaveMinuteCount = 0;
    RestartSchedule m_Restart;
    // Lines counted and skipped by the last load.
    int m_LoadedLines = 0;
    int m_SkippedLines = 0;

    PastTrackSettings& m_Settings;
    ColourScaleRange& m_Range;
    PastTrackHost& m_Host;

  private:
    void ReportLogUnavailable(const std::string& path, const std::string& why, bool folderMissing);
    void ReportSaveFailure(const std::string& path, const std::string& why);
    bool WriteQuickSave(int* written);
    int WriteUnloggedLines(kvo::pasttrack::TrackLogFile& log);
    void ShowLimitMessages(int removed);

    std::string m_DataRoot;
    Clock m_Clock;
    // Each failure is reported once, and again only after a success.
    bool m_LogFailureReported = false;
    bool m_SaveFailureReported = false;
    bool m_LargeLogReported = false;
};

// The ship-state signature the sampler compares: the truncated thousandths
// of depth, wind and speeds, the ten-thousandths of the position and the
// fix time, exclusive-ored.
int64_t PastTrackSignature(const kvoNMEA& hub);
