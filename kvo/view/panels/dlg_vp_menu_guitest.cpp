// The panel menu on the screen: opened, it shows the panels' switches as
// they are; a click switches a panel at once; Hide All and Show All, and
// the 100 ms timer that keeps panels and switches in step while it shows.
#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/tglbtn.h>

#include <array>

#include "kvo/view/panels/dlg_vp.h"
#include "kvo/view/panels/dlg_vp_menu.h"
#include "kvo/view/panels/view_panels.h"
#include "testing/gui_fixture.h"

namespace {

struct PanelMenuWindowTest : kvo::testing::GuiTest {
    void SetUp() override {
        GuiTest::SetUp();
        // The owner stays hidden and the panels keep to a corner of the
        // display the other GUI tests leave alone: they read pixels there.
        main = new wxFrame(nullptr, wxID_ANY, "KVO");
        for (int kind = 0; kind < kPanelCount; ++kind) {
            windows[kind] = new CDlgVP(main, panels[kind]);
            windows[kind]->Move(1000 + 20 * kind, 560);
        }
        panels.CreateDataPanels(189, 302, windows[0]->ButtonHeight());
        menu_window = new CDlgVPMenu(main, menu);
        Pump();
    }
    void TearDown() override {
        menu_window->Destroy();
        for (CDlgVP* w : windows) w->Destroy();
        main->Destroy();
        Pump(2);
        GuiTest::TearDown();
    }
    void Click(int id) {
        wxWindow* w = menu_window->FindWindow(id);
        ASSERT_NE(w, nullptr) << id;
        if (auto* toggle = dynamic_cast<wxToggleButton*>(w)) {
            toggle->SetValue(!toggle->GetValue());
            wxCommandEvent e(wxEVT_TOGGLEBUTTON, id);
            e.SetEventObject(w);
            w->GetEventHandler()->ProcessEvent(e);
        } else {
            wxCommandEvent e(wxEVT_BUTTON, id);
            e.SetEventObject(w);
            w->GetEventHandler()->ProcessEvent(e);
        }
        Pump(2);
    }
    bool Checked(int id) const {
        return dynamic_cast<wxToggleButton*>(menu_window->FindWindow(id))->GetValue();
    }
    MessageLog log{DataRoot().string()};
    ViewPanels panels{log, 1.5f};
    ChartViewStoredValues view;
    PanelMenuForm menu{panels, view};
    wxFrame* main = nullptr;
    std::array<CDlgVP*, kPanelCount> windows{};
    CDlgVPMenu* menu_window = nullptr;
};

TEST_F(PanelMenuWindowTest, OpensWithThePanelsAsTheyAreAndSwitchesThem) {
    EXPECT_FALSE(menu_window->IsShown());
    EXPECT_EQ(menu_window->FindWindow(kMenuLeeway)->GetLabel().utf8_string(), "Leeway");
    EXPECT_FALSE(menu_window->FindWindow(kMenuNmeaCheck)->IsShown());
    // The Messages panel is on, the others off.
    windows[kMessagesPanel]->Show();
    panels[kMessagesPanel].OnShowWindow(true);
    menu.ToggleAt(1000, 600, 200, 250, {0, 0, 1920, 1080}, false);
    Pump();
    ASSERT_TRUE(menu_window->IsShown());
    EXPECT_TRUE(menu.CommandChecked());
    EXPECT_TRUE(Checked(1274));
    EXPECT_FALSE(Checked(1273));
    EXPECT_EQ(menu_window->GetPosition(), wxPoint(1000, 620)) << "below the cursor";

    Click(1277);  // Targets: on at once
    EXPECT_TRUE(windows[kTargetsPanel]->IsShown());
    EXPECT_EQ(panels[kTargetsPanel].m_Enabled, 1);

    Click(kMenuHideAll);
    EXPECT_FALSE(Checked(1274));
    EXPECT_FALSE(menu_window->FindWindow(kMenuHideAll)->IsEnabled());
    // The timer brings the panels in line with the switches.
    EXPECT_TRUE(PumpUntil(
        [&] { return !windows[kMessagesPanel]->IsShown() && !windows[kTargetsPanel]->IsShown(); }));

    Click(kMenuClose);
    EXPECT_FALSE(menu_window->IsShown());
    EXPECT_FALSE(menu.CommandChecked());
}

}  // namespace
