/*
 * Carries the coverage-border choices from the view into the form and back. BeforeRun loads the
 * members, the buttons change only those, and AfterRun writes them to the view, tells the library
 * and asks for a redraw.
 */
#include "kvo/view/dialogs/display/coverage_borders_form.h"

#include "chartlib/ovlib.h"
#include "kvo/view/dialogs/display/display_view_link.h"

const std::vector<const char*>& CDlgCoverageBordersForm::LevelLabels() {
    static const std::vector<const char*> labels = {"Level A", "Level B", "Level C", "Level D",
                                                    "Level E", "Level F", "Level G"};
    return labels;
}

CDlgCoverageBordersForm::CDlgCoverageBordersForm(DisplayViewLink& view) : m_View(view) {}

void CDlgCoverageBordersForm::BeforeRun() {
    const ChartViewStoredValues& v = m_View.DisplaySettings();
    // A mode flag other than 1 counts as automatic.
    m_Manual = v.m_CoverageFlags[0] == 1 ? 1 : 0;
    for (int i = 0; i < 7; ++i) m_Level[i] = v.m_CoverageFlags[i + 1];
    m_LevelsBelow = v.m_CoverageFlags[8];
    // The form keeps the opposite of the view's switch; AfterRun turns it back.
    m_HideAll = v.m_ShowBoundingBoxes ? 0 : 1;
}

void CDlgCoverageBordersForm::OnAllOff() {
    for (int& level : m_Level) level = 0;
}

void CDlgCoverageBordersForm::OnAllOn() {
    for (int& level : m_Level) level = 1;
}

void CDlgCoverageBordersForm::AfterRun() {
    ChartViewStoredValues& v = m_View.DisplaySettings();
    v.m_CoverageFlags[0] = m_Manual;
    for (int i = 0; i < 7; ++i) v.m_CoverageFlags[i + 1] = m_Level[i] ? 1 : 0;
    // One digit in the profile.
    v.m_CoverageFlags[8] = m_LevelsBelow < 0 ? 0 : m_LevelsBelow > 9 ? 9 : m_LevelsBelow;
    v.m_ShowBoundingBoxes = m_HideAll ? 0 : 1;
    ovSetBoundings(v.m_ShowBoundingBoxes);
    // The redraw flag is set before the paint is asked for, so that paint draws the chart afresh.
    m_View.SetRedrawChart();
    m_View.InvalidateView();
}
