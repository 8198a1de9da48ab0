#pragma once
// Identities for targets that have no MMSI of their own (a manual target
// entered without one, a buddy of the position-sharing service): numbers
// above 999 999 999, which no MMSI (nine digits) can be, so such a target
// never merges with a vessel's reports nor with another of its kind. No
// number is given twice in one run. UI thread only.

#include <cstdint>
#include <string>

inline constexpr int32_t kFirstReservedIdentity = 1000000000;

// The next unused reserved identity.
int32_t TakeReservedIdentity();
// True for an identity from the reserved range (not an MMSI).
bool IsReservedIdentity(int32_t identity);
// The identity of a target known only by its name: one number for the name
// in any letter case (ASCII letters) for the whole run. The number follows
// from the name, so it is the same in the next run, unless two names of a
// run fall on one number (the later one then takes the next free number).
int32_t ReservedIdentityForName(const std::string& name);
