#pragma once
// Texts shared by the route's label boxes, its leg table and its passage
// plan listing: times to go that never show an infinite or undefined figure,
// and plan times in UTC or in local time with the zone's daylight saving of
// that very date.

#include <cstdint>
#include <string>

class CRoute;
class CTurnMark;

// Shown where a time cannot be worked out (no speed, no time).
inline constexpr const char* kNoTime = "--";

struct LegTime {
    bool known = false;  // false: no usable speed (the text then says "no data")
    double hours = 0;
    int64_t arrival = 0;  // start + hours; the start itself when not known
    std::string text;     // the duration text, or "no data"
};

// The time to sail `distance` Nm at `speed` knots from `start` (seconds since
// 1970 UTC), as FormatTimeToGo works it out; a speed it refuses, or a figure
// that is not finite, gives known false.
LegTime TimeToGo(double distance, float speed, int64_t start);

// Local wall time of a UTC time: the UTC value shifted by the zone's offset
// in force at that moment (daylight saving included).
int64_t LocalWallTimeAt(int64_t utc);
// A plan time in time style `style`, followed by `localSuffix` in local time
// or by "z" in UTC.
std::string PlanTimeText(int64_t utc, bool local, int style, const std::string& localSuffix);

// "%4.1f" of a speed, or "--" when it is not a finite figure.
std::string SpeedCell(double knots);

// The label box text of the leg from `m` to `x` of `route`, by the route's
// label mode (every level on the current leg); empty when no level applies.
// `running` carries the planned time on from leg to leg (seconds, UTC).
std::string LegLabel(const CRoute& route, const CTurnMark& m, const CTurnMark& x, bool current,
                     int64_t* running);

// A coordinate typed by the user: true with *degrees set when the text holds
// a figure the parser reads within +-limit degrees; a text without digits
// or a parser failure value (-99999 and its kin) is no coordinate.
bool ParseCoordinateText(const std::string& text, double limit, double* degrees);
