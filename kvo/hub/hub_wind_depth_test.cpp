/*
 * Feeds NMEA sentences to a hub and checks the wind, depth, water temperature, tank and heading
 * values it stores. Most checks are tables of sentence bodies with a function that inspects the
 * hub afterwards, run through one helper. The ageing tests move the test clock hubtest::g_now_ms
 * by hand, so nothing waits in real time. The true wind tests use the global g_NMEA instead of a
 * TestHub, because ComputeTrueWind reads and writes that object; they must set the fields they
 * depend on and put the filter pointer back.
 */
#include <gtest/gtest.h>

#include <functional>

#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/res/string_table.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    // Has to stay equal to kStrDptOffsetWarning in hub_wind_depth.cpp, which posts this text.
    kDepthOffsetWarning = 37173,
};

using hubtest::Sentence;
using hubtest::TestHub;

using Case = hubtest::SentenceCase;

// The wind and depth handlers return 1 even for a sentence they ignore, so cases that change
// nothing can share these tables with every_line_used set.
void RunCases(const std::vector<Case>& cases, const std::function<void(TestHub&)>& setup = {}) {
    hubtest::RunSentenceCases(cases, setup, /*every_line_used=*/true);
}

TEST(WindSentences, ApparentWind) {
    RunCases({
        {"VWR 45 to port at 10 knots",
         {"IIVWR,45.0,L,10.0,N,5.1,M,18.5,K"},
         [](const kvoNMEA& h) {
             EXPECT_FLOAT_EQ(h.m_WindAppAngle, -45.0f);
             EXPECT_FLOAT_EQ(h.m_WindAppSpeed, 10.0f);
             // This flag is what makes MWV and MWD give way to VWR.
             EXPECT_EQ(h.m_bVwrFresh, 1);
         }},
        {"VWR with the speed only in km/h",
         {"IIVWR,45.0,R,0,N,0,M,18.52,K"},
         [](const kvoNMEA& h) { EXPECT_NEAR(h.m_WindAppSpeed, 10.0, 1e-4); }},
        {"VWR from dead ahead is a value",
         {"IIVWR,45.0,R,8,N,,M,,K", "IIVWR,0,R,8,N,,M,,K"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WindAppAngle, 0.0f); }},
        {"VWR with an empty angle keeps the wind",
         {"IIVWR,45.0,R,8,N,,M,,K", "IIVWR,,R,9,N,,M,,K"},
         [](const kvoNMEA& h) {
             // Angle and speed are stored together or not at all, so the 9 knots that came with
             // the empty angle are dropped too.
             EXPECT_FLOAT_EQ(h.m_WindAppAngle, 45.0f);
             EXPECT_FLOAT_EQ(h.m_WindAppSpeed, 8.0f);
         }},
        {"MWV relative 270 is 90 to port",
         {"IIMWV,270,R,12.0,N,A"},
         [](const kvoNMEA& h) {
             // 270 is above 180, so FoldAngle takes 360 off and leaves -90.
             EXPECT_FLOAT_EQ(h.m_WindAppAngle, -90.0f);
             EXPECT_FLOAT_EQ(h.m_WindAppSpeed, 12.0f);
         }},
        {"MWV from dead ahead is taken",
         {"IIMWV,30,R,12.0,N,A", "IIMWV,0,R,11.0,N,A"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WindAppAngle, 0.0f); }},
        {"MWV speed in metres per second",
         {"IIMWV,30,R,5,M,A"},
         [](const kvoNMEA& h) { EXPECT_NEAR(h.m_WindAppSpeed, 9.7192, 1e-4); }},
        {"MWV speed in statute miles per hour",
         {"IIMWV,30,R,10,S,A"},
         [](const kvoNMEA& h) { EXPECT_NEAR(h.m_WindAppSpeed, 8.68976, 1e-4); }},
        {"MWV calm is not stored",
         {"IIMWV,30,R,5,N,A", "IIMWV,40,R,0,N,A"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WindAppAngle, 30.0f); }},
        {"MWV with an unknown reference changes nothing",
         {"IIMWV,30,X,5,N,A"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WindAppSpeed, 0.0f); }},
        {"MWV true wind on a ship at rest is the apparent wind",
         {"IIMWV,300,T,10,N,A"},
         [](const kvoNMEA& h) {
             // 300 folds to -60. The boat's speed is 0, so nothing is added, but the value still
             // passes through sine, cosine and arctangent, hence the tolerance.
             EXPECT_NEAR(h.m_WindAppAngle, -60.0, 1e-4);
             EXPECT_NEAR(h.m_WindAppSpeed, 10.0, 1e-4);
         }},
        // True wind from the beam at 10 knots, boat at 10 knots through the
        // water: apparent 45 degrees on the bow at 14.14 knots.
        {"MWV true wind on a moving ship",
         {"IIVHW,0,T,,M,10,N,,K", "IIMWV,90,T,10,N,A"},
         [](const kvoNMEA& h) {
             // Ahead is 10 * cos 90 + 10 = 10 and across is 10 * sin 90 = 10, so the angle is 45
             // and the speed the root of 200.
             EXPECT_NEAR(h.m_WindAppAngle, 45.0, 1e-4);
             EXPECT_NEAR(h.m_WindAppSpeed, 14.1421, 1e-4);
         }},
        {"MWD true direction against the heading",
         {"HCHDT,90,T", "WIMWD,180,T,175,M,8,N,4.1,M"},
         [](const kvoNMEA& h) {
             // Wind from 180 less a heading of 90 is 90 off the bow, to starboard.
             EXPECT_NEAR(h.m_WindAppAngle, 90.0, 1e-4);
             EXPECT_NEAR(h.m_WindAppSpeed, 8.0, 1e-4);
         }},
        {"MWD without knots changes nothing",
         {"WIMWD,180,T,175,M,8,X,4.1,M"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WindAppSpeed, 0.0f); }},
        {"VPW, VWT and VLW are recognised and change nothing",
         {"IIVPW,4.5,N,,M", "IIVWT,45,L,10,N,,M,,K", "IIVLW,1234.5,N,12.5,N"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WindAppSpeed, 0.0f); }},
    });
}

// The priority lasts 20000 ms from the last stored VWR and is tested when an MWV or MWD arrives.
TEST(WindSentences, VwrPriorityAgesOut) {
    TestHub t;
    t.Feed({Sentence("IIVWR,45.0,L,10.0,N,,M,,K")});
    hubtest::g_now_ms += 2000;
    t.Feed({Sentence("IIMWV,90,R,20,N,A")});
    EXPECT_FLOAT_EQ(t.hub.m_WindAppSpeed, 10.0f);  // ignored: a VWR came 2 s ago
    // VWR sentences stop: 21 s later MWV is taken again.
    hubtest::g_now_ms += 19500;
    // 2000 + 19500 = 21500 ms have passed since the VWR. The MWV ignored in between did not renew
    // the priority.
    t.Feed({Sentence("IIMWV,90,R,20,N,A")});
    EXPECT_FLOAT_EQ(t.hub.m_WindAppSpeed, 20.0f);
    // The flag is cleared by the MWV's own check in VwrHasPriority; no timer does it.
    EXPECT_EQ(t.hub.m_bVwrFresh, 0);
}

// SetAppWind stores neither of its arguments. Its result judges the given speed alone (0 to 300),
// while the repair touches only the values already in the hub.
TEST(WindSentences, WindRangeCheckRepairsOnlyImpossibleStoredValues) {
    struct Row {
        float stored_speed, stored_angle;
        const char *speed, *angle;
        char side;
        int result;
        float speed_after, angle_after;
    };
    const Row rows[] = {
        {12, -45, "20", "30", 'R', 1, 12, -45},      // sound values stay
        {301, 190, "20", "30", 'L', 1, 0, 0},        // impossible ones go to 0
        {300, -180, "300", "0", 'R', 1, 300, -180},  // the limits are still sound
        {5, 10, "300.5", "30", 'R', 0, 5, 10},       // the given speed is tested, not stored
        {5, 10, "-1", "30", 'L', 0, 5, 10},
        {5, 10, "fast", "30", 'R', 1, 5, 10},  // no number reads as 0
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.speed) + " " + r.angle);
        // A new hub for each row keeps one row's stored values out of the next.
        TestHub t;
        t.hub.m_WindAppSpeed = r.stored_speed;
        t.hub.m_WindAppAngle = r.stored_angle;
        EXPECT_EQ(t.hub.SetAppWind(r.speed, r.angle, r.side), r.result);
        EXPECT_FLOAT_EQ(t.hub.m_WindAppSpeed, r.speed_after);
        EXPECT_FLOAT_EQ(t.hub.m_WindAppAngle, r.angle_after);
    }
}

// Unit letters are case-sensitive where it matters: "f" is feet and "F" fathoms. The first pair
// with a value other than 0 wins, so the later ones are reached only when those before are empty
// or 0.
TEST(DepthSentences, DepthsAndTheirUnits) {
    RunCases({
        {"DBT: the feet pair comes first",
         {"SDDBT,12.3,f,3.75,M,2.05,F"},
         [](const kvoNMEA& h) {
             // 12.3 feet are 3.74904 m. The tolerance is tight enough to tell that from the 3.75
             // in the metres field.
             EXPECT_NEAR(h.m_DepthTransducer, 12.3 * 0.3048, 1e-5);
             EXPECT_NEAR(h.m_DepthWater, 12.3 * 0.3048, 1e-5);
         }},
        {"DBT: empty feet, metres taken",
         {"SDDBT,,f,3.75,M,2.05,F"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_DepthTransducer, 3.75f); }},
        {"DBT: fathoms",
         {"SDDBT,,f,,M,2.05,F"},
         [](const kvoNMEA& h) { EXPECT_NEAR(h.m_DepthTransducer, 2.05 * 1.8288, 1e-5); }},
        {"DBT with a status letter: feet",
         {"SDDBT,A,40"},
         [](const kvoNMEA& h) { EXPECT_NEAR(h.m_DepthTransducer, 12.192, 1e-5); }},
        {"DBT too short changes nothing",
         {"SDDBT,5"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_DepthTransducer, 0.0f); }},
        {"DBK feeds the water depth without a surface depth",
         {"SDDBK,2.5,M"},
         [](const kvoNMEA& h) {
             // With no surface depth at hand the water depth copies the keel depth.
             EXPECT_FLOAT_EQ(h.m_DepthKeel, 2.5f);
             EXPECT_FLOAT_EQ(h.m_DepthWater, 2.5f);
         }},
        {"DBS then DBT: the surface depth stands",
         {"SDDBS,5.0,M", "SDDBT,4.0,M"},
         [](const kvoNMEA& h) {
             // The later DBT updates only the transducer depth, as the surface depth is still
             // fresh.
             EXPECT_FLOAT_EQ(h.m_DepthWater, 5.0f);
             EXPECT_FLOAT_EQ(h.m_DepthTransducer, 4.0f);
             EXPECT_EQ(h.m_bHaveSurfaceDepth, 1);
         }},
        {"DPT with a keel offset",
         {"SDDPT,4.0,-1.5"},
         [](const kvoNMEA& h) {
             // A negative offset reaches down to the keel: 4.0 - 1.5 = 2.5. The water depth takes
             // the transducer's 4.0, not the keel's value.
             EXPECT_FLOAT_EQ(h.m_DepthKeel, 2.5f);
             EXPECT_FLOAT_EQ(h.m_DepthWater, 4.0f);
         }},
        {"DPT with a waterline offset",
         {"SDDPT,4.0,0.5"},
         [](const kvoNMEA& h) {
             // A positive offset reaches up to the waterline: 4.0 + 0.5 = 4.5, which counts as a
             // surface depth just as a DBS does.
             EXPECT_FLOAT_EQ(h.m_DepthWater, 4.5f);
             EXPECT_EQ(h.m_bHaveSurfaceDepth, 1);
         }},
        {"MTW in Celsius",
         {"YXMTW,18.5,C"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WaterTemp, 18.5f); }},
        {"MTW in another unit changes nothing",
         {"YXMTW,18.5,F"},
         [](const kvoNMEA& h) { EXPECT_FLOAT_EQ(h.m_WaterTemp, 0.0f); }},
        {"XDR fills the tank its name ends with",
         {"IIXDR,G,37.5,L,FUEL2"},
         [](const kvoNMEA& h) {
             // The last character picks the tank: '2' - '1' is index 1. The whole name is kept,
             // and the neighbouring tank still has its default one.
             EXPECT_FLOAT_EQ(h.m_Fuel.m_Tanks[1].remaining, 37.5f);
             EXPECT_EQ(h.m_Fuel.m_Tanks[1].name, "FUEL2");
             EXPECT_EQ(h.m_Fuel.m_Tanks[0].name, "Tank 1");
         }},
        {"XDR of another tank number or type changes nothing",
         {"IIXDR,G,37.5,L,FUEL4", "IIXDR,G,37.5,L,FUELX", "IIXDR,C,37.5,C,TEMP1"},
         [](const kvoNMEA& h) {
             // FUEL4 is outside 1 to 3, FUELX ends in no digit, and TEMP1 ends in a good digit but
             // is of type C, not G.
             for (const FuelTank& tank : h.m_Fuel.m_Tanks) EXPECT_FLOAT_EQ(tank.remaining, 0.0f);
         }},
    });
    // The same sentences with m_bFeetToMetres set, which scales the decoded depth once more.
    RunCases(
        {
            {"DBT with the feet fix",
             {"SDDBT,12.3,f,3.75,M,2.05,F"},
             [](const kvoNMEA& h) {
                 // The factor is applied twice: 12.3 becomes 3.74904 from the unit letter, then
                 // about 1.1427 from the setting.
                 EXPECT_NEAR(h.m_DepthTransducer, 12.3 * 0.3048 * 0.3048, 1e-5);
             }},
            {"DPT with the feet fix",
             {"SDDPT,10.0,-2.0"},
             [](const kvoNMEA& h) { EXPECT_NEAR(h.m_DepthKeel, 8.0 * 0.3048, 1e-5); }},
        },
        [](TestHub& t) { t.hub.m_bFeetToMetres = 1; });
}

// A surface depth holds the water depth for 5000 ms; the 6000 ms step goes past that.
TEST(DepthSentences, SurfaceDepthAgesOut) {
    TestHub t;
    t.Feed({Sentence("SDDBS,5.0,M"), Sentence("SDDBT,4.0,M")});
    EXPECT_FLOAT_EQ(t.hub.m_DepthWater, 5.0f);
    // The surface depth stops; the transducer's feeds the water depth again.
    hubtest::g_now_ms += 6000;
    // The ageing check runs inside OnDBT, so it takes this sentence, not the passing of time
    // alone, to release the water depth.
    t.Feed({Sentence("SDDBT,3.5,M")});
    EXPECT_FLOAT_EQ(t.hub.m_DepthWater, 3.5f);
    EXPECT_EQ(t.hub.m_bHaveSurfaceDepth, 0);
}

TEST(DepthSentences, DepthControlsAreEnabled) {
    TestHub t;
    // Without a window EnableDepthControl does nothing, and the list below would stay empty.
    t.hub.m_pWindow = &t.window;
    t.Feed({Sentence("SDDBT,4.0,M"), Sentence("SDDBK,2.0,M")});
    // Must stop the test on failure, since the next lines index the list. Its order is that of the
    // sentences.
    ASSERT_EQ(t.window.enabled.size(), 2u);
    EXPECT_EQ(t.window.enabled[0],
              std::make_pair(static_cast<int>(kCtlTitleDepthTransducer), true));
    EXPECT_EQ(t.window.enabled[1], std::make_pair(static_cast<int>(kCtlTitleDepthKeel), true));
}

// Keeps the text and size of each message and ignores the colour and the flag.
class RecordingPanel : public PanelMessageSink {
  public:
    void Post(const std::string& text, int size, Colour, bool) override {
        texts.push_back(text);
        sizes.push_back(size);
    }
    std::vector<std::string> texts;
    std::vector<int> sizes;
};

TEST(DepthSentences, MissingDptOffsetIsReportedOnce) {
    RecordingPanel panel;
    // The sink is a pointer to a local object, so it has to be taken away again before the test
    // ends.
    SetMessagesPanelSink(&panel);
    TestHub t;
    // An empty offset reads as 0, so all three sentences meet the warning's condition;
    // m_bDptWarned lets only the first one post it.
    t.Feed({Sentence("SDDPT,4.0,0.0"), Sentence("SDDPT,4.2,"), Sentence("SDDPT,4.4,0.0")});
    SetMessagesPanelSink(nullptr);
    // The warning does not hold back the depth: each sentence is stored with an offset of 0, and
    // the last one stands.
    EXPECT_FLOAT_EQ(t.hub.m_DepthWater, 4.4f);
    int warnings = 0;
    for (size_t i = 0; i < panel.texts.size(); ++i) {
        // Only the offset warning is counted, so other messages on the panel cannot upset the
        // result.
        if (panel.texts[i] == ResString(kDepthOffsetWarning)) {
            ++warnings;
            EXPECT_EQ(panel.sizes[i], 8);
        }
    }
    EXPECT_EQ(warnings, 1);
    // Checks the wording as well, so that an id leading to some other text does not pass
    // unnoticed.
    EXPECT_NE(ResString(kDepthOffsetWarning).find("No value was received for the offset"),
              std::string::npos);
}

}  // namespace

namespace {

// The program's hub recomputes the true wind after each apparent wind.
TEST(WindSentences, TheProgramsHubComputesTheTrueWind) {
    // Fresh filters keep earlier readings out of the result. They are local, so the saved pointer
    // must be back in place before the test returns.
    DampenFilters filters;
    DampenFilters* const saved_filters = g_NMEA.m_pFilters;
    g_NMEA.m_pFilters = &filters;
    g_NMEA.m_Lat = 0;  // no position: headings need no variation
    g_NMEA.m_Lng = 0;
    // Heading 0 counts as no compass, so ComputeTrueWind works from the course, also 0 here.
    g_NMEA.m_Hdg = 0;
    g_NMEA.m_Cog = 0;
    g_NMEA.m_Sog = 0;
    g_NMEA.ReceiveText(Sentence("IIMWV,90,R,10,N,A"), 0);
    // A ship at rest: the true wind is the apparent one, from the east.
    EXPECT_NEAR(g_NMEA.m_WindTrueSpeed, 10.0, 1e-4);
    EXPECT_NEAR(g_NMEA.m_WindTrueAngle, 90.0, 1e-3);
    g_NMEA.m_pFilters = saved_filters;
}

// A true wind direction received from the instruments is the one the
// program's hub shows, with or without a compass on board.
TEST(WindSentences, ReceivedTrueWindDirectionIsKept) {
    // MWD is turned into an apparent wind and then back into a true one, and both steps must use
    // the same bow and boat speed. Sailing east at 5 knots with 10 from the south: 90 off the bow,
    // ahead 5, across 10, so 11.18 knots apparent at 63.4 degrees; taking the motion out again
    // gives 180 and 10.
    const struct {
        const char* what;
        std::vector<std::string> bodies;
        float twd, tws;
    } cases[] = {
        {"compass, at rest", {"HCHDT,90,T", "WIMWD,180,T,,M,10,N,,M"}, 180, 10},
        {"compass and course",
         {"HCHDT,45,T", "GPVTG,45,T,,M,6,N,,K", "WIMWD,300,T,,M,15,N,,M"},
         300,
         15},
        {"no compass, sailing east", {"GPVTG,90,T,,M,5,N,,K", "WIMWD,180,T,,M,10,N,,M"}, 180, 10},
        {"no compass, sailing north-west",
         {"GPVTG,300,T,,M,6,N,,K", "WIMWD,45,T,,M,12,N,,M"},
         45,
         12},
    };
    DampenFilters* const saved_filters = g_NMEA.m_pFilters;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Filters made anew for each case, so that no case is damped by the wind of the one
        // before.
        DampenFilters filters;
        g_NMEA.m_pFilters = &filters;
        g_NMEA.m_Lat = 0;  // no position: headings need no variation
        g_NMEA.m_Lng = 0;
        // m_Stw matters too: the conversion to apparent wind prefers it to m_Sog, while
        // ComputeTrueWind uses m_Sog. A leftover value would keep the two steps from cancelling
        // out.
        g_NMEA.m_Hdg = g_NMEA.m_Cog = g_NMEA.m_Sog = g_NMEA.m_Stw = 0;
        // A VWR stored by an earlier test could otherwise make the hub ignore the MWD.
        g_NMEA.m_bVwrFresh = 0;
        // Heading and course come first in each case, because the MWD is converted with the values
        // held when it arrives.
        for (const std::string& b : c.bodies) g_NMEA.ReceiveText(Sentence(b), 0);
        EXPECT_NEAR(g_NMEA.m_WindTrueAngle, c.twd, 1e-3);
        EXPECT_NEAR(g_NMEA.m_WindTrueSpeed, c.tws, 1e-3);
    }
    // The last case's filters ended with the loop, so the hub must not be fed again before this.
    g_NMEA.m_pFilters = saved_filters;
    g_NMEA.m_Hdg = g_NMEA.m_Cog = g_NMEA.m_Sog = 0;
}

// The GLL has to come before the HDM, as the variation is taken at the position known when the
// heading arrives. 5250.53669 is 52 + 50.53669 / 60 = 52.842278 degrees.
TEST(OwnShipSentencesAtSea, MagneticHeadingsAreTurnedTrue) {
    TestHub t;
    t.Feed({Sentence("GPGLL,5250.53669,N,00542.34920,E,213950.00,A,A"), Sentence("HCHDM,100.0,M")});
    const double expected = CUtils::MagneticToTrue(100.0f, 52.842278f, 5.70582f, 0);
    // With a variation of 0 the next check would pass even if the heading were stored unchanged.
    EXPECT_NE(expected, 100.0);  // the variation there is not 0
    EXPECT_NEAR(t.hub.m_Hdg, expected, 1e-3);
}

}  // namespace
