#pragma once
// The chart view's ports for tests: a hub of its own with a recording
// raw-data window, a profile and device list of its own, the Messages panel
// recorded, and either recording ports or real termios ports.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/hub/hub_test_support.h"
#include "kvo/view/ports/serial_sentence_assembly.h"
#include "kvo/view/ports/view_serial_ports.h"
#include "platform/serial/serial_port.h"
#include "testing/test_support.h"

namespace portstest {

// The machine's serial devices as the test says: COMn is devices[n - 1].
struct PortsFixture : ::testing::Test {
    explicit PortsFixture(bool recording = true)
        : store(dir / "kvo.ini"),
          ports(settings, outputs, t.hub,
                kvo::serial::SerialPortMap(store, [this] { return devices; }),
                recording ? ViewSerialPorts::PortFactory(
                                [] { return std::make_unique<kvo::serial::RecordingPort>(false); })
                          : ViewSerialPorts::PortFactory()) {
        t.ShowWindow();
    }
    // How many Messages-panel lines read exactly `text`.
    int Count(const std::string& text) const {
        int n = 0;
        for (const auto& l : panel.lines) n += l.text == text;
        return n;
    }
    // Everything the Messages panel was told, for a failure's message.
    std::string PanelText() const {
        std::string all;
        for (const auto& l : panel.lines) all += l.text;
        return all;
    }
    kvo::serial::RecordingPort& Recording(int slot) {
        return static_cast<kvo::serial::RecordingPort&>(ports.Port(slot));
    }

    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store;
    std::vector<std::string> devices = {"/dev/ttyUSB0", "/dev/ttyUSB1", "/dev/ttyS0"};
    hubtest::TestHub t;
    SerialPortSettings settings;
    OutputPortSettings outputs;
    RecordingPanel panel;  // the Messages panel while the test runs
    ViewSerialPorts ports;
    SerialSentenceAssembly& assembly = ports.Assembly();
};

}  // namespace portstest
