// The kept copy of the selected interface's information, which requests on
// several threads read at once while one of them, or a restart, may replace
// it. Each copy counts its readers in a header ahead of it: the extension
// holds one reference, every request reading it another, and the last to
// let go frees it. The device's lock guards only the pointer, for as long as
// it takes to swap it or take a reference: requests stay parallel.

#include "drivers/usbreader/driver.h"

namespace usbreader {

namespace {

// Sized to keep the information behind it as aligned as a pool block.
struct alignas(16) CopyHeader {
    LONG References;
};

CopyHeader* HeaderOf(PUSBD_INTERFACE_INFORMATION info) {
    return reinterpret_cast<CopyHeader*>(reinterpret_cast<UCHAR*>(info) - sizeof(CopyHeader));
}

void Drop(PUSBD_INTERFACE_INFORMATION info) {
    if (info != nullptr && InterlockedDecrement(&HeaderOf(info)->References) == 0) {
        FreePool(HeaderOf(info));
    }
}

// Puts `next` in the extension and lets go of the extension's hold on the old copy.
void Swap(PDEVICE_EXTENSION pdx, PUSBD_INTERFACE_INFORMATION next) {
    ExAcquireFastMutex(&pdx->InterfaceInformationLock);
    PUSBD_INTERFACE_INFORMATION old = pdx->InterfaceInformation;
    pdx->InterfaceInformation = next;
    ExReleaseFastMutex(&pdx->InterfaceInformationLock);
    Drop(old);
}

}  // namespace

KeptInterface::KeptInterface(PDEVICE_EXTENSION pdx) {
    ExAcquireFastMutex(&pdx->InterfaceInformationLock);
    m_Info = pdx->InterfaceInformation;
    if (m_Info != nullptr) InterlockedIncrement(&HeaderOf(m_Info)->References);
    ExReleaseFastMutex(&pdx->InterfaceInformationLock);
}

KeptInterface::~KeptInterface() {
    Drop(m_Info);
}

BOOLEAN KeepInterfaceCopy(PDEVICE_EXTENSION pdx, const USBD_INTERFACE_INFORMATION* info) {
    // The fixed part is always there (zeros past a short record), and the
    // pipe count never claims more than the record holds: every index check
    // against it then stays within the copy.
    const ULONG fixed = offsetof(USBD_INTERFACE_INFORMATION, Pipes);
    const ULONG size = info->Length < fixed ? fixed : info->Length;
    auto header = static_cast<CopyHeader*>(AllocatePool(sizeof(CopyHeader) + size));
    if (header == nullptr) return FALSE;
    header->References = 1;
    auto copy = reinterpret_cast<PUSBD_INTERFACE_INFORMATION>(header + 1);
    RtlZeroMemory(copy, size);
    RtlCopyMemory(copy, info, info->Length);
    const ULONG held = (size - fixed) / sizeof(USBD_PIPE_INFORMATION);
    if (copy->NumberOfPipes > held) copy->NumberOfPipes = held;
    Swap(pdx, copy);
    return TRUE;
}

void ForgetInterfaceCopy(PDEVICE_EXTENSION pdx) {
    Swap(pdx, nullptr);
}

}  // namespace usbreader
