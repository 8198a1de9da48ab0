#include "platform/usbhost/host.h"

#include <cstdio>
#include <cstdlib>

#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/driver_loader.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/pnp_manager.h"
#include "platform/usbhost/pool.h"
#include "platform/usbhost/power_manager.h"
#include "platform/usbhost/usb_bus.h"
#include "platform/usbhost/user_side.h"
#include "platform/usbhost/work_queue.h"

namespace kvo::usbhost {

namespace {

KernelHost* g_current = nullptr;

}  // namespace

KernelHost::KernelHost(HostConfig config) : config_(std::move(config)) {
    if (g_current != nullptr) {
        std::fprintf(stderr, "usbhost: a second kernel host while one runs\n");
        std::abort();
    }
    g_current = this;
    pool_ = std::make_unique<Pool>();
    dispatcher_ = std::make_unique<Dispatcher>(config_.manualClock);
    work_ = std::make_unique<WorkQueue>();
    io_ = std::make_unique<IoManager>();
    power_ = std::make_unique<PowerManager>();
    drivers_ = std::make_unique<DriverLoader>();
    bus_ = std::make_unique<UsbBus>();
    pnp_ = std::make_unique<PnpManager>();
    user_ = std::make_unique<UserSide>();
    // A device object deleted with files still open goes at the last close:
    // its driver may unload then, off the closing thread.
    io_->OnDeviceFreed([this](PDRIVER_OBJECT) { drivers_->UnloadUnusedLater(); });
}

KernelHost::~KernelHost() {
    user_->CloseAll();
    pnp_->RemoveAll();
    Settle();
    work_->Drain();
    // From here on nothing is unloaded early: the loader unloads what is left.
    drivers_->StopUnloading();
    io_->ClearDeviceFreedHooks();
    // Each part may still call into those made before it.
    user_.reset();
    pnp_.reset();
    bus_.reset();
    work_->Drain();
    drivers_.reset();
    power_.reset();
    io_.reset();
    work_.reset();
    dispatcher_.reset();
    pool_.reset();
    g_current = nullptr;
}

KernelHost& KernelHost::Current() {
    if (g_current == nullptr) KeBugCheckEx(BUGCHECK_NO_HOST, 0, 0, 0, 0);
    return *g_current;
}

bool KernelHost::PowerCallsNeedPassiveLevel() const {
    return config_.wdmMajor < 1 || (config_.wdmMajor == 1 && config_.wdmMinor < 0x10);
}

void KernelHost::Violation(const std::string& what) {
    std::lock_guard<std::mutex> hold(violationsLock_);
    violations_.push_back(what);
}

std::vector<std::string> KernelHost::Violations() const {
    std::lock_guard<std::mutex> hold(violationsLock_);
    return violations_;
}

std::vector<std::string> KernelHost::TakeViolations() {
    std::lock_guard<std::mutex> hold(violationsLock_);
    std::vector<std::string> taken;
    taken.swap(violations_);
    return taken;
}

void KernelHost::Settle() {
    // Removals run work and bus completions, which may report new departures.
    for (int round = 0; round < 8; ++round) {
        pnp_->Settle();
        bus_->Drain();
        work_->Drain();
        if (bus_->DeparturesPending() == 0) return;
    }
}

}  // namespace kvo::usbhost

extern "C" {

[[noreturn]] void KeBugCheckEx(ULONG code, ULONG_PTR p1, ULONG_PTR p2, ULONG_PTR p3, ULONG_PTR p4) {
    std::fprintf(stderr, "usbhost: bug check 0x%X (%#lx, %#lx, %#lx, %#lx)\n", code,
                 static_cast<unsigned long>(p1), static_cast<unsigned long>(p2),
                 static_cast<unsigned long>(p3), static_cast<unsigned long>(p4));
    std::abort();
}

BOOLEAN IoIsWdmVersionAvailable(UCHAR major, UCHAR minor) {
    kvo::usbhost::KernelHost::Current().CountWdmVersionQuery();
    const auto& config = kvo::usbhost::KernelHost::Current().Config();
    bool available =
        major < config.wdmMajor || (major == config.wdmMajor && minor <= config.wdmMinor);
    return available ? TRUE : FALSE;
}

}  // extern "C"
