// The go-to dialog's values: the chart centre split for the fields, the
// checks OK makes, the typed position read back, and the level list.
#include "kvo/view/dialogs/goto/goto_position_form.h"

#include <gtest/gtest.h>

namespace {

GotoPositionForm Filled(double lat, double lon, long scale = 50000, int level = 5) {
    GotoPositionForm f;
    f.PreFill(lat, lon, scale, level);
    return f;
}

TEST(GotoPosition, PreFillSplitsTheCentreAndAlwaysPassesTheChecks) {
    struct Case {
        double value;
        const char *deg, *min, *sec;
    } cases[] = {
        {10.99999, "11", "0", "0"},            // 59.964 s carries into the minutes, and on
        {10.0 + 59.995 / 60, "11", "0", "0"},  // 10 deg 59.995 min
        {10.5, "10", "30", "0"},
        {10.0 + 59.3 / 3600, "10", "0", "59.3"},  // above 59, not above 59.49: kept
        {-33.8568, "33", "51", "24.48"},
    };
    for (const Case& c : cases) {
        const GotoPositionForm f = Filled(c.value, c.value);
        EXPECT_EQ(f.m_LatDeg, c.deg) << c.value;
        EXPECT_EQ(f.m_LatMin, c.min) << c.value;
        EXPECT_EQ(f.m_LatSec, c.sec) << c.value;
        EXPECT_EQ(f.m_LonSec, c.sec) << c.value;
        EXPECT_EQ(f.Check(), "") << c.value;
        EXPECT_NEAR(f.Latitude(), c.value, 0.5 / 3600) << c.value;
        EXPECT_NEAR(f.Longitude(), c.value, 0.5 / 3600) << c.value;
    }
    const GotoPositionForm south_west = Filled(-1, -2);
    EXPECT_EQ(south_west.m_NS, "S");
    EXPECT_EQ(south_west.m_EW, "W");
    const GotoPositionForm north_east = Filled(0, 0);
    EXPECT_EQ(north_east.m_NS, "N");
    EXPECT_EQ(north_east.m_EW, "E");
    EXPECT_EQ(north_east.m_Scale, "50000");
    // A zoomed scale beyond the field's range is pre-filled at its limit.
    EXPECT_EQ(Filled(0, 0, 90000000).m_Scale, "60000000");
    EXPECT_EQ(Filled(0, 0, 400).m_Scale, "1000");
    // A centre beyond the latitude field's 80 degrees is pre-filled at 80,
    // on its own side, so OK without a change goes there.
    for (double lat : {82.5, -85.0, 80.2}) {
        const GotoPositionForm polar = Filled(lat, 15.0);
        EXPECT_EQ(polar.m_LatDeg, "80") << lat;
        EXPECT_EQ(polar.m_LatMin, "0") << lat;
        EXPECT_EQ(polar.m_LatSec, "0") << lat;
        EXPECT_EQ(polar.m_NS, lat < 0 ? "S" : "N") << lat;
        EXPECT_EQ(polar.Check(), "") << lat;
    }
}

TEST(GotoPosition, RangesAreCheckedFieldByField) {
    struct Case {
        std::string GotoPositionForm::*field;
        const char* text;
        const char* refused_field;  // nullptr: accepted
    } cases[] = {
        {&GotoPositionForm::m_LatDeg, "81", "Latitude degrees"},
        {&GotoPositionForm::m_LatDeg, "-80", nullptr},
        {&GotoPositionForm::m_LonDeg, "-180", nullptr},
        {&GotoPositionForm::m_LonDeg, "180.5", "Longitude degrees"},
        {&GotoPositionForm::m_LatMin, "59.5", nullptr},
        {&GotoPositionForm::m_LatMin, "60", "Latitude minutes"},
        {&GotoPositionForm::m_LonSec, "59.99", nullptr},
        {&GotoPositionForm::m_LonSec, "-1", "Longitude seconds"},
        {&GotoPositionForm::m_LatSec, "", "Latitude seconds"},
        {&GotoPositionForm::m_LatSec, "12x", "Latitude seconds"},
        {&GotoPositionForm::m_Scale, "999", "Display Scale"},
        {&GotoPositionForm::m_Scale, "1000", nullptr},
        {&GotoPositionForm::m_Scale, "60000000", nullptr},
        {&GotoPositionForm::m_Scale, "60000001", "Display Scale"},
        {&GotoPositionForm::m_Scale, "1500.5", "Display Scale"},
    };
    for (const Case& c : cases) {
        GotoPositionForm f = Filled(50, 1);
        f.*(c.field) = c.text;
        const std::string why = f.Check();
        if (c.refused_field)
            EXPECT_EQ(why.rfind(c.refused_field, 0), 0u) << c.text << ": " << why;
        else
            EXPECT_EQ(why, "") << c.text;
    }
}

TEST(GotoPosition, HemisphereLettersInEitherCaseEachInItsOwnField) {
    struct Case {
        const char *ns, *ew;
        bool accepted;
        double lat, lon;  // of 10 deg 30 min, when accepted
    } cases[] = {
        {"N", "E", true, 10.5, 10.5}, {"s", "w", true, -10.5, -10.5},
        {"n", "e", true, 10.5, 10.5}, {"N", "", true, 10.5, 10.5},  // empty E/W: east
        {"", "W", true, 10.5, -10.5}, {"", "", false, 0, 0},
        {"E", "N", false, 0, 0},  // a letter of the other axis
        {"N", "X", false, 0, 0},      {"NN", "E", false, 0, 0},
    };
    for (const Case& c : cases) {
        GotoPositionForm f = Filled(10.5, 10.5);
        f.m_NS = c.ns;
        f.m_EW = c.ew;
        const std::string why = f.Check();
        if (!c.accepted) {
            EXPECT_NE(why, "") << c.ns << c.ew;
            continue;
        }
        EXPECT_EQ(why, "") << c.ns << c.ew;
        EXPECT_DOUBLE_EQ(f.Latitude(), c.lat) << c.ns << c.ew;
        EXPECT_DOUBLE_EQ(f.Longitude(), c.lon) << c.ns << c.ew;
    }
    GotoPositionForm f = Filled(1, 1);
    f.m_EW = "Q";
    EXPECT_EQ(f.Check(), "Cardinal letter is not one of following: N,S,E,W");
}

TEST(GotoPosition, NegativeDegreesMakeTheWholeValueNegative) {
    struct Case {
        const char *deg, *min, *ns;
        double lat;
    } cases[] = {
        {"-10", "30", "N", -10.5},
        {"-0", "30", "N", -0.5},
        {"10", "30", "S", -10.5},
    };
    for (const Case& c : cases) {
        GotoPositionForm f = Filled(0, 0);
        f.m_LatDeg = c.deg;
        f.m_LatMin = c.min;
        f.m_LatSec = "0";
        f.m_NS = c.ns;
        ASSERT_EQ(f.Check(), "") << c.deg;
        EXPECT_DOUBLE_EQ(f.Latitude(), c.lat) << c.deg << " " << c.ns;
    }
}

// A minus sign beside S or W would cancel the letter and give the other
// hemisphere: OK refuses it, naming the field, and the dialog stays open.
TEST(GotoPosition, AMinusSignBesideSouthOrWestIsRefused) {
    struct Case {
        const char *lat, *ns, *lon, *ew, *why;
    } cases[] = {
        {"-33", "S", "151", "E",
         "Latitude degrees: S already gives the direction; please enter the degrees without a "
         "minus sign."},
        {"-0", "s", "151", "E",
         "Latitude degrees: S already gives the direction; please enter the degrees without a "
         "minus sign."},
        {"33", "S", "-70", "W",
         "Longitude degrees: W already gives the direction; please enter the degrees without a "
         "minus sign."},
        {"-33", "", "-70", "E", ""},  // no south or west letter: the sign says it
        {"33", "S", "70", "W", ""},
    };
    for (const Case& c : cases) {
        GotoPositionForm f = Filled(0, 0);
        f.m_LatDeg = c.lat;
        f.m_NS = c.ns;
        f.m_LonDeg = c.lon;
        f.m_EW = c.ew;
        EXPECT_EQ(f.Check(), c.why) << c.lat << c.ns << " " << c.lon << c.ew;
        if (*c.why) continue;
        EXPECT_DOUBLE_EQ(f.Latitude(), -33);  // both passing cases are 33 S, 70 W
        EXPECT_DOUBLE_EQ(f.Longitude(), -70);
    }
}

TEST(GotoPosition, OneListEntryPerChartLevelSelectedAsTheChartIs) {
    const auto& entries = GotoPositionForm::LevelEntries();
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[0], "LEVEL W");
    EXPECT_EQ(entries[3], "LEVEL Z");
    EXPECT_EQ(entries[4], "LEVEL A");
    EXPECT_EQ(entries[10], "LEVEL G");
    for (int level = 0; level <= 10; ++level) {
        const GotoPositionForm f = Filled(1, 1, 50000, level);
        EXPECT_EQ(f.m_Level, level);
        EXPECT_EQ(f.ChosenLevel(), level) << "OK without a change keeps the level";
    }
    const GotoPositionForm virtual_zoom = Filled(1, 1, 50000, 12);
    EXPECT_EQ(virtual_zoom.m_Level, -1);
    EXPECT_EQ(virtual_zoom.Check(), "Level not selected");
}

}  // namespace
