// Configuring the reader at start, choosing an alternate setting, and
// putting it back in the unconfigured state.

#include "drivers/usbreader/driver.h"

namespace usbreader {

namespace {

// Every pipe takes transfers of up to 64 KiB - 1, the largest the I/O
// control interface asks for.
constexpr ULONG kPipeTransferSize = 0xFFFF;
// Slack after the configuration set, as the driver has always read it.
constexpr ULONG kConfigurationSlack = 16;

// A restart chooses the configuration again while callers on other threads
// pick settings in it: the handle is written and read under the lock of the
// interface copy chosen with it.
void KeepConfigurationHandle(PDEVICE_EXTENSION pdx, USBD_CONFIGURATION_HANDLE handle) {
    ExAcquireFastMutex(&pdx->InterfaceInformationLock);
    pdx->ConfigurationHandle = handle;
    ExReleaseFastMutex(&pdx->InterfaceInformationLock);
}

USBD_CONFIGURATION_HANDLE KeptConfigurationHandle(PDEVICE_EXTENSION pdx) {
    ExAcquireFastMutex(&pdx->InterfaceInformationLock);
    USBD_CONFIGURATION_HANDLE handle = pdx->ConfigurationHandle;
    ExReleaseFastMutex(&pdx->InterfaceInformationLock);
    return handle;
}

// Reads configuration descriptor 0 and counts the bytes the device sent;
// fewer than a descriptor's head leave its total length unknown: a failure.
NTSTATUS ReadConfiguration(PDEVICE_OBJECT fdo, PURB urb, PVOID buffer, ULONG length, ULONG* read) {
    RtlZeroMemory(urb, sizeof(URB_CONTROL_DESCRIPTOR_REQUEST));
    UsbBuildGetDescriptorRequest(urb, sizeof(URB_CONTROL_DESCRIPTOR_REQUEST),
                                 USB_CONFIGURATION_DESCRIPTOR_TYPE, 0, 0, buffer, nullptr, length,
                                 nullptr);
    NTSTATUS status = CallUSBD(fdo, urb);
    *read = NT_SUCCESS(status) ? urb->UrbControlDescriptorRequest.TransferBufferLength : 0;
    if (NT_SUCCESS(status) && *read < sizeof(USB_CONFIGURATION_DESCRIPTOR)) {
        status = STATUS_UNSUCCESSFUL;
    }
    return status;
}

}  // namespace

NTSTATUS StartDevice(PDEVICE_OBJECT fdo) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    auto descriptor =
        static_cast<PUSB_DEVICE_DESCRIPTOR>(AllocatePool(sizeof(USB_DEVICE_DESCRIPTOR)));
    if (descriptor == nullptr) return STATUS_NO_MEMORY;
    auto urb = static_cast<PURB>(AllocatePool(sizeof(URB_CONTROL_DESCRIPTOR_REQUEST)));
    if (urb == nullptr) {
        FreePool(descriptor);
        return STATUS_NO_MEMORY;
    }
    RtlZeroMemory(urb, sizeof(URB_CONTROL_DESCRIPTOR_REQUEST));
    UsbBuildGetDescriptorRequest(urb, sizeof(URB_CONTROL_DESCRIPTOR_REQUEST),
                                 USB_DEVICE_DESCRIPTOR_TYPE, 0, 0, descriptor, nullptr,
                                 sizeof(USB_DEVICE_DESCRIPTOR), nullptr);
    NTSTATUS status = CallUSBD(fdo, urb);
    FreePool(urb);
    if (!NT_SUCCESS(status)) {
        FreePool(descriptor);
        return status;
    }
    if (pdx->DeviceDescriptor != nullptr) FreePool(pdx->DeviceDescriptor);
    pdx->DeviceDescriptor = descriptor;
    return ConfigureDevice(fdo);
}

NTSTATUS ConfigureDevice(PDEVICE_OBJECT fdo) {
    auto urb = static_cast<PURB>(AllocatePool(sizeof(URB_CONTROL_DESCRIPTOR_REQUEST)));
    if (urb == nullptr) return STATUS_NO_MEMORY;
    auto head = static_cast<PUSB_CONFIGURATION_DESCRIPTOR>(
        AllocatePool(sizeof(USB_CONFIGURATION_DESCRIPTOR)));
    if (head == nullptr) {
        FreePool(urb);
        return STATUS_NO_MEMORY;
    }
    ULONG read = 0;
    NTSTATUS status =
        ReadConfiguration(fdo, urb, head, sizeof(USB_CONFIGURATION_DESCRIPTOR), &read);
    if (!NT_SUCCESS(status)) {
        FreePool(head);
        FreePool(urb);
        return status;
    }
    ULONG length = head->wTotalLength + kConfigurationSlack;
    FreePool(head);
    auto configuration = static_cast<PUSB_CONFIGURATION_DESCRIPTOR>(AllocatePool(length));
    if (configuration == nullptr) {
        FreePool(urb);
        return STATUS_NO_MEMORY;
    }
    status = ReadConfiguration(fdo, urb, configuration, length, &read);
    if (NT_SUCCESS(status)) {
        // The device may announce more this time than the first: every walk
        // of the set below stops at what it actually sent.
        if (configuration->wTotalLength > read) {
            configuration->wTotalLength = static_cast<USHORT>(read);
        }
        status = SelectInterfaces(fdo, configuration);
    }
    FreePool(configuration);
    FreePool(urb);
    return status;
}

NTSTATUS SelectInterfaces(PDEVICE_OBJECT fdo, PUSB_CONFIGURATION_DESCRIPTOR configuration) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    PUSB_INTERFACE_DESCRIPTOR interface =
        USBD_ParseConfigurationDescriptorEx(configuration, configuration, -1, -1, -1, -1, -1);
    if (interface == nullptr) return STATUS_UNSUCCESSFUL;
    USBD_INTERFACE_LIST_ENTRY interfaces[2] = {{interface, nullptr}, {nullptr, nullptr}};
    PURB urb = USBD_CreateConfigurationRequestEx(configuration, interfaces);
    if (urb == nullptr) return STATUS_NO_MEMORY;
    PUSBD_INTERFACE_INFORMATION info = interfaces[0].Interface;
    for (ULONG i = 0; i < interface->bNumEndpoints; ++i) {
        UsbdPipe(info, i)->MaximumTransferSize = kPipeTransferSize;
    }
    NTSTATUS status = CallUSBD(fdo, urb);
    if (NT_SUCCESS(status)) {
        KeepConfigurationHandle(pdx, urb->UrbSelectConfiguration.ConfigurationHandle);
        if (!KeepInterfaceCopy(pdx, info)) status = STATUS_NO_MEMORY;
    }
    // The builder's request is pool like any other.
    ExFreePool(urb);
    return status;
}

NTSTATUS SetInterface(PDEVICE_OBJECT fdo, UCHAR interfaceNumber, UCHAR alternateSetting) {
    PDEVICE_EXTENSION pdx = Extension(fdo);
    PUSB_CONFIGURATION_DESCRIPTOR configuration = GetConfigDescriptor(fdo);
    if (configuration == nullptr) return STATUS_UNSUCCESSFUL;
    PUSB_INTERFACE_DESCRIPTOR interface = USBD_ParseConfigurationDescriptorEx(
        configuration, configuration, interfaceNumber, alternateSetting, -1, -1, -1);
    if (interface == nullptr) {
        FreePool(configuration);
        return STATUS_UNSUCCESSFUL;
    }
    ULONG pipes = interface->bNumEndpoints;
    USHORT size = SelectInterfaceRequestSize(pipes);
    auto urb = static_cast<PURB>(AllocatePool(size));
    if (urb == nullptr) {
        FreePool(configuration);
        return STATUS_NO_MEMORY;
    }
    RtlZeroMemory(urb, size);
    urb->UrbHeader.Length = size;
    urb->UrbHeader.Function = URB_FUNCTION_SELECT_INTERFACE;
    urb->UrbSelectInterface.ConfigurationHandle = KeptConfigurationHandle(pdx);
    PUSBD_INTERFACE_INFORMATION info = &urb->UrbSelectInterface.Interface;
    info->Length = UsbdInterfaceInformationSize(pipes);
    info->InterfaceNumber = interfaceNumber;
    info->AlternateSetting = alternateSetting;
    for (ULONG i = 0; i < pipes; ++i) UsbdPipe(info, i)->MaximumTransferSize = kPipeTransferSize;

    NTSTATUS status = CallUSBD(fdo, urb);
    // The old pipes are gone with the old setting, copied or not. The new
    // copy takes the old one's place in one step: callers on other threads
    // find one setting or the other, never none.
    if (NT_SUCCESS(status) && !KeepInterfaceCopy(pdx, info)) {
        ForgetInterfaceCopy(pdx);
        status = STATUS_NO_MEMORY;
    }
    FreePool(urb);
    FreePool(configuration);
    return status;
}

NTSTATUS StopDevice(PDEVICE_OBJECT fdo, BOOLEAN deconfigure) {
    if (!deconfigure) return STATUS_SUCCESS;
    auto urb = static_cast<PURB>(AllocatePool(sizeof(URB_SELECT_CONFIGURATION)));
    if (urb == nullptr) return STATUS_NO_MEMORY;
    RtlZeroMemory(urb, sizeof(URB_SELECT_CONFIGURATION));
    urb->UrbHeader.Length = sizeof(URB_SELECT_CONFIGURATION);
    urb->UrbHeader.Function = URB_FUNCTION_SELECT_CONFIGURATION;
    // No configuration: the device goes back to the unconfigured state.
    urb->UrbSelectConfiguration.ConfigurationDescriptor = nullptr;
    NTSTATUS status = CallUSBD(fdo, urb);
    FreePool(urb);
    return status;
}

}  // namespace usbreader
