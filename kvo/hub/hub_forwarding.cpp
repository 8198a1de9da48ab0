// The three small senders of the port panel: every accepted line to the
// multiplexer output, wind sentences to the autopilot, alarm acknowledgements.

#include <cstdio>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/hub/hub.h"
#include "kvo/hub/port_panel_controls.h"
#include "kvo/hub/serial_port_control.h"
#include "kvo/hub/wan_out_queue.h"

namespace {

// "Output to:" choices 0-8: "Port 1".."Port 4", "TCP/IP only", "IP+Port 1"..
// "IP+Port 4". The serial slot of a choice, 0 for none.
int MuxSlot(int choice) {
    if (choice >= 0 && choice <= 3) return choice + 1;
    if (choice >= 5 && choice <= 8) return choice - 4;
    return 0;
}

}  // namespace

void kvoNMEA::ForwardToMultiplexer(const std::string& line) {
    if (line == m_LastForwarded) return;
    m_LastForwarded = line;
    if (!m_bMultiplex) {
        g_WanOutLines.Clear();
        return;
    }
    SerialPortControl* ports = m_pView ? m_pView->Ports() : nullptr;
    if (!ports) return;
    const int choice = ports->OutputPorts().m_MuxPort;
    if (const int slot = MuxSlot(choice)) SendSentence(line, m_pView->PortObject(slot));
    if (choice >= kFirstNetworkMuxChoice && g_bWanServerRunning) g_WanOutLines.Append(line);
}

int kvoNMEA::ForwardWindToAutopilot(const std::string& line) {
    if (!m_bOutAllWind) return 0;
    return SendSentence(line, RolePort(PortRole::kAutopilot));
}

void kvoNMEA::SendAlarmAck(const std::string& id, int port) {
    if (port < 1 || port > 4 || !m_pView) return;
    const std::string text = "$ECACK," + id + "*";
    // The equipment reads sentences of at most 82 characters with the
    // checksum and line end; a longer one would overrun it.
    constexpr size_t kLongestSentence = 82;
    if (text.size() + 4 > kLongestSentence) return;
    char sum[8];
    std::snprintf(sum, sizeof sum, "%02X\r\n", NmeaChecksum(text) & 0xFF);
    SendSentence(text + sum, m_pView->PortObject(port));
}
