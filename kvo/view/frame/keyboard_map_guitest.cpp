// The keyboard map on the real frame: keys typed through the X server
// (XTest, as a keyboard types them) reach the chart view unless the
// frame's accelerator table takes them first; the keys that open a form or
// hand on to another part show the sailor that form, or the notice of a
// form not built yet.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bmpbuttn.h>
#include <wx/uiaction.h>

#include <string>

#include "chartlib/ovlib.h"
#include "kvo/hub/hub.h"
#include "kvo/view/chart/tessel_view.h"
#include "kvo/view/chart/tessel_view_print.h"
#include "kvo/view/dialogs/goto/goto_position_form.h"
#include "kvo/view/dialogs/routes/dlg_race_start.h"
#include "kvo/view/dialogs/routes/dlg_routes_all.h"
#include "kvo/view/dialogs/routes/dlg_waypoints_all.h"
#include "kvo/view/dialogs/talkingpilot/dlg_talking_pilot.h"
#include "kvo/view/frame/main_frame.h"
#include "kvo/view/frame/main_frame_guitest_support.h"
#include "kvo/view/frame/wx_key_codes.h"
#include "kvo/view/model/keys/key_codes.h"
#include "kvo/view/model/tessel_doc.h"
#include "kvo/view/panels/dlg_vp_menu.h"
#include "testing/gui_fixture.h"

namespace {

class KeyboardMap : public kvo::testing::GuiTest {
  protected:
    CMainFrame* Open() {
        m_Doc.OnNewDocument();
        auto* frame = new CMainFrame(&m_Doc);
        EXPECT_TRUE(frame->GetActiveView()->OnInitialUpdate(DataRoot().string() + "/"));
        frame->Show();
        frame->Raise();
        EXPECT_TRUE(kvo::testing::FinishStartUp(*frame->GetActiveView()));
        Pump();
        return frame;
    }
    // The pointer over the view gives it the keyboard, as a move over the
    // chart does for the sailor.
    void FocusView(CTesselView* view) {
        const wxRect r = view->GetScreenRect();
        m_Sim.MouseMove(r.GetLeft() + r.width / 2, r.GetTop() + r.height / 2);
        view->SetFocus();
        EXPECT_TRUE(PumpUntil([view] { return wxWindow::FindFocus() == view; }));
    }
    wxUIActionSimulator m_Sim;
    CTesselDoc m_Doc;
};

TEST_F(KeyboardMap, CtrlCNeverReachesTheViewAndCAloneShowsTheCursorForm) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    FocusView(view);
    ASSERT_FALSE(view->FormShown(FormId::kCursor));
    m_Sim.Char('c', wxMOD_CONTROL);
    Pump(20);
    EXPECT_FALSE(view->FormShown(FormId::kCursor)) << "the accelerator takes Ctrl+C";
    m_Sim.Char('c');
    EXPECT_TRUE(PumpUntil([&] { return view->FormShown(FormId::kCursor); }));
    frame->Close(true);
    Pump();
}

TEST_F(KeyboardMap, AltSpaceOpensGotoOnTheChartCentreAndF1TheShortcutsCard) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    int level = -2;
    Answer("Goto Absolute Position", kvo::view::kResultCancel,
           [&](DialogForm& form) { level = dynamic_cast<GotoPositionForm&>(form).m_Level; });
    Answer("kVo - Keyboard and Mouse shortcuts", kvo::view::kResultOk);
    FocusView(view);
    m_Sim.Char(' ', wxMOD_ALT);
    EXPECT_TRUE(PumpUntil([&] { return Asked("Goto Absolute Position"); }));
    EXPECT_EQ(level, ovGetLevel() <= 10 ? ovGetLevel() : -1);
    m_Sim.Char(WXK_F1);
    EXPECT_TRUE(PumpUntil([&] { return Asked("Keyboard and Mouse shortcuts"); }));
    frame->Close(true);
    Pump();
}

// The arrow keys typed on the keyboard move the chart by 32 pixels at every
// press, each from where the one before left it.
TEST_F(KeyboardMap, EveryPressOfAnArrowKeyPansTheChart) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    FocusView(view);
    for (int press = 0; press < 3; ++press) {
        int north = 0, east = 0;
        ovGetHome(&north, &east);
        int x0 = 0, y0 = 0;
        ovMerc2Screen(east, north, &x0, &y0);
        m_Sim.Char(WXK_LEFT);
        ASSERT_TRUE(PumpUntil([&] {
            int n = 0, e = 0;
            ovGetHome(&n, &e);
            return n != north || e != east;
        })) << "press "
            << press;
        Pump(5);
        int x = 0, y = 0;
        ovMerc2Screen(east, north, &x, &y);
        EXPECT_NEAR(x - x0, 32, 1) << "press " << press << ": the old centre moves right";
        EXPECT_NEAR(y - y0, 0, 1) << "press " << press;
    }
    frame->Close(true);
    Pump();
}

// "+" and "-" of the main keyboard zoom as the numeric pad's do, with and
// without Shift as the toolkit reports them ("+" or "=", "-" or "_").
TEST_F(KeyboardMap, TheMainKeyboardsPlusAndMinusZoom) {
    CMainFrame* frame = Open();
    CTesselView* view = frame->GetActiveView();
    FocusView(view);
    ovSetLevel(5);
    view->FullRedraw();
    Pump(5);
    const struct {
        int key;
        int modifiers;
        int step;
    } keys[] = {{'+', wxMOD_NONE, 1},
                {'-', wxMOD_NONE, -1},
                {'=', wxMOD_SHIFT, 1},
                {'-', wxMOD_SHIFT, -1},
                {'=', wxMOD_NONE, 1}};
    for (const auto& k : keys) {
        const int level = ovGetLevel();
        m_Sim.Char(k.key, k.modifiers);
        EXPECT_TRUE(PumpUntil([&] { return ovGetLevel() == level + k.step; }, 3000))
            << static_cast<char>(k.key) << " modifiers " << k.modifiers << ": level " << level
            << " to " << ovGetLevel();
    }
    frame->Close(true);
    Pump();
}

// With Num Lock off the numeric pad's arrows, page and edit keys are those
// keys, as on the keyboard the key tables were written for.
TEST_F(KeyboardMap, NumericPadMovementKeysAreTheirMainKeys) {
    const struct {
        int wx;
        int vk;
    } keys[] = {
        {WXK_NUMPAD_LEFT, kVkLeft},     {WXK_NUMPAD_UP, kVkUp},
        {WXK_NUMPAD_RIGHT, kVkRight},   {WXK_NUMPAD_DOWN, kVkDown},
        {WXK_NUMPAD_PAGEUP, kVkPageUp}, {WXK_NUMPAD_PAGEDOWN, kVkPageDown},
        {WXK_NUMPAD_HOME, kVkHome},     {WXK_NUMPAD_END, kVkEnd},
        {WXK_NUMPAD_INSERT, kVkInsert}, {WXK_NUMPAD_DELETE, kVkDelete},
        {WXK_NUMPAD_ENTER, kVkReturn},  {WXK_NUMPAD_ADD, kVkAdd},
    };
    for (const auto& k : keys) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = k.wx;
        EXPECT_EQ(VirtualKeyOf(event), k.vk) << k.wx;
    }
    // The frame's accelerators keep the main keys.
    EXPECT_EQ(WxKeyOf(kVkInsert), WXK_INSERT);
    EXPECT_EQ(WxKeyOf(kVkDelete), WXK_DELETE);
}

// The keys that open a form or hand on to another part, typed on the main
// frame with its chart view's timers stopped (no tick rewrites the status
// line or moves the chart meanwhile); each checks the window the sailor
// meets, so it fails when the form's window is not registered.
class FormKeys : public kvo::testing::ChartFrameGuiTest {
  protected:
    void SetUp() override {
        ChartFrameGuiTest::SetUp();
        m_Frame->Raise();
        const wxRect r = View().GetScreenRect();
        m_Sim.MouseMove(r.GetLeft() + r.width / 2, r.GetTop() + r.height / 2);
        View().SetFocus();
        ASSERT_TRUE(PumpUntil([this] { return wxWindow::FindFocus() == &View(); }));
    }
    std::string StatusLine() const { return m_Frame->GetPaneText(CMainFrame::kPaneMessage); }
    bool AskedBy(const std::string& dialog) const {
        for (const auto& q : Questions())
            if (q.name == dialog) return true;
        return false;
    }
    wxUIActionSimulator m_Sim;
};

TEST_F(FormKeys, SAndCtrlSpaceShowAndHideTheirForms) {
    m_Sim.Char('s');
    ASSERT_TRUE(PumpUntil([this] { return m_Frame->Forms().Shown(FormId::kRaceStart); }))
        << StatusLine();
    EXPECT_NE(dynamic_cast<CDlgRaceStart*>(m_Frame->Forms().Window(FormId::kRaceStart)), nullptr);
    m_Sim.Char('s');
    EXPECT_TRUE(PumpUntil([this] { return !m_Frame->Forms().Shown(FormId::kRaceStart); }));
    View().SetFocus();
    m_Sim.Char(' ', wxMOD_CONTROL);
    ASSERT_TRUE(PumpUntil([this] { return m_Frame->Forms().Shown(FormId::kTalkingPilot); }))
        << StatusLine();
    EXPECT_NE(dynamic_cast<CDlgTalkingPilot*>(m_Frame->Forms().Window(FormId::kTalkingPilot)),
              nullptr);
    EXPECT_EQ(StatusLine().find("Not built yet"), std::string::npos) << StatusLine();
}

TEST_F(FormKeys, F10OpensAllWaypointsAndF11AllRoutes) {
    bool waypoints_window = false;
    Answer("All Waypoints", kvo::view::kResultCancel,
           [&](DialogForm&) { waypoints_window = FindTopLevel<CDlgWaypointsAll>() != nullptr; });
    m_Sim.Char(WXK_F10);
    ASSERT_TRUE(PumpUntil([this] { return AskedBy("All Waypoints"); }))
        << "no All Waypoints window; " << StatusLine();
    EXPECT_TRUE(waypoints_window) << "asked, but by no All Waypoints window";

    bool routes_window = false;
    Answer("All Routes", kvo::view::kResultCancel,
           [&](DialogForm&) { routes_window = FindTopLevel<CRoutesAll>() != nullptr; });
    View().SetFocus();
    m_Sim.Char(WXK_F11);
    ASSERT_TRUE(PumpUntil([this] { return AskedBy("All Routes"); })) << "no All Routes window";
    EXPECT_TRUE(routes_window) << "asked, but by no All Routes window";
}

TEST_F(FormKeys, PShowsThePrintButtonsAndVTheViewPanelsMenu) {
    TesselPrintOverlay& print = View().PrintOverlay();
    ASSERT_NE(print.Button(0), nullptr);
    EXPECT_FALSE(print.Button(0)->IsShown());
    m_Sim.Char('p');
    EXPECT_TRUE(PumpUntil([&] {
        for (int i = 0; i < 4; ++i)
            if (!print.Button(i)->IsShown()) return false;
        return true;
    })) << "the four print buttons";
    m_Sim.Char('p');
    EXPECT_TRUE(PumpUntil([&] { return !print.Button(0)->IsShown(); }));

    auto* menu = FindTopLevel<CDlgVPMenu>();
    ASSERT_NE(menu, nullptr) << "made by the start-up";
    EXPECT_FALSE(menu->IsShown());
    m_Sim.Char('v');
    EXPECT_TRUE(PumpUntil([menu] { return menu->IsShown(); }));
}

TEST_F(FormKeys, SpaceCentresOnTheShipAndAgainDropsAShipPosWaypoint) {
    int ship_north = 0, ship_east = 0;
    ovDegree2Merc(g_NMEA.m_Lat, g_NMEA.m_Lng, &ship_north, &ship_east);
    View().CentreChartAt(ship_north + 5000, ship_east + 5000);
    auto centred = [&] {
        int north = 0, east = 0;
        ovGetHome(&north, &east);
        return north == ship_north && east == ship_east;
    };
    ASSERT_FALSE(centred());
    const int waypoints = View().m_Waypoints.GetCount();
    m_Sim.Char(' ');
    EXPECT_TRUE(PumpUntil(centred)) << "the chart on the ship";
    EXPECT_EQ(View().m_Waypoints.GetCount(), waypoints);

    Answer("Waypoint", kvo::view::kResultCancel);
    m_Sim.Char(' ');
    ASSERT_TRUE(PumpUntil([&] { return View().m_Waypoints.GetCount() == waypoints + 1; }));
    EXPECT_EQ(View().m_Waypoints.All().back()->name, "Ship Pos");
}

}  // namespace
