#pragma once
// What the route and waypoint dialogs send to a GPS set: the names as an
// NMEA field can carry them, positions as the hub's WPL reads them, and a
// route's names spread over RTE sentences.

#include <functional>
#include <string>
#include <vector>

inline constexpr const char* kGpsPortCaption = "GPS COM Port Not Configured";
inline constexpr const char* kGpsOutputHint =
    "Enable and configure a GPS Port for output.\n\nSee the 'NMEA Output' page of the 'Raw NMEA "
    "Data' form.";

// The name without the characters NMEA reserves ("$!*,\\^~") and anything
// outside printable ASCII, cut to 8 characters and upper-cased.
std::string GpsSendName(const std::string& name);

// A coordinate in decimal degrees with every digit the position has, so a
// sent waypoint lies where the list's does, not where its 4-decimal text
// would put it.
std::string GpsPositionText(double degrees);

// The "$GPRTE,<count>,<n>,c,0,<names>*hh\r\n" sentences of the names in
// route order: as many names in each as stay below 52 characters with
// their commas.
std::vector<std::string> RteSentences(const std::vector<std::string>& names);

// Before a send: one of the chart view's first `slots` ports open (asked
// again after Retry; Ignore goes on without one), and the GPS output
// switched on (else `tell` says how). `abortRetryIgnore` answers with
// kResultAbort, kResultRetry or kResultIgnore; empty: Abort.
bool GpsSendPortReady(
    int slots, const std::function<int(const std::string&, const std::string&)>& abortRetryIgnore,
    const std::function<void(const std::string&, const std::string&)>& tell);
