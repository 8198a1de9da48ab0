#pragma once
// The About box's system report (CTesselApp::OnAppAbout): the program and
// library versions, the card readers and charts the chart library sees,
// the folders in use, the operating system and processor, the state of
// serial ports COM1 to COM10 and the chart files on disk; and the mail body
// it becomes for support. One text with CR LF line ends; "---" between
// parts of a section, "===" between sections. UI thread only: the port
// probe opens and closes up to ten devices.

#include <functional>
#include <memory>
#include <string>

#include "kvo/view/dialogs/about/system_facts.h"

class SerialPortControl;
namespace kvo::serial {
class SerialLine;
class SerialPortMap;
}  // namespace kvo::serial

// The card readers' line: "NO Card Readers found" or "Card Readers found:
// PPI, USBOC." (the kinds the chart library reports, in kind order).
std::string GetCardReaderKindsText();

struct AboutInputs {
    std::string title;    // the document's title
    std::string version;  // and its version text
    // The program's serial ports 1-4 (the COM numbers they hold); null
    // when the view has none.
    const SerialPortControl* program_ports = nullptr;
    // Which device each COM number means; the probe opens those not held
    // by the program's ports.
    const kvo::serial::SerialPortMap* port_map = nullptr;
    // A plain port object for the probe (termios when not given).
    std::function<std::unique_ptr<kvo::serial::SerialLine>()> make_port;
    std::string pickwell_path;    // the chart catalogue program
    std::string chart_dest_path;  // the chart library's destination folder
    SystemSources system = MachineSystemSources();
};

std::string BuildAboutReport(const AboutInputs& inputs);

// The report as a mail body: words shortened, the port lines joined, each
// line break the vertical tab before a line feed, at most 2020 characters.
inline constexpr size_t kMailBodyDuz = 2020;
std::string MailBody(const std::string& report);
// "mailto:" + the support address + the subject and the body, every
// character of them that a link could read as its own written as %XX.
std::string SupportMailLink(const std::string& report);
