// The input queue between a port's listener and the UI thread: one
// notification on its way at a time, the next asked for while bytes remain,
// and an overflow reported once with the notification that follows it.

#include "platform/serial/port_inbox.h"

#include <gtest/gtest.h>

#include <string>

namespace kvo::serial {
namespace {

TEST(PortInbox, OneNotificationAtATimeAndTheNextWhileBytesRemain) {
    PortInbox inbox;
    inbox.Reset(2000);
    uint32_t w = 0;
    const std::string a(700, 'a');
    EXPECT_TRUE(inbox.Deliver(a.data(), a.size(), &w));
    EXPECT_EQ(w, kEventReceived);
    EXPECT_FALSE(inbox.Deliver(a.data(), a.size(), &w)) << "one is already on its way";

    char buffer[500];
    size_t taken = 0;
    EXPECT_TRUE(inbox.Take(buffer, sizeof buffer, &taken, &w));
    EXPECT_EQ(taken, 500u);
    EXPECT_EQ(w, kEventReceived);
    EXPECT_TRUE(inbox.Take(buffer, sizeof buffer, &taken, &w));
    EXPECT_FALSE(inbox.Take(buffer, sizeof buffer, &taken, &w)) << "empty now: nothing to ask";
    EXPECT_EQ(taken, 400u);
    EXPECT_TRUE(inbox.Deliver("x", 1, &w)) << "no notification pending any more";
}

TEST(PortInbox, WhatDoesNotFitIsDroppedAndReportedOnce) {
    PortInbox inbox;
    inbox.Reset(1000);
    const std::string flood(1500, 'f');
    uint32_t w = 0;
    ASSERT_TRUE(inbox.Deliver(flood.data(), flood.size(), &w));
    EXPECT_EQ(w >> 16, kErrorOverflow);
    EXPECT_EQ(inbox.Unread(), 1000u);

    char buffer[500];
    size_t taken = 0;
    EXPECT_TRUE(inbox.Take(buffer, sizeof buffer, &taken, &w));
    EXPECT_EQ(w >> 16, 0u) << "reported already";
    EXPECT_FALSE(inbox.Deliver(flood.data(), flood.size(), &w));
    EXPECT_TRUE(inbox.Take(buffer, sizeof buffer, &taken, &w));
    EXPECT_EQ(w >> 16, kErrorOverflow) << "the second overflow comes with the next notification";

    inbox.Clear();
    EXPECT_EQ(inbox.Unread(), 0u);
}

}  // namespace
}  // namespace kvo::serial
