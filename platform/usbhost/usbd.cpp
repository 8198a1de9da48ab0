// The USB driver interface's own routines: configuration parsing, the
// select-configuration builder and the interface version.

#include "platform/usbhost/host.h"
#include "platform/usbhost/pool.h"
#include "platform/usbhost/usb.h"

using kvo::usbhost::KernelHost;
using kvo::usbhost::Pool;

namespace {

constexpr ULONG kUsbdTag = PoolTag("USBD");

// The wildcard cannot collide with a real value: a UCHAR widens to 0 through 255, so a wanted 255
// matches only 0xFF and never acts as -1.
bool Matches(LONG wanted, UCHAR value) {
    return wanted == -1 || wanted == value;
}

}  // namespace

extern "C" {

// Walks the descriptors from start and returns a pointer into the caller's buffer, not a copy. A
// search that starts at an earlier match finds that match again, so a caller that wants the next
// one must start past it.
PUSB_INTERFACE_DESCRIPTOR USBD_ParseConfigurationDescriptorEx(
    PUSB_CONFIGURATION_DESCRIPTOR configuration, PVOID start, LONG interfaceNumber,
    LONG alternateSetting, LONG interfaceClass, LONG interfaceSubClass, LONG interfaceProtocol) {
    auto* base = reinterpret_cast<UCHAR*>(configuration);
    // The bound comes from the descriptor itself, so the caller's buffer must hold at least
    // wTotalLength bytes.
    UCHAR* end = base + configuration->wTotalLength;
    auto* p = static_cast<UCHAR*>(start);
    if (p < base) return nullptr;
    // A descriptor of length 0, or one running past the total, ends the walk.
    while (p + 2 <= end && p[0] != 0 && p + p[0] <= end) {
        // An interface descriptor too short for the structure is stepped over, so the fields read
        // below lie within the descriptor.
        if (p[1] == USB_INTERFACE_DESCRIPTOR_TYPE && p[0] >= sizeof(USB_INTERFACE_DESCRIPTOR)) {
            auto* found = reinterpret_cast<PUSB_INTERFACE_DESCRIPTOR>(p);
            if (Matches(interfaceNumber, found->bInterfaceNumber) &&
                Matches(alternateSetting, found->bAlternateSetting) &&
                Matches(interfaceClass, found->bInterfaceClass) &&
                Matches(interfaceSubClass, found->bInterfaceSubClass) &&
                Matches(interfaceProtocol, found->bInterfaceProtocol)) {
                return found;
            }
        }
        // Other descriptor types, such as endpoints, are passed by their own length. The loop
        // condition has ruled out 0, so each step moves forward.
        p += p[0];
    }
    return nullptr;
}

// Runs over the list twice, first to size the block and then to fill it. Both passes stop at the
// entry whose InterfaceDescriptor is null, so the list must end with one. Returns null when the
// request is too large or the pool gives no memory.
PURB USBD_CreateConfigurationRequestEx(PUSB_CONFIGURATION_DESCRIPTOR configuration,
                                       USBD_INTERFACE_LIST_ENTRY* interfaceList) {
    size_t bytes = offsetof(URB_SELECT_CONFIGURATION, Interface);
    for (auto* entry = interfaceList; entry->InterfaceDescriptor != nullptr; ++entry) {
        bytes += UsbdInterfaceInformationSize(entry->InterfaceDescriptor->bNumEndpoints);
    }
    // The header's Length is a USHORT; a total of 65536 would be stored as 0.
    if (bytes > 0xFFFF) return nullptr;
    auto* block = static_cast<UCHAR*>(
        KernelHost::Current().pool().Allocate(bytes, kUsbdTag, Pool::Origin::KernelForDriver));
    if (block == nullptr) return nullptr;
    RtlZeroMemory(block, bytes);
    auto* urb = reinterpret_cast<PURB>(block);
    urb->UrbHeader.Length = static_cast<USHORT>(bytes);
    urb->UrbHeader.Function = URB_FUNCTION_SELECT_CONFIGURATION;
    urb->UrbSelectConfiguration.ConfigurationDescriptor = configuration;
    // The first record sits where the Interface member is and the others follow without gaps, in
    // list order.
    UCHAR* cursor = block + offsetof(URB_SELECT_CONFIGURATION, Interface);
    for (auto* entry = interfaceList; entry->InterfaceDescriptor != nullptr; ++entry) {
        auto* info = reinterpret_cast<PUSBD_INTERFACE_INFORMATION>(cursor);
        UCHAR pipes = entry->InterfaceDescriptor->bNumEndpoints;
        // Also the distance to the next record, so it must agree with the size counted in the
        // first pass.
        info->Length = UsbdInterfaceInformationSize(pipes);
        info->InterfaceNumber = entry->InterfaceDescriptor->bInterfaceNumber;
        info->AlternateSetting = entry->InterfaceDescriptor->bAlternateSetting;
        info->NumberOfPipes = pipes;
        for (ULONG i = 0; i < pipes; ++i) {
            UsbdPipe(info, i)->MaximumTransferSize = USBD_DEFAULT_MAXIMUM_TRANSFER_SIZE;
        }
        entry->Interface = info;
        cursor += info->Length;
    }
    return urb;
}

void USBD_GetUSBDIVersion(USBD_VERSION_INFORMATION* version) {
    // Taken from the host's configuration, whereas the supported USB version below is fixed.
    version->USBDI_Version = KernelHost::Current().Config().usbdiVersion;
    version->Supported_USB_Version = 0x110;
}

}  // extern "C"
