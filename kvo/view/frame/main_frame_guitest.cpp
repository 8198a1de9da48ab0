// The main frame with its chart view, built as the start-up builds it.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/statusbr.h>

#include <cstdio>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/commands/toolbar_table.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

class MainFrameTest : public kvo::testing::GuiTest {
  protected:
    CMainFrame* Open() {
        m_Doc.OnNewDocument();
        auto* frame = new CMainFrame(&m_Doc);
        EXPECT_TRUE(frame->created());
        EXPECT_TRUE(frame->GetActiveView()->OnInitialUpdate(DataRoot().string() + "/"));
        frame->Show();
        EXPECT_TRUE(kvo::testing::FinishStartUp(*frame->GetActiveView()));
        Pump();
        return frame;
    }
    static void Close(CMainFrame* frame) {
        frame->Close(true);
        Pump();
    }
    // A click on a tool-bar button, as the bar sends it.
    static void Click(CMainFrame* frame, int resource, int id) {
        wxAuiToolBar* bar = frame->ToolBar(resource);
        ASSERT_NE(bar, nullptr);
        wxCommandEvent click(wxEVT_TOOL, id);
        click.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(click);
    }
    CTesselDoc m_Doc;
};

TEST_F(MainFrameTest, BarsPanesAndNoMenu) {
    CMainFrame* frame = Open();
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    // The start-up caption, or the ship's data once the first 2 s tick ran
    // (under load it may have); the title is UTF-8 either way.
    const std::string title = frame->GetTitle().utf8_string();
    EXPECT_TRUE(title == "Tidewisp - v9.0.4" ||
                title.ends_with("- Tidewisp - (KVOv9.0.4 by Kestrane)"))
        << title;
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
    // Leaving the bar, the pane shows the last message again.
    PostMessagesPanel("Port1: COM1:4800 (Open OK)\n");
    wxMouseEvent leave(wxEVT_LEAVE_WINDOW);
    leave.SetEventObject(tools);
    tools->GetEventHandler()->ProcessEvent(leave);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneMessage), "Port1: COM1:4800 (Open OK)");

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
    EXPECT_TRUE(view->ChartLibraryOpen());
    // A bar shown and floated by the user comes back so at the next start.
    frame->DockManager().GetPane(frame->ToolBar(358)).Show().Float();
    frame->DockManager().Update();
    Pump();
    // "Canvas Win" keeps the chart view's rectangle on the screen.
    const wxRect canvas = view->GetScreenRect();
    char kept[64];
    std::snprintf(kept, sizeof kept, "%05i %05i %05i %05i", canvas.x, canvas.x + canvas.width,
                  canvas.y, canvas.y + canvas.height);
    ASSERT_GT(canvas.x + canvas.y, 0) << "the view lies inside its frame";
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
    EXPECT_EQ(profile.GetString("Settings\\GRIBS\\WindowPos", "Canvas Win", ""), kept);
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

namespace {

// Every button's tip and fly-by prompt come from the command table.
TEST_F(MainFrameTest, ButtonsCarryTheirCommandsPromptsAndToggleStyle) {
    CMainFrame* frame = Open();
    for (const ToolBarDef& def : MainFrameToolBars()) {
        wxAuiToolBar* bar = frame->ToolBar(def.resource);
        for (const ToolButtonDef& b : def.buttons) {
            if (b.id == kToolSeparator || b.id == kCmdRouteCombo) continue;
            wxAuiToolBarItem* item = bar->FindTool(b.id);
            ASSERT_NE(item, nullptr) << b.id;
            EXPECT_EQ(item->GetShortHelp().utf8_string(), CommandToolTip(b.id)) << b.id;
            EXPECT_EQ(item->GetLongHelp().utf8_string(), CommandPrompt(b.id)) << b.id;
            EXPECT_EQ(item->GetKind() == wxITEM_CHECK, FindCommand(b.id)->check_button) << b.id;
        }
    }
    Close(frame);
}

// A button not built yet says so once, in the status bar while the
// Messages panel is not built, and on standard error; a second click says
// nothing more.
TEST_F(MainFrameTest, AButtonNotBuiltSaysSoOnceInTheStatusBar) {
    CMainFrame* frame = Open();
    // No events are pumped in between: the view's timers say their own
    // notices when they tick.
    ::testing::internal::CaptureStderr();
    Click(frame, 128, kCmdFileOpen);
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneMessage),
              "Not built yet: opening a document (Open).");
    frame->SetPaneText(CMainFrame::kPaneMessage, "");
    Click(frame, 128, kCmdFileOpen);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneMessage), "") << "said once";
    size_t said = 0;
    for (size_t at = err.find("opening a document (Open)"); at != std::string::npos;
         at = err.find("opening a document (Open)", at + 1))
        ++said;
    EXPECT_EQ(said, 1u) << "one line on standard error: " << err;
    Close(frame);
}

// A built toggle acts on the chart view, and the update-UI pass shows its
// button checked; the perspective controls are enabled with the perspective.
TEST_F(MainFrameTest, BuiltButtonsActAndTheUpdatePassShowsTheirState) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    view->m_MixingLevels = 0;
    Click(frame, 358, kCmdMixChartLevels);
    EXPECT_EQ(view->m_MixingLevels, 1);
    Pump(5);  // the tool bars ask for their state when idle
    EXPECT_TRUE(frame->ToolBar(358)->GetToolToggled(kCmdMixChartLevels));
    EXPECT_FALSE(frame->ToolBar(361)->GetToolEnabled(kCmdRotateViewClockwise));

    // The perspective button raises its bar and enables its controls.
    Click(frame, 358, kCmdPerspectiveView);
    Pump(5);
    EXPECT_TRUE(frame->ToolBarShown(361));
    EXPECT_TRUE(frame->ToolBar(361)->GetToolEnabled(kCmdRotateViewClockwise));
    Click(frame, 361, kCmdEndPerspectiveMode);
    Pump(5);
    EXPECT_FALSE(frame->ToolBarShown(361));
    Close(frame);
}

// Keys reach the view's key tables: F2 raises the Chart Levels bar.
TEST_F(MainFrameTest, KeysReachTheChartView) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    view->m_TbChartLevels = 0;
    ASSERT_FALSE(frame->ToolBarShown(352));
    wxKeyEvent key(wxEVT_KEY_DOWN);
    key.m_keyCode = WXK_F2;
    key.SetEventObject(view);
    view->GetEventHandler()->ProcessEvent(key);
    Pump(5);
    EXPECT_TRUE(frame->ToolBarShown(352));
    EXPECT_EQ(view->m_TbChartLevels, 1);
    Close(frame);
}

}  // namespace

namespace {

// The frame's registry makes each form's window hidden at start-up; the
// command shows and hides it and its button follows.
TEST_F(MainFrameTest, ModelessFormsAreMadeHiddenAndToggledByTheirCommand) {
    m_Doc.OnNewDocument();
    auto* frame = new CMainFrame(&m_Doc);
    wxWindow* made = nullptr;
    frame->Forms().Register(FormId::kAlarms, [&made](wxWindow* parent) {
        made = new wxFrame(parent, wxID_ANY, "Alarms");
        return made;
    });
    ASSERT_TRUE(frame->GetActiveView()->OnInitialUpdate(DataRoot().string() + "/"));
    frame->Show();
    ASSERT_TRUE(kvo::testing::FinishStartUp(*frame->GetActiveView()));
    Pump();
    ASSERT_NE(made, nullptr);
    EXPECT_FALSE(made->IsShown());
    Click(frame, 360, kCmdAlarmsAndSpeech);
    EXPECT_TRUE(made->IsShown());
    Pump(5);  // the tool bars ask for their state when idle
    EXPECT_TRUE(frame->ToolBar(360)->GetToolToggled(kCmdAlarmsAndSpeech));
    Click(frame, 360, kCmdAlarmsAndSpeech);
    EXPECT_FALSE(made->IsShown());
    // The Talking Pilot and Race Start have their windows: Ctrl+Space and S
    // show them, and again hide them.
    frame->Forms().Toggle(FormId::kTalkingPilot);
    EXPECT_TRUE(frame->Forms().Shown(FormId::kTalkingPilot));
    frame->Forms().Toggle(FormId::kTalkingPilot);
    EXPECT_FALSE(frame->Forms().Shown(FormId::kTalkingPilot));
    frame->Forms().Toggle(FormId::kRaceStart);
    EXPECT_TRUE(frame->Forms().Shown(FormId::kRaceStart));
    frame->Forms().Toggle(FormId::kRaceStart);
    EXPECT_FALSE(frame->Forms().Shown(FormId::kRaceStart));
    Close(frame);
}

}  // namespace
