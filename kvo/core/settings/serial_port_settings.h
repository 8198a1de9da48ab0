#pragma once
// The serial-port values shared with the port configurator (Linkscout) in
// the application key of the profile, and the output-port choices of
// "Settings\\NMEA". The chart view and the ship-state hub hold them while
// the program runs; these records carry them between the profile and those
// owners, which copy them member by member (the names are theirs).
//
// Ports are numbered 1 to 4; index 0 of each array is the slot that replayed
// and network lines use, never stored and always 0.

#include <array>
#include <string>

#include "platform/profile/profile_store.h"

// What a missing "COMM ..." value reads as, per port 1-4 (index 0 unused).
// The two programs read the same names with different defaults: the port
// configurator fills a first start's slots with COM1 and COM2 for the
// user to see and change, while KVO itself searches for port 1 and leaves
// port 2 off, and after the configurator has run takes a missing number
// for ports 2-4 as no port. All three live here, one table.
struct SerialPortDefaults {
    using PerPort = std::array<int, 5>;
    PerPort port, baud, flow, alive, checksums;
};
inline constexpr SerialPortDefaults kPortDefaultsAtStartUp{{0, 0, -1, 0, 0},
                                                           {0, 4800, 38400, 4800, 4800},
                                                           {0, 0, 0, 0, 0},
                                                           {0, 1, 1, 0, 0},
                                                           {0, 0, 0, 0, 0}};
inline constexpr SerialPortDefaults kPortDefaultsAfterConfigurator{
    {0, 0, -1, -1, -1},
    kPortDefaultsAtStartUp.baud,
    kPortDefaultsAtStartUp.flow,
    kPortDefaultsAtStartUp.alive,
    kPortDefaultsAtStartUp.checksums};
inline constexpr SerialPortDefaults kPortDefaultsOfConfigurator{{0, 1, 2, -1, -1},
                                                                kPortDefaultsAtStartUp.baud,
                                                                kPortDefaultsAtStartUp.flow,
                                                                kPortDefaultsAtStartUp.alive,
                                                                kPortDefaultsAtStartUp.checksums};

struct SerialPortSettings {
    static constexpr int kPorts = 4;
    static constexpr const SerialPortDefaults& D = kPortDefaultsAtStartUp;

    // -1 no port (disabled), 0 automatic search of COM1..COM16, n >= 1 COMn.
    int m_CommPort[kPorts + 1] = {D.port[0], D.port[1], D.port[2], D.port[3], D.port[4]};
    int m_CommBaud[kPorts + 1] = {D.baud[0], D.baud[1], D.baud[2], D.baud[3], D.baud[4]};
    int m_CommFlow[kPorts + 1] = {D.flow[0], D.flow[1], D.flow[2], D.flow[3],
                                  D.flow[4]};  // non-zero: hardware handshaking
    int m_CommAlive[kPorts + 1] = {D.alive[0], D.alive[1], D.alive[2], D.alive[3],
                                   D.alive[4]};  // non-zero: re-open when found closed
    int m_CommChecksums[kPorts + 1] = {D.checksums[0], D.checksums[1], D.checksums[2],
                                       D.checksums[3],
                                       D.checksums[4]};  // non-zero: drop lines with a bad "*hh"
    // Input queue sizes in bytes: opening an explicit COM number, and the
    // automatic search. Read, never written.
    int m_CommRxBuf[2] = {1200, 1000};
};

// Read once by the chart view's start-up: the five "COMM" families of ports
// 1-4 and the two buffer sizes, with the start-up defaults.
void LoadSerialPortSettings(const kvo::profile::ProfileStore& store, SerialPortSettings& ports);

// After the port configurator has run: it writes all five families, so all
// five are read back (ports 2-4 default to -1 here, as a configurator that
// wrote nothing for them means no port). Reading only the numbers and speeds
// would leave stale flow, keep-alive and checksum values in memory that the
// save at exit would then write over the configurator's. The buffer sizes are
// kept. The caller re-reads the file first (ProfileStore::Reload), since the
// configurator is another process.
void ReReadSerialPortsAfterConfigurator(const kvo::profile::ProfileStore& store,
                                        SerialPortSettings& ports);

// "Setup COM PORTS" hands the numbers and speeds to the configurator.
void WriteSerialPortNumbersAndSpeeds(kvo::profile::ProfileStore& store,
                                     const SerialPortSettings& ports);

// The settings store's save: "COMM Port".."COMM Port4", "COMM Baud".."COMM
// Baud4", then the Flow, Alive and Checksums families (never the buffer sizes).
void WriteSerialPortSettings(kvo::profile::ProfileStore& store, const SerialPortSettings& ports);

// The output-port choices ("Settings\\NMEA").
struct OutputPortSettings {
    // Device switches of the hub, 0 or 1.
    int m_bMultiplex = 0;
    int m_bAutopilot = 0;
    int m_bGps = 0;
    int m_bAis = 0;
    // Choices of the chart view.
    int m_MuxPort = 0;  // "Output to:" index 0-8
    int m_ApPort = 0;   // port index 0-3 (0 = Port 1)
    int m_GpsPort = 0;
    int m_NasaPort = 1;
    int m_KamPort = 3;
    int m_NasaChannel = 0;  // 0 "A", 1 "B", 2 "Switch"
    // The hub's "NASA:Threshold" text, stored as its integer value.
    std::string m_NasaThreshold = "6";
};

// Read by the chart view's start-up, with the defaults above.
void LoadOutputPortSettings(const kvo::profile::ProfileStore& store, OutputPortSettings& out);
// The settings store's save, in the order "COMM MUX_mode", "COMM AP_mode",
// "COMM GPS_mode", "COMM NASA_mode", the five ports, "NASA_Channel",
// "NASA_Threshold".
void WriteOutputPortSettings(kvo::profile::ProfileStore& store, const OutputPortSettings& out);
