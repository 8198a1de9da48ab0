/*
 * Compares the ship's position with the places being watched, one pass per call, and turns what it
 * finds into messages, signals, speech and changes to the hub's outgoing leg. A condition can last
 * for many passes, so flags and a step counter in c.state remember what was already reported and
 * must keep their values between calls. A reached turn mark goes step by step to Advance, which
 * writes the next leg or ends the route.
 */
#include "kvo/view/navigation/arrival_watch.h"

#include <cctype>
#include <thread>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/routes/waypoint.h"
#include "kvo/routes/waypoint_list.h"
#include "kvo/view/navigation/route_progress.h"
#include "kvo/view/quickinfo/quick_info_form.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAnchorZoneAlarm = 36011,
    kApproachingLastMark = 37080,
    kApproachingTurnMark = 37084,
    kAutoPilotChangingCourse = 37085,
    kAutoPilotTurnComing = 37079,
    kAutopilotCommandsDeactivated = 37089,
    kChangeToNewCourse = 37086,
    kEndOfRoute = 37082,
    kGPSWptArrivalZoneAlarm = 37092,
    kHeadingForFirstTurn = 37077,
    kPassingPerpendicular = 37078,
    kPleaseResumeManualControl = 37090,
    kPrepareForCourseChange = 37087,
    kRangeTo = 37093,
    kRangeToGPSMark = 37091,
    kRouteDeactivated = 37081,
    kTurnMarkAbaftBeam = 37083,
    kWaypointArrivalZoneAlarm = 37088,
};

constexpr int kDefaultRadius = 50;  // metres
constexpr int kRadiusDuz = 10000;
constexpr int kNoWarningRadius = 10;  // at or below: detection, then advance
constexpr double kGpsArrivalMetres = 50.0;
constexpr double kMetresPerNm = 1852.0;
constexpr double kNmPerMetre = 0.0005399568034557236;
const std::string kSeparator = "\n--------------------\n";
// Compared letter for letter in MobNotYetLeft, so the man-overboard waypoint must carry exactly
// this name to have its arrival held back.
const std::string kMobWaypointName = "M.O.B.";

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

std::string Upper(std::string s) {
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

void Separator(NavContext& c) {
    PostMessage(c, kSeparator, 10, kPreviousColour, false);
}

// Finding no breach re-arms the report. One flag serves all anchor waypoints, so the text comes
// again only after a tick on which no zone is broken.
void AnchorZones(NavContext& c) {
    CWaypoint* breach = c.waypoints.FindAnchorZoneBreach();
    if (!breach) {
        c.state.anchor_reported = false;
        return;
    }
    // Ahead of the anchor_reported check, so the signal repeats on each tick of a breach while the
    // message and pop-up come once.
    c.alerts.Signal(1, c.nav.WPTAnchor);
    if (c.state.anchor_reported) return;
    Separator(c);
    PostStamp(c);
    const std::string text = ResString(kAnchorZoneAlarm) + ": " + breach->name + "\n";
    PostMessage(c, text, 8, kPreviousColour, false);
    c.quick_info.m_Text = text + "\r\n\r\n";
    c.alerts.ShowPopupNear("", {c.alerts.ClientWidth() / 2, 10});
    c.state.anchor_reported = true;
}

void ClearDestination(kvoNMEA& hub) {
    OutputLeg& leg = hub.m_OutLeg;
    leg.m_bLegActive = 0;
    leg.m_LegDestLat = leg.m_LegDestLng = 0;
    leg.m_LegOriginLat = -99999.0;
    leg.m_LegOriginLng = 0;
}

// The mark has been reached and warned of: the next leg, or the route's end.
void Advance(NavContext& c, CRoute& route, CTurnMark& mark, bool abeam) {
    kvoNMEA& hub = c.hub;
    // The counter belongs to no particular mark, so it goes back to 0 to give the next mark its
    // own detection step.
    c.state.mark_reach_count = 0;
    c.xte_warning_shown = false;
    PostMessage(c, "--------------------\n", 10, kPreviousColour, false);
    PostStamp(c);
    std::string text, s1, s2;
    if (&mark == route.GetLastTurnMark()) {
        text = ResString(kApproachingLastMark) + " " + Quoted(mark.m_Name) + "\n in " +
               Quoted(route.m_Name) + "\n";
        UpdateRouteProgress(c, route, nullptr, 0.0, 0.0);
        if (hub.IsAutopilotOutputOn()) {
            hub.AutopilotOutputOff();
            c.alerts.Signal(3, 1);
            s1 = ResString(kRouteDeactivated) + " ...\n";
        }
        s2 += "--- " + Upper(ResString(kEndOfRoute)) + " ---\n\n";
        // The 1 deactivates the route, so later ticks find no active route in TurnMarks and the
        // end is announced once.
        c.routes.SetActiveRoute(&route, 1);
        ClearDestination(hub);
        c.state.caption_pending = true;
    } else {
        OutputLeg& leg = hub.m_OutLeg;
        if (CTurnMark* next = route.m_pFollowingMark) {
            // Leg names are cut to six characters: "Portland" goes out as "Portla".
            leg.m_LegDestName = next->m_Name.substr(0, 6);
            leg.m_LegDestLat = next->m_Lat;
            leg.m_LegDestLng = next->m_Lon;
        } else {
            leg.m_LegDestName = "NOWERE";
            leg.m_LegDestLat = hub.m_Lat;
            leg.m_LegDestLng = hub.m_Lng;
        }
        // The new leg starts at the mark just reached, not at the ship, so cross-track error is
        // measured from the line between the marks.
        leg.m_LegOriginLat = mark.m_Lat;
        leg.m_LegOriginLng = mark.m_Lon;
        leg.m_LegOriginName = mark.m_Name.substr(0, 6);
        text = ResString(abeam ? kTurnMarkAbaftBeam : kApproachingTurnMark) + ": " +
               Quoted(mark.m_Name) + " ";
        if (hub.IsAutopilotOutputOn()) {
            s1 = "\n" + ResString(kAutoPilotChangingCourse) + " ...\n";
        } else {
            s2 = ResString(kChangeToNewCourse) + "...\n";
            if (c.alerts.ChannelEnabled()) {
                if (c.alerts.SpeechBusy()) std::this_thread::yield();
                c.alerts.Say(route.GetNextTurnText(2, 1), c.now);
            }
        }
    }
    c.alerts.Signal(21, c.nav.WPTArrival);
    PostMessage(c, text, 8, kNavBlack, false);
    if (!s1.empty()) PostMessage(c, s1, 10, kNavRed, false);
    if (!s2.empty()) PostMessage(c, s2, 8, kNavBlack, false);
    ShowPanelWindow(c.messages);
    mark.m_PassedTime = c.now;
    c.alerts.FullRedraw();
}

void TurnMarks(NavContext& c) {
    CRoute* route = c.routes.FindActiveRoute(0);
    if (!route) return;
    kvoNMEA& hub = c.hub;
    // The fraction is dropped before the range check: 10.9 becomes 10, while 0.5 becomes 0 and
    // 20000 stays too large, so both of these give 50.
    int r = static_cast<int>(route->m_XteGuideDistance);
    if (r < 1 || r > kRadiusDuz) r = kDefaultRadius;
    int abeam = 0;
    CTurnMark* mark = route->FindReachedTurnMark(r, hub.m_Lat, hub.m_Lng, hub.m_Cog, &abeam);
    if (!mark) {
        // The steps need successive ticks: one tick with no mark reached starts the sequence over.
        c.state.mark_reach_count = 0;
        return;
    }
    // The first mark has no arrival steps: it is reported even from far off (a tenth of a degree
    // of latitude, 6 Nm, in the test), then stamped as passed, and the outgoing leg is left as it
    // is.
    if (mark == route->GetFirstTurnMark()) {
        c.xte_warning_shown = false;
        Separator(c);
        PostStamp(c);
        PostMessage(c, ResString(kHeadingForFirstTurn) + ": " + Quoted(route->m_Name) + "\n", 8,
                    kNavBlack, false);
        ShowPanelWindow(c.messages);
        mark->m_PassedTime = c.now;
        c.state.mark_reach_count = 0;
        return;
    }
    if (c.state.mark_reach_count == 0) {
        Separator(c);
        PostStamp(c);
        std::string text =
            abeam ? ResString(kPassingPerpendicular) + " " + Quoted(mark->m_Name) + "\n"
                  : StrPrintf("%s < %i mtrs\n", (ResString(kRangeTo) + " " + mark->m_Name).c_str(),
                              r);
        if (hub.IsAutopilotOutputOn()) {
            text += ResString(kAutoPilotTurnComing) + "\n";
            c.alerts.Signal(2, c.nav.WPTArrival);
        }
        PostMessage(c, text, 8, kNavBlack, false);
        ShowPanelWindow(c.messages);
        c.alerts.Signal(2, c.nav.WPTArrival);
        c.state.mark_reach_count = 1;
        return;
    }
    // Beyond a 10 m radius the second tick only warns and the third advances; at 10 m or less the
    // second tick goes straight to Advance. With r = 11 the counter runs 0, 1, 2; with r = 10 only
    // 0, 1.
    if (c.state.mark_reach_count == 1 && r > kNoWarningRadius) {
        c.state.mark_reach_count = 2;
        c.alerts.Signal(2, c.nav.WPTArrival);
        c.alerts.Say(ResString(kPrepareForCourseChange), c.now);
        PostMessage(c, "\n" + ResString(kPrepareForCourseChange) + " ...\n", 8, kNavBlack, false);
        return;
    }
    Advance(c, *route, *mark, abeam != 0);
}

// The man-overboard waypoint is made where the ship is, inside its zone:
// its arrival is one only after the ship has been outside.
bool MobNotYetLeft(NavContext& c, const CWaypoint* wpt, bool inside) {
    if (!wpt || wpt->name != kMobWaypointName) {
        // A later man overboard's waypoint may take this one's address.
        c.state.mob_destination = nullptr;
        return false;
    }
    if (c.state.mob_destination != wpt) {
        c.state.mob_destination = wpt;
        c.state.mob_left_zone = false;
    }
    // Once set, this stays set for the same waypoint, so coming back inside counts as an arrival.
    if (!inside) c.state.mob_left_zone = true;
    return !c.state.mob_left_zone;
}

void DestinationArrival(NavContext& c) {
    bool inside = false;
    CWaypoint* wpt = c.waypoints.GetDestinationWaypoint(&inside);
    // Must come before the inside test: a ship still at the spot where the waypoint was made could
    // otherwise raise the alarm and lose its autopilot output at once.
    if (MobNotYetLeft(c, wpt, inside)) return;
    if (!wpt || !inside) {
        c.state.arrival_armed = true;
        return;
    }
    kvoNMEA& hub = c.hub;
    if (c.state.arrival_armed) {
        PostStamp(c);
        PostMessage(c, ResString(kWaypointArrivalZoneAlarm) + "\n", 8, kNavRed, false);
        PostMessage(c, ResString(kRangeTo) + " " + wpt->name, 8, kPreviousColour, false);
        PostMessage(
            c,
            "\n : " + CUtils::FormatDistance(wpt->alarm_radius * kNmPerMetre, c.nav.Distances, 1) +
                "\n ",
            10, kPreviousColour, false);
        if (hub.IsAutopilotOutputOn()) {
            hub.AutopilotOutputOff();
            PostMessage(c, ResString(kAutopilotCommandsDeactivated) + ".\n", 8, kNavBlack, false);
            PostMessage(c, ResString(kPleaseResumeManualControl) + " ...\n", 10, kNavRed, false);
        }
        hub.m_OutLeg.m_LegOriginLat = -99999.0;
        // Ends the waypoint's role as destination, so the next tick finds none and re-arms the
        // alarm for a later one.
        wpt->destination = 0;
        wpt->alarm = 0;
        c.alerts.Signal(2, c.nav.WPTArrival);
        ShowPanelWindow(c.messages);
    }
    c.state.arrival_armed = false;
}

void GpsWaypoint(NavContext& c) {
    const kvoNMEA& hub = c.hub;
    // In nautical miles, and kept when the GPS has no valid waypoint: that counts as far away and
    // re-arms the alarm.
    double dist = 10000.0;
    if (CUtils::IsValidLatLong(hub.m_WptLat, hub.m_WptLng))
        CUtils::DistanceBearing(hub.m_Lat, hub.m_Lng, hub.m_WptLat, hub.m_WptLng, &dist, nullptr);
    // Arming and alarm share one limit: 33 m off announces once and disarms, and 111 m off arms
    // again.
    if (dist * kMetresPerNm >= kGpsArrivalMetres) {
        c.state.gps_arrival_armed = true;
        return;
    }
    if (c.state.gps_arrival_armed) {
        PostStamp(c);
        PostMessage(c, ResString(kGPSWptArrivalZoneAlarm) + "\n", 10, kPreviousColour, false);
        PostMessage(
            c,
            ResString(kRangeToGPSMark) + "\n " +
                CUtils::FormatDistance(kGpsArrivalMetres / kMetresPerNm, c.nav.Distances, 1) +
                "\n ",
            8, kNavBlack, false);
        c.alerts.Signal(0, 1);
    }
    c.state.gps_arrival_armed = false;
}

}  // namespace

// An early return in one check doesn't hold up the others. TurnMarks comes before
// DestinationArrival and both write the outgoing leg, so a waypoint arrival on the same tick has
// the last word on its origin latitude.
void WatchArrivalAndAnchor(NavContext& c) {
    AnchorZones(c);
    TurnMarks(c);
    DestinationArrival(c);
    GpsWaypoint(c);
}
