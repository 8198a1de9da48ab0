// Descriptor reads: device, configuration and string descriptors.

#include "drivers/usbreader/driver.h"

namespace usbreader {

namespace {

// The configuration descriptor's first try; most readers' whole set fits.
constexpr ULONG kFirstConfigurationRead = 265;

// Bytes read, or 0 when the read failed or there is nowhere to put them.
ULONG ReadDescriptor(PDEVICE_OBJECT fdo, UCHAR type, UCHAR index, USHORT languageId, PVOID buffer,
                     ULONG length) {
    if (buffer == nullptr) return 0;
    auto urb = static_cast<PURB>(AllocatePool(sizeof(URB_CONTROL_DESCRIPTOR_REQUEST)));
    if (urb == nullptr) return 0;
    RtlZeroMemory(urb, sizeof(URB_CONTROL_DESCRIPTOR_REQUEST));
    UsbBuildGetDescriptorRequest(urb, sizeof(URB_CONTROL_DESCRIPTOR_REQUEST), type, index,
                                 languageId, buffer, nullptr, length, nullptr);
    NTSTATUS status = CallUSBD(fdo, urb);
    // On success the stack has replaced the length asked for with the length transferred. It must
    // be read before the request is freed.
    ULONG read = NT_SUCCESS(status) ? urb->UrbControlDescriptorRequest.TransferBufferLength : 0;
    FreePool(urb);
    return read;
}

}  // namespace

// Takes no length: the buffer must have room for a whole device descriptor, 18 bytes.
ULONG GetDeviceDescriptor(PDEVICE_OBJECT fdo, PVOID buffer) {
    return ReadDescriptor(fdo, USB_DEVICE_DESCRIPTOR_TYPE, 0, 0, buffer,
                          sizeof(USB_DEVICE_DESCRIPTOR));
}

ULONG IoctlGetConfigDescriptor(PDEVICE_OBJECT fdo, PVOID buffer, ULONG length) {
    return ReadDescriptor(fdo, USB_CONFIGURATION_DESCRIPTOR_TYPE, 0, 0, buffer, length);
}

ULONG GetStringDescriptor(PDEVICE_OBJECT fdo, UCHAR index, USHORT languageId, PVOID buffer,
                          ULONG length) {
    return ReadDescriptor(fdo, USB_STRING_DESCRIPTOR_TYPE, index, languageId, buffer, length);
}

// Returns a pool block that the caller must free, or null when memory, the read or the set itself
// fails. A set of 300 bytes is read with 265 first, dropped, then read again with 300.
PUSB_CONFIGURATION_DESCRIPTOR GetConfigDescriptor(PDEVICE_OBJECT fdo) {
    ULONG size = kFirstConfigurationRead;
    for (;;) {
        auto configuration = static_cast<PUSB_CONFIGURATION_DESCRIPTOR>(AllocatePool(size));
        if (configuration == nullptr) return nullptr;
        ULONG read = IoctlGetConfigDescriptor(fdo, configuration, size);
        ULONG total =
            read >= sizeof(USB_CONFIGURATION_DESCRIPTOR) ? configuration->wTotalLength : 0;
        // Catches a failed or short read, where total is 0, as well as a device that announces
        // less than its own 9-byte head.
        if (total < sizeof(USB_CONFIGURATION_DESCRIPTOR)) {
            FreePool(configuration);
            return nullptr;
        }
        if (size >= total) {
            // With room for the whole set, fewer bytes than announced are a failure, so a caller
            // can walk up to wTotalLength without leaving what was read.
            if (read >= total) return configuration;
            FreePool(configuration);
            return nullptr;
        }
        // Larger than the first buffer: read again, the whole of it.
        FreePool(configuration);
        // The size grows on every turn and wTotalLength has 16 bits, so the loop ends even if the
        // device announces more each time.
        size = total;
    }
}

}  // namespace usbreader
