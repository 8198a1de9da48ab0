#pragma once
// The alarm-module tester without its window: the "$PKVOA" sentence built
// from the lists, its checksum, the PC-speaker plan for "PC Sound System",
// and the module's query. The window shows the lists and the TX String the
// form builds, and sends through the functions below.

#include <atomic>
#include <string>
#include <vector>

#include "linkscout/app/port_probe.h"
#include "platform/serial/serial_port.h"

namespace linkscout {

struct ListEntry {
    const char* text;
    int data;
};

class AlarmTesterForm {
  public:
    // The COM number of port slot 1 (-1 none) and its rate.
    AlarmTesterForm(int com, int baud) : m_Com(com), m_Baud(baud) {}

    static const std::vector<ListEntry>& Outputs();
    static const std::vector<ListEntry>& Noises();
    static const std::vector<ListEntry>& Volumes();
    static const std::vector<ListEntry>& Frequencies();  // kHz
    static const std::vector<ListEntry>& Durations();    // ms
    static const std::vector<ListEntry>& Delays();       // ms

    // The query sentence, sent exactly so (its checksum is fixed).
    static constexpr char kQuery[] = "$PKVOI*56\r\n";
    static constexpr int kPcSound = 0;
    static constexpr int kCustomNoise = 0;
    static constexpr int kRepeatDuz = 50;

    int Com() const { return m_Com; }
    int Baud() const { return m_Baud; }
    std::string Title() const;
    std::string SendTip() const { return send_tip_; }

    // The user's choices: list indexes, ON/OFF and the repeat count.
    int output = 1;
    int noise = 0;
    int volume = 3;
    int frequency = 3;
    int duration = 4;
    int delay = 11;
    bool on = false;
    int repeat = 1;

    // One spin step (+1 or -1), the count kept within 0..50.
    void Spin(int step);

    // Rebuilds the TX String text and the enable rules from the choices.
    std::string BuildCommand();
    bool FrequencyEnabled() const { return frequency_enabled_; }
    bool DurationEnabled() const { return duration_enabled_; }
    bool DelayEnabled() const { return repeat != 0; }

    // XOR of the characters after the leading "$" up to the first "*".
    static int NmeaChecksum(const std::string& sentence);

    // The PC speaker's tones for Send: none when OFF or the count is 0.
    struct Tone {
        int hz;
        int ms;
        int pause_before_ms;
    };
    std::vector<Tone> SpeakerPlan() const;

  private:
    int m_Com;
    int m_Baud;
    std::string send_tip_;
    bool frequency_enabled_ = true;
    bool duration_enabled_ = true;
};

// Opens `device` as COM number `com` at `baud`, writes `text` (at most 999
// characters) and closes it. Empty when it was written, else the message
// to show ("Invalid port: COM-1", "Can't open COM3", ...).
std::string SendToComPort(kvo::serial::SerialLine& port, const std::string& device, int com,
                          int baud, const std::string& text);

// Sends the query and reads the module's reply on the same open port (a
// reply sent at once would be lost between a close and a fresh open): the
// reply, or "Open error", "no data rec", "data rec. error". The window
// waits three seconds after the last byte, and stops early on a stop request.
std::string QueryAlarmModule(kvo::serial::SerialLine& port, const std::string& device, int com,
                             int baud, const ProbeHooks& hooks);

}  // namespace linkscout
