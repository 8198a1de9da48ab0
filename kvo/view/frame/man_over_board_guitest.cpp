// Man overboard from the tool bar of the running program: the MOB box in
// the user's hands (its "MOB Help" opens the help text through the shell
// and the box comes back; OK starts), the "M.O.B." waypoint made the
// destination at chart level 9 with signal 13, the command again ending on
// Yes; and the Talking Pilot key, which shows and hides its form.
#include <gtest/gtest.h>
#include <wx/aui/auibar.h>
#include <wx/button.h>
#include <wx/statbox.h>
#include <wx/timer.h>
#include <wx/toplevel.h>

#include <memory>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/alarms/signals.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/prompts/dlg_input_box.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/mob/man_over_board.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/tessel_doc.h"
#include "platform/shell/shell_open.h"
#include "platform/sound/recording_sound.h"
#include "platform/sound/sound_output.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::sound::SoundEvent;

// What signal 13 alone sounds like.
std::vector<SoundEvent> Signal13() {
    auto recorder = std::make_shared<kvo::sound::RecordingSound>();
    const auto previous = kvo::sound::Sound();
    kvo::sound::SetSoundOutput(recorder);
    PlaySignal(13, 1, 0);
    WaitForSignals();
    kvo::sound::SetSoundOutput(previous);
    return recorder->Events();
}

// The box the MOB command shows, as the user saw it.
struct SeenBox {
    std::string title, frame, more_label;
    bool more_shown = false, edit_shown = true;
};

class ManOverBoardGuiTest : public kvo::testing::GuiTest {
  protected:
    void SetUp() override {
        GuiTest::SetUp();
        ASSERT_TRUE(kvo::testing::StartMainFrame(m_Doc, DataRoot(), m_Frame));
        Pump();
        // The demo data root's waypoints, loaded at start, come first.
        m_StartWaypoints = m_Frame->GetActiveView()->m_Waypoints.GetCount();
        // The own position, after the view has read its last one, in the
        // chart's centre.
        g_NMEA.m_Lat = 32.7765;
        g_NMEA.m_Lng = -79.9311;
        int north = 0, east = 0;
        ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
        View().CentreChartAt(north, east);
        Pump();
        kvo::shell::SetOpener(&m_Opener);
        m_PreviousSound = kvo::sound::Sound();
        kvo::sound::SetSoundOutput(m_Sound);
    }
    void TearDown() override {
        WaitForSignals();
        if (m_Frame) m_Frame->Close(true);
        Pump();
        kvo::sound::SetSoundOutput(m_PreviousSound);
        kvo::shell::SetOpener(nullptr);
        g_NMEA.m_OutLeg = OutputLeg{};
        GuiTest::TearDown();
    }
    CTesselView& View() { return *m_Frame->GetActiveView(); }
    // The MOB button of the "KVO Tools" bar, as the bar sends it.
    void ClickMob() {
        wxAuiToolBar* bar = m_Frame->ToolBar(360);
        ASSERT_NE(bar, nullptr);
        ASSERT_NE(bar->FindTool(kCmdManOverBoard), nullptr) << "the bar has its MOB button";
        wxCommandEvent click(wxEVT_TOOL, kCmdManOverBoard);
        click.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(click);
    }
    static void Press(wxWindow* button) {
        wxCommandEvent click(wxEVT_BUTTON, button->GetId());
        click.SetEventObject(button);
        button->GetEventHandler()->ProcessEvent(click);
    }

    CTesselDoc m_Doc;
    CMainFrame* m_Frame = nullptr;
    int m_StartWaypoints = 0;
    kvo::shell::RecordingOpener m_Opener;
    std::shared_ptr<kvo::sound::RecordingSound> m_Sound =
        std::make_shared<kvo::sound::RecordingSound>();
    std::shared_ptr<kvo::sound::SoundOutput> m_PreviousSound;
};

TEST_F(ManOverBoardGuiTest, TheToolBarsMobStartsAfterItsHelpAndEndsOnYes) {
    const std::vector<SoundEvent> signal13 = Signal13();
    const int course_line = g_NavTools.CourseLine;
    g_NavTools.CourseLine = 0;

    // The user's hands: "MOB Help" first, then OK on the box that comes back.
    const kvo::view::ModalAnswerer fixture = *kvo::view::ActiveModalAnswerer();
    kvo::view::SetModalAnswerer(nullptr);
    std::vector<SeenBox> seen;
    size_t helps_when_ok = 99;
    wxTimer timer;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
        CDlgInputBox* box = nullptr;
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* b = dynamic_cast<CDlgInputBox*>(w); b && b->IsModal()) box = b;
        if (!box) return;
        wxWindow* more = box->FindWindow(CDlgInputBox::kIdMore);
        // Each box once: the first is left by its help button.
        if (seen.size() == 1 && m_Opener.requests.empty()) return;
        SeenBox s;
        s.title = box->GetTitle().utf8_string();
        s.frame = dynamic_cast<wxStaticBox*>(box->FindWindow(CDlgInputBox::kIdFrame))
                      ->GetLabel()
                      .utf8_string();
        s.more_label = more->GetLabel().utf8_string();
        s.more_shown = more->IsShown();
        s.edit_shown = box->FindWindow(CDlgInputBox::kIdEdit)->IsShown();
        seen.push_back(s);
        if (seen.size() == 1) {
            Press(more);
        } else {
            timer.Stop();
            helps_when_ok = m_Opener.requests.size();
            Press(box->FindWindow(wxID_OK));
        }
    });
    timer.Start(50);
    ClickMob();
    timer.Stop();
    kvo::view::SetModalAnswerer(fixture);

    ASSERT_EQ(seen.size(), 2u) << "the box came back after its help";
    for (const SeenBox& s : seen) {
        EXPECT_EQ(s.title, "Start 'Man-Over-Board' Navigation");
        EXPECT_EQ(s.frame, "To Begin MOB Scenario");
        EXPECT_EQ(s.more_label, "MOB Help");
        EXPECT_TRUE(s.more_shown);
        EXPECT_FALSE(s.edit_shown) << "the box asks for no text";
    }
    EXPECT_EQ(helps_when_ok, 1u);
    ASSERT_EQ(m_Opener.requests.size(), 1u);
    EXPECT_EQ(m_Opener.requests[0].path, (DataRoot() / "mob.txt").string());
    EXPECT_TRUE(CUtils::FileExists(m_Opener.requests[0].path)) << "the demo data root has it";

    // The "M.O.B." waypoint, the destination, level 9 and signal 13.
    ChartViewModel& view = View();
    ASSERT_TRUE(view.Mob().IsActive());
    ASSERT_EQ(view.m_Waypoints.GetCount(), m_StartWaypoints + 1);
    CWaypoint& w = *view.m_Waypoints.GetWaypointAt(m_StartWaypoints);
    EXPECT_EQ(view.Mob().Waypoint(), &w);
    EXPECT_EQ(w.name, "M.O.B.");
    EXPECT_DOUBLE_EQ(w.lat, 32.7765);
    EXPECT_DOUBLE_EQ(w.lon, -79.9311);
    EXPECT_EQ(w.destination, 1);
    EXPECT_EQ(w.save_in_default, 1);
    EXPECT_EQ(w.autoload, 1);
    EXPECT_EQ(w.alarm, 1);
    EXPECT_DOUBLE_EQ(w.alarm_radius, 50.0);
    EXPECT_EQ(w.clr_back, 0x0000FFu);
    EXPECT_EQ(w.label, 27);
    EXPECT_EQ(w.shape, 32);
    EXPECT_EQ(w.crossed, 1);
    EXPECT_EQ(w.arr_utc, view.Mob().Time());
    EXPECT_EQ(w.note.rfind("Man Over Board :  ", 0), 0u);
    EXPECT_EQ(w.note.size(), std::string("Man Over Board :  ").size() + 24);
    EXPECT_EQ(view.m_Waypoints.GetDestinationWaypoint(nullptr), &w);
    EXPECT_EQ(view.m_Waypoints.GetCurrentWaypoint(), &w);
    const OutputLeg& leg = g_NMEA.m_OutLeg;
    EXPECT_EQ(leg.m_LegDestName, "MOB");
    EXPECT_EQ(leg.m_LegOriginName, "HERE");
    EXPECT_EQ(leg.m_bLegActive, 1);
    EXPECT_DOUBLE_EQ(leg.m_LegDestLat, 32.7765);
    EXPECT_EQ(ovGetLevel(), 9);
    EXPECT_EQ(g_NavTools.CourseLine, 1);
    WaitForSignals();
    const std::vector<SoundEvent> heard = m_Sound->Events();
    ASSERT_GE(heard.size(), signal13.size());
    EXPECT_EQ(std::vector<SoundEvent>(heard.end() - long(signal13.size()), heard.end()), signal13)
        << "signal 13 is the last sound";

    // The chart shows it: the view's picture with it and without it.
    Pump();
    const kvo::raster::Raster with_mob = View().Picture();
    w.deleted = 1;
    view.FullRedraw();
    Pump();
    const kvo::raster::Raster& without_mob = View().Picture();
    int changed = 0;
    for (int y = 0; y < with_mob.Height(); ++y)
        for (int x = 0; x < with_mob.Width(); ++x)
            changed += with_mob.Pixel(x, y) != without_mob.Pixel(x, y);
    EXPECT_GT(changed, 50) << "the MOB symbol is on the chart";
    w.deleted = 0;

    // The command again asks to end: No keeps it, Yes ends it.
    Answer("message box", kvo::view::kResultNo);
    ClickMob();
    EXPECT_TRUE(view.Mob().IsActive());
    Answer("message box", kvo::view::kResultYes);
    ClickMob();
    EXPECT_FALSE(view.Mob().IsActive());
    ASSERT_EQ(Questions().size(), 2u);
    for (const auto& q : Questions()) {
        EXPECT_EQ(q.caption, "Man Over Board");
        EXPECT_EQ(q.text, "End MOB navigating ...");
    }
    EXPECT_EQ(view.m_Waypoints.GetCount(), m_StartWaypoints + 1) << "the waypoint stays";
    EXPECT_EQ(w.destination, 0);
    EXPECT_EQ(w.alarm, 0);
    EXPECT_EQ(leg.m_bLegActive, 0);
    EXPECT_EQ(seen.size(), 2u) << "no start box while ending";
    g_NavTools.CourseLine = course_line;
}

TEST_F(ManOverBoardGuiTest, CancelStartsNothingAndAPendantStartsItWithoutAsking) {
    Answer("Input Box", kvo::view::kResultCancel);
    ClickMob();
    EXPECT_FALSE(View().Mob().IsActive());
    EXPECT_EQ(View().m_Waypoints.GetCount(), m_StartWaypoints);
    ASSERT_EQ(Questions().size(), 1u);
    EXPECT_EQ(Questions()[0].caption, "Start 'Man-Over-Board' Navigation");

    // The running program's hub reaches the view: an instrument's alarm.
    g_NMEA.ReceiveText(hubtest::Sentence("PMOB,4711,1,2"), 1);
    EXPECT_TRUE(View().Mob().IsActive());
    EXPECT_EQ(View().m_Waypoints.GetCount(), m_StartWaypoints + 1);
    EXPECT_EQ(Questions().size(), 1u) << "asked nothing";
}

TEST_F(ManOverBoardGuiTest, TheTalkingPilotKeyTogglesItsForm) {
    // Ctrl+Space, as the accelerator sends it.
    wxCommandEvent key(wxEVT_MENU, kCmdToggleTalkingPilot);
    m_Frame->GetEventHandler()->ProcessEvent(key);
    EXPECT_TRUE(m_Frame->Forms().Shown(FormId::kTalkingPilot));
    EXPECT_EQ(m_Frame->GetPaneText(CMainFrame::kPaneMessage).find("Talking Pilot"),
              std::string::npos);
    m_Frame->GetEventHandler()->ProcessEvent(key);
    EXPECT_FALSE(m_Frame->Forms().Shown(FormId::kTalkingPilot));
}

}  // namespace
