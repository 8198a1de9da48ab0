// The PastTrack Settings form: values, texts and the buttons' work.

#include "kvo/weather/pasttrack/past_track_form.h"

#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/routes/text_lines.h"
#include "kvo/weather/pasttrack/past_track.h"
#include "kvo/weather/pasttrack/track_draw.h"
#include "kvo/weather/pasttrack/track_files.h"
#include "kvo/weather/pasttrack/track_host.h"
#include "platform/shell/shell_open.h"

namespace fs = std::filesystem;

namespace {

bool IsTrackFileName(const std::string& name) {
    return name.find(".txt", 1) != std::string::npos || name.find(".TXT", 1) != std::string::npos;
}

std::string DateText(time_t t) {
    std::tm utc{};
    if (!gmtime_r(&t, &utc)) return {};
    return StrPrintf("%02d ", utc.tm_mday) + CUtils::MonthName(utc.tm_mon, false) +
           StrPrintf(" %02d", utc.tm_year % 100);
}

std::string SizeText(uintmax_t bytes) {
    const uintmax_t kb = bytes / 1024;
    return kb == 0 ? "<1 Kb" : StrPrintf("%d Kb", int(std::min<uintmax_t>(kb, INT32_MAX)));
}

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return s;
}

// A whole number of at least `low`, blanks around it allowed.
bool WholeNumberFrom(const std::string& text, int low) {
    const auto v = kvo::routes::StrictDouble(text);
    return v && *v == std::floor(*v) && *v >= low && *v <= 1e6;
}

}  // namespace

// ---- RestartTrackForm ------------------------------------------------------

RestartTrackForm::RestartTrackForm(const std::string& voyageName)
    : m_Name(voyageName.empty() ? kDefaultName : voyageName) {}

std::string RestartTrackForm::VoyageName() const {
    return m_Name == kDefaultName ? std::string() : m_Name;
}

// ---- PastTrackSettingsForm -------------------------------------------------

void PastTrackSettingsForm::OnCreate(const kvo::profile::ProfileStore& profile,
                                     const std::string& voyageName) {
    m_Settings.Load(profile);
    SetVoyageName(voyageName);
}

void PastTrackSettingsForm::OnDestroy(kvo::profile::ProfileStore& profile) const {
    m_Settings.Save(profile);
}

void PastTrackSettingsForm::SetVoyageName(const std::string& voyageName) {
    m_VoyageSuffix = voyageName.empty() ? "" : "      [Voyage: " + voyageName + "]";
}

std::string PastTrackSettingsForm::Validate() const {
    const PastTrackSettings& s = m_Settings;
    if (!WholeNumberFrom(s.m_AutosaveMinutes, 1))
        return "Autosave: the minutes between saves must be a whole number from 1.";
    const auto hours = kvo::routes::StrictDouble(s.m_RestartHours);
    if (!hours || *hours < 0 || *hours > 1e6)
        return "Restart every: the hours must be a number from 0 (0 never restarts).";
    if (s.m_FilterSpeed < 0) return "Ignore if SOG >: the speed must be 0 or more.";
    if (s.m_FilterInterval < 0) return "Load every: the number of points must be 0 or more.";
    return {};
}

std::vector<TrackFileRow> PastTrackSettingsForm::TrackFileRows(const std::string& folder) {
    std::vector<TrackFileRow> rows;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->is_directory(fileEc)) continue;
        const std::string name = it->path().filename().string();
        if (!IsTrackFileName(name)) continue;
        struct stat st;
        if (::stat(it->path().c_str(), &st) != 0) continue;
        rows.push_back({name, DateText(st.st_mtime), SizeText(uintmax_t(st.st_size))});
    }
    std::sort(rows.begin(), rows.end(), [](const TrackFileRow& a, const TrackFileRow& b) {
        return Lower(a.name) < Lower(b.name);
    });
    return rows;
}

std::string PastTrackSettingsForm::SummaryText(PastTrackRecorder& track) {
    std::string text = StrPrintf("(%i %s)    ", int(track.Count()), "Marks Visible");
    if (track.Count() == 0) return text;
    const CPoo& first = track.m_PastTrack.front();
    const CPoo& last = track.m_PastTrack.back();
    const double hours = double(last.m_Time - first.m_Time) / 3600.0;
    return text + "Length: " + CUtils::FormatDuration(hours, 0) +
           "   TripLog:" + CUtils::FormatDistance(last.m_Trip, g_NavTools.Distances, 1);
}

PastTrackSettingsForm::ButtonState PastTrackSettingsForm::LoadButton(
    const std::vector<std::string>& selected) {
    if (selected.empty()) return {"Load ... ", false};
    return {"Load ... \n" + (selected.size() > 1 ? std::string("Multiple Files") : selected[0]),
            true};
}

FormMessage PastTrackSettingsForm::LoadQuestion(const std::vector<std::string>& selected) {
    const std::string name =
        selected.size() > 1 ? "Multiple Files" : (selected.empty() ? "" : selected[0]);
    return {StrPrintf("Ready to load '%s'\n\nThis can replace the displayed track, or be added "
                      "to it.\n\n[YES] will add to the current track\n[NO]  to replace the "
                      "displayed track\n\nAdd to track ?",
                      name.c_str()),
            "Load PastTrack"};
}

FormMessage PastTrackSettingsForm::QuickSaveQuestion() {
    return {"The displayed PastTrack will be logged to the '!LastTrack.trk' file.\n\nContinue ?",
            "Save PastTrack"};
}

int PastTrackSettingsForm::Load(PastTrackRecorder& track, const std::vector<std::string>& selected,
                                LoadAnswer answer) {
    if (answer == LoadAnswer::kCancel || selected.empty()) return 0;
    // Replacing takes one file; several files are all added.
    const bool replace = answer == LoadAnswer::kReplace && selected.size() == 1;
    int taken = 0;
    const int m = int(selected.size());
    for (int k = 1; k <= m; ++k) {
        const std::string& name = selected[size_t(k - 1)];
        track.m_Host.SetTitle(StrPrintf("%s        %s...%s   (%i/%i)", WindowTitle().c_str(),
                                        "Loading", name.c_str(), k, m));
        if (replace) ResetColourScale();
        taken += track.LoadLastTrack(name, !replace);
        track.m_Host.InvalidateView(true, true);
    }
    track.m_Host.SetTitle(WindowTitle());
    return taken;
}

std::string PastTrackSettingsForm::RenamedLabel(const std::string& label) {
    std::string name = CUtils::MakeValidFileName(label);
    if (name.empty()) return {};
    if (name.size() < 4 || name[name.size() - 4] != '.') name += ".txt";
    return name;
}

std::string PastTrackSettingsForm::Rename(PastTrackRecorder& track, const std::string& oldName,
                                          const std::string& label) {
    const std::string name = RenamedLabel(label);
    const std::string folder = track.PastTracksFolder();
    if (name.empty() || folder.empty() || oldName.find('/') != std::string::npos) return {};
    std::string why;
    if (!kvo::pasttrack::CopyTrackFile(folder + oldName, folder + name, &why)) return {};
    std::error_code ec;
    fs::remove(folder + oldName, ec);
    return name;
}

FormMessage PastTrackSettingsForm::QuickSave(PastTrackRecorder& track) {
    const size_t shown = track.Count();
    const int n = track.SaveLastTrack();
    track.m_Host.RefillFileList();
    // Nothing written of a track that has points: the save failed.
    if (n == 0 && shown > 0)
        return {
            "The displayed PastTrack could not be saved to \"!LastTrack.trk\".\n\nThe file "
            "there is kept as it was.",
            "Save PastTrack"};
    return {StrPrintf("%i %s ", n, "PastTrack markers were logged to file") + "\"!LastTrack.trk\".",
            "Track Saved"};
}

FormMessage PastTrackSettingsForm::StartNewTrack(PastTrackRecorder& track,
                                                 const RestartTrackForm& answer,
                                                 std::string& voyageName) {
    voyageName = answer.VoyageName();
    SetVoyageName(voyageName);
    track.m_Host.SetTitle(WindowTitle());
    if (answer.m_Choice == 1) {
        track.FlushPastTrack(false, false);
        track.m_Host.RefillFileList();
        ResetColourScale();
        return {};
    }
    // The name becomes part of a file name: nothing in it may lead out of the folder.
    const std::string voyage = CUtils::MakeValidFileName(voyageName);
    const std::string base = answer.m_UseName && !voyage.empty() ? "V_" + voyage : "Track";
    std::string file;
    if (!track.RestartIntoVoyageFile(base + " ", false, &file)) {
        return {"The displayed PastTrack could not be saved to a new voyage file" +
                    (file.empty() ? std::string(".") : ":\n\"" + file + "\"") +
                    "\n\nThe displayed track is kept.",
                "Start New Track"};
    }
    track.m_Host.InvalidateView(true, false);
    return {};
}

FormMessage PastTrackSettingsForm::SaveToRoute(PastTrackRecorder& track, CRouteList& routes) {
    const int n = track.PastTrackToRoute(routes);
    if (n == 0)
        return {"No pasttrack to convert\nRoute not created.", "Create Route from PastTrack"};
    return {StrPrintf("%i %s.", n, "track marks converted to Route"),
            "Create Route from PastTrack"};
}

bool PastTrackSettingsForm::OpenInEditor(PastTrackRecorder& track, const std::string& name) {
    const std::string folder = track.PastTracksFolder();
    if (folder.empty() || name.empty() || name.find('/') != std::string::npos) return false;
    const std::string path = folder + name;
    if (!CUtils::FileExists(path)) return false;
    return kvo::shell::Opener().Open(path, folder);
}

std::unique_ptr<CPoo> PastTrackSettingsForm::ReadFilteredTrackPoint(
    PastTrackRecorder& track, kvo::pasttrack::TrackFileReader& file) {
    PastTrackHost& host = track.m_Host;
    const bool visible = host.SettingsWindowVisible();
    if (visible) host.ShowProgress(true);
    bool more = false;
    auto point = ReadTrackPoint(m_Settings, file, track.Now(), &more);
    if (visible && more && file.Length() > 0)
        host.SetProgress(int(file.Position() * 100 / file.Length()));
    return point;
}

std::unique_ptr<CPoo> PastTrackSettingsForm::ReadTrackPoint(const PastTrackSettings& settings,
                                                            kvo::pasttrack::TrackFileReader& file,
                                                            int64_t now, bool* more) {
    std::string_view line;
    bool unterminated = false, overlong = false;
    *more = file.Next(&line, &unterminated, &overlong);
    if (!*more || overlong || kvo::pasttrack::IsTrackCommentOrBlank(line)) return nullptr;
    if (unterminated && !kvo::pasttrack::IsCompleteTrackLine(line)) return nullptr;
    auto point = std::make_unique<CPoo>(now);
    if (!point->ParseTextLine(line)) return nullptr;
    if (settings.m_FilterSpeed != 0 && point->m_Sog > float(settings.m_FilterSpeed)) return nullptr;
    if (!(point->m_Lat >= -90 && point->m_Lat <= 90 && point->m_Lon >= -180 &&
          point->m_Lon <= 180 && point->m_Cog >= 0 && point->m_Cog <= 360))
        return nullptr;
    return point;
}

void PastTrackSettingsForm::DrawColourScale(kvo::raster::DC& dc, int x, int clientBottom) {
    m_ScaleRect = ::DrawColourScale(dc, x, clientBottom, m_Settings.m_Colour, m_Range);
}

bool PastTrackSettingsForm::ColourScaleHitTest(int x, int y) const {
    const kvo::raster::LRect& r = m_ScaleRect;
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}
