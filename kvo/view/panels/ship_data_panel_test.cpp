// The window title and the ship's data panel, read back from the panel's
// text: the data source's header and colours, speed, course, magnetic
// course and depth, in the normal and the compact form.

#include "kvo/view/panels/ship_data_panel.h"

#include <gtest/gtest.h>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/targets/wan_target.h"
#include "kvo/view/panels/view_panel.h"
#include "testing/test_support.h"

namespace {

constexpr Colour Rgb(int r, int g, int b) {
    return static_cast<Colour>(r | (g << 8) | (b << 16));
}

struct ShipData : ::testing::Test {
    ShipData() : log(root.path().string()), panel(kShipPanel, log) {
        nav.Speeds = 1;  // knots
        nav.CompassDecimal = 0;
        nav.Depths = 0;  // metres
        hub().m_Sog = 5.2f;
        hub().m_Cog = 87.0f;
        hub().m_Lat = 32.75;
        hub().m_Lng = -79.87;
        hub().m_bFixValid = 1;
        hub().m_DepthWater = 12.3f;
        view.panel = &panel;
        view.shown = true;
        view.switched_on = true;
        view.version = "4.2";
    }
    kvoNMEA& hub() { return t.hub; }
    std::string Title() { return UpdateWindowTitle(view, t.hub, nav); }
    // The panel's lines as posted (each run's text).
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines;
        for (const TextRun& r : panel.Runs()) lines.push_back(r.text);
        return lines;
    }
    const TextRun* Run(const std::string& text) const {
        for (const TextRun& r : panel.Runs())
            if (r.text == text) return &r;
        return nullptr;
    }

    kvo::testing::TempDir root;
    MessageLog log;
    ViewPanelForm panel;
    hubtest::TestHub t;
    CNavTools nav;
    ShipDataView view;
};

TEST_F(ShipData, TheTitleAndTheNormalFormFromAValidFix) {
    EXPECT_EQ(Title(), "  5.2 knots  087\xC2\xB0True   - Tidewisp - (KVOv4.2 by Kestrane)");
    const std::string mag = CUtils::FormatHeading(CUtils::TrueToMagnetic(87.0, 32.75, -79.87, 0),
                                                  false, 32.75, -79.87, 0);
    std::string mag_text = mag;
    mag_text.replace(mag_text.find('T'), 1, "Mag");
    const std::vector<std::string> expected = {"GPS Navigation\n",
                                               " 5.2 knots",
                                               "\n ",
                                               "087\xC2\xB0True",
                                               "\n[" + mag_text + "]",
                                               "\n",
                                               CUtils::FormatDepth(12.3f, 0, 2)};
    EXPECT_EQ(Lines(), expected);
    EXPECT_EQ(panel.m_BackColour, Rgb(0, 0, 0));
    EXPECT_EQ(panel.Runs()[0].colour, Rgb(85, 85, 85));
    EXPECT_EQ(panel.Runs()[0].points, 7);
    EXPECT_EQ(panel.Runs()[1].points, 22);
    EXPECT_TRUE(panel.Runs()[1].bold);
    EXPECT_EQ(panel.Runs()[1].colour, Rgb(255, 255, 255));
    EXPECT_EQ(panel.Runs()[3].points, 23);
    EXPECT_EQ(panel.Runs()[4].colour, Rgb(170, 170, 170));
    EXPECT_EQ(panel.Runs()[6].points, 18);

    // Rewritten every time, not appended.
    Title();
    EXPECT_EQ(Lines(), expected);
}

TEST_F(ShipData, TheCompactFormDropsTheHeaderAndTheMagneticCourse) {
    panel.m_Mode = 4;
    EXPECT_EQ(Title(), "  5.2 kn  087\xC2\xB0T   - Tidewisp - (KVOv4.2 by Kestrane)");
    const std::vector<std::string> expected = {" 5.2 kn", "\n ", "087\xC2\xB0T", "\n",
                                               CUtils::FormatDepth(12.3f, 0, 1)};
    EXPECT_EQ(Lines(), expected);
}

TEST_F(ShipData, NoCourseIsNotAvailableWithoutTheAppendedLetters) {
    hub().m_Cog = 511.0f;
    EXPECT_EQ(Title(), "  5.2 knots  N/A   - Tidewisp - (KVOv4.2 by Kestrane)");
}

TEST_F(ShipData, NoCourseHasNoMagneticCourseEither) {
    // 511 is the hub's "no course": no variation turns it into a bearing.
    hub().m_Cog = 511.0f;
    struct Case {
        const char* what;
        int dead_reckoning;
        const char* magnetic_line;
    } cases[] = {
        {"normal", 0, "\n[N/A]"},
        {"dead reckoning", 1, "N/A"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub().m_DeadReckoning = c.dead_reckoning;
        Title();
        EXPECT_NE(Run(c.magnetic_line), nullptr) << ::testing::PrintToString(Lines());
    }
}

TEST_F(ShipData, TheHeaderSaysWhereTheDataComeFrom) {
    auto wan = std::make_unique<CWanTarget>();
    struct Case {
        const char* what;
        std::function<void(kvoNMEA&)> set;
        Colour background, header_colour;
        const char* header;
    } cases[] = {
        {"dead reckoning", [](kvoNMEA& h) { h.m_DeadReckoning = 1; }, Rgb(100, 100, 180),
         Rgb(136, 136, 221), "MODE:DeadReckoning\n"},
        {"replay", [](kvoNMEA& h) { h.m_ReplayState = 2; }, Rgb(100, 100, 180), Rgb(255, 255, 255),
         "MODE:Voyage Replay\n"},
        {"a network peer",
         [](kvoNMEA& h) {
             auto w = std::make_unique<CWanTarget>();
             w->m_OwnShip = 1;
             w->m_Connect = 1;
             w->m_ConnectionId = 3;
             w->m_Name = "Harbour Office";
             h.m_WanList.push_back(std::move(w));
         },
         Rgb(192, 192, 192), Rgb(85, 119, 119), "WAN:Harbour Office\n"},
        {"valid fix", [](kvoNMEA&) {}, Rgb(0, 0, 0), Rgb(85, 85, 85), "GPS Navigation\n"},
        {"no fix", [](kvoNMEA& h) { h.m_bFixValid = 0; }, Rgb(250, 180, 180), Rgb(0, 0, 0),
         "GPS Invalid\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hubtest::TestHub fresh;
        fresh.hub.m_bFixValid = 1;
        fresh.hub.m_Cog = 87.0f;
        c.set(fresh.hub);
        UpdateWindowTitle(view, fresh.hub, nav);
        EXPECT_EQ(panel.m_BackColour, c.background);
        ASSERT_FALSE(panel.Runs().empty());
        EXPECT_EQ(panel.Runs()[0].text, c.header);
        EXPECT_EQ(panel.Runs()[0].colour, c.header_colour);
    }
}

TEST_F(ShipData, DeadReckoningShowsTheTrueCourseSmallAndTheMagneticLarge) {
    hub().m_DeadReckoning = 1;
    Title();
    const TextRun* course = Run("[087\xC2\xB0True]\n");
    ASSERT_NE(course, nullptr);
    EXPECT_EQ(course->points, 13);
    EXPECT_EQ(course->colour, Rgb(170, 170, 170));
    EXPECT_EQ(panel.Runs()[4].points, 20) << "the magnetic course, large";
    EXPECT_TRUE(panel.Runs()[4].bold);
    EXPECT_NE(panel.Runs()[4].text.find("Mag"), std::string::npos);
}

TEST_F(ShipData, TheDepthShownAndItsTag) {
    struct Case {
        const char* what;
        float water, keel, transducer;
        int use_keel, use_transducer;
        float shown;
        const char* tag;
    } cases[] = {
        {"water depth", 12.3f, 10.1f, 11.0f, 0, 0, 12.3f, nullptr},
        {"keel asked for", 12.3f, 10.1f, 11.0f, 1, 0, 10.1f, " (BK)"},
        {"only the transducer", kNoDepth, kNoDepth, 5.0f, 0, 0, 5.0f, " (BT)"},
        {"transducer asked for", 12.3f, 10.1f, 11.0f, 0, 1, 11.0f, " (BT)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub().m_DepthWater = c.water;
        hub().m_DepthKeel = c.keel;
        hub().m_DepthTransducer = c.transducer;
        hub().m_bTitleDepthKeel = c.use_keel;
        hub().m_bTitleDepthTransducer = c.use_transducer;
        Title();
        const std::vector<std::string> lines = Lines();
        if (c.tag) {
            EXPECT_EQ(lines.back(), c.tag);
            EXPECT_EQ(lines[lines.size() - 2], CUtils::FormatDepth(c.shown, 0, 2));
            EXPECT_EQ(panel.Runs().back().points, 8);
        } else {
            EXPECT_EQ(lines.back(), CUtils::FormatDepth(c.shown, 0, 2));
        }
    }
    hub().m_DepthWater = hub().m_DepthKeel = hub().m_DepthTransducer = kNoDepth;
    hub().m_bTitleDepthKeel = hub().m_bTitleDepthTransducer = 0;
    Title();
    ASSERT_NE(Run("(no depth data)"), nullptr);
    EXPECT_EQ(Run("(no depth data)")->colour, Rgb(100, 100, 100));
    EXPECT_EQ(Run("(no depth data)")->points, 8);
    EXPECT_EQ(panel.Runs()[panel.Runs().size() - 2].points, 5) << "a small empty line";
}

TEST_F(ShipData, AtScaleThreeTheHeaderIsPostedAtSizeThree) {
    panel.m_Scale = 3.0f;
    Title();
    // Size 3 at scale 3: 3 x 3 + 1.5 x 3 x 2, as the panel scales every size.
    EXPECT_EQ(panel.Runs()[0].points, 18);
    panel.m_Scale = 2.0f;
    Title();
    EXPECT_EQ(panel.Runs()[0].points, 11);
}

TEST_F(ShipData, AHiddenPanelKeepsItsTextAndOnlyTheTitleChanges) {
    panel.PostPanelMessage("as it was", 10, 0, false);
    view.shown = false;
    EXPECT_FALSE(Title().empty());
    EXPECT_EQ(panel.Text(), "as it was");
    view.shown = true;
    view.switched_on = false;
    Title();
    EXPECT_EQ(panel.Text(), "as it was");
}

TEST_F(ShipData, TheBaseStationsTitle) {
    nav.BaseStationMode = 1;
    nav.ShipStaticData.Name = "CHS PILOTS";
    EXPECT_EQ(Title(), "KVH Mode - Base Station: CHS PILOTS");
}

TEST_F(ShipData, TheNightColourSchemesColourTheText) {
    const Colour expected[] = {Rgb(255, 255, 255), Rgb(100, 100, 100), Rgb(128, 40, 40),
                               Rgb(50, 50, 50), Rgb(85, 85, 85)};
    for (int scheme = 0; scheme < 5; ++scheme) {
        view.colour_scheme = scheme;
        Title();
        EXPECT_EQ(panel.Runs()[1].colour, expected[scheme]) << scheme;
    }
}

}  // namespace
