#pragma once
// What the own ship's AIS static and voyage data become on their way to the
// transponder: texts in the AIS 6-bit character set, the ship-and-cargo
// type and navigational status as the AIS standard numbers them, and the
// ETA as a time or "not available".

#include <cstdint>
#include <string>

struct ShipStaticDataRecord;

namespace kvo::ais {

// The text as an AIS transponder can send it: letters upper-cased, Latin
// letters with accents as their base letter, and every character outside
// the 6-bit set (space to "_"), as well as NMEA's reserved "$", "!", "*",
// ",", "\\" and "^", as a blank; then cut to `length` characters. A UTF-8
// character counts once.
std::string SixBitText(const std::string& text, size_t length);

// The settings keep the type as first-list position × 10 + second-list
// position, one decade below the standard's categories ("Vessel, Sailing"
// is 26, the standard's 36). The code sent: 0 (not available) for the
// first position 0, else the value + 10; values outside 0-89 give 0.
int ShipTypeCode(int listValue);
// Status list positions 0-11 are the standard's codes; position 12
// "Default (not defined)" and anything outside is 15 (not defined).
int NavStatusCode(int listPosition);

// The ship's ETA (month, day, hour and minute in local time of the year of
// `now`) as seconds since 1970, or kAisEtaNotAvailable: for a month or day
// of 0, a day its month does not have, hour 24 or minute 60 (the standard's
// "not available" values) and anything else out of range. Never a time
// other than the one given.
int64_t EtaTime(const ShipStaticDataRecord& ship, int64_t now);

}  // namespace kvo::ais
