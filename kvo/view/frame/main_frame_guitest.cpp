// The main frame with its chart view, built as the start-up builds it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/statusbr.h>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/dlg_message_box.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/tessel_doc.h"
#include "kvo/view/model/toolbar_table.h"
#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

void Pump(int rounds = 20) {
    for (int i = 0; i < rounds; ++i) {
        wxYield();
        wxMilliSleep(10);
    }
}

class MainFrameTest : public ::testing::Test {
  protected:
    void SetUp() override {
        kvo::chartlib::ResetForTests();
        kvo::profile::UseAppProfileFile(dir_ / "kvo.ini");
        // Sounds look for their files below the data root: the demo one.
        kvo::profile::AppProfile().WriteString("", "RootDataPath",
                                               (kvo::testing::SourceDir() / "demo").string());
        // Nothing in these tests may wait for a person.
        kvo::view::SetModalAnswerer([](const kvo::view::ModalQuestion& q) {
            ADD_FAILURE() << "unexpected question: " << q.caption << ": " << q.text;
            return kvo::view::ModalAnswer::kCancel;
        });
    }
    void TearDown() override { kvo::view::SetModalAnswerer(nullptr); }
    CMainFrame* Open() {
        doc_.OnNewDocument();
        auto* frame = new CMainFrame(&doc_);
        EXPECT_TRUE(frame->created());
        EXPECT_TRUE(frame->GetActiveView()->OnInitialUpdate(
            (kvo::testing::SourceDir() / "demo").string() + "/"));
        frame->Show();
        Pump();
        return frame;
    }
    static void Close(CMainFrame* frame) {
        frame->Close(true);
        Pump();
    }
    kvo::testing::TempDir dir_;
    CTesselDoc doc_;
};

TEST_F(MainFrameTest, BarsPanesAndNoMenu) {
    CMainFrame* frame = Open();
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    EXPECT_EQ(frame->GetTitle().ToStdString(), "Tidewisp - v9.0.4");
    for (const ToolBarDef& def : MainFrameToolBars()) {
        wxAuiToolBar* bar = frame->ToolBar(def.resource);
        ASSERT_NE(bar, nullptr) << def.member;
        EXPECT_EQ(bar->GetToolCount(), static_cast<int>(def.buttons.size())) << def.member;
        wxAuiPaneInfo& pane = frame->DockManager().GetPane(bar);
        ASSERT_TRUE(pane.IsOk()) << def.member;
        EXPECT_EQ(pane.IsShown(), def.shown) << def.member;
        EXPECT_TRUE(pane.IsFloatable() && pane.IsDockable()) << def.member;
        EXPECT_TRUE(pane.IsToolbar()) << def.member;
    }
    EXPECT_EQ(frame->DockManager().GetPane(frame->ToolBar(360)).caption, "KVO Tools");
    EXPECT_EQ(frame->DockManager().GetPane(frame->ToolBar(263)).caption, "Routing Tools");
    EXPECT_TRUE(frame->DockManager().GetPane(frame->ToolBar(352)).dock_direction ==
                wxAUI_DOCK_LEFT);
    ASSERT_NE(frame->RouteCombo(), nullptr);
    EXPECT_EQ(frame->RouteCombo()->GetParent(), frame->ToolBar(263));

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    ASSERT_EQ(status->GetFieldsCount(), 7);
    // The message pane stretches; the others are as wide as their sizing texts.
    EXPECT_EQ(status->GetStatusWidth(0), -1);
    for (int pane = 1; pane < 7; ++pane) EXPECT_GT(status->GetStatusWidth(pane), 20) << pane;
    EXPECT_GT(status->GetStatusWidth(CMainFrame::kPaneClock),
              status->GetStatusWidth(CMainFrame::kPaneUnits));
    // Fly-by: the mouse over "Zoom In" shows its prompt in the message pane.
    wxAuiToolBar* tools = frame->ToolBar(360);
    wxRect zoom_in = tools->GetToolRect(32922);
    ASSERT_FALSE(zoom_in.IsEmpty());
    wxMouseEvent motion(wxEVT_MOTION);
    motion.SetPosition(zoom_in.GetPosition() + wxPoint(zoom_in.width / 2, zoom_in.height / 2));
    motion.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(motion);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneMessage), "Zoom In [ I ]");
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneMessage), "");

    frame->SetPaneText(CMainFrame::kPaneUnits, "mtrs");
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneUnits), "mtrs");
    Close(frame);
}

TEST_F(MainFrameTest, TimerPassesWriteTheClockAndFireAlarmClocksOnce) {
    CMainFrame* frame = Open();
    g_NavTools.Alarm1.threshold = 630.0f;
    g_NavTools.Alarm1.defs[0].enable = 1;
    g_NavTools.Alarm1Freq = 0;
    g_NavTools.ShipsBell = 1;
    const int64_t t0630 = 1709620200;  // 2024-03-05 06:30:00 UTC
    frame->OnTimerAt(t0630 - 2);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneClock), "GMT: Tue 05-03-24  06:29.58");
    EXPECT_EQ(g_NavTools.Alarm1.defs[0].enable, 1);
    frame->OnTimerAt(t0630 + 1);  // a late tick still crosses 06:30:00
    EXPECT_EQ(g_NavTools.Alarm1.defs[0].enable, 0) << "a single alarm disarms after firing";

    g_NavTools.Alarm1.defs[0].enable = 1;
    g_NavTools.Alarm1Freq = 1;  // daily: stays armed
    frame->OnTimerAt(t0630 + 86400 - 1);
    frame->OnTimerAt(t0630 + 86400);
    EXPECT_EQ(g_NavTools.Alarm1.defs[0].enable, 1);
    g_NavTools.Alarm1.defs[0].enable = 0;
    Close(frame);
}

TEST_F(MainFrameTest, ClosingKeepsLayoutAndPlacementAndClosesTheChartLibrary) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    EXPECT_TRUE(view->chart_library_open());
    // A bar shown and floated by the user comes back so at the next start.
    frame->DockManager().GetPane(frame->ToolBar(358)).Show().Float();
    frame->DockManager().Update();
    Pump();
    kvo::chartlib::StartRecording();
    Close(frame);
    auto calls = kvo::chartlib::RecordedCalls();
    kvo::chartlib::StopRecording();
    auto close = std::find(calls.begin(), calls.end(), "ovClose()");
    ASSERT_NE(close, calls.end());
    EXPECT_NE(std::find(close, calls.end(), "ovgClose()"), calls.end());
    auto& profile = kvo::profile::AppProfile();
    EXPECT_TRUE(profile.Find(CMainFrame::kDockProfile, CMainFrame::kDockValue).has_value());
    EXPECT_GT(profile.GetInt("Settings\\Windows", "pos_right", 0),
              profile.GetInt("Settings\\Windows", "pos_left", 0));
    // The settings were saved with the chart level the library still knew.
    EXPECT_TRUE(profile.Find("Settings", "Level").has_value());

    CMainFrame* again = Open();
    wxAuiPaneInfo& toggles = again->DockManager().GetPane(again->ToolBar(358));
    EXPECT_TRUE(toggles.IsShown());
    EXPECT_TRUE(toggles.IsFloating());
    Close(again);
}

TEST_F(MainFrameTest, TheChartIsDrawnWithLandAndSea) {
    CMainFrame* frame = Open();
    frame->SetSize(1200, 800);
    Pump();
    CTesselView* view = frame->GetActiveView();
    view->Refresh();
    view->Update();
    Pump();
    const kvo::raster::Raster& picture = view->Picture();
    wxSize client = view->GetClientSize();
    ASSERT_EQ(picture.Width(), client.x);
    ASSERT_EQ(picture.Height(), client.y);
    std::map<uint32_t, int> counts;
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) ++counts[picture.Row(y)[x]];
    std::vector<int> shares;
    for (const auto& [colour, n] : counts) shares.push_back(n);
    std::sort(shares.rbegin(), shares.rend());
    int total = picture.Width() * picture.Height();
    ASSERT_GE(shares.size(), 2u);
    EXPECT_GT(shares[0], total / 50);
    EXPECT_GT(shares[1], total / 50);
    Close(frame);
}

}  // namespace
