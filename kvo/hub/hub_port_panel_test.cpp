// The serial-port panel's decisions and texts: the port buttons, the
// hand-over to the port configurator (which never freezes the program and
// reads back all five families of port values), and the three senders.

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <map>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/hub/wan_out_queue.h"
#include "platform/process/program_launcher.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_port.h"
#include "platform/uiqueue/ui_queue.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;
using hubtest::TestHub;

// The chart view's ports as the hub sees them: opening answers by a rule,
// every call is recorded.
class FakePorts : public SerialPortControl {
  public:
    int OpenSerialPort(bool close, int port, int com, int baud) override {
        calls.push_back((close ? "close " : "open ") + std::to_string(port) + " " +
                        std::to_string(com) + " " + std::to_string(baud));
        if (com < 0) return -1;
        if (close) {
            const int had = opened[port];
            opened[port] = 0;
            reopen[port] = 0;
            return had ? had : -1;
        }
        const int c = answer(com);
        if (c > 0) {
            opened[port] = c;
            reopen[port] = 0;
        }
        return c;
    }
    int OpenedComNumber(int port) const override { return opened[port]; }
    SerialPortSettings& PortSettings() override { return settings; }
    OutputPortSettings& OutputPorts() override { return outputs; }
    int ReopenTries(int port) const override { return reopen[port]; }
    void SetReopenTries(int port, int tries) override { reopen[port] = tries; }
    void SetPortsLent(bool l) override { lent = l; }
    bool PortsLent() const override { return lent; }
    std::string DevicePathOf(int com) const override {
        auto it = devices.find(com);
        return it == devices.end() ? "" : it->second;
    }

    // The automatic search finds COM5; an explicit number opens as itself.
    std::function<int(int)> answer = [](int com) { return com == 0 ? 5 : com; };
    SerialPortSettings settings;
    OutputPortSettings outputs;
    int opened[5] = {};
    int reopen[5] = {};
    bool lent = false;
    std::map<int, std::string> devices;
    std::vector<std::string> calls;
};

class PortsView : public NmeaViewLink {
  public:
    bool CommChecksums(int) const override { return false; }
    kvo::serial::SerialPort* PortObject(int slot) const override {
        return slot >= 1 && slot <= 4 ? &written[slot] : nullptr;
    }
    int PortIndex(PortRole role) const override {
        return role == PortRole::kAutopilot ? ports.outputs.m_ApPort : -1;
    }
    SerialPortControl* Ports() const override { return &ports; }
    mutable FakePorts ports;
    mutable kvo::serial::RecordingPort written[5];
};

class AnsweringPrompt : public UserPrompt {
  public:
    bool MessageBox(const std::string& text, const std::string& caption, Buttons) override {
        asked.push_back(caption + ": " + text);
        return answer;
    }
    std::string ChooseFolder(const std::string&) override { return {}; }
    void RequestQuit(int) override {}
    bool answer = true;
    std::vector<std::string> asked;
};

struct PortPanel : ::testing::Test {
    PortPanel() {
        t.hub.m_pView = &view;
        t.ShowWindow();
        fs::create_directories(dir / "bin" / "LogFiles");
        kvo::util::SetProgramPathForTests((dir / "bin" / "KVO").string());
        kvo::profile::UseAppProfileFile(dir / "kvo.ini");
        SetUserPrompt(&prompt);
        kvo::process::SetLauncher(&launcher);
    }
    ~PortPanel() override {
        kvo::process::SetLauncher(nullptr);
        SetUserPrompt(nullptr);
        kvo::util::SetProgramPathForTests("");
    }
    SerialPortSettings& settings() { return view.ports.settings; }
    std::string Button(int port) const { return t.window.ItemText(PortButtonId(port)); }

    kvo::testing::TempDir dir;
    TestHub t;
    PortsView view;
    AnsweringPrompt prompt;
    RecordingPanel panel;
    kvo::process::RecordingLauncher launcher;
};

TEST_F(PortPanel, APortButtonOpensAndClosesItsPortWithTheTextsOfEachState) {
    settings().m_CommPort[1] = 3;
    settings().m_CommBaud[1] = 4800;
    EXPECT_EQ(t.hub.TogglePort(1), 3);
    EXPECT_EQ(Button(1), "Close COM3:4800");
    EXPECT_EQ(t.window.ItemText(kCtlDataSource), "Using COM3:4800");
    EXPECT_EQ(view.ports.reopen[1], 0);

    EXPECT_EQ(t.hub.TogglePort(1), 0);
    EXPECT_EQ(Button(1), "Open COM3:4800");
    EXPECT_EQ(view.ports.reopen[1], SerialPortControl::kGivenUp)
        << "closed by hand, the keep-alive leaves it closed";
    EXPECT_EQ(view.ports.calls, (std::vector<std::string>{"open 1 3 4800", "close 1 0 4800"}));
}

TEST_F(PortPanel, TheAutomaticSearchShowsThePortItFound) {
    settings().m_CommPort[2] = 0;
    settings().m_CommBaud[2] = 38400;
    EXPECT_EQ(t.hub.TogglePort(2), 5);
    EXPECT_EQ(Button(2), "Close COM5:38400");
}

TEST_F(PortPanel, AFailedOpenAndADisabledPortChangeNothing) {
    settings().m_CommPort[3] = 7;
    view.ports.answer = [](int) { return 0; };
    EXPECT_EQ(t.hub.TogglePort(3), 0);
    EXPECT_EQ(Button(3), "COM7 Open Failed");

    settings().m_CommPort[4] = -1;
    EXPECT_EQ(t.hub.TogglePort(4), 0);
    EXPECT_EQ(view.ports.calls.size(), 1u) << "a disabled port is never opened";

    t.hub.m_pView = nullptr;
    EXPECT_EQ(t.hub.TogglePort(3), 0);
}

TEST_F(PortPanel, PageZeroShowsDisabledPortsAsSuch) {
    settings().m_CommPort[2] = -1;
    t.hub.ShowTabPage(0);
    EXPECT_EQ(Button(2), "Port 2 Disabled");
    EXPECT_TRUE(t.window.ItemText(PortButtonId(1)).empty()) << "other ports keep their text";
}

TEST_F(PortPanel, SetupComPortsAskedNoLeavesThePortsAlone) {
    prompt.answer = false;
    t.hub.OnSetupComPorts();
    ASSERT_EQ(prompt.asked.size(), 1u);
    EXPECT_EQ(prompt.asked[0],
              "Preparing to run Linkscout: Any ports that are currently open will be temporarily "
              "closed.\n\nDo you wish to continue?");
    EXPECT_TRUE(view.ports.calls.empty());
    EXPECT_TRUE(launcher.started.empty());
}

TEST_F(PortPanel, SetupComPortsRunsTheConfiguratorBesideTheProgramAndReadsAllFiveFamiliesBack) {
    settings().m_CommPort[1] = 3;
    settings().m_CommBaud[1] = 9600;
    t.hub.TogglePort(1);
    view.ports.calls.clear();

    t.hub.OnSetupComPorts();
    EXPECT_EQ(view.ports.calls, (std::vector<std::string>{"close 1 0 4800", "close 2 0 4800",
                                                          "close 3 0 4800", "close 4 0 4800"}));
    ASSERT_EQ(launcher.started.size(), 1u);
    const std::string program = (dir / "bin" / "Linkscout").string();
    EXPECT_EQ(launcher.started[0].program, program);
    EXPECT_EQ(launcher.started[0].args, (std::vector<std::string>{"auto", program}));
    {
        kvo::profile::ProfileStore written(dir / "kvo.ini");
        EXPECT_EQ(written.GetInt("", "COMM Port", -5), 3);
        EXPECT_EQ(written.GetInt("", "COMM Baud", -5), 9600);
    }

    // While it runs the program goes on, and the ports stay with it.
    EXPECT_TRUE(view.ports.lent);
    view.ports.calls.clear();
    EXPECT_EQ(t.hub.TogglePort(1), 0);
    EXPECT_TRUE(view.ports.calls.empty());
    t.hub.OnSetupComPorts();
    EXPECT_EQ(launcher.started.size(), 1u) << "one configurator at a time";

    // The configurator writes its assignment, all five families.
    {
        kvo::profile::ProfileStore linkscout(dir / "kvo.ini");
        linkscout.WriteInt("", "COMM Port", 4);
        linkscout.WriteInt("", "COMM Baud", 4800);
        linkscout.WriteInt("", "COMM Port2", 6);
        linkscout.WriteInt("", "COMM Baud2", 38400);
        linkscout.WriteInt("", "COMM Port3", -1);
        linkscout.WriteInt("", "COMM Port4", -1);
        linkscout.WriteInt("", "COMM Flow2", 1);
        linkscout.WriteInt("", "COMM Alive3", 1);
        linkscout.WriteInt("", "COMM Checksums", 1);
    }
    launcher.Finish(0);
    kvo::uiqueue::DrainUiQueue();

    EXPECT_FALSE(view.ports.lent);
    EXPECT_EQ(settings().m_CommPort[1], 4);
    EXPECT_EQ(settings().m_CommPort[2], 6);
    EXPECT_EQ(settings().m_CommBaud[2], 38400);
    EXPECT_EQ(settings().m_CommFlow[2], 1);
    EXPECT_EQ(settings().m_CommAlive[3], 1);
    EXPECT_EQ(settings().m_CommChecksums[1], 1);
    EXPECT_EQ(view.ports.calls, (std::vector<std::string>{"open 1 4 4800", "open 2 6 38400",
                                                          "open 3 -1 4800", "open 4 -1 4800"}));
    EXPECT_EQ(Button(1), "Close COM4");
    EXPECT_EQ(Button(2), "Close COM6");
    EXPECT_EQ(Button(3), "Port 3 Disabled");
    EXPECT_EQ(t.window.ItemText(kCtlDataSource), "Using COM4:4800 COM6:38400 ");
    EXPECT_EQ(t.window.refreshes, 1);
}

TEST_F(PortPanel, AMissingConfiguratorIsSaidAndTheProgramGoesOn) {
    launcher.result = ENOENT;
    t.hub.OnSetupComPorts();
    ASSERT_EQ(prompt.asked.size(), 2u);
    EXPECT_EQ(prompt.asked[1].rfind("Unable to Run Linkscout: Linkscout.EXE is used", 0), 0u);
    EXPECT_FALSE(view.ports.lent);
    for (const RecordingPanel::Line& line : panel.lines)
        EXPECT_EQ(line.text.find("Not built yet"), std::string::npos) << line.text;
    t.hub.OnSetupComPorts();
    EXPECT_EQ(prompt.asked.size(), 4u) << "asked and told again";
    EXPECT_FALSE(view.ports.lent);
}

TEST_F(PortPanel, TheDeviceListNamesEachComNumbersDevice) {
    view.ports.devices = {{1, "/dev/serial/by-id/usb-GPS"}, {2, "/dev/ttyS0"}};
    t.hub.OnDeviceManager();
    ASSERT_EQ(panel.lines.size(), 1u);
    EXPECT_EQ(panel.lines[0].text,
              "\nSerial devices by COM number:\n\tCOM1\t/dev/serial/by-id/usb-GPS\n\tCOM2\t/dev/"
              "ttyS0\n");
    EXPECT_EQ(panel.shown, 1);
}

// --- the senders -----------------------------------------------------------

TEST_F(PortPanel, TheMultiplexerGetsEachLineOnceOnThePortItsChoiceNames) {
    t.hub.m_bMultiplex = 1;
    const struct {
        int choice;
        int slot;  // 0: no serial port
    } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 0}, {5, 1}, {6, 2}, {7, 3}, {8, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        for (auto& p : view.written) p.Clear();
        view.ports.outputs.m_MuxPort = c.choice;
        t.hub.ForwardToMultiplexer("$GPHDT,1" + std::to_string(c.choice) + ".0,T\r\n");
        for (int slot = 1; slot <= 4; ++slot)
            EXPECT_EQ(view.written[slot].Written().size(), slot == c.slot ? 1u : 0u) << slot;
    }
}

TEST_F(PortPanel, AnImmediateRepeatIsNeverForwarded) {
    t.hub.m_bMultiplex = 1;
    for (const char* line : {"A\r\n", "A\r\n", "B\r\n", "A\r\n"}) t.hub.ForwardToMultiplexer(line);
    EXPECT_EQ(view.written[1].Written(), (std::vector<std::string>{"A\r\n", "B\r\n", "A\r\n"}));
}

TEST_F(PortPanel, TheNetworkQueueKeepsItsNewestLinesInOrder) {
    t.hub.m_bMultiplex = 1;
    view.ports.outputs.m_MuxPort = 6;  // IP+Port 2
    g_bWanServerRunning = 1;
    g_WanOutLines.Clear();
    const size_t total = WanOutQueue::kCapacity + 2;
    for (size_t i = 0; i < total; ++i)
        t.hub.ForwardToMultiplexer("line " + std::to_string(i) + "\r\n");
    // A full queue drops its oldest lines, never all of them.
    const auto lines = g_WanOutLines.Lines();
    ASSERT_EQ(lines.size(), WanOutQueue::kCapacity);
    EXPECT_EQ(lines.front(), "line 2\r\n");
    EXPECT_EQ(lines.back(), "line " + std::to_string(total - 1) + "\r\n");
    EXPECT_EQ(view.written[2].Written().size(), total);

    t.hub.m_bMultiplex = 0;
    t.hub.ForwardToMultiplexer("line x\r\n");
    EXPECT_TRUE(g_WanOutLines.Lines().empty()) << "multiplexing off empties the queue";
    g_bWanServerRunning = 0;
}

TEST_F(PortPanel, WindGoesToTheAutopilotOnlyWithAllWind) {
    view.ports.outputs.m_ApPort = 2;  // Port 3
    const std::string mwv = "$IIMWV,045.0,R,12.5,N,A*2E\r\n";
    EXPECT_EQ(t.hub.ForwardWindToAutopilot(mwv), 0);
    t.hub.m_bOutAllWind = 1;
    EXPECT_EQ(t.hub.ForwardWindToAutopilot(mwv), 1);
    EXPECT_EQ(view.written[3].Written(), (std::vector<std::string>{mwv}));
}

TEST_F(PortPanel, AnAlarmIsAcknowledgedOnThePortItCameFrom) {
    t.hub.SendAlarmAck("042", 2);
    ASSERT_EQ(view.written[2].Written().size(), 1u);
    // The checksum by hand: the exclusive or of "ECACK,042".
    unsigned sum = 0;
    for (char c : std::string("ECACK,042")) sum ^= static_cast<unsigned char>(c);
    char expected[32];
    std::snprintf(expected, sizeof expected, "$ECACK,042*%02X\r\n", sum);
    EXPECT_EQ(view.written[2].Written()[0], expected);

    t.hub.SendAlarmAck("042", 0);
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ(view.written[slot].Written().size(), slot == 2 ? 1u : 0u);
}

// A sentence is at most 82 characters with its line end; the equipment's
// receive buffer holds no more. An identifier that cannot fit (a garbled
// alarm line) is not acknowledged rather than overrun it or be cut short.
TEST_F(PortPanel, AnAcknowledgementNeverExceedsOneSentence) {
    const struct {
        size_t id_length;
        bool sent;
    } cases[] = {{3, true}, {70, true}, {71, false}, {900, false}};
    for (const auto& c : cases) {
        view.written[2].Clear();
        t.hub.SendAlarmAck(std::string(c.id_length, '7'), 2);
        const auto& sent = view.written[2].Written();
        ASSERT_EQ(sent.size(), c.sent ? 1u : 0u) << "identifier of " << c.id_length;
        if (c.sent) {
            EXPECT_LE(sent[0].size(), 82u);
        }
    }
}

}  // namespace
