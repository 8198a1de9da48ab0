#include "drivers/usbreader/driver.h"

namespace usbreader {

namespace {

// The x86 builds tag every block they take, for the pool dumps of their day.
constexpr ULONG kPoolTag = PoolTag("Wdm ");

}  // namespace

PVOID AllocatePool(SIZE_T bytes) {
    if constexpr (kVariant.x86) {
        return ExAllocatePoolWithTag(NonPagedPool, bytes, kPoolTag);
    } else {
        return ExAllocatePool(NonPagedPool, bytes);
    }
}

void FreePool(PVOID block) {
    ExFreePool(block);
}

}  // namespace usbreader
