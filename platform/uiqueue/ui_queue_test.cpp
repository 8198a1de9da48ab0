#include "platform/uiqueue/ui_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace kvo::uiqueue;

TEST(UiQueue, TasksFromManyThreadsRunOnTheDrainingThreadInPostOrderPerThread) {
    std::atomic<int> wakes{0};
    SetWakeHook([&] { ++wakes; });
    std::vector<std::vector<int>> seen(4);
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([t, &seen] {
            for (int i = 0; i < 100; ++i) PostToUi([t, i, &seen] { seen[t].push_back(i); });
        });
    for (auto& w : workers) w.join();
    EXPECT_EQ(DrainUiQueue(), 400);
    EXPECT_EQ(wakes.load(), 400);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), 100u);
        for (int i = 0; i < 100; ++i) EXPECT_EQ(s[i], i);
    }
    EXPECT_EQ(DrainUiQueue(), 0);
    SetWakeHook(nullptr);
}
