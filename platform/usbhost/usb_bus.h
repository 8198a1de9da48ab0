#pragma once
// The simulated USB bus: the hub's driver, one physical device object per
// reader on a port, the internal requests the hub answers (submit URB,
// reset port, cycle port), its plug-and-play and power answers, and a
// host-controller thread that completes requests later, as interrupts do.

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/usbhost/kernel.h"
#include "platform/usbhost/sim_reader.h"
#include "platform/usbhost/usbmon_capture.h"

namespace kvo::usbhost {

// How the bus's device of one port answers; tests change it before they act.
struct PortBehaviour {
    // Plug-and-play answers other than success, by minor function.
    std::map<UCHAR, NTSTATUS> pnpStatus;
    // Pending, then completed by the bus thread.
    bool completePnpLater = false;
    bool completeUrbsLater = true;
    bool completePowerLater = false;
    // Power completions at dispatch level, as a bus driver's DPC would run them.
    bool completePowerAtDispatch = false;
    // The answer to a set-power or query-power request; success when unset.
    std::function<NTSTATUS(UCHAR minor, POWER_STATE_TYPE type, POWER_STATE state)> powerAnswer;
    // Deepest device state per system state, reported in the capabilities.
    DEVICE_POWER_STATE deviceStates[PowerSystemMaximum]{};
};

struct PowerSeen {
    UCHAR minor;
    POWER_STATE_TYPE type;
    POWER_STATE state;
};

class UsbBus {
  public:
    UsbBus();
    // Completes what is queued, then stops the host-controller thread.
    ~UsbBus();
    UsbBus(const UsbBus&) = delete;
    UsbBus& operator=(const UsbBus&) = delete;

    // A reader on a new port; its physical device is not known to plug and play yet.
    PDEVICE_OBJECT AddReader(std::shared_ptr<SimulatedReader> reader);
    // After a port cycle: the port's reader, reconnected, under a new physical device.
    PDEVICE_OBJECT ReplugPort(int port);

    SimulatedReader& Reader(PDEVICE_OBJECT pdo);
    PortBehaviour& Behaviour(PDEVICE_OBJECT pdo);
    int PortOf(PDEVICE_OBJECT pdo) const;
    // Plug-and-play minor functions and power requests that reached the bus's device.
    std::vector<UCHAR> PnpSeen(PDEVICE_OBJECT pdo) const;
    std::vector<PowerSeen> PowerSeenAt(PDEVICE_OBJECT pdo) const;
    int PortCycles(PDEVICE_OBJECT pdo) const;
    bool CyclePending(PDEVICE_OBJECT pdo) const;

    // Every reader leaves the bus (the host's end).
    void DisconnectAll();
    // Readers that went away since the last call: the plug-and-play manager's news.
    std::vector<PDEVICE_OBJECT> TakeDepartures();
    int DeparturesPending() const;

    // Runs on the host-controller thread.
    void Later(std::function<void()> work);
    void Drain();

    bool StartCapture(const std::filesystem::path& file);
    void StopCapture();

    // The hub's own dispatch, for the driver object it owns.
    NTSTATUS Dispatch(PDEVICE_OBJECT pdo, PIRP irp);

  private:
    struct Port {
        int number;
        std::shared_ptr<SimulatedReader> reader;
        PortBehaviour behaviour;
        int cycles = 0;
    };
    struct PdoRecord {
        int port;
        std::vector<UCHAR> pnpSeen;
        std::vector<PowerSeen> powerSeen;
        bool cyclePending = false;
        bool departed = false;  // its reader left: removal deletes it
    };

    PDEVICE_OBJECT CreatePdo(int port);
    NTSTATUS InternalControl(PDEVICE_OBJECT pdo, PIRP irp);
    NTSTATUS Pnp(PDEVICE_OBJECT pdo, PIRP irp);
    NTSTATUS Power(PDEVICE_OBJECT pdo, PIRP irp);
    NTSTATUS Finish(PIRP irp, NTSTATUS status, bool later, bool atDispatch);
    void Run();
    Port& PortFor(PDEVICE_OBJECT pdo);
    PdoRecord& RecordFor(PDEVICE_OBJECT pdo);

    DRIVER_OBJECT m_Driver{};
    DRIVER_EXTENSION m_DriverExtension{};
    mutable std::mutex m_Lock;
    std::map<int, Port> m_Ports;
    std::map<PDEVICE_OBJECT, PdoRecord> m_Pdos;
    std::vector<PDEVICE_OBJECT> m_Departures;
    int m_NextPdoNumber = 0;
    UsbmonRecorder m_Recorder;
    bool m_Capturing = false;

    std::mutex m_WorkLock;
    std::condition_variable m_WorkChanged;
    std::deque<std::function<void()>> m_Work;
    bool m_Working = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

}  // namespace kvo::usbhost
