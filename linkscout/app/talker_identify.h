#pragma once
// Telling what talks on a port from the bytes it sent: NMEA instruments by
// their sentence formatters and proprietary maker codes, and modem-like
// devices by their answers to "ATi".

#include <string>

namespace linkscout {

enum IdentifyResult : int {
    kIdentifiedNothing = 0,
    kIdentifiedNmea = 1,
    kIdentifiedModem = 2,  // Iridium, fax, modem or phone
    kIdentifiedPactor = 3,
};

struct Identification {
    int result = kIdentifiedNothing;
    std::string text;    // " GPS AIS ", "MODEM ", ...
    std::string sample;  // a line of what was received
    std::string maker;   // " Garmin ", empty when no maker code was seen
};

// The instrument class of a three-character formatter ("GPS ", "AIS ", ...;
// each with a trailing blank), empty for any other.
std::string ClassifyNmeaSentences(const std::string& formatter);

// The maker of a proprietary sentence's three-letter code, with a blank
// either side; empty for a code not known. Exact, case-sensitive.
std::string LookupNmeaManufacturer(const std::string& code);

// From the first `start` up to the next carriage return; the whole text when
// `start` does not occur.
std::string ExtractSentenceLine(const std::string& text, char start);

// Received bytes (any bytes: NUL and binary noise included).
Identification IdentifyReceivedData(const std::string& received);

}  // namespace linkscout
