// What goes down the USB stack: the start sequence, configuration reads,
// stalls, transfers that never complete, late completions and the pipe
// request's size on old systems.

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/reader_rig.h"
#include "platform/usbhost/dispatcher.h"

namespace usbreader::testing {
namespace {

using kvo::usbhost::ConfigurationBuilder;
using kvo::usbhost::UrbRecord;
using namespace std::chrono_literals;

// The dispatcher's clock counts in units of 100 ns.
constexpr LONGLONG kTicksPerSecond = 10'000'000;

// Keeps the order in which the requests were recorded, so tests can compare sequences and index
// the result.
std::vector<UrbRecord> Only(const std::vector<UrbRecord>& urbs, USHORT function) {
    std::vector<UrbRecord> chosen;
    for (const UrbRecord& u : urbs) {
        if (u.function == function) chosen.push_back(u);
    }
    return chosen;
}

// Descriptor requests record the length asked for as their transfer length.
std::vector<ULONG> DescriptorLengths(SimulatedReader& reader) {
    std::vector<ULONG> lengths;
    // Device and configuration reads share this function code, so their lengths appear together,
    // in order.
    for (const UrbRecord& u : Only(reader.Urbs(), URB_FUNCTION_GET_DESCRIPTOR_FROM_DEVICE)) {
        lengths.push_back(u.transferLength);
    }
    return lengths;
}

// A start sends four requests: the device descriptor (18 bytes), the head of the configuration
// (9), the whole set with 16 bytes of slack, and the selection of the configuration. Each build
// gets its own rig, so no requests carry over.
TEST(StartSequence, ReadsDescriptorsAndSelectsTheFirstInterface) {
    for (const BuildInfo& build : kBuilds) {
        ReaderRig rig(DefaultConfig());
        ReaderModel model = build.vka2 ? ReaderModel::Vka2() : ReaderModel::Trx();
        PDEVICE_OBJECT pdo = rig.Plug(build.name, model);
        SimulatedReader& reader = rig.Reader(pdo);
        std::vector<UrbRecord> urbs = reader.Urbs();
        // Fatal, because urbs[3] is indexed below.
        ASSERT_EQ(urbs.size(), 4u) << build.name;
        ULONG total = static_cast<ULONG>(model.configuration.size());
        EXPECT_EQ(DescriptorLengths(reader), (std::vector<ULONG>{18, 9, total + 16})) << build.name;
        EXPECT_EQ(urbs[3].function, URB_FUNCTION_SELECT_CONFIGURATION);
        // The pipe count is that of alternate setting 0, which the start selects. Every pipe must
        // carry the driver's own transfer limit.
        ULONG pipes = build.vka2 ? 2 : 3;
        EXPECT_EQ(urbs[3].maximumTransferSizes, std::vector<ULONG>(pipes, 0xFFFF));
        EXPECT_EQ(reader.ConfigurationValue(), 1);
        EXPECT_EQ(reader.AlternateSetting(0), 0);
        PDEVICE_EXTENSION pdx = Extension(rig.Fdo(pdo));
        ASSERT_NE(pdx->DeviceDescriptor, nullptr);
        EXPECT_EQ(pdx->DeviceDescriptor->idProduct, model.device.idProduct);
        EXPECT_NE(pdx->ConfigurationHandle, nullptr);
    }
}

// Setting 0 has two endpoints and setting 1 adds the interrupt endpoint 0x83, so choosing setting
// 1 needs a request with room for three pipes.
ReaderModel LargeVka2() {
    ReaderModel model = ReaderModel::Vka2();
    // Vendor descriptors after the interfaces take the set past 265 bytes.
    model.configuration = ConfigurationBuilder()
                              .Interface(0, 0)
                              .Endpoint(0x81, kvo::usbhost::kEndpointBulk, 64)
                              .Endpoint(0x02, kvo::usbhost::kEndpointBulk, 64)
                              .Extra(0x41, 200)
                              .Interface(0, 1)
                              .Endpoint(0x81, kvo::usbhost::kEndpointBulk, 64)
                              .Endpoint(0x02, kvo::usbhost::kEndpointBulk, 64)
                              .Endpoint(0x83, kvo::usbhost::kEndpointInterrupt, 8, 10)
                              .Extra(0x41, 120)
                              .Build();
    return model;
}

// Choosing a setting reads the configuration afresh through GetConfigDescriptor. The first buffer
// of 265 bytes is too small here, so a second read asks for exactly the announced size, without
// the slack the start adds.
TEST(SetInterfaceRead, AConfigurationOver265BytesIsReadTwice) {
    ReaderModel model = LargeVka2();
    ASSERT_GT(model.configuration.size(), 265u);
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("orvanevka2", model);
    SimulatedReader& reader = rig.Reader(pdo);
    // The start has already read descriptors; only those after this count belong to the control
    // call.
    size_t before = DescriptorLengths(reader).size();
    UserHandle h = rig.Open("ORVANE_VKA2");
    // The two input bytes are the interface number, 0, and the alternate setting, 1.
    EXPECT_EQ(rig.Ioctl(h, 0x222040, {0, 1}, 0).status, STATUS_SUCCESS);
    std::vector<ULONG> lengths = DescriptorLengths(reader);
    ASSERT_EQ(lengths.size(), before + 2);
    EXPECT_EQ(lengths[before], 265u);
    EXPECT_EQ(lengths[before + 1], model.configuration.size());
    EXPECT_EQ(reader.AlternateSetting(0), 1);
    std::vector<UrbRecord> selects = Only(reader.Urbs(), URB_FUNCTION_SELECT_INTERFACE);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0].length, SelectInterfaceRequestSize(3));
    EXPECT_EQ(selects[0].maximumTransferSizes, std::vector<ULONG>(3, 0xFFFF));
}

// The start reads the set's first 9 bytes, then as many as they announce
// (+ 16). A reader whose set grows or shrinks in between is parsed only as
// far as it was read.
TEST(StartSequence, AConfigurationThatChangesBetweenReadsIsParsedOnlyAsFarAsRead) {
    using kvo::usbhost::kEndpointBulk;
    using kvo::usbhost::kEndpointInterrupt;
    const std::vector<uint8_t> vka2 = ReaderModel::Vka2().configuration;
    // A vendor descriptor ahead of the interfaces: none of them within what was read.
    std::vector<uint8_t> interfacesBeyond = ConfigurationBuilder()
                                                .Extra(0x41, 255)
                                                .Interface(0, 0)
                                                .Endpoint(0x81, kEndpointBulk, 64)
                                                .Endpoint(0x02, kEndpointBulk, 64)
                                                .Build();
    // Here the interfaces come first: 9 bytes of head, 23 for setting 0 and 30 for setting 1 make
    // 62. Cutting the set off inside the vendor descriptor therefore still leaves setting 0 to be
    // found.
    std::vector<uint8_t> vendorAfter = ConfigurationBuilder()
                                           .Interface(0, 0)
                                           .Endpoint(0x81, kEndpointBulk, 64)
                                           .Endpoint(0x02, kEndpointBulk, 64)
                                           .Interface(0, 1)
                                           .Endpoint(0x81, kEndpointBulk, 64)
                                           .Endpoint(0x02, kEndpointBulk, 64)
                                           .Endpoint(0x83, kEndpointInterrupt, 8, 10)
                                           .Extra(0x41, 255)
                                           .Build();
    // The second read's length comes from the answer to the first, so it stays the same however
    // large the set is by then.
    const ULONG full = static_cast<ULONG>(vka2.size()) + 16;
    struct Case {
        const char* what;
        // Counts configuration reads from 1: the first fetches the head, the second the whole set.
        // A failure at the first ends the start there, which is why that case expects only 18 and
        // 9.
        int changesAtRead;
        std::vector<uint8_t> answer;
        NTSTATUS start;
        std::vector<ULONG> lengths;
    } cases[] = {
        {"grows, interfaces beyond", 2, interfacesBeyond, STATUS_UNSUCCESSFUL, {18, 9, full}},
        {"grows, interfaces within", 2, vendorAfter, STATUS_SUCCESS, {18, 9, full}},
        // Fewer bytes than a configuration descriptor: its total length is not known.
        {"head cut short", 1, {9, USB_CONFIGURATION_DESCRIPTOR_TYPE}, STATUS_UNSUCCESSFUL, {18, 9}},
        {"whole set cut short",
         2,
         {9, USB_CONFIGURATION_DESCRIPTOR_TYPE, 62, 0, 1},
         STATUS_UNSUCCESSFUL,
         {18, 9, full}},
    };
    // A Vka2 reader serves the TRX builds as well, since the start does not look at the product.
    for (const Case& c : cases) {
        for (const BuildInfo& build : kBuilds) {
            ReaderRig rig(DefaultConfig());
            auto reader = std::make_shared<SimulatedReader>(ReaderModel::Vka2());
            // Connect and Start are called apart, not through Plug, so that the altered answer is
            // in place before the first read and the start's status can be checked.
            PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, build.name);
            reader->AnswerConfigurationFrom(c.changesAtRead, c.answer);
            EXPECT_EQ(rig.host().pnp().Start(pdo), c.start) << c.what << ", " << build.name;
            EXPECT_EQ(DescriptorLengths(*reader), c.lengths) << c.what << ", " << build.name;
            // A start that fails on the descriptors must do so before it sends a selection to the
            // device.
            bool selected = !Only(reader->Urbs(), URB_FUNCTION_SELECT_CONFIGURATION).empty();
            EXPECT_EQ(selected, c.start == STATUS_SUCCESS) << c.what << ", " << build.name;
        }
    }
}

// The set is shorter than the 265 bytes asked for. The short transfer still holds everything
// announced, so GetConfigDescriptor returns after one read.
TEST(SetInterfaceRead, ASmallConfigurationIsReadOnce) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovvkax64", ReaderModel::Vka2());
    size_t before = DescriptorLengths(rig.Reader(pdo)).size();
    rig.Ioctl(rig.Open("ORVANE_VKA2"), 0x222040, {0, 1}, 0);
    std::vector<ULONG> lengths = DescriptorLengths(rig.Reader(pdo));
    ASSERT_EQ(lengths.size(), before + 1);
    EXPECT_EQ(lengths.back(), 265u);
}

// The transfer runs on a second thread because the call blocks until the driver gives up.
// Simulated time moves by AdvanceClock, so the five seconds pass without a real wait and the
// moment of cancelling can be checked to the tick.
TEST(UrbTimeout, AUrbThatNeverCompletesIsCancelledAfterFiveSeconds) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovtrxx64", ReaderModel::Trx());
    UserHandle h = rig.Open("ORVANE_TRX");
    auto& dispatcher = rig.host().dispatcher();
    LONGLONG start = dispatcher.Now();
    // Nothing queued on endpoint 0x81: the reader answers NAK for ever.
    auto pending = std::async(std::launch::async,
                              [&] { return rig.Ioctl(h, 0x222051, ReaderRig::Index(0), 64); });
    while (dispatcher.TimedWaits() == 0) std::this_thread::sleep_for(1ms);
    // The loop above waits until the driver's timed wait has begun. Moving the clock sooner would
    // let the five seconds count from a later start.
    dispatcher.AdvanceClock(4999ms);
    // These 50 ms are real time: they give a cancel that comes too early the chance to show
    // itself.
    EXPECT_EQ(pending.wait_for(50ms), std::future_status::timeout);
    EXPECT_EQ(rig.Reader(pdo).HeldTransfers(), 1);
    // 4999 + 1 ms reaches the limit exactly.
    dispatcher.AdvanceClock(1ms);
    Reply r = pending.get();
    EXPECT_EQ(r.status, STATUS_CANCELLED);
    EXPECT_EQ(r.information, 0u);
    ASSERT_EQ(rig.Reader(pdo).CancelTimes().size(), 1u);
    // 5 * 10,000,000 = 50,000,000 ticks between the request and its cancelling.
    EXPECT_EQ(rig.Reader(pdo).CancelTimes()[0] - start, 5 * kTicksPerSecond);
    // The transfer's own status says only that it was cancelled; this code fetches the USBD status
    // behind it, as four bytes.
    Reply last = rig.Ioctl(h, 0x22205C, 4);
    ULONG status;
    std::memcpy(&status, last.output.data(), 4);
    EXPECT_EQ(status, static_cast<ULONG>(USBD_STATUS_CANCELED));
}

// The counterpart to the timeout: data that comes after 3 of the 5 seconds ends the wait normally.
// Six bytes for a request of 16 are a success, and information gives the true count.
TEST(LateCompletion, AWaitingTransferCompletesWhenDataArrives) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("orvanevka2", ReaderModel::Vka2());
    UserHandle h = rig.Open("ORVANE_VKA2");
    auto& dispatcher = rig.host().dispatcher();
    auto pending = std::async(std::launch::async,
                              [&] { return rig.Ioctl(h, 0x22204E, ReaderRig::Index(0), 16); });
    while (rig.Reader(pdo).HeldTransfers() == 0) std::this_thread::sleep_for(1ms);
    // The reader already holds the transfer here, so the data meets a waiting request and not one
    // still on its way.
    dispatcher.AdvanceClock(3s);
    rig.Reader(pdo).QueueInData(0x81, {1, 2, 3, 4, 5, 6});
    Reply r = pending.get();
    EXPECT_EQ(r.status, STATUS_SUCCESS);
    EXPECT_EQ(r.information, 6u);
    // No cancel may reach the reader once the transfer has completed in time.
    EXPECT_TRUE(rig.Reader(pdo).CancelTimes().empty());
}

// A timeout would end the transfer with the same STATUS_CANCELLED, but this test does not advance
// the clock, so the abort is what ends it.
TEST(AbortPipe, EndsATransferWaitingOnTheSamePipe) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("orvanetrx", ReaderModel::Trx());
    UserHandle h = rig.Open("ORVANE_TRX");
    auto pending = std::async(std::launch::async,
                              [&] { return rig.Ioctl(h, 0x222051, ReaderRig::Index(2), 8); });
    while (rig.Reader(pdo).HeldTransfers() == 0) std::this_thread::sleep_for(1ms);
    // Sent on the same handle while the other thread is still inside its call: the driver must let
    // the abort through without waiting for that transfer.
    EXPECT_EQ(rig.Ioctl(h, 0x22203D, ReaderRig::Index(2), 0).status, STATUS_SUCCESS);
    EXPECT_EQ(pending.get().status, STATUS_CANCELLED);
}

// The length is checked as the reader recorded it. At USBDI 0x100 it is the structure's size less
// 4; 0x200 is the first value tested with the full size, and 0x500 keeps it.
TEST(PipeRequestSize, IsFourBytesShorterBeforeVersion0x200) {
    struct Case {
        ULONG usbdi;
        USHORT length;
    };
    for (const Case& c :
         {Case{0x100, sizeof(URB_PIPE_REQUEST) - 4}, Case{0x200, sizeof(URB_PIPE_REQUEST)},
          Case{0x500, sizeof(URB_PIPE_REQUEST)}}) {
        // The version goes into the configuration before the rig is built, so each case needs a
        // host of its own.
        HostConfig config = DefaultConfig();
        config.usbdiVersion = c.usbdi;
        ReaderRig rig(config);
        PDEVICE_OBJECT pdo = rig.Plug("ovtrxx64", ReaderModel::Trx());
        UserHandle h = rig.Open("ORVANE_TRX");
        EXPECT_EQ(rig.Ioctl(h, 0x222035, ReaderRig::Index(0), 0).status, STATUS_SUCCESS);
        EXPECT_EQ(rig.Ioctl(h, 0x22203D, ReaderRig::Index(0), 0).status, STATUS_SUCCESS);
        for (USHORT f : {URB_FUNCTION_RESET_PIPE, URB_FUNCTION_ABORT_PIPE}) {
            auto requests = Only(rig.Reader(pdo).Urbs(), f);
            // One control call of each kind was made, so each function code must appear exactly
            // once.
            ASSERT_EQ(requests.size(), 1u);
            EXPECT_EQ(requests[0].length, c.length) << std::hex << c.usbdi;
        }
    }
}

// The handle is still open and removal has not begun, so the request gets as far as the bus and
// fails there. The caller sees the stack's NTSTATUS, and the last USBD status names the cause.
TEST(TransportFailure, AGoneReaderFailsWithTheStacksStatus) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovvkax64", ReaderModel::Vka2());
    UserHandle h = rig.Open("ORVANE_VKA2");
    // Pulled out, and plug and play has not heard yet.
    rig.Reader(pdo).DisconnectAfter(0);
    Reply r = rig.Ioctl(h, 0x222059, {1, 2, 0, 0, 2, 0, 0, 0, 0, 0}, 4);
    EXPECT_EQ(r.status, STATUS_DEVICE_NOT_CONNECTED);
    Reply last = rig.Ioctl(h, 0x22205C, 4);
    ULONG status;
    std::memcpy(&status, last.output.data(), 4);
    EXPECT_EQ(status, static_cast<ULONG>(USBD_STATUS_DEVICE_GONE));
}

// The bus may finish a request inside the call or return first and complete it later. The driver
// has to wait in the second case, and callers must see the same results in both.
TEST(Completion, SynchronousAndLateAnswersOfTheBusGiveTheSameResults) {
    for (bool later : {false, true}) {
        ReaderRig rig(DefaultConfig());
        auto reader = std::make_shared<SimulatedReader>(ReaderModel::Trx());
        PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, "orvanetrx");
        // Set between Connect and Start, so that the requests of the start itself are already
        // answered in the chosen way.
        rig.host().bus().Behaviour(pdo).completeUrbsLater = later;
        rig.host().bus().Behaviour(pdo).completePnpLater = later;
        ASSERT_EQ(rig.host().pnp().Start(pdo), STATUS_SUCCESS);
        UserHandle h = rig.Open("ORVANE_TRX");
        EXPECT_EQ(rig.Ioctl(h, 0x222004, 18).information, 18u);
        // The 9 matches the fifth input byte of the call below, so that request stalls. The stall
        // must come back as a failure whether the bus answers at once or late.
        reader->StallRequest(9);
        EXPECT_EQ(rig.Ioctl(h, 0x222059, {1, 2, 0, 0, 9, 0, 0, 0, 0, 0}, 4).status,
                  STATUS_UNSUCCESSFUL);
    }
}

}  // namespace
}  // namespace usbreader::testing
