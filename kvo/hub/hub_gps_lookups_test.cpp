// The hub's waypoint look-ups: Magellan icon codes by model, the download
// list's duplicate test and the chart view's waypoint list.

#include <gtest/gtest.h>

#include "kvo/hub/hub.h"
#include "kvo/hub/hub_view_test_support.h"

namespace {

using hubtest::ViewHub;

TEST(WaypointSymbolName, MagellanCodesDependOnTheModel) {
    struct Case {
        const char* model;
        const char* code;
        const char* symbol;
    } cases[] = {
        {"5", "a", "2"},   {"5", "j", "3"},    {"5", "k", "0"},   {"7", "r", "28"},
        {"8", "k", "26"},  {"18", "b", "12"},  {"18", "o", "1"},  {"19", "c", "19"},
        {"37", "q", "27"}, {"30", "ao", "17"}, {"36", "ap", "1"}, {"35", "ae", "23"},
        {"33", "zz", "0"}, {"6", "a", "0"},    {"", "a", "0"},    {"30", "A", "0"},
        {"30", "", "0"},   {"24 ", "d", "20"},
    };
    ViewHub t;
    for (const Case& c : cases) {
        t.hub.m_GpsModel = c.model;
        EXPECT_EQ(t.hub.WaypointSymbolName(1, c.code), c.symbol) << c.model << " " << c.code;
    }
    // The other kinds do not depend on the model.
    t.hub.m_GpsModel = "30";
    EXPECT_EQ(t.hub.WaypointSymbolName(0, "5"), "Arrow");
    EXPECT_EQ(t.hub.WaypointSymbolName(0, "40"), "Circle");
    EXPECT_EQ(t.hub.WaypointSymbolName(3, "Green Buoy"), "20");
    EXPECT_EQ(t.hub.WaypointSymbolName(2, "a"), "0");
}

TEST(WaypointLookups, DownloadListComparesPositionsOnly) {
    ViewHub t;
    auto add = [&](double lat, double lng, const char* name) {
        auto w = std::make_unique<CGpsWaypoint>();
        w->m_Lat = lat;
        w->m_Lng = lng;
        w->m_Name = name;
        t.hub.m_GpsWaypoints.push_back(std::move(w));
    };
    add(50.0, -1.0, "HOME   ");
    EXPECT_EQ(t.hub.IsGpsWaypointCaptured("ELSEWHERE", 50.000009, -1.000009), 1);
    EXPECT_EQ(t.hub.m_GpsWaypoints[0]->m_Name, "HOME");  // trimmed on the way
    EXPECT_EQ(t.hub.IsGpsWaypointCaptured("HOME", 50.00001, -1.0), 0);
    EXPECT_EQ(t.hub.IsGpsWaypointCaptured("HOME", 50.0, -1.00002), 0);
}

TEST(WaypointLookups, ChartWaypointsByPositionAndName) {
    ViewHub t;
    t.recording.waypoints = {
        {"GONE", 10.0, 20.0, true, false},
        {"COPY", 11.0, 21.0, false, true},
        {"BUOY", 12.0, 22.0},
    };
    EXPECT_EQ(t.hub.IsWaypointAt("", 10.0, 20.0), 0);  // deleted
    EXPECT_EQ(t.hub.IsWaypointAt("", 11.0, 21.0), 0);  // duplicate
    EXPECT_EQ(t.hub.IsWaypointAt("", 12.000009, 21.999991), 1);
    EXPECT_EQ(t.hub.IsWaypointAt("BUOY  ", 12.0, 22.0), 1);
    EXPECT_EQ(t.hub.IsWaypointAt("buoy", 12.0, 22.0), 0);
    EXPECT_EQ(t.hub.IsWaypointAt("BUOY", 12.00002, 22.0), 0);
    t.hub.m_pView = nullptr;
    EXPECT_EQ(t.hub.IsWaypointAt("", 12.0, 22.0), 0);
}

}  // namespace
