// A capture of the bus, as usbmon records it, decoded by tshark: the setup
// packets of the start sequence and the requests after it, and the
// descriptors the reader sent.

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

#include "drivers/usbreader/reader_rig.h"
#include "testing/test_support.h"

namespace usbreader::testing {
namespace {

// The fields of one decoded event, in order, tab-separated; repeated fields
// (one per descriptor in a response) joined by spaces.
const char* const kFields[] = {
    "usb.urb_type",      "usb.transfer_type",       "usb.endpoint_address", "usb.device_address",
    "usb.bmRequestType", "usb.setup.bRequest",      "usb.setup.wValue",     "usb.setup.wIndex",
    "usb.setup.wLength", "usb.bDescriptorType",     "usb.idVendor",         "usb.idProduct",
    "usb.wTotalLength",  "usb.bConfigurationValue", "usb.bInterfaceNumber", "usb.bEndpointAddress",
    "usb.capdata",       "usb.control.Response",    "usb.bString",
};

// Records the simulated bus to a capture file while a reader is started and used, then has tshark
// decode the file and compares it line by line with a written-out list. Decode runs the tool and
// returns one line per event, with the columns in the order of kFields; Row joins the expected
// columns in the same way. Both sides therefore depend on that one order: a field added or moved
// there changes every expected row. The capture has to be running before the reader is plugged in
// and stopped before it is decoded.
std::vector<std::string> Decode(const std::filesystem::path& capture,
                                const std::filesystem::path& home) {
    // HOME points into the test's own directory, so the settings of whoever runs the test cannot
    // change the output. The tab and space set here are the separators that the expected rows rely
    // on.
    std::string command = "HOME='" + home.string() + "' tshark -r '" + capture.string() +
                          "' -T fields -E separator=/t -E aggregator=/s";
    for (const char* field : kFields) command += std::string(" -e ") + field;
    command += " 2>/dev/null";
    std::vector<std::string> lines;
    std::FILE* pipe = popen(command.c_str(), "r");
    // An empty result is enough to report the failure, since the caller checks the number of lines
    // before it looks at any.
    if (pipe == nullptr) return lines;
    std::string text;
    char chunk[4096];
    // The output is gathered whole before it is split, because a block of 4096 bytes may end in
    // the middle of a line.
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) text.append(chunk, got);
    pclose(pipe);
    std::istringstream in(text);
    // Only line ends split the text; empty columns survive as neighbouring tabs, which the
    // expected rows contain too.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The tab is left out while the row is still empty, so the first field must not be empty or its
// separator would be lost. Here it is always the event type.
std::string Row(std::initializer_list<const char*> fields) {
    std::string row;
    for (const char* f : fields) row += std::string(row.empty() ? "" : "\t") + f;
    return row;
}

TEST(UsbmonCapture, DecodesIntoTheExpectedSetupPacketsAndDescriptors) {
    // Checked first, as Decode hides the shell's error text and a missing tool would only show as
    // a wrong number of lines.
    ASSERT_EQ(std::system("command -v tshark >/dev/null 2>&1"), 0)
        << "tshark is missing: scripts/install-deps.sh installs it";
    kvo::testing::TempDir dir;
    std::filesystem::path capture = dir / "trx.pcap";
    {
        ReaderRig rig(DefaultConfig());
        // Started before the reader is plugged in, so the descriptor reads and the configuration
        // choice of the start are recorded.
        ASSERT_TRUE(rig.host().bus().StartCapture(capture));
        PDEVICE_OBJECT pdo = rig.Plug("orvanetrx", ReaderModel::Trx());
        UserHandle h = rig.Open("ORVANE_TRX");
        std::vector<uint8_t> data = {0xDE, 0xAD, 0xBE, 0xEF};
        // Byte 0 is the direction, byte 4 the request, and bytes 6 and 7 the value, low byte
        // first. This one appears in the capture as request 1 with value 0x0010.
        std::vector<uint8_t> write = {0, 2, 0, 0, 1, 0, 0x10, 0, 0, 0};
        ULONG moved = 0;
        auto& user = rig.host().user();
        ASSERT_EQ(user.DeviceIoControl(h, 0x222059, write.data(), 10, data.data(), 4, &moved),
                  STATUS_SUCCESS);
        // Reads four bytes from the value just written to, so the response in the capture must
        // carry deadbeef again.
        ASSERT_EQ(rig.Ioctl(h, 0x222059, {1, 2, 0, 0, 2, 0, 0x10, 0, 0, 0}, 4).status,
                  STATUS_SUCCESS);
        std::vector<uint8_t> pipe1 = ReaderRig::Index(1);
        // The four bytes name the pipe by its index, not by its endpoint: index 1 goes out on
        // endpoint 0x02, index 0 further down comes in on 0x81.
        ASSERT_EQ(user.DeviceIoControl(h, 0x22204E, pipe1.data(), 4, data.data(), 4, &moved),
                  STATUS_SUCCESS);
        // The packet is queued before the read is sent, so the read finds data. It asks for 64
        // bytes and ends short with the 3 that are there.
        rig.Reader(pdo).QueueInData(0x81, {1, 2, 3});
        ASSERT_EQ(rig.Ioctl(h, 0x222051, ReaderRig::Index(0), 64).information, 3u);
        // The result is not looked at here; the evidence is the pair of events addressed to the
        // hub.
        rig.Ioctl(h, 0x222031, 0);
        // String index 2, then the language 0x0409 with its low byte first.
        ASSERT_EQ(rig.Ioctl(h, 0x222044, {2, 0, 0x09, 0x04}, 255).status, STATUS_SUCCESS);
        // Stopped while the rig still stands, so nothing sent when it is torn down gets into the
        // list of events.
        rig.host().bus().StopCapture();
    }
    // Each request gives two rows, 'S' when it is submitted and 'C' when it completes. The second
    // configuration read asks for 55 bytes: the total of 39 from the first answer plus 16.
    std::vector<std::string> decoded = Decode(capture, dir.path());
    // The reader is device 2 on bus 1, the hub device 1.
    const std::vector<std::string> expected = {
        // Start: device descriptor, 18 bytes.
        Row({"'S'", "0x02", "0x80", "2", "0x80", "6", "", "", "18", "0x01", "", "", "", "", "", "",
             "", "", ""}),
        Row({"'C'", "0x02", "0x80", "2", "", "", "", "", "", "0x01", "0xf0a5", "0x0101", "", "", "",
             "", "", "", ""}),
        // The configuration's first 9 bytes, then the whole of it with 16 to spare.
        Row({"'S'", "0x02", "0x80", "2", "0x80", "6", "", "", "9", "0x02", "", "", "", "", "", "",
             "", "", ""}),
        Row({"'C'", "0x02", "0x80", "2", "", "", "", "", "", "0x02", "", "", "39", "1", "", "", "",
             "", ""}),
        Row({"'S'", "0x02", "0x80", "2", "0x80", "6", "", "", "55", "0x02", "", "", "", "", "", "",
             "", "", ""}),
        Row({"'C'", "0x02", "0x80", "2", "", "", "", "", "", "0x02 0x04 0x05 0x05 0x05", "", "",
             "39", "1", "0", "0x81 0x02 0x83", "", "", ""}),
        // The first interface selected: configuration 1.
        Row({"'S'", "0x02", "0x00", "2", "0x00", "9", "", "0", "0", "", "", "", "", "1", "", "", "",
             "", ""}),
        Row({"'C'", "0x02", "0x00", "2", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
             ""}),
        // Vendor request to the device, host to device, then back.
        Row({"'S'", "0x02", "0x00", "2", "0x40", "1", "0x0010", "0", "4", "", "", "", "", "", "",
             "", "", "", ""}),
        Row({"'C'", "0x02", "0x00", "2", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
             ""}),
        Row({"'S'", "0x02", "0x80", "2", "0xc0", "2", "0x0010", "0", "4", "", "", "", "", "", "",
             "", "", "", ""}),
        Row({"'C'", "0x02", "0x80", "2", "", "", "", "", "", "", "", "", "", "", "", "", "",
             "deadbeef", ""}),
        // Bulk out on endpoint 2, bulk in on endpoint 0x81.
        Row({"'S'", "0x03", "0x02", "2", "", "", "", "", "", "", "", "", "", "", "", "", "deadbeef",
             "", ""}),
        Row({"'C'", "0x03", "0x02", "2", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
             ""}),
        Row({"'S'", "0x03", "0x81", "2", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
             ""}),
        Row({"'C'", "0x03", "0x81", "2", "", "", "", "", "", "", "", "", "", "", "", "", "010203",
             "", ""}),
        // The port reset goes to the hub.
        Row({"'S'", "0x02", "0x00", "1", "0x23", "", "", "", "", "", "", "", "", "", "", "", "", "",
             ""}),
        Row({"'C'", "0x02", "0x00", "1", "", "", "", "", "", "", "", "", "", "", "", "", "", "",
             ""}),
        // The product name in English.
        Row({"'S'", "0x02", "0x80", "2", "0x80", "6", "", "", "255", "0x03", "", "", "", "", "", "",
             "", "", ""}),
        Row({"'C'", "0x02", "0x80", "2", "", "", "", "", "", "0x03", "", "", "", "", "", "", "", "",
             "TRX multimedia card reader"}),
    };
    // Must stop the test on a mismatch, because the loop indexes the decoded lines by the expected
    // count.
    ASSERT_EQ(decoded.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(decoded[i], expected[i]) << "event " << i + 1;
}

}  // namespace
}  // namespace usbreader::testing
