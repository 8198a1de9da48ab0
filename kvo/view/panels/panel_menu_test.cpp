// The panel menu: its switches at start-up, the form's placement at the
// cursor, the toggles (at once for six panels, at the next tick for the
// navigation panel and the sections), Show All and Hide All.

#include "kvo/view/panels/panel_menu.h"

#include <gtest/gtest.h>

#include <map>

#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

class MenuWindow : public PanelMenuWindow {
  public:
    bool Shown() const override { return shown; }
    void Show(bool show) override { shown = show; }
    void Move(int x, int y) override { at = {x, y}; }
    void SetTimer(int id, int ms) override { timers[id] = ms; }
    void KillTimer(int id) override { timers.erase(id); }
    void SetCheck(int id, bool on) override { checks[id] = on; }
    void EnableItem(int id, bool on) override { enabled[id] = on; }
    void SetItemText(int id, const std::string& text) override { texts[id] = text; }
    bool shown = false;
    std::pair<int, int> at{0, 0};
    std::map<int, int> timers;
    std::map<int, bool> checks, enabled;
    std::map<int, std::string> texts;
};

class PanelShown : public ViewPanelWindow {
  public:
    void Show(bool show) override { shown = show; }
    bool shown = false;
};

struct Menu : ::testing::Test {
    Menu() : log(root.path().string()), panels(log, 1.5f), menu(panels, view) {
        menu.m_pWindow = &window;
        for (int k = 0; k < kPanelCount; ++k) panels[k].m_pWindow = &shown[k];
    }
    kvo::testing::TempDir root;
    MessageLog log;
    ViewPanels panels;
    ChartViewStoredValues view;
    PanelMenuForm menu;
    MenuWindow window;
    PanelShown shown[kPanelCount];
};

TEST_F(Menu, TheStartUpSwitchesShowThePanelsWithTheirDefaults) {
    kvo::profile::ProfileStore profile(root / "kvo.ini");
    profile.WriteInt("Settings\\Windows", "VP_AIS", 1);
    profile.WriteInt("Settings\\Windows", "VP_MSG", 0);
    menu.LoadPanelSwitches(profile);
    const int expected[kPanelCount] = {1, 0, 0, 0, 1, 1, 1};
    for (int k = 0; k < kPanelCount; ++k) {
        EXPECT_EQ(view.m_PanelShown[k], expected[k]) << k;
        EXPECT_EQ(panels[k].m_Enabled, expected[k]) << k;
        EXPECT_EQ(shown[k].shown, expected[k] == 1) << k;
    }
    const int sections[4] = {1, 0, 0, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(view.m_NavSections[i], sections[i]);
        EXPECT_EQ(menu.m_NavSectionShown[i], sections[i]);
    }
}

TEST_F(Menu, TheFormOpensBesideTheCursorWithinTheView) {
    const PanelRect client{0, 0, 1000, 800};
    struct Case {
        int x, y;
        std::pair<int, int> at;
    } cases[] = {
        {100, 100, {100, 120}},  // below and to the right
        {900, 700, {700, 500}},  // near the bottom-right corner: above and to the left
        {150, 700, {150, 500}},  // no room to the left: to the right all the same
    };
    for (const Case& c : cases) {
        menu.ToggleAt(c.x, c.y, 200, 200, client, false);
        EXPECT_TRUE(window.shown);
        EXPECT_TRUE(menu.CommandChecked());
        EXPECT_EQ(window.at, c.at) << c.x << "," << c.y;
        menu.ToggleAt(c.x, c.y, 200, 200, client, false);
        EXPECT_FALSE(window.shown) << "the key hides a shown form";
    }
}

TEST_F(Menu, APanelHiddenByItsOwnButtonIsUncheckedWhenTheMenuOpens) {
    view.m_PanelShown[1] = 1;
    panels[kMessagesPanel].m_Enabled = 0;  // its Hide button
    menu.ToggleAt(10, 10, 100, 100, {0, 0, 800, 600}, true);
    EXPECT_EQ(menu.Entry(1), 0);
    EXPECT_EQ(menu.m_RawNmeaShown, 1);
    menu.OnShowWindow(true);
    EXPECT_FALSE(window.checks[1274]);
    EXPECT_TRUE(window.checks[1284]);
    EXPECT_EQ(window.timers[kPanelMenuTimerId], 100);
    menu.OnShowWindow(false);
    EXPECT_TRUE(window.timers.empty());
}

TEST_F(Menu, SixPanelsSwitchAtOnceTheNavigationPanelAndSectionsAtTheNextTick) {
    window.shown = true;
    menu.OnTogglePanel(1278);  // Wind
    EXPECT_EQ(panels[kWindPanel].m_Enabled, 1);
    EXPECT_TRUE(shown[kWindPanel].shown);
    menu.OnTogglePanel(1279);  // Navigation
    menu.OnTogglePanel(1282);  // the Routes section
    EXPECT_EQ(panels[kNavPanel].m_Enabled, 1) << "not yet";
    panels[kNavPanel].m_Enabled = 0;
    EXPECT_EQ(menu.m_NavSectionShown[2], 0);
    menu.OnTimer(kPanelMenuTimerId);
    EXPECT_EQ(panels[kNavPanel].m_Enabled, 1);
    EXPECT_TRUE(shown[kNavPanel].shown);
    EXPECT_EQ(menu.m_NavSectionShown[2], 1);

    // Hidden, the form follows the panels instead.
    window.shown = false;
    panels[kWindPanel].m_Enabled = 0;
    menu.OnTimer(kPanelMenuTimerId);
    EXPECT_EQ(view.m_PanelShown[kWindPanel], 0);
}

TEST_F(Menu, ShowAllAndHideAllAndTheirButtons) {
    bool arranged = false;
    menu.m_ArrangePanels = [&] { arranged = true; };
    window.shown = true;
    menu.OnHideAll();
    EXPECT_FALSE(window.enabled[kMenuHideAll]);
    EXPECT_TRUE(window.enabled[kMenuShowAll]);
    menu.OnShowAll();
    EXPECT_FALSE(window.enabled[kMenuShowAll]) << "all seven on";
    EXPECT_TRUE(window.enabled[kMenuHideAll]);
    for (int id = 1273; id <= 1279; ++id) EXPECT_TRUE(window.checks[id]) << id;
    EXPECT_FALSE(arranged);
    menu.OnTimer(kPanelMenuTimerId);
    EXPECT_TRUE(arranged) << "the panels go back to their default places";
    EXPECT_EQ(menu.m_ArrangePending, 0);
    for (int k = 0; k < kPanelCount; ++k) EXPECT_TRUE(shown[k].shown) << k;
    menu.OnInitDialog();
    EXPECT_EQ(window.texts[kMenuLeeway], "Leeway");
}

}  // namespace
