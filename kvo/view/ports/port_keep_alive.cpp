/*
 * Makes one pass over the four serial ports, numbered from 1, and returns a pane text listing the
 * open ones. Lost lines are closed first, so the later steps find them closed and can re-open them
 * in the same pass: ports on search are searched for again, ports with a fixed number are retried
 * a limited number of times, and those given up wait for their device to return. The re-opening
 * steps stop while the ports are lent.
 */
#include "kvo/view/ports/port_keep_alive.h"

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/core/util/panel_messages.h"
#include "kvo/core/util/str_printf.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/view/ports/view_serial_ports.h"

namespace {

constexpr Colour kBlack = 0x000000;
constexpr Colour kRed = 0x0000FF;
// Failed re-opens after which the next failure gives up.
constexpr int kTriesBeforeGivingUp = 3;

void SetButton(kvoNMEA& hub, int port, const std::string& text) {
    if (hub.m_pWindow) hub.m_pWindow->SetItemText(PortButtonId(port), text);
}

}  // namespace

std::string KeepSerialPortsAlive(ViewSerialPorts& ports, kvoNMEA& hub) {
    const SerialPortSettings& settings = ports.PortSettings();

    // Lost ports: the device stopped answering.
    for (int port = 1; port <= 4; ++port) {
        kvo::serial::SerialLine& line = ports.Port(port);
        if (!line.IsOpen() || line.GetBaud() != -1) continue;
        // Taken before Close, so that the message names the COM number that was in use.
        const int com = ports.OpenedComNumber(port);
        line.Close();
        SetButton(hub, port, StrPrintf("Open COM%i", settings.m_CommPort[port]));
        PostMessagesPanel(StrPrintf("Port %i lost: COM%i no longer answers.\n", port, com), 9, kRed,
                          false);
        ShowMessagesPanel();
        // Found by the search, it is looked for again the same way.
        if (settings.m_CommPort[port] == 0 && settings.m_CommAlive[port])
            ports.SearchAgainLater(port);
    }

    // A lost receiver of a port on search: searched for again, quietly,
    // until one answers.
    for (int port = 1; port <= 4 && !ports.PortsLent(); ++port) {
        if (!ports.SearchingAgain(port)) continue;
        if (ports.SearchAgain(port, settings.m_CommBaud[port]) == 0) continue;
        ports.SetReopenTries(port, 0);
        PostMessagesPanel(StrPrintf("Port %i re-opened...\n", port), 8, kBlack, false);
    }

    for (int port = 1; port <= 4 && !ports.PortsLent(); ++port) {
        if (!settings.m_CommAlive[port] || ports.Port(port).IsOpen()) continue;
        const int tries = ports.ReopenTries(port);
        // A number of 0 or less names no fixed device to open; number 0 belongs to the search
        // above.
        if (tries == SerialPortControl::kGivenUp || settings.m_CommPort[port] <= 0) continue;
        ports.OpenSerialPort(false, port, settings.m_CommPort[port], settings.m_CommBaud[port]);
        if (ports.Port(port).IsOpen()) {
            ports.SetReopenTries(port, 0);
            PostMessagesPanel(StrPrintf("Port %i re-opened...\n", port), 8, kBlack, false);
            continue;
        }
        PostMessagesPanel(StrPrintf("Can't re-open Port %i, will try again soon...\n", port), 8,
                          kBlack, false);
        ports.SetReopenTries(port, tries + 1);
        // tries is the count before this failure, so starting from 0 the fifth failure in a row
        // sees 4 > 3 and gives up, reporting 5 tries.
        if (tries > kTriesBeforeGivingUp) {
            PostMessagesPanel(StrPrintf("Can't keep Port %i alive, giving up (tried %i times).\n",
                                        port, tries + 1),
                              9, kRed, false);
            ports.SetReopenTries(port, SerialPortControl::kGivenUp);
            ports.WatchForReturn(port);
        }
    }

    // Given up: no more tries and no more words, but a receiver plugged in
    // again is opened as soon as its device is back.
    for (int port = 1; port <= 4 && !ports.PortsLent(); ++port) {
        if (!ports.Watching(port) || ports.Port(port).IsOpen()) continue;
        if (!settings.m_CommAlive[port] || !ports.DeviceReturned(port)) continue;
        ports.OpenSerialPort(false, port, settings.m_CommPort[port], settings.m_CommBaud[port]);
        if (!ports.Port(port).IsOpen()) continue;
        // Clearing the given-up mark lets the ordinary retries serve this port again after its
        // next loss.
        ports.SetReopenTries(port, 0);
        PostMessagesPanel(StrPrintf("Port %i re-opened...\n", port), 8, kBlack, false);
    }

    std::string pane = "COM";
    bool any = false;
    for (int port = 1; port <= 4; ++port) {
        const int com = ports.OpenedComNumber(port);
        if (!ports.Port(port).IsOpen()) continue;
        SetButton(hub, port, StrPrintf("Close COM%i", com));
        pane += std::to_string(com) + ",";
        any = true;
    }
    // Ports open on COM3 and COM5 build "COM3,5," and the trailing comma is cut off here; with
    // none open the text becomes "NoCOM". An active WAN entry then goes in front, as in
    // "WAN|COM3,5".
    if (any) {
        pane.pop_back();
    } else {
        pane = "No" + pane;
    }
    if (hub.HasActiveWanEntry()) pane = "WAN|" + pane;
    return pane;
}
