#pragma once
// Control ids of the serial-port panel (the "COM" and "NMEA Output" pages
// of the raw-data window) that the hub sets texts or states of.

enum PortPanelControl : int {
    kCtlOpenPort1 = 1007,  // "Open Primary Port"
    kCtlOpenPort2 = 1051,  // "Open Secondary Port"
    kCtlOpenPort3 = 1058,
    kCtlOpenPort4 = 1059,
    kCtlSetupComPorts = 1054,
    kCtlNetworkConnections = 1095,  // "Network Connections": the WAN Target List
    kCtlMultiplex = 1171,           // check box "&Multiplex"
    kCtlMuxPort = 1172,             // "Output to:" list
    kCtlNetworkStatus = 1190,
};

// "Output to:" choices (0-8) from this one on feed the network output
// server: 4 "TCP/IP only", 5-8 "IP+Port 1" to "IP+Port 4".
inline constexpr int kFirstNetworkMuxChoice = 4;

// The button of port 1-4.
inline int PortButtonId(int port) {
    static const int kIds[] = {kCtlOpenPort1, kCtlOpenPort2, kCtlOpenPort3, kCtlOpenPort4};
    return kIds[port - 1];
}
