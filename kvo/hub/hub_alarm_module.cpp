// The alarm module (a sounder box on one of the serial ports) hears the
// alarm player's "$PKVOA" sentences on the port the user assigned to it.

#include <cstdio>

#include "kvo/hub/hub.h"

void kvoNMEA::SendToAlarmModule(const std::string& sentence) {
    const int index = m_pView ? m_pView->PortIndex(PortRole::kAlarmModule) : -1;
    kvo::serial::SerialPort* port = index >= 0 ? m_pView->PortObject(index + 1) : nullptr;
    char sum[4];
    std::snprintf(sum, sizeof sum, "%02X", NmeaChecksum(sentence) & 0xFF);
    // A closed or missing port drops the sentence; the player goes on.
    SendSentence(sentence + sum, port);
}
