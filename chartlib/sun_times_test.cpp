// Sun and civil twilight times against Debian's python3-astral (run by
// chartlib/tides/astral_oracle.py), polar day and night included, and the
// library's ovGetAstro in the station's standard time.

#include "chartlib/sun_times.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>

#include "chartlib/demo_harbour_fixture.h"
#include "chartlib/tide_predict.h"
#include "testing/test_support.h"

namespace {

using namespace kvo::chartlib;

struct Place {
    const char* what;
    double lat, lon;
    int year, month, day;
    double zone;  // hours east
};

// Mid-latitudes through the year, the tropics, both polar regions in their
// day and their night, and high latitudes where only twilight or only the
// sun's rising happen. astral takes the sun's declination at 00:00 UTC of
// the date for the whole day, which near the equinoxes at high latitudes
// puts it minutes off; the cases keep away from that.
const Place kPlaces[] = {
    {"Charleston midwinter", 32.7808, -79.9236, 2026, 12, 21, -5},
    {"Charleston midsummer", 32.7808, -79.9236, 2026, 6, 21, -5},
    {"Charleston equinox", 32.7808, -79.9236, 2026, 3, 20, -5},
    {"Sydney", -33.86, 151.21, 2026, 1, 15, 10},
    {"London", 51.48, 0.0, 2026, 10, 1, 0},
    {"Quito", -0.18, -78.47, 2026, 8, 5, -5},
    {"Torshavn midsummer: no civil dusk", 62.01, -6.77, 2026, 6, 21, 0},
    {"Tromso polar night, twilight only", 69.65, 18.96, 2026, 12, 21, 1},
    {"Tromso polar day", 69.65, 18.96, 2026, 6, 21, 1},
    {"Longyearbyen polar night", 78.22, 15.65, 2026, 1, 10, 1},
    {"Longyearbyen polar day", 78.22, 15.65, 2026, 5, 30, 1},
    {"McMurdo polar day", -77.85, 166.67, 2026, 12, 15, 12},
    {"Ushuaia midwinter", -54.8, -68.3, 2026, 6, 21, -3},
};

std::vector<SunDay> Astral() {
    kvo::testing::TempDir tmp;
    std::ostringstream input;
    for (const Place& p : kPlaces)
        input << p.lat << ' ' << p.lon << ' ' << p.year << ' ' << p.month << ' ' << p.day << ' '
              << p.zone << '\n';
    kvo::testing::WriteFileText(tmp / "in.txt", input.str());
    const std::string script =
        (kvo::testing::SourceDir() / "chartlib" / "tides" / "astral_oracle.py").string();
    const std::string command = "/usr/bin/python3 '" + script + "' < '" +
                                (tmp / "in.txt").string() + "' > '" + (tmp / "out.txt").string() +
                                "' 2>/dev/null";
    std::vector<SunDay> out;
    if (std::system(command.c_str()) != 0) return out;
    std::istringstream lines(kvo::testing::ReadFileText(tmp / "out.txt"));
    SunDay d;
    while (lines >> d.beginTwilight >> d.sunrise >> d.sunset >> d.endTwilight) out.push_back(d);
    return out;
}

TEST(SunTimes, AgreeWithAstralWithinTwoMinutes) {
    const std::vector<SunDay> astral = Astral();
    if (astral.empty()) GTEST_SKIP() << "python3-astral is not installed (scripts/install-deps.sh)";
    ASSERT_EQ(astral.size(), std::size(kPlaces));
    for (size_t i = 0; i < astral.size(); ++i) {
        const Place& p = kPlaces[i];
        SCOPED_TRACE(p.what);
        const SunDay ours = SunTimes(p.lat, p.lon, p.year, p.month, p.day, p.zone);
        const double a[4] = {astral[i].beginTwilight, astral[i].sunrise, astral[i].sunset,
                             astral[i].endTwilight};
        const double o[4] = {ours.beginTwilight, ours.sunrise, ours.sunset, ours.endTwilight};
        for (int k = 0; k < 4; ++k) {
            if (a[k] < 0) {
                EXPECT_EQ(o[k], -1.0) << "event " << k << " does not happen";
            } else {
                EXPECT_NEAR(o[k], a[k], 2.0 / 60) << "event " << k;
            }
        }
    }
}

TEST(SunTimes, PolarDayAndNightHaveNoEventsAndTheSunIsWhereTheySay) {
    const SunDay night = SunTimes(78.22, 15.65, 2026, 1, 10, 1);
    EXPECT_EQ(night.beginTwilight, -1);
    EXPECT_EQ(night.sunrise, -1);
    const SunDay day = SunTimes(78.22, 15.65, 2026, 5, 30, 1);
    EXPECT_EQ(day.sunset, -1);
    EXPECT_EQ(day.endTwilight, -1);
    EXPECT_GT(SunAltitude(78.22, 15.65, UtcMidnight(2026, 5, 30)), 0);
    EXPECT_LT(SunAltitude(78.22, 15.65, UtcMidnight(2026, 1, 10) + 12 * 3600), -6);
}

using kvo::chartlib::testing::DemoHarbour;
using kvo::chartlib::testing::kTideLat;
using kvo::chartlib::testing::kTideLon;

TEST_F(DemoHarbour, AstroTimesAreInTheStationsStandardTime) {
    const ovNearObject station = ObjectAt(kTideLat, kTideLon, OV_CODE_TIDE_STATION);
    ovDate date{2026, 6, 21};
    ovAstroTime t[4];
    ASSERT_EQ(ovGetAstro(station.key, static_cast<int>(station.id), kTideLat, kTideLon, &date, t),
              0);
    // The station keeps UTC-5: sunrise about 05:12, sunset about 19:31.
    const SunDay sun = SunTimes(kTideLat, kTideLon, 2026, 6, 21, -5);
    EXPECT_EQ(t[1].hour * 60 + t[1].minute, std::lround(sun.sunrise * 60));
    EXPECT_EQ(t[2].hour, 19);
    EXPECT_EQ(t[0].hour, 4);
    // An unknown station fills -1 and says so.
    EXPECT_EQ(ovGetAstro(station.key, 99999, kTideLat, kTideLon, &date, t), 1);
    EXPECT_EQ(t[1].hour, -1);
    // Polar night at the same station's zone: no sunrise, no sunset.
    ASSERT_EQ(ovGetAstro(station.key, static_cast<int>(station.id), 78.22, 15.65, &date, t), 0);
    ovDate winter{2026, 1, 10};
    ASSERT_EQ(ovGetAstro(station.key, static_cast<int>(station.id), 78.22, 15.65, &winter, t), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(t[i].hour, -1);
}

}  // namespace
