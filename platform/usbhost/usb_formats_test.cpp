// Formats the host writes and reads: usbmon events and their pcap file,
// configuration descriptors as the USB driver interface parses and builds
// them, and the kernel's formatted text.

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/usbhost/host.h"
#include "platform/usbhost/reader_models.h"
#include "platform/usbhost/usbmon_capture.h"
#include "platform/usbhost/wide_text.h"
#include "testing/test_support.h"

namespace kvo::usbhost {
namespace {

// Copies the bytes out because a field's offset need not be aligned for T. There is no bounds
// check, so a test asserts the buffer's size before it reads. The value is taken in the machine's
// own byte order, while the encoder writes the low byte first, so the comparisons hold on a
// little-endian machine.
template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

TEST(Usbmon, AnEventIsTheSixtyFourByteHeaderAndItsData) {
    UsbmonEvent e;
    e.id = 0x1122334455667788;
    e.type = 'C';
    e.transfer = UsbTransferType::Bulk;
    e.endpoint = 0x81;
    e.device = 2;
    e.status = kUsbmonStall;
    e.length = 3;
    e.dataFollows = true;
    e.data = {7, 8, 9};
    // Splits into 12,345,678 / 10,000,000 = 1 second and 2,345,678 / 10 = 234567 microseconds; the
    // last digit, 8, is dropped by the division.
    e.time100ns = 12'345'678;  // 1.2345678 s
    std::vector<uint8_t> bytes = UsbmonRecorder::Encode(e);
    ASSERT_EQ(bytes.size(), 64u + 3);
    EXPECT_EQ(At<uint64_t>(bytes, 0), e.id);
    EXPECT_EQ(bytes[8], 'C');
    EXPECT_EQ(bytes[9], 3);
    EXPECT_EQ(bytes[10], 0x81);
    EXPECT_EQ(bytes[11], 2);
    EXPECT_EQ(At<uint16_t>(bytes, 12), 1) << "bus 1";
    EXPECT_EQ(bytes[14], '-') << "no setup";
    EXPECT_EQ(bytes[15], 0) << "data present";
    EXPECT_EQ(At<int64_t>(bytes, 16), 1);
    EXPECT_EQ(At<int32_t>(bytes, 24), 234567);
    EXPECT_EQ(At<int32_t>(bytes, 28), -32);
    // Offset 32 holds the event's length field and offset 36 the number of bytes that follow the
    // header. They agree here only because the test sets length to the size of data; the encoder
    // does not derive one from the other.
    EXPECT_EQ(At<uint32_t>(bytes, 32), 3u);
    EXPECT_EQ(At<uint32_t>(bytes, 36), 3u);
    EXPECT_EQ(bytes[64], 7);
    // Without data, the flag says which way the data would have gone.
    e.dataFollows = false;
    EXPECT_EQ(UsbmonRecorder::Encode(e)[15], '<');
    // Bit 7 is now clear, so the direction turns to host to device and the marker changes with it.
    e.endpoint = 0x02;
    EXPECT_EQ(UsbmonRecorder::Encode(e)[15], '>');
}

TEST(Usbmon, TheFileIsAPcapOfLinkType220) {
    kvo::testing::TempDir dir;
    UsbmonRecorder recorder;
    ASSERT_TRUE(recorder.Open(dir / "one.pcap"));
    UsbmonEvent e;
    e.hasSetup = true;
    recorder.Record(e);
    // Closing flushes the buffered writes; without it the read below could see a short file.
    recorder.Close();
    std::ifstream in(dir / "one.pcap", std::ios::binary);
    std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    // One file header of 24 bytes, one record header of 16 and one event of 64. A setup packet
    // adds nothing, since its eight bytes have a fixed place inside the event header.
    ASSERT_EQ(file.size(), 24u + 16 + 64);
    EXPECT_EQ(At<uint32_t>(file, 0), 0xA1B2C3D4u);
    EXPECT_EQ(At<uint32_t>(file, 20), 220u);
    EXPECT_EQ(At<uint32_t>(file, 24 + 8), 64u) << "captured length";
    EXPECT_EQ(file[24 + 16 + 14], 0) << "setup present";
}

// USBD_CreateConfigurationRequestEx and USBD_GetUSBDIVersion reach their pool and settings through
// KernelHost::Current(), so a host has to live as long as each test.
class Usbd : public ::testing::Test {
  protected:
    KernelHost m_Host{HostConfig{}};
};

TEST_F(Usbd, ParsingFindsInterfacesByNumberAndSettingAndStopsAtABrokenDescriptor) {
    // The vector is the test's own, so the byte overwritten further down does not touch the model.
    // The pointers found below point into it.
    std::vector<uint8_t> set = ReaderModel::Vka2().configuration;
    auto* c = reinterpret_cast<PUSB_CONFIGURATION_DESCRIPTOR>(set.data());
    // With -1 for all five criteria the first interface descriptor in the set matches, whatever
    // its numbers.
    PUSB_INTERFACE_DESCRIPTOR first = USBD_ParseConfigurationDescriptorEx(c, c, -1, -1, -1, -1, -1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->bAlternateSetting, 0);
    EXPECT_EQ(first->bNumEndpoints, 2);
    PUSB_INTERFACE_DESCRIPTOR alternate =
        USBD_ParseConfigurationDescriptorEx(c, c, 0, 1, -1, -1, -1);
    ASSERT_NE(alternate, nullptr);
    EXPECT_EQ(alternate->bNumEndpoints, 3);
    // Number and setting must match together: interface 0 exists but has no setting 2, and the
    // next line asks for an interface 1 that this configuration lacks.
    EXPECT_EQ(USBD_ParseConfigurationDescriptorEx(c, c, 0, 2, -1, -1, -1), nullptr);
    EXPECT_EQ(USBD_ParseConfigurationDescriptorEx(c, c, 1, -1, -1, -1, -1), nullptr);
    // A descriptor of length 0 ends the walk instead of looping on it.
    set[9] = 0;
    // Offset 9 is the length byte of the descriptor right after the 9-byte configuration
    // descriptor. The same search for setting 1 succeeded above; now the walk ends before it gets
    // there.
    EXPECT_EQ(USBD_ParseConfigurationDescriptorEx(c, c, 0, 1, -1, -1, -1), nullptr);
}

TEST_F(Usbd, TheConfigurationRequestHoldsOneRecordPerListedInterface) {
    std::vector<uint8_t> set = ReaderModel::Trx().configuration;
    auto* c = reinterpret_cast<PUSB_CONFIGURATION_DESCRIPTOR>(set.data());
    USBD_INTERFACE_LIST_ENTRY list[2] = {
        {USBD_ParseConfigurationDescriptorEx(c, c, -1, -1, -1, -1, -1), nullptr},
        {nullptr, nullptr}};
    PURB urb = USBD_CreateConfigurationRequestEx(c, list);
    ASSERT_NE(urb, nullptr);
    EXPECT_EQ(urb->UrbHeader.Function, URB_FUNCTION_SELECT_CONFIGURATION);
    // The fixed part is counted only up to the Interface member, because the size of the
    // three-pipe record already includes that member's own fields.
    EXPECT_EQ(urb->UrbHeader.Length,
              offsetof(URB_SELECT_CONFIGURATION, Interface) + UsbdInterfaceInformationSize(3));
    EXPECT_EQ(urb->UrbSelectConfiguration.ConfigurationDescriptor, c);
    // The builder writes the record's address back into the list. It points into the request, so
    // it is valid only until the request is freed.
    ASSERT_EQ(list[0].Interface, &urb->UrbSelectConfiguration.Interface);
    EXPECT_EQ(list[0].Interface->NumberOfPipes, 3u);
    for (ULONG i = 0; i < 3; ++i) {
        EXPECT_EQ(UsbdPipe(list[0].Interface, i)->MaximumTransferSize,
                  USBD_DEFAULT_MAXIMUM_TRANSFER_SIZE);
    }
    // The request is a single pool block owned by the caller, so one free releases the interface
    // records too.
    ExFreePool(urb);
}

TEST_F(Usbd, ReportsTheConfiguredInterfaceVersion) {
    USBD_VERSION_INFORMATION version;
    USBD_GetUSBDIVersion(&version);
    // The value comes from a default HostConfig, which the fixture passes in; changing that
    // default changes this expectation.
    EXPECT_EQ(version.USBDI_Version, 0x500u);
}

TEST(Text, FormatsWideNamesAndCutsWhatDoesNotFit) {
    WCHAR buffer[64];
    EXPECT_EQ(RtlStringCchPrintfW(buffer, 64, u"\\Device\\%ws-%d", u"ORVANE_TRX", 7),
              STATUS_SUCCESS);
    EXPECT_EQ(std::u16string(buffer), u"\\Device\\ORVANE_TRX-7");
    // Hexadecimal comes out in lower case without a prefix, and a doubled percent sign prints one.
    EXPECT_EQ(RtlStringCchPrintfW(buffer, 64, u"%u %x %d%%", 42u, 0xBEEFu, -3), STATUS_SUCCESS);
    EXPECT_EQ(std::u16string(buffer), u"42 beef -3%");
    // Five units leave room for four characters and the terminator. The overflow status still
    // comes with usable, terminated text.
    WCHAR small[5];
    EXPECT_EQ(RtlStringCchPrintfW(small, 5, u"%ws", u"ORVANE"), STATUS_BUFFER_OVERFLOW);
    EXPECT_EQ(std::u16string(small), u"ORVA");
}

TEST(Text, Utf8AndWideTextRoundTrip) {
    for (const std::string& text : {std::string("ORVANE_TRX"), std::string("Kurs 045° Nord"),
                                    std::string("\xF0\x9F\x9A\xA2 boat")}) {
        EXPECT_EQ(Narrow(Wide(text)), text);
    }
    // Four bytes of UTF-8 become two 16-bit units, so the size of wide text is not a count of
    // characters.
    EXPECT_EQ(Wide("\xF0\x9F\x9A\xA2").size(), 2u) << "outside the basic plane: a surrogate pair";
}

}  // namespace
}  // namespace kvo::usbhost
