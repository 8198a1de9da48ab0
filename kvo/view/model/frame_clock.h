#pragma once
// What the main frame's one-second timer decides: the clock text of the
// status bar, when the ship's bells strike and how often, and when an alarm
// clock goes off. Plain logic without windows, so tests can drive any time.
//
// Times are seconds since 1970 UTC. A tick compares the time now with the
// time of the previous tick: an event fires when its moment lies in
// (previous, now], so a late or slow tick (a busy UI thread, a timer that
// fired 1.3 s after the last one) still fires it, and exactly once. A gap
// longer than kMaxCatchUpSeconds, or a clock that went backwards, fires
// nothing: a bell an hour late, after a suspend or a clock change, is noise.

#include <cstdint>
#include <optional>
#include <string>

inline constexpr int64_t kMaxCatchUpSeconds = 120;

// The text of the clock pane: the instruments' UTC time when `gps_utc` is not
// 0 ("UTC: %a %d-%m-%y  %H:%M.%S"), else the computer's clock `now_utc` as
// "GMT: ..." in the same form. Both are shown in UTC.
std::string ClockPaneText(int64_t gps_utc, int64_t now_utc);

// Offset of local wall time from UTC at `utc`, in seconds (east positive),
// from the computer's time-zone rules.
int64_t LocalOffsetSeconds(int64_t utc);

// Ship's bells: the number of strikes (1 to 8) when a half hour of local
// wall time was crossed since the previous tick, else nothing. Trigger and
// count come from the same clock: the local times `prev_local` and
// `now_local` (seconds since 1970 in local wall time, see LocalOffsetSeconds);
// `utc_elapsed` is the real time between the ticks, which bounds the
// catch-up (a daylight-saving jump of the wall clock is no gap).
// 00:30 gives 1 strike, 04:00 and 12:00 give 8, 23:30 gives 7.
std::optional<int> ShipsBellStrikes(int64_t prev_local, int64_t now_local, int64_t utc_elapsed);

// Alarm clock set to `hhmm` (630 = 06:30): true when the minute hh:mm:00 of
// the shown time was crossed in (prev_shown, now_shown].
bool AlarmClockDue(float hhmm, int64_t prev_shown, int64_t now_shown);
