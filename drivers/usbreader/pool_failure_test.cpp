// Pool failure at each allocation in turn, through a whole reader's life:
// added, started, used, rebalanced, put to sleep and woken, pulled out with
// a handle open. Every run must end without a crash, with no pool left and
// no power request waiting.

#include <gtest/gtest.h>

#include "drivers/usbreader/reader_rig.h"

namespace usbreader::testing {
namespace {

// Runs what a chart program and the system do with one reader; results are
// not checked: with pool missing anywhere, any step may fail.
void ReaderLife(ReaderRig& rig, const BuildInfo& build) {
    KernelHost& host = rig.host();
    auto reader =
        std::make_shared<SimulatedReader>(build.vka2 ? ReaderModel::Vka2() : ReaderModel::Trx());
    PDEVICE_OBJECT pdo = host.pnp().Plug(reader, build.name);
    UserHandle h = kvo::usbhost::kInvalidHandle;
    // A failed name goes to the next instance number.
    for (int instance = 0; instance < 2 && h == kvo::usbhost::kInvalidHandle; ++instance) {
        h = host.user().Open(DosPath(build.baseName, instance)).handle;
    }
    if (h != kvo::usbhost::kInvalidHandle) {
        rig.Ioctl(h, 0x222000, 256);
        rig.Ioctl(h, 0x222004, 18);
        rig.Ioctl(h, 0x222008, 64);
        rig.Ioctl(h, 0x222044, {2, 0, 0x09, 0x04}, 255);
        rig.Ioctl(h, 0x222059, {0, 2, 0, 0, 1, 0, 0, 0, 0, 0}, 4);
        rig.Ioctl(h, 0x222059, {1, 2, 0, 0, 2, 0, 0, 0, 0, 0}, 4);
        rig.Ioctl(h, 0x22204E, ReaderRig::Index(1), 16);
        reader->QueueInData(0x81, {1, 2, 3});
        rig.Ioctl(h, 0x222051, ReaderRig::Index(0), 16);
        rig.Ioctl(h, 0x222035, ReaderRig::Index(0), 0);
        rig.Ioctl(h, 0x22203D, ReaderRig::Index(1), 0);
        rig.Ioctl(h, 0x222040, {0, 1}, 0);
        rig.Ioctl(h, 0x222040, {0, 0}, 0);
        rig.Ioctl(h, 0x222031, 0);
        rig.Ioctl(h, 0x22205C, 4);
    }
    host.power().Sleep(pdo, PowerSystemSleeping3);
    host.power().Wake(pdo);
    host.pnp().Rebalance(pdo);
    host.pnp().Unplug(pdo);
    if (h != kvo::usbhost::kInvalidHandle) {
        rig.Ioctl(h, 0x22208C, 4);
        host.user().Close(h);
    }
    host.Settle();
}

class PoolFailure : public ::testing::TestWithParam<BuildInfo> {};

TEST_P(PoolFailure, AtEachAllocationInTurnNeverCrashesOrLeaks) {
    int allocations;
    {
        ReaderRig dry(DefaultConfig());
        ReaderLife(dry, GetParam());
        allocations = dry.host().pool().FailableAllocations();
    }
    ASSERT_GT(allocations, 20);
    for (int n = 1; n <= allocations; ++n) {
        SCOPED_TRACE(::testing::Message()
                     << "allocation " << n << " of " << allocations << " fails");
        ReaderRig rig(GetParam().x86 ? Windows98Config() : DefaultConfig());
        rig.host().pool().FailAllocationNumber(n);
        ReaderLife(rig, GetParam());
        // The rig's end checks pool, rules and waiting power requests.
    }
}

INSTANTIATE_TEST_SUITE_P(Builds, PoolFailure, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace usbreader::testing
