// FindTarget's index of the target list: it may point at a place the list
// has changed since, and must then still find the right target or none.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "kvo/hub/hub.h"
#include "kvo/targets/targets.h"

namespace {

void Add(kvoNMEA& hub, int32_t mmsi) {
    auto t = std::make_unique<CTargets>();
    t->m_Mmsi = mmsi;
    hub.m_TargetList.push_back(std::move(t));
}

TEST(TargetIndex, FindsTargetsAfterTheListWasReorderedOrShortened) {
    kvoNMEA hub;
    for (int32_t m = 1; m <= 5; ++m) Add(hub, m);
    for (int32_t m = 1; m <= 5; ++m) ASSERT_EQ(hub.FindTarget(m)->m_Mmsi, m);
    std::reverse(hub.m_TargetList.begin(), hub.m_TargetList.end());
    for (int32_t m = 1; m <= 5; ++m) EXPECT_EQ(hub.FindTarget(m)->m_Mmsi, m);
    hub.m_TargetList.erase(hub.m_TargetList.begin(), hub.m_TargetList.begin() + 3);
    EXPECT_EQ(hub.FindTarget(5), nullptr);
    EXPECT_EQ(hub.FindTarget(1)->m_Mmsi, 1);
    Add(hub, 5);  // the same MMSI again, at another place
    EXPECT_EQ(hub.FindTarget(5), hub.m_TargetList.back().get());
    hub.m_TargetList.clear();
    EXPECT_EQ(hub.FindTarget(1), nullptr);
}

}  // namespace
