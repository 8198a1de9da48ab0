// The pipes the driver keeps for the selected interface: never more than
// the interface descriptor counts, and never more than its copy holds.

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "drivers/usbreader/driver.h"
#include "drivers/usbreader/ioctl_codes.h"
#include "drivers/usbreader/reader_rig.h"

namespace usbreader::testing {
namespace {

// `configuration` with the endpoint count of its `nth` interface
// descriptor (from 0) set to one, the endpoint descriptors left behind it.
std::vector<uint8_t> CountingOneEndpoint(std::vector<uint8_t> configuration, int nth) {
    // Steps from descriptor to descriptor by the length in byte 0. Byte 1 is the type and byte 4
    // an interface's endpoint count, so the bound of five keeps both reads inside. The type test
    // comes first, so nth falls only at interface descriptors: with 1, the first leaves it at 0
    // and the second matches.
    for (size_t at = 0; at + 5 <= configuration.size(); at += configuration[at]) {
        if (configuration[at + 1] == USB_INTERFACE_DESCRIPTOR_TYPE && nth-- == 0) {
            configuration[at + 4] = 1;
            break;
        }
    }
    return configuration;
}

// Points into the reply's own bytes, so the reply must outlive the result.
const USBD_INTERFACE_INFORMATION* Kept(const Reply& reply) {
    return reinterpret_cast<const USBD_INTERFACE_INFORMATION*>(reply.output.data());
}

// Cuts one interface's count to 1 while its other endpoint descriptors stay in place, then checks
// that pipes beyond the count appear neither in the kept record nor to the pipe codes.
TEST(InterfaceCopy, AnInterfaceCountingFewerEndpointsThanFollowItGetsOnlyThoseCounted) {
    // Setting 0 with two endpoints, setting 1 with three.
    const std::vector<uint8_t> threeEndpoints = ReaderModel::Vka2().configuration;
    struct Case {
        const char* what;
        int undercounted;   // interface descriptor counting one endpoint
        bool setAlternate;  // select setting 1 after the start
    } cases[] = {
        {"the setting chosen at the start", 0, false},
        {"a setting chosen later", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ReaderModel model = ReaderModel::Trx();
        // The Trx model borrows the Vka2 configuration because the second case needs an alternate
        // setting 1 to select.
        model.configuration = CountingOneEndpoint(threeEndpoints, c.undercounted);
        ReaderRig rig(DefaultConfig());
        PDEVICE_OBJECT pdo = rig.Plug("orvanetrx", model);
        UserHandle h = rig.Open("ORVANE_TRX");
        if (c.setAlternate) {
            ASSERT_EQ(rig.Ioctl(h, IOCTL_SET_INTERFACE, {0, 1}, 0).status, STATUS_SUCCESS);
            // The control code answers success whatever the outcome, so the reader itself is asked
            // which setting it has.
            ASSERT_EQ(rig.Reader(pdo).AlternateSetting(0), 1);
        }
        const Reply info = rig.Ioctl(h, IOCTL_GET_INTERFACE_INFO, 256);
        ASSERT_EQ(info.status, STATUS_SUCCESS);
        // The byte count is the record's Length, so it shows that the record was sized for one
        // pipe, not just labelled so.
        ASSERT_EQ(info.information, UsbdInterfaceInformationSize(1));
        EXPECT_EQ(Kept(info)->NumberOfPipes, 1u);
        EXPECT_EQ(UsbdPipe(const_cast<PUSBD_INTERFACE_INFORMATION>(Kept(info)), 0)->EndpointAddress,
                  0x81);
        // Index 1 is an endpoint that is present but not counted in both cases; index 2 is that
        // too in setting 1, and past the end of setting 0.
        for (ULONG pipe : {1u, 2u}) {
            EXPECT_EQ(rig.Ioctl(h, IOCTL_RESET_PIPE, ReaderRig::Index(pipe), 0).status,
                      STATUS_INVALID_PARAMETER)
                << pipe;
            EXPECT_EQ(rig.Ioctl(h, IOCTL_PIPE_TRANSFER_IN_DIRECT, ReaderRig::Index(pipe), 8).status,
                      STATUS_INVALID_PARAMETER)
                << pipe;
        }
    }
}

// Calls KeepInterfaceCopy directly with made-up records, whose claimed pipe count and Length
// disagree in most cases.
TEST(InterfaceCopy, KeepsNoMorePipesThanTheRecordHolds) {
    ReaderRig rig(DefaultConfig());
    PDEVICE_OBJECT pdo = rig.Plug("orvanetrx", ReaderModel::Trx());
    PDEVICE_EXTENSION pdx = Extension(rig.Fdo(pdo));
    const size_t fixed = offsetof(USBD_INTERFACE_INFORMATION, Pipes);
    // Pipes kept are the whole ones that fit after the fixed part. A length for two pipes plus 10
    // bytes, claiming 5, keeps 2, as the 10 bytes are no full pipe. A length 4 short of the fixed
    // part is raised to it, which leaves room for 0.
    struct Case {
        USHORT length;
        ULONG claimed, kept;
    } cases[] = {
        {UsbdInterfaceInformationSize(1), 3, 1},      {UsbdInterfaceInformationSize(3), 3, 3},
        {UsbdInterfaceInformationSize(2) + 10, 5, 2}, {UsbdInterfaceInformationSize(0), 2, 0},
        {static_cast<USHORT>(fixed - 4), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.length);
        // Room for five pipes is more than any length tried, so copying Length bytes stays inside
        // the vector.
        std::vector<uint8_t> record(UsbdInterfaceInformationSize(5), 0xAB);
        auto* info = reinterpret_cast<PUSBD_INTERFACE_INFORMATION>(record.data());
        info->Length = c.length;
        info->NumberOfPipes = c.claimed;
        ASSERT_TRUE(KeepInterfaceCopy(pdx, info));
        // Released at the end of each pass, so the next KeepInterfaceCopy replaces a copy that
        // this test no longer holds.
        KeptInterface kept(pdx);
        ASSERT_NE(kept.get(), nullptr);
        EXPECT_EQ(kept->NumberOfPipes, c.kept);
    }
}

}  // namespace
}  // namespace usbreader::testing
