#include "linkscout/app/port_probe.h"

#include <thread>

#include "linkscout/app/linkscout_strings.h"
#include "linkscout/app/talker_identify.h"

namespace linkscout {

namespace {

using namespace std::chrono_literals;

constexpr char kMarkerSection[] = "Settings\\NMEA";
constexpr char kPrompts[][8] = {"ATi4\r\n", "ATi\r\n"};
constexpr size_t kReadMost = 1000;

std::string MarkerName(int com) {
    return "CT_" + std::to_string(com);
}

bool Stopped(const ProbeHooks& hooks) {
    return hooks.stop && hooks.stop->load();
}

void Prompt(kvo::serial::SerialLine& port, const ProbeHooks& hooks) {
    for (const char* prompt : kPrompts)
        if (!port.Write(prompt)) hooks.log("couldn't send data\r\n");
}

}  // namespace

ProbeClock ProbeClock::Real() {
    return {[] { return std::chrono::steady_clock::now(); },
            [](std::chrono::milliseconds ms) { std::this_thread::sleep_for(ms); }};
}

bool PortTestMarkerSet(const kvo::profile::ProfileStore& store, int com) {
    return store.GetInt(kMarkerSection, MarkerName(com), 0) != 0;
}

void SetPortTestMarker(kvo::profile::ProfileStore& store, int com, bool running) {
    store.Reload();
    store.WriteInt(kMarkerSection, MarkerName(com), running ? 1 : 0);
}

std::string ReadWindow(kvo::serial::SerialLine& port, size_t most, const ProbeHooks& hooks,
                       std::chrono::milliseconds gap, std::chrono::milliseconds total) {
    const auto start = hooks.clock.now();
    auto last = start;
    std::string got;
    char buffer[256];
    while (got.size() < most && !Stopped(hooks)) {
        const int want = static_cast<int>(std::min(sizeof buffer, most - got.size()));
        const int n = port.Read(buffer, want);
        const auto now = hooks.clock.now();
        if (n > 0) {
            got.append(buffer, static_cast<size_t>(n));
            last = now;
            continue;
        }
        if (now - start >= total || (!got.empty() && now - last >= gap)) break;
        hooks.clock.pause(10ms);
    }
    return got;
}

ProbeOutcome ProbePort(kvo::serial::SerialLine& port, const ProbeRequest& request,
                       kvo::profile::ProfileStore& store, const ProbeHooks& hooks) {
    ProbeOutcome out;
    SetPortTestMarker(store, request.com, true);
    if (port.Open(request.device, request.com, 0, 4096, 1024, [](uint32_t, int) {}) !=
        kvo::serial::kPortOk) {
        hooks.log("\t* Open error *\r\n");
        out.status = kTextAnotherProgram;
        SetPortTestMarker(store, request.com, false);
        return out;
    }
    if (!port.Setup(kProbeRates[0])) hooks.log("\t* Set config error *\r\n");
    if (request.bluetooth)
        hooks.log("Tx skipped (Bluetooth port).\r\n");
    else
        Prompt(port, hooks);

    int last_result = kIdentifiedNothing;
    int ended_at = 0;
    for (const int rate : kProbeRates) {
        if (hooks.beep) hooks.beep();
        if (Stopped(hooks)) {
            hooks.log("\r\n-----------\r\n... aborted ...");
            ended_at = rate;
            break;
        }
        hooks.log(std::to_string(rate) + ": ");
        std::string line;
        if (!port.Setup(rate)) line += "* Set baud error *\r\n";
        // What came at the previous rate is not heard at this one.
        port.Purge();
        if (!request.bluetooth) Prompt(port, hooks);
        const std::string received = ReadWindow(port, kReadMost, hooks, 1s, 2s);
        if (port.GetBaud() < 0) {
            line += "* Data receive error *\r\n";
        } else if (received.empty()) {
            line += " no data received.\r\n";
        } else {
            const Identification id = IdentifyReceivedData(received);
            last_result = id.result;
            if (id.result != kIdentifiedNothing) {
                out.status = id.text;
                line += id.text;
                if (!id.maker.empty()) line += "(" + id.maker + ")";
                line += "\r\n   >>" + id.sample + "\r\n";
                hooks.log(line);
                ended_at = rate;
                break;
            }
            line += "Unidentified Data\r\n";
        }
        hooks.log(line);
    }
    port.Close();
    SetPortTestMarker(store, request.com, false);
    out.nmea = last_result == kIdentifiedNmea ? 1 : 0;
    out.rate = ended_at ? std::to_string(ended_at) : "----";
    return out;
}

}  // namespace linkscout
