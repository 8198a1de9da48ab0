#pragma once
// The main frame's share of a power suspend: the serial ports are closed
// before the machine sleeps, the COM numbers they held kept in the profile
// ("COM1 restore" to "COM4 restore", -1 for a port that was not open), and
// opened again after the resume with those numbers and the speeds of the
// profile ("COMM Baud" to "COMM Baud4"). A resume with no record of a
// suspend finds 0 for each port and so searches COM1 to COM16.

class SerialPortControl;
namespace kvo::profile {
class ProfileStore;
}

void ClosePortsBeforeSleep(SerialPortControl& ports, kvo::profile::ProfileStore& store);
void ReopenPortsAfterResume(SerialPortControl& ports, kvo::profile::ProfileStore& store);
