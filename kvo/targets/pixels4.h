#pragma once
// Four pixels at a time, in the processor's vector registers where it has
// them (plain x86-64 has them), and the masks that pick four pixels by four
// bits: the hot loops of the target layer.

#include <cstdint>
#include <cstring>

namespace kvo::targetdraw {

typedef uint32_t Pixels4 __attribute__((vector_size(16)));

// Four pixels from and to memory of any alignment.
[[gnu::always_inline]] inline Pixels4 Load4(const uint32_t* p) {
    Pixels4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

[[gnu::always_inline]] inline void Store4(uint32_t* p, Pixels4 v) {
    std::memcpy(p, &v, sizeof v);
}

// The four pixels' masks of each nibble: lane i all ones where bit i is set.
struct NibbleMasks {
    alignas(16) uint32_t m[16][4];
    constexpr NibbleMasks() : m{} {
        for (int n = 0; n < 16; ++n)
            for (int i = 0; i < 4; ++i) m[n][i] = (n >> i) & 1 ? ~0u : 0u;
    }
};
inline constexpr NibbleMasks kNibbleMasks;

}  // namespace kvo::targetdraw
