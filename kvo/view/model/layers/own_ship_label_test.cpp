// The own-ship label box: its texts by the settings, its place by the
// course, and what it leaves on the picture and in the remembered rectangle.
#include "kvo/view/model/layers/own_ship_label.h"

#include <gtest/gtest.h>

#include <array>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/view/model/view_test_support.h"

namespace {

using kvo::raster::DC;
using kvo::raster::Raster;
using kvo::raster::Rgb;

// Fixture that gives the label a known ship and puts the shared state back afterwards. The label
// reads its motion from g_NMEA and its settings from g_NavTools, both global, so a value left
// behind would change the result of a later test. SetUp saves the motion and the unit settings and
// then fixes them. Each test changes the few settings it is about and reads the result as text, as
// the remembered rectangle or as pixels of a painted picture.
class OwnShipLabelTest : public kvo::viewtest::ViewModelTest {
  protected:
    void SetUp() override {
        ViewModelTest::SetUp();
        // Saved after the base SetUp, so what the base puts into the hub is also what TearDown
        // restores. The values must stand in the member order of m_Hub.
        m_Hub = {g_NMEA.m_Cog, g_NMEA.m_Sog, g_NMEA.m_Hdg, g_NMEA.m_Stw, g_NMEA.m_bSimulate};
        m_Units = {g_NavTools.Coordinates, g_NavTools.Speeds, g_NavTools.CompassDecimal,
                   g_NavTools.Distances};
        // Course 45 and heading 30 differ on purpose: the text tests tell the over-ground line
        // from the over-water line by "045" and "030".
        g_NMEA.m_Cog = 45.0f;
        g_NMEA.m_Sog = 6.0f;
        g_NMEA.m_Hdg = 30.0f;
        g_NMEA.m_Stw = 5.0f;
        g_NMEA.m_bSimulate = 0;
        g_NavTools.Coordinates = 1;
        g_NavTools.Speeds = 1;
        g_NavTools.CompassDecimal = 0;
        g_NavTools.SpdHdgPointer = 0;
        g_NavTools.RRings = 0;
        g_NavTools.BaseStationMode = 0;
    }
    void TearDown() override {
        g_NMEA.m_Cog = m_Hub.cog;
        g_NMEA.m_Sog = m_Hub.sog;
        g_NMEA.m_Hdg = m_Hub.hdg;
        g_NMEA.m_Stw = m_Hub.stw;
        g_NMEA.m_bSimulate = m_Hub.simulate;
        // These settings are not saved; they go back to zero, which leaves the label, pointer and
        // rings off and the remembered rectangle empty.
        g_NavTools.Label = 0;
        g_NavTools.SpdHdgPointer = 0;
        g_NavTools.RRings = 0;
        g_NavTools.RRingsValue = 0;
        g_NavTools.BaseStationMode = 0;
        g_NavTools.FixBoxRect = {};
        g_NavTools.Coordinates = m_Units[0];
        g_NavTools.Speeds = m_Units[1];
        g_NavTools.CompassDecimal = m_Units[2];
        g_NavTools.Distances = m_Units[3];
        // Removes the fixed view bottom that the painting test installs, before the base fixture
        // is torn down.
        SetActiveChartViewBottom(nullptr);
        ViewModelTest::TearDown();
    }
    struct {
        float cog, sog, hdg, stw;
        uint8_t simulate;
    } m_Hub{};
    // In the order Coordinates, Speeds, CompassDecimal, Distances; SetUp and TearDown both rely on
    // it.
    std::array<int, 4> m_Units{};
};

TEST_F(OwnShipLabelTest, TheTextFollowsTheLabelSettingAndTheMotion) {
    g_NavTools.Label = 1;
    // The position-only text serves as the expected beginning of the longer texts below, so the
    // test needs no fixed coordinate format.
    const std::string position = OwnShipLabelText(32.75, -79.9, nullptr);
    const struct {
        const char* what;
        int label, pointer;
        float stw;
        int base_station;
        bool over_ground, fix_form;
    } cases[] = {
        {"position only", 1, 0, 5.0f, 0, false, false},
        {"with course and speed", 2, 0, 5.0f, 0, true, false},
        {"transparent, same text", 3, 0, 5.0f, 0, true, false},
        {"through the water: the fix form even for label 1", 1, 1, 5.0f, 0, true, true},
        {"through the water at 1 knot or less", 2, 1, 1.0f, 0, true, false},
        {"base station", 2, 1, 5.0f, 1, true, false},
    };
    // Each row sets all four inputs, so no row depends on the one before it.
    for (const auto& c : cases) {
        g_NavTools.Label = c.label;
        g_NavTools.SpdHdgPointer = c.pointer;
        g_NMEA.m_Stw = c.stw;
        g_NavTools.BaseStationMode = c.base_station;
        // Starts at a value no course can have, which shows that the call really wrote the course.
        double course = -1;
        const std::string t = OwnShipLabelText(32.75, -79.9, &course);
        EXPECT_EQ(course, 45.0) << c.what;
        // rfind with start 0 can match only at the beginning, so this is a "starts with" test.
        EXPECT_EQ(t.rfind(" FIX: ", 0) == 0, c.fix_form) << c.what << ": " << t;
        EXPECT_EQ(t.find(" 045", 0) != std::string::npos, c.over_ground) << c.what << ": " << t;
        EXPECT_EQ(t.find("Over Ground: ") != std::string::npos, c.fix_form) << c.what;
        EXPECT_EQ(t.find("\nOver Water: 030") != std::string::npos, c.fix_form) << c.what << t;
        EXPECT_EQ(t.find("\nLeeway: ") != std::string::npos, c.fix_form) << c.what;
        // Without the fix form the text must begin with the whole position block, including its
        // closing blanks and newline; the course and speed can only follow it.
        if (!c.fix_form) {
            EXPECT_EQ(t.rfind(position, 0), 0u) << c.what << ": " << t;
        }
    }
    EXPECT_NE(position.find("32"), std::string::npos) << position;
    EXPECT_EQ(position.substr(0, 2), "  ");
    EXPECT_EQ(position.substr(position.size() - 3), "  \n");
}

TEST_F(OwnShipLabelTest, RangeRingsAddTheirLine) {
    g_NavTools.Label = 1;
    g_NavTools.RRings = 2;
    g_NavTools.RRingsValue = 7.5f;
    const std::string minutes = OwnShipLabelText(32.75, -79.9, nullptr);
    // The value 7.5 is cut to 7 and the second number is twice that, 14; doubling before cutting
    // would give 15.
    EXPECT_NE(minutes.find("\n RangeRings = 7 / 14 min"), std::string::npos) << minutes;
    g_NavTools.RRings = 1;
    g_NavTools.RRingsValue = 0.5f;
    g_NavTools.Distances = 1;
    const std::string distance = OwnShipLabelText(32.75, -79.9, nullptr);
    const size_t at = distance.find("\n RangeRings =");
    // Stops the test here, because the next search starts at this position.
    ASSERT_NE(at, std::string::npos) << distance;
    EXPECT_NE(distance.find(" /", at), std::string::npos) << distance;
}

TEST_F(OwnShipLabelTest, WhileSimulatingTheSimulatedSpeedIsShown) {
    g_NavTools.Label = 2;
    g_NMEA.m_bSimulate = 1;
    g_NMEA.m_SimSpeed = 12.0f;
    const std::string t = OwnShipLabelText(32.75, -79.9, nullptr);
    EXPECT_NE(t.find("12"), std::string::npos) << t;
    // The simulated speed is not among the values the fixture saves, so the test clears it itself.
    g_NMEA.m_SimSpeed = 0;
}

// Opposite the course, so the box never covers the speed vector; each
// boundary belongs to the next row.
TEST(OwnShipLabelPlace, TheBoxLiesOppositeTheCourse) {
    // For the ship at (400, 300), width 100 and offset 28: a course of 0 gives right = 400 - 28 =
    // 372, left = 372 - 100 = 272 and bottom = 300 + 28 = 328. At 180 the box starts at 400 + 28 =
    // 428 and its foot is at 300 - 28 = 272.
    const struct {
        double course;
        LabelPlacement at;
    } cases[] = {
        {0.0, {272, 372, 328}},   {89.9, {272, 372, 328}},  {90.0, {272, 372, 272}},
        {179.9, {272, 372, 272}}, {180.0, {428, 528, 272}}, {269.9, {428, 528, 272}},
        {270.0, {428, 528, 328}}, {359.9, {428, 528, 328}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PlaceOwnShipLabel(400, 300, 100, 28, c.course), c.at) << c.course;
}

TEST_F(OwnShipLabelTest, TheBoxIsFilledUnlessTransparentOrDecluttered) {
    StartLibrary();
    // Matches the 600-pixel height of the picture, so positions converted through the view bottom
    // fit what is painted.
    SetActiveChartViewBottom([] { return 600; });
    const struct {
        const char* what;
        int label;
        bool declutter, hover;
        bool drawn, filled;
    } cases[] = {
        {"filled", 2, false, false, true, true},
        {"transparent", 3, false, false, true, false},
        {"decluttered", 2, true, false, true, false},
        {"under the mouse", 2, false, true, false, false},
        {"off", 0, false, false, false, false},
    };
    for (const auto& c : cases) {
        g_NavTools.Label = c.label;
        m_View.m_Declutter = c.declutter;
        m_View.m_FixBoxHover = c.hover;
        // A non-empty rectangle goes in first, so the rows that draw no box prove that the paint
        // empties it.
        g_NavTools.FixBoxRect = {1, 2, 3, 4};
        Raster picture(800, 600, Rgb(255, 255, 255));
        DC dc(picture);
        // The paint draws it, after the chart.
        m_View.m_RedrawChart = true;
        m_View.OnDraw(dc, {0, 0, 800, 600}, {0, 0, 800, 600});
        const NavToolsRect r = g_NavTools.FixBoxRect;
        EXPECT_EQ(r.right > r.left && r.bottom > r.top, c.drawn) << c.what;
        if (!c.drawn) {
            EXPECT_EQ(r.left + r.right + r.top + r.bottom, 0) << c.what << ": left empty";
            continue;
        }
        // The fill, just inside the etched edge.
        EXPECT_EQ(picture.Pixel(r.left + 3, r.top + 3) == Rgb(128, 40, 40), c.filled) << c.what;
        // The course of 45 degrees puts the box left of the ship.
        int x = 0, y = 0;
        // The expected corner comes from the hub's position. 45 degrees is below 90, so the foot
        // lies 28 pixels below the ship.
        DegreeToViewLogical(g_NMEA.m_Lat, g_NMEA.m_Lng, &x, &y);
        EXPECT_EQ(r.right, x - 28) << c.what;
        EXPECT_EQ(r.bottom, y + 28) << c.what;
    }
    m_View.m_Declutter = false;
    m_View.m_FixBoxHover = false;
}

}  // namespace
