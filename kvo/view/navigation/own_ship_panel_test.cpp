// The navigation panel's sections for fixed ship states: the wind angle
// off bow or stern, the apparent wind direction, large and small type,
// the zone number, the gusts kept, the routes section without routes.

#include "kvo/view/navigation/own_ship_panel.h"

#include <array>
#include <cstdlib>
#include <ctime>

#include "kvo/view/navigation/nav_test_support.h"
#include "testing/test_support.h"

namespace {

using navtest::CountContaining;
using navtest::FindRun;
using navtest::Line;
using navtest::NavFixture;

// The degree sign as its two UTF-8 bytes, so the comparisons do not depend on the encoding in
// which this source is saved.
const std::string kDeg = "\xC2\xB0";
constexpr Colour kGreen = NavRgb(30, 88, 30);

// The readings each test starts from. m_GpsTime 0 means that no GPS time has come in, which the
// last check of the zone test relies on.
struct NavPanel : NavFixture {
    NavPanel() : panel(kNavPanel, log) {
        g_NMEA.m_Hdg = 350.0f;
        g_NMEA.m_Cog = 100.0f;
        g_NMEA.m_WindTrueAngle = 200.0f;
        g_NMEA.m_WindTrueSpeed = 12.0f;
        g_NMEA.m_WindAppAngle = 30.0f;
        g_NMEA.m_WindAppSpeed = 15.0f;
        g_NMEA.m_GpsTime = 0;
    }
    // The four flags switch the time, wind, routes and DR sections, in that order.
    void Pass(std::array<int, 4> sections) {
        UpdateOwnShipPanel(panel, sections.data(), 0, g_NMEA, nav, routes, now);
    }
    // The "off" line of the wind section.
    const TextRun* OffLine() const {
        for (const TextRun& r : panel.Runs())
            if (r.text.find(kDeg + " off ") != std::string::npos) return &r;
        return nullptr;
    }
    ViewPanelForm panel;
};

// Up to and including 90 degrees the angle counts from the bow, beyond that from the stern: -120
// gives 180 - 120 = 60 off the stern. The sign picks side and colour, negative being port and red;
// 0 counts as starboard.
TEST_F(NavPanel, TheWindAngleOffTheBowOrTheStern) {
    const struct {
        float awa;
        std::string off;
        Colour colour;
    } cases[] = {
        {-120.0f, "60" + kDeg + " off Port Stern\n", kNavRed},
        {90.0f, "90" + kDeg + " off Stbd Bow\n", kGreen},
        {-90.0f, "90" + kDeg + " off Port Bow\n", kNavRed},
        {150.0f, "30" + kDeg + " off Stbd Stern\n", kGreen},
        {0.0f, "0" + kDeg + " off Stbd Bow\n", kGreen},
    };
    for (const auto& k : cases) {
        g_NMEA.m_WindAppAngle = k.awa;
        Pass({0, 1, 0, 0});
        const TextRun* off = OffLine();
        ASSERT_NE(off, nullptr) << k.awa;
        EXPECT_EQ(Line({off->text, off->points, off->colour, off->bold}),
                  Line({k.off, 30, k.colour, true}))
            << k.awa;
    }
}

// The direction is the heading plus the apparent angle, wrapped into 0 to 359: 350 + 30 = 380
// reads 020, and 10 - 40 = -30 reads 330. A heading of 0 or 511 is passed over for the course, so
// both give 100 + 30 = 130.
TEST_F(NavPanel, TheApparentWindDirectionFromTheHeadingElseTheCourse) {
    const struct {
        float hdg, cog, awa;
        std::string direction;
    } cases[] = {
        {350.0f, 100.0f, 30.0f, "020"},
        {0.0f, 100.0f, 30.0f, "130"},
        {511.0f, 100.0f, 30.0f, "130"},
        {10.0f, 0.0f, -40.0f, "330"},
    };
    for (const auto& k : cases) {
        g_NMEA.m_Hdg = k.hdg;
        g_NMEA.m_Cog = k.cog;
        g_NMEA.m_WindAppAngle = k.awa;
        Pass({0, 1, 0, 0});
        EXPECT_NE(FindRun(panel, k.direction + kDeg + "T, 15.0kn\n"), nullptr) << k.hdg;
    }
}

TEST_F(NavPanel, LargeTypeOnlyWithoutTimeAndRoutes) {
    Pass({0, 1, 0, 1});
    EXPECT_EQ(FindRun(panel, "T: ")->points, 16);
    EXPECT_NE(FindRun(panel, "OG: "), nullptr);
    // A rule stands between neighbouring sections, not after the last: two sections give one, and
    // the three of the next pass give two.
    EXPECT_EQ(CountContaining(panel, "\n--------\n"), 1) << "between wind and DR";
    Pass({1, 1, 0, 1});
    EXPECT_EQ(FindRun(panel, "T: "), nullptr);
    EXPECT_EQ(FindRun(panel, "TrueWind  ")->points, 8);
    EXPECT_NE(FindRun(panel, "Over Ground: "), nullptr);
    EXPECT_EQ(CountContaining(panel, "\n--------\n"), 2);
}

// The zone is the longitude divided by 15 with the fraction dropped: -37.6 / 15 = -2.5 gives -2,
// and 179 / 15 = 11.9 gives +11, where rounding would give +12. Zero keeps a plus sign, even from
// a western longitude.
TEST_F(NavPanel, TheZoneNumberTruncatesTowardsZero) {
    const struct {
        double lon;
        std::string zone;
    } cases[] = {{-7.9, "+0"}, {22.4, "+1"}, {-22.4, "-1"}, {-37.6, "-2"}, {179.0, "+11"}};
    for (const auto& k : cases) {
        g_NMEA.m_Lng = k.lon;
        Pass({1, 0, 0, 0});
        EXPECT_NE(FindRun(panel, k.zone), nullptr) << k.lon;
    }
    EXPECT_NE(FindRun(panel, "(no UTC data)\n"), nullptr);
}

TEST_F(NavPanel, ThePcClockReadsLocalAndTheGpsClockUtc) {
    // EST5 names no summer time, so local time is five hours behind UTC in July too. Both clocks
    // get the same instant below, and only the zone can make them differ.
    const kvo::testing::ScopedTimeZone zone("EST5");
    now = 1784110830;  // 2026-07-15 10:20:30 UTC
    g_NMEA.m_GpsTime = now;
    Pass({1, 0, 0, 0});
    const auto runs = panel.Runs();
    // Gives the text that follows a label, or a readable message when the label is absent, so that
    // a failure names the missing line.
    const auto after = [&](const std::string& label) -> std::string {
        for (size_t i = 0; i + 1 < runs.size(); ++i)
            if (runs[i].text == label) return runs[i + 1].text;
        return "(no " + label + "line)";
    };
    EXPECT_EQ(after(" PC: "), "Wed Jul 15 05:20:30 2026\n");
    EXPECT_EQ(after("GPS: "), "Wed Jul 15 10:20:30 2026\n");
}

TEST_F(NavPanel, TheGustsAreKept) {
    g_NMEA.m_WindTrueSpeed = 25.0f;
    g_NMEA.m_WindAppSpeed = 28.0f;
    Pass({0, 1, 0, 0});
    // The second pass brings lower speeds. The gust line must still show 25 and 28 from the first,
    // which works only if the peaks outlive a pass.
    g_NMEA.m_WindTrueSpeed = 18.0f;
    g_NMEA.m_WindAppSpeed = 20.0f;
    Pass({0, 1, 0, 0});
    const TextRun* gust = FindRun(panel, "T25.0, A28.0");
    ASSERT_NE(gust, nullptr);
    EXPECT_EQ(gust->points, 10);
    EXPECT_EQ(nav.PeakTrueWindSpeed, 25.0f);
}

TEST_F(NavPanel, TheRoutesSection) {
    Pass({0, 0, 1, 0});
    EXPECT_NE(FindRun(panel, "No routes are loaded\n"), nullptr);
    EXPECT_NE(FindRun(panel, "No Routes Selected\n"), nullptr);
    const TextRun* none = FindRun(panel, "No Routes are Active");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->colour, kNavDarkGrey);
    CRoute* r = AddRoute({{50.0, -4.0}, {50.1, -4.0}});
    routes.SetSelectedRoute(r);
    // The second route has a single mark, so the text with 2 TurnPoints can come only from the
    // selected route.
    AddRoute({{51.0, -4.0}});
    Pass({0, 0, 1, 0});
    EXPECT_NE(FindRun(panel, "2 routes are loaded\n"), nullptr);
    const TextRun* name = FindRun(panel, "\"Passage\"\n");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->colour, r->m_Colour);
    EXPECT_EQ(CountContaining(panel, "Contains 2 TurnPoints"), 1);
}

TEST_F(NavPanel, NothingWhileSwitchedOff) {
    panel.m_Enabled = 0;
    Pass({1, 1, 1, 1});
    EXPECT_TRUE(panel.Runs().empty());
}

}  // namespace
