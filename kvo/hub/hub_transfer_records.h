#pragma once
// Parser state the hub keeps between the lines of a GPS route download and
// between a DSC call and the DSE sentences that complete it.

#include <cstdint>
#include <set>
#include <string>

// A route the GPS sends: its RTE sentences announce the waypoint
// identifiers, its WPL sentences bring the waypoints. The route is complete
// once the last RTE sentence is in and a WPL has arrived for every distinct
// identifier (captured, or skipped as the repeat of a captured position).
struct GpsRouteDownload {
    // Identifiers of the RTE sentences since the last first sentence; a
    // circular route counts its closing identifier again.
    int running_count = 0;
    bool last_sentence_seen = false;
    std::set<std::string> announced;  // trailing blanks and line ends trimmed
    std::set<std::string> arrived;    // the announced ones a WPL has brought
    // The waypoint limit has been pointed out in this capture.
    bool limit_reported = false;

    void Restart() { *this = GpsRouteDownload(); }
    bool Complete() const {
        return last_sentence_seen && !announced.empty() && arrived.size() == announced.size();
    }
};

// The last DSC call: field 1 to 7, 10 and 11 of its sentence.
struct DscCall {
    std::string tag;  // distress tag such as "!DSC DISTRESS -FIRE"; empty for other calls
    std::string format;
    int32_t mmsi = 0;  // the calling station: the first nine digits of field 2
    int category = 0;
    int nature = 0;         // nature of distress, or the first telecommand
    int communication = 0;  // type of communication, or the second telecommand
    std::string position;   // ten digits qAAaaBBBbb
    std::string time;       // hhmm UTC; "8888" when not known
    std::string acknowledgement;
    std::string expansion;  // "E": DSE sentences follow

    void Clear() { *this = DscCall(); }
};
