// The targets on the running chart view: the receiver log's ships painted
// at the pixels of gpsd's positions, the hovered target selected with its
// ring and CPA geometry, the one-second pass that moves a target without a
// chart redraw, the manual target picked on the chart by clicks, and the
// "Chart TARGETS" command with its friends run.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/image.h>
#include <wx/tooltip.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/view_conversions.h"
#include "kvo/hub/hub.h"
#include "kvo/targets/target_draw.h"
#include "kvo/targets/targets.h"
#include "kvo/view/chart/quick_info_window.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/dialogs/targets/dlg_manual_target.h"
#include "kvo/view/dialogs/targets/dlg_radar.h"
#include "kvo/view/dialogs/targets/friends_form.h"
#include "kvo/view/dialogs/targets/manual_target_form.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/model/commands/command_ids.h"
#include "kvo/view/model/panels/view_data_panels.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/panel_menu.h"
#include "kvo/view/panels/view_panel.h"
#include "kvo/view/targets/ais_log_reference.h"
#include "kvo/view/targets/target_layer.h"
#include "testing/gui_fixture.h"

namespace {

using kvo::view::kResultOk;

class TargetsOnChartTest : public kvo::testing::ChartFrameGuiTest {
  protected:
    void SetUp() override {
        g_NMEA.ClearTargets();
        ChartFrameGuiTest::SetUp();
        g_TargetDisplay.TRGTSshowall = 1;
        g_NavTools.ShowTargets = 1;
    }
    void TearDown() override {
        g_NMEA.ClearTargets();
        ChartFrameGuiTest::TearDown();
    }
    // The chart on own ship at `level`, painted anew.
    void PaintOnOwnShip(int level) {
        ovSetLevel(static_cast<short>(level));
        int north = 0, east = 0;
        ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &north, &east);
        View().CentreChartAt(north, east);
        Paint();
    }
    void Paint() {
        View().FullRedraw();
        View().Update();
        Pump(5);
    }
    // The window's picture, kept as a PNG beside the test for a look.
    kvo::raster::Raster Screenshot(const std::string& name) {
        const kvo::raster::Raster& p = View().Picture();
        SavePicture(p, name);
        return p;
    }
    void LeftClick(int x, int y) {
        wxMouseEvent click(wxEVT_LEFT_DOWN);
        click.m_x = x;
        click.m_y = y;
        click.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(click);
    }
    void MoveMouse(int x, int y) {
        wxMouseEvent move(wxEVT_MOTION);
        move.m_x = x;
        move.m_y = y;
        move.SetEventObject(&View());
        View().GetEventHandler()->ProcessEvent(move);
    }
    CDlgRadarWindow& TargetsWindow() {
        return *dynamic_cast<CDlgRadarWindow*>(m_Frame->Forms().Window(FormId::kTargets));
    }
    // Clicks `id` of the Manual Target window once it runs modally.
    static void ClickWhenShown(int id) {
        wxTheApp->CallAfter([id] {
            for (wxWindow* w : wxTopLevelWindows) {
                auto* dialog = dynamic_cast<CDlgManualTargetWindow*>(w);
                if (!dialog || !dialog->IsModal()) continue;
                wxCommandEvent click(wxEVT_BUTTON, id);
                click.SetEventObject(dialog->FindWindow(id));
                dialog->FindWindow(id)->GetEventHandler()->ProcessEvent(click);
                return;
            }
            ClickWhenShown(id);
        });
    }
    static CTargets* Find(const std::string& name) {
        for (const auto& t : g_NMEA.m_TargetList)
            if (t->m_Name == name) return t.get();
        return nullptr;
    }
};

TEST_F(TargetsOnChartTest, TheLogsShipsLieAtGpsdsPixelsAndTheHoveredOneShowsItsCpaGeometry) {
    targettest::FeedTheLog(g_NMEA);
    const auto reference = targettest::ReferencePositions();
    ASSERT_GT(reference.size(), 10u);
    g_NMEA.m_Cog = 0.0f;  // own ship under way north
    g_NMEA.m_Sog = 5.0f;
    g_TargetDisplay.TRGTStracks = 0;
    PaintOnOwnShip(9);
    const kvo::raster::Raster shown = Screenshot("targets.png");
    g_TargetDisplay.TRGTSshowall = 0;
    Paint();
    const kvo::raster::Raster chart = Screenshot("chart.png");
    g_TargetDisplay.TRGTSshowall = 1;
    Paint();

    const kvo::raster::Rect client = View().ClientRect();
    int drawn = 0;
    const CTargets* approaching = nullptr;
    for (const auto& [mmsi, ref] : reference) {
        CTargets* target = g_Radar.FindTargetByMmsi(static_cast<int32_t>(mmsi));
        ASSERT_NE(target, nullptr) << mmsi;
        int gx = 0, gy = 0;
        DegreeToScreen(ref.lat, ref.lon, &gx, &gy, 0);
        if (gx < 2 || gx >= client.right - 2 || gy < 2 || gy >= client.bottom - 2) continue;
        ASSERT_EQ(target->m_Drawn, 1) << mmsi;
        const kvo::raster::Point at = target->m_DrawnPicture->origin;
        EXPECT_LE(std::abs(at.x - gx), 2) << mmsi;
        EXPECT_LE(std::abs(at.y - gy), 2) << mmsi;
        // The screenshot differs from the bare chart within two pixels of it.
        bool marked = false;
        for (int dy = -2; dy <= 2; ++dy)
            for (int dx = -2; dx <= 2; ++dx)
                marked = marked || shown.Pixel(gx + dx, gy + dy) != chart.Pixel(gx + dx, gy + dy);
        EXPECT_TRUE(marked) << mmsi << " at " << gx << "," << gy;
        ++drawn;
        // The soonest approach: its CPA points lie in the view.
        // and the mouse over its symbol finds it, not a ship overlapping it.
        if (target->m_Tcpa > 0 && target->m_Tcpa < 360 &&
            (!approaching || target->m_Tcpa < approaching->m_Tcpa) &&
            View().Targets().HitTestTarget(at.x, client.Height() - at.y) == target)
            approaching = target;
    }
    EXPECT_GE(drawn, 5);

    // In the info mode the mouse resting over a target selects it and the
    // quick-info pop-up leads with its text; the next paint shows its ring
    // and its CPA geometry.
    ASSERT_NE(approaching, nullptr);
    const kvo::raster::Point at = approaching->m_DrawnPicture->origin;
    View().OnCommand(kCmdEnableInfoMode, CommandSource::kToolBar);
    ASSERT_EQ(View().m_Mode, kModeInfo);
    MoveMouse(at.x, at.y);
    MoveMouse(at.x + 1, at.y);
    EXPECT_EQ(g_Radar.GetSelectedTarget(), approaching);
    // The Targets panel shows the target picked on the chart: its button
    // turns the details on and the two-second tick writes them.
    ViewPanelForm& panel = View().m_DataPanels->panels[kTargetsPanel];
    EXPECT_EQ(panel.m_pTarget, approaching);
    // The panel menu's "Targets" check shows the panel.
    PanelMenuForm& menu = View().m_DataPanels->menu;
    if (!panel.m_Enabled) menu.OnTogglePanel(int{kMenuFirstCheck} + int{kTargetsPanel});
    Pump(2);
    if (!panel.m_DetailMode) panel.OnOK();
    View().OnTimer(1999);
    EXPECT_NE(panel.Text().find(StrPrintf("MMSI:%i", approaching->m_Mmsi)), std::string::npos)
        << panel.Text();
    ASSERT_TRUE(View().QuickInfoShown());
    const std::string info = View().QuickInfoWindow()->Edit()->GetValue().utf8_string();
    EXPECT_NE(info.find("MMSI:"), std::string::npos) << info;
    EXPECT_NE(info.find(approaching->m_Name.substr(0, 5)), std::string::npos) << info;
    EXPECT_EQ(View().GetToolTip(), nullptr);
    View().OnCommand(kCmdEnableInfoMode, CommandSource::kToolBar);
    EXPECT_FALSE(View().QuickInfoShown());
    Paint();
    Screenshot("selected.png");
    bool ring = false;
    for (const auto& op : approaching->m_DrawnPicture->figure)
        ring = ring || (op.kind == kvo::targetdraw::FigureOp::kEllipse &&
                        op.points[1].x - op.points[0].x == 40);
    EXPECT_TRUE(ring);
    EXPECT_EQ(approaching->m_DrawnPicture->cpa.size(), 6u)
        << "sog " << g_NMEA.m_Sog << " tcpa " << approaching->m_Tcpa << " run "
        << approaching->m_CpaRun << " geometry " << g_Radar.m_ShowCpaGeometry;
    // A double click in the Acquired Targets list picks another one for the panel.
    g_Radar.RebuildList();
    int row = -1;
    const CTargets* other = nullptr;
    for (size_t i = 0; i < g_Radar.m_Rows.size() && !other; ++i) {
        const CTargets* t = g_Radar.FindTargetByMmsi(g_Radar.m_Rows[i].mmsi);
        if (t && t != approaching) {
            other = t;
            row = static_cast<int>(i);
        }
    }
    ASSERT_NE(other, nullptr);
    g_Radar.OnRowDoubleClick(row);
    EXPECT_EQ(panel.m_pTarget, other);
    View().OnTimer(1999);
    EXPECT_NE(panel.Text().find(StrPrintf("MMSI:%i", other->m_Mmsi)), std::string::npos)
        << panel.Text();
    g_Radar.SetSelectedTarget(nullptr);
    EXPECT_EQ(panel.m_pTarget, nullptr);
    panel.OnOK();
    menu.OnTogglePanel(int{kMenuFirstCheck} + int{kTargetsPanel});
}

TEST_F(TargetsOnChartTest, TheSecondTickMovesATargetWithoutAChartRedraw) {
    g_TargetDisplay.TRGTStracks = 0;
    g_NMEA.m_Lat = 52.0;
    g_NMEA.m_Lng = 4.0;
    auto t = std::make_unique<CTargets>();
    t->m_Mmsi = 244000031;
    t->m_Name = "MOVER";
    t->m_Lat = 52.002;
    t->m_Lon = 4.002;
    t->m_Cog = 90.0f;
    t->m_Sog = 12.0f;
    t->m_ClassLetter = 'A';
    t->m_LastUpdate = t->m_Created = TargetClockNow();
    CTargets& mover = *t;
    g_NMEA.m_TargetList.push_back(std::move(t));
    PaintOnOwnShip(9);
    ASSERT_EQ(mover.m_Drawn, 1);
    const kvo::raster::Point before = mover.m_DrawnPicture->origin;
    mover.m_Lon += 0.01;
    View().OnTimer(1000);
    EXPECT_FALSE(View().m_RedrawChart) << "no chart redraw";
    const kvo::raster::Point after = mover.m_DrawnPicture->origin;
    EXPECT_GT(after.x, before.x + 5) << "moved east on the screen";
    const kvo::raster::Raster ticked = View().Picture();
    // Two ticks flash nothing back: the flash phase is where it was.
    View().OnTimer(1000);
    Paint();
    const kvo::raster::Raster fresh = View().Picture();
    // Only the position dot, drawn with the plain copy, may differ: the
    // ticks leave the picture a fresh paint gives.
    kvo::raster::Rect differing{fresh.Width(), fresh.Height(), 0, 0};
    for (int y = 0; y < fresh.Height(); ++y)
        for (int x = 0; x < fresh.Width(); ++x)
            if (fresh.Pixel(x, y) != ticked.Pixel(x, y))
                differing = {std::min(differing.left, x), std::min(differing.top, y),
                             std::max(differing.right, x + 1), std::max(differing.bottom, y + 1)};
    if (!differing.Empty()) {
        EXPECT_LE(differing.Width(), 4);
        EXPECT_LE(differing.Height(), 3);
    }
}

TEST_F(TargetsOnChartTest, AManualTargetIsPickedOnTheChartByClicks) {
    // "Click >>" hands the position to the chart. Its result (-1) is the
    // answer that opens a dialog for real, so the window itself is shown
    // and its button clicked.
    Answer("Manual Target", kvo::view::kResultShowWindow);
    ClickWhenShown(CDlgManualTargetWindow::kIdClick);
    wxCommandEvent manual(wxEVT_BUTTON, 1095);
    TargetsWindow().FindWindow(1095)->GetEventHandler()->ProcessEvent(manual);
    EXPECT_EQ(g_CursorId, 245);

    double lat = 0.0, lon = 0.0;
    ScreenToDegree(300, 200, &lat, &lon, 0);
    double shownLat = 0.0, shownLon = 0.0;
    Answer("Manual Target", kResultOk, [&](DialogForm& form) {
        auto& f = dynamic_cast<CDlgManualTarget&>(form);
        shownLat = f.LatitudeValue();
        shownLon = f.LongitudeValue();
        f.m_Name = "Dinghy";
        f.m_MmsiText.clear();
    });
    LeftClick(300, 200);
    EXPECT_NEAR(shownLat, lat, 0.001);
    EXPECT_NEAR(shownLon, lon, 0.001);
    EXPECT_EQ(g_CursorId, 206) << "the normal mode again";
    CTargets* dinghy = Find("_MAN Dinghy");
    ASSERT_NE(dinghy, nullptr);
    EXPECT_NEAR(dinghy->m_Lat, lat, 0.001);
    EXPECT_NEAR(dinghy->m_Lon, lon, 0.001);
    EXPECT_EQ(dinghy->m_ClassLetter, 'M');

    // A repeated MMSI updates its target.
    for (float course : {90.0f, 180.0f}) {
        Answer("Manual Target", kResultOk, [course](DialogForm& form) {
            auto& f = dynamic_cast<CDlgManualTarget&>(form);
            f.m_Name = "_MAN Raft";
            f.m_MmsiText = "244123456";
            f.m_Course = course;
            f.m_Speed = 2.0f;
        });
        g_Radar.OnManualAddTarget();
    }
    EXPECT_EQ(g_NMEA.m_TargetList.size(), 2u);
    CTargets* raft = Find("_MAN Raft");
    ASSERT_NE(raft, nullptr);
    EXPECT_EQ(raft->m_Cog, 180.0f);
    // Without a window the click is the chart's again.
    LeftClick(300, 200);
    EXPECT_EQ(g_NMEA.m_TargetList.size(), 2u);
}

// A right click while a manual target waits for its position cancels the
// pick and searches nothing ("No info in this point" would be a question
// the test does not expect).
TEST_F(TargetsOnChartTest, ARightClickCancelsAManualTargetPick) {
    Answer("Manual Target", kvo::view::kResultShowWindow);
    ClickWhenShown(CDlgManualTargetWindow::kIdClick);
    wxCommandEvent manual(wxEVT_BUTTON, 1095);
    TargetsWindow().FindWindow(1095)->GetEventHandler()->ProcessEvent(manual);
    ASSERT_EQ(g_CursorId, 245);
    ASSERT_LT(g_Radar.m_PickState, 0);
    wxMouseEvent right(wxEVT_RIGHT_DOWN);
    right.m_x = 300;
    right.m_y = 200;
    right.SetEventObject(&View());
    View().GetEventHandler()->ProcessEvent(right);
    EXPECT_EQ(g_Radar.m_PickState, CRadar::kPickNone);
    EXPECT_EQ(g_CursorId, 206) << "the normal mode again";
    EXPECT_FALSE(View().QuickInfoShown());
    const size_t targets = g_NMEA.m_TargetList.size();
    LeftClick(300, 200);
    EXPECT_EQ(g_NMEA.m_TargetList.size(), targets) << "the next click picks nothing";
}

// Measuring range and bearing, "Chart TARGETS" stops the elastic line but
// keeps the legs measured: the next click goes on from the last point. A
// manual target's end keeps them too.
TEST_F(TargetsOnChartTest, ChartTargetsAndAManualTargetKeepTheMeasuredLegs) {
    PaintOnOwnShip(9);
    View().OnCommand(kCmdRangeAndBearingLines, CommandSource::kToolBar);
    LeftClick(300, 200);
    LeftClick(400, 260);
    ASSERT_EQ(View().m_RBLCount, 2);
    View().OnCommand(kCmdChartTargets, CommandSource::kToolBar);
    Pump(3);
    EXPECT_EQ(View().m_RBLCount, 2) << "Chart TARGETS";
    EXPECT_FALSE(View().m_RubberBand.m_Active);
    View().OnCommand(kCmdChartTargets, CommandSource::kToolBar);
    Pump(3);
    LeftClick(500, 300);
    EXPECT_EQ(View().m_RBLCount, 3) << "the chain goes on";

    Answer("Manual Target", kResultOk, [](DialogForm& form) {
        auto& f = dynamic_cast<CDlgManualTarget&>(form);
        f.m_Name = "Buoy";
        f.m_MmsiText.clear();
    });
    g_Radar.OnManualAddTarget();
    EXPECT_EQ(View().m_RBLCount, 3) << "the end of a manual target";
}

TEST_F(TargetsOnChartTest, ChartTargetsShowsTheFormOrInInfoModeRunsTheFriends) {
    auto t = std::make_unique<CTargets>();
    t->m_Mmsi = 244000041;
    t->m_Name = "BUDDY BOAT";
    t->m_Lat = g_NMEA.m_Lat + 0.002;
    t->m_Lon = g_NMEA.m_Lng + 0.002;
    t->m_ClassLetter = 'A';
    t->m_LastUpdate = t->m_Created = TargetClockNow();
    CTargets& buddy = *t;
    g_NMEA.m_TargetList.push_back(std::move(t));

    View().OnCommand(kCmdChartTargets, CommandSource::kToolBar);
    Pump(3);
    EXPECT_TRUE(View().FormShown(FormId::kTargets));
    EXPECT_TRUE(View().OnUpdateCommand(kCmdChartTargets).checked);
    View().OnCommand(kCmdChartTargets, CommandSource::kToolBar);
    Pump(3);
    EXPECT_FALSE(View().FormShown(FormId::kTargets));

    View().m_Mode = kModeInfo;
    Answer("Target Friends", kResultOk, [](DialogForm& form) {
        auto& f = dynamic_cast<CDlgFriends&>(form);
        f.OnMmsiChanged("244000041");
        f.OnNickNameChanged("Buddy");
        f.OnColourChosen(0x0000FF);
        f.OnAdd();
    });
    View().OnCommand(kCmdChartTargets, CommandSource::kToolBar);
    EXPECT_FALSE(View().FormShown(FormId::kTargets));
    EXPECT_EQ(View().m_Mode, kModeNormal);
    ASSERT_FALSE(g_NMEA.m_FriendsList.empty());
    EXPECT_EQ(g_NMEA.m_FriendsList.back()->m_Name, "Buddy");
    EXPECT_EQ(buddy.m_IsFriend, 1);
    EXPECT_EQ(buddy.m_FriendName, "Buddy");
    EXPECT_EQ(buddy.m_FriendColour, 0x0000FFu);
    PaintOnOwnShip(9);
    ASSERT_EQ(buddy.m_Drawn, 1) << buddy.m_Lat << " " << g_NMEA.m_Lat;
    EXPECT_EQ(buddy.m_DrawnState.m_Colour, 0x0000FFu) << "the chart draws it in its colour";
    g_NMEA.m_FriendsList.clear();
}

}  // namespace
