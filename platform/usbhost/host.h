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

    const HostConfig& Config() const { return config_; }
    // True on the first edition of Windows 98: power calls need passive level there.
    bool PowerCallsNeedPassiveLevel() const;

    Pool& pool() { return *pool_; }
    Dispatcher& dispatcher() { return *dispatcher_; }
    IoManager& io() { return *io_; }
    PowerManager& power() { return *power_; }
    PnpManager& pnp() { return *pnp_; }
    WorkQueue& work() { return *work_; }
    UsbBus& bus() { return *bus_; }
    UserSide& user() { return *user_; }
    DriverLoader& drivers() { return *drivers_; }

    // A driver broke a rule of the kernel interface that the host could
    // survive; tests expect none.
    void Violation(const std::string& what);
    std::vector<std::string> Violations() const;
    // The violations so far, forgotten once taken.
    std::vector<std::string> TakeViolations();

    // Every request, work item and removal has run its course.
    void Settle();

    // How often drivers asked IoIsWdmVersionAvailable.
    int WdmVersionQueries() const { return wdmQueries_.load(); }
    void CountWdmVersionQuery() { ++wdmQueries_; }

  private:
    HostConfig config_;
    std::unique_ptr<Pool> pool_;
    std::unique_ptr<Dispatcher> dispatcher_;
    std::unique_ptr<WorkQueue> work_;
    std::unique_ptr<IoManager> io_;
    std::unique_ptr<PowerManager> power_;
    std::unique_ptr<DriverLoader> drivers_;
    std::unique_ptr<UsbBus> bus_;
    std::unique_ptr<PnpManager> pnp_;
    std::unique_ptr<UserSide> user_;
    mutable std::mutex violationsLock_;
    std::vector<std::string> violations_;
    std::atomic<int> wdmQueries_{0};
};

// Bug-check codes the host stops with.
constexpr ULONG BUGCHECK_NO_MORE_IRP_STACK_LOCATIONS = 0x35;
constexpr ULONG BUGCHECK_MULTIPLE_IRP_COMPLETE_REQUESTS = 0x44;
constexpr ULONG BUGCHECK_IRQL_NOT_LESS_OR_EQUAL = 0x0A;
constexpr ULONG BUGCHECK_BAD_POOL_CALLER = 0xC2;
constexpr ULONG BUGCHECK_INVALID_KERNEL_OBJECT = 0x8C;
constexpr ULONG BUGCHECK_NO_HOST = 0xDEAD;

}  // namespace kvo::usbhost
