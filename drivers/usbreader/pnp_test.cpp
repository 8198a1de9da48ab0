// Plug and play: the state table, removals of every kind, refusals on the
// first edition of Windows 98, start failures and the capabilities.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/reader_rig.h"
#include "platform/usbhost/dispatcher.h"
#include "platform/usbhost/wide_text.h"

namespace usbreader::testing {
namespace {

using kvo::usbhost::ConfigurationBuilder;
using kvo::usbhost::Wide;
using namespace std::chrono_literals;

// Counts over the reader's whole record of requests, so the result grows through a test and is not
// the number since the last call.
int SelectConfigurations(SimulatedReader& reader) {
    int count = 0;
    for (const auto& urb : reader.Urbs())
        count += urb.function == URB_FUNCTION_SELECT_CONFIGURATION;
    return count;
}

// One simulated reader connected to a rig but not started, so a test can send each Plug and Play
// request itself and look at the state in between. It holds a reference to the rig, which must
// outlive it.
class Stack {
  public:
    Stack(ReaderRig& rig, const std::string& build, const ReaderModel& model)
        : m_Rig(rig), m_Reader(std::make_shared<SimulatedReader>(model)) {
        m_Pdo = rig.host().pnp().Connect(m_Reader, build);
        // Looked up once. State() and fdo() go on using this pointer, so after a removal a test
        // has to ask rig.Fdo() instead, which then gives null.
        m_Fdo = rig.Fdo(m_Pdo);
    }
    // Gives the final status of the request. What the driver's dispatch routine itself returned,
    // possibly STATUS_PENDING, comes from LastDispatchReturn().
    NTSTATUS Send(UCHAR minor) { return m_Rig.host().pnp().Send(m_Pdo, minor); }
    LONG State() const { return Extension(m_Fdo)->PnpState; }
    PDEVICE_OBJECT pdo() const { return m_Pdo; }
    PDEVICE_OBJECT fdo() const { return m_Fdo; }
    SimulatedReader& reader() { return *m_Reader; }

  private:
    ReaderRig& m_Rig;
    std::shared_ptr<SimulatedReader> m_Reader;
    PDEVICE_OBJECT m_Pdo;
    PDEVICE_OBJECT m_Fdo;
};

// Walks one device through starts, stops, queries and cancels, checking the state and the running
// count of select-configuration requests after each step. The order of the rows matters, since
// each begins in the state the previous one left.
TEST(PnpStates, FollowTheStateTable) {
    ReaderRig rig(DefaultConfig());
    Stack stack(rig, "orvanetrx", ReaderModel::Trx());
    EXPECT_EQ(stack.State(), kStopped);
    struct Step {
        UCHAR minor;
        LONG state;
        int selects;  // select-configuration requests sent so far: starts and deconfigurations
    };
    // A start adds one select, and so does a stop from kWorking: start 2, stop 3, start 4. Queries
    // and cancels add none. The two remove cancels differ because the state saved by the query
    // differs: kWorking the first time, kStopped the second.
    const Step steps[] = {
        {IRP_MN_START_DEVICE, kWorking, 1},
        {IRP_MN_QUERY_STOP_DEVICE, kStopPending, 1},
        {IRP_MN_CANCEL_STOP_DEVICE, kWorking, 1},
        {IRP_MN_QUERY_STOP_DEVICE, kStopPending, 1},
        // Not working: stopped without deconfiguring.
        {IRP_MN_STOP_DEVICE, kStopped, 1},
        {IRP_MN_START_DEVICE, kWorking, 2},
        {IRP_MN_STOP_DEVICE, kStopped, 3},
        {IRP_MN_START_DEVICE, kWorking, 4},
        {IRP_MN_QUERY_REMOVE_DEVICE, kRemovePending, 4},
        {IRP_MN_CANCEL_REMOVE_DEVICE, kWorking, 4},
        {IRP_MN_STOP_DEVICE, kStopped, 5},
        {IRP_MN_QUERY_REMOVE_DEVICE, kRemovePending, 5},
        {IRP_MN_CANCEL_REMOVE_DEVICE, kStopped, 5},
        {IRP_MN_START_DEVICE, kWorking, 6},
        {IRP_MN_SURPRISE_REMOVAL, kSurpriseRemoved, 6},
    };
    for (const Step& s : steps) {
        EXPECT_EQ(stack.Send(s.minor), STATUS_SUCCESS) << int(s.minor);
        EXPECT_EQ(stack.State(), s.state) << int(s.minor);
        EXPECT_EQ(SelectConfigurations(stack.reader()), s.selects) << int(s.minor);
    }
    EXPECT_EQ(stack.reader().ConfigurationValue(), 1) << "surprise removal does not deconfigure";
    // The surprise removal left the device object in place; this request deletes it, so its name
    // and the rig's lookup are both gone afterwards.
    EXPECT_EQ(stack.Send(IRP_MN_REMOVE_DEVICE), STATUS_SUCCESS);
    EXPECT_FALSE(rig.host().io().NameExists(u"\\Device\\ORVANE_TRX-0"));
    EXPECT_EQ(rig.Fdo(stack.pdo()), nullptr);
}

TEST(PnpStates, CancelsOutsideTheirPendingStatesPassDownWithoutWaiting) {
    ReaderRig rig(DefaultConfig());
    Stack stack(rig, "ovtrxx64", ReaderModel::Trx());
    // The bus now answers Plug and Play requests late. That makes the two paths distinguishable: a
    // request passed down returns STATUS_PENDING, while one the driver waits for returns its final
    // status.
    rig.host().bus().Behaviour(stack.pdo()).completePnpLater = true;
    EXPECT_EQ(stack.Send(IRP_MN_QUERY_STOP_DEVICE), STATUS_SUCCESS);
    // The device was never started, and HandleQueryStop moves to kStopPending from kWorking alone.
    EXPECT_EQ(stack.State(), kStopped);
    EXPECT_EQ(stack.Send(IRP_MN_CANCEL_STOP_DEVICE), STATUS_SUCCESS);
    // Passed down: the bus's pending answer came straight back up.
    EXPECT_EQ(rig.host().pnp().LastDispatchReturn(), STATUS_PENDING);
    EXPECT_EQ(stack.Send(IRP_MN_CANCEL_REMOVE_DEVICE), STATUS_SUCCESS);
    EXPECT_EQ(rig.host().pnp().LastDispatchReturn(), STATUS_PENDING);
    EXPECT_EQ(stack.State(), kStopped);
    // In its pending state a cancel is waited for and completed by the driver.
    stack.Send(IRP_MN_START_DEVICE);
    stack.Send(IRP_MN_QUERY_STOP_DEVICE);
    EXPECT_EQ(stack.Send(IRP_MN_CANCEL_STOP_DEVICE), STATUS_SUCCESS);
    // The bus is still answering late, but ForwardAndWait sat out the delay, so the dispatch
    // routine returns the final status.
    EXPECT_EQ(rig.host().pnp().LastDispatchReturn(), STATUS_SUCCESS);
    EXPECT_EQ(stack.State(), kWorking);
}

TEST(PnpStates, ACancelThatFailsBelowKeepsThePendingState) {
    ReaderRig rig(DefaultConfig());
    Stack stack(rig, "ovvkax64", ReaderModel::Vka2());
    stack.Send(IRP_MN_START_DEVICE);
    // Just the cancel fails at the bus; the query before it succeeds and moves the state to
    // kRemovePending.
    rig.host().bus().Behaviour(stack.pdo()).pnpStatus[IRP_MN_CANCEL_REMOVE_DEVICE] =
        STATUS_UNSUCCESSFUL;
    stack.Send(IRP_MN_QUERY_REMOVE_DEVICE);
    EXPECT_EQ(stack.Send(IRP_MN_CANCEL_REMOVE_DEVICE), STATUS_UNSUCCESSFUL);
    // HandleCancelRemove restores the saved state on success alone, so the device still counts as
    // about to be removed.
    EXPECT_EQ(stack.State(), kRemovePending);
}

// A refusal needs three things at once: an x86 build, the Windows 98 setting and an open handle.
// The rows after the first two each take one away and expect success.
TEST(QueryRemove, TheFirstWindows98RefusesItWithAnOpenHandleOnX86Only) {
    struct Case {
        const char* build;
        bool windows98;
        bool handleOpen;
        NTSTATUS expected;
    };
    const Case cases[] = {
        {"orvanetrx", true, true, STATUS_DEVICE_BUSY},
        {"orvanevka2", true, true, STATUS_DEVICE_BUSY},
        {"orvanetrx", true, false, STATUS_SUCCESS},
        {"orvanetrx", false, true, STATUS_SUCCESS},
        {"ovtrxx64", true, true, STATUS_SUCCESS},
        {"ovvkax64", true, true, STATUS_SUCCESS},
    };
    for (const Case& c : cases) {
        ReaderRig rig(c.windows98 ? Windows98Config() : DefaultConfig());
        bool vka2 = std::string(c.build).find("vka") != std::string::npos;
        PDEVICE_OBJECT pdo = rig.Plug(c.build, vka2 ? ReaderModel::Vka2() : ReaderModel::Trx());
        // The handle has to stay open through the query although the result is dropped here;
        // otherwise ReferenceCount would be zero and the busy rows would succeed.
        if (c.handleOpen) rig.Open(vka2 ? "ORVANE_VKA2" : "ORVANE_TRX");
        EXPECT_EQ(rig.host().pnp().Send(pdo, IRP_MN_QUERY_REMOVE_DEVICE), c.expected) << c.build;
        LONG state = Extension(rig.Fdo(pdo))->PnpState;
        // A refusal must leave the state at kWorking, which also shows that Plug starts the
        // device, unlike Connect.
        EXPECT_EQ(state, c.expected == STATUS_DEVICE_BUSY ? kWorking : kRemovePending) << c.build;
        // Where the query was accepted, this brings back kWorking. Where it was refused nothing is
        // pending, so the cancel passes straight down.
        rig.host().pnp().Send(pdo, IRP_MN_CANCEL_REMOVE_DEVICE);
    }
}

// Follows an unplug with a handle open. The surprise removal comes at once and disables the
// interface, while the removal proper, with the deletion of names and the unloading, waits for the
// handle to close.
TEST(Removal, SurpriseThenRemovalWaitsForTheLastHandle) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("orvanevka2", ReaderModel::Vka2());
    UserHandle h = rig.Open("ORVANE_VKA2");
    ASSERT_EQ(rig.host().user().InterfacePaths(GUID_VKA2_PNP_NOTIFY).size(), 1u);
    rig.host().pnp().Unplug(pdo);
    // Disabled, not yet freed.
    EXPECT_TRUE(rig.host().user().InterfacePaths(GUID_VKA2_PNP_NOTIFY).empty());
    // HandleSurpriseRemoval disables the interface but keeps its record; DeregisterAllInterfaces
    // runs later, in HandleRemoveDevice.
    EXPECT_EQ(rig.host().io().RegisteredInterfaces(pdo).size(), 1u);
    // This request returns the device's state in the first output byte and needs no reader, so it
    // still succeeds after the unplug.
    Reply state = rig.Ioctl(h, 0x22208C, 4);
    EXPECT_EQ(state.status, STATUS_SUCCESS);
    EXPECT_EQ(state.output[0], kSurpriseRemoved);
    // The reader is gone: its requests fail, the driver still answers.
    EXPECT_EQ(rig.Ioctl(h, 0x222059, {1, 2, 0, 0, 2, 0, 0, 0, 0, 0}, 4).status,
              STATUS_DEVICE_NOT_CONNECTED);
    // Pending work is allowed to finish first, so that finding the driver still loaded means the
    // open handle keeps it there and not that the unload was merely late.
    rig.host().Settle();
    EXPECT_NE(rig.host().drivers().Find("orvanevka2"), nullptr) << "its device is still open";
    rig.host().user().Close(h);
    EXPECT_FALSE(rig.host().io().NameExists(u"\\Device\\ORVANE_VKA2-0"));
    EXPECT_FALSE(rig.host().io().LinkExists(u"\\DosDevices\\ORVANE_VKA2-0"));
    rig.host().Settle();
    EXPECT_EQ(rig.host().drivers().Find("orvanevka2"), nullptr) << "unloaded at the last close";
    EXPECT_EQ(rig.host().drivers().Unloads("orvanevka2"), 1);
    // The link was deleted with the device, so the old path no longer leads anywhere.
    EXPECT_EQ(rig.host().user().Open(DosPath("ORVANE_VKA2", 0)).status,
              STATUS_OBJECT_NAME_NOT_FOUND);
}

// A transfer without data holds the remove lock on one thread while another ejects the device.
// HandleRemoveDevice drops its two holds but has to wait on RemoveEvent until the transfer drops
// its own.
TEST(Removal, WaitsWhileARequestOnAnotherThreadHoldsTheRemoveLock) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovtrxx64", ReaderModel::Trx());
    UserHandle h = rig.Open("ORVANE_TRX");
    auto& dispatcher = rig.host().dispatcher();
    auto transfer = std::async(std::launch::async,
                               [&] { return rig.Ioctl(h, 0x222051, ReaderRig::Index(0), 8); });
    while (rig.Reader(pdo).HeldTransfers() == 0) std::this_thread::sleep_for(1ms);
    auto ejected = std::async(std::launch::async, [&] { return rig.host().pnp().Eject(pdo); });
    // The transfer's wait and the removal's wait for the remove lock.
    ASSERT_TRUE(dispatcher.AwaitBlockedWaits(2, 10s));
    // By now both threads are known to be blocked, so a short timeout is enough to show that the
    // removal has not finished.
    EXPECT_EQ(ejected.wait_for(50ms), std::future_status::timeout);
    EXPECT_TRUE(rig.host().io().NameExists(u"\\Device\\ORVANE_TRX-0"));
    // The data completes the transfer, whose release of the lock in turn lets the removal go on.
    rig.Reader(pdo).QueueInData(0x81, {7, 7});
    EXPECT_EQ(transfer.get().status, STATUS_SUCCESS);
    EXPECT_EQ(ejected.get(), STATUS_SUCCESS);
    EXPECT_FALSE(rig.host().io().NameExists(u"\\Device\\ORVANE_TRX-0"));
    // The handle outlives the device: its requests find it being deleted.
    Reply after = rig.Ioctl(h, 0x22208C, 4);
    EXPECT_EQ(after.status, STATUS_DELETE_PENDING);
    EXPECT_EQ(after.information, 0u);
    EXPECT_EQ(rig.Fdo(pdo), nullptr);
}

// The link is made when the device is added, not when it starts, so a removal straight from
// kStopped has to delete it as well.
TEST(Removal, OfAReaderNeverStartedStillDeletesItsLink) {
    ReaderRig rig(DefaultConfig());
    auto reader = std::make_shared<SimulatedReader>(ReaderModel::Trx());
    PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, "orvanetrx");
    EXPECT_TRUE(rig.host().io().LinkExists(u"\\DosDevices\\ORVANE_TRX-0"));
    rig.host().pnp().Unplug(pdo);
    EXPECT_FALSE(rig.host().io().LinkExists(u"\\DosDevices\\ORVANE_TRX-0"));
    EXPECT_FALSE(rig.host().io().NameExists(u"\\Device\\ORVANE_TRX-0"));
}

// HandleStartDevice returns before StartDevice and EnableAllInterfaces when the bus fails the
// start, hence no requests to the reader and no interface path. The next test covers a failure
// after that point.
TEST(Start, AFailureBelowCompletesWithItsStatusAndChangesNothing) {
    ReaderRig rig(DefaultConfig());
    Stack stack(rig, "orvanevka2", ReaderModel::Vka2());
    rig.host().bus().Behaviour(stack.pdo()).pnpStatus[IRP_MN_START_DEVICE] =
        STATUS_INSUFFICIENT_RESOURCES;
    EXPECT_EQ(stack.Send(IRP_MN_START_DEVICE), STATUS_INSUFFICIENT_RESOURCES);
    EXPECT_EQ(stack.State(), kStopped);
    EXPECT_TRUE(stack.reader().Urbs().empty());
    EXPECT_TRUE(rig.host().user().InterfacePaths(GUID_VKA2_PNP_NOTIFY).empty());
}

TEST(Start, AFailureInTheDriverStillEnablesTheInterfaces) {
    ReaderModel noInterface = ReaderModel::Trx();
    // This configuration holds an extra descriptor but no interface, so it can be read and the
    // start fails later, with a different status.
    noInterface.configuration = ConfigurationBuilder().Extra(0x41, 20).Build();
    struct Case {
        const char* what;
        ReaderModel model;
        // Requests the reader still answers before it disconnects. With 0 the device descriptor
        // already fails; with 1 that read succeeds and the configuration read fails; -1 leaves the
        // reader connected.
        int urbsBeforeGone;
        NTSTATUS expected;
    };
    const Case cases[] = {
        {"device descriptor unreadable", ReaderModel::Trx(), 0, STATUS_DEVICE_NOT_CONNECTED},
        {"configuration unreadable", ReaderModel::Trx(), 1, STATUS_DEVICE_NOT_CONNECTED},
        {"no interface", noInterface, -1, STATUS_UNSUCCESSFUL},
    };
    for (const Case& c : cases) {
        ReaderRig rig(DefaultConfig());
        Stack stack(rig, "orvanetrx", c.model);
        if (c.urbsBeforeGone >= 0) stack.reader().DisconnectAfter(c.urbsBeforeGone);
        EXPECT_EQ(stack.Send(IRP_MN_START_DEVICE), c.expected) << c.what;
        EXPECT_EQ(stack.State(), kStopped) << c.what;
        // The state stayed at kStopped, yet the interface can be found, because it is enabled
        // whatever StartDevice returned.
        EXPECT_EQ(rig.host().user().InterfacePaths(GUID_TRX_PNP_NOTIFY).size(), 1u) << c.what;
    }
}

TEST(Capabilities, AreKeptWithSurpriseRemovalAllowed) {
    ReaderRig rig(DefaultConfig());
    Stack stack(rig, "ovvkax64", ReaderModel::Vka2());
    stack.Send(IRP_MN_START_DEVICE);
    DEVICE_CAPABILITIES caps;
    // The last argument is the version put into the structure; 1 takes the path that waits for the
    // bus and keeps a copy.
    EXPECT_EQ(rig.host().pnp().QueryCapabilities(stack.pdo(), &caps, 1), STATUS_SUCCESS);
    EXPECT_EQ(caps.SurpriseRemovalOK, 1u);
    PDEVICE_EXTENSION pdx = Extension(stack.fdo());
    EXPECT_EQ(pdx->Capabilities.SurpriseRemovalOK, 1u);
    // The power states come from the bus, so finding them in the kept copy shows that it was taken
    // after the answer arrived.
    EXPECT_EQ(pdx->Capabilities.DeviceState[PowerSystemSleeping3], PowerDeviceD2);
    EXPECT_EQ(pdx->Capabilities.DeviceState[PowerSystemHibernate], PowerDeviceD3);
}

// With version 0 the driver neither sets SurpriseRemovalOK nor keeps a copy, so the caller sees
// the bus's power states alone and the Size in the extension stays 0.
TEST(Capabilities, OfVersionZeroPassDownUntouched) {
    ReaderRig rig(DefaultConfig());
    Stack stack(rig, "orvanevka2", ReaderModel::Vka2());
    DEVICE_CAPABILITIES caps;
    EXPECT_EQ(rig.host().pnp().QueryCapabilities(stack.pdo(), &caps, 0), STATUS_SUCCESS);
    EXPECT_EQ(caps.SurpriseRemovalOK, 0u);
    EXPECT_EQ(caps.DeviceState[PowerSystemSleeping3], PowerDeviceD2);
    EXPECT_EQ(Extension(stack.fdo())->Capabilities.Size, 0u);
}

TEST(OtherRequests, PassToTheBusUnchanged) {
    ReaderRig rig(DefaultConfig());
    Stack stack(rig, "ovtrxx64", ReaderModel::Trx());
    // The first two minors fall on filler rows of the handler table. 0x18 is 24, one past its last
    // row, and so tests the range check in DispatchPnp.
    for (UCHAR minor :
         {IRP_MN_QUERY_DEVICE_RELATIONS, IRP_MN_QUERY_PNP_DEVICE_STATE, UCHAR{0x18}}) {
        // The driver leaves the request's status alone here, so the caller gets the refusal
        // unchanged.
        EXPECT_EQ(stack.Send(minor), STATUS_NOT_SUPPORTED) << int(minor);
        EXPECT_EQ(rig.host().bus().PnpSeen(stack.pdo()).back(), minor);
    }
}

// Running out of pool while registering the interface must not fail the add. The start then has no
// record to enable, and the device works without an interface path.
TEST(Interfaces, WithoutPoolTheDeviceIsAddedWithNone) {
    ReaderRig rig(DefaultConfig());
    // Device object, its link, then the interface record.
    rig.host().pool().FailAllocationNumber(3);
    auto reader = std::make_shared<SimulatedReader>(ReaderModel::Trx());
    PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, "ovtrxx64");
    EXPECT_EQ(rig.host().pnp().AddStatus(pdo), STATUS_SUCCESS);
    EXPECT_TRUE(rig.host().io().RegisteredInterfaces(pdo).empty());
    EXPECT_EQ(rig.host().pnp().Start(pdo), STATUS_SUCCESS);
    EXPECT_TRUE(rig.host().user().InterfacePaths(GUID_TRX_PNP_NOTIFY).empty());
    // Opening by name goes through the device's link, which does not depend on the interface
    // record.
    rig.Open("ORVANE_TRX");
}

// Runs the DriverEntry linked into this test as a driver of its own, so that the tests can call
// the driver's internal functions directly on the extension that the same code set up.
class WhiteBox : public ::testing::Test {
  protected:
    void SetUp() override {
        m_Rig = std::make_unique<ReaderRig>(DefaultConfig());
        // Has to come before Plug, which finds the driver by this name.
        m_Rig->host().drivers().AddBuiltIn("whitebox", DriverEntry);
        m_Pdo = m_Rig->Plug("whitebox", ReaderModel::Trx());
    }
    std::unique_ptr<ReaderRig> m_Rig;
    PDEVICE_OBJECT m_Pdo = nullptr;
};

TEST_F(WhiteBox, RegisteringAGuidTwiceIsRefusedAndLeavesOneRecord) {
    PDEVICE_EXTENSION pdx = Extension(m_Rig->Fdo(m_Pdo));
    // Adding the device has already registered this GUID, so a first call from the test is already
    // the duplicate.
    EXPECT_EQ(RegisterInterface(pdx, &GUID_TRX_PNP_NOTIFY), STATUS_INVALID_PARAMETER);
    int records = 0;
    // The list is circular and its head carries no record, so the walk ends on coming back to the
    // head; an empty list would count 0.
    for (PLIST_ENTRY e = pdx->InterfaceList.Flink; e != &pdx->InterfaceList; e = e->Flink)
        ++records;
    EXPECT_EQ(records, 1);
    EXPECT_NE(FindInterfaceRecord(pdx, &GUID_TRX_PNP_NOTIFY), nullptr);
    // Another class is a second record, freed with the first at removal.
    EXPECT_EQ(RegisterInterface(pdx, &GUID_VKA2_PNP_NOTIFY), STATUS_SUCCESS);
    EXPECT_EQ(m_Rig->host().io().RegisteredInterfaces(m_Pdo).size(), 2u);
}

}  // namespace
}  // namespace usbreader::testing

namespace usbreader::testing {
namespace {

// Restarts a working device three times and checks that the pool does not grow: what a start
// allocates has to be released before or during the next one.
TEST(Rebalance, ARestartReplacesTheCopiesTheLastStartKept) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovtrxx64", ReaderModel::Trx());
    // Taken after Plug has started the device, so the copies from the first start are part of the
    // baseline. A leak of one block per restart would show as blocks + 3.
    size_t blocks = rig.host().pool().OutstandingBlocks();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(rig.host().pnp().Rebalance(pdo), STATUS_SUCCESS);
    EXPECT_EQ(rig.host().pool().OutstandingBlocks(), blocks);
    EXPECT_EQ(Extension(rig.Fdo(pdo))->PnpState, kWorking);
    // The device still has to answer after the restarts, which would fail if a copy had been freed
    // but not replaced.
    EXPECT_EQ(rig.Ioctl(rig.Open("ORVANE_TRX"), 0x222000, 256).status, STATUS_SUCCESS);
}

}  // namespace
}  // namespace usbreader::testing
