#pragma once
// When the one-minute timer restarts the track and the raw NMEA log: after
// the "Restart every" hours as whole minutes of ticks, and, with "Auto
// Restart at Midnight", once on the first tick of each new local day (even
// when no tick falls within the minute 00:00). One counter serves both: any
// restart starts the count again, so a file never covers more than the
// chosen hours and no two restarts follow each other for one reason.

#include <cstdint>

class RestartSchedule {
  public:
    // `startUtc`: when the program started (seconds since 1970 UTC); its local
    // day counts as seen.
    explicit RestartSchedule(int64_t startUtc);

    // One tick; true when a restart is due now. Hours of 0 or less switch the
    // timed restart off; a positive value restarts after at least one minute.
    bool MinuteTick(double restartHours, bool atMidnight, int64_t nowUtc);
    int MinuteCount() const { return m_RestartMinuteCount; }

    // The whole minutes "Restart every" asks for (0: off).
    static int64_t MinutesFor(double restartHours);
    // The computer's local day of t: days since 1970 as the local clock counts.
    static int64_t LocalDay(int64_t utc);

  private:
    int m_RestartMinuteCount = 0;
    int64_t m_LocalDay = 0;
};
