#include "kvo/targets/reserved_identity.h"

#include <limits>

namespace {
int32_t g_next = kFirstReservedIdentity;
}

int32_t TakeReservedIdentity() {
    const int32_t identity = g_next;
    // A run would need a billion of them to come round again.
    g_next =
        identity == std::numeric_limits<int32_t>::max() ? kFirstReservedIdentity : identity + 1;
    return identity;
}

bool IsReservedIdentity(int32_t identity) {
    return identity >= kFirstReservedIdentity;
}
