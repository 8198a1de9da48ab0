/*
 * Fills the panel for one destination, top to bottom, from the ship's position, course and speed
 * in the hub, and raises the alarms that go with the figures. Phrases for speech are gathered
 * along the way and spoken together at the end. The off-course and cross-track checks report
 * through messages and a pop-up, with off_course_reported and xte_warning_shown keeping a lasting
 * alarm from being posted as new on each update. A refresh call repaints the panel without
 * checking alarms or speaking.
 */
#include "kvo/view/navigation/n2d_panel.h"

#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_list.h"
#include "kvo/view/quickinfo/quick_info_form.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kCrossTrackError = 36320,
    kDestination = 36045,
    kDistanceToGo = 36319,
    kLetterL = 36084,
    kLetterR = 36153,
    kOnCourse = 36135,
    kSteer = 36206,
    kTimeToGo = 36218,
    kXTEWarningCancelled = 35736,
    kXTEWarningGreaterThan = 35735,
};

// Degrees, compared in the course's own single precision.
constexpr float kOnCourseBelow = 1.4f;
constexpr double kSpeakWithin = 1.0;  // Nm
constexpr double kMetresPerNm = 1852.0;
constexpr int kTwoBeeps = 2;
// What the time lines show without an arrival, as the waypoint dialog does.
const std::string kNoTimeText = "--";
const std::string kXteAlarmTitle = "XTE Alarm";

// An all-blank text has to be caught, since substr throws when given npos.
std::string TrimLeft(std::string s) {
    const size_t at = s.find_first_not_of(' ');
    return at == std::string::npos ? std::string() : s.substr(at);
}

std::string RemoveAll(std::string s, char c) {
    std::string out;
    for (char ch : s)
        if (ch != c) out += ch;
    return out;
}

// The guideline on one side of the leg, each mark moved at right angles to
// the leg by its own width (the guideline the chart draws): the ship's
// cross-track distance from it. Turned from the bearing to the mark
// instead, the two sides swap once the ship heads away from the leg's
// direction, and a ship on the leg line reads as beyond one.
double DistanceFromGuideline(const NavContext& c, const CTurnMark& prev, const CTurnMark& next,
                             bool starboard) {
    double leg = 0;
    CUtils::DistanceBearing(prev.m_Lat, prev.m_Lon, next.m_Lat, next.m_Lon, nullptr, &leg);
    // May fall outside 0 to 360 and is passed on unwrapped: a leg of 300 gives 390 to starboard, a
    // leg of 0 gives -90 to port.
    const double side = leg + (starboard ? 90.0 : -90.0);
    // Widths are in metres and each mark has its own, so the guideline need not run parallel to
    // the leg: 185.2 m becomes 0.1 Nm.
    const double w1 = (starboard ? prev.m_DuzXteStbd : prev.m_DuzXtePort) / kMetresPerNm;
    const double w2 = (starboard ? next.m_DuzXteStbd : next.m_DuzXtePort) / kMetresPerNm;
    double lat1 = 0, lon1 = 0, lat2 = 0, lon2 = 0;
    CUtils::GreatCircleDestination(prev.m_Lat, prev.m_Lon, w1, side, &lat1, &lon1);
    CUtils::GreatCircleDestination(next.m_Lat, next.m_Lon, w2, side, &lat2, &lon2);
    // The sign tells the side: XteWarning warns when this is negative for the starboard line or
    // positive for the port one.
    return CUtils::CrossTrackDistance(c.hub.m_Lat, c.hub.m_Lng, lat1, lon1, lat2, lon2);
}

// The warning text of the cross-track check; empty when there is none.
std::string XteWarning(NavContext& c, bool xteAlarm, double xte) {
    const std::string head = ResString(kXTEWarningGreaterThan);
    const int unit = c.nav.Distances;
    // The fixed limit comes first and needs no route; the guidelines count only when it isn't
    // exceeded and the active route shows them.
    if (xteAlarm) return head + CUtils::FormatDistance(xte, unit, 1);
    CRoute* route = c.routes.GetActiveRoute();
    if (!route || !route->m_ShowXteGuides) return "";
    CTurnMark* next = route->FindNextTurnMark();
    CTurnMark* prev = route->m_pTestedMark;
    // Two different marks are needed, since a leg from a mark to itself has no direction.
    if (!next || !prev || prev == next) return "";
    std::string w;
    const double a = DistanceFromGuideline(c, *prev, *next, true);
    if (a < 0) w = head + CUtils::FormatDistance(a + xte, unit, 1);
    const double b = DistanceFromGuideline(c, *prev, *next, false);
    if (b > 0) w = head + CUtils::FormatDistance(b + xte, unit, 1);
    return w;
}

void OffCourseAlarm(NavContext& c, const std::string& steer, float off) {
    const AlarmSound& alarm = c.nav.N2DOffCourse;
    // Strictly greater: with a threshold of 30 an error of exactly 30 stays quiet. Switching the
    // alarm off while it is reported also takes the clearing path below.
    const bool on = alarm.defs[0].enable && alarm.threshold < off;
    if (!on) {
        // One report when the alarm clears, none while it stays quiet.
        if (c.state.off_course_reported) {
            PostStamp(c);
            PostMessage(c, "\nOff-Course Alarm cleared\n", 8, kPreviousColour, false);
        }
        c.state.off_course_reported = false;
        return;
    }
    // The signal and the pop-up come on every update while the alarm is on; only the two messages
    // wait for off_course_reported.
    c.alerts.Signal(kTwoBeeps, alarm.defs[0].enable);
    if (!c.state.off_course_reported) {
        PostStamp(c);
        PostMessage(c, "\nOff-Course Alarm:\n\t" + steer, 8, kPreviousColour, false);
        PostMessage(c,
                    "\tAlarm setting = " + CUtils::FloatToText(alarm.threshold, 0) + "\xC2\xB0\n",
                    8, kPreviousColour, false);
        c.state.off_course_reported = true;
    }
    c.quick_info.m_Text = "Off-Course Alarm\r\n" + steer + "\r\n\r\n";
    c.quick_info.m_bAlarm = true;
    c.alerts.ShowPopupNear("", {100, 10});
}

void CrossTrackWarning(NavContext& c, std::string w) {
    // A warning already announced only gets its figures renewed in the pop-up where it stands,
    // without another message or signal.
    if (!w.empty() && c.xte_warning_shown) {
        c.quick_info.m_Text = c.state.xte_box_text = w + "  \r\n\r\n";
        c.quick_info.m_bAlarm = true;
        c.alerts.ShowPopupInPlace(kXteAlarmTitle);
        return;
    }
    if (!w.empty()) {
        w += "\n";
        PostMessage(c, w, 8, kNavBlack, false);
        c.alerts.Signal(kTwoBeeps, c.nav.N2DXTE.defs[0].enable);
        c.quick_info.m_Text = c.state.xte_box_text = w + "  \r\n\r\n";
        c.quick_info.m_bAlarm = true;
        c.alerts.ShowPopupNear(kXteAlarmTitle, {c.alerts.ClientWidth() / 2, 20});
        // From here on the branch above is taken until the warning clears or the arrival watch
        // resets the flag, after which the next warning is announced in full.
        c.xte_warning_shown = true;
        return;
    }
    if (c.xte_warning_shown) {
        PostMessage(c, ResString(kXTEWarningCancelled) + "\n", 8, kNavBlack, false);
        c.alerts.HidePopup();
        c.state.xte_box_text.clear();
    }
    // A warning reset since (an arrival, "Reset XTE") left its box up.
    HideCrossTrackBox(c);
    c.xte_warning_shown = false;
}

}  // namespace

int UpdateN2DPanel(NavContext& c, const std::string& label, int64_t start, double lat, double lon) {
    ViewPanelForm* panel = c.n2d;
    // Without a panel the alarms below aren't checked either, and their flags stay as they were.
    if (!panel) return 1;
    // The night-mode form's redraw after a colour change.
    const bool refresh = label.empty() && lat == 0.0 && lon == 0.0;
    const kvoNMEA& hub = c.hub;
    const CNavTools& nav = c.nav;
    // ChannelDue is not asked on a refresh, so a repaint can't start speech.
    const bool due = !refresh && c.alerts.ChannelDue(c.now);
    const std::string head = ResString(kDestination) + ": " + label;

    panel->ClearText();
    panel->PostPanelMessage(label, 15, kNavBlack, true);
    if (start > 0)
        panel->PostPanelMessage(CUtils::FormatDuration(double(c.now - start) / 3600.0, 0) + "\n", 9,
                                kNavBlack, true);
    panel->PostPanelMessage(CUtils::FormatPosition(lat, lon, nav.Coordinates, 4) + "\n", 8,
                            kNavWhite, false);
    double dist = 0, brg = 0;
    CUtils::DistanceBearing(hub.m_Lat, hub.m_Lng, lat, lon, &dist, &brg);

    // Steering.
    double angle = 0;
    const std::string turn = CUtils::FormatRelativeBearing(hub.m_Cog, brg, &angle, 0);
    // Folds the relative bearing to 0 to 180, so both sides compare alike: 350 and 10 each give
    // 10.
    const float off = float(angle > 180.0 ? 360.0 - angle : angle);
    std::string steer;
    if (off < kOnCourseBelow) {
        steer = ResString(kOnCourse) + "\n";
        // Passes 0 rather than the small error left, so the alarm clears on course: with a
        // threshold of 1, an error of 1.2 would otherwise still trip it.
        if (!refresh) OffCourseAlarm(c, steer, 0.0f);
    } else {
        steer = ResString(kSteer) + " " + turn + "\n";
        if (!refresh) OffCourseAlarm(c, steer, off);
    }
    panel->PostPanelMessage("\n", 9, kPreviousColour, false);
    panel->PostPanelMessage(steer, 12, kNavCyan, true);

    // Distance and bearing.
    panel->PostPanelMessage(TrimLeft(CUtils::FormatDistance(dist, nav.Distances, 1)), 28,
                            kNavYellow, true);
    // Speech is only for the last mile; at exactly 1 Nm nothing is said. The phrases stay empty
    // unless this holds and the matching box is on.
    const bool speaking = due && dist < kSpeakWithin;
    std::string distancePhrase, timePhrase, xtePhrase;
    if (speaking && c.alerts.RangeBox())
        distancePhrase =
            ResString(kDistanceToGo) + " " + CUtils::FormatDistance(dist, nav.Distances, 0);
    panel->PostPanelMessage(
        "\n" + CUtils::FormatBearingTrueMag(brg, false, lat, lon, nav.CompassDecimal), 30,
        kNavYellow, true);
    // The bearing is turned to magnetic here, so any T from the formatter is taken out below and
    // MAG follows as the label.
    const double magnetic = CUtils::TrueToMagnetic(brg, lat, lon, 0);
    panel->PostPanelMessage(
        "\n" + RemoveAll(CUtils::FormatHeading(magnetic, false, lat, lon, nav.CompassDecimal), 'T'),
        14, kNavCyan, true);
    panel->PostPanelMessage("MAG\t", 8, kNavWhite, true);
    panel->PostPanelMessage(CUtils::CompassPointText(brg) + "\n", 14, kNavCyan, true);

    // Cross-track error.
    const double xte = CUtils::CrossTrackDistance(hub.m_Lat, hub.m_Lng, hub.m_OutLeg.m_LegOriginLat,
                                                  hub.m_OutLeg.m_LegOriginLng, lat, lon);
    // The limit is in metres and xte in nautical miles, with fabs making it apply on both sides: a
    // limit of 185.2 trips above 0.1 Nm.
    const bool xteAlarm =
        nav.N2DXTE.defs[0].enable && nav.N2DXTE.threshold / kMetresPerNm < std::fabs(xte);
    if (xteAlarm && speaking && c.alerts.XteBox())
        xtePhrase = ResString(kCrossTrackError) + " " +
                    CUtils::FormatDistance(std::fabs(xte), nav.Distances, 0);
    if (!refresh) CrossTrackWarning(c, XteWarning(c, xteAlarm, xte));
    panel->PostPanelMessage("\nXTE[" + ResString(xte > 0 ? kLetterR : kLetterL) + "]" +
                                CUtils::FormatDistance(std::fabs(xte), nav.Distances, 1) + "\n",
                            13, kNavBlack, true);

    // VMG, time to go, ETA.
    const double vmg = CUtils::VelocityMadeGood(hub.m_Sog, hub.m_Cog, brg);
    // The speed is passed without its sign, so sailing away can yield a time as well; the arrives
    // test below rejects it.
    const double hours =
        CUtils::FormatTimeToGo(float(dist), float(std::fabs(vmg)), nullptr, nullptr);
    panel->PostPanelMessage("VMG: ", 8, kNavWhite, false);
    panel->PostPanelMessage(CUtils::FormatSpeed(float(vmg), nav.Speeds, 0, 1), 10, kNavWhite, true);
    // Guards the division when the ship is stopped; 4 knots made good at a speed of 5 shows 80.0%.
    const std::string pct =
        hub.m_Sog > 0 ? StrPrintf("  (%0.1f%%)", vmg / hub.m_Sog * 100.0) : std::string();
    panel->PostPanelMessage(nav.GetSpeedUnitLabel(1) + pct + "\n", 8, kNavWhite, false);
    // Not closing on the destination (stopped, crossing its bearing or
    // sailing away): no arrival, so no time to go and no ETA.
    const bool arrives = vmg > 0.0 && hours > 0.0;
    panel->PostPanelMessage("TTG: ", 8, kNavWhite, false);
    panel->PostPanelMessage((arrives ? CUtils::FormatDuration(hours, 0) : kNoTimeText) + "\n", 10,
                            kNavWhite, true);
    if (speaking && arrives && c.alerts.TimeBox())
        timePhrase = ResString(kTimeToGo) + " " + CUtils::FormatDuration(hours, 1);
    panel->PostPanelMessage("ETA: ", 8, kNavWhite, false);
    const CUtcClock clock;
    // Whole seconds are added to c.now: 1.5 hours adds 5400. The sum is made in either case but
    // shown only when arrives holds.
    const int64_t eta = c.now + int64_t(std::trunc(hours * 3600.0));
    panel->PostPanelMessage(
        arrives ? clock.FormatTimeStyle(clock.UtcToLocal(eta), 6) + "(LT)" : kNoTimeText, 9,
        kNavWhite, true);
    ShowPanelWindow(panel);

    // Comes last, when the panel is complete; if speech is still busy, this update's text is
    // dropped, not kept for later.
    if (speaking && !c.alerts.SpeechBusy()) {
        std::string turnPhrase;
        if (CRoute* route = c.routes.GetActiveRoute()) turnPhrase = route->GetNextTurnText(1, 1);
        c.alerts.Say(head + ",  " + distancePhrase + ",  " + timePhrase + ",  " + xtePhrase + ", " +
                         turnPhrase,
                     c.now);
    }
    return 1;
}
