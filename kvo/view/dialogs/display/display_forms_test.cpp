/*
 * Drives the night-mode, depth-shading and coverage-borders forms without a window. RecordingView
 * stands in for the chart view: the tests set its settings, call the form as a window would, then
 * check the settings and the ordered list of calls the form made. Calls to the chart library are
 * checked the same way, between StartRecording and RecordedCalls. Several tests carry the band or
 * the flags on from one step to the next, so their steps cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_prompt.h"
#include "kvo/core/util/system_colours.h"
#include "kvo/view/dialogs/display/coverage_borders_form.h"
#include "kvo/view/dialogs/display/depth_shading_form.h"
#include "kvo/view/dialogs/display/display_test_support.h"
#include "kvo/view/dialogs/display/night_mode_form.h"
#include "platform/profile/profile_store.h"
#include "platform/raster/raster.h"
#include "platform/shell/shell_open.h"
#include "testing/test_support.h"

namespace {

using kvo::raster::Rgb;
using Strings = std::vector<std::string>;
using displaytest::RecordingView;

// Each test gets its own temporary folder, prompt and view. The program path and the profile file
// are program-wide and are pointed into that folder, so a test does not touch the real ones.
class DisplayForms : public ::testing::Test {
  protected:
    DisplayForms() {
        std::filesystem::create_directories(dir / "LogFiles");
        kvo::util::SetProgramPathForTests((dir / "KVO").string());
        kvo::profile::UseAppProfileFile(dir / "kvo.ini");
        kvo::chartlib::ResetForTests();
        // The level that the first radio stands for, so a form opened on it checks radio 0.
        view.settings.m_NightLevel = 120;
    }
    ~DisplayForms() override {
        // Ends a recording that a test has left running, as the slider and coverage tests do.
        kvo::chartlib::StopRecording();
        kvo::util::SetProgramPathForTests("");
    }
    // Declared first and so destroyed last, after the prompt and the view.
    kvo::testing::TempDir dir;
    RecordingPrompt prompt;
    RecordingView view;
};

// Level and scheme reach the view as soon as they are picked. Cancel has to restore the values
// from before the form opened, while OK leaves the last picks in place.
TEST_F(DisplayForms, NightLevelsAndSchemesActAtOnceAndCancelGivesThemBack) {
    CDlgNightModeForm form(view);
    form.OnInitDialog();
    EXPECT_EQ(form.m_LevelRadio, 0);  // 120: "&0ff"
    EXPECT_EQ(form.m_SchemeRadio, 0);

    form.OnLevel(9);  // "&9"
    // The levels checked in this test fit 120 - 12 * n: radio 0 is 120, radio 4 is 72 and radio 9
    // is 12.
    EXPECT_EQ(view.settings.m_NightLevel, 12);
    EXPECT_EQ(view.settings.m_Palette, 3);
    form.OnScheme(2);  // "Red"
    EXPECT_EQ(view.scheme, 2);
    EXPECT_EQ(AppliedWindowColours(), NightColourSchemes()[2]);
    EXPECT_EQ(view.panels[DisplayViewLink::kDestinationPanel], Rgb(128, 40, 40));
    EXPECT_EQ(view.panels[DisplayViewLink::kTargetsPanel], Rgb(192, 192, 192));
    EXPECT_EQ(view.panels[DisplayViewLink::kNavigationPanel], Rgb(128, 170, 170));
    // The same three calls come twice, once for OnLevel and once for OnScheme; the repaint is
    // immediate so that the pick is seen at once.
    EXPECT_EQ(view.calls, (Strings{"destination panel", "redraw", "repaint", "destination panel",
                                   "redraw", "repaint"}));

    // Leaves only the calls made by Cancel in the list.
    view.calls.clear();
    form.OnEnd(false);  // Cancel
    EXPECT_EQ(view.settings.m_NightLevel, 120);
    EXPECT_EQ(view.settings.m_Palette, 0);
    EXPECT_EQ(view.scheme, 0);
    EXPECT_EQ(AppliedWindowColours(), NightColourSchemes()[0]);
    EXPECT_EQ(view.panels[DisplayViewLink::kTargetsPanel], Rgb(255, 255, 255));
    EXPECT_FALSE(view.wind_night);
    // Cancel asks for an ordinary paint instead of an immediate one.
    EXPECT_EQ(view.calls, (Strings{"redraw", "invalidate"}));

    // OK keeps the choice.
    CDlgNightModeForm again(view);
    again.OnScheme(3);
    again.OnLevel(4);
    again.OnEnd(true);
    EXPECT_EQ(view.scheme, 3);
    EXPECT_EQ(view.settings.m_NightLevel, 72);
    EXPECT_EQ(view.panels[DisplayViewLink::kTargetsPanel], Rgb(100, 100, 100));
    EXPECT_TRUE(view.wind_night);
}

TEST_F(DisplayForms, ALevelThatIsNoStepChecksNoRadioAndTheSchemesDiffer) {
    // 50 falls between the steps 48 and 60, so no radio matches it.
    view.settings.m_NightLevel = 50;
    CDlgNightModeForm form(view);
    form.OnInitDialog();
    EXPECT_EQ(form.m_LevelRadio, -1);
    const auto& schemes = NightColourSchemes();
    // An ASSERT, because the checks below index up to entry 3.
    ASSERT_EQ(schemes.size(), 4u);
    // Starts at 1: the three night schemes are compared with each other, not with the normal one.
    for (size_t a = 1; a < 4; ++a)
        for (size_t b = a + 1; b < 4; ++b) EXPECT_NE(schemes[a], schemes[b]);
    // Red: the window text is red on a dark window.
    EXPECT_EQ(kvo::raster::GreenOf(schemes[2][8]), 0);
    // Entry 8 is the window text and entry 5 the window behind it.
    EXPECT_GT(kvo::raster::RedOf(schemes[2][8]), kvo::raster::RedOf(schemes[2][5]));
}

// The first call finds no theme file and only reports that. The second finds the one written in
// between, reports its name and passes its path to the shell opener.
TEST_F(DisplayForms, TheThemeFileIsLookedForAndOpenedThroughTheShell) {
    kvo::shell::RecordingOpener opener;
    kvo::shell::SetOpener(&opener);
    CDlgNightModeForm form(view);
    form.OnCustom();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0],
              "Customise Windows Theme: No Window's Theme file found in KVO folder");
    EXPECT_TRUE(opener.requests.empty());

    // The program path is dir / "KVO", so this is the program's own folder.
    kvo::testing::WriteFileText(dir / "Night.theme", "[Control Panel\\Colors]\n");
    form.OnCustom();
    ASSERT_EQ(prompt.messages.size(), 2u);
    // rfind with position 0 matches only at the start, so the rest of the message is left open.
    EXPECT_EQ(prompt.messages[1].rfind("Customise Windows Theme: \"Night.theme\"\n\n", 0), 0u);
    ASSERT_EQ(opener.requests.size(), 1u);
    EXPECT_EQ(opener.requests[0].path, (dir / "Night.theme").string());
    // The opener is a local of this test; the global pointer must not outlive it.
    kvo::shell::SetOpener(nullptr);
}

TEST_F(DisplayForms, TheDepthSliderFollowsTheBand) {
    ChartViewStoredValues& v = view.settings;
    v.m_DepthShadeMin = 5;
    v.m_DepthShadeDuz = 20;
    CDlgDepthShadingForm form(view);
    // The text from before the first Refresh.
    EXPECT_EQ(form.m_BandText, "(metres)");
    form.Refresh();
    EXPECT_EQ(form.slider().maximum, 50);
    EXPECT_EQ(form.slider().tick, 5);
    EXPECT_EQ(form.slider().position, 12);
    EXPECT_EQ(form.m_BandText, "Depth shade to: 20");
    EXPECT_EQ(form.m_ScaleText, "50");  // the scale it shows now
    EXPECT_EQ(form.m_LowText, "5");

    struct Case {
        int high;
        int maximum;
        int tick;
    };
    // The highs sit on the edges of the scales: 10 is the last on the smallest one, and 11, 51,
    // 201 and 1001 are the first on each larger one.
    for (const Case& c : {Case{10, 10, 1}, Case{11, 50, 5}, Case{51, 200, 10}, Case{201, 1000, 50},
                          Case{1001, 10000, 1000}}) {
        v.m_DepthShadeMin = 0;
        v.m_DepthShadeDuz = c.high;
        form.Refresh();
        EXPECT_EQ(form.slider().maximum, c.maximum) << c.high;
        EXPECT_EQ(form.slider().tick, c.tick) << c.high;
        EXPECT_EQ(form.m_ScaleText, std::to_string(c.maximum));
    }

    v.m_DepthShadeMin = 10;
    v.m_DepthShadeDuz = 20;
    form.OnHighlight(true);
    EXPECT_EQ(v.m_DepthShadeOn, 1);
    EXPECT_EQ(form.m_BandText, "Highlight Band : 10 - 20");
}

// One band is pushed through the slider messages in turn; most expectations start from the band
// the step before left.
TEST_F(DisplayForms, SliderMessagesMoveTheBandAndKeepItInOrder) {
    ChartViewStoredValues& v = view.settings;
    CDlgDepthShadingForm form(view);
    auto band = [&] {
        return std::to_string(v.m_DepthShadeMin) + "-" + std::to_string(v.m_DepthShadeDuz);
    };

    v.m_DepthShadeMin = 10;
    v.m_DepthShadeDuz = 30;
    form.Refresh();
    kvo::chartlib::StartRecording();
    form.OnHScroll(CDlgDepthShadingForm::kLineDown, 0);
    EXPECT_EQ(band(), "10-25");
    EXPECT_EQ(kvo::chartlib::RecordedCalls(),
              (Strings{"ovSetDepareColoringRange(0,10,25)", "ovSetRefDepth(25)"}));
    // 25 times five sixths is 20.83, cut to 20; the next step cuts 8.33 to 8.
    form.OnHScroll(CDlgDepthShadingForm::kLineDown, 0);
    EXPECT_EQ(band(), "10-20");
    form.OnHScroll(CDlgDepthShadingForm::kLineUp, 0);
    EXPECT_EQ(band(), "8-20");

    // The thumb let go at 30 with the band 10-20: the band's middle moves there.
    v.m_DepthShadeMin = 10;
    // The shift is measured from the band last refreshed. Without this call that would still be 8
    // to 20 with middle 14, and the result would be 26 to 36.
    form.Refresh();
    form.OnHScroll(CDlgDepthShadingForm::kThumbPosition, 30);
    EXPECT_EQ(band(), "25-35");
    // Moved below 0: both ends stop at 0.
    form.OnHScroll(CDlgDepthShadingForm::kThumbPosition, 0);
    // The middle was 30, so both ends drop by 30: 35 becomes 5, and 25 would be -5 and stops at 0.
    EXPECT_EQ(band(), "0-5");

    // Clicks in the channel: left of the thumb sets the shallow end, right
    // the deep one (the scale is 10 here).
    v.m_DepthShadeMin = 2;
    v.m_DepthShadeDuz = 8;
    form.Refresh();
    form.OnHScroll(CDlgDepthShadingForm::kPageUp, 0, 0.35);
    // 0.35 of the scale of 10 is 3.5, cut to 3.
    EXPECT_EQ(band(), "3-8");
    form.OnHScroll(CDlgDepthShadingForm::kPageDown, 0, 0.9);
    EXPECT_EQ(band(), "3-9");

    // The deep end shrunk below the shallow one takes it along: never a
    // band from 18 to 16.
    v.m_DepthShadeMin = 18;
    v.m_DepthShadeDuz = 20;
    form.Refresh();
    form.OnHScroll(CDlgDepthShadingForm::kLineDown, 0);
    EXPECT_EQ(band(), "16-16");

    // Dragging and the ends of the slider change nothing.
    kvo::chartlib::StopRecording();
    // Recording starts anew, so the list covers just the two messages below.
    kvo::chartlib::StartRecording();
    form.OnHScroll(CDlgDepthShadingForm::kThumbTrack, 3);
    form.OnHScroll(CDlgDepthShadingForm::kTop, 0);
    EXPECT_EQ(band(), "16-16");
    EXPECT_TRUE(kvo::chartlib::RecordedCalls().empty());
}

TEST_F(DisplayForms, CoverageBordersHideAllAndTheModes) {
    ChartViewStoredValues& v = view.settings;
    // "001001110" as the profile's default gives these flags.
    const int defaults[9] = {0, 0, 0, 1, 0, 0, 1, 1, 1};
    std::copy(std::begin(defaults), std::end(defaults), v.m_CoverageFlags);
    v.m_ShowBoundingBoxes = 1;
    CDlgCoverageBordersForm form(view);
    form.BeforeRun();
    EXPECT_EQ(form.m_Manual, 0);
    // Level index 2 is flag 3, because flag 0 holds the mode.
    EXPECT_EQ(form.m_Level[2], 1);  // C
    EXPECT_EQ(form.m_LevelsBelow, 1);
    EXPECT_TRUE(form.ControlsEnabled());

    form.m_HideAll = 1;  // "Hide All" on, read from its control
    EXPECT_FALSE(form.ControlsEnabled());
    form.m_HideAll = 0;
    EXPECT_TRUE(form.ControlsEnabled());

    form.OnManual();
    form.OnAllOn();
    form.m_LevelsBelow = 15;  // more than one digit holds
    // Started just before AfterRun, which makes a single library call.
    kvo::chartlib::StartRecording();
    form.AfterRun();
    EXPECT_EQ(v.m_CoverageFlags[0], 1);
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(v.m_CoverageFlags[i], 1);
    EXPECT_EQ(v.m_CoverageFlags[8], 9);
    EXPECT_EQ(kvo::chartlib::RecordedCalls(), (Strings{"ovSetBoundings(1)"}));
    EXPECT_EQ(view.calls, (Strings{"redraw", "invalidate"}));

    // Hidden boxes: the view's switch follows "Hide All".
    v.m_ShowBoundingBoxes = 0;
    form.BeforeRun();
    EXPECT_EQ(form.m_HideAll, 1);
    form.OnAllOff();
    form.AfterRun();
    EXPECT_EQ(v.m_ShowBoundingBoxes, 0);
    // The levels are written even while the boxes are hidden; this flag was 1 after the first run.
    EXPECT_EQ(v.m_CoverageFlags[3], 0);
}

}  // namespace
