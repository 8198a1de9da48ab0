#pragma once
// The user-mode host that plays the kernel's part for one function driver
// and the simulated USB readers below it. One host exists at a time: the
// kernel routines of kernel.h and usb.h reach it through KernelHost::Current.
//
// No real reader is reached: the bus below the driver is simulated.

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/usbhost/kernel.h"

namespace kvo::usbhost {

class Pool;
class Dispatcher;
class IoManager;
class PowerManager;
class PnpManager;
class WorkQueue;
class UsbBus;
class UserSide;
class DriverLoader;

struct HostConfig {
    // What IoIsWdmVersionAvailable compares against: 1.00 is the first
    // edition of Windows 98, 1.10 its second, 1.20 Windows 2000, 1.30 XP.
    UCHAR wdmMajor = 1;
    UCHAR wdmMinor = 0x30;
    // What USBD_GetUSBDIVersion reports; 0x100 on the first edition of Windows 98.
    ULONG usbdiVersion = 0x500;
    // The kernel events' clock: manual (tests move it) or the steady clock.
    bool manualClock = true;
    // Where LoadDriver finds "<name>.so".
    std::filesystem::path driverDir;
};

class KernelHost {
  public:
    explicit KernelHost(HostConfig config = {});
    ~KernelHost();
    KernelHost(const KernelHost&) = delete;
    KernelHost& operator=(const KernelHost&) = delete;

    // The running host; a kernel routine called without one stops the process.
    static KernelHost& Current();

    const HostConfig& Config() const { return m_Config; }
    // True on the first edition of Windows 98: power calls need passive level there.
    bool PowerCallsNeedPassiveLevel() const;

    Pool& pool() { return *m_Pool; }
    Dispatcher& dispatcher() { return *m_Dispatcher; }
    IoManager& io() { return *m_Io; }
    PowerManager& power() { return *m_Power; }
    PnpManager& pnp() { return *m_Pnp; }
    WorkQueue& work() { return *m_Work; }
    UsbBus& bus() { return *m_Bus; }
    UserSide& user() { return *m_User; }
    DriverLoader& drivers() { return *m_Drivers; }

    // A driver broke a rule of the kernel interface that the host could
    // survive; tests expect none.
    void Violation(const std::string& what);
    std::vector<std::string> Violations() const;
    // The violations so far, forgotten once taken.
    std::vector<std::string> TakeViolations();

    // Every request, work item and removal has run its course.
    void Settle();

    // How often drivers asked IoIsWdmVersionAvailable.
    int WdmVersionQueries() const { return m_WdmQueries.load(); }
    void CountWdmVersionQuery() { ++m_WdmQueries; }

  private:
    HostConfig m_Config;
    std::unique_ptr<Pool> m_Pool;
    std::unique_ptr<Dispatcher> m_Dispatcher;
    std::unique_ptr<WorkQueue> m_Work;
    std::unique_ptr<IoManager> m_Io;
    std::unique_ptr<PowerManager> m_Power;
    std::unique_ptr<DriverLoader> m_Drivers;
    std::unique_ptr<UsbBus> m_Bus;
    std::unique_ptr<PnpManager> m_Pnp;
    std::unique_ptr<UserSide> m_User;
    mutable std::mutex m_ViolationsLock;
    std::vector<std::string> m_Violations;
    std::atomic<int> m_WdmQueries{0};
};

// Bug-check codes the host stops with.
constexpr ULONG BUGCHECK_NO_MORE_IRP_STACK_LOCATIONS = 0x35;
constexpr ULONG BUGCHECK_MULTIPLE_IRP_COMPLETE_REQUESTS = 0x44;
constexpr ULONG BUGCHECK_IRQL_NOT_LESS_OR_EQUAL = 0x0A;
constexpr ULONG BUGCHECK_BAD_POOL_CALLER = 0xC2;
constexpr ULONG BUGCHECK_INVALID_KERNEL_OBJECT = 0x8C;
constexpr ULONG BUGCHECK_NO_HOST = 0xDEAD;

}  // namespace kvo::usbhost
