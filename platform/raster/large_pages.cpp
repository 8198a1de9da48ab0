#include "platform/raster/large_pages.h"

#include <sys/mman.h>

#include <cstdint>

namespace kvo::raster {

void AskForLargePages(void* data, size_t bytes) {
    if (bytes < kLargePagesFrom) return;
    constexpr uintptr_t kLargePage = uintptr_t{2} << 20;
    const uintptr_t begin =
        (reinterpret_cast<uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    // Advice only: refused (no such pages here), the memory stays as it is.
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
}

}  // namespace kvo::raster
