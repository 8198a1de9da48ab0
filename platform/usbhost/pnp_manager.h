#pragma once
// The plug-and-play manager: finds a reader's driver by name, adds its
// device and starts it, and sends the request sequences a running system
// sends: resource rebalancing (query-stop, stop, start), ejection
// (query-remove, remove), and a reader pulled out (surprise removal, then
// removal once its last handle is closed). Requests are serialised, one
// sequence at a time, as the kernel's are.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usbhost/kernel.h"
#include "platform/usbhost/reader_models.h"

namespace kvo::usbhost {

class SimulatedReader;

class PnpManager {
  public:
    // A reader on a new port, its driver loaded and its device added; not started.
    PDEVICE_OBJECT Connect(std::shared_ptr<SimulatedReader> reader, const std::string& driverName);
    // Connect and Start in one.
    PDEVICE_OBJECT Plug(std::shared_ptr<SimulatedReader> reader, const std::string& driverName);
    PDEVICE_OBJECT Plug(const ReaderModel& model, const std::string& driverName);

    // The start sequence; a start that fails is followed by removal, as on Windows.
    NTSTATUS Start(PDEVICE_OBJECT pdo);
    NTSTATUS Rebalance(PDEVICE_OBJECT pdo);
    NTSTATUS Eject(PDEVICE_OBJECT pdo);
    // The reader is pulled out now.
    void Unplug(PDEVICE_OBJECT pdo);
    // Departures and port cycles the bus reported: their removals and new arrivals.
    void Settle();
    // Removes every device still present; handles left open keep theirs until closed.
    void RemoveAll();

    // One request to the top of the stack. `prepare` fills the stack location.
    NTSTATUS Send(PDEVICE_OBJECT pdo, UCHAR minor,
                  const std::function<void(PIO_STACK_LOCATION)>& prepare = {},
                  IO_STATUS_BLOCK* result = nullptr);
    NTSTATUS QueryCapabilities(PDEVICE_OBJECT pdo, DEVICE_CAPABILITIES* caps, USHORT version = 1);
    // What the stack's dispatch returned for the last request: STATUS_PENDING
    // when a driver let it go down without waiting for it.
    NTSTATUS LastDispatchReturn();

    // AddDevice's answer for the stack; success when it was added.
    NTSTATUS AddStatus(PDEVICE_OBJECT pdo);
    // The driver's device above the physical one; null when none (any more).
    PDEVICE_OBJECT Fdo(PDEVICE_OBJECT pdo);
    // Physical devices with a stack, in arrival order.
    std::vector<PDEVICE_OBJECT> Devices();
    // The newest physical device of the reader after a port cycle.
    PDEVICE_OBJECT Successor(PDEVICE_OBJECT pdo);

    // The user side counts handles per stack: removal after a surprise waits for them.
    int StackOf(PDEVICE_OBJECT pdo);
    void HandleOpened(int stack);
    void HandleClosed(int stack);

  private:
    struct Stack {
        int id;
        PDEVICE_OBJECT pdo;
        std::string driverName;
        PDRIVER_OBJECT driver = nullptr;  // held while the stack has the driver's device
        NTSTATUS added = STATUS_NO_SUCH_DEVICE;
        bool started = false;
        bool removeWhenClosed = false;
        int handles = 0;
    };
    Stack* Find(PDEVICE_OBJECT pdo);
    // A stack for the physical device: its driver loaded and AddDevice called.
    Stack& AddStack(PDEVICE_OBJECT pdo, const std::string& driverName);
    void Remove(int id);
    void Departed(PDEVICE_OBJECT pdo);

    std::recursive_mutex m_Lock;
    std::map<int, Stack> m_Stacks;
    std::map<PDEVICE_OBJECT, PDEVICE_OBJECT> m_Successors;
    int m_NextStack = 1;
    NTSTATUS m_LastReturned = STATUS_SUCCESS;
};

}  // namespace kvo::usbhost
