// The band pool runs every band once per Run, whichever thread takes it,
// one at a time or a region each, and what the bands wrote is there when
// Run returns, round after round.
#include "platform/bandpool/band_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using kvo::bands::BandPool;

// Rounds of every size, with all the threads or only some of them (0: all),
// take every band once, on no more threads than asked for, whether the
// threads take the bands one at a time or a region each; one thread takes
// its region's bands in order.
TEST(BandPool, EveryBandRunsOnceARoundAndItsWritesAreThereWhenRunReturns) {
    for (const bool regions : {false, true}) {
        for (int helpers : {0, 1, 3}) {
            BandPool pool(helpers);
            ASSERT_EQ(pool.Threads(), helpers + 1);
            for (int bands : {1, 3, 16}) {
                for (int threads : {0, 1, 2}) {
                    SCOPED_TRACE(std::string(regions ? "in regions, " : "one at a time, ") +
                                 std::to_string(helpers) + " helpers, " + std::to_string(bands) +
                                 " bands, at most " + std::to_string(threads) + " threads");
                    constexpr int kRows = 64;
                    std::vector<int> rows(kRows, 0);
                    std::mutex mutex;
                    std::set<std::thread::id> ran;
                    std::vector<int> order;
                    const auto work = [&](int band) {
                        for (int r = kRows * band / bands; r < kRows * (band + 1) / bands; ++r)
                            rows[static_cast<size_t>(r)] += 1;
                        const std::lock_guard<std::mutex> lock(mutex);
                        ran.insert(std::this_thread::get_id());
                        order.push_back(band);
                    };
                    for (int round = 1; round <= 200; ++round) {
                        if (regions) {
                            pool.RunInRegions(bands, work, threads);
                        } else {
                            pool.Run(bands, work, threads);
                        }
                        for (int r = 0; r < kRows; ++r)
                            ASSERT_EQ(rows[static_cast<size_t>(r)], round);
                        const int most = threads > 0 ? threads : pool.Threads();
                        ASSERT_LE(static_cast<int>(ran.size()), most);
                        if (regions && most == 1) {
                            ASSERT_TRUE(std::is_sorted(order.begin(), order.end()));
                        }
                        ran.clear();
                        order.clear();
                    }
                }
            }
        }
    }
}

// Pinned to the first two of `all`, the pool it makes: 0 when it is the
// pool of two threads.
int PoolWhenPinnedToTwo(const cpu_set_t& all) {
    cpu_set_t two;
    CPU_ZERO(&two);
    int pinned = 0;
    for (int cpu = 0; cpu < CPU_SETSIZE && pinned < 2; ++cpu) {
        if (!CPU_ISSET(cpu, &all)) continue;
        CPU_SET(cpu, &two);
        ++pinned;
    }
    if (sched_setaffinity(0, sizeof two, &two) != 0) return 2;
    if (BandPool::UsableProcessors() != 2) return 3;
    const BandPool* pool = BandPool::Shared();
    return pool && pool->Threads() == 2 ? 0 : 4;
}

// A process pinned to two processors (taskset, a container's quota) gets
// the pool of two: one helper beside the caller, not one per processor
// of the machine.
TEST(BandPoolDeathTest, APinnedProcessSizesThePoolByItsProcessors) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    cpu_set_t all;
    CPU_ZERO(&all);
    ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
    if (CPU_COUNT(&all) < 3) GTEST_SKIP() << "fewer than three processors to pin to";
    EXPECT_EXIT(std::exit(PoolWhenPinnedToTwo(all)), ::testing::ExitedWithCode(0), "");
}

}  // namespace
