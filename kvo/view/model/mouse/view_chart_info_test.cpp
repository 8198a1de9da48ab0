// The chart's answers in the view: a right click opens the Cartographic
// Info dialog on the objects there, the info mode's hover fills the
// quick-info pop-up, and "Find a Port or Service" runs its two dialogs.

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/view/dialogs/chartinfo/carto_info_form.h"
#include "kvo/view/dialogs/modal_answerer.h"
#include "kvo/view/dialogs/search/port_services_form.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::viewtest::ViewModelTest;

// The demo's tide station, where its harmonics record puts it.
constexpr double kTideLat = 32.7808, kTideLon = -79.9236;

struct Prompt : UserPrompt {
    bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
        seen.push_back(caption + ": " + text);
        return true;
    }
    std::string ChooseFolder(const std::string&) override { return ""; }
    void RequestQuit(int) override {}
    std::vector<std::string> seen;
};

class ViewChartInfo : public ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        SetUserPrompt(&m_Prompt);
        g_NavTools.Coordinates = 1;
        StartLibrary();
        // The sailor's tide symbols on: the stations are shown, so found.
        m_View.m_ShowTidesCurrents = 1;
        ovSetTidesCurrents(1);
        g_InfoPointLat = g_InfoPointLon = 0;
    }
    void TearDown() override {
        SetUserPrompt(nullptr);
        ViewModelTest::TearDown();
    }
    // The view pixel of a place, with the chart centred on `centre` at `level`.
    kvo::raster::Point PixelOf(double lat, double lon, double centreLat, double centreLon,
                               short level = 10) {
        int n, e;
        ovDegree2Merc(centreLat, centreLon, &n, &e);
        ovHome(n, e);
        ovSetLevel(level);
        ovSetChartRegion(0, 0, 800, 600);
        ovDegree2Merc(lat, lon, &n, &e);
        int x, y;
        ovMerc2Screen(e, n, &x, &y);
        // The library counts y up from the view's bottom.
        return {x, m_FakeWindow.client.bottom - y};
    }
    void RunCommand(int id) { ::RunCommand(m_View, CommandCall{id, CommandSource::kToolBar}); }

    Prompt m_Prompt;
};

TEST_F(ViewChartInfo, ARightClickOnTheTideStationOpensCartographicInfoOnItsObjects) {
    std::string title;
    std::vector<int> codes;
    m_FakeWindow.run_modal = [&](DialogForm& form) {
        auto& info = dynamic_cast<CDlgCartoInfoForm&>(form);
        title = info.m_Title;
        for (int i = 0; i < info.m_ObjectCount; ++i) codes.push_back(info.m_Objects[i].code);
        // The dialog's own place is the click's.
        EXPECT_NEAR(info.m_InfoLat, kTideLat, 1e-3);
        EXPECT_NEAR(info.m_InfoLon, kTideLon, 1e-3);
        return kvo::view::kResultOk;
    };
    m_View.OnRButtonDown(PixelOf(kTideLat, kTideLon, kTideLat, kTideLon));
    ASSERT_EQ(m_FakeWindow.dialogs, std::vector<std::string>{"Cartographic Info"});
    EXPECT_NE(std::find(codes.begin(), codes.end(), 242), codes.end());
    EXPECT_EQ(title.rfind("Found: " + std::to_string(codes.size()) + " Chart Objects at ", 0), 0u)
        << title;
    EXPECT_NE(title.find("32"), std::string::npos);
    EXPECT_NEAR(g_InfoPointLat, kTideLat, 1e-3);
    EXPECT_NEAR(g_InfoPointLon, kTideLon, 1e-3);
    EXPECT_TRUE(m_Prompt.seen.empty());
}

TEST_F(ViewChartInfo, ARightClickWhereNothingLiesSaysSoAndOpensNothing) {
    // The open Atlantic, far from the harbour, at the harbour's level.
    m_View.OnRButtonDown(PixelOf(31.0, -77.0, 31.0, -77.0, 10));
    EXPECT_TRUE(m_FakeWindow.dialogs.empty());
    EXPECT_EQ(m_Prompt.seen, std::vector<std::string>{"Sorry: No info in this point"});
}

TEST_F(ViewChartInfo, TheInfoModeShowsTheObjectsUnderASteadyPointerAndHidesOverWater) {
    RunCommand(kCmdEnableInfoMode);
    ASSERT_EQ(m_View.m_Mode, kModeInfo);
    EXPECT_TRUE(UpdateCommand(m_View, kCmdEnableInfoMode).checked);
    const kvo::raster::Point at = PixelOf(kTideLat, kTideLon, kTideLat, kTideLon);
    // The first move there only anchors the hover (a large move) ...
    m_View.ShowHoverInfo(at);
    EXPECT_FALSE(m_FakeWindow.quick_info_shown);
    // ... a small one shows the pop-up beside the anchor.
    m_View.ShowHoverInfo({at.x + 1, at.y + 1});
    ASSERT_TRUE(m_FakeWindow.quick_info_shown);
    EXPECT_EQ(m_FakeWindow.quick_info_caption.rfind("Objects at ", 0), 0u);
    EXPECT_EQ(m_FakeWindow.quick_info_anchor, at);
    EXPECT_NE(m_View.m_QuickInfo.m_Text.find("Click for Prediction Graph"), std::string::npos);
    // Open water: the pop-up goes.
    const kvo::raster::Point water = PixelOf(31.0, -77.0, 31.0, -77.0);
    m_View.ShowHoverInfo(water);
    m_View.ShowHoverInfo({water.x + 1, water.y});
    EXPECT_FALSE(m_FakeWindow.quick_info_shown);
    // Leaving the mode hides it too and hover does nothing more.
    RunCommand(kCmdEnableInfoMode);
    EXPECT_EQ(m_View.m_Mode, kModeNormal);
    m_View.ShowHoverInfo(at);
    m_View.ShowHoverInfo({at.x + 1, at.y + 1});
    EXPECT_FALSE(m_FakeWindow.quick_info_shown);
}

TEST_F(ViewChartInfo, AnInfoModeClickHidesThePopUpAndOpensTheObjectsThere) {
    m_FakeWindow.run_modal = [](DialogForm&) { return int{kvo::view::kResultOk}; };
    const kvo::raster::Point at = PixelOf(kTideLat, kTideLon, kTideLat, kTideLon);
    // Outside the info mode the click re-centres the chart and opens nothing.
    m_View.OnLButtonDown(at);
    EXPECT_TRUE(m_FakeWindow.dialogs.empty());
    RunCommand(kCmdEnableInfoMode);
    m_FakeWindow.quick_info_shown = true;
    m_View.OnLButtonDown(at);
    EXPECT_FALSE(m_FakeWindow.quick_info_shown);
    EXPECT_EQ(m_FakeWindow.dialogs, std::vector<std::string>{"Cartographic Info"});
}

TEST_F(ViewChartInfo, FindAPortOrServiceRunsTheChooserThenTheListOfTheChosenService) {
    int north, east;
    ovDegree2Merc(32.7600, -79.9000, &north, &east);
    ovHome(north, east);
    ovSetLevel(9);
    std::vector<std::string> rows;
    m_FakeWindow.run_modal = [&](DialogForm& form) {
        if (auto* chooser = dynamic_cast<CDlgPortServicesForm*>(&form)) {
            chooser->OnButton(CDlgPortServicesForm::kFirstButtonId);  // harbour master
            return int{kvo::view::kResultOk};
        }
        auto& list = dynamic_cast<CDlgBestMatchesForm&>(form);
        list.OnInitDialog(700);
        for (const auto& row : list.m_Rows) rows.push_back(row[1]);
        return int{kvo::view::kResultCancel};
    };
    const int redraws = m_FakeWindow.invalidated;
    RunCommand(kCmdFindAPortOrService);
    EXPECT_EQ(m_FakeWindow.dialogs, (std::vector<std::string>{"Port Services", "Best Matches"}));
    EXPECT_FALSE(rows.empty());
    EXPECT_GT(m_FakeWindow.invalidated, redraws);
}

TEST_F(ViewChartInfo, AChooserClosedWithoutAServiceSearchesNothing) {
    m_FakeWindow.run_modal = [](DialogForm&) { return int{kvo::view::kResultCancel}; };
    RunCommand(kCmdFindAPortOrService);
    EXPECT_EQ(m_FakeWindow.dialogs, std::vector<std::string>{"Port Services"});
}

}  // namespace
