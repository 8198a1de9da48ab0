// The band pool runs every band once per Run, whichever thread takes it,
// and what the bands wrote is there when Run returns, round after round.
#include "platform/bandpool/band_pool.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using kvo::bands::BandPool;

TEST(BandPool, EveryBandRunsOnceARoundAndItsWritesAreThereWhenRunReturns) {
    for (int helpers : {0, 1, 3}) {
        BandPool pool(helpers);
        ASSERT_EQ(pool.Threads(), helpers + 1);
        for (int bands : {1, 3, 16}) {
            SCOPED_TRACE(std::to_string(helpers) + " helpers, " + std::to_string(bands) + " bands");
            constexpr int kRows = 64;
            std::vector<int> rows(kRows, 0);
            for (int round = 1; round <= 200; ++round) {
                pool.Run(bands, [&](int band) {
                    for (int r = kRows * band / bands; r < kRows * (band + 1) / bands; ++r)
                        rows[static_cast<size_t>(r)] += 1;
                });
                for (int r = 0; r < kRows; ++r) ASSERT_EQ(rows[static_cast<size_t>(r)], round);
            }
        }
    }
}

}  // namespace
