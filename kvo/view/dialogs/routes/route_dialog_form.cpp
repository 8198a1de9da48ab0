/*
 * Works out a passage plan from a route's turn marks and turns it into table cells, a title,
 * totals and a tab-separated text file. InitPlanning seeds departure, arrival, speed and their
 * locks from the route; the speed handlers then go through Recalculate, whose branches on the
 * locks decide which of the three values gives way. LegRows and TextListing walk the marks in
 * pairs and carry a running time from mark to mark, so a recorded passage shifts the estimates
 * after it. LegRows also repairs the form's speed and arrival, and Totals reads that arrival, so
 * LegRows has to run first after a change.
 */
#include "kvo/view/dialogs/routes/route_dialog_form.h"

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/utc_clock.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/data_files.h"
#include "kvo/routes/folders_and_variation.h"
#include "kvo/routes/route.h"
#include "kvo/routes/route_text.h"
#include "kvo/view/dialogs/form_numbers.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAlreadyUsingEstimatedTimes = 37114,
    kArrived = 36016,
    kAvgSpd = 36333,
    kCommenced = 36033,
    kDist = 36054,
    kEstSpd = 36334,
    kHdg = 36335,
    kKn = 36314,
    kLegSettings = 36090,
    kNoName = 36125,
    kPathNotFound = 35505,
    kRouteConversionFileNote = 37102,
    kRouteData = 36169,
    kStartMark = 36202,
    kTotalDistance = 36222,
    kTotalTime = 36224,
    kTurnMark = 36229,
};

const std::string kNa = "N/A";

// Reads as far as the text is a number: "5.5kn" gives 5.5 and "abc" gives 0. The speed handlers
// rely on that 0, which fails their range test and brings in a fallback.
double Number(const std::string& text) {
    return std::strtod(text.c_str(), nullptr);
}

std::string Duration(double hours) {
    return std::isfinite(hours) ? CUtils::FormatDuration(hours, 0) : kNa;
}

// Takes the course from a to b; `bearing` may stay null when just the distance is wanted.
double LegDistance(const CTurnMark& a, const CTurnMark& b, double* bearing = nullptr) {
    double d = 0;
    CUtils::DistanceBearing(a.m_Lat, a.m_Lon, b.m_Lat, b.m_Lon, &d, bearing);
    return d;
}

std::string Distance(double nm) {
    return CUtils::FormatDistance(nm, g_NavTools.Distances, 0);
}

}  // namespace

// ---------------------------------------------------------------- properties

void RouteDialogForm::LoadFromRoute() {
    // Copies the display properties and the default leg speed only. Departure, arrival, planning
    // speed and locks come from InitPlanning.
    m_Arrows = m_Route.m_DrawArrows;
    m_MarkNames = m_Route.m_ShowMarkNames;
    m_AftABeam = m_Route.m_AftABeam;
    m_LocalTime = m_Route.m_ShowLocalTime;
    m_LabelMode = m_Route.m_LabelMode;
    m_XteDistance = m_Route.m_XteGuideDistance;
    m_ShowXte = m_Route.m_ShowXteGuides;
    m_Width = m_Route.m_Width;
    m_Name = m_Route.m_Name;
    m_DefaultSpeed = m_Route.m_DefaultLegSpeed;
}

// Mirror of LoadFromRoute: a property added to one must be added to the other. Flags are brought
// to 0 or 1 whatever nonzero value the control left.
void RouteDialogForm::SaveToRoute() {
    m_Route.m_DrawArrows = m_Arrows ? 1 : 0;
    m_Route.m_ShowMarkNames = m_MarkNames ? 1 : 0;
    m_Route.m_AftABeam = m_AftABeam ? 1 : 0;
    m_Route.m_ShowLocalTime = m_LocalTime ? 1 : 0;
    m_Route.m_LabelMode = m_LabelMode;
    m_Route.m_XteGuideDistance = m_XteDistance;
    m_Route.m_ShowXteGuides = m_ShowXte ? 1 : 0;
    m_Route.m_Width = m_Width;
    m_Route.m_Name = m_Name;
    m_Route.m_DefaultLegSpeed = m_DefaultSpeed;
}

// ---------------------------------------------------------------- the plan

void RouteDialogForm::InitPlanning() {
    // A recorded start outranks a planned one, and either locks the departure. With neither, the
    // clock's time is taken and the departure stays unlocked.
    if (m_Route.m_ActualStart) {
        m_Departure = m_Route.m_ActualStart;
        m_DepartureLock = 1;
    } else if (m_Route.m_PlannedDeparture) {
        m_Departure = m_Route.m_PlannedDeparture;
        m_DepartureLock = 1;
    } else {
        m_Departure = CUtcClock::Now();
    }
    // Written back even when it came from the clock, so opening the plan changes the route: a
    // later InitPlanning finds this time and locks the departure to it.
    m_Route.m_PlannedDeparture = m_Departure;
    // A planned arrival outranks a stored speed, and the speed is then derived from the route.
    // Only one of these two gets locked here; with neither present, m_Arrival is left alone until
    // LegRows fills it in.
    if (m_Route.m_PlannedArrival) {
        m_Arrival = m_Route.m_PlannedArrival;
        m_Speed = m_Route.GetRequiredSpeed(0, 0);
        m_Route.m_EstSpeed = std::fabs(m_Speed);
        m_ArrivalLock = 1;
    } else if (m_Route.m_EstSpeed != 0) {
        m_Speed = m_Route.m_EstSpeed;
        m_Route.m_PlannedArrival = m_Route.GetEstimatedArrival(m_Speed, 0);
        m_Arrival = m_Route.m_PlannedArrival;
        m_SpeedLock = 1;
    }
    // A zero or non-finite speed gives way to the route's default, and 12.12 steps in when that
    // default is 0 too.
    if (m_Speed == 0 || !std::isfinite(m_Speed)) m_Speed = m_Route.m_DefaultLegSpeed;
    if (m_Speed == 0) m_Speed = 12.12f;
}

// Exactly one branch runs, picked by the three locks. Within it, `kind` tells which value was just
// edited, so that the edited value stays and another one moves. D and A are the route's own
// estimates at the present speed; R is the speed needed between the form's two times.
void RouteDialogForm::Recalculate(int kind) {
    const float s = m_Speed;
    const int64_t D = m_Route.GetEstimatedDuration(s);
    const int64_t A = m_Route.GetEstimatedArrival(s, 0);
    const int64_t d = m_Departure, a = m_Arrival;
    const float R = m_Route.GetRequiredSpeed(d, a);
    const bool dl = m_DepartureLock, al = m_ArrivalLock, sl = m_SpeedLock;
    // Two locked times fix the speed even if the speed lock is set as well. A non-finite R leaves
    // the old speed standing.
    if (dl && al) {
        if (s != R && std::isfinite(R)) m_Speed = R;
    } else if (!dl && al && sl) {
        if (A - D != d) m_Departure = A - D;
    } else if (dl && !al && sl) {
        if (A != a) m_Arrival = A;
    } else if (dl && !al && !sl) {
        if (kind == 3) m_Arrival = A;
        // kind 2: the speed field shows s again (it already does).
    } else if (!dl && al && !sl) {
        if (kind == 3) m_Departure = a - D;
    } else if (!dl && !al && sl) {
        if (kind == 1) m_Arrival = A;
        // With only the speed locked, an edited arrival pulls the departure along: arrival 12:00
        // and a duration of three hours give 09:00.
        if (kind == 2) m_Departure = a - D;
    } else {
        // With no lock set, a new speed moves the arrival, while a new time at either end changes
        // the speed.
        if (kind == 3) m_Arrival = A;
        if ((kind == 1 || kind == 2) && std::isfinite(R)) m_Speed = R;
    }
}

std::string RouteDialogForm::ToggleSpeedLock() {
    m_SpeedLock = !m_SpeedLock;
    // The lock stays set even when the warning is returned. Recalculate tests the two time locks
    // first, so the speed keeps following the times.
    if (m_SpeedLock && m_DepartureLock && m_ArrivalLock)
        return ResString(kAlreadyUsingEstimatedTimes);
    return {};
}

void RouteDialogForm::OnSpeedChanged(const std::string& text) {
    m_Speed = float(Number(text));
    // The negated comparison also catches NaN, which a plain `<=` would let through. The route's
    // estimated speed is tried first, then its default leg speed.
    if (!(m_Speed > 0.0001f)) m_Speed = m_Route.m_EstSpeed;
    if (!(m_Speed > 0.0001f)) m_Speed = m_Route.m_DefaultLegSpeed;
    Recalculate(3);
    // Needed when only the speed is locked: Recalculate(3) changes nothing there, and the arrival
    // would still belong to the old speed.
    if (!m_ArrivalLock) m_Arrival = m_Route.GetEstimatedArrival(m_Speed, 0);
}

void RouteDialogForm::OnDefaultSpeedChanged(const std::string& text) {
    // Both bounds are exclusive, so 0, a negative number and NaN are refused.
    auto ok = [](double v) { return v > 0.001 && v < 10000; };
    double v = Number(text);
    if (!ok(v)) v = m_Route.m_DefaultLegSpeed;
    if (!ok(v)) v = m_Route.m_EstSpeed;
    // Route and form both get the value; otherwise a later SaveToRoute would put the form's old
    // default back over it.
    m_Route.m_DefaultLegSpeed = float(v);
    m_DefaultSpeed = float(v);
    Recalculate(3);
}

void RouteDialogForm::StorePlan() {
    // A locked value replaces the route's. An unlocked one is stored only where the route still
    // holds 0.
    if (m_DepartureLock || !m_Route.m_PlannedDeparture) m_Route.m_PlannedDeparture = m_Departure;
    if (m_ArrivalLock || !m_Route.m_PlannedArrival) m_Route.m_PlannedArrival = m_Arrival;
    if (m_SpeedLock || m_Route.m_EstSpeed == 0) m_Route.m_EstSpeed = m_Speed;
}

float RouteDialogForm::UsableSpeed() const {
    // The fallback can itself be 0, so callers must cope with a speed that gives no leg time.
    if (m_Speed > 0.0001f && m_Speed < 10000) return m_Speed;
    return m_Route.m_DefaultLegSpeed;
}

// ---------------------------------------------------------------- the table

std::vector<LegRow> RouteDialogForm::LegRows() {
    // Changes the form as well as reading it: an unusable speed is replaced, and an arrival not
    // after the departure is moved to departure plus estimated duration. A route with n marks
    // gives n - 1 rows, none for fewer than two marks.
    const float s = UsableSpeed();
    m_Speed = s;
    if (m_Arrival <= m_Departure) m_Arrival = m_Departure + m_Route.GetEstimatedDuration(s);
    const bool local = m_LocalTime;
    std::vector<LegRow> rows;
    // The leg being sailed counts from the ship's time; without a GPS fix
    // the computer's clock stands in for it.
    const int64_t shipTime = g_NMEA.m_GpsTime != 0 ? g_NMEA.m_GpsTime : CUtcClock::Now();
    const CTurnMark* p = nullptr;
    // The time at the previous mark, from which the next leg's arrival is counted. 0 stands for
    // "not known".
    int64_t t = m_Departure;
    for (const auto& owned : m_Route.TurnMarks()) {
        const CTurnMark* m = owned.get();
        if (!p) {
            p = m;
            continue;
        }
        LegRow row;
        // Reads as a chain: both ends passed gives 0, only the start of the leg passed gives 1,
        // anything else 2.
        row.image = p->m_PassedTime && m->m_PassedTime ? 0 : p->m_PassedTime ? 1 : 2;
        row.cells[0] = m->m_Name;
        row.cells[1] = CUtils::FormatPosition(m->m_Lat, m->m_Lon, g_NavTools.Coordinates, 2);
        double bearing = 0;
        const double dist = LegDistance(*p, *m, &bearing);
        row.cells[3] = Distance(dist);
        row.cells[4] = CUtils::FormatBearingTrueMag(bearing, true, p->m_Lat, p->m_Lon, 0);
        double v = 0;
        // A leg speed of 0 on the mark means it has none of its own, so the planning speed
        // applies.
        const float leg_speed = m->m_LegSpeed != 0 ? float(m->m_LegSpeed) : s;
        if (row.image == 0) {
            v = RatePerHour(dist, p->m_PassedTime, m->m_PassedTime);
        } else if (row.image == 1) {
            double toShip = 0;
            CUtils::DistanceBearing(p->m_Lat, p->m_Lon, g_NMEA.m_Lat, g_NMEA.m_Lng, &toShip,
                                    nullptr);
            v = RatePerHour(toShip, p->m_PassedTime, shipTime);
            // The average since the last mark is meaningless just after passing it, when little
            // time has gone by. Outside the range, or NaN, the ship's present speed over ground is
            // shown instead.
            if (!(v >= 0.00001 && v <= 10000)) v = g_NMEA.m_Sog;
        } else {
            v = leg_speed;
        }
        // Brackets mark an average that is still changing; a leg not yet begun has none to show.
        row.cells[5] = m->m_PassedTime  ? SpeedCell(v)
                       : row.image == 1 ? "( " + SpeedCell(v) + " )"
                                        : std::string(kNoTime);
        row.cells[6] = SpeedCell(leg_speed);
        if (m->m_PassedTime) {
            row.cells[7] = "[" + Duration(double(m->m_PassedTime - p->m_PassedTime) / 3600) + "]";
            // Later legs now count from the recorded passage, not from the planned one.
            t = m->m_PassedTime;
        } else if (row.image == 1) {
            t = shipTime;
            double toGo = 0;
            CUtils::DistanceBearing(g_NMEA.m_Lat, g_NMEA.m_Lng, m->m_Lat, m->m_Lon, &toGo, nullptr);
            // Uses the planned leg speed, not the average in `v`, and only the distance left from
            // the ship to the mark.
            const LegTime leg = TimeToGo(toGo, leg_speed, t);
            if (leg.known) t = leg.arrival;
            row.cells[7] = "~" + leg.text;
        } else {
            // After a leg of unknown length in time, the count starts again from the departure.
            if (t == 0) t = m_Departure;
            const LegTime leg = TimeToGo(dist, float(v), t);
            if (leg.known) t = leg.arrival;
            row.cells[7] = leg.text;
            // Makes the ETA cell below show "no time" and not the previous mark's time.
            if (!leg.known) t = 0;
        }
        row.cells[8] = m->m_PassedTime ? "   ---"
                       : t             ? PlanTimeText(t, local, 5, "LT")
                                       : std::string(kNoTime);
        row.cells[2] = m->m_PassedTime ? PlanTimeText(m->m_PassedTime, local, 5, "(LT)") : "   ---";
        rows.push_back(std::move(row));
        p = m;
    }
    return rows;
}

std::string RouteDialogForm::Title() const {
    // A route without marks still gets a title, with an empty name and position.
    const CTurnMark* first =
        m_Route.TurnMarks().empty() ? nullptr : m_Route.TurnMarks().front().get();
    std::string title =
        ResString(kRouteData) + " ...     " + ResString(kStartMark) + ": [" +
        (first ? first->m_Name : std::string()) + "]  " +
        (first ? CUtils::FormatPosition(first->m_Lat, first->m_Lon, g_NavTools.Coordinates, 4)
               : std::string()) +
        "      ";
    // Only the label depends on the actual start. The time after it is m_Departure, which
    // InitPlanning takes from the actual start when there is one.
    title += m_Route.m_ActualStart ? ResString(kCommenced) + ":  " : std::string("ETD:  ");
    return title + PlanTimeText(m_Departure, m_LocalTime, 5, "LT");
}

// Reads m_Arrival as it stands and cannot repair it, so LegRows must have run before.
RouteTotals RouteDialogForm::Totals() const {
    RouteTotals t;
    double covered = 0;
    const double total = m_Route.GetTotalDistance(&covered, g_NMEA.m_Lat, g_NMEA.m_Lng);
    const int64_t d = m_Departure, a = m_Arrival, now = CUtcClock::Now();
    const double planned = double(a - d) / 3600.0;
    const float R = m_Route.GetRequiredSpeed(0, 0);
    if (m_Route.m_Active) {
        const double elapsed = double(now - d) / 3600.0;
        t.ter = "TER:" + Duration(elapsed);
        t.der = "DER:" + Distance(covered);
        // At the very moment of departure `elapsed` is 0 and a division would give no usable
        // speed.
        t.ser = elapsed > 0 ? StrPrintf("SER:%3.1f%s", covered / elapsed, ResString(kKn).c_str())
                            : "SER: " + kNa;
        // Planned duration less elapsed time: departure 08:00, arrival 14:00 and now 10:00 leave 6
        // - 2 = 4 hours. It turns negative once the arrival has gone by.
        t.ttg = "TTG:" + Duration(double((a - d) - (now - d)) / 3600.0);
        t.dtg = "DTG:" + Distance(total - covered);
        t.est = std::isfinite(R)
                    ? StrPrintf("%s: %4.1f%s", ResString(kAvgSpd).c_str(), double(R), "kn")
                    : ResString(kAvgSpd) + ": " + kNa;
    } else {
        t.ter = "TER: " + kNa;
        t.der = "DER: " + kNa;
        t.ser = "SER: " + kNa;
        t.ttg = "TTG: " + kNa;
        t.dtg = "DTG: " + kNa;
        t.est = "SPD: " + kNa;
    }
    t.total_dist = Distance(total);
    t.total_time = Duration(planned);
    // Equal times would make `planned` 0. Otherwise 12 Nm over 2 hours reads " 6.0kn".
    t.route_avg = a != d
                      ? StrPrintf("%s: %4.1f%s", ResString(kAvgSpd).c_str(), total / planned, "kn")
                      : ResString(kAvgSpd) + ": " + kNa;
    return t;
}

std::string RouteDialogForm::GroupBoxText(const CTurnMark* mark) {
    // The doubled ampersand is meant for a Windows control label, which draws "&&" as one "&" and
    // takes a single one as a shortcut mark.
    if (mark && !mark->m_Name.empty())
        return ResString(kTurnMark) + " (" + mark->m_Name + ") && " + ResString(kLegSettings);
    return ResString(kTurnMark) + " && " + ResString(kLegSettings);
}

void RouteDialogForm::StoreRowFields(int row, const std::string& lat, const std::string& lon,
                                     const std::string& leg_speed, const std::string& xte) {
    // Row 0 is the leg that ends at mark 1, as the first mark has no row.
    CTurnMark* m = m_Route.GetTurnMarkAt(row + 1, 0);
    if (!m) return;
    // A typo in a mark's field must not become 0.
    if (const auto limit = kvo::forms::ParseNumber(xte))
        m->m_DuzXteStbd = m->m_DuzXtePort = float(*limit);
    // 0 is accepted and clears the mark's own speed, after which the leg uses the planning speed.
    // A negative speed is ignored.
    if (const auto speed = kvo::forms::ParseNumber(leg_speed); speed && *speed >= 0)
        m->m_LegSpeed = *speed;
    // A parser failure value (-99999 and its kin) never becomes a coordinate.
    ParseCoordinateText(lat, 90, &m->m_Lat);
    ParseCoordinateText(lon, 180, &m->m_Lon);
}

bool RouteDialogForm::PassNext() {
    CTurnMark* next = m_Route.FindNextTurnMark();
    if (!next) return false;
    next->m_PassedTime = CUtcClock::Now();
    return true;
}

// ---------------------------------------------------------------- listing

std::string RouteDialogForm::TextListing() {
    // Lines are built with LF throughout and turned into CR LF once at the end. Unlike LegRows,
    // this ignores the ship's position: a leg not finished is listed at its full length.
    const std::string rule = "#" + std::string(66, '=');
    const bool local = m_LocalTime;
    const float s = UsableSpeed();
    const CTurnMark* first =
        m_Route.TurnMarks().empty() ? nullptr : m_Route.TurnMarks().front().get();
    std::string text = "#  " + ResString(kRouteData) + ": " + m_Route.m_Name + "\n#\n#\n";
    text +=
        "#  " + ResString(kStartMark) + ": [" + (first ? first->m_Name : std::string()) + "]  " +
        "Lat: " +
        (first ? CUtils::FormatCoordinate(first->m_Lat, "lat", g_NavTools.Coordinates, 4) : "") +
        ",    Lng: " +
        (first ? CUtils::FormatCoordinate(first->m_Lon, "long", g_NavTools.Coordinates, 4) : "") +
        "\n";
    text +=
        m_Route.m_ActualStart ? "#  " + ResString(kCommenced) + ":  " : std::string("#  ETD:  ");
    text += PlanTimeText(m_Departure, local, 5, "(LT)") + "\n";
    text += rule + "\n#\n";
    // Ten tab-separated headings, in the same order as the fields appended for each mark below;
    // change both together.
    text += "Name\tLat           \tLng           \t      " + ResString(kDist) + "\t" +
            ResString(kHdg) + "\t" + ResString(kAvgSpd) + "\t" + ResString(kEstSpd) +
            "\tTER/TTG    \tETA         \t" + ResString(kArrived) + "\n";
    text += rule + "\n";
    double total_dist = 0, totalHours = 0;
    int64_t t = m_Departure;
    const CTurnMark* p = nullptr;
    for (const auto& owned : m_Route.TurnMarks()) {
        const CTurnMark* m = owned.get();
        if (!p) {
            p = m;
            continue;
        }
        double bearing = 0;
        const double dist = LegDistance(*p, *m, &bearing);
        total_dist += dist;
        // The column is ten characters wide: the short unit word keeps the figure in it.
        std::string distText =
            std::string(10, ' ') + CUtils::FormatDistance(dist, g_NavTools.Distances, 1);
        // Pads on the left by keeping the last ten characters: a text of seven gets three spaces,
        // and one longer than ten loses its beginning.
        distText = distText.substr(distText.size() - 10);
        const float leg_speed = m->m_LegSpeed != 0 ? float(m->m_LegSpeed) : s;
        std::string avg = kNoTime;
        if (m->m_PassedTime)
            avg = SpeedCell(p->m_PassedTime ? RatePerHour(dist, p->m_PassedTime, m->m_PassedTime)
                                            : leg_speed);
        // The mark's own speed comes first, then the route's default for a passed mark, and the
        // planning speed for one still ahead.
        const double est = m->m_LegSpeed != 0 ? m->m_LegSpeed
                           : m->m_PassedTime  ? double(m_Route.m_DefaultLegSpeed)
                                              : double(s);
        std::string terTtg, eta;
        if (t == 0) t = m_Departure;
        if (m->m_PassedTime) {
            const double hours = double(m->m_PassedTime - p->m_PassedTime) / 3600.0;
            terTtg = Duration(hours);
            totalHours += hours;
            t = m->m_PassedTime;
            eta = "   ---";
        } else {
            // A leg without a known time adds nothing to the total and leaves `t` as it was, so
            // the next leg counts from the same moment.
            const LegTime leg = TimeToGo(dist, leg_speed, t);
            terTtg = leg.text;
            if (leg.known) {
                totalHours += leg.hours;
                t = leg.arrival;
                eta = PlanTimeText(t, local, 5, "LT");
            } else {
                eta = kNoTime;
            }
        }
        const std::string arrived =
            m->m_PassedTime ? PlanTimeText(m->m_PassedTime, local, 5, "(LT)") : "   ---";
        text += m->m_Name + "\t" +
                CUtils::FormatCoordinate(m->m_Lat, "lat", g_NavTools.Coordinates, 2) + "\t" +
                CUtils::FormatCoordinate(m->m_Lon, "long", g_NavTools.Coordinates, 2) + "\t" +
                distText + "\t" +
                CUtils::FormatBearingTrueMag(bearing, true, p->m_Lat, p->m_Lon, 0) + "\t" + avg +
                "\t" + SpeedCell(est) + "\t" + terTtg + "\t" + eta + "\t" + arrived + "\n";
        p = m;
    }
    text += "#\n#  " + ResString(kTotalDistance) + " = " + Distance(total_dist) + "\n";
    text += "#  " + ResString(kTotalTime) + " = " + Duration(totalHours) + "\n#\n#\n#\n";
    std::string note = ResString(kRouteConversionFileNote), quoted;
    // Each line of the note needs its own "#" to stay a remark: "A\nB" becomes "##A" followed by
    // "# B".
    for (char c : note) quoted += c == '\n' ? std::string("\n# ") : std::string(1, c);
    text += "##" + quoted;
    return CUtils::LfToCrLf(text);
}

std::string RouteDialogForm::WriteTextList(std::string* error) {
    const std::string folder = kvo::routes::WaypointsFolder();
    std::string name = kvo::routes::SafeFileName(m_Route.m_Name);
    // A name with nothing usable left in it would otherwise give a file called just ".txt".
    if (name.empty()) name = ResString(kNoName);
    if (folder.empty()) {
        if (error) *error = ResString(kPathNotFound) + ":" + name + ".txt";
        return {};
    }
    const std::string file = name + ".txt";
    const std::string path = CUtils::ResolveNoCase(folder, file);
    std::error_code ec;
    // With the error_code overload a failed check does not throw; it counts as "no such file" and
    // nothing is archived. Archiving must come before the write, which replaces the old file. The
    // name is taken from the resolved path, since its case may differ from `file`.
    if (std::filesystem::exists(path, ec))
        kvo::routes::ArchiveCopy(folder, std::filesystem::path(path).filename().string());
    if (!kvo::routes::AtomicWriteFile(path, TextListing(), error)) return {};
    return path;
}
