#include "linkscout/app/alarm_tester_form.h"

#include <cstdio>

#include "kvo/core/util/text_edit.h"

namespace linkscout {

namespace {

using namespace std::chrono_literals;

std::string Format(const char* format, auto... values) {
    char text[256];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

}  // namespace

const std::vector<ListEntry>& AlarmTesterForm::Outputs() {
    static const std::vector<ListEntry> list = {{"PC Sound System", 0},   {"Module Internal", 1},
                                                {"Module External 1", 2}, {"Module External 2", 3},
                                                {"Module External 3", 4}, {"Module External 4", 5},
                                                {"Module External 5", 6}};
    return list;
}

const std::vector<ListEntry>& AlarmTesterForm::Noises() {
    static const std::vector<ListEntry> list = {{"Custom...", 0},   {"Test Blip", 1}, {"Siren", 2},
                                                {"Klaxon", 3},      {"Quiet", 4},     {"Loud", 5},
                                                {"WAV File ...", 6}};
    return list;
}

const std::vector<ListEntry>& AlarmTesterForm::Volumes() {
    static const std::vector<ListEntry> list = {{"+3", 0}, {"+2", 1}, {"+1", 2}, {"0", 3},
                                                {"-1", 4}, {"-2", 5}, {"-3", 6}};
    return list;
}

const std::vector<ListEntry>& AlarmTesterForm::Frequencies() {
    static const std::vector<ListEntry> list = {{"1 Khz", 1}, {"2 Khz", 2}, {"3 Khz", 3},
                                                {"4 Khz", 4}, {"5 Khz", 5}, {"6 Khz", 6},
                                                {"7 Khz", 7}};
    return list;
}

const std::vector<ListEntry>& AlarmTesterForm::Durations() {
    static const std::vector<ListEntry> list = {
        {"100ms", 100}, {"200ms", 200}, {"300ms", 300}, {"400ms", 400}, {"500ms", 500},
        {"600ms", 600}, {"700ms", 700}, {"800ms", 800}, {"900ms", 900}, {"1 sec", 1000},
        {"2 s", 2000},  {"5 s", 5000},  {"10 s", 10000}};
    return list;
}

const std::vector<ListEntry>& AlarmTesterForm::Delays() {
    static const std::vector<ListEntry> list = {
        {"10ms", 10},      {"20ms", 20},      {"30ms", 30},       {"40ms", 40},
        {"50ms", 50},      {"100ms", 100},    {"200ms", 200},     {"300ms", 300},
        {"500ms", 500},    {"1 sec", 1000},   {"2 sec", 2000},    {"5 sec", 5000},
        {"10 sec", 10000}, {"20 sec", 20000}, {"30 sec", 30000},  {"1 min", 60000},
        {"2 min", 120000}, {"5 min", 300000}, {"10 min", 600000}, {"30 min", 1800000}};
    return list;
}

std::string AlarmTesterForm::Title() const {
    if (m_Com == -1) return "Alarms:   (no COM port configured)";
    return Format("Alarms:    (using COM%i,%i)", m_Com, m_Baud);
}

void AlarmTesterForm::Spin(int step) {
    repeat += step > 0 ? 1 : -1;
    if (repeat < 0) repeat = 0;
    if (repeat > kRepeatDuz) repeat = kRepeatDuz;
}

int AlarmTesterForm::NmeaChecksum(const std::string& sentence) {
    int sum = 0;
    const size_t from = !sentence.empty() && sentence[0] == '$' ? 1 : 0;
    for (size_t i = from; i < sentence.size() && sentence[i] != '*'; ++i)
        sum ^= static_cast<unsigned char>(sentence[i]);
    return sum;
}

std::string AlarmTesterForm::BuildCommand() {
    const char* vol = Volumes()[static_cast<size_t>(volume)].text;
    const int khz = Frequencies()[static_cast<size_t>(frequency)].data;
    const int ms = Durations()[static_cast<size_t>(duration)].data;
    const int pause = Delays()[static_cast<size_t>(delay)].data;
    std::string text;
    if (noise != kCustomNoise) {
        text = on ? Format("$PKVOA,%i,%i,%i,%s,0,0,%i,%i*", output, 1, noise, vol, repeat, pause)
                  : Format("$PKVOA,%i,%i,%i*", output, 0, noise);
        frequency_enabled_ = duration_enabled_ = false;
    } else {
        text = on ? Format("$PKVOA,%i,%i,%i,%s,%i,%i,%i,%i*", output, 1, 0, vol, khz, ms, repeat,
                           pause)
                  : Format("$PKVOA,%i,%i,%i*", output, 0, 0);
        frequency_enabled_ = duration_enabled_ = true;
    }
    if (output != kPcSound) {
        send_tip_ = m_Com == -1 ? "Can't send: no COM port configured"
                                : Format("Send to: COM%i @ %i baud", m_Com, m_Baud);
        return text + Format("%02X\r\n", NmeaChecksum(text));
    }
    text = Format("PC Speaker only - (COM Port ignored) -> %s\r\n : Beep(%i, %i)\r\n",
                  on ? "ON" : "OFF", khz * 1000, ms);
    if (repeat == 0) {
        text += " : No repeats";
    } else {
        text += Format(" : Repeat %i times, pause=%i ms", repeat, pause);
        ReplaceAll(text, "Repeat 1 times", "Repeat Once");
    }
    send_tip_ = "Send to PC Speaker";
    frequency_enabled_ = duration_enabled_ = true;
    return text;
}

std::vector<AlarmTesterForm::Tone> AlarmTesterForm::SpeakerPlan() const {
    std::vector<Tone> plan;
    if (!on) return plan;
    const int hz = Frequencies()[static_cast<size_t>(frequency)].data * 1000;
    const int ms = Durations()[static_cast<size_t>(duration)].data;
    const int pause = std::max(10, Delays()[static_cast<size_t>(delay)].data);
    for (int i = 0; i < repeat; ++i) plan.push_back({hz, ms, i == 0 ? 0 : pause});
    return plan;
}

std::string SendToComPort(kvo::serial::SerialLine& port, const std::string& device, int com,
                          int baud, const std::string& text) {
    if (com <= 0 || com > 255) return Format("Invalid port: COM%i", com);
    if (device.empty() ||
        port.Open(device, com, 0, 4096, 4096, [](uint32_t, int) {}) != kvo::serial::kPortOk)
        return Format("Can't open COM%i", com);
    if (!port.Setup(baud)) {
        port.Close();
        return Format("COM%i port configuration error", com);
    }
    const bool written = port.Write(text.substr(0, 999));
    port.Close();
    return written ? std::string() : Format("COM%i couldn't send data", com);
}

std::string QueryAlarmModule(kvo::serial::SerialLine& port, const std::string& device, int com,
                             int baud, const ProbeHooks& hooks) {
    if (com <= 0 || com > 255) return Format("Invalid port: COM%i", com);
    if (device.empty() ||
        port.Open(device, com, 0, 4096, 4096, [](uint32_t, int) {}) != kvo::serial::kPortOk)
        return "Open error";
    if (!port.Setup(baud)) {
        port.Close();
        return Format("COM%i port configuration error", com);
    }
    if (!port.Write(AlarmTesterForm::kQuery)) {
        port.Close();
        return Format("COM%i couldn't send data", com);
    }
    const std::string reply = ReadWindow(port, 1000, hooks, 3s, 6s);
    if (reply.empty() && port.GetBaud() < 0) {
        port.Close();
        return "data rec. error";
    }
    port.Close();
    return reply.empty() ? "no data rec" : reply;
}

}  // namespace linkscout
