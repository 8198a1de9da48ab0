#pragma once
// The targets' share of the chart view's start-up: the WAN list and then
// the friends list read into the hub, the AIS data log opened, the
// Acquired Targets form given the hub's removed targets, and the hub's end
// set to write both lists back (a list whose file could not be read is
// not written).

class CRadar;
class kvoNMEA;

struct TargetListsRead {
    int wan_entries = 0;  // -1 when the file could not be read
    int friends = 0;      // -1 likewise
};

TargetListsRead StartTargetServices(kvoNMEA& hub, CRadar& radar);
