// Power: the sleep and wake walks, the device state a sleeping system gets,
// the first edition of Windows 98, failures, and every state and event pair
// of the machine's table.

#include "drivers/usbreader/power.h"

#include <gtest/gtest.h>

#include "drivers/usbreader/reader_rig.h"
#include "platform/usbhost/irp_owner.h"
#include "platform/usbhost/work_queue.h"

namespace usbreader::testing {
namespace {

using kvo::usbhost::PowerSeen;
using kvo::usbhost::WaitingOwner;

struct Seen {
    UCHAR minor;
    POWER_STATE_TYPE type;
    int state;
    bool operator==(const Seen&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Seen& s) {
    return out << (s.minor == IRP_MN_SET_POWER ? "set " : "query ")
               << (s.type == SystemPowerState ? "S" : "D") << s.state;
}

// System states as S0 (working) to S5; device states as D0 to D3.
Seen Sys(UCHAR minor, SYSTEM_POWER_STATE s) {
    return {minor, SystemPowerState, s - 1};
}
Seen Dev(UCHAR minor, DEVICE_POWER_STATE d) {
    return {minor, DevicePowerState, d - 1};
}

std::vector<Seen> SeenAtBus(ReaderRig& rig, PDEVICE_OBJECT pdo) {
    std::vector<Seen> seen;
    for (const PowerSeen& p : rig.host().bus().PowerSeenAt(pdo)) {
        int state = p.type == SystemPowerState ? p.state.SystemState - 1 : p.state.DeviceState - 1;
        seen.push_back({p.minor, p.type, state});
    }
    return seen;
}

ReaderModel ModelOf(const BuildInfo& build) {
    return build.vka2 ? ReaderModel::Vka2() : ReaderModel::Trx();
}

class PowerWalks : public ::testing::TestWithParam<BuildInfo> {};

TEST_P(PowerWalks, SleepThenWake) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug(GetParam().name, ModelOf(GetParam()));
    PDEVICE_EXTENSION pdx = Extension(rig.Fdo(pdo));
    auto& power = rig.host().power();
    EXPECT_EQ(power.ReportedDeviceState(rig.Fdo(pdo)), PowerDeviceD0);

    ASSERT_EQ(power.Sleep(pdo, PowerSystemSleeping3), STATUS_SUCCESS);
    // Each system request is preceded by the device request it asked for.
    EXPECT_EQ(
        SeenAtBus(rig, pdo),
        (std::vector<Seen>{
            Dev(IRP_MN_QUERY_POWER, PowerDeviceD3), Sys(IRP_MN_QUERY_POWER, PowerSystemSleeping3),
            Dev(IRP_MN_SET_POWER, PowerDeviceD3), Sys(IRP_MN_SET_POWER, PowerSystemSleeping3)}));
    EXPECT_EQ(pdx->DevicePower, PowerDeviceD3);
    EXPECT_EQ(pdx->SystemPower, PowerSystemSleeping3);

    ASSERT_EQ(power.Wake(pdo), STATUS_SUCCESS);
    // Waking, the system request goes down first and the device follows.
    std::vector<Seen> seen = SeenAtBus(rig, pdo);
    ASSERT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[4], Sys(IRP_MN_SET_POWER, PowerSystemWorking));
    EXPECT_EQ(seen[5], Dev(IRP_MN_SET_POWER, PowerDeviceD0));
    EXPECT_EQ(pdx->DevicePower, PowerDeviceD0);
    EXPECT_EQ(pdx->SystemPower, PowerSystemWorking);
    auto asked = power.RequestedIrps();
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[2], std::make_pair(IRP_MN_SET_POWER, PowerDeviceD0));
    // The reader still works.
    EXPECT_EQ(rig.Ioctl(rig.Open(GetParam().baseName), 0x222004, 18).information, 18u);
}

TEST_P(PowerWalks, AQueryToSleepAsksTheDeviceFirstAndChangesNothing) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug(GetParam().name, ModelOf(GetParam()));
    PDEVICE_EXTENSION pdx = Extension(rig.Fdo(pdo));
    EXPECT_EQ(rig.host().power().SendSystemRequest(pdo, IRP_MN_QUERY_POWER, PowerSystemSleeping3),
              STATUS_SUCCESS);
    EXPECT_EQ(SeenAtBus(rig, pdo),
              (std::vector<Seen>{Dev(IRP_MN_QUERY_POWER, PowerDeviceD3),
                                 Sys(IRP_MN_QUERY_POWER, PowerSystemSleeping3)}));
    EXPECT_EQ(pdx->DevicePower, PowerDeviceD0);
    EXPECT_EQ(pdx->SystemPower, PowerSystemWorking);
}

TEST_P(PowerWalks, CompletionsAtDispatchLevelAndLater) {
    ReaderRig rig(DefaultConfig());
    auto reader = std::make_shared<SimulatedReader>(ModelOf(GetParam()));
    PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, GetParam().name);
    auto& behaviour = rig.host().bus().Behaviour(pdo);
    behaviour.completePowerLater = true;
    behaviour.completePowerAtDispatch = true;
    rig.host().pnp().Start(pdo);
    EXPECT_EQ(rig.host().power().Sleep(pdo, PowerSystemSleeping3), STATUS_SUCCESS);
    EXPECT_EQ(rig.host().power().Wake(pdo), STATUS_SUCCESS);
    EXPECT_EQ(Extension(rig.Fdo(pdo))->DevicePower, PowerDeviceD0);
    // Only the first edition of Windows 98 needs the work item.
    EXPECT_EQ(rig.host().work().ItemsQueued(), 0);
}

INSTANTIATE_TEST_SUITE_P(Builds, PowerWalks, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SleepingDeviceState, IsAlwaysD3WhateverTheCapabilitiesSay) {
    for (DEVICE_POWER_STATE mapped :
         {PowerDeviceUnspecified, PowerDeviceD1, PowerDeviceD2, PowerDeviceD3}) {
        ReaderRig rig(DefaultConfig());
        auto reader = std::make_shared<SimulatedReader>(ReaderModel::Trx());
        PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, "ovtrxx64");
        rig.host().bus().Behaviour(pdo).deviceStates[PowerSystemSleeping1] = mapped;
        rig.host().pnp().Start(pdo);
        ASSERT_EQ(Extension(rig.Fdo(pdo))->Capabilities.DeviceState[PowerSystemSleeping1], mapped);
        EXPECT_EQ(rig.host().power().Sleep(pdo, PowerSystemSleeping1), STATUS_SUCCESS);
        EXPECT_EQ(rig.host().power().RequestedIrps().back(),
                  std::make_pair(IRP_MN_SET_POWER, PowerDeviceD3))
            << "mapped to D" << mapped - 1;
    }
}

TEST(Windows98, APowerDownInD3SkipsTheDeviceRequestOnX86) {
    struct Case {
        const char* build;
        bool windows98;
        size_t deviceRequests;  // asked for by the second power-down
    };
    for (const Case& c : {Case{"orvanetrx", true, 0}, Case{"orvanevka2", true, 0},
                          Case{"orvanetrx", false, 1}, Case{"ovtrxx64", true, 1}}) {
        ReaderRig rig(c.windows98 ? Windows98Config() : DefaultConfig());
        bool vka2 = std::string(c.build).find("vka") != std::string::npos;
        PDEVICE_OBJECT pdo = rig.Plug(c.build, vka2 ? ReaderModel::Vka2() : ReaderModel::Trx());
        auto& power = rig.host().power();
        ASSERT_EQ(power.SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemSleeping3),
                  STATUS_SUCCESS);
        size_t before = power.RequestedIrps().size();
        size_t seen = SeenAtBus(rig, pdo).size();
        EXPECT_EQ(power.SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemHibernate),
                  STATUS_SUCCESS);
        EXPECT_EQ(power.RequestedIrps().size() - before, c.deviceRequests) << c.build;
        std::vector<Seen> after = SeenAtBus(rig, pdo);
        EXPECT_EQ(after.size() - seen, c.deviceRequests + 1) << c.build;
        EXPECT_EQ(after.back(), Sys(IRP_MN_SET_POWER, PowerSystemHibernate)) << c.build;
        EXPECT_EQ(Extension(rig.Fdo(pdo))->SystemPower, PowerSystemHibernate);
    }
}

TEST(Windows98, PowerCallsAtRaisedLevelGoThroughAWorkItem) {
    for (const char* build : {"orvanetrx", "orvanevka2"}) {
        ReaderRig rig(Windows98Config());
        bool vka2 = std::string(build).find("vka") != std::string::npos;
        auto reader =
            std::make_shared<SimulatedReader>(vka2 ? ReaderModel::Vka2() : ReaderModel::Trx());
        PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, build);
        rig.host().bus().Behaviour(pdo).completePowerAtDispatch = true;
        rig.host().pnp().Start(pdo);
        EXPECT_EQ(rig.host().power().Sleep(pdo, PowerSystemSleeping3), STATUS_SUCCESS);
        EXPECT_EQ(rig.host().power().Wake(pdo), STATUS_SUCCESS);
        // The rig's end checks that no power call went down at raised level.
        EXPECT_GT(rig.host().work().ItemsQueued(), 0) << build;
    }
}

TEST(DeviceQuery, ForD0WhileInD3IsForwardedAndEndsWithTheLowerStatus) {
    for (NTSTATUS lower : {STATUS_SUCCESS, STATUS_UNSUCCESSFUL}) {
        ReaderRig rig(DefaultConfig());
        PDEVICE_OBJECT pdo = rig.Plug("ovvkax64", ReaderModel::Vka2());
        auto& power = rig.host().power();
        ASSERT_EQ(power.SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemSleeping3),
                  STATUS_SUCCESS);
        rig.host().bus().Behaviour(pdo).powerAnswer = [lower](UCHAR, POWER_STATE_TYPE,
                                                              POWER_STATE) { return lower; };
        EXPECT_EQ(power.SendDeviceRequest(pdo, IRP_MN_QUERY_POWER, PowerDeviceD0), lower);
        EXPECT_EQ(SeenAtBus(rig, pdo).back(), Dev(IRP_MN_QUERY_POWER, PowerDeviceD0));
        EXPECT_EQ(Extension(rig.Fdo(pdo))->DevicePower, PowerDeviceD3);
    }
}

TEST(Failures, AFailingDeviceRequestFailsTheSystemRequest) {
    auto failDeviceSets = [](UCHAR minor, POWER_STATE_TYPE type, POWER_STATE) {
        return minor == IRP_MN_SET_POWER && type == DevicePowerState ? STATUS_UNSUCCESSFUL
                                                                     : STATUS_SUCCESS;
    };
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("orvanetrx", ReaderModel::Trx());
    rig.host().bus().Behaviour(pdo).powerAnswer = failDeviceSets;
    auto& power = rig.host().power();
    // Going down: the system request never reaches the bus.
    EXPECT_EQ(power.SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemSleeping3),
              STATUS_UNSUCCESSFUL);
    EXPECT_EQ(SeenAtBus(rig, pdo).back(), Dev(IRP_MN_SET_POWER, PowerDeviceD3));
    EXPECT_EQ(Extension(rig.Fdo(pdo))->SystemPower, PowerSystemWorking);
    // Coming up: it did, and its completion waited for the device's answer.
    rig.host().bus().Behaviour(pdo).powerAnswer = {};
    ASSERT_EQ(power.SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemSleeping3), STATUS_SUCCESS);
    rig.host().bus().Behaviour(pdo).powerAnswer = failDeviceSets;
    EXPECT_EQ(power.Wake(pdo), STATUS_UNSUCCESSFUL);
    std::vector<Seen> seen = SeenAtBus(rig, pdo);
    EXPECT_EQ(seen[seen.size() - 2], Sys(IRP_MN_SET_POWER, PowerSystemWorking));
}

TEST(Failures, WithoutPoolARequestFailsAndTheNextStillComes) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovtrxx64", ReaderModel::Trx());
    auto& power = rig.host().power();
    // The first allocation is the context, the second the device request.
    for (int n : {1, 2}) {
        rig.host().pool().FailAllocationNumber(n);
        EXPECT_EQ(power.SendSystemRequest(pdo, IRP_MN_SET_POWER, PowerSystemSleeping3),
                  STATUS_INSUFFICIENT_RESOURCES)
            << n;
        EXPECT_EQ(power.QueuedRequests(), 0);
    }
    EXPECT_EQ(power.Sleep(pdo, PowerSystemSleeping3), STATUS_SUCCESS);
}

TEST(Failures, ARequestDuringRemovalIsRefusedAndLetsTheNextThrough) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("orvanevka2", ReaderModel::Vka2());
    PDEVICE_EXTENSION pdx = Extension(rig.Fdo(pdo));
    auto& power = rig.host().power();
    pdx->Removing = 1;
    EXPECT_EQ(power.SendSystemRequest(pdo, IRP_MN_QUERY_POWER, PowerSystemSleeping3),
              STATUS_DELETE_PENDING);
    pdx->Removing = 0;
    EXPECT_EQ(power.SendSystemRequest(pdo, IRP_MN_QUERY_POWER, PowerSystemSleeping3),
              STATUS_SUCCESS);
    EXPECT_EQ(pdx->UsageCount, 1);
}

TEST(OtherPowerRequests, PassThrough) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovvkax64", ReaderModel::Vka2());
    for (UCHAR minor : {IRP_MN_WAIT_WAKE, IRP_MN_POWER_SEQUENCE}) {
        EXPECT_EQ(rig.host().power().SendDeviceRequest(pdo, minor, PowerDeviceD0),
                  STATUS_NOT_SUPPORTED);
    }
    EXPECT_EQ(Extension(rig.Fdo(pdo))->UsageCount, 1);
}

// ---- The machine itself, in the statically linked orvanetrx build ----

class PowerMachine : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Rig = std::make_unique<ReaderRig>(DefaultConfig());
        m_Rig->host().drivers().AddBuiltIn("whitebox", DriverEntry);
        m_Pdo = m_Rig->Plug("whitebox", ReaderModel::Trx());
        m_Fdo = m_Rig->Fdo(m_Pdo);
        m_Pdx = Extension(m_Fdo);
    }

    // A power request standing at the driver's device, as the dispatch would
    // have left it: marked pending, holding the remove lock, with a context.
    POWER_CONTEXT* Held(PIRP irp, LONG state) {
        m_Rig->host().power().Arrive(m_Fdo, irp);
        IoMarkIrpPending(irp);
        InterlockedIncrement(&m_Pdx->UsageCount);
        auto* ctx = static_cast<POWER_CONTEXT*>(AllocatePool(sizeof(POWER_CONTEXT)));
        RtlZeroMemory(ctx, sizeof(POWER_CONTEXT));
        ctx->pdx = m_Pdx;
        ctx->irp = irp;
        ctx->state = state;
        return ctx;
    }

    PIRP NewRequest(WaitingOwner& owner, UCHAR minor, POWER_STATE_TYPE type, POWER_STATE state) {
        PIRP irp = IoAllocateIrp(m_Fdo->StackSize, FALSE);
        PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
        next->MajorFunction = IRP_MJ_POWER;
        next->MinorFunction = minor;
        next->Parameters.Power.Type = type;
        next->Parameters.Power.State = state;
        irp->IoStatus.Status = STATUS_NOT_SUPPORTED;
        irp->Owner = &owner;
        return irp;
    }

    PIRP SystemSet(WaitingOwner& owner, SYSTEM_POWER_STATE s) {
        POWER_STATE state{};
        state.SystemState = s;
        return NewRequest(owner, IRP_MN_SET_POWER, SystemPowerState, state);
    }

    PIRP DeviceRequest(WaitingOwner& owner, UCHAR minor, DEVICE_POWER_STATE d) {
        POWER_STATE state{};
        state.DeviceState = d;
        return NewRequest(owner, minor, DevicePowerState, state);
    }

    // The held request goes down to the bus's device and the bus answers
    // `status`, running the driver's completion routine.
    void CompleteBelow(PIRP irp, POWER_CONTEXT* ctx, NTSTATUS status) {
        IoCopyCurrentIrpStackLocationToNext(irp);
        IoSetCompletionRoutine(irp, MainCompletionRoutine, ctx, TRUE, TRUE, TRUE);
        m_Rig->host().power().Arrive(m_Pdo, irp);
        PoStartNextPowerIrp(irp);
        irp->IoStatus.Status = status;
        IoCompleteRequest(irp, IO_NO_INCREMENT);
    }

    std::unique_ptr<ReaderRig> m_Rig;
    PDEVICE_OBJECT m_Pdo = nullptr;
    PDEVICE_OBJECT m_Fdo = nullptr;
    PDEVICE_EXTENSION m_Pdx = nullptr;
};

// The table of first actions, row by row as the design gives it.
TEST_F(PowerMachine, FirstActionsFollowTheTable) {
    const int table[13][3] = {{1, 0, 0},  {0, 4, 0}, {0, 0, 10}, {0, 0, 11}, {0, 5, 0},
                              {0, 12, 0}, {0, 8, 0}, {0, 0, 14}, {0, 0, 15}, {0, 16, 0},
                              {0, 18, 0}, {0, 0, 2}, {0, 0, 0}};
    for (LONG state = 0; state < kPowerStates; ++state) {
        for (int event = 0; event < 3; ++event) {
            EXPECT_EQ(FirstPowerAction(state, event), table[state][event]) << state << "," << event;
        }
    }
    EXPECT_EQ(FirstPowerAction(13, 0), 0);
    EXPECT_EQ(FirstPowerAction(0, 3), 0);
}

// Every pair the table marks invalid ends its request, failed, and frees
// what it held: nothing stays pending for ever.
TEST_F(PowerMachine, InvalidPairsFinishTheRequestAsFailed) {
    for (LONG state = 0; state < kPowerStates; ++state) {
        for (int event = 0; event < 3; ++event) {
            if (FirstPowerAction(state, event) != 0) continue;
            SCOPED_TRACE(::testing::Message() << "state " << state << ", event " << event);
            WaitingOwner owner;
            PIRP irp = SystemSet(owner, PowerSystemSleeping3);
            POWER_CONTEXT* ctx = Held(irp, state);
            size_t blocks = m_Rig->host().pool().OutstandingBlocks();
            if (event == kMainIrpComplete) {
                CompleteBelow(irp, ctx, STATUS_SUCCESS);
            } else {
                EXPECT_EQ(HandlePowerEvent(ctx, event), STATUS_UNSUCCESSFUL);
            }
            EXPECT_TRUE(owner.Done());
            EXPECT_EQ(irp->IoStatus.Status, STATUS_UNSUCCESSFUL);
            EXPECT_EQ(m_Pdx->UsageCount, 1);
            EXPECT_EQ(m_Rig->host().pool().OutstandingBlocks(), blocks - 1) << "context freed";
            IoFreeIrp(irp);
        }
    }
    EXPECT_EQ(m_Rig->host().power().QueuedRequests(), 0);
    EXPECT_TRUE(m_Rig->host().Violations().empty());
}

TEST_F(PowerMachine, StateSevenForwardsADeviceRequestForLessPower) {
    WaitingOwner owner;
    PIRP irp = DeviceRequest(owner, IRP_MN_SET_POWER, PowerDeviceD3);
    POWER_CONTEXT* ctx = Held(irp, 7);
    EXPECT_EQ(HandlePowerEvent(ctx, kAsyncIrpComplete), STATUS_SUCCESS);
    ASSERT_TRUE(owner.WaitFor(std::chrono::seconds(10)));
    EXPECT_EQ(irp->IoStatus.Status, STATUS_SUCCESS);
    EXPECT_EQ(m_Pdx->DevicePower, PowerDeviceD3);
    EXPECT_EQ(m_Rig->host().bus().PowerSeenAt(m_Pdo).back().minor, IRP_MN_SET_POWER);
    IoFreeIrp(irp);
}

TEST_F(PowerMachine, StateEightFinishesWithTheStepsStatus) {
    WaitingOwner owner;
    PIRP irp = DeviceRequest(owner, IRP_MN_SET_POWER, PowerDeviceD0);
    POWER_CONTEXT* ctx = Held(irp, 8);
    ctx->status = STATUS_SUCCESS;
    EXPECT_EQ(HandlePowerEvent(ctx, kAsyncIrpComplete), STATUS_SUCCESS);
    EXPECT_TRUE(owner.Done());
    EXPECT_EQ(irp->IoStatus.Status, STATUS_SUCCESS);
    EXPECT_EQ(m_Pdx->UsageCount, 1);
    IoFreeIrp(irp);
}

TEST_F(PowerMachine, AQueryForLessPowerRefusedAsInvalidCountsAsSuccess) {
    // Kept as it always was: the machine's answer is success, the request's own status stays.
    WaitingOwner owner;
    PIRP irp = DeviceRequest(owner, IRP_MN_QUERY_POWER, PowerDeviceD3);
    POWER_CONTEXT* ctx = Held(irp, 10);
    ctx->status = STATUS_INVALID_PARAMETER;
    EXPECT_EQ(HandlePowerEvent(ctx, kMainIrpComplete), STATUS_SUCCESS);
    // Back from below the request completes on its own.
    EXPECT_FALSE(owner.Done());
    irp->IoStatus.Status = STATUS_INVALID_PARAMETER;
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    EXPECT_TRUE(owner.Done());
    IoFreeIrp(irp);
}

}  // namespace
}  // namespace usbreader::testing
