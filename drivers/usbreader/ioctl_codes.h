/*
 * Fixes the numbers and the one input record that callers and driver have to agree on. ReaderIoctl
 * builds each code, and the driver finds the incoming number in its handler table. The method
 * inside a code decides how buffers arrive: buffered codes share one system buffer for input and
 * output, while direct codes pass the second buffer on its own. Changing a function or method
 * changes the number, and callers built with the old one are no longer understood.
 */
#pragma once
// The driver's I/O control codes: device type FILE_DEVICE_UNKNOWN, any
// access, functions from 0x800.

#include "platform/usbhost/kernel.h"

namespace usbreader {

// CTL_CODE puts the device type at bit 16, the access at bit 14, the function at bit 2 and the
// method in the low two bits. Function 0x80D with METHOD_IN_DIRECT (1) gives 0x220000 + 0x2034 + 1
// = 0x222035.
constexpr ULONG ReaderIoctl(ULONG function, ULONG method) {
    return CTL_CODE(FILE_DEVICE_UNKNOWN, function, method, FILE_ANY_ACCESS);
}

constexpr ULONG IOCTL_GET_INTERFACE_INFO = ReaderIoctl(0x800, METHOD_BUFFERED);
constexpr ULONG IOCTL_GET_DEVICE_DESCRIPTOR = ReaderIoctl(0x801, METHOD_BUFFERED);
constexpr ULONG IOCTL_GET_CONFIG_DESCRIPTOR = ReaderIoctl(0x802, METHOD_BUFFERED);
constexpr ULONG IOCTL_NOTHING = ReaderIoctl(0x806, METHOD_BUFFERED);
constexpr ULONG IOCTL_RESET_PARENT_PORT = ReaderIoctl(0x80C, METHOD_IN_DIRECT);
constexpr ULONG IOCTL_RESET_PIPE = ReaderIoctl(0x80D, METHOD_IN_DIRECT);
constexpr ULONG IOCTL_ABORT_PIPE = ReaderIoctl(0x80F, METHOD_IN_DIRECT);
constexpr ULONG IOCTL_SET_INTERFACE = ReaderIoctl(0x810, METHOD_BUFFERED);
constexpr ULONG IOCTL_GET_STRING_DESCRIPTOR = ReaderIoctl(0x811, METHOD_BUFFERED);
// This code and the next reach the same handler; the endpoint behind the pipe index decides which
// way data moves.
constexpr ULONG IOCTL_PIPE_TRANSFER_OUT_DIRECT = ReaderIoctl(0x813, METHOD_OUT_DIRECT);
constexpr ULONG IOCTL_PIPE_TRANSFER_IN_DIRECT = ReaderIoctl(0x814, METHOD_IN_DIRECT);
constexpr ULONG IOCTL_VENDOR_REQUEST = ReaderIoctl(0x816, METHOD_IN_DIRECT);
constexpr ULONG IOCTL_GET_LAST_URB_ERROR = ReaderIoctl(0x817, METHOD_BUFFERED);
constexpr ULONG IOCTL_GET_IDENTIFICATION = ReaderIoctl(0x81D, METHOD_BUFFERED);
constexpr ULONG IOCTL_GET_OPEN_COUNT = ReaderIoctl(0x821, METHOD_BUFFERED);
constexpr ULONG IOCTL_CYCLE_PORT = ReaderIoctl(0x822, METHOD_BUFFERED);
constexpr ULONG IOCTL_GET_PNP_STATE = ReaderIoctl(0x823, METHOD_BUFFERED);

// The 10-byte input record of IOCTL_VENDOR_REQUEST.
#pragma pack(push, 1)
struct VendorRequestSetup {
    UCHAR direction;    // 0 host to device, anything else device to host
    UCHAR requestType;  // 1 class, 2 vendor
    UCHAR recipient;    // 0 device, 1 interface, 2 endpoint, 3 other
    UCHAR reserved1;
    UCHAR bRequest;
    UCHAR reserved2;
    USHORT wValue;
    USHORT wIndex;
};
#pragma pack(pop)
// Six single bytes and two words: wValue sits at offset 6 and wIndex at 8.
static_assert(sizeof(VendorRequestSetup) == 10);

}  // namespace usbreader
