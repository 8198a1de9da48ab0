#pragma once
// One WAN connection the user keeps: another installation of the program or
// the position-sharing service. The ship-state hub owns every entry in its
// m_WanList and keeps it in "LogFiles\\!WAN_list.txt" between runs; the
// connection threads and the WAN reception update their entry.

#include <cstdint>
#include <string>

class CWanTarget {
  public:
    CWanTarget() = default;
    virtual ~CWanTarget() = default;
    CWanTarget(const CWanTarget&) = delete;
    CWanTarget& operator=(const CWanTarget&) = delete;

    std::string m_Name;  // display name; the remote target's name
    // Id of the client thread serving the entry; 0 = none. Never stored in
    // the list file; the remote target's identity is derived from it.
    uint32_t m_ConnectionId = 0;
    std::string m_Host;  // URL, host name or dotted address of the peer
    int32_t m_Port = 0;  // TCP port of the peer
    // Read time-out in seconds (3 to 1000; 999 = no limit).
    int32_t m_Timeout = 60;
    int32_t m_OwnShip = 0;  // lines of this connection feed own ship
    int32_t m_Connect = 0;  // the user wants the connection on
    double m_Lat = 0.0;     // last position received, degrees
    double m_Lon = 0.0;
    double m_Sog = 0.0;  // last speed over ground received, knots
    double m_Cog = 0.0;  // last course received, degrees true
    // The remote target's identity, from the reserved range (no MMSI can
    // equal it); taken at the entry's first line and kept across its
    // reconnections, so one entry is one target. 0 until then.
    int32_t m_TargetId = 0;
};
