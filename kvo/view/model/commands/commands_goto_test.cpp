// "Goto Absolute Position" on the chart library: the dialog opens on the
// chart's centre, scale and level; OK moves the chart to what it holds, so
// OK without a change leaves the level and the centre where they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "kvo/view/dialogs/goto/goto_position_form.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

// Plays the user at the dialog: the fake window's modal call lets a test edit the form in place
// and choose the result, then the real command acts on that form.
class GotoCommand : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        StartLibrary();
    }
    // Runs Alt+Space with `answer` filling the dialog; the form as it opened.
    GotoPositionForm Run(std::function<void(GotoPositionForm&)> answer, int result) {
        // Copied before `answer` edits the form, so tests see what the command filled in.
        GotoPositionForm opened;
        // The lambda holds references to this call's locals and stays in the fake window
        // afterwards, so each run must set its own before the command.
        m_FakeWindow.run_modal = [&](DialogForm& form) {
            auto& f = dynamic_cast<GotoPositionForm&>(form);
            opened = f;
            answer(f);
            EXPECT_EQ(f.Check(), "");
            return result;
        };
        RunCommand(m_View, {kCmdGotoPosition, CommandSource::kAccelerator});
        return opened;
    }
    static void Centre(double* lat, double* lon) {
        int north = 0, east = 0;
        ovGetHome(&north, &east);
        ovMerc2Degree(north, east, lat, lon);
    }
};

TEST_F(GotoCommand, OkWithoutAChangeKeepsTheLevelAndTheCentre) {
    for (int level : {0, 3, 4, 7, 10}) {
        ovSetLevel(static_cast<short>(level));
        double lat0 = 0, lon0 = 0;
        Centre(&lat0, &lon0);
        const GotoPositionForm opened = Run([](GotoPositionForm&) {}, kvo::view::kResultOk);
        EXPECT_EQ(opened.m_Level, level);
        // The scale is read after the command has run, so this also fails if OK changed it. A
        // library scale of 500 would be expected as "1000".
        EXPECT_EQ(opened.m_Scale,
                  std::to_string(std::clamp(ovGetZoomedDisplayScale(), 1000, 60000000)))
            << level;
        EXPECT_EQ(ovGetLevel(), level);
        double lat = 0, lon = 0;
        Centre(&lat, &lon);
        // The centre passes through whole Mercator units, so it is compared within a tolerance.
        EXPECT_NEAR(lat, lat0, 1e-4) << level;
        EXPECT_NEAR(lon, lon0, 1e-4) << level;
    }
}

TEST_F(GotoCommand, OkMovesToTheTypedPositionAndLevelAndCancelStays) {
    ovSetLevel(5);
    Run(
        [](GotoPositionForm& f) {
            // Lower case must count as south too: 33 degrees 51 minutes gives -33.85.
            f.m_NS = "s";
            f.m_LatDeg = "33";
            f.m_LatMin = "51";
            f.m_LatSec = "0";
            f.m_EW = "E";
            f.m_LonDeg = "151";
            f.m_LonMin = "12";
            f.m_LonSec = "30";
            f.m_Level = 7;  // "LEVEL D"
        },
        kvo::view::kResultOk);
    // The command applies the prefilled scale first, so the chosen level has to win over it.
    EXPECT_EQ(ovGetLevel(), 7);
    double lat = 0, lon = 0;
    Centre(&lat, &lon);
    EXPECT_NEAR(lat, -(33 + 51.0 / 60), 1e-4);
    EXPECT_NEAR(lon, 151 + 12.0 / 60 + 30.0 / 3600, 1e-4);
    EXPECT_TRUE(m_View.m_RedrawChart);

    Run([](GotoPositionForm& f) { f.m_LatDeg = "10"; }, kvo::view::kResultCancel);
    double lat2 = 0, lon2 = 0;
    Centre(&lat2, &lon2);
    // Cancel returns before anything is set; the same whole units convert to identical degrees, so
    // equality is exact.
    EXPECT_DOUBLE_EQ(lat2, lat);
    EXPECT_DOUBLE_EQ(lon2, lon);
    EXPECT_EQ(ovGetLevel(), 7);
}

}  // namespace
