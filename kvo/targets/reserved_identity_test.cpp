// Identities of targets without an MMSI: above every MMSI, never given
// twice, one per name whatever its letter case.

#include "kvo/targets/reserved_identity.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ReservedIdentity, NamesKeepOneIdentityAboveEveryMmsi) {
    const int32_t anna = ReservedIdentityForName("anna");
    EXPECT_TRUE(IsReservedIdentity(anna));
    EXPECT_GT(anna, 999999999);
    EXPECT_EQ(ReservedIdentityForName("ANNA"), anna);
    EXPECT_EQ(ReservedIdentityForName("AnNa"), anna);
    EXPECT_NE(ReservedIdentityForName("anna2"), anna);
    EXPECT_FALSE(IsReservedIdentity(999999999));
    EXPECT_FALSE(IsReservedIdentity(0));
}

TEST(ReservedIdentity, NoIdentityIsGivenTwice) {
    std::set<int32_t> given;
    for (int i = 0; i < 3000; ++i) {
        EXPECT_TRUE(given.insert(TakeReservedIdentity()).second);
        EXPECT_TRUE(given.insert(ReservedIdentityForName("buddy " + std::to_string(i))).second);
    }
    for (int32_t identity : given) EXPECT_TRUE(IsReservedIdentity(identity));
}

}  // namespace
