#pragma once
// One received line as the sentence handlers see it: split into fields, with
// the fields' values read the way every handler reads them. Private to the
// hub's parser files.

#include <memory>
#include <string>
#include <vector>

#include "kvo/targets/targets.h"
#include "kvo/targets/wan_target.h"

struct NmeaSentence {
    // Field 0 is the address field ("$GPRMC"); the intake has replaced every
    // empty field but the last by "0", and `empty` remembers which were empty.
    std::vector<std::string> f;
    std::vector<bool> empty;
    const std::string* line = nullptr;     // the line as received
    CWanTarget* connection = nullptr;      // network connection, or null for the own ship
    int port = 0;                          // 1-4 serial ports, 0 replay and network
    std::unique_ptr<CTargets> net_target;  // the temporary network target

    // n: the number of fields including the address field.
    size_t n() const { return f.size(); }
    // The field's text; empty beyond the last field.
    const std::string& Text(size_t i) const;
    // The field's first character; 0 for an empty field or beyond the last.
    char First(size_t i) const;
    // The decimal value of the field; 0 for a text that is no number.
    double Value(size_t i) const;
    // True with the value when the field held a number (so "0" is a value and
    // an empty field is not).
    bool Number(size_t i, double* value) const;
    // The integer value; 0 for a text that is no number.
    int Int(size_t i) const;
};

// What instruments can report; a received value beyond is not available.
inline constexpr double kMaxSpeedKnots = 1000.0;    // boat, wind and target speeds
inline constexpr double kMaxDepthMetres = 12000.0;  // the deepest sea is about 11 000 m
inline constexpr double kMinWaterTempC = -10.0;
inline constexpr double kMaxWaterTempC = 60.0;

// The decimal value of a text as the handlers read numbers: leading blanks
// allowed, trailing text ignored, anything else (and infinities, NaN and
// magnitudes beyond 1e15) is 0.
double NmeaValue(const std::string& text);
// True when the text starts with a number (after blanks) and holds nothing
// else but trailing blanks or a line end.
bool NmeaNumber(const std::string& text, double* value);
