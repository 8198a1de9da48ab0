/*
 * Carries the port values between the profile and the two records. The start-up load and the
 * re-read share the same two helpers and differ in the default table and in the buffer sizes,
 * which only the start-up load reads. Loading has no failure result: an unusable value is replaced
 * and traced by ProfileReader. Writing stores the fields as held, without a range check, apart
 * from the threshold text, which is converted first.
 */
#include "kvo/core/settings/serial_port_settings.h"

#include <climits>
#include <cstdlib>

#include "kvo/core/settings/profile_codec.h"

using kvo::settings::ProfileReader;

namespace {

// The application key holds the shared values.
constexpr char kApp[] = "";
constexpr char kNmea[] = "Settings\\NMEA";

// "COMM Port", "COMM Port2", ...: port 1 has no number.
std::string PortKey(const char* family, int port) {
    // PortKey("Baud", 1) gives "COMM Baud" and PortKey("Baud", 3) gives "COMM Baud3". Readers and
    // writers both build their keys here, so the names cannot drift apart.
    std::string key = std::string("COMM ") + family;
    if (port > 1) key += std::to_string(port);
    return key;
}

// Highest COM number the configurator's buttons reach.
constexpr int kComDuz = 255;

// The table value is passed twice, as the default for a missing number and as the replacement for
// one out of range. With the start-up table a stored "COMM Port2" of 300 therefore gives -1, the
// same as no value. The lower limit of -1 keeps "no port" a legal setting.
void ReadNumbersAndSpeeds(const ProfileReader& r, SerialPortSettings& p,
                          const SerialPortDefaults& d) {
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        p.m_CommPort[i] = r.InRange(kApp, PortKey("Port", i), d.port[i], -1, kComDuz, d.port[i]);
    // A speed must be at least 1, so a stored 0 for port 1 gives 4800.
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        p.m_CommBaud[i] = r.InRange(kApp, PortKey("Baud", i), d.baud[i], 1, INT_MAX, d.baud[i]);
}

// Any 32-bit integer is accepted and kept as stored, not reduced to 0 or 1: a flow value of 2
// stays 2 in the record and is saved as 2.
void ReadLineFamilies(const ProfileReader& r, SerialPortSettings& p, const SerialPortDefaults& d) {
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        p.m_CommFlow[i] = r.Int(kApp, PortKey("Flow", i), d.flow[i]);
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        p.m_CommAlive[i] = r.Int(kApp, PortKey("Alive", i), d.alive[i]);
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        p.m_CommChecksums[i] = r.Int(kApp, PortKey("Checksums", i), d.checksums[i]);
}

}  // namespace

void LoadSerialPortSettings(const kvo::profile::ProfileStore& store, SerialPortSettings& ports) {
    ProfileReader r(store, "LoadSerialPortSettings");
    ReadNumbersAndSpeeds(r, ports, kPortDefaultsAtStartUp);
    ReadLineFamilies(r, ports, kPortDefaultsAtStartUp);
    // The key numbers run one ahead of the indexes: "COMM RxBuf2" fills element 1. Zero and
    // negative sizes give the default.
    ports.m_CommRxBuf[0] = r.InRange(kApp, "COMM RxBuf", 1200, 1, INT_MAX, 1200);
    ports.m_CommRxBuf[1] = r.InRange(kApp, "COMM RxBuf2", 1000, 1, INT_MAX, 1000);
}

// A missing "COMM Port3" reads as -1 (no port) here but as 0 (automatic search) at start-up; the
// other four families have the same defaults in both tables.
void ReReadSerialPortsAfterConfigurator(const kvo::profile::ProfileStore& store,
                                        SerialPortSettings& ports) {
    ProfileReader r(store, "ReReadSerialPorts");
    ReadNumbersAndSpeeds(r, ports, kPortDefaultsAfterConfigurator);
    ReadLineFamilies(r, ports, kPortDefaultsAfterConfigurator);
}

// Values that came from defaults are stored too. Once "COMM Port3" has been written as 0, a later
// re-read finds that 0, and its default of -1 applies only if the key is removed again.
void WriteSerialPortNumbersAndSpeeds(kvo::profile::ProfileStore& store,
                                     const SerialPortSettings& ports) {
    kvo::profile::ProfileBatch batch(store);
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        store.WriteInt(kApp, PortKey("Port", i), ports.m_CommPort[i]);
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        store.WriteInt(kApp, PortKey("Baud", i), ports.m_CommBaud[i]);
}

void WriteSerialPortSettings(kvo::profile::ProfileStore& store, const SerialPortSettings& ports) {
    kvo::profile::ProfileBatch batch(store);
    // Opens a second batch while the one above is still active, so ProfileBatch has to allow
    // nesting.
    WriteSerialPortNumbersAndSpeeds(store, ports);
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        store.WriteInt(kApp, PortKey("Flow", i), ports.m_CommFlow[i]);
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        store.WriteInt(kApp, PortKey("Alive", i), ports.m_CommAlive[i]);
    for (int i = 1; i <= SerialPortSettings::kPorts; ++i)
        store.WriteInt(kApp, PortKey("Checksums", i), ports.m_CommChecksums[i]);
}

void LoadOutputPortSettings(const kvo::profile::ProfileStore& store, OutputPortSettings& out) {
    ProfileReader r(store, "LoadOutputPortSettings");
    // Switch turns any non-zero number into 1, so a stored 4 loads as 1 and the next save writes
    // 1.
    out.m_bMultiplex = r.Switch(kNmea, "COMM MUX_mode", 0);
    out.m_bAutopilot = r.Switch(kNmea, "COMM AP_mode", 0);
    out.m_bGps = r.Switch(kNmea, "COMM GPS_mode", 0);
    out.m_bAis = r.Switch(kNmea, "COMM NASA_mode", 0);
    // Indexes into fixed lists: a value outside a list would select nothing.
    out.m_MuxPort = r.InRange(kNmea, "COMM MUX_Port", 0, 0, 8, 0);
    out.m_ApPort = r.InRange(kNmea, "COMM AP_Port", 0, 0, 3, 0);
    out.m_GpsPort = r.InRange(kNmea, "COMM GPS_Port", 0, 0, 3, 0);
    // The defaults from here on repeat the initialisers of OutputPortSettings; a change to one
    // needs the same change in the other.
    out.m_NasaPort = r.InRange(kNmea, "COMM NASA_Port", 1, 0, 3, 1);
    out.m_KamPort = r.InRange(kNmea, "COMM KAM_Port", 3, 0, 3, 3);
    out.m_NasaChannel = r.InRange(kNmea, "NASA_Channel", 0, 0, 2, 0);
    out.m_NasaThreshold = std::to_string(r.Int(kNmea, "NASA_Threshold", 6));
}

void WriteOutputPortSettings(kvo::profile::ProfileStore& store, const OutputPortSettings& out) {
    kvo::profile::ProfileBatch batch(store);
    store.WriteInt(kNmea, "COMM MUX_mode", out.m_bMultiplex);
    store.WriteInt(kNmea, "COMM AP_mode", out.m_bAutopilot);
    store.WriteInt(kNmea, "COMM GPS_mode", out.m_bGps);
    store.WriteInt(kNmea, "COMM NASA_mode", out.m_bAis);
    store.WriteInt(kNmea, "COMM MUX_Port", out.m_MuxPort);
    store.WriteInt(kNmea, "COMM AP_Port", out.m_ApPort);
    store.WriteInt(kNmea, "COMM GPS_Port", out.m_GpsPort);
    store.WriteInt(kNmea, "COMM NASA_Port", out.m_NasaPort);
    store.WriteInt(kNmea, "COMM KAM_Port", out.m_KamPort);
    store.WriteInt(kNmea, "NASA_Channel", out.m_NasaChannel);
    // The integer value of the edited text (leading digits; none gives 0).
    long threshold = std::strtol(out.m_NasaThreshold.c_str(), nullptr, 10);
    // Where long is wider than int, a text such as "99999999999" passes strtol unchanged and must
    // be limited before the cast. Longer digit strings come back from strtol as the limit of long
    // and end at the same clamp.
    if (threshold > INT_MAX) threshold = INT_MAX;
    if (threshold < INT_MIN) threshold = INT_MIN;
    // The record is const, so an edited "12abc" stays in memory as typed while 12 is stored; the
    // next load turns it into "12".
    store.WriteInt(kNmea, "NASA_Threshold", static_cast<int>(threshold));
}
