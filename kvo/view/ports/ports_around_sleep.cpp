#include "kvo/view/ports/ports_around_sleep.h"

#include <string>

#include "kvo/core/settings/serial_port_settings.h"
#include "kvo/hub/serial_port_control.h"
#include "platform/profile/profile_store.h"

namespace {

constexpr int kCloseBaud = 4800;

std::string RestoreKey(int port) {
    return "COM" + std::to_string(port) + " restore";
}

std::string BaudKey(int port) {
    return port == 1 ? "COMM Baud" : "COMM Baud" + std::to_string(port);
}

}  // namespace

void ClosePortsBeforeSleep(SerialPortControl& ports, kvo::profile::ProfileStore& store) {
    kvo::profile::ProfileBatch batch(store);
    for (int port = 1; port <= 4; ++port) {
        // A port already closed is left as it is: closing it again would
        // forget that the user closed it, and the keep-alive would open it.
        const bool open = ports.OpenedComNumber(port) > 0;
        store.WriteInt("", RestoreKey(port),
                       open ? ports.OpenSerialPort(true, port, 0, kCloseBaud) : -1);
    }
}

void ReopenPortsAfterResume(SerialPortControl& ports, kvo::profile::ProfileStore& store) {
    SerialPortSettings& settings = ports.PortSettings();
    for (int port = 1; port <= 4; ++port) {
        const int com = store.GetInt("", RestoreKey(port), 0);
        settings.m_CommBaud[port] = store.GetInt("", BaudKey(port), kCloseBaud);
        // -1: the port was not open before the suspend and stays closed.
        if (com >= 0) ports.OpenSerialPort(false, port, com, settings.m_CommBaud[port]);
    }
}
