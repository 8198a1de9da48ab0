#include "platform/largeheap/large_page_heap.h"

#include <sys/mman.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <mutex>

// Under the address checker a block is open only while it is taken, and only
// as far as asked for; the leak checker looks for pointers in the chunks as
// it does in the general heap.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#define KVO_POISON(at, bytes) ASAN_POISON_MEMORY_REGION(at, bytes)
#define KVO_UNPOISON(at, bytes) ASAN_UNPOISON_MEMORY_REGION(at, bytes)
#define KVO_SEARCHED_FOR_POINTERS(at, bytes) __lsan_register_root_region(at, bytes)
#else
#define KVO_POISON(at, bytes) ((void)(at), (void)(bytes))
#define KVO_UNPOISON(at, bytes) ((void)(at), (void)(bytes))
#define KVO_SEARCHED_FOR_POINTERS(at, bytes) ((void)(at), (void)(bytes))
#endif

namespace kvo::largeheap {

namespace {

constexpr size_t kChunk = size_t{2} << 20;
// Up to 128 bytes a class every 16; above, four classes a doubling.
constexpr size_t kSmallStep = 16, kSmallest = 128;
constexpr int kSmallClasses = static_cast<int>(kSmallest / kSmallStep);
constexpr int kStepsADoubling = 4;

constexpr int Log2(size_t v) {
    return std::bit_width(v) - 1;
}

constexpr int kClasses =
    kSmallClasses + (Log2(kLargestClassed) - Log2(kSmallest)) * kStepsADoubling;

// The class `bytes` (0 .. kLargestClassed; 0 takes the smallest) falls in.
int ClassOf(size_t bytes) {
    if (bytes <= kSmallest)
        return static_cast<int>((std::max<size_t>(bytes, 1) + kSmallStep - 1) / kSmallStep) - 1;
    const int p = Log2(bytes - 1);
    const size_t base = size_t{1} << p, step = base / kStepsADoubling;
    const size_t k = (bytes - base + step - 1) / step;
    return kSmallClasses + (p - Log2(kSmallest)) * kStepsADoubling + static_cast<int>(k) - 1;
}

size_t SizeOf(int c) {
    if (c < kSmallClasses) return static_cast<size_t>(c + 1) * kSmallStep;
    const int d = c - kSmallClasses;
    const size_t base = kSmallest << (d / kStepsADoubling);
    return base + base / kStepsADoubling * static_cast<size_t>(d % kStepsADoubling + 1);
}

// A chunk of kChunk bytes on a kChunk boundary, so that it can be one large page.
std::byte* NewChunk() {
    void* got =
        mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (got == MAP_FAILED) throw std::bad_alloc();
    const uintptr_t start = reinterpret_cast<uintptr_t>(got);
    const uintptr_t aligned = (start + kChunk - 1) & ~(uintptr_t{kChunk} - 1);
    if (aligned > start) munmap(got, aligned - start);
    const uintptr_t end = start + 2 * kChunk;
    if (end > aligned + kChunk)
        munmap(reinterpret_cast<void*>(aligned + kChunk), end - aligned - kChunk);
    // Advice only: refused (no such pages here), the memory stays as it is.
    madvise(reinterpret_cast<void*>(aligned), kChunk, MADV_HUGEPAGE);
    auto* chunk = reinterpret_cast<std::byte*>(aligned);
    KVO_POISON(chunk, kChunk);
    KVO_SEARCHED_FOR_POINTERS(chunk, kChunk);
    return chunk;
}

class Heap {
  public:
    // A block of class `c` for `bytes` bytes.
    void* Take(int c, size_t bytes) {
        const size_t size = SizeOf(c);
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (void* block = m_Free[static_cast<size_t>(c)]) {
            KVO_UNPOISON(block, sizeof(void*));
            m_Free[static_cast<size_t>(c)] = *static_cast<void**>(block);
            KVO_POISON(block, size);
            KVO_UNPOISON(block, bytes);
            return block;
        }
        if (static_cast<size_t>(m_End - m_Next) < size) {
            m_Next = NewChunk();
            m_End = m_Next + kChunk;
        }
        void* block = m_Next;
        m_Next += size;
        KVO_UNPOISON(block, bytes);
        return block;
    }
    void Give(void* block, int c) noexcept {
        std::lock_guard<std::mutex> lock(m_Mutex);
        KVO_UNPOISON(block, sizeof(void*));
        *static_cast<void**>(block) = m_Free[static_cast<size_t>(c)];
        m_Free[static_cast<size_t>(c)] = block;
        KVO_POISON(block, SizeOf(c));
    }

  private:
    std::mutex m_Mutex;
    std::array<void*, kClasses> m_Free{};
    std::byte* m_Next = nullptr;
    std::byte* m_End = nullptr;
};

// Made at first use and never destroyed: blocks may be freed as the
// program's other statics go.
Heap& TheHeap() {
    static Heap* heap = new Heap;
    return *heap;
}

}  // namespace

size_t BlockSize(size_t bytes) {
    if (bytes > kLargestClassed) return bytes;
    return SizeOf(ClassOf(bytes));
}

void* Allocate(size_t bytes) {
    if (bytes > kLargestClassed) return ::operator new(bytes);
    return TheHeap().Take(ClassOf(bytes), bytes);
}

void Free(void* block, size_t bytes) noexcept {
    if (!block) return;
    if (bytes > kLargestClassed) return ::operator delete(block, bytes);
    TheHeap().Give(block, ClassOf(bytes));
}

}  // namespace kvo::largeheap
