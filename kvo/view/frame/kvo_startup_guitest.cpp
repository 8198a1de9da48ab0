// The program's start-up, frame, tool bars, status panes, chart picture and
// shut-down, driven as the user would but with a modal answerer in place of
// the user's clicks.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/aui/auibar.h>
#include <wx/choice.h>
#include <wx/image.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/alarms/dlg_alarm_options.h"
#include "kvo/view/dialogs/alarms/dlg_dampen.h"
#include "kvo/view/dialogs/talkingpilot/dlg_talking_pilot.h"
#include "kvo/view/frame/kvo_startup.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/commands/command_table.h"
#include "kvo/view/model/commands/toolbar_table.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/dlg_vp.h"
#include "kvo/weather/grib_viewer_form.h"
#include "platform/profile/profile_store.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultCancel;
using kvo::view::kResultOk;

class KvoStartUpTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        std::filesystem::create_directories(Dir() / "program");
        kvo::testing::WriteFileText(Dir() / "program" / "warning.txt", "Use at your own risk.\n");
        // Every start says it is running and asks its questions; the
        // warning is accepted unless a test says otherwise.
        Answer("warning", kResultOk);
        Answer("message box", kResultOk);
    }

    KvoStart Start() { return KvoStartUp({Dir() / "program", 0}); }

    static void Close(KvoStart& start) {
        if (start.frame) start.frame->Close(true);
        Pump();
        start.frame = nullptr;
        // As the application's exit does: the document and the lock go last.
        start.doc.reset();
        start.lock.reset();
    }
};

TEST_F(KvoStartUpTest, OpensTheFrameWithBarsPanesClockAndAChart) {
    KvoStart start = Start();
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    ASSERT_NE(start.frame, nullptr);
    CMainFrame* frame = start.frame;
    EXPECT_TRUE(Asked("Use at your own risk."));  // the warning was put to the user
    EXPECT_TRUE(frame->IsShown());
    EXPECT_EQ(frame->GetMenuBar(), nullptr);
    // The start-up caption, or the ship's data once the first 2 s tick ran
    // (under load it may have); the title is UTF-8 either way.
    const std::string title = frame->GetTitle().utf8_string();
    EXPECT_TRUE(title == "Tidewisp - v9.0.4" ||
                title.ends_with("- Tidewisp - (KVOv9.0.4 by Kestrane)"))
        << title;
    EXPECT_EQ(start.doc->m_Version, "9.0.4");
    EXPECT_TRUE(frame->ShouldMaximise());  // first start: no placement stored
    EXPECT_EQ(kvo::profile::AppProfile().GetInt("Settings\\Windows", "pos_minmax", 0), 1);

    // Six bars, each with its buttons; only the tools bar shows at first.
    for (const ToolBarDef& def : MainFrameToolBars()) {
        wxAuiToolBar* bar = frame->ToolBar(def.resource);
        ASSERT_NE(bar, nullptr) << def.member;
        EXPECT_EQ(bar->GetToolCount(), static_cast<int>(def.buttons.size())) << def.member;
        wxAuiPaneInfo& pane = frame->DockManager().GetPane(bar);
        ASSERT_TRUE(pane.IsOk()) << def.member;
        EXPECT_EQ(pane.IsShown(), def.shown) << def.member;
        EXPECT_TRUE(pane.IsFloatable() && pane.IsDockable()) << def.member;
    }
    EXPECT_EQ(frame->DockManager().GetPane(frame->ToolBar(360)).caption, "KVO Tools");
    EXPECT_EQ(frame->DockManager().GetPane(frame->ToolBar(358)).caption, "Chart Display Toggles");
    ASSERT_NE(frame->RouteCombo(), nullptr);

    wxStatusBar* status = frame->GetStatusBar();
    ASSERT_NE(status, nullptr);
    EXPECT_EQ(status->GetFieldsCount(), 7);

    // The clock runs: the timer's pass writes the PC's UTC time.
    frame->OnTimerAt(1709613000);  // 2024-03-05 04:30:00 UTC
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneClock), "GMT: Tue 05-03-24  04:30.00");
    // The real timer ticks on its own (once a second).
    EXPECT_TRUE(PumpUntil(
        [frame] {
            return frame->GetPaneText(CMainFrame::kPaneClock) != "GMT: Tue 05-03-24  04:30.00";
        },
        30000));
    EXPECT_EQ(frame->GetPaneText(CMainFrame::kPaneClock).rfind("GMT: ", 0), 0u);

    // The chart: drawn by the library, shown in the window, land and sea.
    CTesselView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->Refresh();
    view->Update();
    Pump();
    // Sea is a blue, land a sand colour: each must cover a fair share of the
    // view (the demo home position lies on the coast). On a busy machine the
    // first paint may take a while to reach the window.
    wxImage shot;
    int total = 0, sea = 0, land = 0;
    PumpUntil(
        [&] {
            shot = ScreenShot(view);
            total = shot.IsOk() ? shot.GetWidth() * shot.GetHeight() : 0;
            sea = land = 0;
            const unsigned char* rgb = total ? shot.GetData() : nullptr;
            for (int i = 0; i < total; ++i, rgb += 3) {
                int r = rgb[0], g = rgb[1], b = rgb[2];
                if (b > r + 30 && b > 150) ++sea;
                if (r > b + 30 && g > b + 20 && r > 150) ++land;
            }
            return sea > total / 20 && land > total / 20;
        },
        30000);
    ASSERT_TRUE(shot.IsOk());
    ASSERT_GT(total, 10000);
    EXPECT_GT(sea, total / 20) << "no sea on the chart";
    EXPECT_GT(land, total / 20) << "no land on the chart";
    // What the window shows is what the library drew.
    const kvo::raster::Raster& picture = view->Picture();
    ASSERT_EQ(picture.Width(), shot.GetWidth());
    int same = 0;
    for (int y = 0; y < picture.Height(); y += 37)
        for (int x = 0; x < picture.Width(); x += 41) {
            uint32_t p = picture.Row(y)[x];
            const unsigned char* s = shot.GetData() + 3 * (y * shot.GetWidth() + x);
            same += (s[0] == ((p >> 16) & 0xff) && s[1] == ((p >> 8) & 0xff) && s[2] == (p & 0xff));
        }
    EXPECT_GT(same, 0);

    kvo::chartlib::StartRecording();
    Close(start);
    auto calls = kvo::chartlib::RecordedCalls();
    kvo::chartlib::StopRecording();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "ovClose()"), calls.end());
    // The layout and the placement are kept for the next start.
    EXPECT_TRUE(kvo::profile::AppProfile()
                    .Find(CMainFrame::kDockProfile, CMainFrame::kDockValue)
                    .has_value());
    EXPECT_GT(kvo::profile::AppProfile().GetInt("Settings\\Windows", "pos_right", 0), 0);
}

TEST_F(KvoStartUpTest, TheAlarmsAndDampeningFormsAreMadeHiddenAndOpenByTheirCommand) {
    KvoStart start = Start();
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    CMainFrame* frame = start.frame;
    auto* alarms = dynamic_cast<CDlgAlarmOptions*>(frame->Forms().Window(FormId::kAlarms));
    auto* dampen = dynamic_cast<CDlgDampen*>(frame->Forms().Window(FormId::kDampening));
    ASSERT_NE(alarms, nullptr);
    ASSERT_NE(dampen, nullptr);
    EXPECT_FALSE(alarms->IsShown());
    EXPECT_FALSE(dampen->IsShown());
    CTesselView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->OnCommand(kCmdAlarmsAndSpeech, CommandSource::kToolBar);
    EXPECT_TRUE(alarms->IsShown());
    view->OnCommand(kCmdAlarmsAndSpeech, CommandSource::kToolBar);
    EXPECT_FALSE(alarms->IsShown());
    frame->Forms().Toggle(FormId::kDampening);  // the Tab key's form
    EXPECT_TRUE(dampen->IsShown());
    Close(start);
}

TEST_F(KvoStartUpTest, TheTalkingPilotStartsHiddenWithItsSettingsAndTheAlarmsButtonTogglesIt) {
    kvo::profile::AppProfile().WriteString("Settings\\Quenbry", "timer4", "3");
    KvoStart start = Start();
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    CMainFrame* frame = start.frame;
    auto* pilot = dynamic_cast<CDlgTalkingPilot*>(frame->Forms().Window(FormId::kTalkingPilot));
    auto* alarms = dynamic_cast<CDlgAlarmOptions*>(frame->Forms().Window(FormId::kAlarms));
    ASSERT_NE(pilot, nullptr);
    ASSERT_NE(alarms, nullptr);
    EXPECT_FALSE(pilot->IsShown());
    EXPECT_EQ(g_TalkingPilot.m_Timer.m_nPeriod, 3);
    EXPECT_EQ(g_TalkingPilot.m_Heading.m_SayBefore, "Heading");
    EXPECT_TRUE(pilot->Timer().IsRunning()) << "the channels speak with the form hidden";
    alarms->ClickButton(AlarmOptionsForm::kTalkingPilot);
    EXPECT_TRUE(pilot->IsShown());
    EXPECT_EQ(pilot->GetTitle().utf8_string().rfind("Talking Pilot           [", 0), 0u);
    alarms->ClickButton(AlarmOptionsForm::kTalkingPilot);
    EXPECT_FALSE(pilot->IsShown());
    g_TalkingPilot.m_Timer.m_nPeriod = 4;
    Close(start);
    EXPECT_EQ(kvo::profile::AppProfile().GetString("Settings\\Quenbry", "timer4", ""), "4");
}

// The seven View Panels and the panel menu are made at start-up, each
// switched panel shown; the two-second tick writes the title and the ship's data panel.
TEST_F(KvoStartUpTest, TheViewPanelsAndTheirMenuAreMadeAndFilled) {
    kvo::profile::AppProfile().WriteInt("Settings\\Windows", "VP_SHIP", 1);
    kvo::profile::AppProfile().WriteInt("Settings\\Windows", "VP_MSG", 1);
    KvoStart start = Start();
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    CMainFrame* frame = start.frame;
    CTesselView* view = frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    ASSERT_NE(view->PanelMenuWindow(), nullptr);
    for (int kind = 0; kind < kPanelCount; ++kind) ASSERT_NE(view->PanelWindow(kind), nullptr);
    CDlgVP* messages = view->PanelWindow(kMessagesPanel);
    CDlgVP* ship = view->PanelWindow(kShipPanel);
    EXPECT_EQ(messages->GetTitle().utf8_string(), "Messages");
    EXPECT_EQ(ship->GetTitle().utf8_string(), "Ship's Data");
    EXPECT_TRUE(ship->IsShown());
    EXPECT_TRUE(messages->IsShown());
    view->OnTimer(1999);
    EXPECT_NE(frame->GetTitle().utf8_string().find("Tidewisp - (KVOv9.0.4"), std::string::npos)
        << frame->GetTitle().utf8_string();
    EXPECT_NE(ship->TextArea()->GetValue().utf8_string().find("True"), std::string::npos)
        << ship->TextArea()->GetValue().utf8_string();
    Close(start);
}

TEST_F(KvoStartUpTest, TheDemoHarbourShowsItsStationsBuoysAndPortsOnTheChart) {
    // Home on Charleston at a harbour level, as the README tells.
    auto& profile = kvo::profile::AppProfile();
    profile.WriteInt("Settings", "HomeLat", 3862829);
    profile.WriteInt("Settings", "HomeLon", -8892201);
    profile.WriteInt("Settings", "Level", 9);
    KvoStart start = Start();
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    CTesselView* view = start.frame->GetActiveView();
    ASSERT_NE(view, nullptr);
    view->Refresh();
    view->Update();
    Pump();
    const kvo::raster::Raster& picture = view->Picture();
    auto count = [&picture](uint32_t colour) {
        int n = 0;
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) n += picture.Pixel(x, y) == colour;
        return n;
    };
    EXPECT_GT(count(kvo::raster::Rgb(0, 60, 200)), 20) << "no tide station";
    EXPECT_GT(count(kvo::raster::Rgb(180, 0, 140)), 20) << "no port";
    EXPECT_GT(count(kvo::raster::Rgb(220, 30, 30)), 10) << "no red buoy";
    Close(start);
}

// A user without a profile starts from the data root's starter profile:
// on the demo harbour at level 9, and the profile keeps it.
TEST_F(KvoStartUpTest, AFirstStartOpensOnTheDemoHarbourAtLevelNine) {
    auto& profile = kvo::profile::AppProfile();
    // No file: only the data root the test's fixture gave is held, as a
    // user who just picked the data folder has.
    std::filesystem::remove(profile.path());
    KvoStart start = Start();
    ASSERT_TRUE(start.run) << "exit code " << start.exit_code;
    EXPECT_EQ(ovGetLevel(), 9);
    int north = 0, east = 0;
    ovGetHome(&north, &east);
    EXPECT_NEAR(north, 3862829, 2);
    EXPECT_NEAR(east, -8892201, 2);
    EXPECT_TRUE(std::filesystem::exists(profile.path()));
    EXPECT_EQ(profile.GetInt("Settings", "Level", 0), 9);
    Close(start);
}

TEST_F(KvoStartUpTest, ASecondStartIsRefusedUnlessShiftOrCtrlIsHeld) {
    KvoStart first = Start();
    ASSERT_TRUE(first.run);
    const size_t before = Questions().size();
    KvoStart second = Start();
    EXPECT_FALSE(second.run);
    EXPECT_EQ(second.exit_code, 0);
    EXPECT_EQ(second.frame, nullptr);
    ASSERT_GT(Questions().size(), before);
    EXPECT_EQ(Questions()[before].name, "message box");
    EXPECT_EQ(Questions()[before].text, "KVO is already running.\nHint: [Shift]+OK to ignore.");

    Answer("message box", kResultOk, nullptr, true);  // OK with Shift held
    KvoStart third = Start();
    EXPECT_TRUE(third.run);
    Close(third);
    Close(first);

    // Once the first copy is gone a new start is the only one again.
    Answer("message box", kResultOk);
    const size_t asked = Questions().size();
    KvoStart again = Start();
    EXPECT_TRUE(again.run);
    for (size_t i = asked; i < Questions().size(); ++i)
        EXPECT_EQ(Questions()[i].text.find("already running"), std::string::npos);
    Close(again);
}

TEST_F(KvoStartUpTest, DecliningTheWarningOrMissingItsTextEndsTheProgram) {
    Answer("warning", kResultCancel);
    KvoStart declined = Start();
    EXPECT_FALSE(declined.run);
    EXPECT_EQ(declined.exit_code, 0);
    Pump();

    Answer("warning", kResultOk);
    std::filesystem::remove(Dir() / "program" / "warning.txt");
    KvoStart missing = Start();
    EXPECT_FALSE(missing.run);
    EXPECT_EQ(missing.exit_code, 666);
    EXPECT_TRUE(Asked("Sorry \"Warning.txt\" file not found: "));
    Pump();

    kvo::testing::WriteFileText(Dir() / "program" / "warning.txt.skip", "");
    const size_t asked = Questions().size();
    KvoStart skipped = Start();
    EXPECT_TRUE(skipped.run);
    EXPECT_EQ(Questions().size(), asked) << "a skipped warning asks nothing";
    Close(skipped);
}

TEST_F(KvoStartUpTest, WithoutADataRootTheProgramSaysSoAndEnds) {
    kvo::profile::AppProfile().DeleteValue("", "RootDataPath");
    Answer("folder", kResultCancel);  // the user picks no folder either
    KvoStart start = Start();
    EXPECT_FALSE(start.run);
    EXPECT_EQ(start.exit_code, 667);
    EXPECT_TRUE(Asked("ERROR: Could not find app path.\nStartup will abort."));
}

TEST_F(KvoStartUpTest, AChartLibraryThatCannotStartEndsTheProgramWithCode1) {
    // A data root whose world chart is damaged.
    std::filesystem::path root = Dir() / "root";
    std::filesystem::create_directories(root / "LogFiles");
    std::filesystem::create_directories(root / "DemoCharts");
    kvo::testing::WriteFileText(root / "DemoCharts" / "world-land.kvw", "damaged");
    kvo::profile::AppProfile().WriteString("", "RootDataPath", root.string());
    KvoStart start = Start();
    EXPECT_FALSE(start.run);
    EXPECT_EQ(start.exit_code, 1);
    EXPECT_EQ(start.frame, nullptr);
    ASSERT_FALSE(Questions().empty());
    EXPECT_EQ(Questions().back().text, "Initialization of ORVANE library failed");
    EXPECT_EQ(Questions().back().caption, "Error");
    EXPECT_FALSE(Asked("Use at your own risk."));  // no warning before the chart library stood
    Pump();
}

// A GRIB file named on the command line is copied into the inbox and shown:
// its messages checked, the viewer up with their issue.
TEST_F(KvoStartUpTest, AGribFileNamedOnTheCommandLineIsShown) {
    const std::filesystem::path named = Dir() / "elsewhere" / "forecast.bin";
    std::filesystem::create_directories(named.parent_path());
    std::filesystem::copy_file(
        kvo::testing::SourceDir() / "kvo/weather/testdata/tasman/tasman_wind.grb", named);
    // The viewer is the program's one; its inbox is this test's data root's.
    g_DlgGribViewer.m_Files.m_InboxFolder.clear();
    KvoStart start = KvoStartUp({Dir() / "program", 0}, {named.string()});
    ASSERT_TRUE(start.run);
    EXPECT_TRUE(std::filesystem::exists(DataRoot() / "GRIBS/INBOX/forecast.bin"));
    EXPECT_TRUE(std::filesystem::exists(named)) << "copied, not moved";
    const GribFilesForm& files = g_DlgGribViewer.m_Files;
    int shown = 0;
    for (int slot = 1; slot <= files.m_ItemCount; ++slot) {
        const GribTreeItem item = files.m_Items[static_cast<size_t>(slot)];
        const GribMessage* record = files.m_Tree.Record(item);
        if (!record || record->m_FilePath.find("forecast.bin") == std::string::npos) continue;
        EXPECT_TRUE(files.m_Tree.IsChecked(item)) << slot;
        ++shown;
    }
    EXPECT_EQ(shown, 10) << "wind U and V, five forecasts each";
    EXPECT_TRUE(g_DlgGribViewer.m_Visible);
    EXPECT_EQ(g_DlgGribViewer.m_Settings.m_Animate, 1);
    Close(start);
}

TEST_F(KvoStartUpTest, ADamagedToolBarLayoutFallsBackToTheDefault) {
    const char* layouts[] = {
        "layout2|name=m_wndToolsBar;state=zz;dir=9;layer=-4|name=nothing;|bogus",
        // Sound numbers, but the chart left out: the manager would hide it.
        "layout2|name=m_wndToolsBar;state=2106108;dir=1;layer=10;row=0;pos=0|",
    };
    for (const char* layout : layouts) {
        kvo::profile::AppProfile().WriteString(CMainFrame::kDockProfile, CMainFrame::kDockValue,
                                               layout);
        KvoStart start = Start();
        ASSERT_TRUE(start.run) << layout;
        wxAuiToolBar* tools = start.frame->ToolBar(360);
        ASSERT_NE(tools, nullptr);
        EXPECT_TRUE(start.frame->DockManager().GetPane(tools).IsShown()) << layout;
        wxAuiPaneInfo& chart = start.frame->DockManager().GetPane(start.frame->GetActiveView());
        EXPECT_TRUE(chart.IsOk() && chart.IsShown()) << layout;
        Close(start);
    }
}

}  // namespace
