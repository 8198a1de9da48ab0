/*
 * Writes the state of a whole route into the panel c.n2d, either as running progress or as a
 * closing report. UpdateRouteProgress first withdraws the off-track warning and any popup, then
 * picks one of the two writers. Each writer clears the panel, takes the distances from the route,
 * adds its lines from top to bottom and finally shows the window. Instants are in seconds and
 * durations in hours, hence the factor 3600 throughout; distances are in nautical miles and speeds
 * in knots until they are formatted. Nothing is stored in the route, so each call works everything
 * out afresh from c.now and the hub.
 */
#include "kvo/view/navigation/route_progress.h"

#include <cctype>
#include <cmath>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAheadOfSchedule = 35642,
    kBehindSchedule = 35643,
    kDistance = 36055,
    kElapsed = 36253,
    kHideText = 36074,
    kNoArrivalPlan = 35644,
    kPlanned = 36147,
    kRemain = 36160,
};

// Shown in place of a figure that has no basis, such as an average without a start or an arrival
// time while stopped.
constexpr int kNoData = 36124;

std::string Upper(std::string s) {
    // toupper is undefined for negative values, and bytes above 127 can be negative in a plain
    // char, hence the cast to unsigned char first.
    for (char& ch : s) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    return s;
}

void EndOfRouteReport(NavContext& c, ViewPanelForm& p, CRoute& route) {
    const CNavTools& nav = c.nav;
    p.ClearText();
    p.PostPanelMessage("END OF ROUTE\n\n", 11, kNavWhite, true);
    p.PostPanelMessage(route.m_Name + "\n\n", 10, kNavCyan, true);
    // A start of 0 means never started. Without this test the duration would run from 1970.
    const bool started = route.m_ActualStart > 0;
    const double hours = started ? double(c.now - route.m_ActualStart) / 3600.0 : 0.0;
    // Only the full length is wanted here, so no variable for the distance covered is passed, and
    // the position is left at 0, 0.
    const double total = route.GetTotalDistance(nullptr, 0.0, 0.0);
    p.PostPanelMessage("Total Time: " + CUtils::FormatDuration(hours, 0) + "\n", 9, kNavWhite,
                       true);
    p.PostPanelMessage("Started:\n " + FormatTimeValue(route.m_ActualStart, 2, 0, 0) + "z\n", 9,
                       kNavBlack, true);
    p.PostPanelMessage("Completed:\n " + FormatTimeValue(c.now, 2, 0, 0) + "z\n\n", 9, kNavBlack,
                       true);
    p.PostPanelMessage(
        "Total Distance : " + CUtils::FormatDistance(total, nav.Distances, 1) + "\n\n", 9,
        kNavWhite, true);
    // A route never started, or ended in the second it began, has no average.
    const std::string avg = started && hours > 0
                                ? CUtils::FormatSpeed(float(total / hours), nav.Speeds, 1, 1)
                                : ResString(kNoData);
    p.PostPanelMessage("Avg Speed : " + avg + "\n", 9, kNavWhite, true);
    ShowPanelWindow(&p);
    p.m_Button1.label = ResString(kHideText);
    p.m_Hide.enabled = false;
    // The window is told last, once the label and the Hide state are set. A panel may have no
    // window.
    if (p.m_pWindow) p.m_pWindow->ButtonsChanged();
}

// Works out all figures but the schedule before writing. With 5 of 20 Nm covered an hour after the
// start, at 5 kn, it shows an average of 5 kn, 15 Nm remaining and 3 hours to go.
void Progress(NavContext& c, ViewPanelForm& p, CRoute& route, double lat, double lon) {
    const CNavTools& nav = c.nav;
    const CUtcClock clock;
    const float sog = c.hub.m_Sog;
    double covered = 0;
    const double total = route.GetTotalDistance(&covered, lat, lon);
    const double remaining = total - covered;
    const bool started = route.m_ActualStart > 0;
    const double elapsed = started ? double(c.now - route.m_ActualStart) / 3600.0 : 0.0;
    // No average without a start, nor in its first second.
    const bool haveAverage = started && elapsed > 0;
    const float average = haveAverage ? float(covered / elapsed) : 0.0f;

    // 0 means no plan. A route with an estimated speed then gets one: 20 Nm at 4 kn takes 18000 s,
    // which after a start an hour ago puts the arrival 4 hours from now.
    int64_t planned = route.m_PlannedArrival;
    if (planned == 0 && route.m_EstSpeed != 0) {
        // The plan of the estimated speed: from the departure, at that speed.
        const int64_t departure = started ? route.m_ActualStart : c.now;
        planned = departure + int64_t(std::trunc(total / route.m_EstSpeed * 3600.0));
    }
    // Guards the division by sog: at 0 it would give infinity, which cannot be converted to a
    // whole number of seconds. While not moving, etaNow stays 0 and is neither shown nor compared.
    const bool moving = sog > 0 && std::isfinite(sog);
    const double toGo = moving ? remaining / sog : 0.0;
    const int64_t etaNow = moving ? c.now + int64_t(std::trunc(toGo * 3600.0)) : 0;
    const std::string noData = ResString(kNoData);

    p.ClearText();
    p.PostPanelMessage(route.m_Name.substr(0, 20), 12, kNavDarkBlue, true);
    if (started)
        p.PostPanelMessage("\n" + CUtils::FormatDuration(elapsed, 0) + "\n", 8, kNavBlack, true);
    p.PostPanelMessage(
        ResString(kDistance) + ":" + CUtils::FormatDistance(total, nav.Distances, 1) + "\n", 9,
        kNavBlack, false);
    p.PostPanelMessage(
        ResString(kElapsed) + ":" + CUtils::FormatDistance(covered, nav.Distances, 1) + "\n", 8,
        kNavBlack, false);
    p.PostPanelMessage(
        "AvgSpd = " + (haveAverage ? CUtils::FormatSpeed(average, nav.Speeds, 1, 1) : noData) +
            "\n",
        8, kNavBlack, false);
    p.PostPanelMessage(
        ResString(kRemain) + ":" + CUtils::FormatDistance(remaining, nav.Distances, 1) + "\n\n", 9,
        kNavWhite, false);
    p.PostPanelMessage("SOG: ", 8, kNavGrey, false);
    p.PostPanelMessage(CUtils::FormatSpeed(sog, nav.Speeds, 0, 1), 12, kNavWhite, true);
    p.PostPanelMessage(nav.GetSpeedUnitLabel(1) + "\n", 8, kNavWhite, false);
    p.PostPanelMessage("TTG: ", 8, kNavGrey, false);
    p.PostPanelMessage((moving ? CUtils::FormatDuration(toGo, 0) : noData) + "\n", 10, kNavWhite,
                       true);
    p.PostPanelMessage("ETA: ", 8, kNavWhite, false);
    p.PostPanelMessage(
        moving ? clock.FormatTimeStyle(clock.UtcToLocal(etaNow), 6) + "(LT)" : noData, 9, kNavWhite,
        true);
    p.PostPanelMessage("\n", 8, kPreviousColour, false);
    p.PostPanelMessage("\n", 8, kPreviousColour, false);

    // A negative plan is replaced by the route's own estimate at the present speed, or by now if
    // that is negative too. This must come before d1 and the schedule line, which both use the
    // result.
    if (planned < 0) {
        planned = route.GetEstimatedArrival(sog, 0);
        if (planned < 0) planned = c.now;
    }
    const float required = route.GetRequiredSpeed(0, 0);
    const double d1 = double(planned - c.now) / 3600.0;
    // The order of the tests matters: without a plan there is nothing to compare, and while
    // stopped there is no etaNow to compare it with.
    if (planned == 0) {
        p.PostPanelMessage(ResString(kNoArrivalPlan) + "\n", 9, kNavCyan, true);
    } else if (!moving) {
        p.PostPanelMessage(noData + "\n", 10, kNavCyan, true);
    } else {
        // Positive when the plan lies later than the expected arrival: planned in 4 hours and
        // arriving in 3 gives 1 hour ahead. The wording carries the sign, so the duration is
        // formatted without it.
        const double d2 = double(planned - etaNow) / 3600.0;
        p.PostPanelMessage(ResString(d2 > 0 ? kAheadOfSchedule : kBehindSchedule) + "\n" +
                               CUtils::FormatDuration(std::fabs(d2), 0) + "\n",
                           10, kNavCyan, true);
    }
    p.PostPanelMessage("\n", 8, kPreviousColour, false);
    // The speed on this line comes from GetRequiredSpeed, not from the route's m_EstSpeed.
    p.PostPanelMessage("EST: ", 8, kNavGrey, false);
    p.PostPanelMessage(CUtils::FormatSpeed(required, nav.Speeds, 0, 1), 11, kNavWhite, true);
    p.PostPanelMessage(nav.GetSpeedUnitLabel(1) + "\n", 8, kNavWhite, false);
    p.PostPanelMessage("TTG: ", 8, kNavGrey, false);
    p.PostPanelMessage(
        (d1 < 0 ? std::string("- ") : CUtils::FormatDuration(std::fabs(d1), 0)) + "\n", 10,
        kNavGrey, true);
    p.PostPanelMessage(Upper(ResString(kPlanned)) + ": ", 8, kNavWhite, false);
    p.PostPanelMessage(clock.FormatTimeStyle(clock.UtcToLocal(planned), 5) + "(LT)", 10, kNavWhite,
                       true);
    ShowPanelWindow(&p);
}

}  // namespace

int UpdateRouteProgress(NavContext& c, CRoute& route, const CTurnMark* mark, double lat,
                        double lon) {
    // Done before the panel is checked, so the warning and the popup go away even when there is no
    // panel to write to.
    c.xte_warning_shown = false;
    if (c.alerts.PopupShown()) c.alerts.HidePopup();
    if (!c.n2d) return 1;
    if (!mark && lat == 0.0 && lon == 0.0)
        EndOfRouteReport(c, *c.n2d, route);
    else
        Progress(c, *c.n2d, route, lat, lon);
    return 1;
}
