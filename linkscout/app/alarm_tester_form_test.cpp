#include "linkscout/app/alarm_tester_form.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/serial/termios_port.h"
#include "testing/pty_pair.h"

namespace linkscout {
namespace {

using namespace std::chrono_literals;

// An NMEA checker of its own: "$", fields, "*", two upper-case hex digits, CR LF.
bool ChecksumHolds(const std::string& s) {
    if (s.size() < 6 || s[0] != '$' || s.compare(s.size() - 2, 2, "\r\n") != 0) return false;
    const size_t star = s.find('*');
    if (star == std::string::npos || star + 5 != s.size()) return false;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(s[i]);
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", sum);
    return s.substr(star + 1, 2) == hex;
}

TEST(AlarmTester, SentencesOfTheLists) {
    struct Case {
        int output, noise, volume, frequency, duration, delay;
        bool on;
        int repeat;
        const char* body;
    };
    const Case cases[] = {
        // Module Internal, Custom, ON, "0", 4 kHz, 500 ms, once, 5 s.
        {1, 0, 3, 3, 4, 11, true, 1, "$PKVOA,1,1,0,0,4,500,1,5000*"},
        // Module External 2, Siren, OFF.
        {3, 2, 3, 3, 4, 11, false, 1, "$PKVOA,3,0,2*"},
        // Custom and OFF: noise 0.
        {2, 0, 0, 6, 12, 19, false, 9, "$PKVOA,2,0,0*"},
        // A preset ON: no tone fields.
        {6, 3, 0, 1, 0, 0, true, 50, "$PKVOA,6,1,3,+3,0,0,50,10*"},
        {1, 0, 6, 6, 12, 19, true, 0, "$PKVOA,1,1,0,-3,7,10000,0,1800000*"},
    };
    for (const Case& c : cases) {
        AlarmTesterForm form(3, 4800);
        form.output = c.output;
        form.noise = c.noise;
        form.volume = c.volume;
        form.frequency = c.frequency;
        form.duration = c.duration;
        form.delay = c.delay;
        form.on = c.on;
        form.repeat = c.repeat;
        const std::string text = form.BuildCommand();
        EXPECT_EQ(0u, text.rfind(c.body, 0)) << text;
        EXPECT_EQ(std::string(c.body).size() + 4, text.size()) << text;
        EXPECT_TRUE(ChecksumHolds(text)) << text;
        EXPECT_EQ(c.noise == 0, form.FrequencyEnabled()) << text;
        EXPECT_EQ("Send to: COM3 @ 4800 baud", form.SendTip());
    }
}

TEST(AlarmTester, PcSpeaker) {
    AlarmTesterForm form(-1, 4800);
    EXPECT_EQ("Alarms:   (no COM port configured)", form.Title());
    form.output = AlarmTesterForm::kPcSound;
    form.on = true;
    form.frequency = 6;
    form.duration = 0;
    form.repeat = 0;
    EXPECT_EQ("PC Speaker only - (COM Port ignored) -> ON\r\n : Beep(7000, 100)\r\n : No repeats",
              form.BuildCommand());
    EXPECT_TRUE(form.SpeakerPlan().empty());
    EXPECT_FALSE(form.DelayEnabled());
    EXPECT_EQ("Send to PC Speaker", form.SendTip());

    form.repeat = 1;
    EXPECT_NE(std::string::npos, form.BuildCommand().find(" : Repeat Once, pause=5000 ms"));
    form.repeat = 3;
    form.delay = 0;
    EXPECT_NE(std::string::npos, form.BuildCommand().find(" : Repeat 3 times, pause=10 ms"));
    const auto plan = form.SpeakerPlan();
    ASSERT_EQ(3u, plan.size());
    EXPECT_EQ(7000, plan[0].hz);
    EXPECT_EQ(100, plan[0].ms);
    EXPECT_EQ(0, plan[0].pause_before_ms);
    EXPECT_EQ(10, plan[2].pause_before_ms);
    form.on = false;
    EXPECT_TRUE(form.SpeakerPlan().empty());

    AlarmTesterForm none(-1, 4800);
    none.BuildCommand();
    EXPECT_EQ("Can't send: no COM port configured", none.SendTip());
    AlarmTesterForm some(4, 38400);
    EXPECT_EQ("Alarms:    (using COM4,38400)", some.Title());
}

TEST(AlarmTester, TheSpinStaysWithinItsRange) {
    AlarmTesterForm form(1, 4800);
    form.Spin(-1);
    form.Spin(-1);
    EXPECT_EQ(0, form.repeat);
    for (int i = 0; i < 60; ++i) form.Spin(+1);
    EXPECT_EQ(50, form.repeat);
}

TEST(AlarmTester, SendFailuresAreSaid) {
    kvo::serial::RecordingPort port(false);
    EXPECT_EQ("Invalid port: COM-1", SendToComPort(port, "/dev/x", -1, 4800, "x"));
    EXPECT_EQ("Invalid port: COM256", SendToComPort(port, "/dev/x", 256, 4800, "x"));
    EXPECT_EQ("Can't open COM2", SendToComPort(port, "", 2, 4800, "x"));
    port.open_result = kvo::serial::kPortInUse;
    EXPECT_EQ("Can't open COM2", SendToComPort(port, "/dev/x", 2, 4800, "x"));
    port.open_result = kvo::serial::kPortOk;
    EXPECT_EQ("", SendToComPort(port, "/dev/x", 2, 4800, std::string(1200, 'x')));
    ASSERT_EQ(1u, port.Written().size());
    EXPECT_EQ(999u, port.Written()[0].size()) << "at most 999 characters go out";
}

// The module on a pseudo-terminal: the sentence and the query arrive as
// written, and its reply is read back.
TEST(AlarmTester, SendAndQueryOnATerminal) {
    kvo::testing::PtyPair module;
    AlarmTesterForm form(2, 4800);
    const std::string sentence = form.BuildCommand();
    kvo::serial::TermiosPort port;
    EXPECT_EQ("", SendToComPort(port, module.Path(), 2, 4800, sentence));
    EXPECT_EQ(sentence, module.Receive(sentence.size(), 5s));

    std::thread answer([&] {
        if (module.Receive(11, 5s) == "$PKVOI*56\r\n") module.Send("$PKVOI,1,2,3*00\r\n");
    });
    ProbeHooks hooks;
    const std::string reply = QueryAlarmModule(port, module.Path(), 2, 4800, hooks);
    answer.join();
    EXPECT_EQ("$PKVOI,1,2,3*00\r\n", reply);
}

TEST(AlarmTester, ASilentModuleGivesNoData) {
    kvo::serial::RecordingPort port(false);
    std::chrono::steady_clock::time_point now{};
    ProbeHooks hooks;
    hooks.clock = {[&] { return now; }, [&](std::chrono::milliseconds ms) { now += ms; }};
    EXPECT_EQ("no data rec", QueryAlarmModule(port, "/dev/x", 2, 4800, hooks));
    ASSERT_EQ(1u, port.Written().size());
    EXPECT_EQ("$PKVOI*56\r\n", port.Written()[0]);
    port.open_result = kvo::serial::kPortNotFound;
    EXPECT_EQ("Open error", QueryAlarmModule(port, "/dev/x", 2, 4800, hooks));
}

}  // namespace
}  // namespace linkscout
