// The band pool runs every band once per Run, the first on the caller, and
// what the bands wrote is there when Run returns, round after round.
#include "platform/bandpool/band_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace {

using kvo::bands::BandPool;

TEST(BandPool, EveryBandRunsOnceARoundAndItsWritesAreThereWhenRunReturns) {
    for (int helpers : {0, 1, 3}) {
        SCOPED_TRACE(helpers);
        BandPool pool(helpers);
        ASSERT_EQ(pool.Bands(), helpers + 1);
        constexpr int kRows = 64;
        std::vector<int> rows(kRows, 0);
        std::vector<std::thread::id> threads(static_cast<size_t>(pool.Bands()));
        for (int round = 1; round <= 200; ++round) {
            pool.Run([&](int band) {
                const int bands = pool.Bands();
                for (int r = kRows * band / bands; r < kRows * (band + 1) / bands; ++r)
                    rows[static_cast<size_t>(r)] += 1;
                threads[static_cast<size_t>(band)] = std::this_thread::get_id();
            });
            for (int r = 0; r < kRows; ++r) ASSERT_EQ(rows[static_cast<size_t>(r)], round);
        }
        EXPECT_EQ(threads[0], std::this_thread::get_id()) << "the caller does the first band";
        EXPECT_EQ(std::set<std::thread::id>(threads.begin(), threads.end()).size(), threads.size())
            << "each band on a thread of its own";
    }
}

}  // namespace
