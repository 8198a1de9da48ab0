#pragma once
// What the tests see of the back-ends' static state. Internal.

#include <cstdint>

namespace cardstore::backends {

// The user reader kind in use (USER_READER_PARALLEL or USER_READER_USB).
int16_t UserReaderKind();
// Forgets reader objects, first uses, geometries and open drives.
void ResetBackendsForTests();
void ResetUserBackend();
void ResetTrxBackend();
void ResetDiskBackend();

}  // namespace cardstore::backends
