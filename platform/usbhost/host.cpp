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

KernelHost::KernelHost(HostConfig config) : m_Config(std::move(config)) {
    if (g_current != nullptr) {
        std::fprintf(stderr, "usbhost: a second kernel host while one runs\n");
        std::abort();
    }
    g_current = this;
    m_Pool = std::make_unique<Pool>();
    m_Dispatcher = std::make_unique<Dispatcher>(m_Config.manualClock);
    m_Work = std::make_unique<WorkQueue>();
    m_Io = std::make_unique<IoManager>();
    m_Power = std::make_unique<PowerManager>();
    m_Drivers = std::make_unique<DriverLoader>();
    m_Bus = std::make_unique<UsbBus>();
    m_Pnp = std::make_unique<PnpManager>();
    m_User = std::make_unique<UserSide>();
    // A device object deleted with files still open goes at the last close:
    // its driver may unload then, off the closing thread.
    m_Io->OnDeviceFreed([this](PDRIVER_OBJECT) { m_Drivers->UnloadUnusedLater(); });
}

KernelHost::~KernelHost() {
    m_User->CloseAll();
    m_Pnp->RemoveAll();
    Settle();
    m_Work->Drain();
    // From here on nothing is unloaded early: the loader unloads what is left.
    m_Drivers->StopUnloading();
    m_Io->ClearDeviceFreedHooks();
    // Each part may still call into those made before it.
    m_User.reset();
    m_Pnp.reset();
    m_Bus.reset();
    m_Work->Drain();
    m_Drivers.reset();
    m_Power.reset();
    m_Io.reset();
    m_Work.reset();
    m_Dispatcher.reset();
    m_Pool.reset();
    g_current = nullptr;
}

KernelHost& KernelHost::Current() {
    if (g_current == nullptr) KeBugCheckEx(BUGCHECK_NO_HOST, 0, 0, 0, 0);
    return *g_current;
}

bool KernelHost::PowerCallsNeedPassiveLevel() const {
    return m_Config.wdmMajor < 1 || (m_Config.wdmMajor == 1 && m_Config.wdmMinor < 0x10);
}

void KernelHost::Violation(const std::string& what) {
    std::lock_guard<std::mutex> hold(m_ViolationsLock);
    m_Violations.push_back(what);
}

std::vector<std::string> KernelHost::Violations() const {
    std::lock_guard<std::mutex> hold(m_ViolationsLock);
    return m_Violations;
}

std::vector<std::string> KernelHost::TakeViolations() {
    std::lock_guard<std::mutex> hold(m_ViolationsLock);
    std::vector<std::string> taken;
    taken.swap(m_Violations);
    return taken;
}

void KernelHost::Settle() {
    // Removals run work and bus completions, which may report new departures.
    for (int round = 0; round < 8; ++round) {
        m_Pnp->Settle();
        m_Bus->Drain();
        m_Work->Drain();
        if (m_Bus->DeparturesPending() == 0) return;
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
