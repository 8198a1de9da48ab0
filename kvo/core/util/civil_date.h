#pragma once
// Calendar dates to day counts, without the C library's time zone or its
// time_t range: exact for every proleptic Gregorian date that fits.

#include <cstdint>

// Days from 1970-01-01 to the date (negative before it). month 1-12, day
// 1-31; the date is not checked (31 February counts as 3 March).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);

// Days of a month (1-12) of a year of the Gregorian calendar; 0 for a
// month that is none.
int DaysInMonth(int year, int month);
