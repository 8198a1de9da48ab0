// The one-minute timer's share of the past track: the autosave and the
// restart of the track into voyage files.

#include <cstdio>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_files.h"
#include "kvo/weather/pasttrack/track_host.h"

void PastTrackRecorder::OnMinuteTick() {
    const bool base_station = g_NavTools.BaseStationMode != 0;
    ++m_AutosaveMinuteCount;
    if (m_Settings.m_Autosave && m_AutosaveMinuteCount >= m_Settings.AutosaveMinutes()) {
        m_Host.SetSaveStatusText(StrPrintf("%imin:Saving T,W,R ..", m_AutosaveMinuteCount));
        m_Host.SaveWaypointsAndRoutes();
        m_Host.FlushRawNmeaLog();
        if (!base_station) SaveLastTrack();
        m_AutosaveMinuteCount = 0;
    }

    if (!m_Restart.MinuteTick(m_Settings.RestartHours(), m_Settings.m_RestartMidnight != 0,
                              m_Clock()))
        return;
    // The voyage name becomes part of a file name: nothing in it may lead
    // out of the folder.
    const std::string voyage = CUtils::MakeValidFileName(g_NavTools.Voyage);
    const std::string base = voyage.empty() ? "Track " : voyage + " ";
    if (!base_station && !RestartIntoVoyageFile(base, true))
        m_Host.PostPanelMessage("Error restarting Track File\n", 8, 0x000000FF, false);
    m_Host.RestartRawNmeaLog();
}

bool PastTrackRecorder::RestartIntoVoyageFile(const std::string& baseName, bool keepNewerHalf,
                                              std::string* voyageFile) {
    const std::string folder = PastTracksFolder();
    if (folder.empty()) return false;
    const std::string source = TrackFilePath(kvo::pasttrack::kQuickSaveName);
    // A quick save that failed would leave an old file to copy: the voyage
    // file must hold the track as displayed.
    int saved = 0;
    if (!WriteQuickSave(&saved)) return false;
    const std::string name = CUtils::MakeNextFileName(folder, baseName, ".txt", 1);
    if (name.empty()) return false;
    const std::string target = folder + name + ".txt";
    if (voyageFile) *voyageFile = target;
    std::string why;
    if (!kvo::pasttrack::CopyTrackFile(source, target, &why)) return false;
    std::remove(source.c_str());
    m_Host.RefillFileList();
    FlushPastTrack(keepNewerHalf, false);
    m_Host.InvalidateView(true, false);
    return true;
}
