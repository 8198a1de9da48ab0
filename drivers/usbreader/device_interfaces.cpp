// The device's interfaces: registered at add, enabled at start, disabled at
// surprise removal, freed at removal.

#include "drivers/usbreader/driver.h"

namespace usbreader {

// A linear search comparing whole GUIDs, null when none matches or the list is empty. It takes no
// lock of its own: RegisterInterface calls it with InterfaceListLock held, so the search and the
// insert that depends on it are one step.
INTERFACE_RECORD* FindInterfaceRecord(PDEVICE_EXTENSION pdx, const GUID* guid) {
    for (PLIST_ENTRY entry = pdx->InterfaceList.Flink; entry != &pdx->InterfaceList;
         entry = entry->Flink) {
        INTERFACE_RECORD* record = CONTAINING_RECORD(entry, INTERFACE_RECORD, List);
        if (RtlEqualMemory(&record->Guid, guid, sizeof(GUID))) return record;
    }
    return nullptr;
}

// The lock covers the duplicate check, the registration and the insert, so two calls with one GUID
// cannot both pass the check. A record is linked only after LinkName is filled in, so a walk of
// the list finds a usable name in each.
NTSTATUS RegisterInterface(PDEVICE_EXTENSION pdx, const GUID* guid) {
    ExAcquireFastMutex(&pdx->InterfaceListLock);
    NTSTATUS status = STATUS_SUCCESS;
    if (FindInterfaceRecord(pdx, guid) != nullptr) {
        status = STATUS_INVALID_PARAMETER;
    } else {
        auto* record = static_cast<INTERFACE_RECORD*>(AllocatePool(sizeof(INTERFACE_RECORD)));
        if (record == nullptr) {
            status = STATUS_INSUFFICIENT_RESOURCES;
        } else {
            status = IoRegisterDeviceInterface(pdx->PhysicalDeviceObject, guid, nullptr,
                                               &record->LinkName);
            if (!NT_SUCCESS(status)) {
                // Not yet in the list and without a name, so the block itself is all there is to
                // give back.
                FreePool(record);
            } else {
                record->Guid = *guid;
                InsertHeadList(&pdx->InterfaceList, &record->List);
            }
        }
    }
    ExReleaseFastMutex(&pdx->InterfaceListLock);
    return status;
}

// An interface whose state cannot be changed does not stop the walk; the ones after it are still
// tried.
void EnableAllInterfaces(PDEVICE_EXTENSION pdx, BOOLEAN enable) {
    for (PLIST_ENTRY entry = pdx->InterfaceList.Flink; entry != &pdx->InterfaceList;
         entry = entry->Flink) {
        INTERFACE_RECORD* record = CONTAINING_RECORD(entry, INTERFACE_RECORD, List);
        IoSetDeviceInterfaceState(&record->LinkName, enable);
    }
}

// Unlinks each record before freeing it, so the loop never reads a freed link. It leaves a valid
// empty list, and a second call does nothing.
void DeregisterAllInterfaces(PDEVICE_EXTENSION pdx) {
    ExAcquireFastMutex(&pdx->InterfaceListLock);
    while (!IsListEmpty(&pdx->InterfaceList)) {
        PLIST_ENTRY entry = RemoveHeadList(&pdx->InterfaceList);
        INTERFACE_RECORD* record = CONTAINING_RECORD(entry, INTERFACE_RECORD, List);
        // Must come before the name is freed, since the call reads LinkName.
        IoSetDeviceInterfaceState(&record->LinkName, FALSE);
        // The name's buffer was allocated by IoRegisterDeviceInterface, apart from the record, so
        // it needs its own release while the record still points to it.
        RtlFreeUnicodeString(&record->LinkName);
        FreePool(record);
    }
    ExReleaseFastMutex(&pdx->InterfaceListLock);
}

}  // namespace usbreader
