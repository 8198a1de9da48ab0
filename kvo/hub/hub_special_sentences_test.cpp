// The GPS transfer, instrument, position-sharing, distress, alarm, text and
// man-overboard sentences, as tables walking the hub's dispatch table: every
// row of these sentences has its edge list, a line shorter than its row
// needs gives the row's result and changes nothing, and a line from a
// network connection reaches only the rows open to such lines.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/hub_sound_test_support.h"
#include "kvo/hub/hub_view_test_support.h"
#include "kvo/targets/ais_friend.h"
#include "kvo/targets/reserved_identity.h"
#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"

namespace {

using hubtest::ListenedSound;
using hubtest::ViewHub;

constexpr int64_t kNow = 1781000000;  // 2026-06-09 10:13:20 UTC
int64_t FixedWallClock() {
    return kNow;
}

// A fresh hub with a recording view and panel; `bodies` are received on
// serial port 1 after `setup`.
struct EdgeCase {
    const char* what;
    std::vector<std::string> bodies;
    std::function<void(ViewHub&)> setup;
    std::function<void(ViewHub&, const RecordingPanel&)> check;
};

void CaptureRoute(ViewHub& t) {
    t.hub.SwitchGpsRouteCapture(true);
}
void CaptureWaypoints(ViewHub& t) {
    t.hub.SwitchGpsWaypointCapture(true);
}

std::vector<std::string> Names(const kvoNMEA& h) {
    std::vector<std::string> names;
    for (const auto& w : h.m_GpsWaypoints) names.push_back(w->m_Name);
    return names;
}

// Recognised and left alone: used, and the hub as it was.
EdgeCase LeftAlone(const char* body) {
    return {body, {body}, {}, [](ViewHub& t, const RecordingPanel& panel) {
                EXPECT_EQ(t.hub.m_nSkipped, 0);
                EXPECT_TRUE(panel.lines.empty());
                EXPECT_TRUE(t.hub.m_TargetList.empty());
            }};
}

// A man-overboard destination that names no place: the procedure starts
// where the boat is, and its waypoint stays there.
EdgeCase MobWithoutPosition(const char* body) {
    return {body, {body}, {}, [](ViewHub& t, const RecordingPanel&) {
                EXPECT_EQ(t.recording.starts, std::vector<int>{1});
                EXPECT_TRUE(t.recording.moves.empty());
            }};
}

// The first case of each list is a typical line of its sentence.
const std::map<std::string, std::vector<EdgeCase>>& EdgeLists() {
    static const std::map<std::string, std::vector<EdgeCase>> lists = {
        {"RMB",
         {{"a full RMB fills the leg",
           {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               const kvoNMEA& h = t.hub;
               EXPECT_FLOAT_EQ(h.m_WptXte, 0.66f);
               EXPECT_EQ(h.m_WptSteer, 'L');
               EXPECT_EQ(h.m_RteFromNumber, "003");
               EXPECT_EQ(h.m_RteToNumber, "004");
               EXPECT_NEAR(h.m_WptLat, 49.287333333, 1e-9);
               EXPECT_NEAR(h.m_WptLng, -123.1595, 1e-9);
               EXPECT_FLOAT_EQ(h.m_WptRange, 1.3f);
               EXPECT_FLOAT_EQ(h.m_WptBearing, 52.5f);
               EXPECT_FLOAT_EQ(h.m_WptVmg, 0.5f);
               EXPECT_EQ(h.m_WptArrived, 'V');
           }},
          {"an empty direction reads L",
           {"GPRMB,A,0.50,,A1,B2,5000.00,N,00100.00,E,2.0,90.0,1.0,A"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_WptSteer, 'L');
               EXPECT_EQ(t.hub.m_WptArrived, 'A');
           }},
          {"twelve fields: no closing velocity, no arrival",
           {"GPRMB,A,0.1,R,A,B,5000.00,N,00100.00,E,2.0,90.0"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_WptBearing, 90.0f);
               EXPECT_FLOAT_EQ(t.hub.m_WptVmg, 0.0f);
               EXPECT_EQ(t.hub.m_WptArrived, 0);
           }},
          {"while the GOTO waypoint is taken over its position stays",
           {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V"},
           [](ViewHub& t) {
               t.hub.m_bShowGotoWpt = 1;
               t.hub.m_WptLat = 10.0;
               t.hub.m_WptLng = 20.0;
           },
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_WptLat, 10.0);
               EXPECT_EQ(t.hub.m_WptLng, 20.0);
               EXPECT_FLOAT_EQ(t.hub.m_WptRange, 1.3f);
               EXPECT_FLOAT_EQ(t.hub.m_WptBearing, 52.5f);
               EXPECT_FLOAT_EQ(t.hub.m_WptXte, 0.66f);
               EXPECT_EQ(t.hub.m_RteToNumber, "004");
           }},
          {"a MOB destination starts the procedure and moves its waypoint there",
           {"GPRMB,A,,,,MOB,5000.00,N,00100.00,W,0.1,180.0,0.0,V"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               ASSERT_EQ(t.recording.starts, std::vector<int>{1});
               ASSERT_EQ(t.recording.moves.size(), 1u);
               EXPECT_NEAR(t.recording.moves[0].lat, 50.0, 1e-9);
               EXPECT_NEAR(t.recording.moves[0].lng, -1.0, 1e-9);
               EXPECT_EQ(t.recording.moves[0].note_prefix, "Raymarine: ");
           }},
          MobWithoutPosition("GPRMB,V,,,,MOB,,,,,,,,V"),
          MobWithoutPosition("GPRMB,A,,,,MOB,0000.000,N,00000.000,E,0.1,180.0,0.0,V"),
          MobWithoutPosition("GPRMB,A,,,,MOB,9500.000,N,00100.000,W,0.1,180.0,0.0,V"),
          MobWithoutPosition("GPRMB,A,,,,MOB,5000.000,N,20000.000,W,0.1,180.0,0.0,V"),
          {"a destination off the globe leaves the leg's position as it was",
           {"GPRMB,A,0.66,L,003,004,4917.24,N,12309.57,W,001.3,052.5,000.5,V",
            "GPRMB,A,0.66,L,003,004,9117.24,N,12309.57,W,001.3,052.5,000.5,V",
            "GPBWC,220516,5130.02,N,18046.34,W,213.8,T,218.0,M,0004.6,N,EGLM"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_NEAR(t.hub.m_WptLat, 49.287333333, 1e-9);
               EXPECT_NEAR(t.hub.m_WptLng, -123.1595, 1e-9);
           }},
          {"a MOB destination where a waypoint lies already: nothing happens",
           {"GPRMB,A,,,,MOB,5000.00,N,00100.00,W,0.1,180.0,0.0,V"},
           [](ViewHub& t) {
               t.recording.waypoints.push_back({"", 50.000005, -1.000005});
           },
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_TRUE(t.recording.starts.empty());
               EXPECT_TRUE(t.recording.moves.empty());
           }},
          {"a deleted waypoint there does not count",
           {"GPRMB,A,,,,MOB,5000.00,N,00100.00,W,0.1,180.0,0.0,V"},
           [](ViewHub& t) {
               t.recording.waypoints.push_back({"X", 50.0, -1.0, true});
           },
           [](ViewHub& t, const RecordingPanel&) { EXPECT_EQ(t.recording.starts.size(), 1u); }},
          {"a MOB destination while the procedure runs: nothing happens",
           {"GPRMB,A,,,,MOB,5000.00,N,00100.00,W,0.1,180.0,0.0,V"},
           [](ViewHub& t) { t.recording.mob_active = true; },
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_TRUE(t.recording.starts.empty());
               EXPECT_TRUE(t.recording.moves.empty());
           }},
          {"an origin named: no man-overboard test",
           {"GPRMB,A,,,HOME,MOB,5000.00,N,00100.00,W,0.1,180.0,0.0,V"},
           {},
           [](ViewHub& t, const RecordingPanel&) { EXPECT_TRUE(t.recording.starts.empty()); }}}},
        {"BWC",
         {{"BWC fills position, bearing, range and identifier",
           {"GPBWC,220516,5130.02,N,00046.34,W,213.8,T,218.0,M,0004.6,N,EGLM"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_NEAR(t.hub.m_WptLat, 51.500333333, 1e-9);
               EXPECT_NEAR(t.hub.m_WptLng, -0.772333333, 1e-9);
               EXPECT_FLOAT_EQ(t.hub.m_WptBearing, 213.8f);
               EXPECT_FLOAT_EQ(t.hub.m_WptRange, 4.6f);
               EXPECT_EQ(t.hub.m_WptNumber, "EGLM");
           }},
          {"while the GOTO waypoint is taken over BWC changes nothing",
           {"GPBWC,220516,5130.02,N,00046.34,W,213.8,T,218.0,M,0004.6,N,EGLM"},
           [](ViewHub& t) { t.hub.m_bShowGotoWpt = 1; },
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_WptLat, 0.0);
               EXPECT_FLOAT_EQ(t.hub.m_WptRange, 0.0f);
               EXPECT_EQ(t.hub.m_WptNumber, "");
           }}}},
        {"BWR",
         {{"BWR is read as BWC",
           {"GPBWR,110540,0109.44,S,03647.12,E,310.2,T,308.9,M,0101.7,N,RVR"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_NEAR(t.hub.m_WptLat, -1.157333333, 1e-9);
               EXPECT_FLOAT_EQ(t.hub.m_WptBearing, 310.2f);
               EXPECT_FLOAT_EQ(t.hub.m_WptRange, 101.7f);
               EXPECT_EQ(t.hub.m_WptNumber, "RVR");
           }}}},
        {"BOD",
         {{"BOD: bearing origin to destination and both names",
           {"GPBOD,099.3,T,105.6,M,POINTB,POINTA"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_WptBod, 99.3f);
               EXPECT_EQ(t.hub.m_RteToName, "POINTB");
               EXPECT_EQ(t.hub.m_RteFromName, "POINTA");
           }}}},
        {"XTE",
         {{"XTE with status A",
           {"GPXTE,A,A,0.67,R,N"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_WptXte, 0.67f);
               EXPECT_EQ(t.hub.m_WptSteer, 'R');
           }},
          {"XTE with status V changes nothing",
           {"GPXTE,V,A,0.67,R,N"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_WptXte, 0.0f);
               EXPECT_EQ(t.hub.m_WptSteer, 0);
               EXPECT_EQ(t.hub.m_nSkipped, 0);
           }}}},
        {"WCV",
         {{"WCV: closing velocity and its waypoint",
           {"GPWCV,3.5,N,WP7"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_WptVmg, 3.5f);
               EXPECT_EQ(t.hub.m_WptVmgText, "WP7");
           }}}},
        {"WDC",
         {{"WDC: range and waypoint",
           {"GPWDC,12.5,N,WP8"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_WptRange, 12.5f);
               EXPECT_EQ(t.hub.m_WptNumber, "WP8");
           }}}},
        {"R00",
         {{"R00 while a route is captured: used",
           {"GPR00,A,B,C"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) { EXPECT_EQ(t.hub.m_nSkipped, 0); }},
          {"R00 without a capture: not used",
           {"GPR00,A,B,C"},
           {},
           [](ViewHub& t, const RecordingPanel&) { EXPECT_EQ(t.hub.m_nSkipped, 1); }}}},
        {"RTE",
         {{"one sentence, an empty route identifier and X, Y, Z",
           {"GPRTE,1,1,c,,X,Y,Z"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_GpsRouteWaypointText, "WPL - X,Y,Z");
               EXPECT_EQ(t.hub.m_GpsRouteWaypointCount, 3);
               EXPECT_EQ(t.hub.m_GpsRouteName, "GPSRTE [3] ");
               EXPECT_EQ(t.hub.m_bGpsRouteComplete, 0);
           }},
          {"a route in two sentences of 3 and 2 identifiers",
           {"GPRTE,2,1,c,R1,A,B,C", "GPRTE,2,2,c,R1,D,E"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_GpsRouteWaypointCount, 5);
               EXPECT_EQ(t.hub.m_GpsRouteWaypointText, "WPL - A,B,C,D,E");
               EXPECT_EQ(t.hub.m_GpsRouteName, "R1 [5] ");
           }},
          {"a linear route completes only when its last waypoint is in",
           {"GPRTE,1,1,c,,X,Y,Z", "GPWPL,5000.000,N,00100.000,W,X",
            "GPWPL,5001.000,N,00100.000,W,Y"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_bGpsRouteComplete, 0);
               t.Receive("GPWPL,5002.000,N,00100.000,W,Z");
               EXPECT_EQ(t.hub.m_bGpsRouteComplete, 1);
               EXPECT_EQ(Names(t.hub), (std::vector<std::string>{"X", "Y", "Z"}));
           }},
          {"a circular route completes, its closing point captured once",
           {"GPRTE,1,1,c,LOOP,A,B,C,A", "GPWPL,5000.000,N,00100.000,W,A",
            "GPWPL,5001.000,N,00100.000,W,B", "GPWPL,5001.000,N,00101.000,W,C"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_GpsRouteWaypointCount, 4);
               EXPECT_EQ(t.hub.m_GpsRouteName, "LOOP [4] ");
               EXPECT_EQ(t.hub.m_bGpsRouteComplete, 1);
               t.Receive("GPWPL,5000.000,N,00100.000,W,A");
               EXPECT_EQ(Names(t.hub), (std::vector<std::string>{"A", "B", "C"}));
           }},
          {"a first sentence starts the download afresh",
           {"GPRTE,1,1,c,OLD,P,Q", "GPWPL,5000.000,N,00100.000,W,P", "GPRTE,1,1,c,NEW,S"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_TRUE(t.hub.m_GpsWaypoints.empty());
               EXPECT_EQ(t.hub.m_GpsRouteName, "NEW [1] ");
               EXPECT_EQ(t.hub.m_bGpsRouteComplete, 0);
           }},
          {"without a capture RTE is not used and changes nothing",
           {"GPRTE,1,1,c,R,A,B"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_nSkipped, 1);
               EXPECT_EQ(t.hub.m_GpsRouteName, "");
               EXPECT_EQ(t.hub.m_GpsRouteWaypointCount, 0);
           }},
          {"four fields: invalid data",
           {"GPRTE,1,1,c"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_GpsRouteName, "{invalid RTE data}");
           }},
          {"no identifiers",
           {"GPRTE,1,1,c,EMPTY"},
           CaptureRoute,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_GpsRouteName, "EMPTY [None] ");
               EXPECT_EQ(t.hub.m_GpsRouteWaypointText, "WPL -");
           }}}},
        {"WPL",
         {{"a plain WPL: position, name, the generic comment",
           {"GPWPL,4917.240,N,12309.570,W,HOME"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) {
               ASSERT_EQ(t.hub.m_GpsWaypoints.size(), 1u);
               const CGpsWaypoint& w = *t.hub.m_GpsWaypoints[0];
               EXPECT_NEAR(w.m_Lat, 49.287333333, 1e-9);
               EXPECT_NEAR(w.m_Lng, -123.1595, 1e-9);
               EXPECT_EQ(w.m_Name, "HOME");
               EXPECT_EQ(w.m_Comment, "Generic GPS");
               EXPECT_EQ(w.m_Symbol, 0);
               EXPECT_EQ(w.m_Altitude, 0.0f);
               EXPECT_EQ(w.m_Number, 0);
           }},
          {"two names at one position: only the first is captured",
           {"GPWPL,5000.000,N,00100.000,W,FIRST", "GPWPL,5000.000,N,00100.000,W,SECOND"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(Names(t.hub), std::vector<std::string>{"FIRST"});
           }},
          {"a position more than 0.00001 degree away is another waypoint",
           {"GPWPL,5000.000,N,00100.000,W,A", "GPWPL,5000.0007,N,00100.000,W,B"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) { EXPECT_EQ(t.hub.m_GpsWaypoints.size(), 2u); }},
          {"a waypoint off the globe is not captured",
           {"GPWPL,9100.000,N,00100.000,W,NORTH", "GPWPL,5000.000,N,20000.000,W,WEST",
            "GPWPL,5000.000,N,00100.000,W,KEPT"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(Names(t.hub), std::vector<std::string>{"KEPT"});
           }},
          {"without a capture nothing is kept, the line is used",
           {"GPWPL,5000.000,N,00100.000,W,A"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_TRUE(t.hub.m_GpsWaypoints.empty());
               EXPECT_EQ(t.hub.m_nSkipped, 0);
           }}}},
        {"$PFEC",
         {{"a Furuno waypoint is a WPL",
           {"PFEC,GPwpl,4917.240,N,12309.570,W,BUOY4,3,NOTE"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) {
               ASSERT_EQ(Names(t.hub), std::vector<std::string>{"BUOY4"});
               EXPECT_NEAR(t.hub.m_GpsWaypoints[0]->m_Lng, -123.1595, 1e-9);
               EXPECT_EQ(t.hub.m_GpsWaypoints[0]->m_Comment, "Generic GPS");
           }},
          {"other Furuno sentences go on and find no handler",
           {"PFEC,GPatt,123.4,1.2,0.3"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_EQ(t.hub.m_nSkipped, 1);
               EXPECT_TRUE(t.hub.m_GpsWaypoints.empty());
           }}}},
        {"$PMGNWPL",
         {{"a Magellan waypoint: altitude in feet, comment and icon",
           {"PMGNWPL,4917.240,N,12309.570,W,100,F,WPT1,By the bridge,a"},
           [](ViewHub& t) {
               CaptureWaypoints(t);
               t.hub.m_GpsModel = "5";
           },
           [](ViewHub& t, const RecordingPanel&) {
               ASSERT_EQ(t.hub.m_GpsWaypoints.size(), 1u);
               const CGpsWaypoint& w = *t.hub.m_GpsWaypoints[0];
               EXPECT_EQ(w.m_Name, "WPT1");
               EXPECT_EQ(w.m_Comment, "By the bridge");
               EXPECT_NEAR(w.m_Altitude, 30.48f, 1e-4);
               EXPECT_EQ(w.m_Symbol, 2);
               EXPECT_EQ(w.m_Number, 0);
           }},
          {"a Magellan waypoint off the globe is not captured",
           {"PMGNWPL,9117.240,N,12309.570,W,100,F,WPT1,,a",
            "PMGNWPL,4917.240,N,20009.570,W,100,F,WPT2,,a"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) { EXPECT_TRUE(t.hub.m_GpsWaypoints.empty()); }},
          {"metres stay metres; an unknown model has no icons",
           {"PMGNWPL,4917.240,N,12309.570,W,0000123,M,WPT2,,b,"},
           CaptureWaypoints,
           [](ViewHub& t, const RecordingPanel&) {
               ASSERT_EQ(t.hub.m_GpsWaypoints.size(), 1u);
               EXPECT_FLOAT_EQ(t.hub.m_GpsWaypoints[0]->m_Altitude, 123.0f);
               EXPECT_EQ(t.hub.m_GpsWaypoints[0]->m_Symbol, 0);
               EXPECT_EQ(t.hub.m_GpsWaypoints[0]->m_Comment, "Generic GPS");
           }}}},
        {"$PMGNVER",
         {{"a Magellan set says which it is",
           {"PMGNVER,19,3.01,MAP330"},
           {},
           [](ViewHub& t, const RecordingPanel& panel) {
               EXPECT_EQ(t.hub.m_GpsKind, 1);
               EXPECT_EQ(t.hub.m_GpsModel, "19");
               EXPECT_EQ(t.hub.m_GpsVersion, "3.01");
               EXPECT_EQ(t.hub.m_GpsInfo, "MAP330");
               ASSERT_EQ(panel.lines.size(), 4u);
               EXPECT_EQ(panel.lines[0].text, "MAGELLAN GPS Found:\n");
               EXPECT_EQ(panel.lines[1].text, "MAP330");
               EXPECT_TRUE(panel.lines[1].bold);
               EXPECT_EQ(panel.lines[2].text, "\nID: 19 - 3.01\n");
               EXPECT_EQ(panel.lines[2].colour, 0x646464u);
               EXPECT_EQ(panel.lines[3].size, 10);
           }}}},
        {"$PSTOB",
         {{"battery volts",
           {"PSTOB,12.6,V"},
           {},
           [](ViewHub& t, const RecordingPanel&) { EXPECT_FLOAT_EQ(t.hub.m_Volts, 12.6f); }}}},
        {"$PGRMZ",
         {{"feet become metres",
           {"PGRMZ,93,f,3"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_NEAR(t.hub.m_Altitude, 93 * 0.3048, 1e-4);
           }},
          {"metres stay",
           {"PGRMZ,93,m,3"},
           {},
           [](ViewHub& t, const RecordingPanel&) { EXPECT_FLOAT_EQ(t.hub.m_Altitude, 93.0f); }}}},
        {"$PTTKD", {LeftAlone("PTTKD,1,2,3")}},
        {"$PTTKV", {LeftAlone("PTTKV,1,2,3")}},
        {"$GPGBS", {LeftAlone("GPGBS,015509.00,-0.031,-0.186,0.219,19,0.000,-0.354,6.972")}},
        {"$FRSES", {LeftAlone("FRSES,1234")}},
        {"$FRRMC", {LeftAlone("FRRMC,1,2,3")}},
        {"RMA", {LeftAlone("GPRMA,A,,,,,,,,,,")}},
        {"RME", {LeftAlone("GPRME,15.0,M,45.0,M,25.0,M")}},
        {"RMZ", {LeftAlone("GPRMZ,93,f,3")}},
        {"WDR", {LeftAlone("GPWDR,12.5,N,WP8")}},
        {"APA", {LeftAlone("GPAPA,A,A,0.10,R,N,V,V,011,M,DEST")}},
        {"APB", {LeftAlone("GPAPB,A,A,0.10,R,N,V,V,011,M,DEST,011,M,011,M")}},
        {"ASD", {LeftAlone("IIASD,1,2,3")}},
        {"BWW", {LeftAlone("GPBWW,099.7,T,105.6,M,POINTB,POINTA")}},
        {"AAM", {LeftAlone("GPAAM,A,A,0.10,N,WPTNME")}},
        {"$PBVE",
         {{"a fuel gauge: readings into the fuel record, detected once",
           {"PBVE,FAAAKAAABEAAAA"},
           [](ViewHub&) { g_NavTools.TicsTocsAndBeeps = 1; },
           [](ViewHub& t, const RecordingPanel& panel) {
               g_NavTools.TicsTocsAndBeeps = 0;
               EXPECT_FLOAT_EQ(t.hub.m_Fuel.m_BurnRate, 16.0f);
               EXPECT_FLOAT_EQ(t.hub.m_Fuel.m_WorkingValues[0], 2.0f);
               EXPECT_FLOAT_EQ(t.hub.m_Fuel.m_WorkingValues[1], 0.0f);
               EXPECT_EQ(t.hub.m_Fuel.m_FuelRateReceived, 1);
               EXPECT_EQ(panel.All(), "\nCruzPro Instrument detected:\nFU30/FU60 Fuel Gauge\n");
               EXPECT_EQ(panel.shown, 1);
               t.hub.m_Fuel.m_BurnRate = 0;
               t.Receive("PBVE,FAAAKAAABEAAAA");
               EXPECT_FLOAT_EQ(t.hub.m_Fuel.m_BurnRate, 16.0f);
               EXPECT_EQ(panel.lines.size(), 1u);
           }},
          {"a letter beyond P is refused like a short text",
           {"PBVE,FAAAKAAQBEAAAA", "PBVE,FAAAKA"},
           {},
           [](ViewHub& t, const RecordingPanel& panel) {
               EXPECT_FLOAT_EQ(t.hub.m_Fuel.m_BurnRate, 0.0f);
               EXPECT_EQ(t.hub.m_Fuel.m_FuelRateReceived, 0);
               EXPECT_TRUE(panel.lines.empty());
               EXPECT_EQ(t.hub.m_CruzPro.m_Device, -1);
           }},
          {"an unknown gauge is named, without a message",
           {"PBVE,CAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
           {},
           [](ViewHub& t, const RecordingPanel& panel) {
               EXPECT_EQ(t.hub.m_CruzPro.m_Name, "Unknown CruzPro Device");
               EXPECT_TRUE(panel.lines.empty());
           }}}},
        {"RSA",
         {{"the starboard sensor, valid",
           {"IIRSA,5.0,A,4.5,V"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_Rudder2, 5.0f);
               EXPECT_FLOAT_EQ(t.hub.m_Rudder, 0.0f);
           }},
          {"the port sensor, valid",
           {"IIRSA,5.0,V,-4.5,A"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_FLOAT_EQ(t.hub.m_Rudder2, 0.0f);
               EXPECT_FLOAT_EQ(t.hub.m_Rudder, -4.5f);
           }}}},
        {"$FRPOS",
         {{"a buddy: one target from a reserved identity, whatever the letter case",
           {"FRPOS,5000.000,N,00100.000,W,12.7,5.5,270.0,090626,101500.00,anna",
            "FRPOS,5001.000,N,00100.000,W,12.7,5.5,270.0,090626,101600.00,ANNA"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
               const CTargets& buddy = *t.hub.m_TargetList[0];
               EXPECT_TRUE(IsReservedIdentity(buddy.m_Mmsi));
               EXPECT_EQ(buddy.m_Mmsi, ReservedIdentityForName("Anna"));
               EXPECT_EQ(buddy.m_Kind, kTargetKindGpsGate);
               EXPECT_EQ(buddy.m_ClassLetter, 'G');
               EXPECT_EQ(buddy.m_Name, "ANNA");  // the latest report names it
               EXPECT_EQ(buddy.m_Altitude, 12);
               EXPECT_NEAR(buddy.m_Lat, 50.016666667, 1e-9);
               EXPECT_NEAR(buddy.m_Lon, -1.0, 1e-9);
               EXPECT_FLOAT_EQ(buddy.m_Sog, 5.5f);
               EXPECT_FLOAT_EQ(buddy.m_Cog, 270.0f);
               EXPECT_EQ(buddy.GetHistoryCount(), 2);
           }}}},
        {"DSC",
         {{"a position report north-west",
           {"CDDSC,20,3381581370,00,21,26,1503212030,1902,,,B,"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               const CTargets* dsc = t.hub.FindTarget(338158137);
               ASSERT_NE(dsc, nullptr);
               EXPECT_NEAR(dsc->m_Lat, 50.533333333, 1e-9);
               EXPECT_NEAR(dsc->m_Lon, -120.5, 1e-9);
               EXPECT_EQ(dsc->m_Kind, kTargetKindDsc);
               EXPECT_EQ(dsc->m_ClassLetter, 'D');
               EXPECT_EQ(dsc->m_Name, "DSC");
               EXPECT_EQ(t.hub.m_nSkipped, 1);  // goes on and finds no handler
           }},
          {"the same digits south-east",
           {"CDDSC,20,3381581370,00,21,26,2503212030,1902,,,B,"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               const CTargets* dsc = t.hub.FindTarget(338158137);
               ASSERT_NE(dsc, nullptr);
               EXPECT_NEAR(dsc->m_Lat, -50.533333333, 1e-9);
               EXPECT_NEAR(dsc->m_Lon, 120.5, 1e-9);
           }},
          {"a report with an expansion waits for its DSE",
           {"CDDSC,20,3381581370,00,21,26,1503212030,1902,,,B,E"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_TRUE(t.hub.m_TargetList.empty());
               EXPECT_EQ(t.hub.m_nSkipped, 0);
           }},
          {"reports without a usable position make no target",
           {"CDDSC,20,3381581370,00,21,26,9999999999,1902,,,B,",
            "CDDSC,20,3381581370,00,21,26,150321203,1902,,,B,",
            "CDDSC,20,3381581370,00,21,26,4503212030,1902,,,B,",
            "CDDSC,20,3381581370,00,21,26,1996212030,1902,,,B,"},
           {},
           [](ViewHub& t, const RecordingPanel&) { EXPECT_TRUE(t.hub.m_TargetList.empty()); }},
          {"a report with an unknown time is stamped now",
           {"CDDSC,20,3381581370,00,21,26,1503212030,8888,,,B,"},
           {},
           [](ViewHub& t, const RecordingPanel&) { ASSERT_EQ(t.hub.m_TargetList.size(), 1u); }},
          {"a distress alert: message line and signal, no target",
           {"CDDSC,12,3380400790,12,05,00,1423108312,2019,,,S,"},
           [](ViewHub& t) { t.hub.m_pWallClock = &FixedWallClock; },
           [](ViewHub& t, const RecordingPanel& panel) {
               EXPECT_TRUE(t.hub.m_TargetList.empty());
               ASSERT_EQ(panel.lines.size(), 1u);
               EXPECT_EQ(panel.lines[0].text,
                         "DSC Alarm : UTC " + FormatTimeValue(kNow, 2, 1, 1) +
                             "\n\"Sinking\"\nMMSI:\t338040079\nFIX:\t" +
                             CUtils::FormatPosition(42.0 + 31.0 / 60, -(83.0 + 12.0 / 60), 1, 2) +
                             "\n---\n");
               EXPECT_EQ(panel.lines[0].size, 8);
               EXPECT_EQ(t.hub.m_DscCall.tag, "!DSC DISTRESS -SINKING");
           }},
          {"a distress alert without a position or time is still shown",
           {"CDDSC,12,3380400790,12,00,00,9999999999,8888,,,S,",
            "CDDSC,12,3380400791,12,99,00,142310831,2019,,,S,"},
           {},
           [](ViewHub& t, const RecordingPanel& panel) {
               ASSERT_EQ(panel.lines.size(), 2u);
               EXPECT_NE(panel.lines[0].text.find("\"Fire/Explosion\"\nMMSI:\t338040079\nFIX:\t"
                                                  "position unknown\n"),
                         std::string::npos);
               EXPECT_NE(panel.lines[1].text.find("\"Distress\"\nMMSI:\t338040079\nFIX:\t"
                                                  "position unknown\n"),
                         std::string::npos);
               EXPECT_TRUE(t.hub.m_TargetList.empty());
           }},
          {"a call of eleven fields is no DSC",
           {"CDDSC,12,3380400790,12,05,00,1423108312,2019,,,S"},
           {},
           [](ViewHub& t, const RecordingPanel& panel) {
               EXPECT_TRUE(panel.lines.empty());
               EXPECT_EQ(t.hub.m_DscCall.mmsi, 0);
           }}}},
        {"DSE",
         {{"the enhanced position completes the report: one target",
           {"CDDSC,20,3381581370,00,21,26,1503212030,1902,,,B,E",
            "CDDSE,1,1,A,3381581370,00,12345678"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               ASSERT_EQ(t.hub.m_TargetList.size(), 1u);
               const CTargets& dsc = *t.hub.m_TargetList[0];
               EXPECT_EQ(dsc.m_Mmsi, 338158137);
               EXPECT_NEAR(dsc.m_Lat, 50.0 + (32.0 + 0.1234) / 60.0, 1e-9);
               EXPECT_NEAR(dsc.m_Lon, -(120.0 + (30.0 + 0.5678) / 60.0), 1e-9);
               EXPECT_EQ(dsc.m_Name, "DSC ");
               EXPECT_EQ(t.hub.m_DscCall.mmsi, 0);  // cleared after the last DSE
           }},
          {"a distress alert's target is named by its tag",
           {"CDDSC,12,3380400790,12,06,00,2423108312,2019,,,S,E",
            "CDDSE,2,1,A,3380400790,00,45894494", "CDDSE,2,2,A,3380400790,02,0085"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               const CTargets* dsc = t.hub.FindTarget(338040079);
               ASSERT_NE(dsc, nullptr);
               EXPECT_EQ(dsc->m_Name, "!DSC DISTRESS -ADRIFT");
               EXPECT_NEAR(dsc->m_Lat, -(42.0 + (31.0 + 0.4589) / 60.0), 1e-9);
               EXPECT_NEAR(dsc->m_Lon, 83.0 + (12.0 + 0.4494) / 60.0, 1e-9);
               EXPECT_NEAR(dsc->m_Sog, 8.5f, 1e-5);
           }},
          {"data of two digits is refused; speed alone makes no target",
           {"CDDSC,20,3381581370,00,21,26,1503212030,1902,,,B,E", "CDDSE,3,1,A,3381581370,00,12",
            "CDDSE,3,2,A,3381581370,02,0085", "CDDSE,3,3,A,3381581370,04,ANNA'S"},
           {},
           [](ViewHub& t, const RecordingPanel&) { EXPECT_TRUE(t.hub.m_TargetList.empty()); }},
          {"a DSE of another station is not used",
           {"CDDSC,20,3381581370,00,21,26,1503212030,1902,,,B,E",
            "CDDSE,1,1,A,2111234560,00,12345678"},
           {},
           [](ViewHub& t, const RecordingPanel&) {
               EXPECT_TRUE(t.hub.m_TargetList.empty());
               EXPECT_EQ(t.hub.m_nSkipped, 1);
           }}}},
        {"ALR",
         {{"an alarm is shown, then acknowledged",
           {"IIALR,101530.00,031,A,V,Bilge pump running"},
           {},
           [](ViewHub&, const RecordingPanel& panel) {
               ASSERT_EQ(panel.lines.size(), 1u);
               EXPECT_EQ(panel.lines[0].text, "Alarm-031 (UTC 1015):\nBilge pump running\n---\n");
               EXPECT_EQ(panel.shown, 1);
           }},
          {"an alarm whose first four fields are empty is ignored",
           {"IIALR,,,,,Nothing"},
           {},
           [](ViewHub& t, const RecordingPanel& panel) {
               EXPECT_TRUE(panel.lines.empty());
               EXPECT_EQ(t.hub.m_nSkipped, 0);
           }}}},
        {"TXT",
         {{"a text: one message line",
           {"GPTXT,01,01,25,ANTENNA OPEN"},
           {},
           [](ViewHub&, const RecordingPanel& panel) {
               ASSERT_EQ(panel.lines.size(), 1u);
               const std::string& text = panel.lines[0].text;
               EXPECT_EQ(text.rfind("MSG-25 (UTC ", 0), 0u) << text;
               const std::string tail = "):\nANTENNA OPEN\n----\n";
               ASSERT_GT(text.size(), tail.size());
               EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
           }}}},
        {"$PMOB",
         {{"a pendant's help: panel, splash point, the procedure starts",
           {"PMOB,1234,1,2"},
           [](ViewHub& t) {
               t.hub.m_Lat = 50.5;
               t.hub.m_Lng = -1.25;
           },
           [](ViewHub& t, const RecordingPanel& panel) {
               ASSERT_EQ(panel.lines.size(), 2u);
               const std::string& first = panel.lines[0].text;
               EXPECT_EQ(first.rfind("MOB Dolphin Message (UTC: ", 0), 0u) << first;
               EXPECT_NE(
                   first.find(")\n\tID = 1234  (Sender: MOB pendant)\n\tMessage: Device Help\n"),
                   std::string::npos)
                   << first;
               EXPECT_EQ(panel.lines[1].text,
                         "---------------------------------------------------\nSplash point: " +
                             CUtils::FormatPosition(50.5, -1.25, 1, 2) + "\n" +
                             "===================================================\n\n");
               EXPECT_EQ(panel.shown, 1);
               EXPECT_EQ(t.recording.starts, std::vector<int>{1});
           }},
          {"a lost repeater while the procedure runs: posted, nothing asked",
           {"PMOB,77,2,3"},
           [](ViewHub& t) { t.recording.mob_active = true; },
           [](ViewHub& t, const RecordingPanel& panel) {
               ASSERT_EQ(panel.lines.size(), 2u);
               EXPECT_NE(panel.lines[0].text.find("(Sender: MOB repeater)\n\tMessage: Device Lost"),
                         std::string::npos);
               EXPECT_TRUE(t.recording.starts.empty());
           }},
          {"a controller alive: no panel, no alarm",
           {"PMOB,5,0,1", "PMOB,5,9,7"},
           {},
           [](ViewHub& t, const RecordingPanel& panel) {
               ASSERT_EQ(panel.lines.size(), 4u);
               EXPECT_NE(
                   panel.lines[0].text.find("(Sender: MOB controller)\n\tMessage: Device Alive"),
                   std::string::npos);
               EXPECT_EQ(panel.lines[1].text, "\n");
               EXPECT_NE(panel.lines[2].text.find("(Sender: unknown)\n\tMessage: unknown"),
                         std::string::npos);
               EXPECT_EQ(panel.shown, 0);
               EXPECT_TRUE(t.recording.starts.empty());
           }}}},
    };
    return lists;
}

// The rows of the sentences before these (own ship, wind and depth, radar).
const std::set<std::string> kOtherRows = {"HDT", "HDM", "HCC", "HCD", "HDG", "VHW", "RMC", "VTG",
                                          "GGA", "GLL", "GLP", "GSA", "GSV", "ZDA", "ZTG", "VPW",
                                          "VWR", "VWT", "MWD", "MWV", "DBK", "DBS", "DBT", "DPT",
                                          "SGD", "RSD", "TTM", "TLL", "TLB", "MTW", "VLW", "XDR"};

bool OurRow(const kvoNMEA::SentenceRoute& route) {
    return route.early || !kOtherRows.count(route.text);
}

TEST(SpecialSentences, EdgeListsWalkTheDispatchTable) {
    ListenedSound sound;
    for (const kvoNMEA::SentenceRoute& route : kvoNMEA::SentenceRoutes()) {
        if (!OurRow(route)) continue;
        auto list = EdgeLists().find(route.text);
        ASSERT_NE(list, EdgeLists().end()) << "no edge list for " << route.text;
        for (const EdgeCase& c : list->second) {
            SCOPED_TRACE(route.text + ": " + c.what);
            RecordingPanel panel;
            ViewHub t;
            if (c.setup) c.setup(t);
            for (const std::string& body : c.bodies) t.Receive(body);
            c.check(t, panel);
        }
    }
}

// What a wrongly taken line could change.
struct HubState {
    explicit HubState(const ViewHub& t, const RecordingPanel& panel)
        : leg{t.hub.m_WptLat, t.hub.m_WptLng, t.hub.m_WptRange, t.hub.m_WptBearing,
              t.hub.m_WptXte, t.hub.m_WptBod, t.hub.m_WptVmg},
          instruments{t.hub.m_Volts, t.hub.m_Altitude, t.hub.m_Rudder, t.hub.m_Rudder2,
                      t.hub.m_Fuel.m_BurnRate},
          texts{t.hub.m_WptNumber, t.hub.m_RteToName, t.hub.m_GpsRouteName, t.hub.m_GpsModel},
          counts{t.hub.m_GpsWaypoints.size(), t.hub.m_TargetList.size(),
                 panel.lines.size(),          t.recording.starts.size(),
                 size_t(t.hub.m_GpsKind),     size_t(t.hub.m_DscCall.mmsi)} {}
    bool operator==(const HubState&) const = default;
    std::vector<double> leg;
    std::vector<float> instruments;
    std::vector<std::string> texts;
    std::vector<size_t> counts;
};

// The address field of a route's line.
std::string AddressOf(const kvoNMEA::SentenceRoute& route) {
    return route.early && route.text[0] == '$' ? route.text : "$GP" + route.text;
}

TEST(SpecialSentences, LinesShorterThanTheirRowChangeNothing) {
    ListenedSound sound;
    for (const kvoNMEA::SentenceRoute& route : kvoNMEA::SentenceRoutes()) {
        if (!OurRow(route) || route.fewest < 2) continue;
        SCOPED_TRACE(route.text);
        RecordingPanel panel;
        ViewHub t;
        CaptureRoute(t);
        CaptureWaypoints(t);
        t.recording.waypoints.clear();
        const HubState before(t, panel);
        // One field short; fields "1" would be taken by any handler reached.
        std::string line = AddressOf(route);
        for (size_t i = 2; i < route.fewest; ++i) line += ",1";
        line += "*00";
        const int used = t.hub.ParseSentence(line, nullptr, 0);
        EXPECT_EQ(used, route.short_result == 1 ? 1 : 0);
        EXPECT_TRUE(HubState(t, panel) == before);
    }
}

TEST(SpecialSentences, NetworkLinesReachOnlyTheRowsOpenToThem) {
    ListenedSound sound;
    for (const kvoNMEA::SentenceRoute& route : kvoNMEA::SentenceRoutes()) {
        if (!OurRow(route) || route.network) continue;
        const EdgeCase& typical = EdgeLists().at(route.text).front();
        SCOPED_TRACE(route.text + ": " + typical.what);
        RecordingPanel panel;
        ViewHub t;
        if (typical.setup) typical.setup(t);
        const HubState before(t, panel);
        CWanTarget connection;
        connection.m_Name = "Cirrus";
        connection.m_ConnectionId = 3;
        for (const std::string& body : typical.bodies)
            EXPECT_EQ(t.hub.ParseSentence(hubtest::Sentence(body), &connection, 0), 0) << body;
        EXPECT_TRUE(HubState(t, panel) == before);
    }
    // Open to them: a buddy reported by the position-sharing service
    // updates its connection entry too.
    ViewHub t;
    CWanTarget service;
    service.m_ConnectionId = 4;
    EXPECT_EQ(
        t.hub.ParseSentence(
            hubtest::Sentence("FRPOS,5000.000,N,00100.000,W,0,5.5,270.0,090626,101500.00,anna"),
            &service, 0),
        1);
    EXPECT_EQ(t.hub.m_TargetList.size(), 1u);
    EXPECT_NEAR(service.m_Lat, 50.0, 1e-9);
    EXPECT_NEAR(service.m_Lon, -1.0, 1e-9);
    EXPECT_DOUBLE_EQ(service.m_Sog, 5.5);
    EXPECT_DOUBLE_EQ(service.m_Cog, 270.0);
}

}  // namespace
