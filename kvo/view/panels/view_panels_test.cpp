// The seven panels as the view's start-up makes them, and their places:
// saved rectangles of the last run, or the default cascade.

#include "kvo/view/panels/view_panels.h"

#include <gtest/gtest.h>

#include "platform/profile/profile_store.h"
#include "testing/test_support.h"

namespace {

constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>(r | (g << 8) | (b << 16));
}

struct Panels : ::testing::Test {
    Panels() : log(root.path().string()), panels(log, 1.5f), profile(root / "kvo.ini") {
        panels.CreateDataPanels(200, 330, 24);
    }
    kvo::testing::TempDir root;
    MessageLog log;
    ViewPanels panels;
    kvo::profile::ProfileStore profile;
};

TEST_F(Panels, EachKindGetsItsTitleColoursButtonsAndFirstText) {
    struct Case {
        int kind;
        const char* title;
        int buttons;
        Colour background;
        const char* button1;
        const char* starts_with;
    } cases[] = {
        {kShipPanel, "Ship's Data", 2, Rgb(0, 0, 0), "Compact", ""},
        {kMessagesPanel, "Messages", 3, Rgb(192, 187, 255), "Clear", "Startup Time\nUTC:\t"},
        {kN2DPanel, "Destination", 2, Rgb(255, 0, 0), "Route/Leg", "N2D\n\nTo display destination"},
        {kChartObjectsPanel, "Chart Objects", 1, Rgb(255, 255, 255), "Reset", "Hold down SHIFT"},
        {kTargetsPanel, "Targets", 2, Rgb(255, 255, 255), "Detail", "AIS & ARPA Targets\n\n"},
        {kWindPanel, "Wind", 2, Rgb(255, 255, 255), "Settings", ""},
        {kNavPanel, "Navigation", 1, Rgb(192, 255, 255), "More ...", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const ViewPanelForm& p = panels[c.kind];
        EXPECT_EQ(p.m_Title, c.title);
        EXPECT_EQ(p.m_ButtonCount, c.buttons);
        EXPECT_EQ(p.m_BackColour, c.background);
        EXPECT_EQ(p.m_Button1.label, c.button1);
        EXPECT_EQ(p.Text().rfind(c.starts_with, 0), 0u) << p.Text();
        EXPECT_EQ(p.m_ButtonHeight, 24);
    }
    EXPECT_EQ(panels[kShipPanel].m_Hide.label, "Size");
    EXPECT_EQ(panels[kShipPanel].m_SizeButton, 1);
    EXPECT_EQ(panels[kMessagesPanel].m_Extra.label, "Stamp");
    EXPECT_EQ(panels[kTargetsPanel].m_Mode, 2) << "its list button is on";
    EXPECT_EQ(panels[kN2DPanel].Runs()[0].colour, Rgb(255, 255, 255));
    EXPECT_EQ(panels[kN2DPanel].Runs()[0].points, 20);
    // The ship's data and Messages panels have sizes of their own.
    EXPECT_EQ(panels[kShipPanel].m_BaseWidth, 180);
    EXPECT_EQ(panels[kShipPanel].m_BaseHeight, 199);
    EXPECT_EQ(panels[kMessagesPanel].m_BaseWidth, 260);
    EXPECT_EQ(panels[kMessagesPanel].m_BaseHeight, 495);
    EXPECT_EQ(panels[kWindPanel].m_BaseWidth, 200);
}

const PanelRect kMainWindow{0, 0, 1920, 1080};

TEST_F(Panels, WithoutSavedPlacesEveryPanelTakesItsDefaultPlace) {
    const PanelPlacements places = panels.RestorePanelLayout(profile, kMainWindow);
    EXPECT_EQ(places[kShipPanel], (PanelPlacement{35, 80, 181, 199}));
    EXPECT_EQ(places[kMessagesPanel], (PanelPlacement{1920 - 260 - 20, 40, 261, 495}));
    EXPECT_EQ(places[kNavPanel], (PanelPlacement{1920 - 200 - 70, 140, 201, 330}));
}

TEST_F(Panels, ASavedRectangleUnder50PixelsIsIgnoredAnd50IsUsed) {
    struct Case {
        int left, top, right, bottom;
        bool used;
    } cases[] = {
        {300, 200, 349, 400, false},  // 49 wide
        {300, 200, 350, 400, true},   // 50 wide: stays 50 wide
        {300, 200, 500, 249, false},  // 49 high
        {300, 200, 500, 250, true},
        {350, 200, 300, 400, true},  // the width counts either way round
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.right - c.left);
        profile.WriteInt("Settings\\Windows", "VP3_left", c.left);
        profile.WriteInt("Settings\\Windows", "VP3_top", c.top);
        profile.WriteInt("Settings\\Windows", "VP3_right", c.right);
        profile.WriteInt("Settings\\Windows", "VP3_bottom", c.bottom);
        const PanelPlacement p =
            panels.RestorePanelLayout(profile, kMainWindow)[kChartObjectsPanel];
        if (c.used) {
            EXPECT_EQ(p, (PanelPlacement{c.left, c.top, c.right - c.left, c.bottom - c.top}));
        } else {
            EXPECT_EQ(p, (PanelPlacement{1920 - 200 - 40, 80, 201, 330}));
        }
    }
}

TEST_F(Panels, TheShipPanelsScaleAndCompactFormComeBack) {
    profile.WriteInt("Settings\\Windows", "VP0_size", 2);
    profile.WriteInt("Settings\\Windows", "VP_SHIP_compact", 1);
    panels.RestorePanelLayout(profile, kMainWindow);
    EXPECT_EQ(panels[kShipPanel].m_Scale, 2.0f);
    EXPECT_EQ(panels[kShipPanel].m_Mode, 4);
    EXPECT_EQ(panels[kShipPanel].m_Button1.label, "Normal");

    const PanelPlacements places = panels.ArrangePanels({100, 50, 1100, 850});
    EXPECT_EQ(panels[kShipPanel].m_Scale, 1.0f);
    EXPECT_EQ(places[kShipPanel], (PanelPlacement{135, 130, 181, 199}));
    EXPECT_EQ(places[kTargetsPanel], (PanelPlacement{1100 - 200 - 50, 100, 201, 330}));
}

// A panel's place is kept across runs: what its destruction writes, the
// next start reads back, its size to the pixel (never a pixel wider).
TEST_F(Panels, APlaceSavedAtExitIsThePlaceAtTheNextStart) {
    panels[kWindPanel].OnDestroy(profile, {400, 300, 650, 620});
    profile.Save();
    kvo::profile::ProfileStore next(root / "kvo.ini");
    MessageLog next_log(root.path().string());
    ViewPanels again(next_log, 1.5f);
    again.CreateDataPanels(200, 330, 24);
    EXPECT_EQ(again.RestorePanelLayout(next, kMainWindow)[kWindPanel],
              (PanelPlacement{400, 300, 250, 320}));
}

}  // namespace
