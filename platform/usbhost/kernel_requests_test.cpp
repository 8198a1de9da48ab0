// Request packets on the host: completion up the stack, completion routines
// and their conditions, pending, cancel, built requests, and the power
// manager's one-at-a-time rule.

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/usbhost/io_manager.h"
#include "platform/usbhost/irp_owner.h"
#include "platform/usbhost/power_manager.h"
#include "platform/usbhost/test_driver.h"
#include "platform/usbhost/work_queue.h"

namespace kvo::usbhost::testing {
namespace {

// Sends requests through a stack of two devices and checks what comes back. A test sets the
// dispatch of the levels it uses, builds a packet and calls a device; the upper level usually
// passes it to the lower one, which completes it or keeps it pending, and completion then climbs
// back through the completion routines to the packet's owner. A WaitingOwner only notes that the
// packet is done, so the test still has to free it. Dispatch functions capture locals of the test
// by reference, so requests must finish before those go.
class TwoLevels : public ::testing::Test {
  protected:
    void SetUp() override {
        // One driver serves both levels, so the device tells them apart. The dispatch members are
        // read at each call, which lets a test replace them between requests.
        m_Driver = LoadTestDriver(m_Host, [this](PDEVICE_OBJECT d, PIRP irp) {
            return d == m_Lower ? lowerDispatch(d, irp) : upperDispatch(d, irp);
        });
        m_Host.io().CreateDevice(m_Driver, 0, u"", FILE_DEVICE_UNKNOWN, 0, &m_Lower,
                                 Pool::Origin::Host);
        m_Host.io().CreateDevice(m_Driver, 0, u"", FILE_DEVICE_UNKNOWN, 0, &m_Upper,
                                 Pool::Origin::Host);
        // Attaching raises the upper device's StackSize to 2, which the packets below rely on for
        // one location per level.
        m_Host.io().Attach(m_Upper, m_Lower);
    }
    void TearDown() override {
        // Detach comes first, because a device attached to from above keeps its memory after
        // deletion.
        m_Host.io().Detach(m_Lower);
        m_Host.io().DeleteDevice(m_Upper);
        m_Host.io().DeleteDevice(m_Lower);
        // A recorded violation fails the test, so a test that breaks a rule on purpose must take
        // its violations before it ends.
        EXPECT_TRUE(m_Host.Violations().empty());
    }

    // Fills the next location, not the current one, because IoCallDriver moves to it before the
    // upper device is called. The owner must outlive the completion, and the caller frees the
    // packet.
    PIRP NewIrp(WaitingOwner& owner) {
        PIRP irp = m_Host.io().AllocateIrp(m_Upper->StackSize, Pool::Origin::Host);
        IoGetNextIrpStackLocation(irp)->MajorFunction = IRP_MJ_DEVICE_CONTROL;
        irp->Owner = &owner;
        return irp;
    }

    KernelHost m_Host{HostConfig{}};
    PDRIVER_OBJECT m_Driver = nullptr;
    PDEVICE_OBJECT m_Lower = nullptr;
    PDEVICE_OBJECT m_Upper = nullptr;
    Dispatch upperDispatch;
    Dispatch lowerDispatch;
};

// Passed as a completion routine's context: `answer` decides whether completion goes on up the
// stack, the rest records the call.
struct RoutineLog {
    int calls = 0;
    PDEVICE_OBJECT device = nullptr;
    NTSTATUS answer = STATUS_SUCCESS;
};

NTSTATUS Routine(PDEVICE_OBJECT device, PIRP, PVOID context) {
    auto* log = static_cast<RoutineLog*>(context);
    ++log->calls;
    log->device = device;
    return log->answer;
}

TEST_F(TwoLevels, MoreProcessingRequiredKeepsTheRequestUntilCompletedAgain) {
    RoutineLog log;
    log.answer = STATUS_MORE_PROCESSING_REQUIRED;
    upperDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
        // The copy comes first because it fills the lower device's location, and the routine is
        // then set in that same location.
        IoCopyCurrentIrpStackLocationToNext(irp);
        IoSetCompletionRoutine(irp, Routine, &log, TRUE, TRUE, TRUE);
        return IoCallDriver(m_Lower, irp);
    };
    lowerDispatch = [](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, STATUS_SUCCESS); };
    WaitingOwner owner;
    PIRP irp = NewIrp(owner);
    EXPECT_EQ(IoCallDriver(m_Upper, irp), STATUS_SUCCESS);
    EXPECT_EQ(log.calls, 1);
    // The routine hears of the completion as the upper device.
    EXPECT_EQ(log.device, m_Upper);
    // The routine's answer stopped the climb at the upper device, so the owner has not heard yet,
    // although IoCallDriver returned success.
    EXPECT_FALSE(owner.Done());
    EXPECT_EQ(IoGetCurrentIrpStackLocation(irp)->DeviceObject, m_Upper);
    // Completion resumes from the upper device's location, above the one holding the routine, so
    // the routine is not run again and the owner is reached.
    IoCompleteRequest(irp, IO_NO_INCREMENT);
    EXPECT_TRUE(owner.Done());
    EXPECT_EQ(log.calls, 1);
    m_Host.io().FreeIrp(irp);
}

TEST_F(TwoLevels, RoutinesRunOnlyForTheOutcomesTheyAskFor) {
    struct Case {
        bool onSuccess, onError;
        NTSTATUS status;
        int calls;
    };
    for (const Case& c :
         {Case{true, false, STATUS_SUCCESS, 1}, Case{true, false, STATUS_UNSUCCESSFUL, 0},
          Case{false, true, STATUS_UNSUCCESSFUL, 1}, Case{false, true, STATUS_SUCCESS, 0}}) {
        RoutineLog log;
        upperDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
            IoCopyCurrentIrpStackLocationToNext(irp);
            IoSetCompletionRoutine(irp, Routine, &log, c.onSuccess, c.onError, FALSE);
            return IoCallDriver(m_Lower, irp);
        };
        lowerDispatch = [&](PDEVICE_OBJECT, PIRP irp) { return Complete(irp, c.status); };
        WaitingOwner owner;
        PIRP irp = NewIrp(owner);
        IoCallDriver(m_Upper, irp);
        EXPECT_EQ(log.calls, c.calls);
        // Holds in all four cases: a routine that is passed over does not stop completion, and one
        // that runs answers success, which lets it go on.
        EXPECT_TRUE(owner.Done());
        m_Host.io().FreeIrp(irp);
    }
}

TEST_F(TwoLevels, PendingIsPassedUpWhereNoRoutineTakesIt) {
    PIRP held = nullptr;
    upperDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
        // Skipping lets the lower device reuse this location, so no routine can be set here and
        // the lower device's status must be returned as it is.
        IoSkipCurrentIrpStackLocation(irp);
        return IoCallDriver(m_Lower, irp);
    };
    lowerDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
        IoMarkIrpPending(irp);
        held = irp;
        return STATUS_PENDING;
    };
    WaitingOwner owner;
    PIRP irp = NewIrp(owner);
    EXPECT_EQ(IoCallDriver(m_Upper, irp), STATUS_PENDING);
    Complete(held, STATUS_SUCCESS);
    EXPECT_TRUE(owner.Done());
    // The lower device's pending mark was carried into the packet as completion left its location.
    EXPECT_TRUE(irp->PendingReturned);
    m_Host.io().FreeIrp(irp);
}

void CancelRoutine(PDEVICE_OBJECT, PIRP irp) {
    Complete(irp, STATUS_CANCELLED);
}

TEST_F(TwoLevels, CancelRunsTheCancelRoutineOnce) {
    lowerDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
        // Marked pending before the cancel routine is set, since from then on a cancel may
        // complete the packet.
        IoMarkIrpPending(irp);
        IoSetCancelRoutine(irp, CancelRoutine);
        return STATUS_PENDING;
    };
    upperDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
        IoSkipCurrentIrpStackLocation(irp);
        return IoCallDriver(m_Lower, irp);
    };
    WaitingOwner owner;
    PIRP irp = NewIrp(owner);
    IoCallDriver(m_Upper, irp);
    // True means a cancel routine was found; it runs inside this call, so the owner is already
    // done on the next line.
    EXPECT_TRUE(IoCancelIrp(irp));
    EXPECT_TRUE(owner.Done());
    EXPECT_EQ(irp->IoStatus.Status, STATUS_CANCELLED);
    // The first cancel took the routine out, so there is none left to run. The packet may still be
    // touched because the test has not freed it.
    EXPECT_FALSE(IoCancelIrp(irp));
    m_Host.io().FreeIrp(irp);
}

TEST_F(TwoLevels, ABuiltRequestReportsUnlessItFailedAtOnce) {
    struct Case {
        bool pending;
        NTSTATUS status;
        bool reported;
    };
    for (const Case& c :
         {Case{false, STATUS_SUCCESS, true}, Case{false, STATUS_UNSUCCESSFUL, false},
          Case{true, STATUS_UNSUCCESSFUL, true}}) {
        PIRP held = nullptr;
        lowerDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
            if (!c.pending) return Complete(irp, c.status);
            IoMarkIrpPending(irp);
            held = irp;
            return STATUS_PENDING;
        };
        KEVENT event;
        KeInitializeEvent(&event, NotificationEvent, FALSE);
        // Starting values that a report would overwrite, so an untouched block still reads
        // STATUS_PENDING.
        IO_STATUS_BLOCK status{STATUS_PENDING, 99};
        PIRP irp = IoBuildDeviceIoControlRequest(0x220003, m_Lower, nullptr, 0, nullptr, 0, TRUE,
                                                 &event, &status);
        ASSERT_NE(irp, nullptr);
        EXPECT_EQ(IoGetNextIrpStackLocation(irp)->MajorFunction, IRP_MJ_INTERNAL_DEVICE_CONTROL);
        // The host frees a built request once it completes, so the packet is neither used nor
        // freed after this, as the block count at the end confirms.
        IoCallDriver(m_Lower, irp);
        if (c.pending) Complete(held, c.status);
        // A failure before the call returns is told by the return value alone: event and status
        // block stay untouched. The same failure after pending is reported through both.
        EXPECT_EQ(event.SignalState != 0, c.reported);
        EXPECT_EQ(status.Status, c.reported ? c.status : STATUS_PENDING);
    }
    EXPECT_EQ(m_Host.pool().OutstandingBlocks(), 2u) << "only the two devices";
}

TEST_F(TwoLevels, PowerRequestsOfAKindWaitForTheNextToBeStarted) {
    std::vector<PIRP> arrived;
    // Atomic because the second request is dispatched from the worker thread.
    std::atomic<int> calls{0};
    upperDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
        ++calls;
        IoMarkIrpPending(irp);
        arrived.push_back(irp);
        return STATUS_PENDING;
    };
    auto systemSet = [&](WaitingOwner& owner) {
        PIRP irp = m_Host.io().AllocateIrp(m_Upper->StackSize, Pool::Origin::Host);
        PIO_STACK_LOCATION next = IoGetNextIrpStackLocation(irp);
        next->MajorFunction = IRP_MJ_POWER;
        next->MinorFunction = IRP_MN_SET_POWER;
        next->Parameters.Power.Type = SystemPowerState;
        irp->Owner = &owner;
        return irp;
    };
    WaitingOwner first, second;
    PIRP a = systemSet(first);
    PIRP b = systemSet(second);
    EXPECT_EQ(PoCallDriver(m_Upper, a), STATUS_PENDING);
    // The caller gets pending although the driver has not seen this request: it waits in the power
    // manager behind the first of its kind.
    EXPECT_EQ(PoCallDriver(m_Upper, b), STATUS_PENDING);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(m_Host.power().QueuedRequests(), 1);
    // This call, not the completion of the first request, lets the second go. It is made while the
    // first is still pending.
    PoStartNextPowerIrp(a);
    // The second request is handed over by the worker, so the count and `arrived[1]` are only
    // reliable after the drain.
    m_Host.work().Drain();
    EXPECT_EQ(calls.load(), 2);
    Complete(arrived[0], STATUS_SUCCESS);
    // Needed for the last request too, even with nothing queued behind it, and before it is
    // completed.
    PoStartNextPowerIrp(arrived[1]);
    Complete(arrived[1], STATUS_SUCCESS);
    EXPECT_TRUE(first.Done());
    EXPECT_TRUE(second.Done());
    m_Host.io().FreeIrp(a);
    m_Host.io().FreeIrp(b);
}

TEST_F(TwoLevels, APowerRequestSentWithIoCallDriverBreaksTheRules) {
    upperDispatch = [&](PDEVICE_OBJECT, PIRP irp) {
        // The driver does its own part properly, which leaves the way the request was sent as the
        // only broken rule.
        PoStartNextPowerIrp(irp);
        return Complete(irp, STATUS_SUCCESS);
    };
    WaitingOwner owner;
    PIRP irp = NewIrp(owner);
    IoGetNextIrpStackLocation(irp)->MajorFunction = IRP_MJ_POWER;
    IoCallDriver(m_Upper, irp);
    m_Host.io().FreeIrp(irp);
    // Taking the violations also empties the host's list, which TearDown expects.
    std::vector<std::string> broken = m_Host.TakeViolations();
    ASSERT_EQ(broken.size(), 1u);
    EXPECT_NE(broken[0].find("PoCallDriver"), std::string::npos);
}

}  // namespace
}  // namespace kvo::usbhost::testing
