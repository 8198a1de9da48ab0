#pragma once
// Four pixels at a time, in the processor's vector registers where it has
// them (plain x86-64 has them), the masks that pick four pixels by four
// bits, and the bits of a 64-pixel word inside columns: the hot loops of
// the target layer.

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

// The bits of a word of 64 pixels from pixel `base` on (pixel base + i in
// bit i) that lie in columns left .. right - 1.
[[gnu::always_inline]] inline uint64_t ColumnsMask(int base, int left, int right) {
    uint64_t mask = ~uint64_t{0};
    if (base < left) mask &= left - base >= 64 ? 0 : ~uint64_t{0} << (left - base);
    if (base + 64 > right)
        mask &= base + 64 - right >= 64 ? 0 : ~uint64_t{0} >> (base + 64 - right);
    return mask;
}

}  // namespace kvo::targetdraw
