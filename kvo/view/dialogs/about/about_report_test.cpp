/*
 * Checks the report, the mail body and the mail link against texts written out in full. The
 * fixture builds a data root in a temporary folder and replaces the sources the report reads: the
 * kernel call, the os-release and cpuinfo files, the card setup and the COM number map. Each test
 * then changes the part it is about, calls BuildAboutReport or one of its helpers and compares the
 * text. Serial ports are real pseudo-terminals opened through TermiosPort, so the port states come
 * from actual opens. Some of the replaced settings are process-wide and are put back by the
 * fixture's destructor.
 */
#include "kvo/view/dialogs/about/about_report.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "chartlib/ovlib.h"
#include "kvo/core/settings/nav_tools.h"
#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/data_root.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/serial_port_control.h"
#include "platform/cardsetup/card_setup.h"
#include "platform/profile/profile_store.h"
#include "platform/serial/serial_devices.h"
#include "platform/serial/termios_port.h"
#include "testing/pty_pair.h"
#include "testing/test_support.h"

namespace {

namespace fs = std::filesystem;

// The program's four ports as the report asks for them: only the COM
// numbers they hold.
class ProgramPorts : public SerialPortControl {
  public:
    int OpenSerialPort(bool, int, int, int) override { return -1; }
    // Port numbers run from 1 to 4. Any other number, like a port that holds nothing, gives 0,
    // which matches no COM number because the report counts from 1.
    int OpenedComNumber(int port) const override { return port >= 1 && port <= 4 ? com[port] : 0; }
    SerialPortSettings& PortSettings() override { return settings; }
    OutputPortSettings& OutputPorts() override { return outputs; }
    int ReopenTries(int) const override { return 0; }
    void SetReopenTries(int, int) override {}
    void SetPortsLent(bool) override {}
    bool PortsLent() const override { return false; }
    std::string DevicePathOf(int) const override { return {}; }
    // Five entries, so that the port number is the index; entry 0 is not used.
    int com[5] = {0, 0, 0, 0, 0};
    SerialPortSettings settings;
    OutputPortSettings outputs;
};

// Between two markers of the report.
std::string Between(const std::string& text, const std::string& from, const std::string& to) {
    // The result includes the first marker and leaves out the second, which is searched only
    // behind the first. A missing first marker gives a text that names it, so a failed comparison
    // shows the cause; a missing second one gives the rest of the report.
    const size_t a = text.find(from);
    if (a == std::string::npos) return "(no " + from + ")";
    const size_t b = text.find(to, a + from.size());
    return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// Fixture with a program folder, chart folders and system files of its own. By default no card
// reader is set up, the program holds no COM port and the chart destination is the same folder as
// the root's "Charts", so its files are listed twice in the report.
class AboutReport : public ::testing::Test {
  protected:
    AboutReport() : store(dir / "ports.ini") {
        fs::create_directories(dir / "LogFiles");
        fs::create_directories(dir / "Charts" / "sub");
        fs::create_directories(dir / "DemoCharts");
        kvo::util::SetProgramPathForTests((dir / "KVO").string());
        kvo::profile::UseAppProfileFile(dir / "kvo.ini");
        kvo::chartlib::ResetForTests();
        // The card setup is found through this environment variable. With all three entries set to
        // "no" the reader line says that none was found, until a test rewrites cards.ini.
        setenv(kvo::cards::kCardSetupVariable, (dir / "cards.ini").c_str(), 1);
        kvo::testing::WriteFileText(dir / "cards.ini", "parallel = no\nusb = no\ntrx = no\n");
        kvo::testing::WriteFileText(dir / "os-release",
                                    "NAME=\"Debian GNU/Linux\"\nVERSION=\"12 (bookworm)\"\n"
                                    "PRETTY_NAME=\"Debian GNU/Linux 12 (bookworm)\"\n");
        kvo::testing::WriteFileText(
            dir / "cpuinfo", "processor\t: 0\nmodel name\t: Test CPU\ncpu MHz\t\t: 2400.123\n");

        in.title = "Tidewisp - v";
        in.version = "9.0.4";
        in.program_ports = &program;
        in.port_map = &map;
        in.pickwell_path = "";
        in.chart_dest_path = (dir / "Charts").string() + "/";
        // A fixed kernel name and release keep the expected line independent of the machine that
        // runs the test.
        in.system.kernel = [](std::string* name, std::string* release) {
            *name = "Linux";
            *release = "6.1.0-test";
            return true;
        };
        in.system.os_release = (dir / "os-release").string();
        in.system.cpuinfo = (dir / "cpuinfo").string();
    }
    // The environment variable, the program path and the base station flag outlive the fixture, so
    // they are reset here and do not leak into the next test.
    ~AboutReport() override {
        unsetenv(kvo::cards::kCardSetupVariable);
        kvo::util::SetProgramPathForTests("");
        g_NavTools.BaseStationMode = 0;
    }
    // Sets the device of one COM number under the key "COM" and the number. An empty path makes
    // the report say that the port is not installed, without an open.
    void Map(int com, const std::string& path) {
        store.WriteString(kvo::serial::SerialPortMap::kSection, "COM" + std::to_string(com), path);
    }

    // The order of the members matters: store is built from a path in dir, and map from store. The
    // pointers in "in" refer to program and map, which live as long as the fixture.
    kvo::testing::TempDir dir;
    kvo::profile::ProfileStore store;
    kvo::serial::SerialPortMap map{store, [] { return std::vector<std::string>{}; }};
    ProgramPorts program;
    AboutInputs in;
};

TEST_F(AboutReport, ReadsAsTheSupportPageSaysWithRealPorts) {
    // Each of the first five COM numbers stands for a different outcome: a free line, one held by
    // another port object, a missing device, a plain file and a line the program holds.
    kvo::testing::PtyPair free_line, held_line, kvo_line;
    kvo::serial::TermiosPort other_program;
    ASSERT_EQ(other_program.Open(held_line.Path(), 2, 0, 1200, 1200, {}), kvo::serial::kPortOk);
    Map(1, free_line.Path());
    Map(2, held_line.Path());
    Map(3, (dir / "unplugged").string());
    kvo::testing::WriteFileText(dir / "not-a-terminal", "");
    Map(4, (dir / "not-a-terminal").string());
    Map(5, kvo_line.Path());
    // Nothing has this line open, so a probe would succeed. The expected "In Use-KVO P3" therefore
    // shows that the program's ports are asked before any probe.
    program.com[3] = 5;  // the program's port 3 holds COM5
    // Empty paths keep COM6 to COM10 off whatever devices the test machine has.
    for (int com = 6; com <= 10; ++com) Map(com, "");
    kvo::testing::WriteFileText(dir / "Charts" / "empty.kvc", "");
    kvo::testing::WriteFileText(dir / "Charts" / "harbour.kvc", "12345");

    const std::string r = BuildAboutReport(in);
    const std::string root = CUtils::GetDataRootPath();
    EXPECT_EQ(r.rfind("Tidewisp - v9.0.4\r\n\r\nORVANE Library Ver:\t", 0), 0u) << r;
    EXPECT_NE(r.find("CARDSTORE Library Ver:\t"), std::string::npos);
    EXPECT_NE(r.find("NO Card Readers found\r\n"), std::string::npos);
    EXPECT_NE(r.find("ORVANE charts installed = "), std::string::npos);
    EXPECT_EQ(
        Between(r, "Paths:", "Linux"),
        "Paths:\r\n KVO 'EXE'\t= " + CUtils::GetProgramFolder() +
            "\r\n    Charts Location\t= " + root + "Charts\r\n    Charts Location\t= " + root +
            "DemoCharts\r\n Pickwell 'EXE'\t= \r\n    Charts Location\t= " + in.chart_dest_path +
            "\r\n---\r\n");
    // The cpuinfo value 2400.123 is reported without its fraction.
    EXPECT_NE(r.find("Linux Ver 6.1.0-test Debian GNU/Linux 12 (bookworm)\r\nCPU Speed = 2400 Mhz"
                     "\r\n\r\n===\r\n"),
              std::string::npos)
        << r;
    // The end marker includes the root path because "===" alone also closes other sections.
    EXPECT_EQ(Between(r, "Serial/COM Ports:", "===\r\n" + root),
              "Serial/COM Ports:\r\n"
              "    COM1 : Opens OK\r\n"
              "    COM2 : In use (by other program)\r\n"
              "    COM3 : Not found or not installed\r\n"
              "    COM4 : Not available for KVO's use\r\n"
              "    COM5 : In Use-KVO P3\r\n"
              "    COM6 : Not found or not installed\r\n"
              "    COM7 : Not found or not installed\r\n"
              "    COM8 : Not found or not installed\r\n"
              "    COM9 : Not found or not installed\r\n"
              "    COM10 : Not found or not installed\r\n");
    // Files of the charts folder, sub-folders left out, sizes in bytes.
    const std::string files = Between(r, "===\r\n" + root + "Charts/\r\n", "---");
    EXPECT_NE(files.find("\r\n    empty.kvc\t"), std::string::npos) << files;
    EXPECT_NE(files.find("\t0\r\n"), std::string::npos);
    EXPECT_NE(files.find("    harbour.kvc\t"), std::string::npos);
    EXPECT_NE(files.find("\t5\r\n"), std::string::npos);
    // The fixture made the folder "sub" inside Charts, so its absence shows that only files are
    // listed.
    EXPECT_EQ(files.find("sub"), std::string::npos);
    EXPECT_EQ(r.substr(r.size() - 5), "===\r\n");
    // The probe left the free line closed again: it opens for the next one.
    kvo::serial::TermiosPort again;
    EXPECT_EQ(again.Open(free_line.Path(), 1, 0, 1200, 1200, {}), kvo::serial::kPortOk);
}

// The window shows nothing of a text that is not UTF-8: a chart file named
// in another encoding (copied from an old card) is listed with its bytes
// read as Latin-1, and a UTF-8 name as it is.
TEST_F(AboutReport, FileNamesInAnotherEncodingStillGiveAUtf8Report) {
    // In "half\xC3.kvc" the byte C3 starts a two-byte character but a dot follows, so it is read
    // as Latin-1 and becomes C3 83. All four files are in one folder, so the valid UTF-8 name has
    // to survive beside the others.
    const struct {
        std::string on_disk, listed;
    } cases[] = {
        {"K\xFCste.kvc", "K\xC3\xBCste.kvc"},
        {"\xE9t\xE9.kvc", "\xC3\xA9t\xC3\xA9.kvc"},
        {"half\xC3.kvc", "half\xC3\x83.kvc"},
        {"F\xC3\xB6hr \xE2\x86\x92 Amrum.kvc", "F\xC3\xB6hr \xE2\x86\x92 Amrum.kvc"},
    };
    for (const auto& c : cases) kvo::testing::WriteFileText(dir / "Charts" / c.on_disk, "");
    for (int com = 1; com <= 10; ++com) Map(com, "");
    const std::string r = BuildAboutReport(in);
    for (const auto& c : cases)
        EXPECT_NE(r.find("    " + c.listed + "\t"), std::string::npos) << c.listed << "\n" << r;
}

TEST_F(AboutReport, HeaderLanguageBaseStationAndReaders) {
    // The part before the first dot is the language and the rest its version: "Deutsch" and
    // "2.01".
    kvo::profile::AppProfile().WriteString("", "Language", "Deutsch.2.01");
    g_NavTools.BaseStationMode = 1;
    kvo::testing::WriteFileText(dir / "cards.ini", "usb = yes\ntrx = yes\nparallel = no\n");
    in.chart_dest_path = "";
    const std::string r = BuildAboutReport(in);
    EXPECT_EQ(r.rfind("Tidewisp - v9.0.4\t(Language = Deutsch r2.01)\r\n(KVH - Tidewisp-Haven - "
                      "for Base Stations)\r\n\r\n",
                      0),
              0u)
        << r;
    EXPECT_NE(r.find("Card Readers found: USBOC, USBRQ.\r\n"), std::string::npos);
    // An unset destination leaves its folder line blank, hence the two line breaks before the
    // message.
    EXPECT_NE(r.find("---\r\n\r\nNot configured.\r\n===\r\n"), std::string::npos);
    EXPECT_EQ(GetCardReaderKindsText(), "Card Readers found: USBOC, USBRQ.\r\n");
    // The reader text follows the rewritten file in the same process, so the setup is not
    // remembered from the earlier call.
    kvo::testing::WriteFileText(dir / "cards.ini", "parallel = yes\n");
    EXPECT_EQ(GetCardReaderKindsText(), "Card Readers found: PPI.\r\n");
}

TEST_F(AboutReport, SystemTextsFromTheirSources) {
    EXPECT_EQ(OperatingSystemText(in.system),
              "Linux Ver 6.1.0-test Debian GNU/Linux 12 (bookworm)");
    // Without a PRETTY_NAME the name is put together from NAME and VERSION, with the quotes taken
    // off.
    kvo::testing::WriteFileText(dir / "os-release", "NAME=Alpine\nVERSION='3.19'\n# x\n");
    EXPECT_EQ(DistributionName((dir / "os-release").string()), "Alpine 3.19");
    // With neither a kernel call nor an os-release file a fixed text is given instead of an empty
    // one.
    in.system.kernel = nullptr;
    in.system.os_release = (dir / "none").string();
    EXPECT_EQ(OperatingSystemText(in.system), "Operating system unknown");
    // This cpuinfo has no "cpu MHz" line, so there is no number to show.
    kvo::testing::WriteFileText(dir / "cpuinfo", "processor\t: 0\nBogoMIPS\t: 108.00\n");
    EXPECT_EQ(CUtils::GetCpuMhz((dir / "cpuinfo").string()), "N/A");
    // The machine's own, whatever they are, give some text.
    EXPECT_FALSE(OperatingSystemText(MachineSystemSources()).empty());
}

TEST_F(AboutReport, TheMailBodyIsShortenedJoinedAndCut) {
    // Mixes CR LF with lone LF on purpose, since both must end up as a vertical tab and one LF.
    const std::string report =
        "Tidewisp - v9.0.4\t(Language = Deutsch r2.01)\r\n\r\n"
        "ORVANE Library Ver:\t1.0\nCARDSTORE Library Ver:\t3.3\n"
        "ORVANE charts installed = 2\n(includes DemoCharts; Licensed Charts; Chart Cartridges)\n"
        "Serial/COM Ports:\r\n    COM1 : Opens OK\r\n    COM2 : Not found or not installed\r\n"
        "===\r\n";
    // The text in brackets goes but its line breaks stay, which leaves an empty line after the
    // chart count. The heading's own break is part of the joined pattern, so the first port also
    // follows a comma.
    EXPECT_EQ(MailBody(report),
              "KVOv9.0.4\t(Deutsch r2.01)\v\n\v\nORVANE Lib:\t1.0\v\nCARDSTORE Lib:\t3.3\v\n"
              "Charts installed = 2\v\n\v\nSerial/COM Ports:, 1 : Opens OK, 2 : NA\v\n===\v\n");

    std::string longer;
    while (longer.size() < 5000) longer += "    Île de Ré.kvc\t01-01-26 10:00\t12\r\n";
    const std::string body = MailBody(longer);
    EXPECT_LE(body.size(), kMailBodyDuz);
    // A UTF-8 character has at most four bytes, so keeping the last one whole costs no more than
    // three.
    EXPECT_GE(body.size(), kMailBodyDuz - 3);
    // The last character is whole: its lead byte's length fits.
    size_t lead = body.size() - 1;
    while (lead > 0 && (static_cast<unsigned char>(body[lead]) & 0xC0) == 0x80) --lead;
    const auto first = static_cast<unsigned char>(body[lead]);
    // The lead byte tells how many bytes the character has; as many must be left from there to the
    // end.
    const size_t length = first < 0x80 ? 1 : first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    EXPECT_EQ(body.size() - lead, length);
}

TEST_F(AboutReport, TheMailLinkKeepsTheReportInsideTheBody) {
    // A chart file named to add a recipient must stay text of the body.
    const std::string link = SupportMailLink("    x&cc=other@example.org?.kvc\r\n");
    EXPECT_EQ(link.rfind("mailto:support@tidewisp.example?SUBJECT=KVO%20Info&BODY=", 0), 0u);
    // The link's own separator is the "&" before BODY; the one in the file name must appear as
    // %26.
    EXPECT_EQ(link.find("&cc="), std::string::npos);
    EXPECT_NE(link.find("x%26cc%3Dother%40example.org%3F.kvc%0B%0A"), std::string::npos) << link;
}

}  // namespace
