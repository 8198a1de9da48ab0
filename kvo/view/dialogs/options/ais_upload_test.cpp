// A confirmed upload from the options sheet reaches the transponder: the
// chart view's timer sends the static and voyage data twelve times to the
// serial port chosen for AIS, here a pseudo-terminal behind a real termios
// port.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/recording_panel.h"
#include "kvo/hub/hub.h"
#include "kvo/view/dialogs/options/options_sheet.h"
#include "kvo/view/dialogs/options/options_test_support.h"
#include "kvo/view/ports/view_serial_ports.h"
#include "testing/pty_pair.h"

namespace {

using optionstest::OptionsTest;

// The chart view's side of the hub: its ports and the AIS port choice.
class PortsLink : public NmeaViewLink {
  public:
    explicit PortsLink(ViewSerialPorts& ports) : m_Ports(ports) {}
    bool CommChecksums(int) const override { return false; }
    kvo::serial::SerialPort* PortObject(int slot) const override {
        return slot >= 1 && slot <= 4 ? &m_Ports.Port(slot) : nullptr;
    }
    int PortIndex(PortRole role) const override {
        return role == PortRole::kNasa ? m_Ports.OutputPorts().m_NasaPort : -1;
    }

  private:
    ViewSerialPorts& m_Ports;
};

// The lines of the text, each with its CR LF.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find("\r\n", at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            break;
        }
        lines.push_back(text.substr(at, end + 2 - at));
        at = end + 2;
    }
    return lines;
}

// The checksum of "$...*hh\r\n" as NMEA 0183 defines it, apart from the hub's.
bool ChecksumRight(const std::string& line) {
    const size_t star = line.rfind('*');
    if (line.empty() || line[0] != '$' || star == std::string::npos || star + 5 != line.size())
        return false;
    unsigned sum = 0;
    for (size_t i = 1; i < star; ++i) sum ^= static_cast<unsigned char>(line[i]);
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02X", sum & 0xFF);
    return line.compare(star + 1, 2, digits) == 0 && line.compare(star + 3, 2, "\r\n") == 0;
}

class AisUpload : public OptionsTest {
  protected:
    AisUpload()
        : store(dir / "ports.ini"),
          ports(settings, outputs, g_NMEA,
                kvo::serial::SerialPortMap(store, [] { return std::vector<std::string>{}; })),
          link(ports) {
        // COM7 is the pseudo-terminal; port 3 holds it and is the AIS port.
        store.WriteString(kvo::serial::SerialPortMap::kSection, "COM7", pty.Path());
        outputs.m_NasaPort = 2;
        saved_view = g_NMEA.m_pView;
        g_NMEA.m_pView = &link;
        g_NMEA.m_pWallClock = [] { return int64_t{1779278400}; };  // 2026-05-20 12:00 UTC
        ShipAt(-33.86, 151.21);
        ShipStaticDataRecord& ship = g_NavTools.ShipStaticData;
        ship.A = 12;
        ship.B = 4;
        ship.C = 2;
        ship.D = 3;
        ship.Draught = 2.1f;
        ship.MMSI = 503123456;
        ship.IMO = 9876543;
        ship.Name = "Southern Cross";
        ship.Callsign = "vka1234";
        ship.Destination = "Lord Howe Is., NSW";
        ship.ShipType = 26;   // "Vessel", "Sailing"
        ship.NavStatus = 12;  // "Default (not defined)"
        ship.EtaMonth = 12;
        ship.EtaDay = 24;
        ship.EtaHour = 24;  // no time of arrival yet
        ship.EtaMinute = 0;
    }
    ~AisUpload() override {
        ports.CloseAll();
        g_NMEA.m_pView = saved_view;
        g_NMEA.m_pWallClock = &kvoNMEA::SystemUtcSeconds;
        g_NMEA.m_bAisTickHalf = false;
        g_NMEA.m_bAisUploadWaitReported = false;
    }
    // The sheet run as the user runs it: the AIS page opened, the upload
    // confirmed, OK.
    void ConfirmUpload() {
        CDlgOptionsForm sheet(view);
        sheet.CopyIn();
        sheet.OnPageActivated(CDlgOptionsForm::kAisStaticData);
        view.ais_com = ports.OpenedComNumber(3);
        ASSERT_TRUE(sheet.m_AisPage.OnUploadStaticDataToVHF(view));
        sheet.Finish(CDlgOptionsForm::kResultOk);
    }

    kvo::testing::PtyPair pty;
    kvo::profile::ProfileStore store;
    SerialPortSettings settings;
    OutputPortSettings outputs;
    RecordingPanel panel;
    ViewSerialPorts ports;
    PortsLink link;
    NmeaViewLink* saved_view = nullptr;
};

TEST_F(AisUpload, TwelveStaticAndVoyageSentencesReachTheChosenPort) {
    ASSERT_EQ(ports.OpenSerialPort(false, 3, 7, 38400), 7);
    ConfirmUpload();
    EXPECT_NE(prompt.messages.back().find("\nCOM7,  "), std::string::npos);
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 1);

    for (int tick = 0; tick < 30; ++tick) g_NMEA.RunOutputSchedule();
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 0);
    const std::string ssd = "$ECSSD,VKA1234,SOUTHERN CROSS,12,4,2,3,1,EC*";
    // Standard codes: type 26 goes out as 36, status 12 as 15; hour 24 is
    // "not available".
    const std::string vsd = "$ECVSD,36,2.1,0,LORD HOWE IS.  NSW,246000,00,00,15,0*";
    const size_t one = ssd.size() + 4 + vsd.size() + 4;
    const std::vector<std::string> lines =
        Lines(pty.Receive(12 * one, std::chrono::milliseconds(5000)));
    ASSERT_EQ(lines.size(), 24u);
    for (size_t i = 0; i < lines.size(); ++i) {
        SCOPED_TRACE(lines[i]);
        EXPECT_EQ(lines[i].rfind(i % 2 == 0 ? ssd : vsd, 0), 0u);
        EXPECT_TRUE(ChecksumRight(lines[i]));
        EXPECT_LE(lines[i].size(), 82u);
    }
    // The profile keeps the lists' values.
    EXPECT_EQ(g_NavTools.ShipStaticData.ShipType, 26);
    EXPECT_EQ(g_NavTools.ShipStaticData.NavStatus, 12);
}

TEST_F(AisUpload, AClosedPortIsToldAndTheUploadWaitsForIt) {
    ConfirmUpload();
    EXPECT_NE(prompt.messages.back().find("\nCOM0,  "), std::string::npos);
    for (int tick = 0; tick < 30; ++tick) g_NMEA.RunOutputSchedule();
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 1);
    EXPECT_EQ(g_NMEA.m_AisUploadTicks, 0);
    EXPECT_EQ(panel.All(), "AIS upload waiting: the AIS port (Port 3) is not open.\n");

    ASSERT_EQ(ports.OpenSerialPort(false, 3, 7, 38400), 7);
    for (int tick = 0; tick < 24; ++tick) g_NMEA.RunOutputSchedule();
    EXPECT_EQ(g_NMEA.m_bAisUploadPending, 0);
    const std::string all = pty.Receive(100000, std::chrono::milliseconds(1500));
    EXPECT_EQ(Lines(all).size(), 24u);
}

}  // namespace
