#pragma once
// One test's world: a kernel host with the four driver builds in reach,
// simulated readers plugged into it, and the user-mode side to talk to them.
// At the end every reader is pulled out, and the rig checks that the
// driver left no pool behind and broke no rule of the host.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/usbhost/driver_loader.h"
#include "platform/usbhost/host.h"
#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/pnp_manager.h"
#include "platform/usbhost/pool.h"
#include "platform/usbhost/power_manager.h"
#include "platform/usbhost/reader_models.h"
#include "platform/usbhost/sim_reader.h"
#include "platform/usbhost/usb_bus.h"
#include "platform/usbhost/user_side.h"

namespace usbreader::testing {

using kvo::usbhost::HostConfig;
using kvo::usbhost::KernelHost;
using kvo::usbhost::ReaderModel;
using kvo::usbhost::SimulatedReader;
using kvo::usbhost::UserHandle;

// The four deliverables, in the order of the variant table.
struct BuildInfo {
    const char* name;
    bool x86;
    bool vka2;
    const char* baseName;
};
extern const BuildInfo kBuilds[4];
inline void PrintTo(const BuildInfo& build, std::ostream* out) {
    *out << build.name;
}

struct Reply {
    NTSTATUS status;
    ULONG information;
    std::vector<uint8_t> output;
};

class ReaderRig {
  public:
    explicit ReaderRig(HostConfig config = {});
    // Pulls every reader out, closes every handle, checks pool and rules.
    ~ReaderRig();

    KernelHost& host() { return *m_Host; }

    // A reader on the bus, added and started by the build `driver`.
    PDEVICE_OBJECT Plug(const std::string& driver, std::shared_ptr<SimulatedReader> reader);
    PDEVICE_OBJECT Plug(const std::string& driver, const ReaderModel& model);
    // The driver's device above a physical one.
    PDEVICE_OBJECT Fdo(PDEVICE_OBJECT pdo);
    SimulatedReader& Reader(PDEVICE_OBJECT pdo);

    // Opens "\\\\.\\<base>-<instance>"; fails the test when it cannot.
    UserHandle Open(const std::string& baseName, int instance = 0);
    Reply Ioctl(UserHandle handle, ULONG code, const std::vector<uint8_t>& input,
                ULONG outputLength);
    Reply Ioctl(UserHandle handle, ULONG code, ULONG outputLength) {
        return Ioctl(handle, code, {}, outputLength);
    }
    // Pipe index as the 4-byte input of the pipe codes.
    static std::vector<uint8_t> Index(ULONG index);

    // Removes the readers now (the destructor's checks then find an empty host).
    void Teardown();

  private:
    std::unique_ptr<KernelHost> m_Host;
    bool m_TornDown = false;
};

std::string DosPath(const std::string& baseName, int instance);
HostConfig DefaultConfig();
// The host of the first edition of Windows 98: WDM 1.00, USBDI 0x100.
HostConfig Windows98Config();

}  // namespace usbreader::testing
