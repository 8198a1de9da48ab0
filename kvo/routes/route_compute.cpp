// Route following, distances and times, starting and stopping. Every leg
// length is the plane (mid-latitude) sailing distance in nautical miles; a
// leg time in seconds is the leg's hours x 3600 truncated toward zero; a leg
// from mark P to mark M is planned at M's leg speed.

#include <cmath>
#include <ctime>
#include <iterator>
#include <limits>
#include <vector>

#include "kvo/hub/hub.h"
#include "kvo/core/util/utils.h"
#include "kvo/res/string_table.h"
#include "kvo/routes/route.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kContinueOrRestartRoute = 37103,
    kEnd = 36060,
    kNextCourseChange = 36321,
    kRoutePreviouslyActivated = 37113,
    kStart = 36201,
    kTurn = 36322,
};

// Passing null for the bearing asks DistanceBearing for the distance alone; Bearing below does the
// reverse.
double Distance(double lat1, double lon1, double lat2, double lon2) {
    double d = 0.0;
    CUtils::DistanceBearing(lat1, lon1, lat2, lon2, &d, nullptr);
    return d;
}

double Bearing(double lat1, double lon1, double lat2, double lon2) {
    double b = 0.0;
    CUtils::DistanceBearing(lat1, lon1, lat2, lon2, nullptr, &b);
    return b;
}

double Leg(const CTurnMark& a, const CTurnMark& b) {
    return Distance(a.m_Lat, a.m_Lon, b.m_Lat, b.m_Lon);
}

constexpr int64_t kLastTime = std::numeric_limits<int64_t>::max();
constexpr int64_t kFirstTime = std::numeric_limits<int64_t>::min();

// Time sums saturate: times from a damaged file are clamped to the largest
// value, and adding to them must not run past it.
int64_t AddSeconds(int64_t t, int64_t seconds) {
    int64_t sum = 0;
    if (!__builtin_add_overflow(t, seconds, &sum)) return sum;
    return seconds > 0 ? kLastTime : kFirstTime;
}
// Only a difference too large for int64_t reaches the last line, and the order of the two times
// then tells which end to clamp to.
int64_t SecondsBetween(int64_t later, int64_t earlier) {
    int64_t d = 0;
    if (!__builtin_sub_overflow(later, earlier, &d)) return d;
    return later > earlier ? kLastTime : kFirstTime;
}

// A leg at a speed near zero takes "forever": the largest time, not a
// conversion of a number beyond any time.
int64_t LegSeconds(double nm, double knots) {
    // Written as a negated comparison so that a NaN speed also gives 0, just like zero and
    // negative speeds.
    if (!(knots > 0.0)) return 0;
    const double seconds = nm / knots * 3600.0;
    // Converting a double beyond the int64_t range is undefined, so the limit lies a little below
    // the largest value (about 9.22e18). The negated test also catches NaN, which counts as no
    // time at all.
    if (!(seconds < 9.0e18)) return std::isnan(seconds) ? 0 : kLastTime;
    return static_cast<int64_t>(seconds);
}

int64_t Now() {
    return static_cast<int64_t>(std::time(nullptr));
}

}  // namespace

// Finds the first mark not yet passed and makes it the current one. It also leaves the shared
// cursor on the mark after it, which GetNextTurnText relies on. When the route is empty or every
// mark is passed, the neighbours are cleared but m_pCurrentMark and the cursor keep their old
// values.
CTurnMark* CRoute::FindNextTurnMark() {
    m_pNextMark = m_pPrevMark = m_pTestedMark = m_pFollowingMark = nullptr;
    if (m_TurnMarks.empty()) return nullptr;
    for (auto it = m_TurnMarks.begin(); it != m_TurnMarks.end(); ++it) {
        if ((*it)->m_PassedTime != 0) continue;
        // The start has no leg before it, so while it is still to be passed all four neighbour
        // pointers stay null.
        if (it != m_TurnMarks.begin()) {
            m_pPrevMark = m_pTestedMark = std::prev(it)->get();
            auto after = std::next(it);
            m_pNextMark = after == m_TurnMarks.end() ? nullptr : after->get();
        }
        // The walk goes on from the mark after the one being sailed to.
        m_Cursor = std::next(it);
        m_pCurrentMark = it->get();
        return m_pCurrentMark;
    }
    return nullptr;
}

// Tests whether the ship has arrived at an unpassed mark that directly follows a passed one. It
// records no passed time; that is left to the caller. *abeam is written only when the beam rule
// decides, so the caller must set it to 0 first. When no mark is reached, m_pCurrentMark is
// unchanged and m_pTestedMark ends on the last mark.
CTurnMark* CRoute::FindReachedTurnMark(int radius, double latitude, double longitude, float cog,
                                       int* abeam) {
    m_pTestedMark = nullptr;
    if (m_TurnMarks.empty()) return nullptr;
    if (m_TurnMarks.front()->m_PassedTime == 0) {
        // Not started: the ship is taken to be at the start.
        m_pCurrentMark = m_TurnMarks.front().get();
        return m_pCurrentMark;
    }
    // With the last mark passed the route is finished, even if an earlier mark was skipped.
    if (m_TurnMarks.back()->m_PassedTime != 0) return nullptr;
    CTurnMark* prev = nullptr;
    for (auto it = m_TurnMarks.begin(); it != m_TurnMarks.end(); ++it) {
        CTurnMark* m = it->get();
        auto after = std::next(it);
        m_pTestedMark = m;
        m_pFollowingMark = after == m_TurnMarks.end() ? nullptr : after->get();
        if (m->m_PassedTime == 0 && prev && prev->m_PassedTime != 0) {
            double d = Distance(latitude, longitude, m->m_Lat, m->m_Lon);
            // Miles to metres, with a strict comparison: at a radius of 100, a ship 99.99 m away
            // has arrived and one at 100.01 m has not.
            bool reached = radius > d * 1852.0;
            if (!reached && m_AftABeam) {
                // Abaft the beam (more than 90 degrees off the course) with
                // less than a tenth of the leg left.
                double vmg = CUtils::VelocityMadeGood(
                    10.0f, cog, Bearing(latitude, longitude, m->m_Lat, m->m_Lon));
                double leg = Leg(*prev, *m);
                // Only the sign of vmg matters, so the speed of 10 given above is arbitrary. On a
                // 10 Nm leg, 0.9 Nm left gives 0.09 and counts, while 1.1 Nm gives 0.11 and does
                // not. Testing leg first avoids dividing by zero when two marks share a position.
                if (vmg < 0.0 && leg > 0.0 && d / leg < 0.1) {
                    reached = true;
                    if (abeam) *abeam = 1;
                }
            }
            if (reached) {
                m_pCurrentMark = m;
                return m;
            }
        }
        prev = m;
    }
    return nullptr;
}

// Returns the length of all legs and, through covered, how far the ship has come. Only the
// unbroken run of passed marks from the start counts, so a passed mark after a gap adds nothing.
// With marks at 0, 10, 30 and 60 Nm, the first two passed and the ship at 25, covered is 10 + 15 =
// 25.
double CRoute::GetTotalDistance(double* covered, double latitude, double longitude) {
    double total = 0.0;
    double done = 0.0;
    bool inPassedRun = true;
    const CTurnMark* lastPassed = nullptr;
    const CTurnMark* prev = nullptr;
    for (const auto& m : m_TurnMarks) {
        if (prev) total += Leg(*prev, *m);
        if (inPassedRun && m->m_PassedTime != 0) {
            if (prev) done = total;
            lastPassed = m.get();
        } else {
            inPassedRun = false;
        }
        prev = m.get();
    }
    // A latitude of exactly 0 means no position; *covered is then not written and keeps the
    // caller's value.
    if (covered && latitude != 0.0 && !m_TurnMarks.empty()) {
        const CTurnMark& first = *m_TurnMarks.front();
        if (!lastPassed) {
            *covered = Distance(first.m_Lat, first.m_Lon, latitude, longitude);
        } else if (inPassedRun) {
            *covered = total;  // every mark passed
        } else {
            *covered = done + Distance(lastPassed->m_Lat, lastPassed->m_Lon, latitude, longitude);
        }
    }
    return total;
}

// Gives the speed needed on the legs that have none of their own. Legs with their own speed take
// their time off the clock instead: 10 Nm free plus 20 Nm at 10 knots, with 3 hours in all, leaves
// 1 hour for 10 Nm, so 10 knots.
float CRoute::GetRequiredSpeed(int64_t departure, int64_t arrival) {
    double toSail = 0.0;
    int64_t fixed = 0;
    const CTurnMark* prev = nullptr;
    for (const auto& m : m_TurnMarks) {
        if (prev) {
            bool pPassed = prev->m_PassedTime != 0;
            bool mPassed = m->m_PassedTime != 0;
            // The leg being sailed counts from the ship's position, and its distance is always
            // part of toSail, even if the mark has a leg speed.
            if (pPassed && !mPassed) {
                toSail += Distance(g_NMEA.m_Lat, g_NMEA.m_Lng, m->m_Lat, m->m_Lon);
            } else if (!pPassed && !mPassed) {
                if (m->m_LegSpeed > 0.0) {
                    fixed = AddSeconds(fixed, LegSeconds(Leg(*prev, *m), m->m_LegSpeed));
                } else {
                    toSail += Leg(*prev, *m);
                }
            }
        }
        prev = m.get();
    }
    int64_t arrive = arrival != 0 ? arrival : m_PlannedArrival;
    int64_t depart = departure != 0 ? departure : m_PlannedDeparture;
    // An active route is measured from this moment, whatever departure was passed in.
    if (depart == 0 || m_Active) depart = Now();
    // In doubles: the times may lie anywhere a damaged file put them.
    double seconds = std::fabs(static_cast<double>(arrive) - static_cast<double>(fixed) -
                               static_cast<double>(depart));
    // Keeps the division below defined when no time is left.
    if (seconds == 0) seconds = 1;
    return static_cast<float>(toSail / seconds * 3600.0);
}

// Adds up leg times from a start time. An active route ignores the departure argument and uses its
// actual start; an inactive one uses the argument, then the planned departure, then the present
// time.
int64_t CRoute::GetEstimatedArrival(float speed, int64_t departure) {
    int64_t start;
    if (m_Active) {
        start = m_ActualStart;
    } else {
        start = departure != 0 ? departure : m_PlannedDeparture;
        if (start <= 0) start = Now();
        // An inactive route is reckoned from one hour after its departure: 10 Nm at 5 knots gives
        // departure + 3600 + 7200.
        start = AddSeconds(start, 3600);
    }
    // Only an active route without a recorded start can still get here with no valid time.
    if (start <= 0) start = Now();
    // The first positive speed wins: the argument, the estimated speed, the default leg speed,
    // then a fixed value, so the legs below never get a zero planning speed.
    double knots = speed;
    if (!(knots > 0.0)) knots = m_EstSpeed;
    if (!(knots > 0.0)) knots = m_DefaultLegSpeed;
    if (!(knots > 0.0)) knots = 12.34;

    int64_t t = start;
    const CTurnMark* prev = nullptr;
    for (const auto& m : m_TurnMarks) {
        if (prev) {
            bool pPassed = prev->m_PassedTime != 0;
            bool mPassed = m->m_PassedTime != 0;
            if (pPassed && mPassed) {
                // A recorded passing time replaces the sum so far, so later legs build on what
                // really happened.
                if (!m_Active) t = m->m_PassedTime;
            } else if (pPassed) {
                if (m_Active) {
                    // Sailing this leg now: the rest of it at the speed over
                    // ground; without way on, at the planning speed instead.
                    double sog = g_NMEA.m_Sog;
                    double d = Distance(g_NMEA.m_Lat, g_NMEA.m_Lng, m->m_Lat, m->m_Lon);
                    // Restarts the sum from the present, dropping whatever was added before. With
                    // 5 Nm left at 5 knots over ground and a further 10 Nm at 10 knots, the
                    // arrival is 3600 + 3600 seconds from now.
                    t = AddSeconds(Now(), LegSeconds(d, sog > 0.1 ? sog : knots));
                } else {
                    t = AddSeconds(t, LegSeconds(Leg(*prev, *m), knots));
                }
            } else {
                t = AddSeconds(
                    t, LegSeconds(Leg(*prev, *m), m->m_LegSpeed > 0.0 ? m->m_LegSpeed : knots));
            }
        }
        prev = m.get();
    }
    return t;
}

// Uses the same start as GetEstimatedArrival, but without the added hour, so for an inactive route
// that hour is part of the duration: 10 Nm at 5 knots gives 10800.
int64_t CRoute::GetEstimatedDuration(float speed) {
    int64_t arrival = GetEstimatedArrival(speed, 0);
    int64_t start = m_Active ? m_ActualStart : m_PlannedDeparture;
    if (!m_Active && start <= 0) start = Now();
    return SecondsBetween(arrival, start);
}

// Call FindNextTurnMark just before this: it sets the current mark and puts the shared cursor on
// the one after it. Any other walk in between would pick the wrong following mark. The text is
// empty when the current mark is the last.
std::string CRoute::GetNextTurnText(int kind, int style) {
    CTurnMark* following = GetNextTurnMark();
    m_pFollowingMark = following;
    if (!following || !m_pCurrentMark) return {};
    // The turn is measured from the ship's present bearing to the mark, not from the direction of
    // the planned leg.
    double toMark =
        Bearing(g_NMEA.m_Lat, g_NMEA.m_Lng, m_pCurrentMark->m_Lat, m_pCurrentMark->m_Lon);
    double onward =
        Bearing(m_pCurrentMark->m_Lat, m_pCurrentMark->m_Lon, following->m_Lat, following->m_Lon);
    double angle = 0.0;
    std::string turn = CUtils::FormatRelativeBearing(toMark, onward, &angle, style);
    std::string prefix = kind == 1   ? ResString(kNextCourseChange)
                         : kind == 2 ? ResString(kTurn)
                                     : std::string();
    return prefix + ", " + turn;
}

// Switches between following and not following. Stopping keeps the actual start and the passed
// times, which is why the next start asks whether to continue.
void CRoute::Activate(const RouteContinueQuestion& askContinue) {
    m_Active = !m_Active;
    if (!m_Active) {
        m_LabelMode = 1;
        m_Width = 1;
        return;
    }
    m_Visible = 1;
    if (m_ActualStart == 0) {
        m_ActualStart = Now();
    } else {
        // Without anyone to ask the route is continued: nothing is cleared.
        bool keep = !askContinue || askContinue(ResString(kContinueOrRestartRoute) + "\n",
                                                ResString(kRoutePreviouslyActivated));
        if (!keep) {
            m_ActualStart = Now();
            ClearPassedTimes();
        }
    }
    m_PlannedDeparture = m_ActualStart;
    // A planned arrival that is not before the start is kept and the speed is worked out from it;
    // otherwise the arrival is worked out from the speed. Both calculations depend on m_Active and
    // m_ActualStart, so those must be set by now.
    if (m_PlannedArrival > 0 && m_PlannedArrival >= m_ActualStart) {
        m_EstSpeed = std::fabs(GetRequiredSpeed(0, 0));
    } else {
        if (m_DefaultLegSpeed == 0.0f) m_DefaultLegSpeed = 12.3f;
        if (m_EstSpeed == 0.0f) m_EstSpeed = m_DefaultLegSpeed;
        m_PlannedArrival = GetEstimatedArrival(m_EstSpeed, 0);
    }
}

// Takes back one arrival per call, at the first passed mark whose successor is not passed.
void CRoute::UnpassLastTurnMark() {
    for (auto it = m_TurnMarks.begin(); it != m_TurnMarks.end(); ++it) {
        auto after = std::next(it);
        if (after == m_TurnMarks.end()) break;
        if ((*it)->m_PassedTime != 0 && (*after)->m_PassedTime == 0) {
            (*it)->m_PassedTime = 0;
            break;
        }
    }
    // Once the first mark is unpassed the route counts as never started, so the next Activate
    // takes a new start time without asking.
    if (!m_TurnMarks.empty() && m_TurnMarks.front()->m_PassedTime == 0 && m_ActualStart != 0)
        m_ActualStart = 0;
}

// Appends the received waypoints after any marks already in the route.
void CRoute::GetFromNMEA() {
    const auto& list = g_NMEA.m_GpsWaypoints;
    for (size_t i = 0; i < list.size(); ++i) {
        const CGpsWaypoint& w = *list[i];
        std::string name = w.m_Name;
        if (name.empty()) {
            // The first position is tested before the last, so a single unnamed waypoint becomes
            // the start. Three unnamed ones give the start text, "TM1" and the end text.
            name = i == 0                 ? ResString(kStart)
                   : i + 1 == list.size() ? ResString(kEnd)
                                          : "TM" + std::to_string(i);
        }
        CTurnMark* m = AddTurnMark(w.m_Lat, w.m_Lng, name);
        // The hub keeps no time with a received waypoint: the mark is not passed.
        m->m_PassedTime = 0;
        m->m_State = 0;
        m->m_Flag = 1;
    }
}

// Finds the box around the marks. Longitudes are compared by the short way round, so across the
// date line west can be numerically greater than east: 179, -179 and 179.5 give west 179 and east
// -179.
int CRoute::GetBounds(double* west, double* east, double* north, double* south) {
    // An empty route returns these inside-out limits, and the result is still 1, so callers must
    // check for marks themselves.
    double w = 180.0, e = -180.0, n = -90.0, s = 90.0;
    bool first = true;
    for (const auto& m : m_TurnMarks) {
        // The first mark has to seed the box, because east and west only have meaning relative to
        // a real longitude.
        if (first) {
            w = e = m->m_Lon;
            n = s = m->m_Lat;
            first = false;
            continue;
        }
        n = std::fmax(n, m->m_Lat);
        s = std::fmin(s, m->m_Lat);
        if (CUtils::EastWestSign(w, m->m_Lon) < 0) w = m->m_Lon;
        if (CUtils::EastWestSign(e, m->m_Lon) > 0) e = m->m_Lon;
    }
    if (west) *west = w;
    if (east) *east = e;
    if (north) *north = n;
    if (south) *south = s;
    return 1;
}
