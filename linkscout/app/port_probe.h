#pragma once
// The test of one port: open it, listen at each of the six rates (prompting
// modems with "ATi"), and tell from what came what talks there. Runs on a
// worker thread; the log goes out line by line as it grows, and a stop
// request ends the test at the next rate.

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

#include "platform/profile/profile_store.h"
#include "platform/serial/serial_port.h"

namespace linkscout {

// Time as the probe sees it: the real clock, or a test's.
struct ProbeClock {
    std::function<std::chrono::steady_clock::time_point()> now;
    std::function<void(std::chrono::milliseconds)> pause;
    static ProbeClock Real();
};

struct ProbeRequest {
    std::string device;
    int com = 0;
    bool bluetooth = false;  // nothing is sent to a Bluetooth port
};

struct ProbeOutcome {
    std::string rate;    // "4800"..., "----" when all six were tried, empty when not opened
    std::string status;  // the identification, or why the port was not tested
    int nmea = 0;        // 1 NMEA identified, else 0
};

struct ProbeHooks {
    std::function<void(const std::string&)> log;  // appended to the log text
    std::function<void()> beep;                   // before each rate
    const std::atomic<bool>* stop = nullptr;      // set to end the test
    ProbeClock clock = ProbeClock::Real();
};

// The rates tried, in order.
inline constexpr int kProbeRates[] = {4800, 9600, 19200, 38400, 57600, 115200};

// "CT_<com>" in "Settings\\NMEA": 1 while a test of the port runs. A
// marker still set names a port whose test never finished.
bool PortTestMarkerSet(const kvo::profile::ProfileStore& store, int com);
// Re-reads the profile before writing, as KVO writes it meanwhile.
void SetPortTestMarker(kvo::profile::ProfileStore& store, int com, bool running);

// Reads what comes until `gap` passes after the last byte or `total` in
// all, at most `most` bytes; stops early on a stop request.
std::string ReadWindow(kvo::serial::SerialLine& port, size_t most, const ProbeHooks& hooks,
                       std::chrono::milliseconds gap, std::chrono::milliseconds total);

ProbeOutcome ProbePort(kvo::serial::SerialLine& port, const ProbeRequest& request,
                       kvo::profile::ProfileStore& store, const ProbeHooks& hooks);

}  // namespace linkscout
