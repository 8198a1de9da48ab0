#pragma once
// The plain half of "Coverage Borders Settings" (CDlgCoverageBorders) and of
// the view's run of it (CTesselView::RunCoverageBordersForm): which chart
// levels show the bordering boxes of more detailed charts. The choices are
// the view's coverage-border flags (stored as "BoundingBoxes"): flag 0 the
// mode, 1 to 7 levels A to G, 8 the levels below. UI thread only.

#include <vector>

class DisplayViewLink;

class CDlgCoverageBordersForm {
  public:
    static constexpr const char* kNote =
        "Control the display of bordering-boxes\naround any available detailed charts";
    static const std::vector<const char*>& LevelLabels();  // "Level A" (hidden) to "Level G"

    explicit CDlgCoverageBordersForm(DisplayViewLink& view);

    // Before the run: the flags into the members, "Hide All" from the
    // view's switch.
    void BeforeRun();
    // The controls' enable state: the mode radios, the levels-below label
    // and edit, "All On", "All Off" and the level checks.
    bool ControlsEnabled() const { return m_HideAll == 0; }
    // "Automatic", "Manual", "All Off", "All On": the members at once.
    void OnAutomatic() { m_Manual = 0; }
    void OnManual() { m_Manual = 1; }
    void OnAllOff();
    void OnAllOn();
    // After the run, whatever its result: the members into the flags, the
    // boxes shown unless "Hide All", the library told, the chart redrawn.
    void AfterRun();

    int m_Manual = 0;                        // 0 automatic, 1 manual
    int m_Level[7] = {0, 1, 1, 1, 1, 1, 1};  // A to G
    int m_LevelsBelow = 1;
    int m_HideAll = 0;

  private:
    DisplayViewLink& m_View;
};
