#include "cardstore/backends/backends.h"

#include "chartlib/ov_readers.h"

namespace cardstore::backends {

void ResetBackendsForTests() {
    ResetDiskBackend();
    ResetUserBackend();
    ResetTrxBackend();
    kvo::chartlib::ResetReadersForTests();
}

}  // namespace cardstore::backends
