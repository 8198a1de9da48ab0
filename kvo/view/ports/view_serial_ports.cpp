#include "kvo/view/ports/view_serial_ports.h"

#include <cstring>
#include <filesystem>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/res/string_table.h"
#include "platform/serial/termios_port.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAccessDeniedText = 36000,
    kCRCError = 36039,
    kCheckConnections = 35674,
    kClosed = 36029,
    kComPortsTried = 35673,
    kErrorText = 36061,
    kInUse = 36081,
    kNotFound = 36130,
    kOpenOK = 36137,
    kUnableToOpen = 35675,
    kUnableToOpenAnyComPort = 35672,
};

}  // namespace

using kvo::serial::SerialLine;

namespace {

constexpr Colour kRed = 0x0000FF;
constexpr Colour kBlue = 0xFF0000;

bool ValidSlot(int port) {
    return port >= 0 && port < ViewSerialPorts::kSlots;
}

// The reason of a failed open, as the port messages name it.
std::string ReasonText(int error, int os_error) {
    switch (error) {
        case kvo::serial::kPortNotFound:
            return ResString(kNotFound);
        case kvo::serial::kPortAccessDenied:
            return ResString(kAccessDeniedText);
        case kvo::serial::kPortInUse:
            return ResString(kInUse);
        case kvo::serial::kPortCrcError:
            return ResString(kCRCError);
        default:
            return ResString(kErrorText) + StrPrintf(" [%i]", os_error);
    }
}

// What the sailor can do about it, naming the device: the Windows-era
// texts above say only "Not found" or "Access Denied".
std::string ReasonDetail(int error, int com, const std::string& path, int os_error) {
    switch (error) {
        case kvo::serial::kPortNotFound:
            if (path.empty())
                return StrPrintf(
                    "\tNo serial device is known for COM%i (profile section \"%s\").\n", com,
                    kvo::serial::SerialPortMap::kSection);
            return StrPrintf("\t%s is not there: is the device plugged in?\n", path.c_str());
        case kvo::serial::kPortAccessDenied: {
            const std::string group = kvo::serial::DeviceGroup(path);
            if (group.empty()) return StrPrintf("\tNo permission to open %s.\n", path.c_str());
            return StrPrintf(
                "\tNo permission to open %s: add your user to the group \"%s\"\n\t(sudo usermod "
                "-aG %s $USER), then log out and in again.\n",
                path.c_str(), group.c_str(), group.c_str());
        }
        case kvo::serial::kPortInUse:
            return StrPrintf("\t%s is held by another program or port.\n", path.c_str());
        default:
            return StrPrintf("\t%s: %s\n", path.c_str(), std::strerror(os_error));
    }
}

}  // namespace

ViewSerialPorts::ViewSerialPorts(SerialPortSettings& settings, OutputPortSettings& outputs,
                                 kvoNMEA& hub, kvo::serial::SerialPortMap map, PortFactory factory)
    : m_Settings(settings), m_Outputs(outputs), m_Hub(hub), m_Map(std::move(map)) {
    if (!factory) factory = [] { return std::make_unique<kvo::serial::TermiosPort>(); };
    for (auto& port : m_Ports) port = factory();
}

ViewSerialPorts::~ViewSerialPorts() {
    CloseAll();
}

void ViewSerialPorts::CloseAll() {
    for (int port = 1; port < kSlots; ++port)
        if (m_Ports[port]->IsOpen()) m_Ports[port]->Close();
}

int ViewSerialPorts::OpenedComNumber(int port) const {
    return ValidSlot(port) ? m_Ports[port]->ComNumber() : 0;
}

int ViewSerialPorts::AisComNumber() const {
    const int index = m_Outputs.m_NasaPort;
    return index >= 0 && index < kSlots - 1 ? OpenedComNumber(index + 1) : 0;
}

int ViewSerialPorts::ReopenTries(int port) const {
    return ValidSlot(port) ? m_ReopenTries[port] : 0;
}

void ViewSerialPorts::SetReopenTries(int port, int tries) {
    if (ValidSlot(port)) m_ReopenTries[port] = tries;
}

bool ViewSerialPorts::DevicePresent(int com) const {
    return PathPresent(m_Map.DevicePath(com));
}

bool ViewSerialPorts::PathPresent(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::exists(path, error);
}

void ViewSerialPorts::WatchForReturn(int port) {
    if (!ValidPort(port)) return;
    m_Watch[port].on = true;
    m_Watch[port].present = DevicePresent(m_Settings.m_CommPort[port]);
}

bool ViewSerialPorts::DeviceReturned(int port) {
    if (!Watching(port)) return false;
    const bool present = DevicePresent(m_Settings.m_CommPort[port]);
    const bool returned = present && !m_Watch[port].present;
    m_Watch[port].present = present;
    return returned;
}

void ViewSerialPorts::SetPortText(const std::string& text) {
    if (m_Hub.m_pWindow) m_Hub.m_pWindow->SetItemText(kCtlDataSource, text);
}

int ViewSerialPorts::OpenSerialPort(bool close, int port, int com, int baud) {
    if (com < 0 || !ValidSlot(port)) return -1;
    if (close) {
        SerialLine& p = *m_Ports[port];
        const int had = p.ComNumber();
        m_ReopenTries[port] = 0;
        m_Watch[port] = {};
        m_SearchAgain[port] = false;
        if (had <= 0) {
            SetPortText(StrPrintf("Port%i %s. ", port, ResString(kClosed).c_str()));
            return -1;
        }
        SetPortText(StrPrintf("COM%i %s. ", had, ResString(kClosed).c_str()));
        p.Close();
        return had;
    }
    return com == 0 ? Search(port, baud) : OpenExplicit(port, com, baud);
}

int ViewSerialPorts::OpenDevice(int port, int com, int in_queue, int out_queue,
                                const std::string& path) {
    if (path.empty()) return kvo::serial::kPortNotFound;
    return m_Ports[port]->Open(
        path, com, port, in_queue, out_queue,
        [this](uint32_t wparam, int lparam) { m_Assembly.OnSerialMsg(wparam, lparam, *this); });
}

void ViewSerialPorts::SetUpLine(int port, int com, int baud) {
    SerialLine& p = *m_Ports[port];
    if (!p.Setup(baud))
        PostMessagesPanel(StrPrintf("Port%i: COM%i cannot run at %i baud.\n", port, com, baud), 8,
                          kRed, false);
    p.SetHandshaking(m_Settings.m_CommFlow[port] != 0);
    // The device keeps this number from now on (see SerialPortMap).
    m_Map.Pin(com, p.DevicePath());
}

int ViewSerialPorts::OpenExplicit(int port, int com, int baud) {
    const std::string path = m_Map.DevicePath(com);
    const int error = OpenDevice(port, com, m_Settings.m_CommRxBuf[0], kOutQueue, path);
    if (error != kvo::serial::kPortOk) {
        ReportOpenFailure(port, com, error, path);
        return 0;
    }
    m_ReopenTries[port] = 0;
    m_Watch[port] = {};
    PostMessagesPanel(
        StrPrintf("\nPort%i: COM%i:%i (%s)\n", port, com, baud, ResString(kOpenOK).c_str()), 9,
        kBlue, true);
    SetUpLine(port, com, baud);
    return com;
}

int ViewSerialPorts::FirstAnswering(int port, int baud, bool lostOnly) {
    // One look at the machine's devices for the whole search.
    const std::vector<std::string> paths = m_Map.DevicePaths(kSearchDuz);
    for (int com = 1; com <= kSearchDuz; ++com) {
        const std::string& path = paths[static_cast<size_t>(com - 1)];
        if (lostOnly) {
            // Another port's own number (one the user may have closed by
            // hand) is never taken, nor a device that is not there.
            bool taken = false;
            for (int other = 1; other < kSlots; ++other)
                taken |= other != port &&
                         (m_Settings.m_CommPort[other] == com || OpenedComNumber(other) == com);
            if (taken || !PathPresent(path)) continue;
        }
        if (OpenDevice(port, com, m_Settings.m_CommRxBuf[1], kSearchOutQueue, path) !=
            kvo::serial::kPortOk)
            continue;
        SetUpLine(port, com, baud);
        PostMessagesPanel(
            StrPrintf("\nPort%i: COM%i:%i (auto)\n", port, com, m_Ports[port]->GetBaud()), 10,
            kBlue, true);
        return com;
    }
    return 0;
}

void ViewSerialPorts::SearchAgainLater(int port) {
    if (ValidPort(port)) m_SearchAgain[port] = true;
}

int ViewSerialPorts::SearchAgain(int port, int baud) {
    if (!SearchingAgain(port) || m_Ports[port]->IsOpen()) return 0;
    const int com = FirstAnswering(port, baud, true);
    if (com) m_SearchAgain[port] = false;
    return com;
}

int ViewSerialPorts::Search(int port, int baud) {
    if (const int com = FirstAnswering(port, baud, false)) return com;
    PostMessagesPanel(StrPrintf("Port%i: %s.\n", port, ResString(kUnableToOpenAnyComPort).c_str()),
                      10, kRed, false);
    // The ports actually tried and the speed they were tried at.
    std::string tried = ResString(kComPortsTried);
    if (const size_t at = tried.find("%i"); at != std::string::npos)
        tried.replace(at, 2, std::to_string(baud));
    PostMessagesPanel("\t" + tried + ",\n\t" + ResString(kCheckConnections) + ".\n", 8, kRed,
                      false);
    ShowMessagesPanel();
    return 0;
}

void ViewSerialPorts::ReportOpenFailure(int port, int com, int error, const std::string& path) {
    const int os_error = m_Ports[port]->LastOsError();
    PostMessagesPanel(StrPrintf("Port%i: %s COM%i (%s)\n", port, ResString(kUnableToOpen).c_str(),
                                com, ReasonText(error, os_error).c_str()),
                      8, kRed, false);
    PostMessagesPanel(ReasonDetail(error, com, path, os_error), 8, kRed, false);
    ShowMessagesPanel();
}
