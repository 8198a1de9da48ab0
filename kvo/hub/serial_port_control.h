#pragma once
// What the ship-state hub's port panel needs of the chart view's serial
// ports: opening and closing them, what each holds open, their settings and
// re-open counts. The chart view owns the ports (kvo/view/ports); the hub
// reaches them through its view link (NmeaViewLink::Ports), null while
// there is no view.

#include <string>

struct SerialPortSettings;
struct OutputPortSettings;

class SerialPortControl {
  public:
    // A re-open count that stops the keep-alive from trying the port again.
    static constexpr int kGivenUp = 9999;

    virtual ~SerialPortControl() = default;
    // Opens (close false) or closes serial port 1-4: COM number `com`
    // (0 searches COM1 to COM16) at `baud`. The COM number then held, 0 when
    // the open failed, -1 when nothing was open or an argument is out of
    // range (a negative COM number among them).
    virtual int OpenSerialPort(bool close, int port, int com, int baud) = 0;
    // The COM number port 1-4 holds open; 0 while closed.
    virtual int OpenedComNumber(int port) const = 0;
    // The settings of ports 1-4 and the output-port choices.
    virtual SerialPortSettings& PortSettings() = 0;
    virtual OutputPortSettings& OutputPorts() = 0;
    // Failed re-open attempts of port 1-4 (kGivenUp: left closed).
    virtual int ReopenTries(int port) const = 0;
    virtual void SetReopenTries(int port, int tries) = 0;
    // While the ports are lent to another program (the port configurator)
    // nothing re-opens them.
    virtual void SetPortsLent(bool lent) = 0;
    virtual bool PortsLent() const = 0;
    // The device a COM number means on this machine; empty when none.
    virtual std::string DevicePathOf(int com) const = 0;
};
