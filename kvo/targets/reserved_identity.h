#pragma once
// Identities for targets that have no MMSI of their own (a manual target
// entered without one, a buddy of the position-sharing service): numbers
// above 999 999 999, which no MMSI (nine digits) can be, so such a target
// never merges with a vessel's reports nor with another of its kind. Each
// call gives a number not given before in this run. UI thread only.

#include <cstdint>

inline constexpr int32_t kFirstReservedIdentity = 1000000000;

// The next unused reserved identity.
int32_t TakeReservedIdentity();
// True for an identity from the reserved range (not an MMSI).
bool IsReservedIdentity(int32_t identity);
