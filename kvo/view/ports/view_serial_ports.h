#pragma once
// The chart view's serial ports: five port objects (slot 0 is never opened;
// slots 1 to 4 are the ports the user configures), their re-open counts,
// and OpenSerialPort, the one place where a port is opened or closed.
// Results are reported in the Messages panel; the closed state also in the
// raw-data window's port text. COM numbers become devices through the port
// map (platform/serial/serial_devices.h). What a port receives goes one
// way: its notification reaches the ports' sentence assembly, which hands
// whole sentences to the hub. UI thread only.

#include <functional>
#include <memory>
#include <string>

#include "kvo/hub/serial_port_control.h"
#include "kvo/view/ports/serial_sentence_assembly.h"
#include "platform/serial/serial_devices.h"
#include "platform/serial/serial_port.h"

class kvoNMEA;
struct SerialPortSettings;
struct OutputPortSettings;

class ViewSerialPorts : public SerialPortControl {
  public:
    static constexpr int kSlots = 5;
    // COM numbers the automatic search tries, from COM1.
    static constexpr int kSearchDuz = 16;
    // Output queue sizes of an explicit open and of the search, bytes.
    static constexpr int kOutQueue = 1200;
    static constexpr int kSearchOutQueue = 1000;

    using PortFactory = std::function<std::unique_ptr<kvo::serial::SerialLine>()>;

    // `settings` and `outputs` are the view's (they outlive this object);
    // `hub` shows the port text in its window; `factory` makes the five port
    // objects (termios ports unless a test gives recording ones).
    ViewSerialPorts(SerialPortSettings& settings, OutputPortSettings& outputs, kvoNMEA& hub,
                    kvo::serial::SerialPortMap map, PortFactory factory = {});
    // Closes ports 1 to 4 (CloseAll).
    ~ViewSerialPorts() override;
    ViewSerialPorts(const ViewSerialPorts&) = delete;
    ViewSerialPorts& operator=(const ViewSerialPorts&) = delete;

    // The sentence assembly the ports' notifications feed.
    SerialSentenceAssembly& Assembly() { return m_Assembly; }

    int OpenSerialPort(bool close, int port, int com, int baud) override;
    // Closes ports 1 to 4 where open, without a word: the view's destruction
    // does so before it saves the settings.
    void CloseAll();
    int OpenedComNumber(int port) const override;
    // The COM number held by the port chosen for AIS in the NMEA window
    // (the outputs' list index 0-3 is port 1-4); 0 when it is not open or
    // no port is chosen.
    int AisComNumber() const;
    SerialPortSettings& PortSettings() override { return m_Settings; }
    OutputPortSettings& OutputPorts() override { return m_Outputs; }
    int ReopenTries(int port) const override;
    void SetReopenTries(int port, int tries) override;
    void SetPortsLent(bool lent) override { m_Lent = lent; }
    bool PortsLent() const override { return m_Lent; }
    std::string DevicePathOf(int com) const override { return m_Map.DevicePath(com); }
    // The device of COM number `com` is there now (plugged in).
    bool DevicePresent(int com) const;

    // After the keep-alive has given a port up, it keeps an eye on its
    // device: a receiver unplugged for longer than the tries last is opened
    // again when it is plugged back in. Any close through OpenSerialPort
    // (the user's button, the configurator, a suspend) ends the watch.
    void WatchForReturn(int port);
    bool Watching(int port) const { return ValidPort(port) && m_Watch[port].on; }
    // True once when the watched device has come back since the last look
    // (it was not there, now it is). Looks at the device each call.
    bool DeviceReturned(int port);

    // A port on automatic search whose receiver was lost: the keep-alive
    // searches again until a receiver answers. Any close through
    // OpenSerialPort (the user's button, a suspend) ends it.
    void SearchAgainLater(int port);
    bool SearchingAgain(int port) const { return ValidPort(port) && m_SearchAgain[port]; }
    // One search for the lost receiver, without a word when none answers;
    // the COM numbers the other ports are set to are left alone. The COM
    // number opened, or 0.
    int SearchAgain(int port, int baud);

    // The port object of slot 0-4 (for the hub's output and the readers).
    kvo::serial::SerialLine& Port(int slot) { return *m_Ports[slot]; }
    const kvo::serial::SerialLine& Port(int slot) const { return *m_Ports[slot]; }

  private:
    static bool ValidPort(int port) { return port >= 1 && port < kSlots; }
    int OpenExplicit(int port, int com, int baud);
    int Search(int port, int baud);
    // The first COM number from 1 whose device opens, set up; 0 for none.
    int FirstAnswering(int port, int baud, bool lostOnly);
    int OpenDevice(int port, int com, int in_queue, int out_queue, const std::string& path);
    static bool PathPresent(const std::string& path);
    void SetUpLine(int port, int com, int baud);
    void ReportOpenFailure(int port, int com, int error, const std::string& path);
    void SetPortText(const std::string& text);

    SerialPortSettings& m_Settings;
    OutputPortSettings& m_Outputs;
    kvoNMEA& m_Hub;
    kvo::serial::SerialPortMap m_Map;
    std::unique_ptr<kvo::serial::SerialLine> m_Ports[kSlots];
    int m_ReopenTries[kSlots] = {};
    struct ReturnWatch {
        bool on = false;
        bool present = false;  // the device was there at the last look
    };
    ReturnWatch m_Watch[kSlots];
    bool m_SearchAgain[kSlots] = {};
    bool m_Lent = false;
    SerialSentenceAssembly m_Assembly{m_Hub};
};
