#pragma once
// Small blocks for the objects the target layer's one-second pass visits by
// the thousand: each target's kept picture, its image and its dots. Taken
// from the general heap, they lie in as many pages of 4 KB as there are
// targets, more than the processor keeps the addresses of, and each visit
// first looks its page up in memory (on a virtual machine twice over).
// Here they come from chunks of 2 MB asked to be large pages (where the
// system allows it; elsewhere they are ordinary memory and nothing else
// changes).
//
// Blocks are kept in classes of a few sizes; a freed block waits on its
// class's list for the next of that size. The chunks stay with the program
// until it ends: what it holds is the most these objects ever took at once.
// A list that grows leaves its smaller blocks to the next lists of those
// sizes, so while thousands of lists grow together (every ship's dots in
// its first minutes on the view) the heap holds up to twice what they hold;
// once they stop growing (a trail pruned to its length), no more.
// Blocks larger than the classes come from the general heap; the blocks
// are aligned to 16 bytes, so a type aligned to more cannot use the heap
// (its allocator does not compile). Any thread may take and free blocks.

#include <cstddef>
#include <new>

namespace kvo::largeheap {

// The largest block taken from the chunks.
constexpr size_t kLargestClassed = size_t{64} << 10;

// A block of at least `bytes` bytes, aligned to 16; throws std::bad_alloc
// when no memory is left.
void* Allocate(size_t bytes);
// A block from Allocate(bytes) given back.
void Free(void* block, size_t bytes) noexcept;

// The size the class of `bytes` hands out (`bytes` itself above the
// classes), for tests and for callers that can use the whole block.
size_t BlockSize(size_t bytes);

// The heap as a standard allocator, for containers and allocate_shared.
template <typename T>
struct Allocator {
    using value_type = T;
    Allocator() = default;
    template <typename U>
    Allocator(const Allocator<U>&) noexcept {}
    T* allocate(size_t n) {
        static_assert(alignof(T) <= 16, "blocks are aligned to 16 bytes");
        if (n > static_cast<size_t>(-1) / sizeof(T)) throw std::bad_array_new_length();
        return static_cast<T*>(Allocate(n * sizeof(T)));
    }
    void deallocate(T* p, size_t n) noexcept { Free(p, n * sizeof(T)); }
    template <typename U>
    bool operator==(const Allocator<U>&) const noexcept {
        return true;
    }
};

}  // namespace kvo::largeheap
