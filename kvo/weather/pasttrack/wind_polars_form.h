#pragma once
// The window-free halves of the "Wind Polars" window (CDlgPolars) and of
// its modal "Create Wind Polars" question (CDlgPolarsCreate): the one wind
// polar table of the program with the window's switches, file paths, title,
// the tree of rows and cells, the splitter, and what each button does.
//
// Long operations (making a polar from a track, loading, importing,
// interpolating) run on the table's job: the window keeps painting, reads
// Busy() and Percent() for its progress bar, and is told through
// m_Changed when the finished table is in place. UI thread only.

#include <functional>
#include <string>
#include <vector>

#include "kvo/weather/pasttrack/track_settings.h"
#include "kvo/weather/polars/polar_diagram.h"
#include "kvo/weather/polars/polar_job.h"
#include "kvo/weather/polars/polar_table.h"

namespace kvo::profile {
class ProfileStore;
}

// The Create Wind Polars dialog's values.
struct CreateWindPolarsForm {
    static constexpr const char* kText =
        "Wind Polar data will be created from a KVO PastTrack file.\n\nThe PastTrack used should "
        "be carefully created while sailing efficiently as you would during a race. Ensure that "
        "the engine is not used during the recording of the Track.";
    bool m_Heading = false;
    bool m_Speed = false;
    std::string m_TrackPath;
    std::string m_MaximumSog;
};

class WindPolarsForm {
  public:
    static constexpr const char* kTitle = "Wind Polars";
    // The placements kept in "settings\\Windows": the dialog, the tree, the
    // drawing area, the label, "Hide", "Export for DuzSea", "Save Polar",
    // the progress bar and the splitter bar.
    static constexpr const char* kPlacements[9] = {"Polars",  "Polars1", "Polars2",
                                                   "Polars3", "Polars4", "Polars5",
                                                   "Polars6", "Polars7", "Polars8"};
    // The splitter stays between these.
    static constexpr int kSplitterMinimum = 58;

    WindPolarsForm();

    // Dialog start: the table emptied, the polar folder made, the default
    // polar loaded (empty when missing), "Save Polar" disabled.
    void OnCreate();
    // Window title with the file in brackets.
    std::string WindowTitle() const { return m_Title + m_TitleSuffix; }
    void SetTitleFile(const std::string& name) { m_TitleSuffix = "   [" + name + "]"; }

    // ---- The tree ---------------------------------------------------------
    // Top-level items, in order: their labels (knot rows, or forces in the
    // Beaufort view).
    const std::vector<int>& TreeRows() const { return m_TreeRows; }
    std::string RowText(int label) const;
    // The 361 cell texts of a label's row, -180 to +180.
    std::vector<std::string> CellTexts(int label) const;
    // The label the paint draws (10 without a selection) and its row.
    int PaintLabel() const { return m_SelectedLabel != 0 ? m_SelectedLabel : 10; }
    int RowForLabel(int label) const;
    // A new tree selection: its label; 0 draws nothing.
    void Select(int label) { m_SelectedLabel = label; }

    // ---- The drawing ------------------------------------------------------
    // The label over the diagram, and the diagram of `row` for the live
    // state. Selects the row's tree item.
    std::string LabelText(int row) const;
    void DrawPolar(PolarCanvas& canvas, int w, int h, int row,
                   const kvo::polars::PolarLiveState& live);
    // Timer 2000 with "Real-time Select": the row of the live wind, or -1
    // when there is no wind.
    int RealTimeRow(double liveTws) const;
    // The ship's state the drawing reads, from the hub.
    static kvo::polars::PolarLiveState LiveState();

    // ---- Buttons ----------------------------------------------------------
    // "Use Beaufort" switched: the tree of the view, the Beaufort rows made.
    void OnUseBeaufort();
    // "Make new Polar ...": the create dialog's start values, then what its
    // answer does (false when nothing happens: no such track file).
    CreateWindPolarsForm CreateQuestion() const;
    bool OnMakeNewPolar(const CreateWindPolarsForm& answer);
    void OnLoadDefaultPolar();
    // "Load Other Polar File...": a ".pol" speed table is imported, any
    // other file loaded.
    void OnLoadOtherFile(const std::string& path);
    // "Save Polar": writes the polar path's file (made when missing).
    void OnSavePolar();
    // "Export for DuzSea".
    void OnExportDuzSea();
    void OnInterpolate();
    void OnPolarPathChanged() { m_SaveEnabled = true; }
    static std::string OpenFileFilter();
    static std::string PastTrackFileFilter();

    // ---- Splitter ---------------------------------------------------------
    // Where a drag to `mouseX` puts the splitter in a client `width` wide.
    static int SplitterPosition(int mouseX, int width);

    bool Busy() const { return m_Job.Busy(); }
    int Percent() const { return m_Job.Percent(); }
    // The last file error, empty when the last file operation went well.
    const std::string& Error() const { return m_Error; }

    PolarTable m_Table;
    kvo::polars::PolarDiagramOptions m_Options;
    kvo::polars::PolarFilters m_Filters;
    // The PastTrack Settings' reading filters, for the track read.
    PastTrackSettings m_TrackSettings;
    std::string m_TrackPath;
    std::string m_PolarPath;
    bool m_SaveEnabled = false;
    int m_SplitterX = 0;
    std::string m_Title = kTitle;
    // Called on the UI thread when the table, tree or title changed.
    std::function<void()> m_Changed;

  private:
    void Changed();
    void Report(const std::string& error);
    void KnotTree(int first, int last);
    void BeaufortTree();
    // A long operation on the job's table; false with `error` set when it failed.
    using FileWork =
        std::function<bool(PolarTable&, const kvo::polars::PolarProgress&, std::string* error)>;
    // Runs it; `after` on the UI thread when it went well, else the error said.
    void Run(bool fromLive, FileWork work, std::function<void()> after);

    std::string m_TitleSuffix;
    std::vector<int> m_TreeRows;
    int m_SelectedLabel = 0;
    std::string m_Error;
    kvo::polars::PolarJob m_Job{m_Table};
};
