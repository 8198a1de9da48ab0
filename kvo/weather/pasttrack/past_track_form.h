#pragma once
// The window-free halves of the "PastTrack Settings" window (CDlgPastTrack)
// and of its modal "Restart PastTrack" question (CDlgRestartTrack): the
// values and their checks, the texts they show, and what their buttons do
// to the displayed track. The thin windows show these values, ask the
// questions whose texts come from here and pass the answers back.
//
// There is one settings form for the whole run (the program's
// g_DlgPastTrack); it owns the track settings and the colour-scale range
// that the recorder and the drawing read. UI thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kvo/weather/pasttrack/poo.h"
#include "kvo/weather/pasttrack/track_settings.h"
#include "kvo/weather/pasttrack/wind_polars_form.h"
#include "platform/raster/dc.h"

class CRouteList;
class PastTrackRecorder;
namespace kvo::pasttrack {
class TrackFileReader;
}
namespace kvo::profile {
class ProfileStore;
}

// The Restart PastTrack dialog's values.
class RestartTrackForm {
  public:
    static constexpr const char* kDefaultName = "<< using default >>";
    // Shown with the voyage name, or the default marker when there is none.
    explicit RestartTrackForm(const std::string& voyageName);

    // "Use this name for current track?" is offered only with "Yes, log
    // first then delete".
    bool UseNameEnabled() const { return m_Choice == 0; }
    // The voyage name the answer sets: empty for the default marker.
    std::string VoyageName() const;

    int m_Choice = 0;  // 0 "Yes, log first then delete", 1 "No, delete without saving"
    std::string m_Name;
    int m_UseName = 1;
};

// One row of the file list.
struct TrackFileRow {
    std::string name;
    std::string date;  // last written, "%d %b %y" in UTC
    std::string size;  // "%d Kb", "<1 Kb" below one
};

// The answer to the load question.
enum class LoadAnswer { kAdd, kReplace, kCancel };

// A text for a message box.
struct FormMessage {
    std::string text;
    std::string caption;
};

class PastTrackSettingsForm {
  public:
    static constexpr const char* kTitle = "PastTrack Settings";

    // `settings` is the record the form shows and edits; the program's form
    // keeps g_PastTrackSettings.
    explicit PastTrackSettingsForm(PastTrackSettings& settings) : m_Settings(settings) {}
    PastTrackSettingsForm(const PastTrackSettingsForm&) = delete;
    PastTrackSettingsForm& operator=(const PastTrackSettingsForm&) = delete;

    // ---- Window creation and destruction ----------------------------------
    // The settings from the profile and the title with the voyage name.
    void OnCreate(const kvo::profile::ProfileStore& profile, const std::string& voyageName);
    void OnDestroy(kvo::profile::ProfileStore& profile) const;
    void SetVoyageName(const std::string& voyageName);
    // m_Title with the voyage suffix.
    std::string WindowTitle() const { return m_Title + m_VoyageSuffix; }

    // An error text for values that cannot be taken, empty when all are fine.
    std::string Validate() const;
    // ResetColourScale.
    void ResetColourScale() { m_Range.Reset(); }

    // ---- Texts ------------------------------------------------------------
    // FillTrackFileList: the track files of the folder ("*.txt"), sorted by name.
    static std::vector<TrackFileRow> TrackFileRows(const std::string& folder);
    // The summary line: points shown, time span and trip log.
    static std::string SummaryText(PastTrackRecorder& track);
    // The Load button: its label and whether it is enabled, for the
    // selected names (the first one named).
    struct ButtonState {
        std::string label;
        bool enabled = false;
    };
    static ButtonState LoadButton(const std::vector<std::string>& selected);
    static FormMessage LoadQuestion(const std::vector<std::string>& selected);
    static FormMessage QuickSaveQuestion();

    // ---- Buttons ----------------------------------------------------------
    // Loads the selected files as answered; the number of points taken.
    int Load(PastTrackRecorder& track, const std::vector<std::string>& selected, LoadAnswer answer);
    // The new name of an edited list label (empty: nothing to do).
    static std::string RenamedLabel(const std::string& label);
    // Renames a track file of the folder to the edited label; the new name,
    // or empty when nothing was renamed (an empty label, or the name taken).
    std::string Rename(PastTrackRecorder& track, const std::string& oldName,
                       const std::string& label);
    // After "Yes" to the quick-save question: the box to show.
    FormMessage QuickSave(PastTrackRecorder& track);
    // After "Go" of the Restart PastTrack dialog. Sets the voyage name in
    // `voyageName`; a box to show when the voyage file could not be made
    // (the displayed track is then kept), else an empty text.
    FormMessage StartNewTrack(PastTrackRecorder& track, const RestartTrackForm& answer,
                              std::string& voyageName);
    // "Save to Rte": the box to show.
    FormMessage SaveToRoute(PastTrackRecorder& track, CRouteList& routes);
    // "Open in NotePad": the file in the desktop's editor; false when it is
    // not there or no program took it.
    static bool OpenInEditor(PastTrackRecorder& track, const std::string& name);

    // ---- The wind polars' reader ------------------------------------------
    // The next point of an open track file that passes the SOG filter and
    // holds a position and a course; null for a line without one.
    std::unique_ptr<CPoo> ReadFilteredTrackPoint(PastTrackRecorder& track,
                                                 kvo::pasttrack::TrackFileReader& file);
    // The same without the window: any thread. `more` is false at the end
    // of the file.
    static std::unique_ptr<CPoo> ReadTrackPoint(const PastTrackSettings& settings,
                                                kvo::pasttrack::TrackFileReader& file,
                                                int64_t now, bool* more);

    // ---- The legend -------------------------------------------------------
    // Draws it and keeps its rectangle for the hit test.
    void DrawColourScale(kvo::raster::DC& dc, int x, int clientBottom);
    bool ColourScaleHitTest(int x, int y) const;

    kvo::raster::LRect m_ScaleRect;
    ColourScaleRange m_Range;
    std::string m_Title = kTitle;
    std::string m_VoyageSuffix;
    PastTrackSettings& m_Settings;
    // The Wind Polars window's half with the boat's one polar table: zero
    // from the start, read live by the Wind panel's dial.
    WindPolarsForm m_WindPolars;
};
