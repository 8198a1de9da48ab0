// The serial-port panel of the raw-data window: the port buttons, the
// hand-over of the port assignment to the port configurator (Linkscout),
// the "Output to:" choice and the device list.

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/core/util/user_prompt.h"
#include "kvo/core/util/utils.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/raw_window_ids.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/hub/wan_link.h"
#include "kvo/hub/wan_out_queue.h"
#include "kvo/res/string_table.h"
#include "platform/process/program_launcher.h"
#include "platform/profile/profile_store.h"

namespace {

// The string table's ids of the texts this file shows.
enum : int {
    kAutoPortText = 36017,
    kCloseText = 36255,
    kDefaultIPAddress = 35714,
    kDisabled = 36052,
    kIPServerClosed = 35716,
    kLinkscoutPurpose = 37059,
    kLocalhost = 35715,
    kOpen = 36136,
    kPortsClosedForLinkscout = 37057,
    kPreparingToRunLinkscout = 37058,
    kUnableToRunLinkscout = 37060,
    kUsing = 36239,
};

constexpr Colour kRed = 0x0000FF;
constexpr char kConfigurator[] = "Linkscout";
// Speed of a port closed through the panel (the speed plays no part).
constexpr int kCloseBaud = 4800;

}  // namespace

// The button text of port `port` from its COM number setting: disabled,
// automatic search, or the number to open.
void kvoNMEA::SetPortButtonFromSetting(int port) {
    if (!m_pWindow) return;
    const int com = m_pView->Ports()->PortSettings().m_CommPort[port];
    const int id = PortButtonId(port);
    if (com == -1) {
        m_pWindow->SetItemText(id, StrPrintf("Port %i %s", port, ResString(kDisabled).c_str()));
        m_pWindow->EnableItem(id, false);
        return;
    }
    m_pWindow->SetItemText(id, com == 0 ? ResString(kAutoPortText)
                                        : StrPrintf("%s COM%i", ResString(kOpen).c_str(), com));
    m_pWindow->EnableItem(id, true);
}

int kvoNMEA::TogglePort(int port) {
    SerialPortControl* ports = m_pView ? m_pView->Ports() : nullptr;
    if (!ports || port < 1 || port > 4) return 0;
    SerialPortSettings& settings = ports->PortSettings();
    if (settings.m_CommPort[port] == -1) return 0;
    if (ports->PortsLent()) {
        // The configurator has the devices; they come back when it ends.
        PostMessagesPanel(StrPrintf("Port %i: %s is running; the ports open again when it ends.\n",
                                    port, kConfigurator),
                          8, kRed, false);
        return 0;
    }
    const int baud = settings.m_CommBaud[port];
    const int id = PortButtonId(port);

    if (ports->OpenedComNumber(port) <= 0) {
        const int c = ports->OpenSerialPort(false, port, settings.m_CommPort[port], baud);
        if (c <= 0) {
            if (m_pWindow)
                m_pWindow->SetItemText(
                    id, StrPrintf("COM%i %s", settings.m_CommPort[port], "Open Failed"));
            return 0;
        }
        ports->SetReopenTries(port, 0);
        if (m_pWindow) {
            m_pWindow->SetItemText(kCtlDataSource,
                                   StrPrintf("%s COM%i:%i", ResString(kUsing).c_str(), c, baud));
            m_pWindow->SetItemText(id, StrPrintf("Close COM%i:%i", c, baud));
        }
        return c;
    }

    ports->OpenSerialPort(true, port, 0, kCloseBaud);
    // Closed by hand: the keep-alive leaves it closed.
    ports->SetReopenTries(port, SerialPortControl::kGivenUp);
    if (m_pWindow)
        m_pWindow->SetItemText(id, StrPrintf("Open COM%i:%i", settings.m_CommPort[port], baud));
    return 0;
}

void kvoNMEA::OnSetupComPorts() {
    SerialPortControl* ports = m_pView ? m_pView->Ports() : nullptr;
    if (!ports || ports->PortsLent()) return;
    // Yes/No in the original; OK/Cancel is what the prompt offers today.
    if (!AskUser(ResString(kPortsClosedForLinkscout) + "?", ResString(kPreparingToRunLinkscout),
                 UserPrompt::kOkCancel))
        return;

    for (int port = 1; port <= 4; ++port) ports->OpenSerialPort(true, port, 0, kCloseBaud);

    const std::string program = CUtils::GetDataRootPath() + kConfigurator;
    WriteSerialPortNumbersAndSpeeds(kvo::profile::AppProfile(), ports->PortSettings());

    // The configurator runs beside us: the timers, alarms and panels go on,
    // and the keep-alive leaves the devices to it until it ends.
    ports->SetPortsLent(true);
    const int error = kvo::process::Launcher().Start(
        program, {"auto", program}, [this](int status) { OnConfiguratorEnded(status); });
    if (error == 0) return;

    ports->SetPortsLent(false);
    std::string text = ResString(kLinkscoutPurpose);
    if (error != ENOENT) text += StrPrintf("\n\n(%s: %s)", program.c_str(), std::strerror(error));
    AskUser(text, ResString(kUnableToRunLinkscout), UserPrompt::kOk);
}

void kvoNMEA::OnConfiguratorEnded(int /*status*/) {
    SerialPortControl* ports = m_pView ? m_pView->Ports() : nullptr;
    if (!ports) return;
    ports->SetPortsLent(false);

    // The configurator is another program: its values are in the file.
    kvo::profile::ProfileStore& store = kvo::profile::AppProfile();
    store.Reload();
    SerialPortSettings& settings = ports->PortSettings();
    ReReadSerialPortsAfterConfigurator(store, settings);

    std::string status = ResString(kUsing) + " ";
    for (int port = 1; port <= 4; ++port) {
        SetPortButtonFromSetting(port);
        const int r = ports->OpenSerialPort(false, port, settings.m_CommPort[port],
                                            settings.m_CommBaud[port]);
        if (!m_pWindow) continue;
        const int id = PortButtonId(port);
        if (r == -1) {
            m_pWindow->SetItemText(id, StrPrintf("Port %i %s", port, ResString(kDisabled).c_str()));
            m_pWindow->EnableItem(id, false);
        } else if (r > 0) {
            status += StrPrintf("COM%i:%i ", r, settings.m_CommBaud[port]);
            m_pWindow->SetItemText(kCtlDataSource, status);
            m_pWindow->SetItemText(id, StrPrintf("%s COM%i", ResString(kCloseText).c_str(), r));
        }
    }
    if (m_pWindow) m_pWindow->ShowHubValues();
}

void kvoNMEA::ShowTabPage(int page) {
    SerialPortControl* ports = m_pView ? m_pView->Ports() : nullptr;
    if (!ports || !m_pWindow) return;
    if (page == 0) {
        for (int port = 1; port <= 4; ++port)
            if (ports->PortSettings().m_CommPort[port] == -1) SetPortButtonFromSetting(port);
    }
    // The network status line, whatever the page: the server starts when the
    // stored choice asks for it.
    const bool start = ports->OutputPorts().m_MuxPort >= kFirstNetworkMuxChoice &&
                       !(m_pWanLink && m_pWanLink->ServerRunning());
    m_pWindow->SetItemText(kCtlNetworkStatus, start ? NetworkStatusText(StartWanServer()) : "");
    m_pWindow->EnableItem(kCtlNetworkStatus, true);
}

std::string kvoNMEA::NetworkStatusText(const std::string& started) const {
    if (!m_pWanLink || !m_pWanLink->ServerRunning()) return started;
    const std::string port = std::to_string(m_pWanLink->ServerPort());
    if (m_pWanLink->ServerOnEveryAddress())
        return ResString(kDefaultIPAddress) + " [port " + port + "]";
    if (started.find("127.0.0.1") != std::string::npos)
        return ResString(kLocalhost) + ":" + port + "   ";
    return started;
}

void kvoNMEA::OnSelchangeMuxPort(int selection) {
    SerialPortControl* ports = m_pView ? m_pView->Ports() : nullptr;
    if (!ports) return;
    ports->OutputPorts().m_MuxPort = selection;
    g_WanOutLines.Clear();
    const bool running = m_pWanLink && m_pWanLink->ServerRunning();
    if (selection < kFirstNetworkMuxChoice) {
        // The port is free again once this returns.
        if (running) StopWanServer();
        g_bWanServerRunning = 0;
        if (m_pWindow) {
            m_pWindow->EnableItem(kCtlMultiplex, true);
            m_pWindow->EnableItem(kCtlNetworkStatus, false);
            m_pWindow->SetItemText(kCtlNetworkStatus, ResString(kIPServerClosed));
        }
        return;
    }
    if (running) return;
    const std::string status = NetworkStatusText(StartWanServer());
    if (m_pWindow) {
        m_pWindow->SetItemText(kCtlNetworkStatus, status);
        m_pWindow->EnableItem(kCtlNetworkStatus, true);
    }
}

void kvoNMEA::OnDeviceManager() {
    SerialPortControl* ports = m_pView ? m_pView->Ports() : nullptr;
    if (!ports) return;
    // The COM numbers the search reaches; the rest can only be named in the
    // profile.
    std::string text = "\nSerial devices by COM number:\n";
    int found = 0;
    for (int com = 1; com <= 16; ++com) {
        const std::string path = ports->DevicePathOf(com);
        if (path.empty()) continue;
        text += StrPrintf("\tCOM%i\t%s\n", com, path.c_str());
        ++found;
    }
    if (found == 0) text += "\tnone: no serial device is plugged in or known to the system.\n";
    PostMessagesPanel(text, 8, 0, false);
    ShowMessagesPanel();
}
