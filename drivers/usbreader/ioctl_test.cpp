// The I/O control interface, code by code, against started TRX and VKA2 readers.

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/ioctl_codes.h"
#include "drivers/usbreader/reader_rig.h"

namespace usbreader::testing {
namespace {

using kvo::usbhost::ConfigurationBuilder;
using kvo::usbhost::kFirmwareClassStatus;
using kvo::usbhost::kFirmwareReadRegisters;
using kvo::usbhost::kFirmwareWriteRegisters;

// Lays out a VendorRequestSetup byte by byte, reserved bytes zero and words low byte first: a
// value of 0x0110 becomes 0x10, 0x01 at offsets 6 and 7.
std::vector<uint8_t> ControlSetup(UCHAR direction, UCHAR type, UCHAR recipient, UCHAR request,
                                  USHORT value, USHORT index) {
    return {direction,
            type,
            recipient,
            0,
            request,
            0,
            static_cast<uint8_t>(value),
            static_cast<uint8_t>(value >> 8),
            static_cast<uint8_t>(index),
            static_cast<uint8_t>(index >> 8)};
}

// Reads four bytes without checking, so it is meant for replies to calls that asked for at least
// four.
ULONG Long(const Reply& r) {
    ULONG value = 0;
    std::memcpy(&value, r.output.data(), sizeof value);
    return value;
}

// Gives each test a reader that is plugged in, started and opened once, for one build of the
// driver. The suite runs once per entry of kBuilds, so expectations that differ between models
// have to ask GetParam.
class StartedReader : public ::testing::TestWithParam<BuildInfo> {
  protected:
    void SetUp() override {
        // A new rig for each test, so stalls, disconnects and open handles do not carry over.
        m_Rig = std::make_unique<ReaderRig>(DefaultConfig());
        m_Model = GetParam().vka2 ? ReaderModel::Vka2() : ReaderModel::Trx();
        m_Pdo = m_Rig->Plug(GetParam().name, m_Model);
        // Has to follow Plug, since the name being opened is created when the device is added.
        m_Handle = m_Rig->Open(GetParam().baseName);
    }
    // The device and the handle belong to the rig and mean nothing once it is gone.
    void TearDown() override { m_Rig.reset(); }

    Reply Call(ULONG code, const std::vector<uint8_t>& input, ULONG outputLength) {
        return m_Rig->Ioctl(m_Handle, code, input, outputLength);
    }
    SimulatedReader& reader() { return m_Rig->Reader(m_Pdo); }
    PDEVICE_EXTENSION pdx() { return Extension(m_Rig->Fdo(m_Pdo)); }
    // Reads the extension's pointer without taking a reference, which is enough while no request
    // is running. It needs a configured reader, as the pointer is null without one.
    ULONG Pipes() { return pdx()->InterfaceInformation->NumberOfPipes; }

    std::unique_ptr<ReaderRig> m_Rig;
    ReaderModel m_Model;
    PDEVICE_OBJECT m_Pdo = nullptr;
    UserHandle m_Handle = kvo::usbhost::kInvalidHandle;
};

// Codes are written as plain numbers in this and the following tests, so a change in how
// ReaderIoctl builds them shows up as a failure.
TEST_P(StartedReader, InterfaceInformationIsTheKeptCopy) {
    USHORT length = pdx()->InterfaceInformation->Length;
    Reply r = Call(0x222000, {}, 256);
    ASSERT_EQ(r.status, STATUS_SUCCESS);
    // The buffer is larger than the record, yet only the record's own length is reported.
    ASSERT_EQ(r.information, length);
    auto* info = reinterpret_cast<PUSBD_INTERFACE_INFORMATION>(r.output.data());
    EXPECT_EQ(info->Length, length);
    EXPECT_EQ(info->InterfaceNumber, 0);
    EXPECT_EQ(info->AlternateSetting, 0);
    ULONG pipes = GetParam().vka2 ? 2 : 3;
    ASSERT_EQ(info->NumberOfPipes, pipes);
    // Shared by both models: the two-pipe one is compared with the first two entries only.
    const UCHAR endpoints[] = {0x81, 0x02, 0x83};
    for (ULONG i = 0; i < pipes; ++i) {
        EXPECT_EQ(UsbdPipe(info, i)->EndpointAddress, endpoints[i]);
        EXPECT_EQ(UsbdPipe(info, i)->MaximumTransferSize, 0xFFFFu);
        EXPECT_NE(UsbdPipe(info, i)->PipeHandle, nullptr);
    }
    // A buffer one byte short of the whole record: refused.
    EXPECT_EQ(Call(0x222000, {}, length - 1).status, STATUS_UNSUCCESSFUL);
}

// Covers exact, short, partial and empty buffers for the two descriptor reads, which treat a short
// buffer differently: one refuses it, the other fills what there is.
TEST_P(StartedReader, DescriptorReadsReportWhatTheDeviceSent) {
    Reply device = Call(0x222004, {}, 18);
    EXPECT_EQ(device.status, STATUS_SUCCESS);
    ASSERT_EQ(device.information, 18u);
    EXPECT_EQ(std::memcmp(device.output.data(), &m_Model.device, 18), 0);
    // One byte under the row's minimum, so it is refused before the device is asked.
    EXPECT_EQ(Call(0x222004, {}, 17).status, STATUS_UNSUCCESSFUL);

    // Nine bytes are the configuration descriptor's own header, which holds the total length;
    // callers commonly read it first to size the full read.
    Reply head = Call(0x222008, {}, 9);
    EXPECT_EQ(head.status, STATUS_SUCCESS);
    EXPECT_EQ(head.information, 9u);
    Reply whole = Call(0x222008, {}, 512);
    EXPECT_EQ(whole.information, m_Model.configuration.size());
    // Only the reported bytes are compared, as the reply's buffer may be longer.
    EXPECT_EQ(std::vector<uint8_t>(whole.output.begin(), whole.output.begin() + whole.information),
              m_Model.configuration);
    Reply none = Call(0x222008, {}, 0);
    EXPECT_EQ(none.status, STATUS_SUCCESS);
    EXPECT_EQ(none.information, 0u);
}

// A zero byte count is the only sign a caller gets that the device did not answer.
TEST_P(StartedReader, DescriptorReadsThatFailStillSucceedWithNothing) {
    reader().DisconnectAfter(0);
    Reply device = Call(0x222004, {}, 18);
    EXPECT_EQ(device.status, STATUS_SUCCESS);
    EXPECT_EQ(device.information, 0u);
    Reply configuration = Call(0x222008, {}, 64);
    EXPECT_EQ(configuration.status, STATUS_SUCCESS);
    EXPECT_EQ(configuration.information, 0u);
}

TEST_P(StartedReader, PortResetAndNothingSucceed) {
    // 0x222018 is IOCTL_NOTHING, which never touches the reader; 0x222031 is the port reset.
    EXPECT_EQ(Call(0x222018, {}, 0).status, STATUS_SUCCESS);
    EXPECT_EQ(Call(0x222031, {}, 0).status, STATUS_SUCCESS);
    EXPECT_EQ(reader().PortResets(), 1);
    reader().DisconnectAfter(0);
    // Sent only to make the disconnect take effect, so its reply is ignored.
    Call(0x222004, {}, 18);
    // Success whatever the outcome: the reader is gone now.
    EXPECT_EQ(Call(0x222031, {}, 0).status, STATUS_SUCCESS);
    // Still one: the second reset was answered with success but did not reach the reader.
    EXPECT_EQ(reader().PortResets(), 1);
}

// Tries the edges of the index range and inputs too short for what each code reads.
TEST_P(StartedReader, PipeIndexesAreCheckedAndShortInputRefused) {
    struct Case {
        ULONG code;
        std::vector<uint8_t> input;
        NTSTATUS expected;
    };
    // With three pipes, 0 and 2 are accepted and 3 is refused. Three bytes are one short of an
    // index; 0x222040 needs two bytes and 0x222044 four, so each is given one less.
    const std::vector<Case> cases = {
        {0x222035, ReaderRig::Index(0), STATUS_SUCCESS},
        {0x222035, ReaderRig::Index(Pipes() - 1), STATUS_SUCCESS},
        {0x222035, ReaderRig::Index(Pipes()), STATUS_INVALID_PARAMETER},
        {0x222035, {0, 0, 0}, STATUS_INVALID_PARAMETER},
        {0x222035, {}, STATUS_INVALID_PARAMETER},
        {0x22203D, ReaderRig::Index(1), STATUS_SUCCESS},
        {0x22203D, ReaderRig::Index(Pipes()), STATUS_INVALID_PARAMETER},
        {0x22203D, {1}, STATUS_INVALID_PARAMETER},
        {0x22204E, {0, 0}, STATUS_INVALID_PARAMETER},
        {0x222051, {}, STATUS_INVALID_PARAMETER},
        {0x22204E, ReaderRig::Index(Pipes()), STATUS_INVALID_PARAMETER},
        {0x222040, {0}, STATUS_INVALID_PARAMETER},
        {0x222044, {2, 0, 9}, STATUS_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        // The output length is not 0, so the string request is refused for its short input and not
        // for an empty buffer.
        EXPECT_EQ(Call(c.code, c.input, 16).status, c.expected)
            << std::hex << c.code << " with " << c.input.size() << " input bytes";
    }
}

// Follows a stall from the failed transfer through the reported error and the reset to a transfer
// that works again.
TEST_P(StartedReader, PipeResetClearsAStall) {
    // Endpoint 0x02 is pipe 1, the index used in the calls below.
    reader().Stall(0x02);
    std::vector<uint8_t> data(8, 0x5A);
    Reply stalled = Call(0x22204E, ReaderRig::Index(1), 8);
    EXPECT_EQ(stalled.status, STATUS_UNSUCCESSFUL);
    // The transfer says only that it failed; the USB status behind it comes from this code.
    EXPECT_EQ(Long(Call(0x22205C, {}, 4)), static_cast<ULONG>(USBD_STATUS_STALL_PID));
    EXPECT_EQ(Call(0x222035, ReaderRig::Index(1), 0).status, STATUS_SUCCESS);
    EXPECT_FALSE(reader().Halted(0x02));
    EXPECT_EQ(Call(0x22204E, ReaderRig::Index(1), 8).status, STATUS_SUCCESS);
}

TEST_P(StartedReader, BulkTransfersGoTheEndpointsWay) {
    // Pipe 1 is endpoint 0x02, host to device, whichever code carries it.
    for (ULONG code : {0x22204Eu, 0x222051u}) {
        std::vector<uint8_t> payload = {1, 2, 3, 4, 5};
        std::vector<uint8_t> input = ReaderRig::Index(1);
        ULONG moved = 0;
        // Called directly, not through Call, because the data to send travels in what is formally
        // the output buffer and this test has to fill it.
        NTSTATUS status = m_Rig->host().user().DeviceIoControl(m_Handle, code, input.data(), 4,
                                                               payload.data(), 5, &moved);
        EXPECT_EQ(status, STATUS_SUCCESS);
        EXPECT_EQ(moved, 5u);
    }
    auto written = reader().OutData(0x02);
    // One write for each of the two codes, so both went out on the same endpoint.
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[0], (std::vector<uint8_t>{1, 2, 3, 4, 5}));
    // Pipe 0 is endpoint 0x81, device to host; a short packet is fine.
    reader().QueueInData(0x81, {9, 8, 7});
    // Asks for 64 bytes and gets the 3 that were queued, without an error.
    Reply in = Call(0x222051, ReaderRig::Index(0), 64);
    EXPECT_EQ(in.status, STATUS_SUCCESS);
    ASSERT_EQ(in.information, 3u);
    EXPECT_EQ((std::vector<uint8_t>(in.output.begin(), in.output.begin() + 3)),
              (std::vector<uint8_t>{9, 8, 7}));
    // The short-transfer flag is expected on the writes as well as on the read; other requests,
    // such as those made at the start, are passed over.
    for (const auto& urb : reader().Urbs()) {
        if (urb.function != URB_FUNCTION_BULK_OR_INTERRUPT_TRANSFER) continue;
        EXPECT_NE(urb.transferFlags & USBD_SHORT_TRANSFER_OK, 0u);
    }
}

// The limit is the MaximumTransferSize of 0xFFFF that the kept pipes report: exactly that many
// bytes go through, and one more is refused.
TEST_P(StartedReader, TransfersUpToTheMaximumSizeAreTaken) {
    std::vector<uint8_t> big(0x10000, 0x33);
    std::vector<uint8_t> input = ReaderRig::Index(1);
    ULONG moved = 0;
    auto& user = m_Rig->host().user();
    EXPECT_EQ(user.DeviceIoControl(m_Handle, 0x22204E, input.data(), 4, big.data(), 0xFFFF, &moved),
              STATUS_SUCCESS);
    EXPECT_EQ(moved, 0xFFFFu);
    EXPECT_EQ(
        user.DeviceIoControl(m_Handle, 0x22204E, input.data(), 4, big.data(), 0x10000, &moved),
        STATUS_INVALID_PARAMETER);
}

TEST_P(StartedReader, StringDescriptors) {
    // Index 2 in English: the product name.
    Reply product = Call(0x222044, {2, 0, 0x09, 0x04}, 255);
    ASSERT_EQ(product.status, STATUS_SUCCESS);
    std::u16string name = m_Model.strings.at(2);
    // Two header bytes and two for each UTF-16 unit, with no terminator: a name of 5 units takes
    // 12 bytes.
    ASSERT_EQ(product.information, 2 + 2 * name.size());
    EXPECT_EQ(product.output[1], USB_STRING_DESCRIPTOR_TYPE);
    // The text starts after the header, low byte first.
    EXPECT_EQ(product.output[2], static_cast<uint8_t>(name[0]));
    EXPECT_EQ(Call(0x222044, {2, 0, 0x09, 0x04}, 0).status, STATUS_INVALID_PARAMETER);
    // Index 9 yields no string, so this read fails where the device and configuration reads would
    // report success with 0 bytes.
    EXPECT_EQ(Call(0x222044, {9, 0, 0x09, 0x04}, 255).status, STATUS_UNSUCCESSFUL);
}

// Writes four bytes with a vendor request and reads them back with another, then tries a class
// request and setups that must be refused.
TEST_P(StartedReader, VendorAndClassRequests) {
    std::vector<uint8_t> data = {0xDE, 0xAD, 0xBE, 0xEF};
    // Direction 0 sends to the device, type 2 is vendor and recipient 0 the device itself; 0x10
    // goes into wValue.
    std::vector<uint8_t> write = ControlSetup(0, 2, 0, kFirmwareWriteRegisters, 0x10, 0);
    ULONG moved = 0;
    ASSERT_EQ(m_Rig->host().user().DeviceIoControl(m_Handle, 0x222059, write.data(), 10,
                                                   data.data(), 4, &moved),
              STATUS_SUCCESS);
    EXPECT_EQ(moved, 4u);
    // The same wValue as the write, so the same four bytes are expected back.
    Reply read = Call(0x222059, ControlSetup(1, 2, 0, kFirmwareReadRegisters, 0x10, 0), 4);
    EXPECT_EQ(read.status, STATUS_SUCCESS);
    EXPECT_EQ(read.output, data);
    // Type 1 and recipient 1: a class request to the interface.
    Reply status = Call(0x222059, ControlSetup(1, 1, 1, kFirmwareClassStatus, 0, 0), 1);
    EXPECT_EQ(status.status, STATUS_SUCCESS);
    EXPECT_EQ(status.information, 1u);

    // The setup must be exactly ten bytes, so one less and one more are both refused.
    std::vector<uint8_t> nine = ControlSetup(1, 2, 0, kFirmwareReadRegisters, 0, 0);
    std::vector<uint8_t> eleven = nine;
    nine.pop_back();
    eleven.push_back(0);
    EXPECT_EQ(Call(0x222059, nine, 4).status, STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Call(0x222059, eleven, 4).status, STATUS_INVALID_PARAMETER);
    // Only types 1 and 2 are accepted; 3 and 0 lie on either side of them.
    EXPECT_EQ(Call(0x222059, ControlSetup(1, 3, 0, 1, 0, 0), 4).status, STATUS_INVALID_PARAMETER);
    EXPECT_EQ(Call(0x222059, ControlSetup(1, 0, 0, 1, 0, 0), 4).status, STATUS_INVALID_PARAMETER);
}

TEST_P(StartedReader, AStallFailsTheRequestAndIsReported) {
    // AddDevice starts the value at 0, so this shows that starting the reader recorded no failed
    // request.
    EXPECT_EQ(Long(Call(0x22205C, {}, 4)), 0u);
    reader().StallRequest(0x42);
    Reply stalled = Call(0x222059, ControlSetup(1, 2, 0, 0x42, 0, 0), 8);
    EXPECT_EQ(stalled.status, STATUS_UNSUCCESSFUL);
    EXPECT_EQ(stalled.information, 0u);
    Reply last = Call(0x22205C, {}, 4);
    EXPECT_EQ(last.status, STATUS_SUCCESS);
    EXPECT_EQ(last.information, 4u);
    // Reading the error through its own code does not disturb it: the status left by the stalled
    // request is still there.
    EXPECT_EQ(Long(last), static_cast<ULONG>(USBD_STATUS_STALL_PID));
    // One byte short of a ULONG, so the row's minimum refuses it.
    EXPECT_EQ(Call(0x22205C, {}, 3).status, STATUS_UNSUCCESSFUL);
}

TEST_P(StartedReader, OpenCountAndStateReports) {
    Reply state = Call(0x22208C, {}, 4);
    EXPECT_EQ(state.status, STATUS_SUCCESS);
    EXPECT_EQ(Long(state), static_cast<ULONG>(kWorking));
    EXPECT_EQ(Call(0x22208C, {}, 2).status, STATUS_UNSUCCESSFUL);
    UserHandle second = m_Rig->Open(GetParam().baseName);
    UserHandle third = m_Rig->Open(GetParam().baseName);
    // The fixture's own handle and the two opened here.
    EXPECT_EQ(Long(Call(0x222084, {}, 4)), 3u);
    m_Rig->host().user().Close(second);
    m_Rig->host().user().Close(third);
    Reply count = Call(0x222084, {}, 4);
    EXPECT_EQ(count.information, 4u);
    // Back to the fixture's handle alone, which shows that Close undoes what Create counted.
    EXPECT_EQ(Long(count), 1u);
    EXPECT_EQ(Call(0x222084, {}, 0).status, STATUS_UNSUCCESSFUL);
}

// These carry the right device type but match no row of the table. The last has method 3 and
// function 0, below the driver's range.
TEST_P(StartedReader, UnknownCodesAreInvalid) {
    for (ULONG code : {0x222010u, 0x222048u, 0x2220FCu, 0x220003u}) {
        EXPECT_EQ(Call(code, {}, 4).status, STATUS_INVALID_PARAMETER) << std::hex << code;
    }
}

// A cycled port makes the reader leave and come back as a new device, while the old one lives on
// behind its open handle.
TEST_P(StartedReader, PortCycleReplugsTheReader) {
    EXPECT_EQ(Call(0x222088, {}, 0).status, STATUS_SUCCESS);
    // Lets the removal and the new arrival run before their results are checked.
    m_Rig->host().Settle();
    // The old device is surprise-removed; this handle keeps it until closed.
    EXPECT_EQ(Long(Call(0x22208C, {}, 4)), static_cast<ULONG>(kSurpriseRemoved));
    PDEVICE_OBJECT successor = m_Rig->host().pnp().Successor(m_Pdo);
    ASSERT_NE(successor, nullptr);
    ASSERT_NE(m_Rig->Fdo(successor), nullptr);
    m_Rig->host().user().Close(m_Handle);
    // Number 1, because the old device still held number 0 when the new one was added and
    // AddDevice moved on to the next free name. Closing the old handle afterwards does not
    // renumber it.
    UserHandle fresh = m_Rig->Open(GetParam().baseName, 1);
    EXPECT_EQ(Long(m_Rig->Ioctl(fresh, 0x22208C, 4)), static_cast<ULONG>(kWorking));
}

// Names each run after its build, so a failure tells which build it concerns.
INSTANTIATE_TEST_SUITE_P(Builds, StartedReader, ::testing::ValuesIn(kBuilds),
                         [](const auto& info) { return std::string(info.param.name); });

// Uses the Vka2 model, whose setting 1 has three pipes against two in setting 0, so the pipe count
// shows that the kept copy was replaced.
TEST(SetInterface, ChoosesTheAlternateSettingAndKeepsItsPipes) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("ovvkax64", ReaderModel::Vka2());
    UserHandle h = rig.Open("ORVANE_VKA2");
    // Byte 0 is interface 0, byte 1 is setting 1.
    EXPECT_EQ(rig.Ioctl(h, 0x222040, {0, 1}, 0).status, STATUS_SUCCESS);
    EXPECT_EQ(rig.Reader(pdo).AlternateSetting(0), 1);
    Reply info = rig.Ioctl(h, 0x222000, 256);
    auto* i = reinterpret_cast<PUSBD_INTERFACE_INFORMATION>(info.output.data());
    EXPECT_EQ(i->AlternateSetting, 1);
    ASSERT_EQ(i->NumberOfPipes, 3u);
    // Index 2 exists only in the new setting.
    EXPECT_EQ(UsbdPipe(i, 2)->EndpointAddress, 0x83);
    EXPECT_EQ(UsbdPipe(i, 2)->PipeType, UsbdPipeTypeInterrupt);
    EXPECT_EQ(UsbdPipe(i, 2)->MaximumTransferSize, 0xFFFFu);
    // No such setting: still success, and nothing changes.
    EXPECT_EQ(rig.Ioctl(h, 0x222040, {0, 7}, 0).status, STATUS_SUCCESS);
    EXPECT_EQ(rig.Reader(pdo).AlternateSetting(0), 1);
}

// Transfers are for bulk and interrupt pipes. The indexes are valid here, so the pipe's type is
// the sole ground for refusal.
TEST(Transfers, AControlOrIsochronousPipeIsRefused) {
    ReaderModel model = ReaderModel::Trx();
    // Endpoint type 0 is control and 1 isochronous. The bulk endpoint comes first, which puts the
    // two to be refused at indexes 1 and 2.
    model.configuration = ConfigurationBuilder()
                              .Interface(0, 0)
                              .Endpoint(0x81, kvo::usbhost::kEndpointBulk, 64)
                              .Endpoint(0x04, 0, 64)
                              .Endpoint(0x85, 1, 64, 1)
                              .Build();
    ReaderRig rig(DefaultConfig());
    rig.Plug("orvanetrx", model);
    UserHandle h = rig.Open("ORVANE_TRX");
    EXPECT_EQ(rig.Ioctl(h, 0x22204E, ReaderRig::Index(1), 8).status, STATUS_INVALID_PARAMETER);
    EXPECT_EQ(rig.Ioctl(h, 0x22204E, ReaderRig::Index(2), 8).status, STATUS_INVALID_PARAMETER);
}

TEST(Transfers, WithoutInterfaceInformationPipeCodesFail) {
    // A reader whose configuration cannot be read starts without pipes.
    ReaderRig rig(DefaultConfig());
    auto reader = std::make_shared<SimulatedReader>(ReaderModel::Trx());
    // Connected and started in separate steps, so that the reader can be made to fail during the
    // start.
    PDEVICE_OBJECT pdo = rig.host().pnp().Connect(reader, "orvanetrx");
    reader->StallRequest(0);  // no vendor request carries 0; descriptors still answer
    // The reader answers two requests and is then gone, which breaks off the start.
    reader->DisconnectAfter(2);
    EXPECT_NE(rig.host().pnp().Send(pdo, IRP_MN_START_DEVICE), STATUS_SUCCESS);
    // Opening still works, because the name was made when the device was added and does not depend
    // on the start.
    UserHandle h = rig.Open("ORVANE_TRX");
    Reply info = rig.Ioctl(h, 0x222000, 64);
    // No information to return counts as success with 0 bytes, whereas the pipe codes below fail.
    EXPECT_EQ(info.status, STATUS_SUCCESS);
    EXPECT_EQ(info.information, 0u);
    // Index 0 would be valid on a configured reader. The answer is STATUS_UNSUCCESSFUL and not an
    // invalid parameter, since there is no pipe count to check the index against.
    EXPECT_EQ(rig.Ioctl(h, 0x222035, ReaderRig::Index(0), 0).status, STATUS_UNSUCCESSFUL);
    EXPECT_EQ(rig.Ioctl(h, 0x22203D, ReaderRig::Index(0), 0).status, STATUS_UNSUCCESSFUL);
    EXPECT_EQ(rig.Ioctl(h, 0x22204E, ReaderRig::Index(0), 4).status, STATUS_UNSUCCESSFUL);
}

}  // namespace
}  // namespace usbreader::testing
