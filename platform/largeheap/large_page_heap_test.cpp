// The heap hands out blocks of at least the size asked for, aligned, apart
// from every other block in use, reuses what was freed, and holds up under
// threads taking and freeing at once.
#include "platform/largeheap/large_page_heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace lh = kvo::largeheap;

TEST(LargePageHeap, ClassesHoldTheSizeAskedForWithLittleToSpare) {
    size_t previous = 0;
    for (size_t bytes = 1; bytes <= lh::kLargestClassed; ++bytes) {
        const size_t block = lh::BlockSize(bytes);
        ASSERT_GE(block, bytes);
        ASSERT_EQ(block % 16, 0u) << bytes;
        // The bound follows from the class steps: 16 bytes among the small classes, a quarter of
        // the lower power of two above them. For 1025 bytes the class is 1280, within 1025 + 256 +
        // 16 = 1297.
        ASSERT_LE(block, bytes + bytes / 4 + 16) << bytes;
        // A larger request never gets a smaller block.
        ASSERT_GE(block, previous) << bytes;
        previous = block;
    }
    EXPECT_EQ(lh::BlockSize(lh::kLargestClassed + 1), lh::kLargestClassed + 1);
}

TEST(LargePageHeap, BlocksAreAlignedApartAndReusedOnceFreed) {
    struct Taken {
        unsigned char* at;
        size_t bytes;
    };
    std::vector<Taken> taken;
    // The sizes sit on and around class edges: 1 and 16 share the 16-byte class, 17 goes to 32,
    // 129 to 160. 65536 is the largest classed size, and 70000 goes to the general heap.
    for (size_t bytes : {1u, 16u, 17u, 100u, 129u, 1000u, 4096u, 20000u, 65536u, 70000u}) {
        for (int i = 0; i < 50; ++i) {
            auto* at = static_cast<unsigned char*>(lh::Allocate(bytes));
            ASSERT_EQ(reinterpret_cast<uintptr_t>(at) % 16, 0u);
            // Each block is filled with the low byte of its index, so among the 500 blocks only
            // those 256 apart carry the same mark.
            std::memset(at, static_cast<int>(taken.size() & 0xFF), bytes);
            taken.push_back({at, bytes});
        }
    }
    // Each still holds what was written to it: no two overlap.
    for (size_t i = 0; i < taken.size(); ++i)
        for (size_t k = 0; k < taken[i].bytes; ++k)
            ASSERT_EQ(taken[i].at[k], static_cast<unsigned char>(i & 0xFF)) << i;
    // A freed block is the next one of its size.
    unsigned char* freed = taken[60].at;
    // Index 60 falls in the second group of 50, the 16-byte blocks. Free puts the block at the
    // head of its class's list and Allocate takes from the head, so it comes straight back. The
    // entry is then in use again, and the loop below frees it once like the others.
    lh::Free(freed, taken[60].bytes);
    EXPECT_EQ(lh::Allocate(taken[60].bytes), freed);
    for (const Taken& t : taken) lh::Free(t.at, t.bytes);
    lh::Free(nullptr, 10);
}

TEST(LargePageHeap, ThreadsTakeAndFreeAtOnceWithoutSharingABlock) {
    constexpr int kThreads = 4, kRounds = 2000;
    std::vector<std::thread> threads;
    // One counter for each thread, written by that thread alone and read after the join, so it
    // needs no lock.
    std::vector<int> bad(kThreads, 0);
    for (int id = 0; id < kThreads; ++id) {
        threads.emplace_back([id, &bad] {
            std::vector<std::pair<uint32_t*, size_t>> mine;
            for (int r = 0; r < kRounds; ++r) {
                // Gives 1 to 300 words, that is 4 to 1200 bytes, so the threads keep meeting in
                // the same classes.
                const size_t words = 1 + static_cast<size_t>((r * 7 + id) % 300);
                auto* at = static_cast<uint32_t*>(lh::Allocate(words * 4));
                for (size_t k = 0; k < words; ++k) at[k] = static_cast<uint32_t>(id);
                mine.emplace_back(at, words);
                // One block is freed for every three taken, so the list keeps growing: 666 go back
                // during the 2000 rounds and 1334 are left for the loop at the end.
                if (r % 3 == 2) {
                    // Free an older one, after checking nobody wrote over it.
                    auto [old, n] = mine[mine.size() / 2];
                    for (size_t k = 0; k < n; ++k) bad[id] += old[k] != static_cast<uint32_t>(id);
                    lh::Free(old, n * 4);
                    mine.erase(mine.begin() + static_cast<std::ptrdiff_t>(mine.size() / 2));
                }
            }
            for (auto [at, n] : mine) {
                for (size_t k = 0; k < n; ++k) bad[id] += at[k] != static_cast<uint32_t>(id);
                lh::Free(at, n * 4);
            }
        });
    }
    for (std::thread& t : threads) t.join();
    for (int id = 0; id < kThreads; ++id) EXPECT_EQ(bad[id], 0) << id;
}

TEST(LargePageHeap, ServesContainersAndSharedObjects) {
    std::vector<int, lh::Allocator<int>> v;
    // The vector ends with at least 400000 bytes, so as it grows its storage moves from the
    // classes to the general heap. Each old buffer goes back with the count it was allocated with,
    // which leads Free to the same side.
    for (int i = 0; i < 100000; ++i) v.push_back(i);  // past the classes, too
    for (int i = 0; i < 100000; ++i) ASSERT_EQ(v[static_cast<size_t>(i)], i);
    struct Thing {
        std::string name;
        int n;
    };
    // allocate_shared rebinds the allocator to its own internal type, which uses the converting
    // constructor.
    auto thing = std::allocate_shared<Thing>(lh::Allocator<Thing>{}, Thing{"ship", 7});
    std::weak_ptr<Thing> watch = thing;
    EXPECT_EQ(thing->name, "ship");
    // The object is destroyed here, though watch still keeps the control block's memory in use.
    thing.reset();
    EXPECT_TRUE(watch.expired());
}

}  // namespace
